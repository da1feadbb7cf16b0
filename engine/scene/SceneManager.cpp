#include "engine/scene/SceneManager.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Per-engine state of the scene manager.
class SceneModule : public EngineModule {
 public:
  std::vector<std::string> buildList;
  std::map<std::string, SceneBuilder> builders;
  struct Pending {
    std::string path;
    int buildIndex;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    int framesLeft;
  };
  std::vector<Pending> async;

  void OnPhase(FramePhase phase) override {
    if (phase != FramePhase::EndOfFrame || async.empty()) return;
    // Advance the front load; it activates once allowed and its frames are through.
    Pending& p = async.front();
    if (p.framesLeft > 0) {
      --p.framesLeft;
      p.op->progress = 0.9f * (1.0f - static_cast<float>(p.framesLeft) / 3.0f);
      return;
    }
    p.op->progress = 0.9f;
    if (!p.op->allowSceneActivation) return;
    Pending done = p;
    async.erase(async.begin());
    Engine::Current().AtEndOfFrame([done] {
      Scene* s = Perform(done.path, done.buildIndex, done.mode);
      done.op->scene = s;
      done.op->failed = s == nullptr;
      done.op->progress = 1.0f;
      done.op->isDone = true;
      done.op->completed.Invoke(done.op.get());
    });
  }

  static Scene* Perform(const std::string& path, int buildIndex, LoadSceneMode mode);
};

SceneModule& M() { return Engine::Current().Module<SceneModule>(); }

Event<Scene*, LoadSceneMode>& LoadedEvent() {
  static Event<Scene*, LoadSceneMode> e;
  return e;
}

bool Resolve(const std::string& pathOrName, std::string* path, int* buildIndex) {
  SceneModule& m = M();
  for (size_t i = 0; i < m.buildList.size(); ++i)
    if (m.buildList[i] == pathOrName || SceneManager::SceneNameFromPath(m.buildList[i]) == pathOrName) {
      *path = m.buildList[i];
      *buildIndex = static_cast<int>(i);
      return true;
    }
  for (auto& [p, b] : m.builders)
    if (p == pathOrName || SceneManager::SceneNameFromPath(p) == pathOrName) {
      *path = p;
      *buildIndex = -1;
      return true;
    }
  return false;
}

bool ResolveIndex(int buildIndex, std::string* path) {
  SceneModule& m = M();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(m.buildList.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build list has " +
               std::to_string(m.buildList.size()) + " scenes");
    return false;
  }
  *path = m.buildList[static_cast<size_t>(buildIndex)];
  return true;
}

Scene* SceneModule::Perform(const std::string& path, int buildIndex, LoadSceneMode mode) {
  SceneModule& m = M();
  auto it = m.builders.find(path);
  if (it == m.builders.end()) {
    Log::Error("Scene \"" + path + "\" couldn't be loaded: no scene file or builder for it");
    return nullptr;
  }
  Engine& e = Engine::Current();
  if (mode == LoadSceneMode::Single)
    for (Scene* s : e.loadedScenes()) e.UnloadScene(s);
  Scene* scene = e.CreateScene(SceneManager::SceneNameFromPath(path), path, buildIndex);
  if (mode == LoadSceneMode::Single) e.SetActiveScene(scene);
  Scene* previousActive = e.activeScene();
  e.SetActiveScene(scene);  // objects created by the builder land in the new scene
  e.SuspendAwake();
  it->second(*scene);
  e.ResumeAwake();
  for (GameObject* root : scene->GetRootGameObjects()) e.AwakeTree(root);
  if (mode == LoadSceneMode::Additive && previousActive && previousActive != scene) e.SetActiveScene(previousActive);
  LoadedEvent().Invoke(scene, mode);
  return scene;
}

bool LoadPath(const std::string& path, int buildIndex, LoadSceneMode mode) {
  SceneModule& m = M();
  if (m.builders.find(path) == m.builders.end()) {
    Log::Error("Scene \"" + path + "\" couldn't be loaded: no scene file or builder for it");
    return false;
  }
  Engine::Current().AtEndOfFrame([path, buildIndex, mode] { SceneModule::Perform(path, buildIndex, mode); });
  return true;
}

std::shared_ptr<AsyncOperation> LoadAsync(const std::string& path, int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  SceneModule& m = M();
  if (m.builders.find(path) == m.builders.end()) {
    Log::Error("Scene \"" + path + "\" couldn't be loaded: no scene file or builder for it");
    op->failed = true;
    op->isDone = true;
    return op;
  }
  m.async.push_back({path, buildIndex, mode, op, 3});
  return op;
}

}  // namespace

namespace SceneManager {

void SetBuildList(std::vector<std::string> scenePaths) { M().buildList = std::move(scenePaths); }
const std::vector<std::string>& buildList() { return M().buildList; }
int sceneCountInBuildSettings() { return static_cast<int>(M().buildList.size()); }

std::string GetScenePathByBuildIndex(int buildIndex) {
  auto& l = M().buildList;
  return buildIndex >= 0 && buildIndex < static_cast<int>(l.size()) ? l[static_cast<size_t>(buildIndex)] : std::string();
}

int GetBuildIndexByScenePath(const std::string& pathOrName) {
  auto& l = M().buildList;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == pathOrName || SceneNameFromPath(l[i]) == pathOrName) return static_cast<int>(i);
  return -1;
}

std::string SceneNameFromPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

void RegisterBuilder(const std::string& scenePath, SceneBuilder builder) { M().builders[scenePath] = std::move(builder); }

bool LoadScene(int buildIndex, LoadSceneMode mode) {
  std::string path;
  if (!ResolveIndex(buildIndex, &path)) return false;
  return LoadPath(path, buildIndex, mode);
}

bool LoadScene(const std::string& pathOrName, LoadSceneMode mode) {
  std::string path;
  int index = -1;
  if (!Resolve(pathOrName, &path, &index)) {
    Log::Error("Scene \"" + pathOrName + "\" couldn't be loaded: it is not in the build list");
    return false;
  }
  return LoadPath(path, index, mode);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  std::string path;
  if (!ResolveIndex(buildIndex, &path)) {
    auto op = std::make_shared<AsyncOperation>();
    op->failed = op->isDone = true;
    return op;
  }
  return LoadAsync(path, buildIndex, mode);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& pathOrName, LoadSceneMode mode) {
  std::string path;
  int index = -1;
  if (!Resolve(pathOrName, &path, &index)) {
    Log::Error("Scene \"" + pathOrName + "\" couldn't be loaded: it is not in the build list");
    auto op = std::make_shared<AsyncOperation>();
    op->failed = op->isDone = true;
    return op;
  }
  return LoadAsync(path, index, mode);
}

bool UnloadScene(Scene* scene) {
  Engine& e = Engine::Current();
  if (!e.IsSceneAlive(scene)) return false;
  e.AtEndOfFrame([scene] {
    Engine& en = Engine::Current();
    if (en.IsSceneAlive(scene)) en.UnloadScene(scene);
  });
  return true;
}

Scene* GetActiveScene() { return Engine::Current().activeScene(); }
bool SetActiveScene(Scene* scene) { return Engine::Current().SetActiveScene(scene); }
int sceneCount() { return static_cast<int>(Engine::Current().loadedScenes().size()); }
Scene* GetSceneAt(int index) {
  auto scenes = Engine::Current().loadedScenes();
  return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[static_cast<size_t>(index)] : nullptr;
}

Event<Scene*, LoadSceneMode>& sceneLoaded() { return LoadedEvent(); }

}  // namespace SceneManager
}  // namespace engine
