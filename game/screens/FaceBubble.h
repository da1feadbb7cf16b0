#pragma once
// FaceBubble: a close-up of the character's face in a bubble on screen, shown whenever the face is
// out of the main camera's view while the level is played (the camera framing the shoes, say), so
// the player still sees the reactions. The close-up camera is authored below the bubble and stands
// on its own in the world from the start; it draws into the bubble's window, and only while the
// bubble shows.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace engine

class FaceBubble : public engine::Component {
  ATELIER_OBJECT(FaceBubble, engine::Component)
 public:
  // Finds its group; hidden.
  void Awake() override;
  // Detaches the close-up camera and places it at _position, unrotated, at unit scale.
  void Start() override;
  // Shown exactly while the game is on and the face is out of the main camera's view.
  void Update() override;
  // The close-up follows the window's place on screen.
  void LateUpdate() override;

  // Alpha 1 or 0; the close-up camera draws only while shown.
  void SetActive(bool active);
  bool shown() const { return _shown; }

  // Whether a viewport point of the main camera (z: its distance in front) is out of view: outside
  // 0..1 on either axis, or not in front of the camera (a point behind it can project inside).
  static bool IsOutOfView(engine::Vector3 viewportPoint);

  // ---- designer fields
  engine::Ref<engine::Camera> _camera;           // the close-up camera
  engine::Vector3 _position;                     // its world position
  engine::Vector3 _referencePoint;               // the face, in the world
  engine::Ref<engine::RectTransform> _window;    // where the close-up shows; the bubble's rect without one

 private:
  void FitCameraToWindow();

  engine::Ref<engine::CanvasGroup> _group;
  bool _shown = false;
};
