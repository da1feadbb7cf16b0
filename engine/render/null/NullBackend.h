#pragma once
// The null backend: draws nothing. A camera with a clearing mode leaves its pixel rect in its
// target at the background colour, so read-backs see the clear; pure-logic tests and headless runs
// without a display use it.
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class NullBackend : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool wantsDrawItems() const override { return false; }
  void BeginFrame(int screenWidth, int screenHeight) override;
  void RenderCamera(const CameraView& view) override;
  bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) override;
  void ReleaseTarget(RenderTexture* target) override;

  // Cameras drawn since the backend was made (for tests).
  int renderedCameraCount() const { return renderedCameras_; }

 private:
  // A camera's clear, kept until someone reads the pixels (most frames nobody does).
  struct Fill {
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    std::uint8_t px[4] = {0, 0, 0, 0};
  };
  struct Surface {
    Ref<RenderTexture> owner;  // null for the screen
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<Fill> pending;  // in drawing order
  };
  Surface& SurfaceFor(RenderTexture* target, int width, int height);
  static void Resolve(Surface& s);

  Surface screen_;
  std::map<int, Surface> targets_;  // by instance id
  int renderedCameras_ = 0;
};

}  // namespace engine
