// Tweens per frame: 1,000 running tweens on 1,000 objects (endless yoyo moves with the default
// ease), the same number spread over 100 looping sequences, and the cost of starting tweens.
// Target: at most 0.2 ms per frame for 1,000 tweens, no allocation in a steady frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/CountingNew.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

struct TweenScene {
  std::unique_ptr<Engine> engine;
  std::vector<Transform*> transforms;
  explicit TweenScene(int objects) {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    Scene* scene = engine->CreateScene("Bench");
    for (int i = 0; i < objects; ++i) transforms.push_back(GameObject::CreateInScene("Object", scene)->transform());
  }
};

void Report(benchmark::State& state, long before) {
  long allocations = g_allocations.load() - before;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  state.counters["tweens"] = Tween::ActiveCount();
}

}  // namespace

static void BM_ThousandTweens(benchmark::State& state) {
  TweenScene s(1000);
  int i = 0;
  for (Transform* t : s.transforms) {
    float f = static_cast<float>(i++ % 50);
    Tween::LocalMove(t, {f, 1, 0}, 0.5f + 0.01f * f).SetLoops(-1, LoopType::Yoyo);
  }
  s.engine->RunFrames(2);
  long before = g_allocations.load();
  for (auto _ : state) s.engine->Step();
  Report(state, before);
}
BENCHMARK(BM_ThousandTweens)->Unit(benchmark::kMicrosecond);

// 100 sequences of ten moves and a callback each, looping.
static void BM_ThousandTweensInSequences(benchmark::State& state) {
  TweenScene s(100);
  int calls = 0;
  for (Transform* t : s.transforms) {
    Sequence seq = Sequence::Create();
    for (int k = 0; k < 10; ++k) seq.Append(Tween::LocalMove(t, {static_cast<float>(k), 0, 0}, 0.05f));
    seq.AppendCallback([&calls] { ++calls; }).SetLoops(-1);
  }
  s.engine->RunFrames(2);
  long before = g_allocations.load();
  for (auto _ : state) s.engine->Step();
  Report(state, before);
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_ThousandTweensInSequences)->Unit(benchmark::kMicrosecond);

// A frame that starts 100 short tweens (about 1,000 running at a time).
static void BM_StartingTweens(benchmark::State& state) {
  TweenScene s(1000);
  size_t next = 0;
  for (auto _ : state) {
    for (int k = 0; k < 100; ++k) {
      Tween::Scale(s.transforms[next], 1.5f, 1.0f / 6.0f).SetEase(Ease::OutBack);
      next = (next + 1) % s.transforms.size();
    }
    s.engine->Step();
  }
  state.counters["tweens"] = Tween::ActiveCount();
}
BENCHMARK(BM_StartingTweens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
