// One engine frame of the real level "Game 1" at its busiest moments, headless, fixed 1/60 s
// frames: the whole frame (input, game logic, routines, tweens, animators, the render phase through
// the null backend) as the benchmark's time.
//
// Target: game logic of one frame at the busiest moment of a level (a drag with pins following and
// hands flying), null backend: at most 0.25 ms.
//
// Set-up: the level scene is loaded with its menu, the autoplay bot taps play, waits out the intro
// and places the first objective of the first adjust garment; the bot lets go, the hands pin the
// spot, and the benchmark's own finger (the same injected touch events) grabs the next ring.
//   Adjust drag: the finger sweeps back and forth along the objective's line, short of the target,
//     so every frame the garment's shapes change, the pin rides on the deformed garment and the left
//     hand follows the dragged vertex (OnAnyObjectiveUpdated); the chat beside the character runs
//     (shown since the first objective, comments and emojis coming).
//   Smooth stroke: the bot plays on to the ironing step and irons for a moment; the benchmark's
//     finger then keeps the iron going back and forth over the overlay.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "bench/support/CountingNew.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/DataDir.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/platform/painting/PaintableTexture.h"  // before the counter: completes its texture handle
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/null/NullBackend.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/bot/BotFinger.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/GameplayAction.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerHands.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/screens/Chat.h"
#include "bench/support/LevelScene.h"

using engine::Vector2;
using engine::Vector3;

namespace {

using bench::AnyDragging;
using bench::CurrentAdjustCloth;
using bench::InStep;
using bench::NextObjective;

constexpr int kScreenWidth = bench::kLevelWidth;
constexpr int kScreenHeight = bench::kLevelHeight;
constexpr int kSweepFrames = 60;         // one sweep out and back along the line
// Progress the ring sweeps through: well short of the target (100), so it never snaps (once snapped
// the ring stays on the target within 0.1 of it, longer than these lines) and never completes.
constexpr float kSweepLowBlend = 10.0f;
constexpr float kSweepHighBlend = 55.0f;
constexpr float kPullStepPixels = 0.25f;  // the lines are short on screen: a slow, fine pull
constexpr int kStrokeFrames = 40;     // one iron stroke out and back
constexpr float kStrokePixels = 90.0f;  // half the stroke's width on screen
constexpr int kTimedFrames = 3000;      // 50 s of game time per run

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// Cameras drawn so far by the null backend.
long CamerasDrawn() {
  auto* n = dynamic_cast<engine::NullBackend*>(&engine::Rendering::backend());
  return n ? n->renderedCameraCount() : 0;
}

void BM_LevelFrameAdjustDragWithPins(benchmark::State& state) {
  bench::LevelScene level("level_frame_bench");
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  AutoplayBot::Options quiet;
  quiet.print = false;
  AutoplayBot bot(quiet);
  // The first objective of the first garment placed, the next one not grabbed yet.
  const bool reached = level.PlayUntil(
      bot,
      [&] {
        Character* c = level.character();
        if (!InStep(c, GameplayAction::Adjust)) return false;
        CharacterClothAdjust* cloth = CurrentAdjustCloth(c);
        if (!cloth || !cloth->active() || AnyDragging(*cloth)) return false;
        CharacterClothAdjustObjective* o = NextObjective(*cloth);
        return o && o != cloth->objectives().front().get();
      },
      "the second objective of the first garment");
  if (!reached) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  bot.Finish();      // lifts the bot's finger
  level.Frames(60);  // the hands pin the first spot and leave; the camera settles

  Character* c = level.character();
  CharacterClothAdjust* cloth = c ? CurrentAdjustCloth(c) : nullptr;
  CharacterClothAdjustObjective* o = cloth ? NextObjective(*cloth) : nullptr;
  engine::Camera* camera = engine::Camera::main();
  PlayerHands* hands = level.hands();
  const bool pinned = hands && o && !hands->pinning() && !hands->needles().empty() &&
                      hands->needles().front().cloth.get() == o->_renderer.get();
  if (!o || !camera || AnyDragging(*cloth) || !o->anchor() || !pinned) {
    const char* why = !o                ? "none left"
                      : !camera         ? "no camera"
                      : !o->anchor()    ? "no ring"
                      : !pinned         ? "no pin on it"
                                        : "one is still dragged";
    level.Fail(std::string("no objective to drag after the first pin (") + why + ")");
    state.SkipWithError(level.error().c_str());
    return;
  }

  // Grab the ring, as a player's finger does.
  BotFinger finger;
  const Vector3 ring = o->anchor()->transform()->position();
  finger.Down(XY(camera->WorldToScreenPoint(ring)));
  level.Frames(2);
  if (!o->modificationActive()) {
    level.Fail("the ring of the next objective did not take the finger");
    state.SkipWithError(level.error().c_str());
    return;
  }

  // Where the finger has to be for a progress: measured by pulling out along the line on screen a
  // little per frame (the grab point lies on the garment, so the mapping is found, not computed).
  const Vector2 down = finger.position();
  Vector2 along = XY(camera->WorldToScreenPoint(o->endPoint())) - XY(camera->WorldToScreenPoint(o->startPoint()));
  along = along.normalized();
  std::vector<std::pair<float, float>> pull;  // pixels along the line, progress reached
  for (float px = 0; px < kScreenHeight && o->modificationActive() && o->currentBlend() < kSweepHighBlend;
       px += kPullStepPixels) {
    finger.MoveTo(down + along * px);
    level.Frame();
    pull.emplace_back(px, o->currentBlend());
  }
  if (!o->modificationActive() || o->isPerfect() || pull.empty() || pull.back().second < kSweepHighBlend) {
    level.Fail("pulling the ring along its line did not reach progress " + std::to_string(kSweepHighBlend));
    state.SkipWithError(level.error().c_str());
    return;
  }
  auto pixelsFor = [&](float blend) {
    for (size_t i = 1; i < pull.size(); ++i)
      if (pull[i].second >= blend) {
        const auto [x0, b0] = pull[i - 1];
        const auto [x1, b1] = pull[i];
        return b1 > b0 ? x0 + (x1 - x0) * (blend - b0) / (b1 - b0) : x1;
      }
    return pull.back().first;
  };
  // One sweep: from the high progress back to the low one and out again, eased at both ends.
  std::vector<Vector2> sweep;
  for (int i = 0; i < kSweepFrames; ++i) {
    const float phase = 0.5f + 0.5f * std::cos(2.0f * 3.14159265f * static_cast<float>(i) / kSweepFrames);
    sweep.push_back(down + along * pixelsFor(kSweepLowBlend + (kSweepHighBlend - kSweepLowBlend) * phase));
  }
  for (const Vector2& p : sweep) {  // one sweep untimed: the pin and the hand are under way
    finger.MoveTo(p);
    level.Frame();
  }

  Chat* chat = engine::FindObjectOfType<Chat>();
  if (!chat || !chat->active()) {
    level.Fail("the chat is not running during the drag");
    state.SkipWithError(level.error().c_str());
    return;
  }
  engine::SkinnedMeshRenderer* garment = o->_renderer.get();
  int chatShown = 0;
  const long camerasBefore = CamerasDrawn();
  const long before = g_allocations.load();
  float lowest = 1e9f, highest = -1e9f;
  double handTravel = 0;
  int snapped = 0;
  Vector3 hand = hands->leftHandPosition();
  size_t next = 0;
  for (auto _ : state) {
    finger.MoveTo(sweep[next]);
    next = next + 1 == sweep.size() ? 0 : next + 1;
    level.Frame();
    snapped += o->isPerfect() ? 1 : 0;
    lowest = std::min(lowest, o->currentBlend());
    highest = std::max(highest, o->currentBlend());
    const Vector3 now = hands->leftHandPosition();
    handTravel += Vector3::Distance(hand, now);
    hand = now;
    chatShown += chat->active() && chat->alpha() > 0 ? 1 : 0;
  }
  const long allocations = g_allocations.load() - before;
  if (!o->active() || !o->modificationActive()) state.SkipWithError("the drag ended during the run");
  if (chatShown == 0) state.SkipWithError("the chat was hidden during the run");
  if (snapped > 0) state.SkipWithError("the ring snapped on its target during the run");
  state.counters["cameras/frame"] =
      static_cast<double>(CamerasDrawn() - camerasBefore) / static_cast<double>(state.iterations());
  state.counters["pins"] = hands ? static_cast<double>(hands->needles().size()) : 0.0;
  state.counters["garment vertices"] =
      garment && garment->sharedMesh() ? garment->sharedMesh()->vertexCount() : 0;
  state.counters["hand travel/frame"] = handTravel / static_cast<double>(state.iterations());
  state.counters["chat shown %"] = 100.0 * chatShown / static_cast<double>(state.iterations());
  state.counters["chat comments"] = static_cast<double>(chat->messages().size());
  state.counters["progress low"] = lowest;
  state.counters["progress high"] = highest;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  finger.Up();
}
BENCHMARK(BM_LevelFrameAdjustDragWithPins)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

void BM_LevelFrameSmoothStroke(benchmark::State& state) {
  bench::LevelScene level("level_frame_bench");
  if (!level.error().empty()) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  AutoplayBot::Options quiet;
  quiet.print = false;
  AutoplayBot bot(quiet);
  // The bot plays the adjust and resize steps and starts ironing; a few frames into its first pass
  // it lets go, with plenty of crumples left.
  int ironingFrames = 0;
  const bool reached = level.PlayUntil(
      bot,
      [&] {
        Character* c = level.character();
        CharacterClothSmooth* cloth = engine::FindObjectOfType<CharacterClothSmooth>();
        if (!InStep(c, GameplayAction::Smooth) || !c->toolActive() || !cloth || !cloth->active()) return false;
        return ++ironingFrames >= 20;
      },
      "the ironing step");
  if (!reached) {
    state.SkipWithError(level.error().c_str());
    return;
  }
  bot.Finish();
  level.Frames(5);

  CharacterClothSmooth* cloth = engine::FindObjectOfType<CharacterClothSmooth>();
  engine::PaintChannelCounter* counter = cloth ? cloth->_counter.get() : nullptr;
  if (!counter && cloth && cloth->_renderer)
    counter = cloth->_renderer->gameObject()->GetComponent<engine::PaintChannelCounter>();

  const int crumplesAtGrab = counter ? counter->remainingPercent() : -1;
  // The stroke: down in the middle, then side to side (the iron follows the finger's movement).
  BotFinger finger;
  const Vector2 middle(kScreenWidth * 0.5f, kScreenHeight * 0.5f);
  finger.Down(middle);
  level.Frames(2);
  std::vector<Vector2> stroke;
  for (int i = 0; i < kStrokeFrames; ++i) {
    const float phase = std::sin(2.0f * 3.14159265f * static_cast<float>(i) / kStrokeFrames);
    stroke.push_back(middle + Vector2(kStrokePixels * phase, 0.25f * kStrokePixels * phase));
  }
  for (const Vector2& p : stroke) {
    finger.MoveTo(p);
    level.Frame();
  }

  Character* c = level.character();
  if (!c) {
    level.Fail("the character is gone");
    state.SkipWithError(level.error().c_str());
    return;
  }
  const long camerasBefore = CamerasDrawn();
  const long before = g_allocations.load();
  double ironTravel = 0;
  Vector3 iron = c->ironTarget();
  size_t next = 0;
  for (auto _ : state) {
    finger.MoveTo(stroke[next]);
    next = next + 1 == stroke.size() ? 0 : next + 1;
    level.Frame();
    const Vector3 now = c->ironTarget();
    ironTravel += Vector3::Distance(iron, now);
    iron = now;
  }
  const long allocations = g_allocations.load() - before;
  if (!cloth || !cloth->active()) state.SkipWithError("the garment was ironed smooth during the run");
  engine::SkinnedMeshRenderer* overlay = cloth ? cloth->_renderer.get() : nullptr;
  state.counters["cameras/frame"] =
      static_cast<double>(CamerasDrawn() - camerasBefore) / static_cast<double>(state.iterations());
  state.counters["overlay vertices"] = overlay && overlay->sharedMesh() ? overlay->sharedMesh()->vertexCount() : 0;
  state.counters["iron travel/frame"] = ironTravel / static_cast<double>(state.iterations());
  state.counters["crumples at grab %"] = crumplesAtGrab;
  state.counters["crumples left %"] = counter ? counter->remainingPercent() : -1;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  finger.Up();
}
BENCHMARK(BM_LevelFrameSmoothStroke)->Unit(benchmark::kMicrosecond)->Iterations(kTimedFrames);

}  // namespace

BENCHMARK_MAIN();
