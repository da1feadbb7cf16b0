/*
 * Irons a garment by closed-loop steering: a zigzag is planned in world space, a point travels
 * along it at constant speed, and the finger moves each frame by the gap between that point and
 * the iron's real target. Settle presses, Iron plans and follows the path, Regrip presses again
 * after a lift, and Result waits for the game. The path and the distance along it outlive a
 * regrip, so a pass carries on where it was.
 */
#include "game/bot/SmoothStepPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/platform/painting/PaintableTexture.h"  // before the counter: completes its texture handle
#include "engine/platform/painting/PaintChannelCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/bot/BotSession.h"
#include "game/bot/FingerPath.h"
#include "game/bot/StuckWatch.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"

using engine::Vector2;
using engine::Vector3;
using Act = BotSession::Act;

void SmoothStepPlayer::Reset() {
  smoothPass_ = 0;
  crumplesLeft_ = -1;
}

std::uint64_t SmoothStepPlayer::Mark(std::uint64_t mark) const {
  mark = StuckWatch::Mix(mark, static_cast<std::uint64_t>(smoothPass_));
  // The count starts at -1 while no counter has been read; adding one keeps the value mixed in
  // from going negative.
  return StuckWatch::Mix(mark, static_cast<std::uint64_t>(crumplesLeft_ + 1));
}

// Falls back in two steps: without a renderer it returns the small box around the cloth's point,
// without drawn vertices the renderer's own bounds.
engine::Bounds SmoothStepPlayer::OverlayBox(const CharacterClothSmooth& cloth) {
  engine::Bounds box(cloth.point(), Vector3(0.2f, 0.2f, 0.0f));
  engine::SkinnedMeshRenderer* overlay = cloth._renderer.get();
  if (!overlay) return box;
  // The mesh as drawn (baked again only when the overlay changed).
  const engine::Mesh* drawn = overlay->GetDrawMesh();
  if (!drawn || drawn->vertices().empty()) return overlay->bounds();
  const engine::Matrix4x4 toWorld = overlay->localToWorldMatrix();
  bool first = true;
  for (Vector3 v : drawn->vertices()) {
    const Vector3 w = toWorld.MultiplyPoint3x4(v);
    // The first vertex replaces the fallback box; encapsulating into it would keep the marker's
    // area in the result.
    if (first) box = engine::Bounds(w, Vector3());
    else box.Encapsulate(w);
    first = false;
  }
  return box;
}

void SmoothStepPlayer::Play() {
  Character& c = *s_.character;
  CharacterClothSmooth* cloth = s_.CurrentCloth<CharacterClothSmooth>();
  switch (s_.act) {
    case Act::Settle: {
      if (!s_.Settled() || !cloth || !cloth->active() || !c.toolActive()) return;
      s_.clothIndex = c.actionIndex();
      // Reset runs per step, but a step can hold several garments, so each one starts again at
      // pass 0.
      smoothPass_ = 0;
      const Vector2 size = BotSession::ScreenSize();
      s_.finger.Down(size * 0.5f);
      ironPath_.clear();  // planned once the press has reached the game and the iron has its target
      s_.act = Act::Iron;
      return;
    }
    // The new press waits for a later Play call than the lift, so that the two do not fall in the
    // same frame.
    case Act::Regrip: {
      const Vector2 size = BotSession::ScreenSize();
      s_.finger.Down(size * 0.5f);
      s_.act = Act::Iron;
      return;
    }
    case Act::Iron:
      // A garment that is gone or no longer active ends the ironing, wherever the path stands.
      if (!cloth || !cloth->active()) {
        s_.finger.Up();
        s_.act = Act::Result;
        s_.actSince = BotSession::Now();
        return;
      }
      if (s_.finger.framesDown() < 1) return;
      if (ironPath_.empty()) PlanIronPass(*cloth);
      Iron(*cloth);
      return;
    case Act::Result:
      if (c.isWaiting()) {
        const std::string shown = s_.StatusText();
        s_.AddRating(shown == "Perfect" ? shown : "Perfect");
        s_.BeginSettle();
      } else if (BotSession::Now() - s_.actSince >= BotSession::kResultSeconds) {
        s_.BeginSettle();
      }
      return;
    default: return;
  }
}

// One pass: from where the iron is, a zigzag over the overlay's box (within the iron's reach),
// denser and shifted on every later pass.
void SmoothStepPlayer::PlanIronPass(CharacterClothSmooth& cloth) {
  const Character& c = *s_.character;
  const engine::Bounds box = OverlayBox(cloth);
  const Vector3 lo = Character::HandleToolLimits(box.min());
  const Vector3 hi = Character::HandleToolLimits(box.max());
  const engine::Rect area = engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
  // Starting at the iron's present target avoids a jump to the first corner of the zigzag.
  std::vector<Vector2> path = {BotSession::XY(c.ironTarget())};
  // Pass 0 asks for 6 with no shift, pass 1 for 8 shifted by 0.5, pass 2 for 10 unshifted, so
  // later passes cross what earlier ones left between their lines.
  for (Vector2 p : FingerPath::Zigzag(area, 6 + 2 * smoothPass_, smoothPass_ % 2 == 1 ? 0.5f : 0.0f)) path.push_back(p);
  ironPath_ = std::move(path);
  ironDistance_ = 0;
  // A path 5 units long runs at 2 units per second; one of 0.5 would run at 0.2 and is raised to
  // the 0.3 minimum.
  ironSpeed_ = std::max(FingerPath::Length(ironPath_) / kSmoothPassSeconds, kSmoothMinSpeed);
}

void SmoothStepPlayer::Iron(CharacterClothSmooth& cloth) {
  const Character& c = *s_.character;
  const Player* p = s_.player.get();
  engine::Camera* camera = engine::Camera::main();
  if (!p || !camera) return;
  engine::PaintChannelCounter* counter = cloth._counter.get();
  if (!counter && cloth._renderer) counter = cloth._renderer->gameObject()->GetComponent<engine::PaintChannelCounter>();
  // Mark mixes this in, so a falling count keeps the stuck watch quiet during a long pass.
  if (counter) crumplesLeft_ = counter->remainingPercent();
  ironDistance_ += ironSpeed_ * BotSession::FrameTime();
  if (ironDistance_ > FingerPath::Length(ironPath_)) {
    // Running past the path's end finishes the pass; the stop comes when the sixth pass ends
    // without the garment having gone inactive.
    if (++smoothPass_ >= kMaxSmoothPasses) {
      s_.finger.Up();
      s_.Stop("Smooth: garment " + std::to_string(c.actionIndex() + 1) + " still crumpled after " +
              std::to_string(kMaxSmoothPasses) + " passes");
      return;
    }
    PlanIronPass(cloth);
  }
  const Vector2 want = FingerPath::PointAt(ironPath_, ironDistance_);
  const Vector2 size = BotSession::ScreenSize();
  // The player's stroke scale: a full screen width moves the iron smoothSpeed × camera depth.
  const float worldPerWidth = p->_smoothSpeed * std::fabs(camera->transform()->position().z);
  // Written as a negated comparison so that NaN is turned away too, along with a scale too small
  // to divide by.
  if (!(worldPerWidth > 1e-5f)) return;
  // Converts the world gap to pixels: if a screen width of 1000 pixels moves the iron 5 units, a
  // gap of 0.05 moves the finger 10 pixels. Measuring from the iron's real target each frame keeps
  // errors from adding up.
  const Vector2 next = s_.finger.position() + (want - BotSession::XY(c.ironTarget())) * (size.x / worldPerWidth);
  const bool inside = next.x >= size.x * kFingerMargin && next.x <= size.x * (1 - kFingerMargin) &&
                      next.y >= size.y * kFingerMargin && next.y <= size.y * (1 - kFingerMargin);
  if (!inside) {
    // Out of room: lift and put the finger down in the middle again, as on a small trackpad.
    s_.finger.Up();
    s_.act = Act::Regrip;
    return;
  }
  s_.finger.MoveTo(next);
}
