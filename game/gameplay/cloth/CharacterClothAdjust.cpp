/*
 * Coordinates a garment's objectives: it relays a drag to the current one and turns their match
 * events into the garment's own notifications. OnEnable gathers the objectives and must run before
 * SetupCamera, which hands them the camera set-up, starts the framing routine and sets _active.
 * While _active holds, match results are passed on; it falls as soon as a completion finds every
 * objective done. The framing tries poses on the main camera, restores it, and then tweens the
 * gameplay camera to the pose found.
 */
#include "game/gameplay/cloth/CharacterClothAdjust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"  // Approximately
#include "engine/platform/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

using engine::Vector3;

ATELIER_REFLECT(CharacterClothAdjust) {}

namespace {

// Auto-framing: the camera backs away from the objectives' centre until every point fits the
// central box of the screen.
constexpr int kFramingMaxSteps = 20;
constexpr float kFramingStep = 0.5f;
constexpr float kLowCentreRaise = 0.1f;  // × step, for a centre below 0.4
constexpr float kMidCentreRaise = 0.05f;  // × step, for a centre below 0.8
constexpr float kLowPitch = 15.0f;  // degrees, for a centre below 2
constexpr float kScreenMinX = 0.2f, kScreenMaxX = 0.8f;
constexpr float kScreenMinY = 0.3f, kScreenMaxY = 0.7f;
constexpr float kFramingSideShift = 0.75f;
constexpr float kLowPointShift = 0.02f;  // × |z| to the left when a point is near the floor
constexpr float kMinCameraHeight = 2.0f;
constexpr float kMaxCameraDepth = -5.0f;
const Vector3 kForcedCompletionPoint = Vector3::forward() * -3.0f;

bool NearlyZero(Vector3 v) {
  using engine::Mathf::Approximately;
  return Approximately(v.x, 0.0f) && Approximately(v.y, 0.0f) && Approximately(v.z, 0.0f);
}

// On a screen 1000 pixels wide x must lie within 200 to 800. A depth of 0 or less rejects points
// behind the camera, whose projection could still land inside the box. An empty list counts as in
// frame.
bool AllInFrame(const engine::Camera& camera, const std::vector<Vector3>& points) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  for (Vector3 p : points) {
    const Vector3 s = camera.WorldToScreenPoint(p);
    if (s.x < kScreenMinX * w || s.x > kScreenMaxX * w || s.y < kScreenMinY * h || s.y > kScreenMaxY * h || s.z <= 0)
      return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void CharacterClothAdjust::OnEnable() {
  _objectives.clear();
  for (CharacterClothAdjustObjective* o : gameObject()->GetComponentsInChildren<CharacterClothAdjustObjective>()) {
    _objectives.emplace_back(o);
    // Registered with this as the key, which is what lets Unsubscribe remove the handlers later.
    o->OnPerfectMatch.Add(this, [this](Vector3 p) { HandlePerfect(p); });
    o->OnGoodMatch.Add(this, [this](Vector3 p) { HandleGood(p); });
    o->OnBadMatch.Add(this, [this](Vector3 p) { HandleBad(p); });
  }
}

void CharacterClothAdjust::OnDisable() { Unsubscribe(); }

void CharacterClothAdjust::Unsubscribe() {
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get()) {
      o->OnPerfectMatch.Remove(this);
      o->OnGoodMatch.Remove(this);
      o->OnBadMatch.Remove(this);
    }
}

CharacterClothAdjustObjective* CharacterClothAdjust::Current() const {
  if (_currentObjectiveIndex < 0 || _currentObjectiveIndex >= clothAmount()) return nullptr;
  return _objectives[static_cast<size_t>(_currentObjectiveIndex)].get();
}

// ---------------------------------------------------------------- set-up

void CharacterClothAdjust::SetupCamera(engine::GameObject* camera) {
  _gameCamera = camera;
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get()) o->SetupCamera();
  StartRoutine(DoMoveToCenteredPosition());
  // Until this is set, HandlePerfect, HandleGood and HandleBad drop what the objectives report.
  _active = true;
}

void CharacterClothAdjust::SetupBody(engine::SkinnedMeshRenderer* body) {
  _body = body;
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get())
      if (o->_blendshapeBodyIndex > 0 || o->_blendshapeBodyTooFarIndex > 0) o->SetupBody(body);
}

// Finds the camera's goal, position c and angles a, gives c to every objective, then tweens the
// gameplay camera there. The goal is either searched for on the main camera or read from this
// object's own transform.
engine::Routine CharacterClothAdjust::DoMoveToCenteredPosition() {
  Vector3 c = Vector3::zero();
  Vector3 a = Vector3::zero();
  engine::Camera* main = engine::Camera::main();
  engine::Ref<engine::CameraBrain> brain = main ? main->GetComponent<engine::CameraBrain>() : nullptr;

  // A local position of zero means no camera pose was set by hand, so one is searched for.
  // Otherwise this transform itself is the pose.
  if (NearlyZero(transform()->localPosition())) {
    // The brain stays off until the poses have been tried and the last frame wait is over, so that
    // it does not compete for the main camera's transform.
    if (brain) brain->SetEnabled(false);
    co_await engine::EndOfFrame();
    if (engine::Camera* cam = engine::Camera::main()) {
      engine::Transform* ct = cam->transform();
      const Vector3 savedPosition = ct->position();
      const Vector3 savedAngles = ct->eulerAngles();

      std::vector<Vector3> points;
      for (const auto& ref : _objectives)
        if (CharacterClothAdjustObjective* o = ref.get()) {
          points.push_back(o->startPoint());
          points.push_back(o->endPoint());
        }
      for (Vector3 p : points) c += p;
      // With no points c stays at the origin, and the division by zero is avoided.
      if (!points.empty()) c = c / static_cast<float>(points.size());

      a = Vector3(c.y < kMinCameraHeight ? kLowPitch : 0.0f, 0, 0);
      // The rotation is set first because the positions below are measured along the camera's
      // forward and up axes.
      ct->SetEulerAngles(a);
      ct->SetPosition(c - ct->forward() * kFramingStep);
      // The camera starts 0.5 from the centre and backs off 0.5 per step, to 10.5 at most. If the
      // points still do not fit after 20 steps, the last pose is used.
      for (int i = 0; i < kFramingMaxSteps; ++i) {
        Vector3 p = ct->position() - ct->forward() * kFramingStep;
        // A low centre lifts the camera 0.05 per step, up to 1 over the whole search; a middle one
        // lifts it 0.025, up to 0.5.
        if (c.y < 0.4f) p += ct->up() * (kFramingStep * kLowCentreRaise);
        else if (c.y < 0.8f) p += ct->up() * (kFramingStep * kMidCentreRaise);
        ct->SetPosition(p);
        if (AllInFrame(*cam, points)) break;
      }

      const Vector3 framed = ct->position();
      // From here c is the camera's goal, no longer the centre. A framed position of (2, 1.5, -4)
      // gives x = 1.5, less 0.02 × 4 = 1.42 if a point lies below 0.5. The limits then turn y into
      // 2 and z into -5. The side shift uses z before it is limited.
      c = Vector3(kFramingSideShift * framed.x, framed.y, framed.z);
      if (std::any_of(points.begin(), points.end(), [](Vector3 p) { return p.y < 0.5f; }))
        c.x -= kLowPointShift * std::fabs(c.z);
      c.y = std::max(c.y, kMinCameraHeight);
      c.z = std::min(c.z, kMaxCameraDepth);

      // The trial poses are undone, and the gameplay camera is put at the same saved pose so that
      // its tween starts from there.
      ct->SetPosition(savedPosition);
      ct->SetEulerAngles(savedAngles);
      if (engine::GameObject* game = _gameCamera.get()) {
        game->transform()->SetPosition(savedPosition);
        game->transform()->SetEulerAngles(savedAngles);
      }
    }
  } else {
    c = transform()->position();
    a = transform()->eulerAngles();
  }

  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get()) o->SetupCameraPosition(c);

  co_await engine::EndOfFrame();
  if (brain) brain->SetEnabled(true);
  if (engine::GameObject* game = _gameCamera.get()) {
    engine::Tween::Move(game->transform(), c, kFramingDuration).SetEase(engine::Ease::InOutSine);
    engine::Tween::Rotate(game->transform(), a, kFramingDuration).SetEase(engine::Ease::InOutSine);
  }
}

// ---------------------------------------------------------------- drag

bool CharacterClothAdjust::StartModification(CharacterClothAdjustObjective* objective, Vector3 worldPoint,
                                             bool checkIsFirst) {
  if (!objective) return false;
  // This number indexes _objectives, so sibling order must match the order in which OnEnable
  // gathered them. A number past the end makes Current return null, and the drag is refused.
  _currentObjectiveIndex = objective->transform()->GetSiblingIndex();
  if (_currentObjectiveIndex > 0 && checkIsFirst) return false;
  // Every anchor is hidden, the dragged objective's included; EndModification shows the others
  // again.
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get()) o->SetAnchorVisibility(false);
  CharacterClothAdjustObjective* current = Current();
  return current ? current->StartBlendModification(worldPoint) : false;
}

void CharacterClothAdjust::DoModification(Vector3 worldPoint) {
  CharacterClothAdjustObjective* current = Current();
  if (current) current->UpdateBlend(worldPoint);
  // The others are updated after the dragged one has taken the new point, within the same call.
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get(); o && o != current) o->ForceUpdate();
}

void CharacterClothAdjust::EndModification() {
  CharacterClothAdjustObjective* current = Current();
  if (current) current->ValidateBlend();
  // The objective just released is left out, so its anchor is not turned back on here.
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get(); o && o != current) o->SetAnchorVisibility(true);
}

// ---------------------------------------------------------------- results

void CharacterClothAdjust::HandlePerfect(Vector3 position) {
  if (!_active) return;
  StartRoutine(DoCompleteObjective(position));
}

void CharacterClothAdjust::HandleGood(Vector3 position) {
  if (_active) OnObjectiveWrong.Invoke(1, position);
}

void CharacterClothAdjust::HandleBad(Vector3 position) {
  if (_active) OnObjectiveWrong.Invoke(0, position);
}

void CharacterClothAdjust::CompleteObjective(Vector3 position) { StartRoutine(DoCompleteObjective(position)); }

// Announces the objective at once and the whole garment after the delay. Whether all are done is
// decided before the wait, so a change during the 1.5 seconds does not alter the outcome.
engine::Routine CharacterClothAdjust::DoCompleteObjective(Vector3 position) {
  OnObjectiveDone.Invoke(position);
  // An empty reference counts as done, and so does an empty list, since all_of is true for no
  // elements.
  const bool allDone = std::all_of(_objectives.begin(), _objectives.end(), [](const auto& ref) {
    const CharacterClothAdjustObjective* o = ref.get();
    return !o || o->isDone();
  });
  // Cleared before the wait, so results that arrive during the delay are ignored.
  if (allDone) _active = false;
  co_await engine::Seconds(kObjectivesDoneDelay);
  if (allDone) OnObjectivesDone.Invoke();
}

// ---------------------------------------------------------------- forced endings and hints

void CharacterClothAdjust::ForceEndBlend() {
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get(); o && !o->isDone()) o->ForceEndBlend();
}

void CharacterClothAdjust::ForceWrongModification() {
  for (const auto& ref : _objectives)
    if (CharacterClothAdjustObjective* o = ref.get(); o && !o->isDone()) o->ForceWrongBlend();
}

void CharacterClothAdjust::ForceModification() {
  // The blends are ended first because the completion routine reads isDone to decide whether the
  // garment is finished.
  ForceEndBlend();
  CompleteObjective(kForcedCompletionPoint);
}

void CharacterClothAdjust::ShowObjectiveAnchor() {
  // Only the first objective in the list gets the hint, and nothing happens if that reference is
  // empty.
  if (!_objectives.empty())
    if (CharacterClothAdjustObjective* first = _objectives.front().get()) first->ShowAnchor();
}
