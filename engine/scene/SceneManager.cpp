/*
 * Finds a scene by build index, path or short name and turns it into live objects, at the end of a
 * frame or after several. A load makes a Request, which Prepare fills with a builder or parsed
 * JSON and Activate then builds; LoadSceneFromJson parses its own text and goes straight to
 * Activate. Synchronous loads run Prepare during the call and queue only Activate, while
 * asynchronous ones wait in a queue that advances at the end of a frame. The build list, the
 * builders and that queue belong to the current engine's module; the loaded event is one for the
 * process.
 */
#include "engine/scene/SceneManager.h"

#include <exception>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/internal/Content.h"

namespace engine {

namespace {

using scene_internal::Errors;
using scene_internal::Json;

// What a load builds: a registered builder, or the parsed scene file.
struct Request {
  std::string path;
  int buildIndex = -1;
  LoadSceneMode mode = LoadSceneMode::Single;
  SceneBuilder builder;
  std::shared_ptr<Json> json;
};

// Per-engine state of the scene manager.
class SceneModule : public EngineModule {
 public:
  std::vector<std::string> buildList;
  bool buildListSet = false;     // by code: the file is not read
  // Set once a read was tried, even a failed one, so a missing file is not looked for again until
  // the content folder changes.
  bool buildListRead = false;
  std::string buildListDir;      // content folder the list was read from
  std::map<std::string, SceneBuilder> builders;
  struct Pending {
    Request request;
    // Shared with the caller, who follows the progress and can hold back activation through it.
    std::shared_ptr<AsyncOperation> op;
    // Starts at 3 and drops by one per end of frame; activation is considered only at 0.
    int framesLeft;
    bool prepared;
  };
  // First in, first out: OnPhase works on the front entry only, so the loads behind it wait.
  std::vector<Pending> async;

  void OnPhase(FramePhase phase) override;
  const std::vector<std::string>& List();
};

SceneModule& M() { return Engine::Current().Module<SceneModule>(); }

// Built at first use and, unlike SceneModule, not tied to one engine: a listener added under one
// engine also hears the loads of another.
Event<Scene*, LoadSceneMode>& LoadedEvent() {
  static Event<Scene*, LoadSceneMode> e;
  return e;
}

const std::vector<std::string>& SceneModule::List() {
  if (buildListSet) return buildList;
  const std::string& dir = ContentDir::Current();
  // The cached list holds for one content folder; after a switch of folder the next call reads
  // that folder's file.
  if (buildListRead && buildListDir == dir) return buildList;
  buildListRead = true;
  buildListDir = dir;
  buildList.clear();
  Errors errors;
  scene_internal::ReadStatus status = scene_internal::ReadStatus::Ok;
  std::shared_ptr<Json> json = scene_internal::ReadJsonFile("build.json", errors, &status);
  if (status == scene_internal::ReadStatus::Missing) {
    Log::Warning("build.json: missing file in the content folder \"" + dir + "\": the build list is empty");
    return buildList;
  }
  if (json && !json->is_array()) errors.Add("build.json", "$", "expected an array of scene paths");
  if (json && json->is_array())
    for (size_t i = 0; i < json->size(); ++i) {
      const Json& entry = (*json)[i];
      // Keep every slot, so the build indices stay those of the file.
      if (!entry.is_string()) errors.Add("build.json", scene_internal::Index("$", i), "expected a scene path");
      buildList.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
    }
  errors.LogAll();
  return buildList;
}

// The order settles equal names: build list, then registered builders, then a scene file. With the
// list "scenes/Boot.scene.json", "scenes/Hub.scene.json", the name "Hub" gives the second path and
// index 1. The outputs are written only when it returns true.
bool Resolve(const std::string& pathOrName, std::string* path, int* buildIndex) {
  SceneModule& m = M();
  const std::vector<std::string>& list = m.List();
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].empty() && (list[i] == pathOrName || SceneManager::SceneNameFromPath(list[i]) == pathOrName)) {
      *path = list[i];
      *buildIndex = static_cast<int>(i);
      return true;
    }
  // The map is sorted by path, so of two builders with the same short name the smaller path wins.
  // Index -1 marks a scene that did not come from the build list.
  for (auto& [p, b] : m.builders)
    if (p == pathOrName || SceneManager::SceneNameFromPath(p) == pathOrName) {
      *path = p;
      *buildIndex = -1;
      return true;
    }
  // A scene file that is not in the build list (rooms loaded on top of a level, tools).
  std::string norm = scene_internal::NormalizeContentPath(pathOrName);
  // This step needs a path with its full extension; a short name is not searched for in the
  // folder.
  if (!norm.empty() && norm.ends_with(".scene.json") && scene_internal::ContentFileExists(norm)) {
    *path = norm;
    *buildIndex = -1;
    return true;
  }
  return false;
}

bool ResolveIndex(int buildIndex, std::string* path) {
  const std::vector<std::string>& list = M().List();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded: the build list has " +
               std::to_string(list.size()) + " scenes");
    return false;
  }
  *path = list[static_cast<size_t>(buildIndex)];
  return true;
}

// The builder or the parsed file of a scene; false (logged) when there is neither.
bool Prepare(Request& r) {
  SceneModule& m = M();
  // A builder wins over a scene file of the same path, and the file is then not read. The lookup
  // takes the path exactly as it was registered.
  if (auto it = m.builders.find(r.path); it != m.builders.end()) {
    r.builder = it->second;
    return true;
  }
  Errors errors;
  scene_internal::ReadStatus status = scene_internal::ReadStatus::Ok;
  std::string norm = scene_internal::NormalizeContentPath(r.path);
  if (!norm.empty()) r.json = scene_internal::ReadJsonFile(norm, errors, &status);
  if (norm.empty() || status == scene_internal::ReadStatus::Missing) {
    Log::Error("Scene \"" + r.path + "\" couldn't be loaded: no builder for it and no scene file " +
               (norm.empty() ? r.path : ContentDir::File(norm)));
    return false;
  }
  // The file exists but gave no JSON, so the collected parse errors are logged before the summary.
  if (!r.json) {
    errors.LogAll();
    Log::Error("Scene \"" + r.path + "\" couldn't be loaded: its file is not JSON; the game stays where it was");
    return false;
  }
  return true;
}

// Builds the scene next to the open ones, then (when it has no error) replaces them in single mode
// and awakes it. Null when refused: nothing of the game changed.
Scene* Activate(const Request& r) {
  Engine& e = Engine::Current();
  // Remembered because the new scene becomes active during the build; a refused or additive load
  // has to give the role back.
  Scene* previousActive = e.activeScene();
  Scene* scene = e.CreateScene(SceneManager::SceneNameFromPath(r.path), r.path, r.buildIndex);
  e.SetActiveScene(scene);  // objects created by the builder land in the new scene
  Errors errors;
  e.SuspendAwake();
  try {
    if (r.builder) r.builder(*scene);
    else scene_internal::BuildSceneObjects(*r.json, r.path, scene, errors);
  } catch (const std::exception& ex) {
    // An exception becomes an ordinary error, so a throwing builder takes the same way out as a
    // scene file with mistakes.
    errors.Add(r.path, "$", std::string("the scene could not be built: ") + ex.what());
  }
  e.ResumeAwake();
  if (errors.count() > 0) {
    errors.LogAll();
    Log::Error("Scene \"" + r.path + "\" couldn't be loaded: " + std::to_string(errors.count()) +
               (errors.count() == 1 ? " error" : " errors") + "; the game stays where it was");
    // The previous scene is made active again before the unfinished one, active until now, is
    // unloaded.
    if (e.IsSceneAlive(previousActive)) e.SetActiveScene(previousActive);
    e.UnloadScene(scene);  // never awoken: no callback of its objects runs
    return nullptr;
  }
  if (r.mode == LoadSceneMode::Single) {
    // The old scenes go only now, after the build succeeded; until this point a refusal could
    // still leave them as they were.
    for (Scene* s : e.loadedScenes())
      if (s != scene) e.UnloadScene(s);
    e.SetActiveScene(scene);
  } else if (e.IsSceneAlive(previousActive)) {
    e.SetActiveScene(previousActive);
  }
  // Awakening one root runs game code that may destroy another, so the roots are kept as Ref and
  // each is looked up again before its turn.
  std::vector<Ref<GameObject>> roots;
  for (GameObject* root : scene->GetRootGameObjects()) roots.emplace_back(root);
  for (auto& root : roots)
    if (GameObject* go = root.get()) e.AwakeTree(go);
  // Awakening, and then the listeners, may unload the scene, so it is checked before the event and
  // again before it is returned.
  if (e.IsSceneAlive(scene)) LoadedEvent().Invoke(scene, r.mode);
  return e.IsSceneAlive(scene) ? scene : nullptr;
}

// The fields are all set before completed is raised, so a listener sees the final state. A failed
// load keeps the progress it had.
void Finish(const std::shared_ptr<AsyncOperation>& op, Scene* scene) {
  op->scene = scene;
  op->failed = scene == nullptr;
  if (scene) op->progress = 1.0f;
  op->isDone = true;
  op->completed.Invoke(op.get());
}

void SceneModule::OnPhase(FramePhase phase) {
  if (phase != FramePhase::EndOfFrame || async.empty()) return;
  // Advance the front load: its file is read in its first frame; it activates once allowed and its
  // frames are through.
  Pending& p = async.front();
  if (!p.prepared) {
    p.prepared = true;
    if (!Prepare(p.request)) {
      // The operation is copied and its entry erased before Finish, because a listener of
      // completed may start another load and so change the queue.
      std::shared_ptr<AsyncOperation> op = p.op;
      async.erase(async.begin());
      Finish(op, nullptr);
      return;
    }
  }
  // With 3 frames the progress goes 0.3, 0.6, 0.9 over the first three ends of frame; the fourth
  // one goes on to activation.
  if (p.framesLeft > 0) {
    --p.framesLeft;
    p.op->progress = 0.9f * (1.0f - static_cast<float>(p.framesLeft) / 3.0f);
    return;
  }
  p.op->progress = 0.9f;
  // A load held back here stays at the front at 0.9, and the loads queued after it do not start
  // until it is allowed.
  if (!p.op->allowSceneActivation) return;
  // Copied because p refers into the vector and is dead after the erase; the queued function needs
  // its own request and operation.
  Pending done = p;
  async.erase(async.begin());
  Engine::Current().AtEndOfFrame([done] { Finish(done.op, Activate(done.request)); });
}

bool LoadPath(const std::string& path, int buildIndex, LoadSceneMode mode) {
  Request r{path, buildIndex, mode, nullptr, nullptr};
  // Prepared during the call, so an unknown scene, a missing file or bad JSON is told to the
  // caller at once.
  if (!Prepare(r)) return false;
  // The result of Activate is dropped: a true from LoadPath means the load was accepted, and a
  // later refusal shows only in the log.
  Engine::Current().AtEndOfFrame([r] { Activate(r); });
  return true;
}

// Already done when the caller gets it, and completed is not raised here; callers should look at
// isDone before waiting for the event.
std::shared_ptr<AsyncOperation> FailedOperation() {
  auto op = std::make_shared<AsyncOperation>();
  op->failed = op->isDone = true;
  return op;
}

std::shared_ptr<AsyncOperation> LoadAsync(const std::string& path, int buildIndex, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  // Nothing is read yet: Prepare runs when the entry reaches the front, so its failures arrive
  // through the operation and not through this call.
  M().async.push_back({Request{path, buildIndex, mode, nullptr, nullptr}, op, 3, false});
  return op;
}

}  // namespace

namespace SceneManager {

void SetBuildList(std::vector<std::string> scenePaths) {
  SceneModule& m = M();
  m.buildList = std::move(scenePaths);
  // From now on List returns this list and leaves build.json alone, whatever the content folder.
  m.buildListSet = true;
}
const std::vector<std::string>& buildList() { return M().List(); }
int sceneCountInBuildSettings() { return static_cast<int>(M().List().size()); }

std::string GetScenePathByBuildIndex(int buildIndex) {
  auto& l = M().List();
  return buildIndex >= 0 && buildIndex < static_cast<int>(l.size()) ? l[static_cast<size_t>(buildIndex)] : std::string();
}

int GetBuildIndexByScenePath(const std::string& pathOrName) {
  auto& l = M().List();
  // Empty slots stand for bad entries of the file and are passed over; of several matches the
  // lowest index is returned.
  for (size_t i = 0; i < l.size(); ++i)
    if (!l[i].empty() && (l[i] == pathOrName || SceneNameFromPath(l[i]) == pathOrName)) return static_cast<int>(i);
  return -1;
}

std::string SceneNameFromPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  // Cuts at the first dot, not the last, so "rooms/Cave.v2.scene.json" gives "Cave".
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
  if (!ResolveIndex(buildIndex, &path)) return FailedOperation();
  return LoadAsync(path, buildIndex, mode);
}

std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& pathOrName, LoadSceneMode mode) {
  std::string path;
  int index = -1;
  if (!Resolve(pathOrName, &path, &index)) {
    Log::Error("Scene \"" + pathOrName + "\" couldn't be loaded: it is not in the build list");
    return FailedOperation();
  }
  return LoadAsync(path, index, mode);
}

bool UnloadScene(Scene* scene) {
  Engine& e = Engine::Current();
  if (!e.IsSceneAlive(scene)) return false;
  // The handle tells this scene from a later one that might reuse its address.
  int handle = scene->handle();
  e.AtEndOfFrame([scene, handle] {
    Engine& en = Engine::Current();
    // Liveness is tested first, since the handle may only be read from a scene that still exists.
    if (en.IsSceneAlive(scene) && scene->handle() == handle) en.UnloadScene(scene);
  });
  return true;
}

Scene* LoadSceneFromJson(const std::string& text, const std::string& path, LoadSceneMode mode) {
  Errors errors;
  Request r{path, -1, mode, nullptr, scene_internal::ParseJsonText(text, path, errors)};
  if (!r.json) {
    errors.LogAll();
    Log::Error("Scene \"" + path + "\" couldn't be loaded: its text is not JSON");
    return nullptr;
  }
  // Runs at once instead of waiting for the end of the frame, so the caller gets the scene itself,
  // or null when it was refused.
  return Activate(r);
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
