// The null backend (engine/render/null/NullBackend.h).
#include "engine/render/null/NullBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Camera.h"

namespace engine {

namespace {
// Clamps before scaling, so 1.7 gives 255 and can't wrap around; 0.5 scales to 127.5 and rounds to
// 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Finds or makes the storage for a target, with null meaning the screen. An entry whose owner is
// gone is replaced, so a new target under the same id doesn't inherit old pixels.
NullBackend::Surface& NullBackend::SurfaceFor(RenderTexture* target, int width, int height) {
  Surface* s = &screen_;
  if (target) {
    auto it = targets_.find(target->GetInstanceID());
    if (it == targets_.end() || !it->second.owner) {
      it = targets_.insert_or_assign(target->GetInstanceID(), Surface{}).first;
      it->second.owner.Reset(target);
    }
    s = &it->second;
  }
  if (s->width != width || s->height != height) {
    // New storage starts transparent black, as a fresh GPU target would.
    s->width = std::max(0, width);
    s->height = std::max(0, height);
    s->rgba.assign(static_cast<size_t>(s->width) * static_cast<size_t>(s->height) * 4, 0);
    // Waiting fills were clamped to the old size and could write outside the new storage.
    s->pending.clear();
  }
  return *s;
}

void NullBackend::DrawFrame(const FrameDescription& frame) {
  // Sizes the screen even when no camera draws to it.
  SurfaceFor(nullptr, frame.screenWidth, frame.screenHeight);
  for (const CameraFrame& camera : frame.cameras) Clear(camera);
  lastFrame_ = frame;  // into the storage of the frame before: a steady frame allocates nothing
}

void NullBackend::DrawCamera(const CameraFrame& camera) {
  Clear(camera);
  lastCamera_ = camera;
}

void NullBackend::Clear(const CameraFrame& camera) {
  ++renderedCameras_;
  Surface& s = SurfaceFor(camera.target, camera.targetWidth, camera.targetHeight);
  // The other modes keep the earlier pixels. The surface has been made and sized by now, and the
  // camera counted.
  if (camera.clearFlags != CameraClearFlags::SolidColor && camera.clearFlags != CameraClearFlags::Skybox) return;
  Fill fill;
  // Clamps both edges, not the width: x = -10 with width 50 on a 100 pixel surface fills columns 0
  // to 39.
  fill.x0 = std::clamp(camera.x, 0, s.width);
  fill.x1 = std::clamp(camera.x + camera.width, 0, s.width);
  fill.y0 = std::clamp(camera.y, 0, s.height);
  fill.y1 = std::clamp(camera.y + camera.height, 0, s.height);
  if (fill.x0 >= fill.x1 || fill.y0 >= fill.y1) return;
  const Color& c = camera.background;
  const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  std::memcpy(fill.px, px, 4);
  // A clear of the whole surface makes every earlier one moot.
  if (fill.x0 == 0 && fill.y0 == 0 && fill.x1 == s.width && fill.y1 == s.height) s.pending.clear();
  // Caps the list for surfaces that nobody reads: a seventeenth fill first writes out the sixteen
  // before it.
  if (s.pending.size() >= 16) Resolve(s);
  s.pending.push_back(fill);
}

// Applies the fills in drawing order, so later ones win. Each writes its first row pixel by pixel
// and copies that row to the rest. Clear queues only non-empty fills within the surface, which the
// indexing here relies on.
void NullBackend::Resolve(Surface& s) {
  for (const Fill& f : s.pending) {
    const size_t stride = static_cast<size_t>(s.width) * 4;
    std::uint8_t* first = &s.rgba[static_cast<size_t>(f.y0) * stride + static_cast<size_t>(f.x0) * 4];
    for (int x = f.x0; x < f.x1; ++x) std::memcpy(first + static_cast<size_t>(x - f.x0) * 4, f.px, 4);
    const size_t run = static_cast<size_t>(f.x1 - f.x0) * 4;
    for (int y = f.y0 + 1; y < f.y1; ++y) std::memcpy(first + static_cast<size_t>(y - f.y0) * stride, first, run);
  }
  s.pending.clear();
}

bool NullBackend::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return true;
  // Zeroed first, so pixels outside the surface read as transparent black.
  std::memset(rgba, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  Surface* s = &screen_;
  if (source) {
    auto it = targets_.find(source->GetInstanceID());
    if (it == targets_.end() || !it->second.owner) return true;  // never drawn: transparent black
    s = &it->second;
  }
  // Pending clears must reach the storage before it is copied.
  Resolve(*s);
  for (int row = 0; row < height; ++row) {
    int sy = y + row;
    if (sy < 0 || sy >= s->height) continue;
    for (int col = 0; col < width; ++col) {
      int sx = x + col;
      if (sx < 0 || sx >= s->width) continue;
      std::memcpy(rgba + (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(col)) * 4,
                  &s->rgba[(static_cast<size_t>(sy) * static_cast<size_t>(s->width) + static_cast<size_t>(sx)) * 4], 4);
    }
  }
  return true;
}

void NullBackend::ReleaseTarget(RenderTexture* target) {
  // Drops the pixels and any waiting fills; drawing to the target again starts from a blank
  // surface.
  if (target) targets_.erase(target->GetInstanceID());
}

}  // namespace engine
