#pragma once
// Camera: renders the renderers of its culling mask into the screen or a target texture. The view
// looks along the camera's +z (its transform's forward), y up, left-handed.
//
// Spaces: screen points are pixels with the origin at the bottom-left of the camera's target (the
// window when there is none), y up; viewport points run 0..1 over the camera's rect; the z of a
// screen or viewport point is the distance in world units in front of the camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
ATELIER_ENUM(CameraClearFlags)

class Camera : public Component {
  ATELIER_OBJECT(Camera, Component)
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera (in the order they were enabled) whose object has the tag
  // "MainCamera"; null when there is none.
  static Camera* main();
  // Every enabled camera of an active object, in the order they were enabled.
  static std::vector<Camera*> allCameras();

  // ---- projection
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool v) { orthographic_ = v; }
  float orthographicSize() const { return orthographicSize_; }  // half the view height
  void SetOrthographicSize(float v) { orthographicSize_ = v; }
  // Width over height of the pixel rect, unless set (ResetAspect goes back to that).
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0.0f; }

  // ---- where it draws
  // Viewport rect (0..1) within the target.
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  // The rect in pixels of the target (the screen without a target).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Size of what it draws into: its target, else the screen.
  int targetWidth() const;
  int targetHeight() const;
  RenderTexture* targetTexture() const { return target_.get(); }
  void SetTargetTexture(RenderTexture* target);

  // Lower depths draw first.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  // Bit i set: objects of layer i are drawn. -1: every layer.
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }

  // ---- matrices
  Matrix4x4 projectionMatrix() const;
  // World to the camera's space (x right, y up, z forward); no scale.
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  // ---- conversions
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the point (orthographic: along the forward axis).
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3(screen.x, screen.y, 0.0f)); }
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Describes and draws now, into the target texture (the screen without one) through the render
  // backend, whether or not the camera is enabled; no UI overlay.
  void Render();

  // Register with the render phase and Camera::main.
  void OnEnable() override;
  void OnDisable() override;

 private:
  float fieldOfView_ = 60.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float aspect_ = 0.0f;  // 0: from the pixel rect
  Rect rect_{0, 0, 1, 1};
  float depth_ = 0.0f;
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_{0.19f, 0.3f, 0.47f, 1.0f};
  Ref<RenderTexture> target_;
};

}  // namespace engine
