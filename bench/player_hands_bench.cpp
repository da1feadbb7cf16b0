// The pins of the tailoring hands riding on their garments: six pins on two 10,000-vertex garments
// (four active blend shapes each, as during an adjust step), against one bake of one garment.
// Target: one frame of the hands costs at most a tenth of one bake (each pin reads its own vertex,
// no garment is baked).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/Sheet.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/gameplay/PlayerHands.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

using namespace engine;

namespace {

constexpr int kCells = 99;  // 100 x 100 vertices
constexpr int kShapes = 4;
constexpr int kPinsPerGarment = 3;

std::unique_ptr<Mesh> Garment() {
  std::unique_ptr<Mesh> mesh = bench::Sheet(kCells);
  const int n = mesh->vertexCount();
  for (int s = 0; s < kShapes; ++s) {
    std::vector<Vector3> delta(static_cast<size_t>(n));
    for (int i = s * n / kShapes; i < (s + 1) * n / kShapes; ++i) delta[static_cast<size_t>(i)] = {0, 0.01f, -0.02f};
    mesh->AddBlendShape("shape" + std::to_string(s), std::move(delta));
  }
  return mesh;
}

struct Stage {
  Engine engine;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<SkinnedMeshRenderer*> garments;
  PlayerHands* hands = nullptr;
  Mesh scratch;

  Stage() {
    Log::SetEcho(false);
    engine.CreateScene("Bench");
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->transform()->SetPosition({0, 0, -5});
    for (int g = 0; g < 2; ++g) {
      meshes.push_back(Garment());
      auto* r = GameObject::Create("Garment")->AddComponent<SkinnedMeshRenderer>();
      r->SetSharedMesh(meshes.back().get());
      for (int s = 0; s < kShapes; ++s) r->SetBlendShapeWeight(s, 30.0f);
      garments.push_back(r);
    }
    GameObject* pin = GameObject::Create("Pin");
    GameObject* player = GameObject::Create("Player");
    GameObject* left = GameObject::Create("LeftHand", player->transform());
    GameObject* right = GameObject::Create("RightHand", player->transform());
    hands = player->AddComponent<PlayerHands>();
    hands->_leftHand = left;
    hands->_rightHand = right;
    hands->_needlePrefab = pin;
    // Pins of the two garments interleaved, as objectives of overlapping garments come.
    for (int p = 0; p < kPinsPerGarment; ++p)
      for (SkinnedMeshRenderer* g : garments) {
        CharacterClothAdjustObjective::OnAnyObjectiveDone.Invoke(g, 1000 * (p + 1), true);
        engine.RunSeconds(1.2f);
      }
  }
};

void BM_BakeOneGarment(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    stage.garments[0]->BakeMesh(&stage.scratch);
    benchmark::DoNotOptimize(stage.scratch.vertices().data());
  }
}
BENCHMARK(BM_BakeOneGarment)->Unit(benchmark::kMicrosecond);

void BM_HandsFrameSixPinsTwoGarments(benchmark::State& state) {
  Stage stage;
  if (stage.hands->needles().size() != 2 * kPinsPerGarment) state.SkipWithError("pins were not placed");
  for (auto _ : state) {
    stage.hands->Update();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_HandsFrameSixPinsTwoGarments)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
