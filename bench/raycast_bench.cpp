// Ray casts against mesh colliders, the painting and ironing case: 60 casts per frame at a
// 5,000-triangle garment-like sheet (one stroke's worth of brush stamps), and building the triangle
// hierarchy of a 20,000-triangle mesh (what a re-baked mesh costs when it is reassigned).
// Targets: 60 casts well under 1 ms; a 20,000-triangle build under 10 ms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "bench/support/Sheet.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

using bench::Sheet;

struct World {
  World() {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    engine->CreateScene("Bench");
  }
  std::unique_ptr<Engine> engine;
};

void BM_StrokeOf60Casts(benchmark::State& state) {
  World world;
  std::unique_ptr<Mesh> mesh = Sheet(50);  // 5,000 triangles
  GameObject* go = GameObject::Create("Garment");
  go->transform()->SetPosition({0, 1.2f, 0});
  go->transform()->SetEulerAngles({5, 10, 0});
  go->transform()->SetLocalScale({0.6f, 0.8f, 1});
  MeshCollider* collider = go->AddComponent<MeshCollider>();
  collider->SetSharedMesh(mesh.get());
  if (collider->triangleCount() != 5000) state.SkipWithError("sheet is not 5,000 triangles");

  const Vector3 camera(0, 1.4f, -3.5f);
  int frame = 0, hits = 0;
  for (auto _ : state) {
    // One stroke across the garment: 60 stamps along a diagonal that moves each frame.
    float phase = static_cast<float>(frame++ % 100) / 100.0f;
    for (int k = 0; k < 60; ++k) {
      float s = static_cast<float>(k) / 59.0f;
      Vector3 target(-0.3f + 0.6f * s, 0.9f + 0.6f * std::fmod(s + phase, 1.0f), 0);
      RaycastHit hit;
      if (Physics::Raycast(Ray(camera, target - camera), &hit, 100)) ++hits;
      benchmark::DoNotOptimize(hit.textureCoord);
    }
  }
  state.counters["hit rate"] = benchmark::Counter(static_cast<double>(hits) / (60.0 * frame));
}
BENCHMARK(BM_StrokeOf60Casts)->Unit(benchmark::kMicrosecond);

void BM_Build20000Triangles(benchmark::State& state) {
  World world;
  std::unique_ptr<Mesh> mesh = Sheet(100);  // 20,000 triangles
  MeshCollider* collider = GameObject::Create("Body")->AddComponent<MeshCollider>();
  for (auto _ : state) {
    collider->SetSharedMesh(mesh.get());  // every assignment rebuilds
    benchmark::DoNotOptimize(collider->triangleCount());
  }
}
BENCHMARK(BM_Build20000Triangles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
