/*
 * Turns the camera's lens settings, viewport rect and transform into matrices and point
 * conversions, and keeps the render module's list of enabled cameras. The size of the target feeds
 * pixelRect, which feeds aspect and then the projection. Screen conversions go through viewport
 * space, so the rect is applied in one place. Nothing derived is cached: each call recomputes from
 * the current fields, transform and target size, so setters need no invalidation step.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/internal/RenderModule.h"

namespace engine {

ATELIER_REFLECT_ENUM(CameraClearFlags) {
  e.Value("Skybox", CameraClearFlags::Skybox)
      .Value("SolidColor", CameraClearFlags::SolidColor)
      .Value("Depth", CameraClearFlags::Depth)
      .Value("Nothing", CameraClearFlags::Nothing);
}

// aspect_ is not listed, so a value given to SetAspect is not among the reflected fields.
ATELIER_REFLECT(Camera) {
  b.Field("fieldOfView", &Camera::fieldOfView_)
      .Field("nearClipPlane", &Camera::near_)
      .Field("farClipPlane", &Camera::far_)
      .Field("orthographic", &Camera::orthographic_)
      .Field("orthographicSize", &Camera::orthographicSize_)
      .Field("rect", &Camera::rect_)
      .Field("depth", &Camera::depth_)
      .Field("cullingMask", &Camera::cullingMask_)
      .Field("clearFlags", &Camera::clearFlags_)
      .Field("backgroundColor", &Camera::background_)
      .Field("targetTexture", &Camera::target_);
}

Camera::Camera() = default;
// Also here: a component deleted without its OnDisable must not stay listed.
Camera::~Camera() {
  // Find may give null, in which case there is no list to leave. Erasing a camera that OnDisable
  // already took out does nothing.
  if (internal::RenderModule* m = internal::RenderModule::Find()) std::erase(m->cameras, this);
}

// Appending keeps the list in enabling order, which main and allCameras rely on; enabling a camera
// again moves it to the end.
void Camera::OnEnable() { internal::RenderModule::Get().cameras.push_back(this); }

void Camera::OnDisable() {
  if (internal::RenderModule* m = internal::RenderModule::Find()) std::erase(m->cameras, this);
}

Camera* Camera::main() {
  internal::RenderModule* m = internal::RenderModule::Find();
  if (!m) return nullptr;
  for (Camera* c : m->cameras)
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (internal::RenderModule* m = internal::RenderModule::Find())
    for (Camera* c : m->cameras)
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

void Camera::SetTargetTexture(RenderTexture* target) { target_.Reset(target); }

// ---------------------------------------------------------------- sizes

int Camera::targetWidth() const { return target_ ? target_->width() : Screen::width(); }
int Camera::targetHeight() const { return target_ ? target_->height() : Screen::height(); }

// A rect with xMin -0.25 and xMax 0.75 on an 800 pixel wide target gives x 0 and width 600. One
// wholly outside the target collapses to zero size, which aspect and ScreenToViewportPoint guard
// against.
Rect Camera::pixelRect() const {
  float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
  // The viewport rect is clipped to the target, as a GPU viewport would be.
  float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
  float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
  return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// Rounds to the nearest pixel, halves upwards: half of an 801 pixel target is 400.5 and gives 401.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// An aspect above 0 set by hand wins over the rect. With zero height it falls back to 1 and avoids
// the division.
float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  Rect pr = pixelRect();
  return pr.height > 0.0f ? pr.width / pr.height : 1.0f;
}

// ---------------------------------------------------------------- matrices

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  // The vertical half-size is fixed and the width follows the aspect: size 5 at aspect 2 spans
  // -10..10 by -5..5.
  if (orthographic_) return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_, near_, far_);
  return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

// Uses unit scale, so a scaled transform does not stretch the view and this stays the inverse of
// worldToCameraMatrix.
Matrix4x4 Camera::cameraToWorldMatrix() const {
  return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The inverse of a rotation and a translation: transposed rotation, rotated negative position.
  Matrix4x4 r = Matrix4x4::Rotate(transform()->rotation()).transpose();
  // The position must be rotated before it is negated into the last column. An unrotated camera at
  // z -10 gets +10 there, so the world origin lies 10 units in front.
  Vector3 t = r.MultiplyVector(transform()->position());
  r.m[0][3] = -t.x;
  r.m[1][3] = -t.y;
  r.m[2][3] = -t.z;
  return r;
}

// ---------------------------------------------------------------- conversions

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = worldToCameraMatrix().MultiplyPoint3x4(world);
  Vector4 clip = projectionMatrix() * Vector4(c, 1.0f);
  float w = clip.w;
  // Keeps the divide finite for a point in the plane of a perspective camera, where w reaches 0;
  // the result is then huge or centred, not NaN.
  if (std::fabs(w) < 1e-20f) w = 1e-20f;
  // Maps -1..1 to 0..1, so a point on the view axis lands at 0.5. z is the camera-space distance,
  // not the clip depth, because ViewportToWorldPoint needs it to go back.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, c.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect pr = pixelRect();
  return {pr.x + v.x * pr.width, pr.y + v.y * pr.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect pr = pixelRect();
  // Undoes ViewportToScreenPoint: with the rect at x 400 and width 400, screen x 600 gives 0.5. An
  // axis of zero size gives 0.
  return {pr.width != 0 ? (s.x - pr.x) / pr.width : 0.0f, pr.height != 0 ? (s.y - pr.y) / pr.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Inverts the projection by hand, without a matrix inverse. In perspective the half-height grows
// with depth: at 60 degrees, aspect 2 and z 10, viewport (1, 1) becomes about (11.55, 5.77, 10) in
// camera space.
Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
  float a = aspect();
  Vector3 c;
  if (orthographic_) {
    c = {nx * orthographicSize_ * a, ny * orthographicSize_, v.z};
  } else {
    float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    c = {nx * v.z * t * a, ny * v.z * t, v.z};
  }
  return cameraToWorldMatrix().MultiplyPoint3x4(c);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// The incoming z is ignored, since the ray starts on the near plane. Perspective rays fan out from
// the camera's position; orthographic ones are parallel and differ only in origin.
Ray Camera::ViewportPointToRay(Vector3 v) const {
  Vector3 onNear = ViewportToWorldPoint({v.x, v.y, near_});
  if (orthographic_) return Ray(onNear, transform()->forward());
  return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

// ---------------------------------------------------------------- drawing

void Camera::Render() {
  internal::RenderModule& m = internal::RenderModule::Get();
  RenderBackend& b = *m.backend();
  // The description is built into the module's single slot, which every direct Render call reuses,
  // and must be complete before DrawCamera reads it. The backend's wantsItems is passed on to the
  // builder.
  m.builder.BuildCamera(m.single, *this, b.wantsItems());
  b.DrawCamera(m.single);
}

}  // namespace engine
