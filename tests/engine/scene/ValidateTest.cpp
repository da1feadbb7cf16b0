#include "engine/scene/Validate.h"

#include <gtest/gtest.h>

#include "tests/engine/scene/ContentFolder.h"
#include "tests/engine/scene/SceneTestTypes.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using namespace scenetest;

namespace {

// A small valid tree: boot scene with a prefab instance, a data asset and local references.
void WriteValid(const ContentFolder& c) {
  c.Write("build.json", R"json(["scenes/Boot.scene.json", "scenes/Game 1.scene.json"])json");
  c.Write("data/red.asset.json", R"json({"type": "ScPalette", "colors": ["#FF0000"]})json");
  c.Write("prefabs/Hat.prefab.json", R"json({"components": [{"type": "ScProbe", "id": "p", "partner": {"ref": "p"}}]})json");
  c.Write("scenes/Boot.scene.json", R"json({"objects": [
    {"prefab": "prefabs/Hat.prefab.json", "id": "hat", "overrides": [{"path": ":ScProbe.count", "value": 2}]},
    {"name": "User", "components": [{"type": "ScProbe", "partner": {"ref": "hat/p"}, "palette": {"asset": "data/red.asset.json"}}]}
  ]})json");
  c.Write("scenes/Game 1.scene.json", R"json({"objects": [{"name": "Empty"}]})json");
}

}  // namespace

TEST(ValidateContent, ValidTreeHasNoError) {
  atelier::test::TestWorld w;
  ContentFolder content(w);
  WriteValid(content);
  EXPECT_EQ(ValidateContent(content.dir()), std::vector<std::string>{});
}

TEST(ValidateContent, ListsEveryErrorOnceWithFileAndPath) {
  atelier::test::TestWorld w;
  Engine* caller = &w.engine();
  Scene* callerScene = w.scene();
  ContentFolder content(w);
  WriteValid(content);
  content.Write("build.json", R"json(["scenes/Boot.scene.json", "scenes/Missing.scene.json", 3, "data/red.asset.json", "scenes/Boot.scene.json"])json");
  content.Write("scenes/Game 1.scene.json", R"json({"objects": [
    {"name": "a"}, {"name": "b"},
    {"components": [{"type": "ScProbe", "m_Level": 3, "partner": {"ref": "ghost"}, "palette": {"asset": "data/none.asset.json"}}]},
    {"prefab": "prefabs/Broken.prefab.json"}
  ]})json");
  content.Write("scenes/Other.scene.json", R"json({"objects": [{"prefab": "prefabs/Broken.prefab.json"}, {"components": [{"type": "Unknown"}]}]})json");
  content.Write("prefabs/Broken.prefab.json", R"json({"components": [{"type": "ScProbe", "mood": "Sad"}]})json");
  content.Write("data/bad.asset.json", "{\"type\": \"ScPalette\", \"colors\": [[1, 2]]");
  content.Write("data/kind.asset.json", R"json({"type": "ScItem", "palette": {"asset": "data/other.asset.json"}, "price": true})json");
  content.Write("data/other.asset.json", R"json({"type": "ScItem"})json");
  content.Write("notes/readme.txt", "not content");

  std::vector<std::string> errors = ValidateContent(content.dir());
  const std::vector<std::string> expected = {
      "build.json: $[1]: missing file \"scenes/Missing.scene.json\"",
      "build.json: $[2]: expected a scene path, got 3",
      "build.json: $[3]: \"data/red.asset.json\" is not a scene file (*.scene.json)",
      "build.json: $[4]: \"scenes/Boot.scene.json\" is listed twice",
      "data/bad.asset.json: $: malformed JSON: parse error at line 1, column 41: syntax error while parsing object - "
      "unexpected end of input; expected '}'",
      "data/kind.asset.json: $.palette: wrong kind: \"data/other.asset.json\" is a ScItem, the field takes a ScPalette",
      "data/kind.asset.json: $.price: expected an integer, got true",
      "prefabs/Broken.prefab.json: $.components[0].mood: unknown value \"Sad\" of ScMood (expected one of Calm, Happy, "
      "Angry, or a number)",
      "scenes/Game 1.scene.json: $.objects[2].components[0].m_Level: unknown field",
      "scenes/Game 1.scene.json: $.objects[2].components[0].partner.ref: dangling reference \"ghost\": no object or "
      "component with this id in the file",
      "scenes/Game 1.scene.json: $.objects[2].components[0].palette.asset: missing file \"data/none.asset.json\"",
      "scenes/Game 1.scene.json: $.objects[3].prefab: \"prefabs/Broken.prefab.json\" couldn't be loaded",
      "scenes/Other.scene.json: $.objects[0].prefab: \"prefabs/Broken.prefab.json\" couldn't be loaded",
      "scenes/Other.scene.json: $.objects[1].components[0].type: unknown type \"Unknown\"",
  };
  EXPECT_EQ(errors, expected);
  // The caller's engine is untouched.
  EXPECT_EQ(Engine::TryCurrent(), caller);
  EXPECT_EQ(w.engine().loadedScenes(), std::vector<Scene*>{callerScene});
}

TEST(ValidateContent, MissingFolderOrBuildList) {
  atelier::test::TestWorld w;
  EXPECT_EQ(ValidateContent(w.Path("nowhere")), std::vector<std::string>{w.Path("nowhere") + ": $: content folder not found"});
  ContentFolder content(w, "empty");
  EXPECT_EQ(ValidateContent(content.dir()),
            std::vector<std::string>{"build.json: $: missing file (the build list: scene paths, index 0 the boot scene)"});
}
