// Frame cost of drawing a dressed-up scene at 540 x 960 through the offscreen GL path, beside the
// same frames' logic without drawing (the null backend). The scene: 12 toon spheres, a skinned
// body whose blend shape moves every frame (rebaked and re-uploaded each frame), a transparent
// veil, 200 particles, and a UI of 24 images and 12 text labels. Counters: draw calls, triangles,
// UI batches per frame. The steady variant keeps the body still (baked every frame, unchanged).
// BM_BodyUpload isolates the body's per-frame bake and upload (outline hull included) on a
// 64 x 64 screen, moving or still.
//
// BM_LevelFrame draws the real level "Game 1" at 540 x 960 at three moments, each beside its twin
// on the null backend (the level is played to the moment on the null backend, then the same frames
// with the same input run drawn or not): the menu; mid-adjust (the bot plays on from its drag of
// the second ring of the first garment, the first pin in place: ring, target, the hands flying in
// to pin, the pins); mid-ironing (the benchmark's finger strokes the iron side to side over the
// overlay: the overlay through its mask, the outline pass, the iron, its steam). Counters are per
// frame, averaged over the timed frames (draw calls with the busiest frame's too), with the draw
// calls split into mesh items, outline hulls, particle batches, sprite and world text batches, UI.
// ATELIER_BENCH_LEVEL_PICTURES=DIR keeps each drawn moment's busiest frame as DIR/<moment>.png;
// ATELIER_BENCH_LEVEL_ID=N plays it as level N (5: the Runway, 10: the Garden; the Studio unset).
//
// Target: at most 80 draw calls per level frame.
//
// Skipped (with a message) where no GL context can be made.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/LevelScene.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/platform/outline/OutlineService.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Font.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/null/NullBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/bot/BotFinger.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayAction.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"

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
using bench::AnyDragging;
using bench::CurrentAdjustCloth;
using bench::InStep;
using bench::NextObjective;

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
    UISystem::InstallFontMeasurer();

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


// ---------------------------------------------------------------- the level "Game 1"

enum class Moment { Menu, Adjust, Ironing };

const char* MomentName(Moment m) {
  switch (m) {
    case Moment::Menu: return "menu";
    case Moment::Adjust: return "adjust";
    case Moment::Ironing: return "ironing";
  }
  return "?";
}

constexpr int kLevelTimedFrames = 240;  // 4 s of game time, the same for both twins
constexpr int kIronStrokeFrames = 40;   // one iron stroke out and back
constexpr float kIronStrokePixels = 90.0f;

// The level played to a moment, and what plays on from there: the bot, or the benchmark's finger
// along a path (one position per frame, repeated), or nothing (the menu).
struct LevelMoment {
  // Text measured as the headless front-end does, drawn or not.
  // ATELIER_BENCH_LEVEL_ID=N plays the scene as level N (its world's environment around the stage).
  bench::LevelScene level{"render_bench", [] {
                            UISystem::InstallFontMeasurer();
                            if (const char* id = std::getenv("ATELIER_BENCH_LEVEL_ID"); id && *id)
                              PlayerPrefs::SetInt("LEVEL_ID", std::atoi(id));
                          }};
  AutoplayBot bot{[] {
    AutoplayBot::Options quiet;
    quiet.print = false;
    return quiet;
  }()};
  BotFinger finger;
  std::vector<Vector2> path;
  size_t next = 0;
  bool botPlays = false;
  // Checked after the run: the moment lasted through it.
  std::function<const char*()> stillThere;

  void Step() {
    if (!path.empty()) {
      finger.MoveTo(path[next]);
      next = next + 1 == path.size() ? 0 : next + 1;
    }
    level.Frame();
    if (botPlays) bot.Tick();
  }
  void Cycle() {
    for (size_t i = 0; i < std::max<size_t>(path.size(), 30); ++i) Step();
  }

  bool Reach(Moment m) {
    if (!level.error().empty()) return false;
    switch (m) {
      case Moment::Menu:
        level.Frames(60);  // the menu's entrance settles
        stillThere = [] { return CustomGameManager::isGameOn ? "the game started" : nullptr; };
        return true;
      case Moment::Adjust: return ReachAdjust();
      case Moment::Ironing: return ReachIroning();
    }
    return false;
  }

  bool ReachAdjust() {
    // The first objective of the first garment pinned and the bot's finger on the next ring: from
    // here the bot plays on (the drag, the ring reaching its target, the hands flying in to pin it).
    const bool reached = level.PlayUntil(
        bot,
        [&] {
          Character* c = level.character();
          if (!InStep(c, GameplayAction::Adjust)) return false;
          CharacterClothAdjust* cloth = CurrentAdjustCloth(c);
          if (!cloth || !cloth->active() || !AnyDragging(*cloth)) return false;
          CharacterClothAdjustObjective* o = NextObjective(*cloth);
          PlayerHands* hands = level.hands();
          return o && o != cloth->objectives().front().get() && hands && !hands->needles().empty();
        },
        "the bot dragging the second ring of the first garment");
    if (!reached) return false;
    botPlays = true;
    stillThere = [this] {
      return InStep(level.character(), GameplayAction::Adjust) ? nullptr : "the adjust step ended during the run";
    };
    return true;
  }

  bool ReachIroning() {
    // A few frames into the bot's first pass with the iron, plenty of crumples left.
    int ironingFrames = 0;
    const bool reached = level.PlayUntil(
        bot,
        [&] {
          Character* c = level.character();
          CharacterClothSmooth* cloth = FindObjectOfType<CharacterClothSmooth>();
          if (!InStep(c, GameplayAction::Smooth) || !c->toolActive() || !cloth || !cloth->active()) return false;
          return ++ironingFrames >= 20;
        },
        "the ironing step");
    if (!reached) return false;
    bot.Finish();
    level.Frames(5);
    const Vector2 middle(bench::kLevelWidth * 0.5f, bench::kLevelHeight * 0.5f);
    finger.Down(middle);
    level.Frames(2);
    for (int i = 0; i < kIronStrokeFrames; ++i) {
      const float phase = std::sin(2.0f * 3.14159265f * static_cast<float>(i) / kIronStrokeFrames);
      path.push_back(middle + Vector2(kIronStrokePixels * phase, 0.25f * kIronStrokePixels * phase));
    }
    stillThere = [] {
      CharacterClothSmooth* cloth = FindObjectOfType<CharacterClothSmooth>();
      return cloth && cloth->active() ? nullptr : "the garment was ironed smooth during the run";
    };
    return true;
  }
};

// The GL backend, counting what the frame descriptions hand it per camera: mesh items (one draw
// each), outline hulls (one per sub-mesh of an outlined renderer) and particle batches (one draw
// each). What is left of the draw calls are the sprite and world text batches and the UI's.
// ATELIER_BENCH_LEVEL_ITEMS=1 lists one frame's mesh items and world quad batches.
class ItemCountingBackend : public GlBackend {
 public:
  using GlBackend::GlBackend;
  void DrawFrame(const FrameDescription& frame) override {
    for (const CameraFrame& camera : frame.cameras) {
      items += static_cast<long>(camera.meshes.size());
      if (list) {
        for (const MeshItem& item : camera.meshes) {
          const Material* material = item.renderer->GetSharedMaterial(item.slot);
          std::fprintf(stderr, "  %s [slot %d, %s, queue %d]\n", item.renderer->gameObject()->name().c_str(), item.slot,
                       material ? material->shader().c_str() : "-", item.key.queue);
        }
        for (const QuadList::Batch& b : camera.world.batches)
          std::fprintf(stderr, "  world quads [%s, %d quads]\n",
                       b.state.source == QuadTexture::Glyphs ? "glyphs"
                       : b.state.texture                     ? b.state.texture->name().c_str()
                                                             : "white",
                       b.end - b.begin);
      }
      for (const OutlineItem& o : camera.outlines) {
        const Mesh* mesh = o.renderer->sourceMesh();
        outlines += mesh ? std::max(1, mesh->subMeshCount()) : 0;
      }
      particleBatches += static_cast<long>(camera.particles.batches.size());
    }
    list = false;
    GlBackend::DrawFrame(frame);
  }
  long items = 0, outlines = 0, particleBatches = 0;
  bool list = false;
};

// The screen as it is now, opaque.
std::vector<std::uint8_t> Grab(GlBackend& gl) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(bench::kLevelWidth) * bench::kLevelHeight * 4);
  gl.ReadPixels(nullptr, 0, 0, bench::kLevelWidth, bench::kLevelHeight, rgba.data());
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return rgba;
}

void KeepPicture(std::vector<std::uint8_t> rgba, const char* dir, Moment moment) {
  Texture frame(bench::kLevelWidth, bench::kLevelHeight, TextureFormat::RGB24);
  frame.SetPixels(bench::kLevelWidth, bench::kLevelHeight, std::move(rgba));
  ImageCodec::WriteTextureFile(frame, std::string(dir) + "/" + MomentName(moment) + ".png");
}

// One case: the level at `moment`, drawn through the offscreen GL path or (its twin) not drawn.
void BM_LevelFrame(benchmark::State& state, Moment moment, bool draw) {
  std::shared_ptr<GlContext> context;
  if (draw) {
    std::string error;
    context = GlContext::Open(GlContext::Kind::Offscreen, bench::kLevelWidth, bench::kLevelHeight, "bench", &error);
    if (!context) {
      state.SkipWithError(("no OpenGL context: " + error).c_str());
      return;
    }
  }
  LevelMoment m;
  if (!m.Reach(moment)) {
    state.SkipWithError(m.level.error().c_str());
    return;
  }
  ItemCountingBackend* gl = nullptr;
  if (draw) {
    auto backend = std::make_unique<ItemCountingBackend>(context);
    gl = backend.get();
    Rendering::SetBackend(std::move(backend));
  }
  m.Cycle();  // both twins: uploads, glyphs and the moment's motion under way

  if (gl) {
    gl->items = gl->outlines = gl->particleBatches = 0;
    const char* listing = std::getenv("ATELIER_BENCH_LEVEL_ITEMS");
    gl->list = listing && *listing == '1';
    if (gl->list) std::fprintf(stderr, "%s: mesh items of one frame\n", MomentName(moment));
  }
  double drawCalls = 0, triangles = 0, uiDrawCalls = 0, cameras = 0;
  int mostDrawCalls = 0;
  // ATELIER_BENCH_LEVEL_PICTURES=DIR keeps the busiest frame (the first with the most draw calls).
  const char* pictures = std::getenv("ATELIER_BENCH_LEVEL_PICTURES");
  if (pictures && !*pictures) pictures = nullptr;
  std::vector<std::uint8_t> busiest;
  for (auto _ : state) {
    m.Step();
    if (gl) {
      gl->Finish();  // the software rasteriser draws when asked to finish
      const GlBackend::FrameStats& s = gl->lastFrameStats();
      drawCalls += s.drawCalls;
      triangles += s.triangles;
      uiDrawCalls += s.uiDrawCalls;
      cameras += s.cameras;
      if (s.drawCalls > mostDrawCalls && pictures) {
        state.PauseTiming();
        busiest = Grab(*gl);
        state.ResumeTiming();
      }
      mostDrawCalls = std::max(mostDrawCalls, s.drawCalls);
    }
  }
  if (const char* why = m.stillThere ? m.stillThere() : nullptr) state.SkipWithError(why);
  state.SetLabel(std::string(MomentName(moment)) + (draw ? ", gl" : ", null"));
  if (gl) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = drawCalls / frames;
    state.counters["draw_calls_max"] = mostDrawCalls;
    state.counters["triangles"] = triangles / frames;
    state.counters["ui_draw_calls"] = uiDrawCalls / frames;
    state.counters["mesh_items"] = static_cast<double>(gl->items) / frames;
    state.counters["outline_hulls"] = static_cast<double>(gl->outlines) / frames;
    state.counters["particle_batches"] = static_cast<double>(gl->particleBatches) / frames;
    state.counters["sprite_text_batches"] =
        (drawCalls - uiDrawCalls - static_cast<double>(gl->items + gl->outlines + gl->particleBatches)) / frames;
    state.counters["cameras"] = cameras / frames;
    if (pictures && !busiest.empty()) KeepPicture(std::move(busiest), pictures, moment);
  }
}
BENCHMARK_CAPTURE(BM_LevelFrame, menu_gl, Moment::Menu, true)->Unit(benchmark::kMillisecond)->Iterations(kLevelTimedFrames);
BENCHMARK_CAPTURE(BM_LevelFrame, menu_null, Moment::Menu, false)->Unit(benchmark::kMillisecond)->Iterations(kLevelTimedFrames);
BENCHMARK_CAPTURE(BM_LevelFrame, adjust_gl, Moment::Adjust, true)->Unit(benchmark::kMillisecond)->Iterations(kLevelTimedFrames);
BENCHMARK_CAPTURE(BM_LevelFrame, adjust_null, Moment::Adjust, false)->Unit(benchmark::kMillisecond)->Iterations(kLevelTimedFrames);
BENCHMARK_CAPTURE(BM_LevelFrame, ironing_gl, Moment::Ironing, true)->Unit(benchmark::kMillisecond)->Iterations(kLevelTimedFrames);
BENCHMARK_CAPTURE(BM_LevelFrame, ironing_null, Moment::Ironing, false)->Unit(benchmark::kMillisecond)->Iterations(kLevelTimedFrames);

}  // namespace

BENCHMARK_MAIN();
