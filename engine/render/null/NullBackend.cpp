#include "engine/render/null/NullBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Camera.h"

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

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
  }
  return *s;
}

void NullBackend::BeginFrame(int screenWidth, int screenHeight) { SurfaceFor(nullptr, screenWidth, screenHeight); }

void NullBackend::RenderCamera(const CameraView& view) {
  ++renderedCameras_;
  Surface& s = SurfaceFor(view.target, view.targetWidth, view.targetHeight);
  if (view.clearFlags != CameraClearFlags::SolidColor && view.clearFlags != CameraClearFlags::Skybox) return;
  const std::uint8_t px[4] = {ToByte(view.background.r), ToByte(view.background.g), ToByte(view.background.b),
                              ToByte(view.background.a)};
  int x0 = std::clamp(view.x, 0, s.width), x1 = std::clamp(view.x + view.width, 0, s.width);
  int y0 = std::clamp(view.y, 0, s.height), y1 = std::clamp(view.y + view.height, 0, s.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      std::memcpy(&s.rgba[(static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)) * 4], px, 4);
}

bool NullBackend::ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) {
  if (width <= 0 || height <= 0) return true;
  std::memset(rgba, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const Surface* s = &screen_;
  if (source) {
    auto it = targets_.find(source->GetInstanceID());
    if (it == targets_.end() || !it->second.owner) return true;  // never drawn: transparent black
    s = &it->second;
  }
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
  if (target) targets_.erase(target->GetInstanceID());
}

}  // namespace engine
