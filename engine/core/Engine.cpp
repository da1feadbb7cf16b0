/*
 * Runs the game frame by frame and owns what a frame works on: scenes, the component update list,
 * routines, delayed calls and the destroy queue. Step chooses the frame's time and StepWithDelta
 * carries it through the phases, with game callbacks run under Guard. Callbacks may create or
 * destroy almost anything, so the lists are walked by index, removed entries are nulled or
 * flagged, and Compact closes the gaps once the frame is over. For the same reason, code that goes
 * on after a callback checks a Ref before touching the object again.
 */
#include "engine/core/Engine.h"

// Sections: [life] [frames] [scenes] [activation] [destruction] [routines] [delayed calls]

#include <algorithm>
#include <cassert>
#include <chrono>
#include <exception>
#include <thread>  // Required for: sleep_for (target frame rate in the window)

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Engines nest like a stack: each constructor and CurrentScope remembers the one before and puts
// it back, so they must end in reverse order of their beginning.
Engine* g_current = nullptr;

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void LogCallbackException(const Component* c, const char* callback, const char* what) {
  const GameObject* go = c->gameObject();
  Log::Error(std::string("Exception in ") + callback + " of " + c->GetType().name + " on \"" +
             (go ? go->name() : std::string("?")) + "\": " + what);
}

// Runs one callback of game code; an exception is logged and the frame goes on.
template <class F>
void Guard(const Component* c, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    LogCallbackException(c, callback, e.what());
  } catch (...) {
    LogCallbackException(c, callback, "unknown exception");
  }
}

// Accepts null because a component removed during a pass leaves an empty slot until Compact.
// Nothing is updated before its Start.
bool Runs(const Component* c) { return c && c->started() && c->isActiveAndEnabled(); }

constexpr int kMaxFollowUpPasses = 8;  // end-of-frame actions and destructions that ask for more
// Times add up float frame deltas: a wait that is due "at" a time counts as due within a microsecond.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// ---------------------------------------------------------------- [life]

Engine::Engine() : Engine(Config{}) {}

Engine::Engine(Config config) : config_(config) {
  previous_ = g_current;
  g_current = this;
  // A fixed seed, so each new engine begins with the same random sequence.
  random_.Seed(0);
  realStart_ = SteadySeconds();
}

Engine::~Engine() {
  // Done while this engine is still the current one, since the callbacks it triggers reach it
  // through Engine::Current().
  Shutdown();
  g_current = previous_;
}

Engine& Engine::Current() {
  assert(g_current && "No engine: create an engine::Engine (tests use the test world) before using engine objects");
  return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

Engine::CurrentScope::CurrentScope(Engine* engine) : before_(g_current) { g_current = engine; }

Engine::CurrentScope::~CurrentScope() { g_current = before_; }

void Engine::Shutdown() {
  if (shuttingDown_) return;
  // Set first, so an explicit Shutdown followed by the destructor, or a call from one of the
  // callbacks below, does the work once.
  shuttingDown_ = true;
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnShutdown();
  // OnDestroy handlers may create objects while everything goes; those go too (a few rounds).
  for (int pass = 0; pass < kMaxFollowUpPasses; ++pass) {
    bool any = !scenes_.empty() || (dontDestroy_ && !dontDestroy_->roots_.empty());
    if (!any) break;
    while (!scenes_.empty()) UnloadScene(scenes_.back().get());
    if (dontDestroy_)
      while (!dontDestroy_->roots_.empty()) {
        GameObject* last = dontDestroy_->roots_.back().get();
        DestroyGameObject(last);
        // The same root is still last, so its destruction is already running further up the stack;
        // without this the loop would never end.
        if (!dontDestroy_->roots_.empty() && dontDestroy_->roots_.back().get() == last) break;
      }
  }
  // Whatever is left now goes without callbacks, while the engine's lists still exist.
  scenes_.clear();
  dontDestroy_.reset();
  for (auto& t : tasks_)
    if (t->root) {
      // The task forgets the handle before the coroutine is destroyed: destructors of its locals
      // may call back into the engine, and must not find a handle to destroy a second time.
      Routine::Handle h = t->root;
      t->root = nullptr;
      h.destroy();
    }
  tasks_.clear();
  invokes_.clear();
  // Modules go in reverse order of creation.
  for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it) {
    // The order list holds plain pointers and the map owns the modules, so each one is looked up
    // by address. Going backwards lets a module still use those created before it.
    for (auto m = modules_.begin(); m != modules_.end(); ++m)
      if (m->second.get() == *it) {
        modules_.erase(m);
        break;
      }
  }
  moduleOrder_.clear();
}

// ---------------------------------------------------------------- [frames]

void Engine::Step() {
  // A positive fixed frame time replaces the clock altogether. Otherwise the delta runs from the
  // start of the previous frame to now, any wait in PaceFrame included.
  float dt = config_.fixedFrameTime;
  if (dt <= 0) {
    PaceFrame();
    double now = SteadySeconds() - realStart_;
    dt = static_cast<float>(std::max(0.0, now - time_.realtimeSinceStartup));
  }
  StepWithDelta(dt);
}

// In real time, waits out the rest of the frame the target frame rate allows. Fixed frame times
// (headless runs, tests) never wait: they stay deterministic and fast.
void Engine::PaceFrame() {
  int fps = time_.targetFrameRate;
  if (fps <= 0 || time_.frameCount == 0) return;
  // At 60 frames per second, with the last frame begun at 2.000 s and the clock now at 2.010 s,
  // the next is due at about 2.0167 s and the wait is about 6.7 ms. A late frame does not wait.
  double next = time_.realtimeSinceStartup + 1.0 / fps;
  double wait = next - (SteadySeconds() - realStart_);
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::RunSeconds(float seconds) {
  double end = time_.unscaledTime + seconds;
  // At least one frame runs, even for 0 seconds. The slack keeps a sum that rounding left a hair
  // short of the end from costing an extra frame.
  do {
    Step();
  } while (time_.unscaledTime + kTimeSlack < end && !quitRequested_);
}

void Engine::StepWithDelta(float unscaledDelta) {
  assert(!inFrame_ && "Engine::Step called from inside a frame: ask for work at the end of the frame with AtEndOfFrame");
  inFrame_ = true;
  TimeState& t = time_;
  ++t.frameCount;
  // A long hitch is cut to maximumDeltaTime, so game time falls behind instead of leaping. Real
  // time below still gets the full delta.
  float ud = std::clamp(unscaledDelta, 0.0f, t.maximumDeltaTime);
  t.unscaledDeltaTime = ud;
  // With a time scale of 0 this is 0: scaled time stands still and no new fixed steps build up,
  // but Update still runs every frame.
  t.deltaTime = ud * t.timeScale;
  t.time += t.deltaTime;
  t.unscaledTime += ud;
  if (config_.fixedFrameTime > 0) t.realtimeSinceStartup += std::max(0.0f, unscaledDelta);
  else t.realtimeSinceStartup = SteadySeconds() - realStart_;

  RunModules(FramePhase::Input);
  ProcessStarts();

  // Fixed steps
  fixedAccumulator_ += t.deltaTime;
  // Bounds the catching up within a frame: a maximum delta of 0.25 s and a step of 0.1 s give 2 +
  // 1 = 3 steps. There is room for at least one.
  int maxSteps = std::max(1, static_cast<int>(t.maximumDeltaTime / t.fixedDeltaTime) + 1);
  int steps = 0;
  // A step is due once the accumulator holds it, give or take a rounding error relative to the step.
  const double stepSlack = t.fixedDeltaTime * 1e-4;
  for (; steps < maxSteps && fixedAccumulator_ + stepSlack >= t.fixedDeltaTime; ++steps) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    // The length is taken once, so components registered during the pass wait for the next one.
    // Removed ones are nulled in place, which keeps the indexes valid. The Update and LateUpdate
    // passes work the same way.
    for (size_t i = 0, n = components_.size(); i < n; ++i) {
      Component* c = components_[i];
      if (Runs(c)) Guard(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
    RunModules(FramePhase::Physics);
    t.inFixedStep = false;
  }
  // A backlog beyond what one frame may catch up is dropped (a time-scaled burst must not leave
  // every later frame running the maximum of steps).
  if (steps == maxSteps && fixedAccumulator_ > t.fixedDeltaTime) fixedAccumulator_ = t.fixedDeltaTime;

  // A second round, for components enabled during the fixed steps: they get their Start before
  // this frame's Update.
  ProcessStarts();
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (Runs(c)) Guard(c, "Update", [c] { c->Update(); });
  }
  RunRoutines(false);
  RunInvokes();
  RunModules(FramePhase::Tweens);
  RunModules(FramePhase::Animators);
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    if (Runs(c)) Guard(c, "LateUpdate", [c] { c->LateUpdate(); });
  }
  RunModules(FramePhase::Layout);
  RunModules(FramePhase::Render);
  // Routines waiting for the end of the frame go on only here, after rendering; the other kinds
  // were handled right after Update.
  RunRoutines(true);
  RunModules(FramePhase::EndOfFrame);
  // Objects given to Destroy during the frame have lasted through its updates and its rendering
  // until here.
  RunDestroyQueue();
  inFrame_ = false;

  // The frame is closed by now, so actions may use RunPhase. AtEndOfFrame still queues while they
  // run, because inEndActions_ takes over from inFrame_.
  RunEndOfFrameActions();
  // What the actions destroyed (a duplicate singleton in a freshly loaded scene) goes before the next frame.
  RunDestroyQueue();
  // Entries move only here, when the passes that hold indexes into these lists are done.
  Compact();
}

void Engine::RunPhase(FramePhase phase) {
  assert(!inFrame_ && "Engine::RunPhase is for work between frames: inside one the frame runs every phase");
  RunModules(phase);
}

void Engine::RunModules(FramePhase phase) {
  // The size is read again on each turn, so a module appended during the phase gets the phase too.
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnPhase(phase);
}

void Engine::ProcessStarts() {
  if (startQueue_.empty()) return;
  // Swapped out before the loop because a Start may enable further components; those land in the
  // emptied queue and wait for the next round. The swap also keeps both buffers allocated.
  startScratch_.swap(startQueue_);
  for (auto& ref : startScratch_) {
    Component* c = ref.get();
    if (!c) continue;
    // Cleared before the checks: a component that is disabled when its turn comes drops out, and
    // DeliverEnable can queue it again later.
    c->startQueued_ = false;
    // A component whose destruction is already asked for never starts.
    if (c->started_ || !c->isActiveAndEnabled() || c->destroyPending_ || c->gameObject_->destroyPending_) continue;
    // Set before the call, so a Start that throws is not run again.
    c->started_ = true;
    Guard(c, "Start", [c] { c->Start(); });
  }
  startScratch_.clear();
}

void Engine::AtEndOfFrame(std::function<void()> action) {
  // Outside a frame there is nothing to wait for and the action runs at once, its exceptions going
  // to the caller.
  if (inFrame_ || inEndActions_) endOfFrameActions_.push_back(std::move(action));
  else action();
}

void Engine::RunEndOfFrameActions() {
  inEndActions_ = true;
  // Actions queued by an action run in the next pass. After the last pass, what remains stays
  // queued for the end of the next frame.
  for (int pass = 0; pass < kMaxFollowUpPasses && !endOfFrameActions_.empty(); ++pass) {
    actionsScratch_.swap(endOfFrameActions_);
    for (auto& a : actionsScratch_) {
      try {
        a();
      } catch (const std::exception& e) {
        Log::Error(std::string("Exception in an end-of-frame action: ") + e.what());
      } catch (...) {
        Log::Error("Exception in an end-of-frame action: unknown exception");
      }
    }
    actionsScratch_.clear();
  }
  inEndActions_ = false;
}

void Engine::ApplicationQuit() {
  if (quitDelivered_) return;
  quitDelivered_ = true;
  for (size_t i = 0, n = components_.size(); i < n; ++i) {
    Component* c = components_[i];
    // Components that never had their Awake are not told about the quit.
    if (c && c->awoken_) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
  }
}

// ---------------------------------------------------------------- [scenes]

Scene* Engine::CreateScene(const std::string& name, const std::string& path, int buildIndex) {
  auto s = std::make_unique<Scene>(name, path, buildIndex);
  s->handle_ = nextSceneHandle_++;
  Scene* raw = s.get();
  scenes_.push_back(std::move(s));
  // The first scene becomes the active one by itself; later ones need SetActiveScene.
  if (!active_) active_ = raw;
  return raw;
}

void Engine::UnloadScene(Scene* scene) {
  if (!IsSceneAlive(scene)) return;
  // Modules hear of it while the scene's objects are all still there.
  for (size_t i = 0; i < moduleOrder_.size(); ++i) moduleOrder_[i]->OnSceneUnloading(scene);
  scene->loaded_ = false;
  while (!scene->roots_.empty()) {
    GameObject* last = scene->roots_.back().get();
    DestroyGameObject(last);
    if (!scene->roots_.empty() && scene->roots_.back().get() == last) {
      // Only an object whose destruction is running further up the stack stays.
      Log::Error("UnloadScene: \"" + scene->name() + "\" cannot be unloaded while its object \"" + last->name() +
                 "\" is being destroyed; unload it at the end of the frame instead");
      scene->loaded_ = true;
      return;
    }
  }
  // Looked up afresh, because the callbacks run above may have added or removed scenes and moved
  // the entries.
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
    // Made on first use and kept out of scenes_, so loadedScenes and FindScene do not show it and
    // UnloadScene refuses it.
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
  // Detach gives up the old scene's ownership, so the object passes to the new root list without
  // being destroyed or getting any callback.
  std::unique_ptr<GameObject> owned = t->Detach();
  if (!owned) return;
  object->scene_ = target;
  target->roots_.push_back(std::move(owned));
}

void Engine::ForEachRoot(const std::function<void(GameObject*)>& fn) const {
  for (size_t si = 0; si < scenes_.size(); ++si) {
    Scene* s = scenes_[si].get();
    // Walked by index, so the function may add roots; those added at the end are visited as well.
    for (size_t i = 0; i < s->roots_.size(); ++i) fn(s->roots_[i].get());
  }
  if (dontDestroy_)
    for (size_t i = 0; i < dontDestroy_->roots_.size(); ++i) fn(dontDestroy_->roots_[i].get());
}

// ---------------------------------------------------------------- [activation]

void Engine::AwakeTree(GameObject* root) {
  if (!IsAlive(root)) return;
  // Flags first (they are kept up to date while waiting, this only makes sure), callbacks after.
  std::vector<Ref<GameObject>> order;
  auto settle = [&](auto& self, GameObject* go, bool parentActive) -> void {
    // Collects only objects still waiting for their Awake, parents before children; the walk goes
    // on below those already awake. Refs are kept because a callback may destroy an object later
    // in the list.
    if (go->awakePending_) {
      go->awakePending_ = false;
      go->activeInHierarchy_ = parentActive && go->activeSelf_;
      order.emplace_back(go);
    }
    for (auto& child : go->transform_->children_) self(self, child.get(), go->activeInHierarchy_);
  };
  Transform* parent = root->transform()->parent();
  settle(settle, root, !parent || parent->gameObject()->activeInHierarchy());
  for (auto& ref : order)
    if (GameObject* go = ref.get())
      if (go->activeInHierarchy_) DeliverActivation(go);
}

void Engine::DeliverActivation(GameObject* go) {
  if (go->destroying_ || go->awakePending_) return;
  // Any callback below may destroy the object, so the Ref is always tested first, before a member
  // of it is read.
  Ref<GameObject> keep(go);
  for (int i = 0; i < static_cast<int>(go->components_.size()); ++i) {
    if (!keep || !go->activeInHierarchy_ || go->destroying_) return;
    Component* c = go->components_[static_cast<size_t>(i)].get();
    if (!c->awoken_) {
      c->awoken_ = true;
      Guard(c, "Awake", [c] { c->Awake(); });
      if (!keep || !go->activeInHierarchy_ || go->destroying_) return;
      // If component 1 of three removes itself, the old component 2 now sits at index 1; stepping
      // back lets the loop visit that index again.
      if (i >= static_cast<int>(go->components_.size()) || go->components_[static_cast<size_t>(i)].get() != c) {
        --i;  // Awake removed it: the next one moved into its place
        continue;
      }
    }
    // A disabled component gets its Awake but no OnEnable; that comes when it is switched on.
    if (c->enabled_ && !c->enableCalled_) DeliverEnable(c);
  }
}

void Engine::DeliverDeactivation(GameObject* go) {
  Ref<GameObject> keep(go);
  for (size_t i = 0; i < go->components_.size(); ++i) {
    // An OnDisable may switch the object back on; the rest must then be left alone.
    if (!keep || go->activeInHierarchy_) return;
    Component* c = go->components_[i].get();
    // Done for disabled components as well, since their routines run on while the object is
    // active. Delayed calls are not touched.
    StopRoutines(c);
    if (c->enableCalled_) DeliverDisable(c);
  }
}

void Engine::DeliverEnable(Component* c) {
  if (c->destroying_ || (c->gameObject_ && c->gameObject_->destroying_)) return;
  Ref<Component> keep(c);
  // Awake can be due here when another component's callback enables this one before
  // DeliverActivation reaches it.
  if (!c->awoken_) {
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
    if (!keep) return;
  }
  // Looked at again because Awake may have disabled the component, or switched it off and on so
  // that OnEnable has already been delivered.
  if (c->enableCalled_ || !c->enabled_) return;
  c->enableCalled_ = true;
  Guard(c, "OnEnable", [c] { c->OnEnable(); });
  if (!keep) return;
  // Start happens once in a component's life, so enabling it again later does not queue it.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
  }
}

void Engine::DeliverDisable(Component* c) {
  if (!c->enableCalled_) return;
  // Cleared before the callback, so an OnDisable that leads back here is not delivered twice.
  c->enableCalled_ = false;
  Guard(c, "OnDisable", [c] { c->OnDisable(); });
}

void Engine::RegisterComponent(Component* c) {
  c->registryIndex_ = static_cast<int>(components_.size());
  c->engine_ = this;
  components_.push_back(c);
}

void Engine::UnregisterComponent(Component* c) {
  // The stored index finds the slot without a search. The slot is emptied, not erased, because a
  // pass may be walking the list.
  int i = c->registryIndex_;
  if (i >= 0 && i < static_cast<int>(components_.size()) && components_[static_cast<size_t>(i)] == c) {
    components_[static_cast<size_t>(i)] = nullptr;
    componentsDirty_ = true;
  }
  c->registryIndex_ = -1;
  c->engine_ = nullptr;
}

void Engine::ForgetComponent(Component* c) {
  StopRoutines(c);
  CancelInvokes(c, nullptr);
  UnregisterComponent(c);
}

void Engine::Compact() {
  if (componentsDirty_) {
    // Closes the gaps without changing the order: live components in slots 0, 2 and 4 move to 0, 1
    // and 2 and have their index updated.
    size_t w = 0;
    for (size_t r = 0; r < components_.size(); ++r)
      if (Component* c = components_[r]) {
        c->registryIndex_ = static_cast<int>(w);
        components_[w++] = c;
      }
    components_.resize(w);
    componentsDirty_ = false;
  }
  // A finished task that is still running stays, because Resume reads it again once the coroutine
  // returns.
  std::erase_if(tasks_, [](const auto& t) { return t->finished && !t->running; });
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
  std::erase_if(destroyQueue_, [](const DestroyEntry& e) { return !e.target; });
}

// ---------------------------------------------------------------- [destruction]

bool Engine::CanDestroy(Object* object) {
  if (dynamic_cast<GameObject*>(object)) return true;
  if (auto* c = dynamic_cast<Component*>(object)) {
    // Every game object relies on its Transform for its place in the tree, so it goes only
    // together with the object.
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Cannot destroy the Transform of \"" + c->gameObject()->name() + "\": destroy the GameObject instead");
      return false;
    }
    return true;
  }
  Log::Error("Destroy: \"" + object->name() + "\" is a data asset; assets live as long as the asset database");
  return false;
}

void Engine::Destroy(Object* object, float delay) {
  if (!IsAlive(object) || !CanDestroy(object)) return;
  // Only an immediate request marks the object; one with a delay lives normally until then and may
  // still get its Start. The delay counts scaled time, so it stands still at a time scale of 0.
  if (delay <= 0.0f) object->destroyPending_ = true;
  destroyQueue_.push_back({Ref<Object>(object), time_.time + std::max(0.0f, delay)});
}

void Engine::DestroyImmediate(Object* object) {
  if (!IsAlive(object) || !CanDestroy(object)) return;
  // CanDestroy has let through only game objects and components, which is what makes the
  // static_cast below valid.
  if (auto* go = dynamic_cast<GameObject*>(object)) DestroyGameObject(go);
  else DestroyComponent(static_cast<Component*>(object));
}

void Engine::RunDestroyQueue() {
  // OnDestroy handlers may ask for more destruction: that is done in the same pass (a few rounds).
  for (int pass = 0; pass < kMaxFollowUpPasses && !destroyQueue_.empty(); ++pass) {
    double now = time_.time + kTimeSlack;
    for (DestroyEntry& e : destroyQueue_)
      if (e.target && e.due <= now) {
        // Due entries are moved to a list of their own first, since destroying them can append to
        // destroyQueue_ while it would be walked. An object queued twice is destroyed once: its
        // second Ref reads null by then.
        dueDestroys_.push_back(e.target);
        e.target.Reset();
      }
    if (dueDestroys_.empty()) return;
    std::erase_if(destroyQueue_, [](const DestroyEntry& e) { return !e.target; });
    for (size_t i = 0; i < dueDestroys_.size(); ++i)
      if (Object* o = dueDestroys_[i].get()) DestroyImmediate(o);
    dueDestroys_.clear();
  }
}

// Stops what the engine runs for the component and takes it off the lists; Refs read null after.
void Engine::ReleaseComponent(Component* c) {
  StopRoutines(c);
  CancelInvokes(c, nullptr);
  UnregisterComponent(c);
  c->MarkDead();
}

void Engine::DestroyComponent(Component* c) {
  GameObject* go = c->gameObject_;
  if (c->destroying_ || go->destroying_) return;  // already on its way out
  c->destroying_ = true;
  c->destroyPending_ = true;
  Ref<Component> keep(c);
  // OnDisable comes before OnDestroy, and each is delivered only if its counterpart OnEnable or
  // Awake was.
  if (c->enableCalled_) DeliverDisable(c);
  if (!keep) return;
  if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
  if (!keep) return;
  // Stopped last: OnDisable or OnDestroy may have started a routine or a delayed call.
  ReleaseComponent(c);
  go->RemoveComponent(c);
}

void Engine::DestroyGameObject(GameObject* go) {
  if (!IsAlive(go) || go->destroying_) return;
  // The subtree, in pre-order. While it goes, no object of it can be destroyed again, reparented,
  // activated or given components, so the list stays valid.
  std::vector<GameObject*> subtree;
  auto collect = [&](auto& self, GameObject* g) -> void {
    subtree.push_back(g);
    for (auto& child : g->transform_->children_) self(self, child.get());
  };
  collect(collect, go);
  // The whole subtree is marked before the first callback, so no handler finds part of it still in
  // play.
  for (GameObject* g : subtree) {
    g->destroying_ = true;
    g->destroyPending_ = true;
    g->activeInHierarchy_ = false;  // out of play: no updates, lookups or new routines
  }
  // All OnDisable calls of the subtree come before its first OnDestroy, so an OnDestroy meets only
  // components that are already switched off.
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->enableCalled_) DeliverDisable(c);
    }
  for (GameObject* g : subtree)
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->awoken_) {
        c->awoken_ = false;  // OnDestroy once
        Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
      }
    }
  // Released after the last callback, as any of them may have started a delayed call. Refs to the
  // whole subtree read null before any of its memory is freed.
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) ReleaseComponent(c.get());
    g->MarkDead();
  }
  // Detach takes the root out of its parent or scene and hands over its ownership; the reset then
  // deletes it.
  std::unique_ptr<GameObject> owned = go->transform_->Detach();
  owned.reset();
}

// ---------------------------------------------------------------- [routines]

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  if (!routine.valid()) return {};
  // A routine may have no owner; then no object's state can refuse or stop it.
  if (owner) {
    GameObject* go = owner->gameObject();
    if (owner->destroying_ || !go) {
      Log::Error("Routine couldn't be started because the component " + owner->GetType().name + " is being destroyed");
      return {};
    }
    if (!go->activeInHierarchy()) {
      Log::Error("Routine couldn't be started because the game object \"" + go->name() + "\" is inactive");
      return {};
    }
  }
  auto task = std::make_unique<RoutineTask>();
  task->id = nextRoutineId_++;
  task->owner = owner;
  task->root = routine.Release();
  // The link SetWait uses to find the task; a routine that waits without it is reported as not
  // started.
  task->root.promise().task = task.get();
  task->current = task->root;
  task->frame = time_.frameCount;
  RoutineTask* raw = task.get();
  tasks_.push_back(std::move(task));
  RoutineHandle h{raw->id};
  // The first stretch runs at once, inside StartRoutine, up to the first wait. The returned handle
  // may therefore belong to a routine that is already finished.
  Resume(raw);
  return h;
}

void Engine::Resume(RoutineTask* task) {
  // Resumes nest when a routine starts another one, so the outer task is put back afterwards.
  RoutineTask* outer = running_;
  running_ = task;
  task->running = true;
  // The old wait is wiped first; if the coroutine waits again, SetWait fills these fields in
  // before resume returns.
  task->kind = WaitKind::None;
  task->predicate = nullptr;
  task->current.resume();
  task->running = false;
  running_ = outer;
  if (task->finished || task->stopRequested) KillTask(task);
}

void Engine::KillTask(RoutineTask* task) {
  task->finished = true;
  // A coroutine cannot be destroyed while it is executing, for example when it stops itself. The
  // request is noted and Resume carries it out once control is back.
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
  // The coroutine that actually waited, which need not be the root; Resume continues there, while
  // KillTask destroys the root.
  task->current = h;
  task->kind = kind;
  task->until = until;
  task->frame = time_.frameCount;
  task->serial = ++waitSerial_;
  task->predicate = std::move(pred);
}

bool Engine::EvaluatePredicate(RoutineTask* task) {
  if (!task->predicate) return true;
  try {
    return task->predicate();
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine stopped by an exception: ") + e.what());
  } catch (...) {
    Log::Error("Routine stopped by an exception: unknown exception");
  }
  // An exception in the condition ends this routine only; false tells RunRoutines not to resume
  // it.
  task->failed = true;
  KillTask(task);
  return false;
}

void Engine::RunRoutines(bool endOfFrame) {
  // Routines that wait again during this pass are not resumed twice.
  unsigned limit = waitSerial_;
  for (size_t i = 0, n = tasks_.size(); i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (t->finished || t->running || t->serial > limit) continue;
    bool ready = false;
    if (endOfFrame) {
      // There is no frame check here: a routine that began to wait for the end of the frame during
      // this frame's Update is resumed in this same frame.
      ready = t->kind == WaitKind::EndOfFrame;
    } else if (t->frame < time_.frameCount) {
      // These kinds need a later frame than the one they began in, so even a wait of 0 seconds
      // lasts until the next frame.
      switch (t->kind) {
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::Seconds: ready = time_.time + kTimeSlack >= t->until; break;
        case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup + kTimeSlack >= t->until; break;
        case WaitKind::Until: ready = EvaluatePredicate(t); break;
        default: break;
      }
    }
    if (ready && !t->finished) Resume(t);
  }
}

void Engine::StopRoutine(RoutineHandle handle) {
  if (!handle) return;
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

// ---------------------------------------------------------------- [delayed calls]

bool Engine::ScheduleInvoke(Component* owner, const std::string& method, float delay, float rate, bool repeat) {
  const TypeInfo& type = owner->GetType();
  auto it = type.methods.find(method);
  if (it == type.methods.end()) {
    Log::Error("Invoke: \"" + type.name + "\" has no operation named \"" + method + "\"");
    return false;
  }
  // A repeat adds its rate to the due time, so a rate of 0 would never move it forward.
  if (repeat && rate <= 0) {
    Log::Error("InvokeRepeating: the repeat rate of \"" + method + "\" must be above 0");
    return false;
  }
  if (owner->destroying_ || !IsAlive(owner)) return false;
  invokes_.push_back({owner, method, &it->second, time_.time + std::max(0.0f, delay), rate, repeat, false});
  return true;
}

void Engine::RunInvokes() {
  // Due calls run in order of their due time (ties in the order they were asked for); calls asked
  // for while these run wait for the next frame.
  double now = time_.time + kTimeSlack;
  for (size_t i = 0, n = invokes_.size(); i < n; ++i)
    if (!invokes_[i].cancelled && invokes_[i].due <= now) dueInvokes_.push_back(i);
  // Insertion sort: stable, in place, and the list is short.
  for (size_t i = 1; i < dueInvokes_.size(); ++i) {
    size_t v = dueInvokes_[i];
    size_t j = i;
    // The strict comparison keeps ties in order: entries 0, 1 and 2 due at 0.3, 0.1 and 0.1 run as
    // 1, 2, 0.
    while (j > 0 && invokes_[dueInvokes_[j - 1]].due > invokes_[v].due) {
      dueInvokes_[j] = dueInvokes_[j - 1];
      --j;
    }
    dueInvokes_[j] = v;
  }
  for (size_t k = 0; k < dueInvokes_.size(); ++k) {
    InvokeEntry& e = invokes_[dueInvokes_[k]];
    if (e.cancelled) continue;  // cancelled by an earlier call of this pass
    Component* owner = e.owner;
    const std::function<void(Object&)>* fn = e.fn;
    // Counted from the due time, not from now, so repeats do not drift: due at 1.0 with a rate of
    // 0.5 but run at 1.02, the next is due at 1.5. A call runs at most once a frame and catches up
    // over the following ones. A single call is marked done first, so it can schedule itself
    // again.
    if (e.repeat) e.due += e.rate;
    else e.cancelled = true;
    // `e` may move from here on (a call can schedule more).
    Guard(owner, "Invoke", [owner, fn] { (*fn)(*owner); });
  }
  dueInvokes_.clear();
}

void Engine::CancelInvokes(Component* owner, const std::string* method) {
  // Entries are only flagged, because RunInvokes may be holding indexes into this list; Compact
  // removes them later.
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
