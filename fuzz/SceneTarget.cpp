// Fuzz target of the scene reader with the asset database: the bytes are read as a scene, as a
// prefab and as a data asset, among the game's own content (references to its prefabs, assets,
// meshes and textures resolve to the real files), then as the content's two lists (the build list
// build.json and the layer names layers.json), each in a fresh engine.
#include <filesystem>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/GltfLoader.h"
#include "engine/render/Mesh.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/internal/FuzzWorld.h"
#include "fuzz/internal/TargetList.h"

namespace atelier::fuzz {

namespace {
namespace fs = std::filesystem;

// A content folder of links to every entry of the game's content, plus a folder fuzz/ for the
// input's own files, so the real content stays untouched.
const std::string& OverlayContent() {
  static const std::string dir = [] {
    const std::string overlay = ScratchDir() + "/content";
    std::error_code ec;
    fs::create_directories(overlay + "/fuzz", ec);
    for (const auto& entry : fs::directory_iterator(ContentFolder(), ec))
      fs::create_symlink(entry.path(), overlay + "/" + entry.path().filename().string(), ec);
    return overlay;
  }();
  return dir;
}
// The game's meshes, read once for the process: the inputs name the same files again and again, and
// parsing them for each one would measure the glTF loader (a target of its own), not the scene
// reader. Each load gives a copy, owned by that input's engine as before; a file that does not
// load is not kept and fails again the next time. Only where ContentFilesKept().
void ReadMeshesOnce() {
  if (!ContentFilesKept()) return;
  static auto* read = new std::map<std::string, std::unique_ptr<engine::Mesh>>();  // by file; kept to the end
  static const bool registered = [] {
    auto loader = [](const std::string& file, std::string* error) -> std::unique_ptr<engine::Object> {
      auto it = read->find(file);
      if (it == read->end()) {
        std::unique_ptr<engine::Mesh> mesh = engine::Gltf::LoadMesh(file, error);
        if (!mesh) return nullptr;
        it = read->emplace(file, std::move(mesh)).first;
      }
      return it->second->Clone();
    };
    engine::AssetDatabase::RegisterLoader("glb", loader);
    engine::AssetDatabase::RegisterLoader("gltf", loader);
    return true;
  }();
  (void)registered;
}

// The bytes as build.json and layers.json of a content folder of their own.
std::string ReadContentLists(const std::string& text) {
  static const std::string folder = [] {
    const std::string dir = ScratchDir() + "/lists";
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
  }();
  if (!WriteFile(folder + "/build.json", text) || !WriteFile(folder + "/layers.json", text)) return "cannot write the scratch files";
  FuzzWorld world;
  engine::ContentDir::SetCurrent(folder);
  if (!engine::LayerMask::LoadNames(folder + "/layers.json") && !world.ErrorNames("layers.json"))
    return "a refused layers file gave no error naming it";
  const int scenes = engine::SceneManager::sceneCountInBuildSettings();
  for (int i = 0; i < scenes; ++i) engine::SceneManager::GetBuildIndexByScenePath(engine::SceneManager::GetScenePathByBuildIndex(i));
  return {};
}
}  // namespace

std::string ReadSceneFiles(const std::uint8_t* data, size_t size) {
  ReadMeshesOnce();
  const std::string text = Text(data, size);
  const std::string& content = OverlayContent();
  const char* kPrefab = "fuzz/Fuzz.prefab.json";
  const char* kAsset = "fuzz/Fuzz.asset.json";
  if (!WriteFile(content + "/" + kPrefab, text) || !WriteFile(content + "/" + kAsset, text)) return "cannot write the scratch files";

  FuzzWorld world;
  engine::ContentDir::SetCurrent(content);
  engine::ContentDir::SetAssembled(ContentFolder());
  // As a scene, built and awoken, then unloaded.
  const char* kScene = "scenes/Fuzz.scene.json";
  if (engine::Scene* scene = engine::SceneManager::LoadSceneFromJson(text, kScene)) {
    engine::SceneManager::UnloadScene(scene);
  } else if (!world.ErrorNames(kScene)) {
    return "a refused scene gave no error naming its file";
  }
  // As a prefab: its template, and a copy of it in a scene.
  engine::Scene* host = world.engine().CreateScene("FuzzHost", "scenes/FuzzHost.scene.json");
  engine::SceneManager::SetActiveScene(host);
  if (engine::GameObject* prefab = engine::AssetDatabase::LoadPrefab(kPrefab)) {
    engine::GameObject* copy = engine::Instantiate(prefab);
    if (!copy) return "a loaded prefab does not instantiate";
    engine::Object::DestroyImmediate(copy);
  } else if (!world.ErrorNames(kPrefab)) {
    return "a refused prefab gave no error naming its file";
  }
  // As a data asset.
  if (!engine::AssetDatabase::Load(kAsset) && !world.ErrorNames(kAsset)) return "a refused data asset gave no error naming its file";
  return ReadContentLists(text);
}

}  // namespace atelier::fuzz
