// One frame of ironing: a stroke of 60 joined stamps with the iron's brush on a 512 × 512 mask,
// through a 5,000-triangle garment collider, plus the frame's copy of the mask into its texture.
// Target: at most 2 ms per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/MeshCollider.h"
#include "engine/platform/painting/Painting.h"
#include "bench/support/Sheet.h"
#include "engine/render/Mesh.h"

using namespace engine;

namespace {

using bench::Sheet;

struct Garment {
  Garment() {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    engine->CreateScene("Bench");
    mesh = Sheet(50);  // 5,000 triangles
    GameObject* go = GameObject::Create("Garment");
    collider = go->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh.get());
    go->AddComponent<PaintableMesh>();
    mask = go->AddComponent<PaintableTexture>();
    mask->SetResolution(512);
  }
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Mesh> mesh;
  MeshCollider* collider = nullptr;
  PaintableTexture* mask = nullptr;
};

// The iron's path over one frame, sampled 60 times (each sample a cast and a stamp).
void BM_IroningFrame60Stamps(benchmark::State& state) {
  Garment g;
  if (g.collider->triangleCount() != 5000) state.SkipWithError("sheet is not 5,000 triangles");
  PaintConnector connector;
  PaintBrush brush;  // the iron's defaults
  int frame = 0, owner = 0;
  long stamps = 0;
  for (auto _ : state) {
    // Alternate painting and erasing so every frame really changes texels.
    brush.blend = (frame & 1) ? PaintBlend::Erase : PaintBlend::Add;
    const float phase = static_cast<float>(frame++ % 50) / 50.0f;
    connector.BreakJoins(&owner);
    for (int k = 0; k < 60; ++k) {
      const float s = static_cast<float>(k) / 59.0f;
      const Vector3 p(-0.45f + 0.9f * s, -0.4f + 0.7f * phase + 0.1f * s, 0);
      stamps += connector.Paint(Ray(p + Vector3(0, 0, -2), Vector3::forward()), brush, &owner);
    }
    g.mask->Flush();
    benchmark::DoNotOptimize(g.mask->texture());
  }
  state.counters["stamps/frame"] = benchmark::Counter(static_cast<double>(stamps) / frame);
}
BENCHMARK(BM_IroningFrame60Stamps)->Unit(benchmark::kMicrosecond);

// A fast sweep in one frame: two rays, the connector fills the join with its own casts and stamps.
void BM_JoinedSweep(benchmark::State& state) {
  Garment g;
  PaintConnector connector;
  PaintBrush brush;
  int frame = 0, owner = 0;
  long stamps = 0;
  for (auto _ : state) {
    brush.blend = (frame++ & 1) ? PaintBlend::Erase : PaintBlend::Add;
    connector.BreakJoins(&owner);
    stamps += connector.Paint(Ray({-0.45f, -0.3f, -2}, Vector3::forward()), brush, &owner);
    stamps += connector.Paint(Ray({0.45f, 0.3f, -2}, Vector3::forward()), brush, &owner);
    g.mask->Flush();
  }
  state.counters["stamps/frame"] = benchmark::Counter(static_cast<double>(stamps) / frame);
}
BENCHMARK(BM_JoinedSweep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
