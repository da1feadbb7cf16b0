// One engine frame of a busy scene: 1,000 objects with three components each (trivial Update),
// 200 running routines (waiting seconds or the next frame) and 100 pending delayed calls.
// Target: at most 0.2 ms per frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/support/CountingNew.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// Builds one scene of 1,000 objects and times Engine::Step() over it, then times an event raise on
// its own. BusyScene does its setup in the constructor: it adds the three components, starts the
// routines, schedules the repeating calls and runs five frames, so the timed loop sees none of
// that work. The routines write to the scene's tick counter through a pointer, so a BusyScene must
// stay where it was built while they run.
class BenchSpin : public Component {
  ATELIER_OBJECT(BenchSpin, Component)
 public:
  float angle = 0;
  void Update() override { angle += Time::deltaTime(); }
  void Noop() { ++calls; }
  int calls = 0;
};

class BenchCounter : public Component {
  ATELIER_OBJECT(BenchCounter, Component)
 public:
  int frames = 0;
  void Update() override { ++frames; }
};

class BenchBob : public Component {
  ATELIER_OBJECT(BenchBob, Component)
 public:
  float phase = 0;
  void Update() override { phase = phase > 1 ? 0 : phase + 0.01f; }
};

// Loops without end, so a routine started from it keeps its place in the load for the whole run.
Routine WaitSecondsLoop(float period, int* ticks) {
  for (;;) {
    co_await Seconds(period);
    ++*ticks;
  }
}

Routine NextFrameLoop(int* ticks) {
  for (;;) {
    co_await NextFrame();
    ++*ticks;
  }
}

struct BusyScene {
  std::unique_ptr<Engine> engine;
  int ticks = 0;
  BusyScene() {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    Scene* scene = engine->CreateScene("Bench");
    std::vector<BenchSpin*> spins;
    for (int i = 0; i < 1000; ++i) {
      GameObject* go = GameObject::CreateInScene("Object", scene);
      spins.push_back(go->AddComponent<BenchSpin>());
      go->AddComponent<BenchCounter>();
      go->AddComponent<BenchBob>();
    }
    for (int i = 0; i < 200; ++i) {
      BenchSpin* owner = spins[static_cast<size_t>(i)];
      // Even i wait on time and odd i on the next frame, 100 of each. With i even, i % 20 takes 0,
      // 2 … 18, so periods run from 0.05 to 0.23 s and the wake-ups spread over frames.
      if (i % 2 == 0) owner->StartRoutine(WaitSecondsLoop(0.05f + 0.01f * static_cast<float>(i % 20), &ticks));
      else owner->StartRoutine(NextFrameLoop(&ticks));
    }
    // Uses objects 500 to 599, which own no routines; first calls are staggered from 0.5 to 1.49
    // s.
    for (int i = 0; i < 100; ++i)
      spins[static_cast<size_t>(500 + i)]->InvokeRepeating("Noop", 0.5f + 0.01f * static_cast<float>(i), 0.5f);
    engine->RunFrames(5);  // past the Starts
  }
};

}  // namespace

// InvokeRepeating is given "Noop" as a string, so the name registered here must match it.
ATELIER_REFLECT(BenchSpin) { b.Field("angle", &BenchSpin::angle).Method("Noop", &BenchSpin::Noop); }
ATELIER_REFLECT(BenchCounter) {}
ATELIER_REFLECT(BenchBob) {}

static void BM_Frame(benchmark::State& state) {
  BusyScene scene;
  long before = g_allocations.load();
  for (auto _ : state) scene.engine->Step();
  // Taken before the counters are filled, since adding those map entries can itself allocate.
  long allocations = g_allocations.load() - before;
  benchmark::DoNotOptimize(scene.ticks);
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["routines"] = scene.engine->runningRoutineCount();
  state.counters["delayed calls"] = scene.engine->pendingInvokeCount();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

// Raising a notification with eight listeners (no copy of the list per raise).
static void BM_EventRaise(benchmark::State& state) {
  Event<int> e;
  int sum = 0;
  std::vector<Subscription> subs;
  // Each listener adds the raised value, so one Invoke(1) adds 8 to sum.
  for (int i = 0; i < 8; ++i) subs.push_back(e.Subscribe([&sum](int n) { sum += n; }));
  for (auto _ : state) e.Invoke(1);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise);

BENCHMARK_MAIN();
