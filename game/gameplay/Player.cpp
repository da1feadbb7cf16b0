/*
 * Drives the camera, the character's turning and the pointer input of a level. Update runs two
 * paths: HandleCharacterRotation, which works while accessories are chosen or the character poses,
 * and HandleInput, which hands the pointer to the handler for the current step's action. Camera
 * tweens between views set _moving, which shuts off both paths until an invoked method clears it.
 * ZoomRatio and the zoom centre place the camera between its base position and the point zoomed
 * on.
 */
#include "game/gameplay/Player.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/platform/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CustomTools.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/PlayerHands.h"
#include "game/screens/CustomGameView.h"
#include "game/screens/EndScreenshot.h"

using engine::Input::GetMouseButton;
using engine::Input::GetMouseButtonDown;
using engine::Input::GetMouseButtonUp;
using engine::Mathf::Clamp;
using engine::Mathf::Clamp01;
using engine::Vector2;
using engine::Vector3;

// Invoke is given EndCameraResetMovement and EndLastCameraResetMovement as strings, so a renamed
// method must be changed here and in those calls.
ATELIER_REFLECT(Player) {
  b.Field("_character", &Player::_character)
      .Field("_cameraMoveDuration", &Player::_cameraMoveDuration)
      .Field("_gameCamera", &Player::_gameCamera)
      .Field("_defaultCameraPoint", &Player::_defaultCameraPoint)
      .Field("_modificationSpeed", &Player::_modificationSpeed)
      .Field("_smoothSpeed", &Player::_smoothSpeed)
      .Field("_noConnectionEvent", &Player::_noConnectionEvent)
      .Field("_internetActive", &Player::_internetActive)
      .Field("_modificationCurveAcceleration", &Player::_modificationCurveAcceleration)
      .Field("_modificationSpeedAcceleration", &Player::_modificationSpeedAcceleration)
      .Field("_rotationCurve", &Player::_rotationCurve)
      .Field("_acceleration", &Player::_acceleration)
      .Method("EndCameraResetMovement", &Player::EndCameraResetMovement)
      .Method("EndLastCameraResetMovement", &Player::EndLastCameraResetMovement);
}

namespace {

// A touch over a UI control that takes hits.
bool TouchOverUI(const engine::Touch& touch) { return !engine::EventSystem::RaycastAll(touch.position).empty(); }

// A cancelled touch counts as finished too, so a gesture the system interrupts also ends the zoom.
bool TouchFinished(const engine::Touch& touch) {
  return touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
}

// Character's own operations.
class CharacterInput final : public PlayerInputTarget {
 public:
  // Keeps a plain reference, so the adapter must not outlive the character; HandleInput builds one
  // on the stack for each call.
  explicit CharacterInput(Character& character) : c_(character) {}
  void StartResizeModification() override { c_.StartResizeModification(); }
  void UpdateClothSize(float percent) override { c_.UpdateClothSize(percent); }
  void EndClothSize(float percent) override { c_.EndClothSize(percent); }
  void StartSmoothModification() override { c_.StartSmoothModification(); }
  void DoSmoothModification(Vector3 offset) override { c_.DoSmoothModification(offset); }
  void EndSmoothModification() override { c_.EndSmoothModification(); }
  bool StartAdjustModification(float x, float y) override { return c_.StartAdjustModification(x, y); }
  void DoAdjustModification(Vector2 p) override { c_.DoAdjustModification(p); }
  void EndAdjustModification() override { c_.EndAdjustModification(); }

 private:
  Character& c_;
};

float ScreenWidth() { return static_cast<float>(engine::Screen::width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::height()); }

}  // namespace

// ---------------------------------------------------------------- [lifecycle]

void Player::Awake() {
  _hands = GetComponentInChildren<PlayerHands>(true);
  _gameView = CustomGameView::Find();
  if (engine::GameObject* camera = _gameCamera.get()) _virtualCamera = camera->GetComponent<engine::VirtualCamera>();
  if (BoolEventSO* channel = _noConnectionEvent.get()) {
    // A popup that came up in an earlier scene still blocks this level.
    OnChangeInternetState(channel->lastValue());
    // Held from Awake until OnDestroy, unlike the character events, so a change of connection is
    // still noted while the component is disabled.
    channel->OnEventRaised.Add(this, [this](bool noConnection) { OnChangeInternetState(noConnection); });
  }
}

void Player::OnEnable() {
  Character* character = _character.get();
  if (!character) return;
  character->OnClothObjectivesDone.Add(this, [this](bool isLast) { HandleClothObjectivesDone(isLast); });
  character->OnAllObjectivesDone.Add(this, [this] { HandleAllObjectivesDone(); });
  character->OnAccessoryStepStarted.Add(this, [this](bool onCloseUp) { HandleAccessoryStepStarted(onCloseUp); });
  EndScreenshot::OnBackClicked.Add(this, [this] { HandleBackClicked(); });
  // Set only when there was a character to subscribe to, so OnDisable undoes nothing that was not
  // done.
  _subscribed = true;
}

void Player::OnDisable() {
  if (!_subscribed) return;
  _subscribed = false;
  if (Character* character = _character.get()) {
    character->OnClothObjectivesDone.Remove(this);
    character->OnAllObjectivesDone.Remove(this);
    character->OnAccessoryStepStarted.Remove(this);
  }
  // This event belongs to the class, not to the character, so it is removed even if the character
  // is gone; the handler captures this and must not outlast it.
  EndScreenshot::OnBackClicked.Remove(this);
}

void Player::OnDestroy() {
  if (BoolEventSO* channel = _noConnectionEvent.get()) channel->OnEventRaised.Remove(this);
}

// The end view is worked out once, a little above and one unit behind the default point; moving
// the point later does not change it.
void Player::Start() {
  if (engine::GameObject* point = _defaultCameraPoint.get())
    _endingCameraPosition = point->transform()->position() + Vector3::up() * 0.35f - Vector3::forward();
}

void Player::Update() {
  if (!_internetActive) return;
  // Rotation does not wait for isGameOn, because it also serves the pose after the level; step
  // input below does need a running game.
  HandleCharacterRotation();
  Character* character = _character.get();
  if (CustomGameManager::isGameOn && !_moving && character && character->isAvailable()) HandleInput();
}

// ---------------------------------------------------------------- [camera moves]

Vector3 Player::accessoryCameraPosition() const {
  engine::GameObject* point = _defaultCameraPoint.get();
  // Without a default point the offset is applied to the world origin.
  Vector3 home = point ? point->transform()->position() : Vector3::zero();
  return home + Vector3(kAccessoryOffsetX, kAccessoryOffsetY, kAccessoryOffsetZ);
}

void Player::MoveCameraTo(Vector3 position, float duration) {
  engine::GameObject* camera = _gameCamera.get();
  engine::GameObject* point = _defaultCameraPoint.get();
  if (!camera) return;
  engine::Tween::Move(camera->transform(), position, duration);
  // Both camera views share the default point's rotation; without that point only the position is
  // tweened.
  if (point) engine::Tween::Rotate(camera->transform(), point->transform()->rotation(), duration);
}

void Player::HandleClothObjectivesDone(bool isLast) {
  if (isLast) {
    MoveCameraTo(accessoryCameraPosition(), _cameraMoveDuration);
    // Holds off input and rotation while the tween owns the camera; EndCameraResetMovement lifts
    // this after the same duration.
    _moving = true;
  }
  if (PlayerHands* hands = _hands.get()) hands->ClearNeedles();
  // Scheduled for garments that are not the last as well, where the camera stays put and _moving
  // was not set here.
  Invoke("EndCameraResetMovement", _cameraMoveDuration);
}

void Player::EndCameraResetMovement() { _moving = false; }

// A level whose last steps resize or iron leaves the camera on their close-up: the accessory step
// brings it to the accessory view as the last adjusted garment does.
void Player::HandleAccessoryStepStarted(bool onCloseUp) {
  if (onCloseUp) HandleClothObjectivesDone(true);
}

void Player::HandleAllObjectivesDone() {
  if (CustomGameView* hud = _gameView.get()) {
    hud->SetRotationOnboarding(false);
    hud->SetZoomOnboarding(false);
  }
  // HandleCharacterRotation writes _nextAngle as an absolute yaw, so it must match the zero
  // rotation tweened to below, or the character would snap back to its old angle once the move
  // ends.
  _nextAngle = 0.0f;
  _rotationTimer = 0.0f;
  // Drops the zoom of the accessory view, so that the next pinch starts from the ending position
  // with a fresh centre.
  ZoomRatio = 0.0f;
  MoveCameraTo(_endingCameraPosition, _cameraMoveDuration);
  if (Character* character = _character.get())
    engine::Tween::Rotate(character->transform(), Vector3::zero(), _cameraMoveDuration).SetEase(engine::Ease::OutCubic);
  _moving = true;
  if (auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->EndLevel();
  Invoke("EndLastCameraResetMovement", _cameraMoveDuration);
}

void Player::EndLastCameraResetMovement() {
  // Set only once the camera has arrived; isPosing depends on it, so the pose cannot be turned
  // before then.
  CustomGameManager::isGameEnding = true;
  _moving = false;
}

// Puts the game flags back to a running level, then reuses the last garment's path to bring the
// camera to the accessory view.
void Player::HandleBackClicked() {
  CustomGameManager::isGameOn = true;
  CustomGameManager::isGameEnding = false;
  HandleClothObjectivesDone(true);
}

// Jumps to the default point at once, without a tween and without touching _moving or the zoom.
void Player::ResetCameraPosition() {
  engine::GameObject* camera = _gameCamera.get();
  engine::GameObject* point = _defaultCameraPoint.get();
  if (camera && point)
    camera->transform()->SetPositionAndRotation(point->transform()->position(), point->transform()->rotation());
}

// The channel reports a missing connection, so its value is inverted: true stops Update.
void Player::OnChangeInternetState(bool noConnected) { _internetActive = !noConnected; }

// ---------------------------------------------------------------- [input]

bool Player::isSelectingAccessory() const {
  Character* character = _character.get();
  if (!character || !character->isAvailable()) return false;
  const Gameplay* step = character->currentGameplay();
  return step && step->action == GameplayAction::Accessory;
}

bool Player::isPosing() const {
  Character* character = _character.get();
  return CustomGameManager::isGameEnding && character && character->isPosing();
}

int Player::CurrentLevel() const {
  GameManager* game = GameManager::Instance();
  // The fallback of 0 equals the index that the hint code tests for as the first level.
  return game ? game->CurrentLevel() : 0;
}

float Player::FrameTime() const { return engine::Time::deltaTime(); }

void Player::HandleInput() {
  Character* character = _character.get();
  const Gameplay* step = character ? character->currentGameplay() : nullptr;
  if (!step) return;
  CharacterInput own(*character);
  // A target set in _inputTarget takes the place of the character, but the step is still read from
  // the character.
  PlayerInputTarget& target = _inputTarget ? *_inputTarget : own;
  switch (step->action) {
    case GameplayAction::Resize: HandleResizeInput(target); break;
    case GameplayAction::Smooth: HandleSmoothInput(target); break;
    case GameplayAction::Adjust: HandleAdjustInput(target); break;
    // Accessory steps get no pointer handling here; turning and zooming during them belong to
    // HandleCharacterRotation.
    default: break;
  }
}

// A press starts at 0 and holding raises _resizePercent by _modificationSpeed per second. The
// gauge gets that value and the garment its complement: at 0.25 the gauge shows 0.25 and
// UpdateClothSize gets 0.75. EndClothSize receives the raw percent, not the complement.
void Player::HandleResizeInput(PlayerInputTarget& target) {
  if (GetMouseButtonDown(0)) {
    target.StartResizeModification();
    _resizePercent = 0.0f;
    _resizing = true;
  } else if (GetMouseButton(0) && _resizing) {
    _resizePercent += _modificationSpeed * FrameTime();
    if (CustomGameView* hud = _gameView.get()) hud->UpdateSizeGauge(_resizePercent);
    target.UpdateClothSize(1.0f - _resizePercent);
    if (_resizePercent >= 1.0f) {
      // Held to the end: validates by itself; the release that follows validates nothing more.
      _resizing = false;
      target.EndClothSize(_resizePercent);
    }
  }
  // Not an else branch, so a press and release within one frame still ends the resize, at 0
  // percent. _resizing keeps the end from being reported twice.
  if (GetMouseButtonUp(0) && _resizing) {
    _resizing = false;
    target.EndClothSize(_resizePercent);
  }
}

void Player::HandleSmoothInput(PlayerInputTarget& target) {
  Vector3 pointer = engine::Input::mousePosition();
  if (GetMouseButtonDown(0)) {
    _touchedPosition = pointer;
    target.StartSmoothModification();
  } else if (GetMouseButton(0)) {
    bool moved = !engine::Mathf::Approximately(pointer.x, _touchedPosition.x) ||
                 !engine::Mathf::Approximately(pointer.y, _touchedPosition.y);
    // While the pointer rests, _touchedPosition is kept, so the next offset is measured from the
    // last point that was handled.
    if (moved) {
      float depth = 0.0f;
      if (engine::Camera* main = engine::Camera::main()) depth = std::fabs(main->transform()->position().z);
      // Both axes are divided by the width, so a pixel counts the same in either direction.
      // Scaling by the camera's distance from depth 0 makes the drag keep pace on screen: 108
      // pixels on a 1080-wide screen, at speed 1 and depth 3, give 0.3. Without a main camera the
      // offset is zero.
      Vector3 offset = (pointer - _touchedPosition) / ScreenWidth() * _smoothSpeed * depth;
      _touchedPosition = pointer;
      target.DoSmoothModification(offset);
    }
  }
  if (GetMouseButtonUp(0)) target.EndSmoothModification();
}

void Player::HandleAdjustInput(PlayerInputTarget& target) {
  Vector3 pointer = engine::Input::mousePosition();
  if (GetMouseButtonDown(0)) {
    // The target may refuse a press, for instance by returning false for a spot it cannot adjust;
    // dragging and release are then ignored until a press is accepted.
    if (target.StartAdjustModification(pointer.x, pointer.y)) _adjustActive = true;
    _startPosition = _touchedPosition = pointer;
  } else if (GetMouseButton(0) && _adjustActive) {
    // Unlike smoothing, adjusting receives the pointer's absolute screen position, not a
    // difference.
    target.DoAdjustModification(Vector2(pointer.x, pointer.y));
  }
  if (GetMouseButtonUp(0) && _adjustActive) {
    target.EndAdjustModification();
    _adjustActive = false;
  }
}

// ---------------------------------------------------------------- [rotation and zoom]

void Player::HandleCharacterRotation() {
  // Leaving here while _moving keeps the rotation written below from fighting the tween that turns
  // the character.
  if (_moving || !(isSelectingAccessory() || isPosing())) return;
  // T with the left button pans the view in HandleCameraZoom, so a drag with T held must not turn
  // the character as well.
  const bool keyT = engine::Input::GetKey(engine::KeyCode::T);
  const Vector3 pointer = engine::Input::mousePosition();
  const float dt = FrameTime();

  if (GetMouseButtonDown(0) && !keyT) {
    bool overUI = CustomTools::IsOverUI();
    // A press on the UI starts a rotation only on one of the two arrows; other controls keep their
    // press to themselves.
    if (!overUI || CustomTools::IsOverUI(kArrowLeftName) || CustomTools::IsOverUI(kArrowRightName)) {
      // The early return above skips the update at the end of this method, so the stored pointer
      // may be old; refreshing it here prevents a jump on the first frame of the drag.
      _previousMousePosition = pointer;
      // On the very first level the first rotation dismisses the rotation hint for good, unless
      // the zoom hint is open.
      CustomGameView* hud = _gameView.get();
      if (CurrentLevel() == 0 && !_rotationPerformed && !(hud && hud->IsZoomOnboardingOpened())) {
        if (hud) hud->SetRotationOnboarding(false);
        _rotationPerformed = true;
      }
      _isRotationAvailable = true;
      if (hud) hud->SetRotationOnboarding(false);
    }
  }

  if (_isRotationAvailable && GetMouseButton(0) && !keyT) {
    bool hasChange = true;
    float change = 0.0f;
    // Over the UI, or with more than one finger down, only the arrows turn the character, so a
    // pinch does not spin it.
    if (CustomTools::IsOverUI() || engine::Input::touchCount() > 1) {
      if (CustomTools::IsOverUI(kArrowLeftName)) change = -kButtonRotationSpeed * dt;
      else if (CustomTools::IsOverUI(kArrowRightName)) change = kButtonRotationSpeed * dt;
      else hasChange = false;
    } else {
      float movement = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).deltaPosition.x
                                                       : pointer.x - _previousMousePosition.x;
      // The turn depends on the share of the screen width covered, not on pixels: a drag over half
      // the width gives half of kSwipeRotation. It is subtracted from the yaw, so dragging right
      // lowers the angle.
      change = kSwipeRotation * movement / ScreenWidth();
    }
    if (hasChange) {
      _diffAngle = change;
      _nextAngle -= change;
      // A timer at 1 keeps the glide off while the character is being turned; the release sets it
      // to 0 and so starts it.
      _rotationTimer = 1.0f;
    }
  }

  // A release over the UI, such as on an arrow, starts no glide, so arrow turns stop at once.
  if (GetMouseButtonUp(0) && !keyT && _isRotationAvailable && !CustomTools::IsOverUI()) {
    _rotationTimer = 0.0f;
    _isRotationAvailable = false;
  }

  if (engine::Input::touchCount() > 0) HandleMobileCameraZoom();

  // The glide: the last frame's turn fades linearly to nothing over 0.5 s.
  if (_rotationTimer < 1.0f) {
    // With a last turn of 4 degrees and a 0.05 s frame, the timer goes from 0 to 0.1 and the first
    // glide step is 3.6 degrees.
    _rotationTimer += 2.0f * dt;
    _nextAngle -= _diffAngle * (1.0f - Clamp01(_rotationTimer));
  }

  if (Character* character = _character.get())
    character->transform()->SetRotation(engine::Quaternion::Euler(0.0f, _nextAngle, 0.0f));
  // Must come last: the swipe above needs the position of the frame before.
  _previousMousePosition = pointer;
}

// Picks a zoom centre by casting a ray through the screen point and clamping the hit to the camera
// limits; depth is left as hit. Returns false and changes nothing when there is no main camera or
// the ray misses. Callers choose minY, the lowest centre height allowed.
bool Player::StartZoomAt(Vector2 screenPoint, float minY) {
  engine::Camera* main = engine::Camera::main();
  if (!main) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(main->ScreenPointToRay(screenPoint), &hit, engine::Physics::kInfinity,
                                engine::Physics::kAllLayers))
    return false;
  Vector3 p(Clamp(hit.point.x, -kCameraLimitX, kCameraLimitX), Clamp(hit.point.y, minY, kCameraLimitMaxY), hit.point.z);
  // At ratio 0 the camera sits on its base, so the centre can be replaced unseen. Once zoomed in,
  // the old centre stays in use, because swapping it would make the camera jump.
  if (ZoomRatio == 0.0f) {
    _zoomCenter = p;
    _zoomCenterReorderRatio = 1.0f;
  } else {
    _zoomCenterReorderRatio = 0.0f;
  }
  _newZoomCenter = p;
  _isZoomAvailable = true;
  return true;
}

// Goes from the base towards the zoom centre by ZoomRatio: a base height of 1, a centre height of
// 2 and a ratio of 0.25 give 1.25. The base is the accessory view during that step and the ending
// view otherwise.
void Player::PlaceZoomedCamera() {
  engine::GameObject* camera = _gameCamera.get();
  if (!camera) return;
  Vector3 base = isSelectingAccessory() ? accessoryCameraPosition() : _endingCameraPosition;
  camera->transform()->SetPosition(base + (_zoomCenter - base) * Clamp01(ZoomRatio));
}

void Player::HandleMobileCameraZoom() {
  // Needs exactly two fingers; a third one suspends the zoom.
  if (engine::Input::touchCount() != 2) return;
  const engine::Touch a = engine::Input::GetTouch(0);
  const engine::Touch b = engine::Input::GetTouch(1);
  const bool overUI = TouchOverUI(a) || TouchOverUI(b);
  const float distance = Vector2::Distance(a.position, b.position);

  if (a.phase == engine::TouchPhase::Began || b.phase == engine::TouchPhase::Began) {
    if (!overUI && StartZoomAt((a.position + b.position) * 0.5f, 0.0f)) {
      // On the very first level the first pinch dismisses the zoom hint for good, unless the
      // rotation hint is open.
      CustomGameView* hud = _gameView.get();
      if (CurrentLevel() == 0 && !_zoomPerformed && !(hud && hud->IsRotationOnboardingOpened())) {
        if (hud) hud->SetZoomOnboarding(false);
        _zoomPerformed = true;
      }
    }
  } else if (_isZoomAvailable) {
    // Once a finger lifts, another touch has to begin, away from the UI and over something the ray
    // hits, before zooming resumes.
    if (TouchFinished(a) || TouchFinished(b)) {
      _isZoomAvailable = false;
    } else if (!overUI) {
      const float moveX = a.deltaPosition.x + b.deltaPosition.x;
      const float moveY = a.deltaPosition.y + b.deltaPosition.y;
      // Half the summed deltas is the mean movement of the two fingers. Subtracting it moves the
      // centre against the fingers, so the scene appears to follow them.
      _zoomCenter.x = Clamp(_zoomCenter.x - moveX * 0.5f / ScreenWidth() * kPanZoomSpeed, -kCameraLimitX, kCameraLimitX);
      _zoomCenter.y = Clamp(_zoomCenter.y - moveY * 0.5f / ScreenHeight() * kPanZoomSpeed, 0.0f, kCameraLimitMaxY);
      _newZoomCenter = _zoomCenter;

      // Spreading the fingers gives a positive change: from 300 to 408 pixels on a 1080-wide
      // screen it is 0.1 times kPinchZoomSpeed.
      const float c = (distance - _pinchDistance) / ScreenWidth() * kPinchZoomSpeed;
      ZoomRatio = Clamp(ZoomRatio + c, 0.0f, kMaxZoomRatio);

      const float e = Clamp01(_zoomCenterReorderRatio);
      _zoomCenter = _zoomCenter + (_newZoomCenter - _zoomCenter) * e;
      if (c > 0.0f) _zoomCenterReorderRatio += FrameTime();

      PlaceZoomedCamera();
    }
  }
  // Recorded in the starting frame, and also while a finger is over the UI, so the next change
  // covers one frame only and the zoom does not leap.
  _pinchDistance = distance;
}

// Mouse counterpart of the pinch: a horizontal drag with the middle button changes ZoomRatio, and
// T with the left button pans. Both measure from _previousMousePosition, which
// HandleCharacterRotation overwrites as it ends, so they see movement only if they run before that
// write.
void Player::HandleCameraZoom() {
  const Vector3 pointer = engine::Input::mousePosition();
  if (GetMouseButtonDown(2)) {
    StartZoomAt(Vector2(pointer.x, pointer.y), kCameraLimitMinY);
  } else if (GetMouseButton(2) && _isZoomAvailable) {
    const float c = (pointer.x - _previousMousePosition.x) / ScreenWidth() * kPinchZoomSpeed;
    ZoomRatio = Clamp(ZoomRatio + c, 0.0f, kMaxZoomRatio);
    PlaceZoomedCamera();
  }
  if (GetMouseButtonUp(2)) _isZoomAvailable = false;

  if (engine::Input::GetKey(engine::KeyCode::T) && GetMouseButton(0)) {
    // Panning slows as the zoom grows: at a ratio of 0.75 a quarter of kPanZoomSpeed is left.
    const float keep = (1.0f - ZoomRatio) * kPanZoomSpeed;
    _zoomCenter.x = Clamp(_zoomCenter.x - (pointer.x - _previousMousePosition.x) / ScreenWidth() * keep, -kCameraLimitX,
                          kCameraLimitX);
    _zoomCenter.y = Clamp(_zoomCenter.y - (pointer.y - _previousMousePosition.y) / ScreenHeight() * keep,
                          kCameraLimitMinY, kCameraLimitMaxY);
    _newZoomCenter = _zoomCenter;
    PlaceZoomedCamera();
  }
  _isZoomPanAvailable = engine::Input::GetKey(engine::KeyCode::T);
}
