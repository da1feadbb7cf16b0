#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
Engine* g_current = nullptr;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// ---------------------------------------------------------------- life

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : config_(config) {
  previous_ = g_current;
  g_current = this;
  random_.Seed(0);
  realStart_ = SteadySeconds();
}

Engine::~Engine() {
  Shutdown();
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "No engine: create an engine::Engine (tests use the test world) before using engine objects");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

void Engine::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  for (EngineModule* m : moduleOrder_) m->OnShutdown();
  while (!scenes_.empty()) UnloadScene(scenes_.back().get());
  if (dontDestroy_) {
    while (!dontDestroy_->roots_.empty()) DestroyGameObject(dontDestroy_->roots_.back().get());
    dontDestroy_.reset();
  }
  for (auto& t : tasks_)
    if (t->root) t->root.destroy();
  tasks_.clear();
  invokes_.clear();
  // Modules go in reverse order of creation.
  for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
    for (auto m = modules_.begin(); m != modules_.end(); ++m)
      if (m->second.get() == *it) {
        modules_.erase(m);
        break;
      }
  }
  moduleOrder_.clear();
}

// ---------------------------------------------------------------- frames

void Engine::Step() {
  float dt = config_.fixedFrameTime;
  if (dt <= 0) {
    double now = SteadySeconds() - realStart_;
    dt = static_cast<float>(std::max(0.0, now - time_.realtimeSinceStartup));
  }
  StepWithDelta(dt);
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::RunSeconds(float seconds) {
  double end = time_.unscaledTime + seconds;
  do {
    Step();
  } while (time_.unscaledTime + 1e-9 < end && !quitRequested_);
}

void Engine::StepWithDelta(float unscaledDelta) {
  assert(!inFrame_ && "Engine::Step called from inside a frame");
  inFrame_ = true;
  TimeState& t = time_;
  ++t.frameCount;
  float ud = std::clamp(unscaledDelta, 0.0f, t.maximumDeltaTime);
  t.unscaledDeltaTime = ud;
  t.deltaTime = ud * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += ud;
  if (config_.fixedFrameTime > 0) t.realtimeSinceStartup += unscaledDelta;
  else t.realtimeSinceStartup = SteadySeconds() - realStart_;

  RunModules(FramePhase::Input);
  ProcessStarts();

  // Fixed steps
  fixedAccumulator_ += t.deltaTime;
  int maxSteps = std::max(1, static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1);
  for (int s = 0; s < maxSteps && fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime; ++s) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    RunModules(FramePhase::Physics);
    t.inFixedStep = false;
  }

  ProcessStarts();
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
  RunRoutines(false);
  RunInvokes();
  RunModules(FramePhase::Tweens);
  RunModules(FramePhase::Animators);
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
  RunModules(FramePhase::Render);
  RunRoutines(true);
  RunModules(FramePhase::EndOfFrame);
  RunDestroyQueue();
  inFrame_ = false;

  std::vector<std::function<void()>> actions;
  actions.swap(endOfFrameActions_);
  for (auto& a : actions) a();
  Compact();
}

void Engine::RunModules(FramePhase phase) {
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnPhase(phase);
}

void Engine::ProcessStarts() {
  if (startQueue_.empty()) return;
  std::vector<Ref<Component>> queue;
  queue.swap(startQueue_);
  for (auto& ref : queue) {
    Component* c = ref.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
  }
}

void Engine::AtEndOfFrame(std::function<void()> action) {
  if (inFrame_) endOfFrameActions_.push_back(std::move(action));
  else action();
}

void Engine::ApplicationQuit() {
  for (size_t i = 0, n = components_.size(); i < n; ++i)
    if (Component* c = components_[i]) c->OnApplicationQuit();
}

// ---------------------------------------------------------------- scenes

Scene* Engine::CreateScene(const std::string& name, const std::string& path, int buildIndex) {
  auto s = std::make_unique<Scene>(name, path, buildIndex);
  s->handle_ = nextSceneHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  if (!active_) active_ = raw;
  return raw;
}

void Engine::UnloadScene(Scene* scene) {
  if (!scene || scene == dontDestroy_.get()) return;
  for (EngineModule* m : moduleOrder_) m->OnSceneUnloading(scene);
  scene->loaded_ = false;
  while (!scene->roots_.empty()) DestroyGameObject(scene->roots_.back().get());
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == scene; });
  if (it != scenes_.end()) scenes_.erase(it);
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

bool Engine::SetActiveScene(Scene* scene) {
  if (!IsSceneAlive(scene) || scene == dontDestroy_.get()) return false;
  active_ = scene;
  return true;
}

bool Engine::IsSceneAlive(const Scene* scene) const {
  if (!scene) return false;
  for (auto& s : scenes_)
    if (s.get() == scene) return true;
  return false;
}

std::vector<Scene*> Engine::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) out.push_back(s.get());
  return out;
}

Scene* Engine::FindScene(const std::string& nameOrPath) const {
  for (auto& s : scenes_)
    if (s->name() == nameOrPath || s->path() == nameOrPath) return s.get();
  return nullptr;
}

Scene* Engine::dontDestroyOnLoadScene() {
  if (!dontDestroy_) {
    dontDestroy_ = std::make_unique<Scene>("DontDestroyOnLoad", "", -1);
    dontDestroy_->handle_ = nextSceneHandle_++;
  }
  return dontDestroy_.get();
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!IsAlive(object)) return;
  Transform* t = object->transform();
  if (t->parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + object->name() + "\" keeps its scene");
    return;
  }
  Scene* target = dontDestroyOnLoadScene();
  if (object->scene_ == target) return;
  std::unique_ptr<GameObject> owned = t->Detach();
  if (!owned) return;
  object->scene_ = target;
  target->roots_.push_back(std::move(owned));
}

void Engine::ForEachRoot(const std::function<void(GameObject*)>& fn) const {
  for (size_t si = 0; si < scenes_.size(); ++si) {
    Scene* s = scenes_[si].get();
    for (size_t i = 0; i < s->roots_.size(); ++i) fn(s->roots_[i].get());
  }
  if (dontDestroy_)
    for (size_t i = 0; i < dontDestroy_->roots_.size(); ++i) fn(dontDestroy_->roots_[i].get());
}

// ---------------------------------------------------------------- activation

void Engine::AwakeTree(GameObject* root) {
  if (!IsAlive(root)) return;
  std::vector<Ref<GameObject>> order;
  std::function<void(GameObject*, bool)> settle = [&](GameObject* go, bool parentActive) {
    if (go->awakePending_) {
      go->awakePending_ = false;
      go->activeInHierarchy_ = parentActive && go->activeSelf_;
      if (go->activeInHierarchy_) order.emplace_back(go);
    }
    for (auto& child : go->transform_->children_) settle(child.get(), go->activeInHierarchy_);
  };
  bool parentActive = !root->transform()->parent() || root->transform()->parent()->gameObject()->activeInHierarchy();
  settle(root, parentActive);
  for (auto& ref : order)
    if (GameObject* go = ref.get())
      if (go->activeInHierarchy_) DeliverActivation(go);
}

void Engine::DeliverActivation(GameObject* go) {
  Ref<GameObject> keep(go);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (!keep || !go->activeInHierarchy_) return;
    Component* c = go->components_[i].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!keep || !go->activeInHierarchy_) return;
      if (i >= go->components_.size() || go->components_[i].get() != c) continue;
    }
    if (c->enabled_ && !c->enableCalled_) DeliverEnable(c);
  }
}

void Engine::DeliverDeactivation(GameObject* go) {
  Ref<GameObject> keep(go);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    if (!keep || go->activeInHierarchy_) return;
    Component* c = go->components_[i].get();
    StopRoutines(c);
    if (c->enableCalled_) DeliverDisable(c);
  }
}

void Engine::DeliverEnable(Component* c) {
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
  }
  if (c->enableCalled_ || !c->enabled_) return;
  c->enableCalled_ = true;
  c->OnEnable();
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
}

void Engine::DeliverDisable(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void Engine::RegisterComponent(Component* c) {
  c->registryIndex_ = static_cast<int>(components_.size());
  components_.push_back(c);
}

void Engine::UnregisterComponent(Component* c) {
  int i = c->registryIndex_;
  if (i >= 0 && i < static_cast<int>(components_.size()) && components_[static_cast<size_t>(i)] == c) {
    components_[static_cast<size_t>(i)] = nullptr;
    componentsDirty_ = true;
  }
  c->registryIndex_ = -1;
}

void Engine::Compact() {
  if (componentsDirty_) {
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r)
      if (Component* c = components_[r]) {
        c->registryIndex_ = static_cast<int>(w);
        components_[w++] = c;
      }
    components_.resize(w);
    componentsDirty_ = false;
  }
  std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  std::erase_if(destroyQueue_, [](const DestroyEntry& e) { return !e.target; });
}

// ---------------------------------------------------------------- destruction

void Engine::Destroy(Object* object, float delay) {
  destroyQueue_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
  if (!IsAlive(object)) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObject(go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Cannot destroy the Transform of \"" + c->gameObject()->name() + "\": destroy the GameObject instead");
      return;
    }
    DestroyComponent(c);
  } else {
    Log::Error("DestroyImmediate: \"" + object->name() + "\" is a data asset; assets live as long as the asset database");
  }
}

void Engine::RunDestroyQueue() {
  if (destroyQueue_.empty()) return;
  std::vector<Ref<Object>> due;
  for (DestroyEntry& e : destroyQueue_)
    if (e.target && e.due <= time_.time + 1e-9) {
      due.push_back(e.target);
      e.target.Reset();
    }
  for (auto& ref : due)
    if (Object* o = ref.get()) DestroyImmediate(o);
}

void Engine::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject_;
  Ref<Component> keep(c);
  StopRoutines(c);
  CancelInvokes(c, nullptr);
  if (c->enableCalled_) DeliverDisable(c);
  if (!keep) return;
  if (c->awoken_) c->OnDestroy();
  if (!keep) return;
  UnregisterComponent(c);
  c->MarkDead();
  go->RemoveComponent(c);
}

void Engine::DestroyGameObject(GameObject* go) {
  if (!IsAlive(go)) return;
  // Collect the subtree once, in pre-order.
  std::vector<Ref<GameObject>> subtree;
  std::function<void(GameObject*)> collect = [&](GameObject* g) {
    subtree.emplace_back(g);
    for (auto& child : g->transform_->children_) collect(child.get());
  };
  collect(go);
  // Disable: OnDisable for enabled components, routines and delayed calls stopped.
  for (auto& ref : subtree)
    if (GameObject* g = ref.get()) {
      g->destroyPending_ = true;
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        StopRoutines(c);
        CancelInvokes(c, nullptr);
        if (c->enableCalled_) DeliverDisable(c);
      }
    }
  for (auto& ref : subtree)
    if (GameObject* g = ref.get())
      for (size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->awoken_) {
          c->awoken_ = false;  // OnDestroy once
          c->OnDestroy();
          StopRoutines(c);
        }
      }
  if (!IsAlive(go)) return;
  for (auto& ref : subtree)
    if (GameObject* g = ref.get()) {
      for (auto& c : g->components_) {
        UnregisterComponent(c.get());
        CancelInvokes(c.get(), nullptr);
        c->MarkDead();
      }
      g->activeInHierarchy_ = false;
      g->MarkDead();
    }
  std::unique_ptr<GameObject> owned = go->transform_->Detach();
  owned.reset();
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  if (owner && !owner->gameObject()->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the game object \"" + owner->gameObject()->name() + "\" is inactive");
    return {};
  }
  auto task = std::make_unique<RoutineTask>();
  task->id = nextRoutineId_++;
  task->owner = owner;
  task->root = routine.Release();
  task->root.promise().task = task.get();
  task->current = task->root;
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  RoutineHandle h{raw->id};
  Resume(raw);
  return h;
}

void Engine::Resume(RoutineTask* task) {
  RoutineTask* outer = running_;
  running_ = task;
  task->running = true;
  task->kind = WaitKind::None;
  task->predicate = nullptr;
  task->current.resume();
  task->running = false;
  running_ = outer;
  if (task->finished || task->stopRequested) KillTask(task);
}

void Engine::KillTask(RoutineTask* task) {
  task->finished = true;
  if (task->running) {
    task->stopRequested = true;
    return;
  }
  if (task->root) {
    Routine::Handle h = task->root;
    task->root = nullptr;
    h.destroy();
  }
}

void Engine::SetWait(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double until, std::function<bool()> pred) {
  RoutineTask* task = h.promise().task;
  if (!task) {
    Log::Error("A routine waited without being started: start it with StartRoutine");
    return;
  }
  task->current = h;
  task->kind = kind;
  task->until = until;
  task->frame = time_.frameCount;
  task->serial = ++waitSerial_;
  task->predicate = std::move(pred);
}

void Engine::RunRoutines(bool endOfFrame) {
  unsigned limit = waitSerial_;
  for (size_t i = 0, n = tasks_.size(); i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->finished || t->running || t->serial > limit) continue;
    bool ready = false;
    if (endOfFrame) {
      ready = t->kind == WaitKind::EndOfFrame;
    } else if (t->frame < time_.frameCount) {
      switch (t->kind) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Seconds: ready = time_.time + 1e-9 >= t->until; break;
        case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup + 1e-9 >= t->until; break;
        case WaitKind::Until: ready = !t->predicate || t->predicate(); break;
        default: break;
      }
    }
    if (ready) Resume(t);
  }
}

void Engine::StopRoutine(RoutineHandle handle) {
  for (auto& t : tasks_)
    if (t->id == handle.id && !t->finished) KillTask(t.get());
}

void Engine::StopRoutines(Component* owner) {
  for (size_t i = 0; i < tasks_.size(); ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->owner == owner && !t->finished) KillTask(t);
  }
}

int Engine::runningRoutineCount() const {
  int n = 0;
  for (auto& t : tasks_)
    if (!t->finished) ++n;
  return n;
}

// ---------------------------------------------------------------- delayed calls

bool Engine::ScheduleInvoke(Component* owner, const std::string& method, float delay, float rate, bool repeat) {
  const TypeInfo& type = owner->GetType();
  if (type.methods.find(method) == type.methods.end()) {
    Log::Error("Invoke: \"" + type.name + "\" has no operation named \"" + method + "\"");
    return false;
  }
  if (repeat && rate <= 0) {
    Log::Error("InvokeRepeating: the repeat rate of \"" + method + "\" must be above 0");
    return false;
  }
  invokes_.push_back({owner, method, time_.time + std::max(0.0f, delay), rate, repeat, false});
  return true;
}

void Engine::RunInvokes() {
  for (size_t i = 0, n = invokes_.size(); i < n; ++i) {
    InvokeEntry& e = invokes_[i];
    if (e.cancelled || e.due > time_.time + 1e-9) continue;
    Component* owner = e.owner;
    std::string method = e.method;
    if (e.repeat) e.due += e.rate;
    else e.cancelled = true;
    const TypeInfo& type = owner->GetType();
    auto it = type.methods.find(method);
    if (it != type.methods.end()) it->second(*owner);
  }
}

void Engine::CancelInvokes(Component* owner, const std::string* method) {
  for (InvokeEntry& e : invokes_)
    if (e.owner == owner && (!method || e.method == *method)) e.cancelled = true;
}

bool Engine::IsInvoking(const Component* owner, const std::string* method) const {
  for (const InvokeEntry& e : invokes_)
    if (!e.cancelled && e.owner == owner && (!method || e.method == *method)) return true;
  return false;
}

int Engine::pendingInvokeCount() const {
  int n = 0;
  for (const InvokeEntry& e : invokes_)
    if (!e.cancelled) ++n;
  return n;
}

}  // namespace engine
