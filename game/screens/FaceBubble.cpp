/*
 * Each Update tests the face point against the main camera and calls SetActive only when the
 * answer changes. LateUpdate refits the close-up camera while the bubble shows. Hiding works
 * through the group's alpha and the camera's enabled flag and leaves the game object alone, so
 * Update can still bring the bubble back.
 */
#include "game/screens/FaceBubble.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/state/CustomGameManager.h"  // isGameOn

ATELIER_REFLECT(FaceBubble) {
  b.Field("_camera", &FaceBubble::_camera)
      .Field("_position", &FaceBubble::_position)
      .Field("_referencePoint", &FaceBubble::_referencePoint)
      .Field("_window", &FaceBubble::_window);
}

void FaceBubble::Awake() {
  // Looked up before SetActive, which needs the group to set its alpha.
  _group = GetComponent<engine::CanvasGroup>();
  SetActive(false);
}

void FaceBubble::Start() {
  engine::Camera* camera = _camera.get();
  if (!camera) return;
  engine::Transform* t = camera->transform();
  // Detached first, so the position and scale set next are world values.
  t->SetParent(nullptr);
  t->SetPositionAndRotation(_position, engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3(1, 1, 1));
}

bool FaceBubble::IsOutOfView(engine::Vector3 p) { return p.z <= 0 || p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1; }

void FaceBubble::Update() {
  bool show = false;
  if (CustomGameManager::isGameOn)
    if (engine::Camera* main = engine::Camera::main())
      show = IsOutOfView(main->WorldToViewportPoint(_referencePoint));
  if (show != _shown) SetActive(show);
}

void FaceBubble::LateUpdate() {
  if (_shown) FitCameraToWindow();
}

void FaceBubble::SetActive(bool active) {
  _shown = active;
  if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(active ? 1.0f : 0.0f);
  if (engine::Camera* camera = _camera.get()) {
    // Fitted before it is enabled, so the camera does not start drawing with an outdated
    // rectangle.
    if (active) FitCameraToWindow();
    camera->SetEnabled(active);
  }
}

void FaceBubble::FitCameraToWindow() {
  engine::Camera* camera = _camera.get();
  const engine::RectTransform* window = _window ? _window.get() : dynamic_cast<engine::RectTransform*>(transform());
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  if (!camera || !window || width <= 0 || height <= 0) return;
  // Pixels become fractions of the screen: a window 200 wide at x 100 on a screen 1000 wide gives
  // x 0.1 and width 0.2.
  const engine::Rect pixels = window->screenRect();
  camera->SetRect(engine::Rect(pixels.x / width, pixels.y / height, pixels.width / width, pixels.height / height));
}
