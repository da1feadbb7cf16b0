// Frame cost of drawing a dressed-up scene at 540 x 960 through the offscreen GL path, beside the
// same frames' logic without drawing (the null backend). The scene: 12 toon spheres, a skinned
// body whose blend shape moves every frame (rebaked and re-uploaded each frame), a transparent
// veil, 200 particles, and a UI of 24 images and 12 text labels. Counters: draw calls, triangles,
// UI batches per frame. The steady variant keeps the body still (baked every frame, unchanged).
// BM_BodyUpload isolates the body's per-frame bake and upload (outline hull included) on a
// 64 x 64 screen, moving or still.
//
// Skipped (with a message) where no GL context can be made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/null/NullBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Moves the body's blend shape every frame, as the adjust gameplay does.
class BenchBreathe : public Component {
  ATELIER_OBJECT(BenchBreathe, Component)
 public:
  void Update() override {
    if (auto* s = GetComponent<SkinnedMeshRenderer>()) s->SetBlendShapeWeight(0, 50 + 50 * std::sin(Time::time() * 3));
  }
};

}  // namespace

ATELIER_REFLECT(BenchBreathe) {}

namespace {

using Primitives::Sphere;

struct BenchScene {
  std::unique_ptr<Engine> engine;
  std::vector<std::unique_ptr<Mesh>> meshes;
  std::vector<std::unique_ptr<Material>> materials;
  BenchBreathe* breathe = nullptr;

  explicit BenchScene(std::unique_ptr<RenderBackend> backend) {
    Log::SetEcho(false);
    engine = std::make_unique<Engine>();
    engine->SetActiveScene(engine->CreateScene("Bench"));
    Screen::SetSize(540, 960);
    if (backend) Rendering::SetBackend(std::move(backend));
    InstallTextMeasurer();

    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 1, -6});
    cam->AddComponent<Camera>()->SetBackgroundColor({0.9f, 0.85f, 0.9f, 1});

    meshes.push_back(Sphere(0.35f, 24, 32));
    Mesh* ball = meshes.back().get();
    for (int i = 0; i < 12; ++i) {
      materials.push_back(std::make_unique<Material>("Toon"));
      Material* m = materials.back().get();
      m->SetColor("_Color", {0.3f + 0.05f * static_cast<float>(i), 0.4f, 0.8f, 1});
      m->SetColor("_SColor", {0.5f, 0.4f, 0.6f, 1});
      GameObject* go = GameObject::Create("Ball " + std::to_string(i));
      go->transform()->SetPosition({-1.5f + static_cast<float>(i % 4), 2.5f - static_cast<float>(i / 4), 0});
      go->AddComponent<MeshFilter>()->SetSharedMesh(ball);
      go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    }

    // The body: a dense skinned mesh with one shape.
    meshes.push_back(Sphere(1.0f, 64, 96));
    Mesh* body = meshes.back().get();
    std::vector<Vector3> delta(static_cast<size_t>(body->vertexCount()));
    for (size_t i = 0; i < delta.size(); ++i) delta[i] = body->normals()[i] * 0.2f;
    body->AddBlendShape("Grow", delta);
    materials.push_back(std::make_unique<Material>("Toon"));
    materials.back()->SetColor("_Color", {0.95f, 0.5f, 0.55f, 1});
    materials.back()->SetColor("_SpecColor", {1, 1, 1, 1});
    GameObject* bodyObject = GameObject::Create("Body");
    bodyObject->transform()->SetPosition({0, -0.5f, 1});
    auto* skinned = bodyObject->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMesh(body);
    skinned->SetSharedMaterial(materials.back().get());
    breathe = bodyObject->AddComponent<BenchBreathe>();

    materials.push_back(std::make_unique<Material>("Unlit/Transparent"));
    materials.back()->SetColor("_Color", {1, 1, 1, 0.3f});
    GameObject* veil = GameObject::Create("Veil");
    veil->transform()->SetPosition({0, 0, -1});
    veil->AddComponent<MeshFilter>()->SetSharedMesh(ball);
    veil->AddComponent<MeshRenderer>()->SetSharedMaterial(materials.back().get());

    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetPosition({0, 1, 0});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->main().startLifetime = ParticleRange(100);
    ps->main().startSpeed = ParticleRange(0);
    ps->main().startSize = ParticleRange(0.1f);
    ps->main().randomSeed = 7;
    ps->shape().shapeType = ParticleSystemShapeType::Sphere;
    ps->emission().rateOverTime = 0;
    ps->Emit(200);

    GameObject* canvas = GameObject::Create("Canvas");
    EnsureRectTransform(canvas);
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 24; ++i) {
      GameObject* go = GameObject::Create("Image", canvas->transform());
      auto* rt = EnsureRectTransform(go);
      rt->SetAnchoredPosition({-450.0f + 300.0f * static_cast<float>(i % 4), -800.0f + 120.0f * static_cast<float>(i / 4)});
      rt->SetSizeDelta({260, 100});
      go->AddComponent<Image>()->SetColor({1, 1, 1, 0.7f});
    }
    for (int i = 0; i < 12; ++i) {
      GameObject* go = GameObject::Create("Label", canvas->transform());
      auto* rt = EnsureRectTransform(go);
      rt->SetAnchoredPosition({0, 900.0f - 70.0f * static_cast<float>(i)});
      rt->SetSizeDelta({1000, 60});
      auto* t = go->AddComponent<Text>();
      t->SetText("Viewer " + std::to_string(i) + ": love the dress!");
      t->SetFontSize(44);
      t->SetColor({0.1f, 0.1f, 0.2f, 1});
    }
    engine->RunFrames(3);  // uploads, glyphs and layouts settle
  }
};

void Report(benchmark::State& state, RenderBackend& b) {
  if (auto* gl = dynamic_cast<GlBackend*>(&b)) {
    const GlBackend::FrameStats& s = gl->lastFrameStats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = s.triangles;
    state.counters["ui_draw_calls"] = s.uiDrawCalls;
  }
}

void BM_FrameLogicOnly(benchmark::State& state) {
  BenchScene scene(std::make_unique<NullBackend>());
  for (auto _ : state) scene.engine->Step();
}
BENCHMARK(BM_FrameLogicOnly)->Unit(benchmark::kMillisecond);

void DrawFrames(benchmark::State& state, bool breathing) {
  std::string error;
  std::shared_ptr<GlContext> context = GlContext::Open(GlContext::Kind::Offscreen, 540, 960, "bench", &error);
  if (!context) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  auto backend = std::make_unique<GlBackend>(context);
  GlBackend* gl = backend.get();
  BenchScene scene(std::move(backend));
  scene.breathe->SetEnabled(breathing);
  scene.engine->RunFrames(2);
  for (auto _ : state) {
    scene.engine->Step();
    gl->Finish();  // the software rasteriser draws when asked to finish
  }
  Report(state, *gl);
  // ATELIER_BENCH_PICTURE=FILE keeps the last frame, to look at what was measured.
  if (const char* path = std::getenv("ATELIER_BENCH_PICTURE")) {
    std::vector<std::uint8_t> rgba(540 * 960 * 4);
    gl->ReadPixels(nullptr, 0, 0, 540, 960, rgba.data());
    Texture frame(540, 960, TextureFormat::RGB24);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    frame.SetPixels(540, 960, std::move(rgba));
    ImageCodec::WriteTextureFile(frame, path);
  }
}
void BM_FrameWithDrawing(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_FrameWithDrawing)->Unit(benchmark::kMillisecond);

void BM_FrameWithDrawingSteady(benchmark::State& state) { DrawFrames(state, false); }
BENCHMARK(BM_FrameWithDrawingSteady)->Unit(benchmark::kMillisecond);

// The dense body alone on a tiny screen: what a frame costs is its bake and upload.
void BM_BodyUpload(benchmark::State& state) {
  std::string error;
  std::shared_ptr<GlContext> context = GlContext::Open(GlContext::Kind::Offscreen, 64, 64, "bench", &error);
  if (!context) {
    state.SkipWithError(("no OpenGL context: " + error).c_str());
    return;
  }
  auto backend = std::make_unique<GlBackend>(context);
  GlBackend* gl = backend.get();
  Log::SetEcho(false);
  auto engine = std::make_unique<Engine>();
  engine->SetActiveScene(engine->CreateScene("Bench"));
  Screen::SetSize(64, 64);
  Rendering::SetBackend(std::move(backend));
  GameObject::Create("Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 0, -4});
  std::unique_ptr<Mesh> body = Sphere(1.0f, 64, 96);
  std::vector<Vector3> delta(static_cast<size_t>(body->vertexCount()));
  for (size_t i = 0; i < delta.size(); ++i) delta[i] = body->normals()[i] * 0.2f;
  body->AddBlendShape("Grow", delta);
  Material material("Toon");
  GameObject* go = GameObject::Create("Body");
  auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(body.get());
  skinned->SetSharedMaterial(&material);
  go->AddComponent<BenchBreathe>()->SetEnabled(state.range(0) != 0);
  engine->RunFrames(3);
  for (auto _ : state) {
    engine->Step();
    gl->Finish();
  }
  state.SetLabel(state.range(0) ? "moving" : "still");
  engine.reset();
}
BENCHMARK(BM_BodyUpload)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
