/*
 * Lays out a miniature game as JSON files: a build list, a pipeline asset, a variables asset that
 * points to it, and the scenes the list names. The constructor writes them all before making the
 * folder current. ABTests is reset on both construction and destruction.
 */
#include "tests/game/support/BootContentFixture.h"

#include <filesystem>

#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/remote/ABTests.h"
#include "tests/support/RunProgram.h"

namespace atelier::test {

BootContent::BootContent(TestWorld& world, const BootContentOptions& options) : dir_(world.Path("content")) {
  ABTests::ResetForNewLaunch();
  // Position in this list is the build index: Boot is 0, Tuto A 1, Game 15 3 and Game 17 5.
  Write("build.json", R"(["scenes/Boot.scene.json", "scenes/Tuto A.scene.json", "scenes/Tuto B.scene.json",
    "scenes/Game 15.scene.json", "scenes/Game 16.scene.json", "scenes/Game 17.scene.json"])");
  Write("data/Pipeline.asset.json", std::string(R"({"type": "LevelPipelineScriptable", "ReloadSameScene": )") +
                                        (options.reloadSameScene ? "true" : "false") + R"(,
    "TutorialScenes": [{"scenePath": "scenes/Tuto A.scene.json"}, {"scenePath": "scenes/Tuto B.scene.json"}],
    "LoopingScenes": [{"scenePath": "scenes/Game 15.scene.json"}, {"scenePath": "scenes/Game 16.scene.json"},
                      {"scenePath": "scenes/Game 17.scene.json"}]})");
  // The loader in the boot scene names this same path as a literal, so changing kVariables means
  // changing it there too.
  Write(kVariables, R"({"type": "DemoLevelingVariables", "LevelPipeline": {"asset": "data/Pipeline.asset.json"}})");
  // bootObjects precedes other objects, so a non-empty value must end with a comma; loaderFields
  // follows the last member, so it must begin with one.
  Write("scenes/Boot.scene.json", R"({"objects": [)" + options.bootObjects + R"(
    {"name": "Loading", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
      {"name": "Gauge", "id": "gauge",
       "transform": {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                     "sizeDelta": [800, 48]},
       "components": [{"type": "Image"}]}]},
    {"name": "EntryLoader", "components": [{"type": "CustomEntryLoader", "_levelVariable": {"asset": "data/Vars.asset.json"},
                                            "_gauge": {"ref": "gauge"})" +
                                      options.loaderFields + R"(}]}]})");
  for (const char* name : {"Tuto A", "Tuto B", "Game 16", "Game 17"})
    Write(std::string("scenes/") + name + ".scene.json", R"({"objects": [{"name": "Marker"}]})");
  // game15Objects comes right after the marker, so a non-empty value must begin with a comma.
  Write("scenes/Game 15.scene.json", R"({"objects": [{"name": "Marker"})" + options.game15Objects + "]}");
  engine::ContentDir::SetCurrent(dir_);
}

BootContent::~BootContent() { ABTests::ResetForNewLaunch(); }

// contentPath is relative to dir_; its parent folders are created before the file is written.
void BootContent::Write(const std::string& contentPath, const std::string& text) const {
  std::filesystem::path file = std::filesystem::path(dir_) / contentPath;
  std::filesystem::create_directories(file.parent_path());
  WriteFile(file.string(), text);
}

std::string ActiveSceneName() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : "";
}

}  // namespace atelier::test
