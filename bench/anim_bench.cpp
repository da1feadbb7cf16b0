// Animators per frame: 10 characters, each with a 30-bone rig and a controller whose two looping
// clips animate every bone (position and Euler rotation, three keys per curve). One run holds a
// state; the other cross-fades between the two every half second (both clips sampled and blended).
// Target: at most 0.25 ms per frame for the ten, and no heap allocation in a steady frame.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountingNew.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

constexpr int kCharacters = 10;
constexpr int kBones = 30;

AnimationCurve Wave(float amplitude, float phase, float length) {
  AnimationCurve c;
  c.AddKey(0, amplitude * phase);
  c.AddKey(length * 0.5f, -amplitude * phase);
  c.AddKey(length, amplitude * phase);
  return c;
}

std::unique_ptr<AnimationClip> RigClip(const std::string& name, float length, float amplitude) {
  auto clip = std::make_unique<AnimationClip>();
  clip->SetName(name);
  clip->SetLength(length);
  clip->SetLoop(true);
  for (int b = 0; b < kBones; ++b) {
    // Bones in chains of five under the armature: "Armature/B0/B1/B2/B3/B4", "Armature/B5/…".
    std::string path = "Armature";
    for (int i = b - b % 5; i <= b; ++i) path += "/B" + std::to_string(i);
    float phase = 0.2f + 0.03f * b;
    clip->SetCurve(path, "localPosition.y", Wave(0.05f * amplitude, phase, length));
    clip->SetCurve(path, "localEulerAngles.x", Wave(10 * amplitude, phase, length));
    clip->SetCurve(path, "localEulerAngles.y", Wave(5 * amplitude, -phase, length));
    clip->SetCurve(path, "localEulerAngles.z", Wave(3 * amplitude, phase, length));
  }
  return clip;
}

struct Stage {
  std::unique_ptr<Engine> engine;
  std::unique_ptr<AnimationClip> idle, wave;
  std::unique_ptr<AnimatorController> controller;
  std::vector<Animator*> animators;

  Stage() {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    Scene* scene = engine->CreateScene("Bench");
    engine->SetActiveScene(scene);
    idle = RigClip("Idle", 2.0f, 1.0f);
    wave = RigClip("Wave", 1.0f, 2.0f);
    controller = std::make_unique<AnimatorController>();
    controller->SetName("Avatar");
    AnimatorControllerLayer layer;
    layer.name = "Base Layer";
    layer.states.push_back({"Idle", idle.get(), 1, AnimatorStateLoop::FromClip, {}});
    layer.states.push_back({"Wave", wave.get(), 1, AnimatorStateLoop::FromClip, {}});
    controller->SetLayers({layer});
    for (int c = 0; c < kCharacters; ++c) {
      GameObject* root = GameObject::CreateInScene("Character " + std::to_string(c), scene);
      Transform* armature = GameObject::Create("Armature", root->transform())->transform();
      Transform* parent = armature;
      for (int b = 0; b < kBones; ++b) {
        if (b % 5 == 0) parent = armature;
        parent = GameObject::Create("B" + std::to_string(b), parent)->transform();
      }
      auto* a = root->AddComponent<Animator>();
      a->SetController(controller.get());
      animators.push_back(a);
    }
    engine->RunFrames(3);  // bind and settle
  }
};

void BM_TenAnimatorsHoldingAState(benchmark::State& state) {
  Stage stage;
  long before = g_allocations.load();
  long frames = 0;
  for (auto _ : state) {
    stage.engine->Step();
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_TenAnimatorsHoldingAState)->Unit(benchmark::kMicrosecond);

void BM_TenAnimatorsCrossFading(benchmark::State& state) {
  Stage stage;
  long frames = 0;
  long allocations = 0;
  for (auto _ : state) {
    if (frames % 30 == 0) {
      const char* to = (frames / 30) % 2 ? "Idle" : "Wave";
      for (Animator* a : stage.animators) a->CrossFadeInFixedTime(to, 0.4f);
    }
    long before = g_allocations.load();
    stage.engine->Step();
    allocations += g_allocations.load() - before;
    ++frames;
  }
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TenAnimatorsCrossFading)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
