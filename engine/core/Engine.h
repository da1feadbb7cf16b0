#pragma once
// The engine instance: scenes in memory, the frame loop, time, routines, delayed calls, deferred
// destruction and the per-module state of the other engine folders. One engine is current at a time
// (tests make a fresh one each); static façades (Time, Random, SceneManager …) talk to it.
//
// Frame order: input → fixed steps → Update → routines waiting for the next frame or for time →
// delayed calls → tweens → animators → LateUpdate → layout (UI canvases, paint masks: what the
// drawing reads settles) → rendering → end-of-frame routines → deferred destruction → end-of-frame
// actions (scene loads), then the destruction those asked for.
//
// Lifecycle callbacks, delayed calls and end-of-frame actions that throw are logged with the
// component's type and object; the frame goes on.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

enum class FramePhase { Input, Physics, Tweens, Animators, Layout, Render, EndOfFrame };

// State and per-frame work of one engine folder (tweens, input, physics, rendering …), owned by the
// engine instance and created on first use.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual void OnPhase(FramePhase) {}
  // Called before a scene's objects are destroyed.
  virtual void OnSceneUnloading(Scene*) {}
  // Called when the engine shuts down, before the scenes are destroyed.
  virtual void OnShutdown() {}
};

struct RoutineTask {
  int id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<Routine::promise_type> current;
  WaitKind kind = WaitKind::None;
  double until = 0;
  int frame = 0;
  unsigned serial = 0;
  std::function<bool()> predicate;
  bool finished = false;
  bool failed = false;
  bool running = false;
  bool stopRequested = false;
};

class Engine {
 public:
  struct Config {
    // Seconds per frame in headless and test runs; 0 = measure real time (the window).
    float fixedFrameTime = 1.0f / 60.0f;
  };

  Engine();
  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* TryCurrent();

  // Makes `engine` (or none) current until the scope ends, then the engine current before it: for
  // an engine kept for a whole process and used by turns, such as a tool's cache of loaded assets.
  class CurrentScope {
   public:
    explicit CurrentScope(Engine* engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* before_;
  };

  // ---- frames
  void Step();
  void StepWithDelta(float unscaledDelta);
  void RunFrames(int frames);
  void RunSeconds(float seconds);  // at least one frame
  // One phase of the modules' frame work outside a frame: a front-end that draws once more after
  // the last frame lays the UI out first (Layout), as a frame would.
  void RunPhase(FramePhase phase);
  bool inFrame() const { return inFrame_; }
  TimeState& time() { return time_; }
  const Config& config() const { return config_; }
  void SetFixedFrameTime(float seconds) { config_.fixedFrameTime = seconds; }
  RandomState& random() { return random_; }

  // ---- scenes
  Scene* CreateScene(const std::string& name, const std::string& path = "", int buildIndex = -1);
  void UnloadScene(Scene* scene);
  Scene* activeScene() const { return active_; }
  bool SetActiveScene(Scene* scene);
  // Loaded scenes in load order (without the scene of objects that survive loads).
  std::vector<Scene*> loadedScenes() const;
  Scene* FindScene(const std::string& nameOrPath) const;
  Scene* dontDestroyOnLoadScene();
  void DontDestroyOnLoad(GameObject* object);
  bool IsSceneAlive(const Scene* scene) const;

  // ---- lookups over every loaded scene and the surviving objects, in hierarchy order
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  void ForEachRoot(const std::function<void(GameObject*)>& fn) const;

  // ---- modules
  template <class M>
  M& Module() {
    auto it = modules_.find(std::type_index(typeid(M)));
    if (it != modules_.end()) return static_cast<M&>(*it->second);
    auto m = std::make_unique<M>();
    M& ref = *m;
    modules_.emplace(std::type_index(typeid(M)), std::move(m));
    moduleOrder_.push_back(&ref);
    return ref;
  }
  template <class M>
  M* FindModule() const {
    auto it = modules_.find(std::type_index(typeid(M)));
    return it == modules_.end() ? nullptr : static_cast<M*>(it->second.get());
  }

  // ---- object creation: while suspended, new objects wait to be awoken together (scene building).
  void SuspendAwake() { ++awakeSuspended_; }
  void ResumeAwake() { --awakeSuspended_; }
  bool awakeSuspended() const { return awakeSuspended_ > 0; }
  // Awakens every waiting object of the subtree (Awake, OnEnable for the active ones). Waiting
  // objects already count as active for lookups and activeInHierarchy, so an Awake finds the
  // objects of roots not yet awoken.
  void AwakeTree(GameObject* root);

  // ---- application
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // OnApplicationQuit to every awoken component, once.
  void ApplicationQuit();
  // Destroys every scene, surviving object and module (also done by the destructor).
  void Shutdown();
  // Runs at the end of the current frame (or at once outside a frame). Actions asked for while the
  // end-of-frame actions run follow them in the same frame.
  void AtEndOfFrame(std::function<void()> action);

  // ---- routines and delayed calls (through Component)
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(Component* owner);
  int runningRoutineCount() const;
  void SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until, std::function<bool()> pred);

  bool ScheduleInvoke(Component* owner, const std::string& method, float delay, float rate, bool repeat);
  void CancelInvokes(Component* owner, const std::string* method);
  bool IsInvoking(const Component* owner, const std::string* method) const;
  int pendingInvokeCount() const;

  // ---- destruction
  void Destroy(Object* object, float delay);
  void DestroyImmediate(Object* object);

  // ---- internal: components and activation
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void DeliverActivation(GameObject* go);
  void DeliverDeactivation(GameObject* go);
  void DeliverEnable(Component* c);
  void DeliverDisable(Component* c);
  // A component deleted without the engine's destruction path (stops its routines and calls).
  void ForgetComponent(Component* c);

 private:
  void RunModules(FramePhase phase);
  void ProcessStarts();
  void RunRoutines(bool endOfFrame);
  void Resume(RoutineTask* task);
  void KillTask(RoutineTask* task);
  void RunInvokes();
  void RunDestroyQueue();
  void Compact();
  void DestroyGameObject(GameObject* go);
  void DestroyComponent(Component* c);
  void ReleaseComponent(Component* c);
  bool CanDestroy(Object* object);
  void RunEndOfFrameActions();
  void PaceFrame();
  bool EvaluatePredicate(RoutineTask* task);

  struct InvokeEntry {
    Component* owner;
    std::string method;
    const std::function<void(Object&)>* fn;  // the registered operation (type infos live for the process)
    double due;
    float rate;
    bool repeat;
    bool cancelled;
  };
  struct DestroyEntry {
    Ref<Object> target;
    double due;
  };

  Config config_;
  TimeState time_;
  RandomState random_;
  Engine* previous_ = nullptr;
  bool inFrame_ = false;
  bool inEndActions_ = false;
  bool quitRequested_ = false;
  bool quitDelivered_ = false;
  bool shuttingDown_ = false;
  int awakeSuspended_ = 0;
  double fixedAccumulator_ = 0;
  double realStart_ = 0;

  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  Scene* active_ = nullptr;
  int nextSceneHandle_ = 1;

  std::vector<Component*> components_;
  bool componentsDirty_ = false;
  std::vector<Ref<Component>> startQueue_;

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  int nextRoutineId_ = 1;
  unsigned waitSerial_ = 0;
  RoutineTask* running_ = nullptr;

  std::vector<InvokeEntry> invokes_;
  std::vector<DestroyEntry> destroyQueue_;
  std::vector<std::function<void()>> endOfFrameActions_;

  // Reused every frame so a frame allocates nothing in the steady state.
  std::vector<Ref<Component>> startScratch_;
  std::vector<size_t> dueInvokes_;
  std::vector<Ref<Object>> dueDestroys_;
  std::vector<std::function<void()>> actionsScratch_;

  std::unordered_map<std::type_index, std::unique_ptr<EngineModule>> modules_;
  std::vector<EngineModule*> moduleOrder_;
};

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  ForEachRoot([&](GameObject* root) {
    root->Walk(includeInactive, [&](GameObject* go) {
      for (auto& c : go->components())
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
  });
  return out;
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  T* found = nullptr;
  ForEachRoot([&](GameObject* root) {
    if (found) return;
    root->Walk(includeInactive, [&](GameObject* go) {
      for (auto& c : go->components())
        if (T* t = dynamic_cast<T*>(c.get())) {
          found = t;
          return false;
        }
      return true;
    });
  });
  return found;
}

// Shortcuts on the current engine.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  return Engine::Current().FindObjectOfType<T>(includeInactive);
}
inline void DontDestroyOnLoad(GameObject* object) { Engine::Current().DontDestroyOnLoad(object); }

}  // namespace engine
