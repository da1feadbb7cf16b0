#include "game/bot/AdjustStepPlayer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/bot/BotSession.h"
#include "game/bot/FingerPath.h"
#include "game/bot/StuckWatch.h"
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
  const Vector3 to = camera->WorldToScreenPoint(Vector3(aim.x, aim.y, dragStartRing_.z));
  s_.finger.Follow(
      FingerPath::Drag(s_.finger.position(), XY(to), FingerPath::DragMoves(kDragSeconds, BotSession::FrameTime())));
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
  s_.finger.MoveTo(s_.finger.position() + (XY(to) - XY(from)));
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
