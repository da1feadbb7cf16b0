#pragma once
// Player: the one input component of a level scene. Every frame it reads the finger (finger 0, which
// the mouse's left button also drives) and turns it into the operations of Character's current step:
// drags on adjust anchors, iron strokes, a held press for resizing. In the accessory step and the end
// pose it turns the model about its vertical axis instead, and two fingers zoom and pan the gameplay
// camera. It moves the gameplay camera between the level's views (accessory view after the last
// adjust cloth, ending view after validation) and ends the level through the game manager when
// Character reports that the dressing is over.
//
// Frame: nothing while the connection is reported lost; rotation and zoom; then gameplay input while
// the game is on, no camera move runs and Character is available.
//
// Sections: [lifecycle] [camera moves] [input] [rotation and zoom] [read-only state] [designer fields]
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/services/BoolEventSO.h"

namespace engine {
class GameObject;
class VirtualCamera;
}  // namespace engine
class Character;
class CustomGameView;
class PlayerHands;

// The step operations the finger drives: Character's own, unless something is put in between
// (Player::SetInputTarget: a recorder in tests, a replay tool).
class PlayerInputTarget {
 public:
  virtual ~PlayerInputTarget() = default;
  virtual void StartResizeModification() = 0;
  virtual void UpdateClothSize(float percent) = 0;
  virtual void EndClothSize(float percent) = 0;
  virtual void StartSmoothModification() = 0;
  virtual void DoSmoothModification(engine::Vector3 offset) = 0;
  virtual void EndSmoothModification() = 0;
  virtual bool StartAdjustModification(float screenX, float screenY) = 0;
  virtual void DoAdjustModification(engine::Vector2 screenPoint) = 0;
  virtual void EndAdjustModification() = 0;
};

class Player : public engine::Component {
  ATELIER_OBJECT(Player, engine::Component)
 public:
  static constexpr float kMaxZoomRatio = 0.5f;
  static constexpr float kCameraLimitX = 1.5f;
  static constexpr float kCameraLimitMinY = -0.75f;
  static constexpr float kCameraLimitMaxY = 5.0f;
  static constexpr float kPinchZoomSpeed = 4.0f;
  static constexpr float kPanZoomSpeed = 8.0f;
  static constexpr const char* kArrowLeftName = "ArrowLeft";
  static constexpr const char* kArrowRightName = "ArrowRight";
  // Offset of the accessory camera view from the default camera point.
  static constexpr float kAccessoryOffsetX = 0.4f;
  static constexpr float kAccessoryOffsetY = 0.3f;
  static constexpr float kAccessoryOffsetZ = -1.0f;
  // Degrees per second of the on-screen rotate buttons; degrees per full-width swipe.
  static constexpr float kButtonRotationSpeed = 180.0f;
  static constexpr float kSwipeRotation = 360.0f;

  // Current zoom amount shared by all players: 0 = none, at most kMaxZoomRatio.
  static inline float ZoomRatio = 0.0f;

  // ---- [lifecycle]
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- [camera moves]
  // Character: all objectives of one adjust cloth are done (isLast: it was the last one).
  void HandleClothObjectivesDone(bool isLast);
  void HandleAccessoryStepStarted(bool onCloseUp);
  // Character: the accessory step was validated; the camera goes to the ending view and the level ends.
  void HandleAllObjectivesDone();
  // Back from the end screen to the accessory step (EndScreenshot::OnBackClicked).
  void HandleBackClicked();
  // Puts the gameplay camera at the default camera point at once.
  void ResetCameraPosition();
  // The connectivity channel: input is ignored while there is no connection.
  void OnChangeInternetState(bool noConnected);
  // Delayed-call targets (after _cameraMoveDuration).
  void EndCameraResetMovement();
  void EndLastCameraResetMovement();

  // ---- [input]
  void HandleInput();
  // Sends the step operations to `target` instead of _character (not owned; null: back to it).
  void SetInputTarget(PlayerInputTarget* target) { _inputTarget = target; }

  // ---- [rotation and zoom]
  void HandleCharacterRotation();
  // Two-finger pinch and pan; only with exactly two touches.
  void HandleMobileCameraZoom();
  // Middle-button zoom and T + left-button pan, for desktop testing (the frame loop does not call it).
  // Movements are measured from the pointer position the rotation keeps from the previous frame.
  void HandleCameraZoom();

  // ---- [read-only state] (the autoplay bot and tests read these)
  bool isSelectingAccessory() const;
  bool isPosing() const;
  float resizePercent() const { return _resizePercent; }
  bool resizing() const { return _resizing; }
  bool moving() const { return _moving; }
  bool adjustActive() const { return _adjustActive; }
  float modificationSpeed() const { return _modificationSpeed; }
  float nextAngle() const { return _nextAngle; }
  float rotationTimer() const { return _rotationTimer; }
  bool rotationAvailable() const { return _isRotationAvailable; }
  bool zoomAvailable() const { return _isZoomAvailable; }
  engine::Vector3 zoomCenter() const { return _zoomCenter; }
  bool rotationPerformed() const { return _rotationPerformed; }
  bool zoomPerformed() const { return _zoomPerformed; }
  bool internetActive() const { return _internetActive; }
  // Camera positions of the accessory and ending views.
  engine::Vector3 accessoryCameraPosition() const;
  engine::Vector3 endingCameraPosition() const { return _endingCameraPosition; }
  PlayerHands* hands() const { return _hands.get(); }

  // ---- [designer fields]
  engine::Ref<Character> _character;
  float _cameraMoveDuration = 1.0f;  // seconds, every camera move made here
  engine::Ref<engine::GameObject> _gameCamera;
  engine::Ref<engine::GameObject> _defaultCameraPoint;  // home position and orientation of the camera
  float _modificationSpeed = 0.5f;  // fraction per second of a held resize press
  float _smoothSpeed = 1.0f;        // scale of iron strokes
  // The no-connection channel of the connectivity watcher (true = no connection): it reaches
  // OnChangeInternetState, which sets _internetActive; touches count only while it is set.
  engine::Ref<BoolEventSO> _noConnectionEvent;
  bool _internetActive = true;
  // Kept for the designers; not used.
  engine::AnimationCurve _modificationCurveAcceleration;
  float _modificationSpeedAcceleration = 0.0f;
  engine::AnimationCurve _rotationCurve;
  float _acceleration = 0.0f;

 private:
  void HandleResizeInput(PlayerInputTarget& target);
  void HandleSmoothInput(PlayerInputTarget& target);
  void HandleAdjustInput(PlayerInputTarget& target);
  // Starts a zoom at the middle of the screen point (shared by the pinch and the mouse zoom); the
  // hit point's y is clamped to [minY, kCameraLimitMaxY].
  bool StartZoomAt(engine::Vector2 screenPoint, float minY);
  void PlaceZoomedCamera();
  void MoveCameraTo(engine::Vector3 position, float duration);
  int CurrentLevel() const;
  float FrameTime() const;

  bool _moving = false;
  float _resizePercent = 0.0f;
  bool _resizing = false;
  engine::Vector3 _startPosition;
  engine::Vector3 _touchedPosition;
  bool _adjustActive = false;
  engine::Vector3 _previousMousePosition;
  float _nextAngle = 0.0f;
  float _rotationTimer = 1.0f;
  float _diffAngle = 0.0f;
  engine::Vector3 _endingCameraPosition;
  bool _isRotationAvailable = false;
  bool _isZoomAvailable = false;
  bool _isZoomPanAvailable = false;
  engine::Vector3 _zoomCenter;
  engine::Vector3 _newZoomCenter;
  float _zoomCenterReorderRatio = 0.0f;
  float _pinchDistance = 0.0f;
  bool _rotationPerformed = false;
  bool _zoomPerformed = false;
  engine::Ref<PlayerHands> _hands;
  engine::Ref<CustomGameView> _gameView;  // the HUD, found on creation
  engine::Ref<engine::VirtualCamera> _virtualCamera;  // on _gameCamera; kept, not used further
  PlayerInputTarget* _inputTarget = nullptr;
  bool _subscribed = false;
};
