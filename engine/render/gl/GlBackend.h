#pragma once
// GlBackend: the OpenGL 3.3 render backend. It draws frame descriptions: each camera's runs of mesh
// items (toon or unlit shading, the resolved colours and textures, blending, culling and depth as
// the items say; paint overlays through their masks) and of world quads, its particles, its
// outlines as inverted hulls; then the overlay (the UI) over everything, into its own screen
// framebuffer. The window front-end copies that to the window (Present), captures read it back.
// Cameras with a target draw into that target's framebuffer (colour texture plus depth buffer).
// Glyph quads take their bitmaps from the backend's glyph atlas.
//
// GPU objects (mesh buffers, textures, targets, shaders) are made on first use, updated in place
// when their owner's version moves and freed once their owner is gone: drawing a steady scene
// makes no GPU object.
#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlContext;

class GlBackend : public RenderBackend {
 public:
  // The context must be current; the backend keeps it alive until its own GPU objects are freed.
  explicit GlBackend(std::shared_ptr<GlContext> context);
  ~GlBackend() override;

  const char* name() const override { return "gl"; }
  void DrawFrame(const FrameDescription& frame) override;
  void DrawCamera(const CameraFrame& camera) override;
  bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) override;
  void ReleaseTarget(RenderTexture* target) override;

  // Copies the last frame to the window's back buffer, scaled to its drawable size.
  void Present(int drawableWidth, int drawableHeight);
  // Waits until the GPU has finished every command (benchmarks).
  void Finish();

  struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;  // meshes, outline hulls, quad batches (world, particles, UI)
    int triangles = 0;
    int uiDrawCalls = 0;
  };
  // The last complete frame's counts.
  const FrameStats& lastFrameStats() const;
  // GPU objects alive now (mesh buffers, textures, targets), for leak checks.
  int gpuObjectCount() const;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace engine
