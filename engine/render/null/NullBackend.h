#pragma once
// The null backend: draws nothing. A camera with a clearing mode leaves its pixel rect in its
// target at the background colour, so read-backs see the clear; pure-logic tests and headless runs
// without a display use it. It keeps the last frame's description; made with Detail::Full it asks
// for full descriptions (items, quads, the overlay), so tests can check draw order, culling masks,
// queues and batching without GL.
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class NullBackend : public RenderBackend {
 public:
  // Clears: descriptions hold the cameras' own fields only, as cheap as can be. Full: everything.
  enum class Detail { Clears, Full };
  explicit NullBackend(Detail detail = Detail::Clears) : full_(detail == Detail::Full) {}

  const char* name() const override { return "null"; }
  bool wantsItems() const override { return full_; }
  void DrawFrame(const FrameDescription& frame) override;
  void DrawCamera(const CameraFrame& camera) override;
  bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) override;
  void ReleaseTarget(RenderTexture* target) override;

  // Cameras drawn since the backend was made (for tests).
  int renderedCameraCount() const { return renderedCameras_; }
  // The last frame drawn, and the last camera drawn on its own (Camera::Render); empty before the
  // first. Copies: the pointers in them are for comparing.
  const FrameDescription& lastFrame() const { return lastFrame_; }
  const CameraFrame& lastCamera() const { return lastCamera_; }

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
  void Clear(const CameraFrame& camera);
  static void Resolve(Surface& s);

  bool full_ = false;
  FrameDescription lastFrame_;
  CameraFrame lastCamera_;

  Surface screen_;
  std::map<int, Surface> targets_;  // by instance id
  int renderedCameras_ = 0;
};

}  // namespace engine
