/*
 * Takes pictures by pointing a camera at a temporary target, rendering it once and copying the
 * backend's pixels into a new Texture. RenderCamera borrows the caller's camera and relies on a
 * scope guard to put its settings back, then hands the reading to ReadTarget. ReadScreen does the
 * same read without a target. Both readers return null as soon as ReadPixels fails, before a
 * texture is made.
 */
#include "engine/render/Capture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine::Capture {

namespace {

// The camera's target, clears and the active target, given back when the capture ends.
class CameraState {
 public:
  explicit CameraState(Camera& camera)
      : camera_(camera),
        target_(camera.targetTexture()),
        flags_(camera.clearFlags()),
        background_(camera.backgroundColor()),
        active_(RenderTexture::active()) {}
  ~CameraState() {
    camera_.SetTargetTexture(target_);
    camera_.SetClearFlags(flags_);
    camera_.SetBackgroundColor(background_);
    RenderTexture::SetActive(active_);
  }
  // A copy would restore the same camera a second time.
  CameraState(const CameraState&) = delete;
  CameraState& operator=(const CameraState&) = delete;

 private:
  Camera& camera_;
  // Held as plain pointers, so the camera's former target and the active one must outlive the
  // capture.
  RenderTexture* target_;
  CameraClearFlags flags_;
  Color background_;
  RenderTexture* active_;
};

}  // namespace

std::unique_ptr<Texture> RenderCamera(Camera& camera, int width, int height, TextureFormat format,
                                      std::optional<Color> background) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Declared before the temporary target, so it is destroyed after it, and its restore is the last
  // thing to happen on the way out.
  CameraState restore(camera);
  RenderTexture target(width, height, 24, RenderTextureFormat::ARGB32);
  camera.SetTargetTexture(&target);
  if (background) {
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(*background);
  }
  camera.Render();
  // A null picture is not returned early: the detach and release below run either way.
  std::unique_ptr<Texture> picture = ReadTarget(target, format);
  // The camera must let go of the local target before it is released and goes out of scope.
  camera.SetTargetTexture(nullptr);
  target.Release();
  return picture;
}

std::unique_ptr<Texture> ReadTarget(RenderTexture& target, TextureFormat format) {
  const int width = target.width(), height = target.height();
  // Four bytes per texel, widened before multiplying so large sizes do not overflow int: 1920 by
  // 1080 needs 8,294,400 bytes.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (!Rendering::backend().ReadPixels(&target, 0, 0, width, height, rgba.data())) return nullptr;
  auto picture = std::make_unique<Texture>();
  picture->SetFormat(format);
  picture->SetPixels(width, height, std::move(rgba));
  return picture;
}

std::unique_ptr<Texture> ReadScreen() {
  const int w = std::max(1, engine::Screen::width()), h = std::max(1, engine::Screen::height());
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // A null target selects the screen.
  if (!Rendering::backend().ReadPixels(nullptr, 0, 0, w, h, rgba.data())) return nullptr;
  // The screen's alpha is the blend's bookkeeping, not transparency: the picture is opaque.
  auto shot = std::make_unique<Texture>();
  shot->SetFormat(TextureFormat::RGB24);
  shot->SetPixels(w, h, std::move(rgba));
  return shot;
}

}  // namespace engine::Capture
