// Character's resize and iron operations: the Resize step (gauge, size, rating and the move to the
// next garment) and the Smooth step (the iron following the finger over the crumpled overlay).
//
// Sections: [resize] [iron]
#include <algorithm>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/platform/painting/PaintAlongTool.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/ModificationStatus.h"
#include "game/gameplay/cloth/CharacterClothResize.h"
#include "game/gameplay/cloth/CharacterClothSmooth.h"
#include "game/screens/CustomGameView.h"
#include "game/services/HapticManager.h"
#include "game/services/GameSounds.h"

using engine::Vector3;

namespace {

constexpr float kResizeResultSeconds = 1.5f;
constexpr float kSmoothResultSeconds = 2.0f;
constexpr float kIronMoveSeconds = 0.5f;
constexpr float kIronFollowRate = 30.0f;  // share of the way to the target per second
constexpr float kIronTurnRate = 10.0f;
const Vector3 kIronRestPosition(2, 0, 0);
const Vector3 kIronFlatAngles(180, 0, 180);

// An index outside the list gives null, which the resize and iron steps take as nothing to act on.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

engine::PaintAlongTool* IronPainter(engine::GameObject* iron) {
  return iron ? iron->GetComponentInChildren<engine::PaintAlongTool>(true) : nullptr;
}

// The iron's first child is turned to the surface while the iron object itself is moved, so easing
// the rotation never disturbs the position.
engine::Transform* IronModel(engine::GameObject* iron) {
  return iron && iron->transform()->childCount() > 0 ? iron->transform()->GetChild(0) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- [resize]

void Character::HandleNextResize() {
  CharacterClothResize* cloth = At(_clothesToResize, _actionIndex);
  if (!cloth) return;
  // The gauge starts empty.
  if (CustomGameView* hud = _gameView.get()) hud->ShowGauge(cloth->gaugeSprite(), cloth->target() / 100.0f);
  cloth->SetupCamera(_gameCamera.get());
  cloth->SetupBody(mainRenderer());
}

void Character::StartResizeModification() {
  if (CustomGameView* hud = _gameView.get()) hud->SetResizeOnboarding(false);
  HapticManager::PlayModificationHaptic();
}

void Character::UpdateClothSize(float percent) {
  // The gauge follows the fill in Player (percent here is 1 - the fill).
  if (CharacterClothResize* cloth = At(_clothesToResize, _actionIndex)) cloth->UpdateSize(percent);
}

// The target is a percentage and its centre sits at half of it: a target of 60 gives 0.3. With a
// window of 0.05, values from 0.25 to 0.35 return 0, 0.24 returns -1 and 0.36 returns 1. The
// window is thus the distance to either side, not the full width.
int Character::ResizeDirection(float percent, float target, float window) {
  const double centre = static_cast<double>(target) / 100.0 * 0.5;
  // Both bounds belong to the window; the slack absorbs float rounding of the bounds themselves.
  constexpr double kSlack = 1e-6;
  const double p = percent;
  if (p < centre - window - kSlack) return -1;
  if (p > centre + window + kSlack) return 1;
  return 0;
}

void Character::EndClothSize(float percent) {
  CharacterClothResize* cloth = At(_clothesToResize, _actionIndex);
  if (!cloth) return;
  StartRoutine(DoValidateResize(ResizeDirection(percent, cloth->target(), LevelTuning::Current().resizePerfectWindow)));
}

// Takes the same path as a released gauge, but with direction 0, so the size reached is not
// measured.
void Character::ValidateResize() {
  if (!At(_clothesToResize, _actionIndex)) return;
  StartRoutine(DoValidateResize(0));
}

engine::Routine Character::DoValidateResize(int direction) {
  CharacterClothResize* cloth = At(_clothesToResize, _actionIndex);
  if (!cloth) co_return;
  // One unit towards the camera from the garment.
  const Vector3 shown = cloth->transform()->position() - Vector3::forward();
  // Too small and too large are treated alike: -1 and 1 both give the angry reaction and the same
  // label.
  const char* trigger = direction == 0 ? AnimatorNames::kHappy : AnimatorNames::kAngry;
  if (ModificationStatus* status = _status.get()) {
    if (direction == 0) status->ShowPerfect(shown);
    else status->ShowTooFar(shown);
  }
  FireOnAvatarAndRig(trigger);
  FireOnHead(trigger);
  _updating = false;
  _waiting = true;
  co_await engine::Seconds(kResizeResultSeconds);

  // A miss is not retried: the level moves on either way.
  _waiting = false;
  // With two garments, the index goes from 0 to 1 and the second is set up, then from 1 to 2,
  // which equals the list size and ends the step. The equality test relies on the index rising by
  // one per garment.
  ++_actionIndex;
  if (_actionIndex == static_cast<int>(_clothesToResize.size())) {
    if (CustomGameView* hud = _gameView.get()) hud->HideGauge();
    HandleNextGameplay();
  } else {
    HandleNextResize();
  }
}

// ---------------------------------------------------------------- [iron]

void Character::HandleNextSmooth() {
  CharacterClothSmooth* cloth = At(_clothesToSmooth, _actionIndex);
  if (!cloth) return;
  const Vector3 v = cloth->SetupCamera(_gameCamera.get());
  cloth->Activate();
  engine::GameObject* iron = _iron.get();
  // Only x and y follow the garment; z is fixed at -0.5, so the iron arrives at the same depth for
  // each garment.
  if (iron) engine::Tween::Move(iron->transform(), Vector3(v.x + 0.4f, v.y, -0.5f), kIronMoveSeconds);
  // Painting is off while the iron travels, so passing over the garment leaves no strokes.
  // _toolActive is cleared as well, which keeps UpdateIron from pulling against the tween;
  // ActivateIron turns both back on.
  if (engine::PaintAlongTool* painter = IronPainter(iron)) painter->SetEnabled(false);
  _toolActive = false;
  // The iron takes over once it has arrived; the call dies with the character.
  engine::Tween::DelayedCall(kIronMoveSeconds, [this] { ActivateIron(); }).SetTarget(this);
}

void Character::ActivateIron() {
  if (engine::PaintAlongTool* painter = IronPainter(_iron.get())) painter->SetEnabled(true);
  if (CharacterClothSmooth* cloth = At(_clothesToSmooth, _actionIndex)) cloth->ShowOutline();
  _toolActive = true;
}

void Character::StartSmoothModification() {
  if (engine::ParticleSystem* steam = _ironFX.get()) steam->Play();
  if (CustomGameView* hud = _gameView.get()) hud->SetSmoothOnboarding(false);
  // A stroke starts from where the iron really is. This also replaces the zero target left by the
  // previous garment, which UpdateIron would skip.
  if (engine::GameObject* iron = _iron.get()) _ironTarget = iron->transform()->position();
  HapticManager::PlayModificationHaptic();
  GameSounds::Play(GameSounds::Sound::Steam);
}

// The band scales with the camera's distance from z = 0. A camera at y = 1, z = -13 gives a = 1,
// so x is held to -1..1 and y to -0.9..3.1. The x band is centred on the world origin, not on the
// camera, and z passes through unchanged.
Vector3 Character::HandleToolLimits(Vector3 position) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return position;
  const Vector3 c = camera->transform()->position();
  const float a = std::abs(c.z) / 13.0f;
  position.x = std::clamp(position.x, -a, a);
  position.y = std::clamp(position.y, c.y - 1.9f * a, c.y + 2.1f * a);
  return position;
}

void Character::DoSmoothModification(Vector3 offset) {
  if (_waiting) return;
  // Offsets add up on the target, not on the iron's eased position, so the iron's lag behind the
  // finger does not swallow movement.
  const Vector3 p = HandleToolLimits(_ironTarget + offset);
  const Vector3 forward = Vector3::forward();
  engine::RaycastHit hit;
  Vector3 target = p;
  // The ray starts 2 units before the point and runs for 4, so it finds a surface up to 2 units in
  // front of or behind the current depth.
  if (engine::Physics::Raycast(engine::Ray(p - forward * 2.0f, forward), &hit, 4.0f, engine::Physics::kAllLayers)) {
    if (engine::Transform* model = IronModel(_iron.get())) {
      // Point the model halfway between the view axis and into the surface, read the angles that
      // gives, and put the model back: the per-frame easing turns it there.
      const engine::Quaternion previous = model->localRotation();
      // A surface with normal (0, 0, -1) leaves facing at (0, 0, 1), with no tilt. A side-on
      // normal of (1, 0, 0) gives (-0.5, 0, 0.5), a 45 degree turn instead of the full 90.
      const Vector3 facing = forward + (-hit.normal - forward) * 0.5f;
      model->SetRotation(engine::Quaternion::LookRotation(facing));
      const Vector3 e = model->localEulerAngles();
      _ironTargetAngles = Vector3(e.x + 180.0f, e.y, e.z + 90.0f);
      model->SetLocalRotation(previous);
    }
    target = hit.point;
  } else {
    // Off the surface the iron levels out and keeps the clamped point, whose depth is that of the
    // last target.
    _ironTargetAngles = kIronFlatAngles;
  }
  _ironTarget = target;
}

void Character::EndSmoothModification() {
  if (CustomGameView* hud = _gameView.get()) hud->SetSmoothOnboarding(false);
  if (engine::ParticleSystem* steam = _ironFX.get()) steam->Stop();
}

void Character::UpdateIron() {
  // A target at the origin stands for no target: the iron then stays under the control of its
  // tweens.
  if (!_toolActive || _ironTarget.sqrMagnitude() < 1e-10f) return;
  const Gameplay* step = currentGameplay();
  if (!step || step->action != GameplayAction::Smooth) return;
  engine::GameObject* iron = _iron.get();
  if (!iron) return;
  const float dt = engine::Time::deltaTime();
  engine::Transform* t = iron->transform();
  // At 60 frames per second the iron covers half the remaining distance each frame (30 / 60). From
  // 1/30 second per frame upwards the clamp gives 1, so it lands on the target without
  // overshooting.
  t->SetPosition(Vector3::Lerp(t->position(), _ironTarget, std::clamp(kIronFollowRate * dt, 0.0f, 1.0f)));
  if (engine::Transform* model = IronModel(iron))
    model->SetLocalRotation(
        engine::Quaternion::Slerp(model->localRotation(), engine::Quaternion::Euler(_ironTargetAngles), kIronTurnRate * dt));
}

void Character::HandleSmoothDone(Vector3 position) { StartRoutine(SmoothDoneSequence(position)); }

engine::Routine Character::SmoothDoneSequence(Vector3 position) {
  if (ModificationStatus* status = _status.get()) status->ShowPerfect(position + Vector3::up() * 0.1f);
  FireOnAvatarAndRig(AnimatorNames::kHappy);
  FireOnHead(AnimatorNames::kHappy);
  SetChatMood(ChatMessage::MessageType::Positive);
  _updating = false;
  _waiting = true;
  // Stops the steam here too, since the garment can be finished while a stroke is still going on.
  EndSmoothModification();
  if (engine::GameObject* iron = _iron.get()) engine::Tween::Move(iron->transform(), kIronRestPosition, kIronMoveSeconds);
  // _toolActive is still true at this point, so without the zero target UpdateIron would pull the
  // iron back from its move to the rest position. _waiting, set above, keeps DoSmoothModification
  // from writing a new target during the pause.
  _ironTarget = Vector3::zero();
  co_await engine::Seconds(kSmoothResultSeconds);

  _waiting = false;
  ++_actionIndex;
  if (_actionIndex == static_cast<int>(_clothesToSmooth.size())) {
    // The iron is put away only after the last garment; between garments it waits at rest until
    // HandleNextSmooth moves it in.
    if (engine::GameObject* iron = _iron.get()) iron->SetActive(false);
    SetChatVisible(false);
    HandleNextGameplay();
  } else {
    HandleNextSmooth();
  }
}
