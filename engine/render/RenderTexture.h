#pragma once
// RenderTexture: an off-screen target a camera renders into (a data asset): size, colour format and
// depth buffer bits. The backend keeps the pixels; Texture::ReadPixels copies them out of the
// active target. Photo capture and thumbnails use one.
#include "engine/core/Object.h"
#include "engine/core/TypeMacros.h"

namespace engine {

enum class RenderTextureFormat { ARGB32, RGB24 };
ATELIER_ENUM(RenderTextureFormat)

class RenderTexture : public Object {
  ATELIER_OBJECT(RenderTexture, Object)
 public:
  RenderTexture();
  // Sizes below 1 count as 1. depth: 0 (none), 16 or 24 bits.
  RenderTexture(int width, int height, int depth = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  ~RenderTexture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  int depth() const { return depth_; }
  bool hasDepthBuffer() const { return depth_ > 0; }
  RenderTextureFormat format() const { return format_; }
  // Changing the size or depth drops the current contents (the backend re-creates its storage).
  void SetSize(int width, int height);
  void SetDepth(int depth);

  // Frees the backend's storage now (it is made again on the next use); also done on destruction.
  void Release();

  // The target ReadPixels reads from and that cameras without a target draw into: null = screen.
  static RenderTexture* active();
  static void SetActive(RenderTexture* target);

  unsigned version() const { return version_; }

 private:
  int width_ = 256, height_ = 256;
  int depth_ = 24;
  RenderTextureFormat format_ = RenderTextureFormat::ARGB32;
  unsigned version_ = 0;
};

}  // namespace engine
