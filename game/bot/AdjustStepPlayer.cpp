#include "game/bot/AdjustStepPlayer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bot/BotSession.h"
#include "game/bot/FingerPath.h"
#include "game/bot/StuckWatch.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

using engine::Vector2;
using engine::Vector3;
using Act = BotSession::Act;

namespace {

// The garment's own deceleration: the first 0.15 of finger travel moves the anchor a third as far.
constexpr float kDecelerationDistance = CharacterClothAdjustObjective::kControlDecelerationMaxDistance;
constexpr float kDeceleration = CharacterClothAdjustObjective::kControlDeceleration;

Vector2 XY(Vector3 v) { return BotSession::XY(v); }

// Where the ring of an objective is drawn.
Vector3 RingPosition(const CharacterClothAdjustObjective& objective) {
  if (engine::SpriteRenderer* ring = objective.anchor()) return ring->transform()->position();
  return objective.AnchorPositionFor(objective.currentBlend());
}

// The point of the pull line the game reads for a drag ray hitting `world` (the line's nearest
// point in x and y, taken at the ring's depth).
Vector3 OnLine(const CharacterClothAdjustObjective& o, Vector3 world) {
  const Vector3 s = o.startPoint();
  const Vector3 dir = (o.endPoint() - s).normalized();
  const Vector3 p(world.x, world.y, o.AnchorPositionFor(o.currentBlend()).z);
  const Vector3 on = s + dir * Vector3::Dot(p - s, dir);
  return Vector3(on.x, on.y, 0.0f);
}

// What the drag ray through `screen` hits: the garments, the body or the backdrop behind them
// (every layer but the anchors'), as the finger's ray does.
bool DragHit(engine::Camera& camera, Vector2 screen, Vector3* point) {
  engine::RaycastHit hit;
  const int anchors = engine::LayerMask::GetMask({"Anchor"});
  if (!engine::Physics::Raycast(camera.ScreenPointToRay(screen), &hit, Character::kRaycastDistance, ~anchors))
    return false;
  *point = hit.point;
  return true;
}

bool OnScreen(Vector3 screen) {
  const Vector2 size = BotSession::ScreenSize();
  return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f && screen.x <= size.x && screen.y <= size.y;
}

}  // namespace

void AdjustStepPlayer::Reset() {
  objective_ = nullptr;
  objectiveIndex_ = -1;
}

void AdjustStepPlayer::End() {
  wrongSubscription_.Reset();
  subscribedCloth_ = nullptr;
}

std::uint64_t AdjustStepPlayer::Mark(std::uint64_t mark) const {
  return StuckWatch::Mix(mark, static_cast<std::uint64_t>(objectiveIndex_ + 1));
}

std::string AdjustStepPlayer::Where() const {
  return objectiveIndex_ >= 0 ? ", objective " + std::to_string(objectiveIndex_ + 1) : std::string();
}

// Each objective of the current garment in order: grab the ring, drag it onto its target, let go.
void AdjustStepPlayer::Play() {
  Character& c = *s_.character;
  switch (s_.act) {
    case Act::Settle: {
      if (!s_.Settled()) return;
      CharacterClothAdjust* cloth = s_.CurrentCloth<CharacterClothAdjust>();
      if (!cloth) return;
      if (subscribedCloth_.get() != cloth) {
        subscribedCloth_ = cloth;
        wrongSubscription_ = cloth->OnObjectiveWrong.Subscribe([this](int score, Vector3) {
          wrongSeen_ = true;
          wrongScore_ = score;
        });
      }
      const auto& objectives = cloth->objectives();
      for (size_t i = 0; i < objectives.size(); ++i) {
        CharacterClothAdjustObjective* o = objectives[i].get();
        if (!o || !o->active()) continue;
        if (s_.attempts[o] >= BotSession::kMaxAttempts) {
          s_.Stop("Adjust: objective " + std::to_string(i + 1) + " of garment " + std::to_string(c.actionIndex() + 1) +
                  " not placed after " + std::to_string(BotSession::kMaxAttempts) + " tries");
          return;
        }
        s_.clothIndex = c.actionIndex();
        objectiveIndex_ = static_cast<int>(i);
        StartDrag(*o);
        return;
      }
      // Every objective is done: the garment reports it in a moment.
      return;
    }
    case Act::Press: PlanDrag(); return;
    case Act::Drag:
      // A player stops pulling the moment the ring snaps onto its target: the move sent since
      // then is taken back to where it snapped.
      if (CharacterClothAdjustObjective* o = objective_.get(); o && o->isPerfect() && s_.finger.following()) {
        s_.finger.Follow({});
        s_.finger.MoveTo(lastDragPoint_);
      }
      lastDragPoint_ = s_.finger.position();
      if (!s_.finger.following()) {
        s_.act = Act::Correct;
        corrections_ = 0;
      }
      return;
    case Act::Correct: Correct(); return;
    case Act::Result: Result(); return;
    default: return;
  }
}

void AdjustStepPlayer::StartDrag(CharacterClothAdjustObjective& target) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const Vector3 ring = RingPosition(target);
  const Vector3 screen = camera->WorldToScreenPoint(ring);
  ++s_.attempts[&target];
  if (!OnScreen(screen)) {
    s_.BeginSettle();  // counted: an anchor that stays off screen ends in "not placed"
    return;
  }
  objective_ = &target;
  dragStartRing_ = ring;
  Vector3 grab;
  pullKnown_ = DragHit(*camera, XY(screen), &grab);
  if (pullKnown_) pullStart_ = OnLine(target, grab);
  pullStartBlend_ = target.currentBlend();
  wrongSeen_ = false;
  s_.finger.Down(XY(screen));
  s_.act = Act::Press;
  s_.actFrames = 0;
}

// The press has reached the game: plan the pull. The finger has to travel further than the ring
// (the garment's deceleration over the first stretch), so it aims past the target by that much.
void AdjustStepPlayer::PlanDrag() {
  CharacterClothAdjustObjective* o = objective_.get();
  engine::Camera* camera = engine::Camera::main();
  if (!o || !camera) {
    s_.finger.Up();
    s_.BeginSettle();
    return;
  }
  if (!o->modificationActive()) {
    // The grab was refused (nothing under the finger, or not this objective's turn).
    if (++s_.actFrames >= 2) {
      s_.finger.Up();
      s_.BeginSettle();
    }
    return;
  }
  const Vector3 s = o->startPoint();
  const Vector3 e = o->endPoint();
  const Vector2 line = XY(e - s);
  const float length = line.magnitude();
  if (length <= 1e-5f) {
    s_.finger.Up();
    s_.Stop("Adjust: objective " + std::to_string(objectiveIndex_ + 1) + " has a line of zero length");
    return;
  }
  const Vector2 dir = line / length;
  const float needed = length * (100.0f - o->currentBlend()) / 100.0f;  // signed ring travel
  const float ringTravel = std::fabs(needed);
  const float fingerTravel = ringTravel * kDeceleration <= kDecelerationDistance
                                 ? ringTravel * kDeceleration
                                 : ringTravel + kDecelerationDistance - kDecelerationDistance / kDeceleration;
  const Vector2 aim = XY(dragStartRing_) + dir * (needed < 0 ? -fingerTravel : fingerTravel);
  Vector2 to = XY(camera->WorldToScreenPoint(Vector3(aim.x, aim.y, dragStartRing_.z)));
  // Off the garment the ray lands on something nearer or further than the ring: aim where the
  // game will read the target, when some point along the way reads it.
  AimAtTarget(*o, *camera, &to);
  lastDragPoint_ = s_.finger.position();
  s_.finger.Follow(
      FingerPath::Drag(s_.finger.position(), to, FingerPath::DragMoves(kDragSeconds, BotSession::FrameTime())));
  s_.act = Act::Drag;
}

// On the target the ring snaps; short of it, nudge the finger by what is left, watching the ring.
void AdjustStepPlayer::Correct() {
  CharacterClothAdjustObjective* o = objective_.get();
  engine::Camera* camera = engine::Camera::main();
  if (!o || !camera || o->isPerfect() || corrections_ >= kMaxCorrections) {
    s_.finger.Up();
    s_.act = Act::Result;
    s_.actSince = BotSession::Now();
    return;
  }
  ++corrections_;
  const Vector3 ring = RingPosition(*o);
  const Vector3 left = Vector3(o->endPoint().x - ring.x, o->endPoint().y - ring.y, 0.0f);
  // Within the slow first stretch the ring moves a third of the finger's way.
  const float gain = Vector2::Distance(XY(ring), XY(dragStartRing_)) < kDecelerationDistance / kDeceleration
                         ? kDeceleration
                         : 1.0f;
  const Vector3 from = camera->WorldToScreenPoint(ring);
  const Vector3 to = camera->WorldToScreenPoint(ring + left * gain);
  Vector2 next = s_.finger.position() + (XY(to) - XY(from));
  AimAtTarget(*o, *camera, &next);
  s_.finger.MoveTo(next);
}

// The progress the game reads for the finger at `screen` during this pull (NaN when the ray
// hits nothing): the travel along the line from where the pull started, slowed over its first
// stretch.
float AdjustStepPlayer::ProgressAt(const CharacterClothAdjustObjective& o, engine::Camera& camera, Vector2 screen) const {
  Vector3 world;
  if (!pullKnown_ || !DragHit(camera, screen, &world)) return std::nanf("");
  const Vector3 n = OnLine(o, world);
  const Vector2 line = XY(o.endPoint() - o.startPoint());
  const float length = line.magnitude();
  if (length <= 1e-5f) return std::nanf("");
  const Vector2 moved = XY(n - pullStart_);
  const float g = moved.magnitude();
  const float travel = g < kDecelerationDistance ? g / kDeceleration
                                                 : g - kDecelerationDistance + kDecelerationDistance / kDeceleration;
  const float sign = Vector2::Dot(moved, line) >= 0 ? 1.0f : -1.0f;
  return pullStartBlend_ + travel / length * 100.0f * sign;
}

// Searches screen lines along the pull, through `*screen` and then a little to either side of it,
// for the point the game reads as the target (progress 100) and moves `*screen` there; leaves it
// when no point comes within the snap.
void AdjustStepPlayer::AimAtTarget(const CharacterClothAdjustObjective& o, engine::Camera& camera, Vector2* screen) const {
  const Vector2 a = XY(camera.WorldToScreenPoint(o.startPoint()));
  const Vector2 b = XY(camera.WorldToScreenPoint(o.endPoint()));
  const float pixels = Vector2::Distance(a, b);
  if (pixels < 1.0f) return;
  const Vector2 dir = (b - a) / pixels;
  const Vector2 side(-dir.y, dir.x);
  const float window = 100.0f * o.perfectMaxDistanceIn() /
                       std::max(1e-5f, XY(o.endPoint() - o.startPoint()).magnitude());
  float bestError = std::fabs(ProgressAt(o, camera, *screen) - 100.0f);
  if (std::isnan(bestError)) bestError = 1e9f;
  Vector2 best = *screen;
  // Off the line the drag ray may find other cloth (a thin strap, the body behind it).
  for (float offset : {0.0f, -6.0f, 6.0f, -12.0f, 12.0f, -18.0f, 18.0f}) {
    if (bestError <= window * 0.5f) break;
    const Vector2 origin = *screen + side * offset;
    float t = 0;
    const float e = SearchLine(o, camera, origin, dir, 3.0f * pixels, &t);
    if (e < bestError - 1e-3f) {
      bestError = e;
      best = origin + dir * t;
    }
  }
  if (bestError <= window) *screen = BotFinger::ClampToScreen(best);
}

// Along origin + dir·t for |t| ≤ span: samples, halving between neighbours where the reading
// crosses 100; the nearest reading wins (the target may sit at the edge of a jump). Returns its
// distance from 100 (1e9 when nothing reads) and sets *bestT.
float AdjustStepPlayer::SearchLine(const CharacterClothAdjustObjective& o, engine::Camera& camera, Vector2 origin,
                                   Vector2 dir, float span, float* bestT) const {
  constexpr int kSamples = 240;
  float bestError = 1e9f;
  *bestT = 0;
  auto consider = [&](float t, float r) {
    const float e = std::fabs(r - 100.0f);
    if (!std::isnan(r) && (e < bestError - 1e-3f || (e <= bestError + 1e-3f && std::fabs(t) < std::fabs(*bestT)))) {
      bestError = e;
      *bestT = t;
    }
  };
  float prevT = -span, prevR = ProgressAt(o, camera, origin + dir * prevT);
  consider(prevT, prevR);
  for (int i = 1; i <= kSamples; ++i) {
    const float t = -span + 2.0f * span * i / kSamples;
    const float r = ProgressAt(o, camera, origin + dir * t);
    consider(t, r);
    if (!std::isnan(r) && !std::isnan(prevR) && (prevR - 100.0f) * (r - 100.0f) <= 0) {
      float lo = prevT, hi = t, rlo = prevR;
      for (int k = 0; k < 12; ++k) {
        const float mid = 0.5f * (lo + hi);
        const float rm = ProgressAt(o, camera, origin + dir * mid);
        if (std::isnan(rm)) break;
        if ((rlo - 100.0f) * (rm - 100.0f) <= 0) hi = mid;
        else {
          lo = mid;
          rlo = rm;
        }
      }
      const float mid = 0.5f * (lo + hi);
      consider(mid, ProgressAt(o, camera, origin + dir * mid));
    }
    prevT = t;
    prevR = r;
  }
  return bestError;
}

// After the release: done (perfect), a rating for a near miss or an overshoot, or nothing at all
// (let go short of the target before ever reaching it); then the next try or objective.
void AdjustStepPlayer::Result() {
  CharacterClothAdjustObjective* o = objective_.get();
  if (!o || !o->active()) {
    s_.AddRating("Perfect");
    s_.BeginSettle();
    return;
  }
  if (wrongSeen_) {
    const std::string shown = s_.StatusText();
    const bool near = wrongScore_ == 1;
    const bool matches = near ? (shown == "Almost" || shown == "Good") : shown == "Too Far";
    s_.AddRating(matches ? shown : (near ? "Almost" : "Too Far"));
    wrongSeen_ = false;
    s_.BeginSettle();
    return;
  }
  if (BotSession::Now() - s_.actSince >= BotSession::kResultSeconds) s_.BeginSettle();
}
