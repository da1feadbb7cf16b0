// Baking a deformed garment: a 20,000-vertex mesh (positions, normals, uv, 40,000 triangles) with 8
// active blend shapes, each moving one region of 2,500 vertices as a garment's shapes do, against
// a plain copy of the same vertex arrays in the same run.
// Target: the bake takes at most 3x the copy, and allocates nothing once the output has its size.
// Also shown (no target): shapes moving every vertex, and shapes plus skinning on 4 bones; the
// deformed position of a few vertices of that skinned garment (one, with two weights given in
// place of the renderer's, as an objective reads its spot; eight, as pins ride on it), and the
// draw mesh asked for again with nothing changed (compared bone matrices and weights, no bake).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "bench/support/CountingNew.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

constexpr int kSide = 100;  // 100 x 200 grid
constexpr int kVertices = kSide * 200;
constexpr int kShapes = 8;
constexpr int kRegion = kVertices / kShapes;

std::unique_ptr<Mesh> MakeGarment(bool denseShapes, bool skinned) {
  auto mesh = std::make_unique<Mesh>();
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  v.reserve(kVertices);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < kSide; ++x) {
      float fx = static_cast<float>(x) / kSide, fy = static_cast<float>(y) / 200;
      v.push_back({fx, fy * 2, 0.1f * std::sin(fx * 6.28f)});
      n.push_back({0, 0, -1});
      uv.push_back({fx, fy});
    }
  std::vector<int> tris;
  for (int y = 0; y + 1 < 200; ++y)
    for (int x = 0; x + 1 < kSide; ++x) {
      int i = y * kSide + x;
      tris.insert(tris.end(), {i, i + kSide, i + 1, i + 1, i + kSide, i + kSide + 1});
    }
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(tris), 0);
  for (int s = 0; s < kShapes; ++s) {
    std::vector<Vector3> dv(kVertices), dn(kVertices);
    for (int i = 0; i < kVertices; ++i) {
      bool inRegion = denseShapes || (i >= s * kRegion && i < (s + 1) * kRegion);
      if (!inRegion) continue;
      dv[static_cast<size_t>(i)] = {0.01f * static_cast<float>(s + 1), 0.02f, -0.03f};
      dn[static_cast<size_t>(i)] = {0.001f, 0.002f, 0};
    }
    mesh->AddBlendShape("shape" + std::to_string(s), std::move(dv), std::move(dn));
  }
  if (skinned) {
    std::vector<BoneWeight> weights(kVertices);
    for (int i = 0; i < kVertices; ++i) {
      BoneWeight& w = weights[static_cast<size_t>(i)];
      int b = (i / kSide) * 4 / 200;
      w.boneIndex[0] = b;
      w.weight[0] = 0.7f;
      w.boneIndex[1] = std::min(b + 1, 3);
      w.weight[1] = 0.3f;
    }
    mesh->SetBoneWeights(std::move(weights));
    std::vector<Matrix4x4> bind;
    for (int b = 0; b < 4; ++b) bind.push_back(Matrix4x4::Translate({0, -0.5f * static_cast<float>(b), 0}));
    mesh->SetBindposes(std::move(bind));
  }
  mesh->RecalculateBounds();
  return mesh;
}

struct Rig {
  Engine engine;
  std::unique_ptr<Mesh> mesh;
  SkinnedMeshRenderer* renderer = nullptr;
  Mesh out;

  Rig(bool dense, bool skinned) {
    Log::SetEcho(false);
    engine.CreateScene("Bench");
    mesh = MakeGarment(dense, skinned);
    GameObject* go = GameObject::Create("Garment");
    renderer = go->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh.get());
    if (skinned) {
      std::vector<Transform*> bones;
      Transform* parent = go->transform();
      for (int b = 0; b < 4; ++b) {
        Transform* t = GameObject::Create("Bone" + std::to_string(b), parent)->transform();
        t->SetLocalPosition({0, b == 0 ? 0.0f : 0.5f, 0});
        t->SetLocalRotation(Quaternion::Euler(0, 0, 3));
        bones.push_back(t);
        parent = t;
      }
      renderer->SetBones(bones);
    }
    for (int s = 0; s < kShapes; ++s) renderer->SetBlendShapeWeight(s, 10.0f + 10.0f * static_cast<float>(s));
    renderer->BakeMesh(&out);  // gives the output its size
  }
};

void Bake(benchmark::State& state, bool dense, bool skinned) {
  Rig rig(dense, skinned);
  long before = g_allocations.load();
  for (auto _ : state) {
    rig.renderer->BakeMesh(&rig.out);
    benchmark::DoNotOptimize(rig.out.vertices().data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs/bake"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

// Vertices spread over the garment's regions and bones.
void Query(benchmark::State& state, int count, bool givenWeights) {
  Rig rig(false, true);
  std::vector<int> indices;
  for (int i = 0; i < count; ++i) indices.push_back((kVertices / count) * i + kSide / 2);
  std::vector<Vector3> positions(indices.size());
  const SkinnedMeshRenderer::ShapeWeight given[] = {{2, 100.0f}, {5, 0.0f}};
  std::span<const SkinnedMeshRenderer::ShapeWeight> weights;
  if (givenWeights) weights = given;
  long before = g_allocations.load();
  for (auto _ : state) {
    rig.renderer->GetDeformedVertices(indices, positions, {}, weights);
    benchmark::DoNotOptimize(positions.data());
    benchmark::ClobberMemory();
  }
  state.counters["allocs/query"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_DeformedVertexGivenWeights(benchmark::State& state) { Query(state, 1, true); }
void BM_DeformedEightVertices(benchmark::State& state) { Query(state, 8, false); }

void BM_DrawMeshUnchanged(benchmark::State& state) {
  Rig rig(false, true);
  rig.renderer->GetDrawMesh();
  const unsigned version = rig.renderer->GetDrawMesh()->version();
  for (auto _ : state) benchmark::DoNotOptimize(rig.renderer->GetDrawMesh());
  if (rig.renderer->GetDrawMesh()->version() != version) state.SkipWithError("the draw mesh was baked again");
}

void BM_CopyVertexArrays(benchmark::State& state) {
  auto mesh = MakeGarment(false, false);
  std::vector<Vector3> v(kVertices), n(kVertices);
  for (auto _ : state) {
    std::memcpy(v.data(), mesh->vertices().data(), kVertices * sizeof(Vector3));
    std::memcpy(n.data(), mesh->normals().data(), kVertices * sizeof(Vector3));
    benchmark::DoNotOptimize(v.data());
    benchmark::DoNotOptimize(n.data());
    benchmark::ClobberMemory();
  }
}

void BM_BakeEightRegionShapes(benchmark::State& state) { Bake(state, false, false); }
void BM_BakeEightDenseShapes(benchmark::State& state) { Bake(state, true, false); }
void BM_BakeEightShapesAndSkin(benchmark::State& state) { Bake(state, false, true); }

}  // namespace

BENCHMARK(BM_CopyVertexArrays);
BENCHMARK(BM_BakeEightRegionShapes);
BENCHMARK(BM_BakeEightDenseShapes);
BENCHMARK(BM_BakeEightShapesAndSkin);
BENCHMARK(BM_DeformedVertexGivenWeights);
BENCHMARK(BM_DeformedEightVertices);
BENCHMARK(BM_DrawMeshUnchanged);
BENCHMARK_MAIN();
