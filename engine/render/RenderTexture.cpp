/*
 * Holds a target's size, depth and format, while the pixels stay with the backend. A real change
 * of size or depth first releases the backend's storage, then stores the new value and raises
 * version_, so a holder of an older version number can tell that the target changed.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/render/internal/RenderModule.h"

namespace engine {

ATELIER_REFLECT_ENUM(RenderTextureFormat) {
  e.Value("ARGB32", RenderTextureFormat::ARGB32).Value("RGB24", RenderTextureFormat::RGB24);
}

ATELIER_REFLECT(RenderTexture) {
  b.Field("width", &RenderTexture::width_)
      .Field("height", &RenderTexture::height_)
      .Field("depth", &RenderTexture::depth_)
      .Field("format", &RenderTexture::format_);
}

RenderTexture::RenderTexture() = default;

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(std::max(0, depth)), format_(format) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::SetSize(int width, int height) {
  width = std::max(1, width);
  height = std::max(1, height);
  // Compared after clamping, so SetSize(0, 64) on a 1 × 64 target keeps its contents and version.
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  ++version_;
}

void RenderTexture::SetDepth(int depth) {
  depth = std::max(0, depth);
  if (depth == depth_) return;
  Release();
  depth_ = depth;
  ++version_;
}

void RenderTexture::Release() {
  // With no module or no backend this does nothing, so a texture can be destroyed when no engine
  // is current.
  if (internal::RenderModule* m = internal::RenderModule::Find())
    if (RenderBackend* b = m->backend()) b->ReleaseTarget(this);
}

RenderTexture* RenderTexture::active() {
  internal::RenderModule* m = internal::RenderModule::Find();
  return m ? m->active.get() : nullptr;
}

void RenderTexture::SetActive(RenderTexture* target) { internal::RenderModule::Get().active.Reset(target); }

}  // namespace engine
