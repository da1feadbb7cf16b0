/*
 * Shows a rating by running text, placement and animation in a fixed order. The public Show*
 * methods all go through Rate, then add their haptic; a perfect result also restarts its particle
 * emitters and plays a sound. Good and Almost share trigger and haptic, as do Too Far and Wrong
 * Color, so only the text tells them apart.
 */
#include "game/gameplay/ModificationStatus.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/services/HapticManager.h"
#include "game/services/GameSounds.h"

using engine::Vector3;

ATELIER_REFLECT(ModificationStatus) { b.Field("_perfectEmitters", &ModificationStatus::_perfectEmitters); }

ModificationStatus::ModificationStatus() = default;
ModificationStatus::~ModificationStatus() = default;

namespace {

constexpr float kLabelDrop = 0.04f;  // sits a little below the line of sight to the point

}  // namespace

void ModificationStatus::Awake() { FindParts(); }

void ModificationStatus::FindParts() {
  if (!_animator) _animator = GetComponentInChildren<engine::Animator>(true);
  if (!_text) _text = GetComponentInChildren<engine::TextMesh>(true);
}

// With the camera at (0, 1, -5) and a point at (0, 1, 2), the point is flattened to (0, 1, 0), the
// direction is (0, 0, 1) and the label lands at (0, 0.96, -4).
Vector3 ModificationStatus::LabelPosition(Vector3 camera, Vector3 point) {
  const Vector3 towards = (Vector3(point.x, point.y, 0.0f) - camera).normalized();
  return camera + towards - Vector3::up() * kLabelDrop;
}

void ModificationStatus::Show(Vector3 position) {
  gameObject()->SetActive(true);
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera the label is still active and Rate still fires the trigger, but it stays
  // where it was last placed.
  if (!camera) return;
  engine::Transform* eye = camera->transform();
  transform()->SetPosition(LabelPosition(eye->position(), position));
  // Uses the camera's own forward, not the direction to the label, so the text stays parallel to
  // the view even near the screen's edge.
  transform()->SetRotation(engine::Quaternion::LookRotation(eye->forward()));
}

void ModificationStatus::Rate(const char* text, Vector3 position, const char* trigger) {
  FindParts();  // a label authored inactive has not been awoken before its first rating
  _shown = text;
  if (engine::TextMesh* label = _text.get()) label->SetText(_shown);
  // Activates the label before the trigger is set on its animator.
  Show(position);
  if (engine::Animator* animator = _animator.get()) animator->SetTrigger(trigger);
}

void ModificationStatus::ShowPerfect(Vector3 position) {
  Rate("Perfect", position, AnimatorNames::kPerfect);
  for (const engine::Ref<engine::ParticleSystem>& emitter : _perfectEmitters) {
    engine::ParticleSystem* fx = emitter.get();
    if (!fx) continue;
    // Stopping and clearing first makes the effect start over when two perfect ratings come close
    // together.
    if (fx->isPlaying()) fx->Stop();
    fx->Clear();
    fx->Play();
  }
  HapticManager::PlayPerfectHaptic();
  GameSounds::Play(GameSounds::Sound::Snap);
}

void ModificationStatus::ShowGood(Vector3 position) {
  Rate("Good", position, AnimatorNames::kGood);
  HapticManager::PlayGoodHaptic();
}

void ModificationStatus::ShowAlmost(Vector3 position) {
  Rate("Almost", position, AnimatorNames::kGood);
  HapticManager::PlayGoodHaptic();
}

void ModificationStatus::ShowTooFar(Vector3 position) {
  Rate("Too Far", position, AnimatorNames::kTooFar);
  HapticManager::PlayTooFarHaptic();
}

void ModificationStatus::ShowWrongColor(Vector3 position) {
  Rate("Wrong Color", position, AnimatorNames::kTooFar);
  HapticManager::PlayTooFarHaptic();
}
