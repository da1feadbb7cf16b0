#pragma once
// GlBackend: the OpenGL 3.3 render backend. Each frame it draws every camera's ordered items (toon
// or unlit shading with the slot's override block, transparent queues blended), the particles, then
// the UI over everything, into its own screen framebuffer; the window front-end copies that to the
// window (Present), captures read it back. Cameras with a target draw into that target's
// framebuffer (colour texture plus depth buffer).
//
// GPU objects (mesh buffers, textures, targets, shaders) are made on first use, updated in place
// when their owner's version moves and freed once their owner is gone: drawing a steady scene
// makes no GPU object.
//
// Extension point: passes drawn after a camera's own items implement GlCameraPass. The outline pass
// (OutlineService's outlines as inverted hulls) is registered by default. Renderers beside a
// PaintableTexture are drawn through its mask: blended, faded out where the red channel is
// painted (gone from half strength, where the channel counters count a texel as painted).
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GlContext;
class GlBackend;

// A pass drawn after a camera's items, with the camera's target bound, its viewport set and the
// scene's depth still in the depth buffer.
class GlCameraPass {
 public:
  virtual ~GlCameraPass() = default;
  virtual void Draw(const CameraView& view, GlBackend& backend) = 0;
};

class GlBackend : public RenderBackend {
 public:
  // The context must be current; the backend keeps it alive until its own GPU objects are freed.
  explicit GlBackend(std::shared_ptr<GlContext> context);
  ~GlBackend() override;

  const char* name() const override { return "gl"; }
  void BeginFrame(int screenWidth, int screenHeight) override;
  void RenderCamera(const CameraView& view) override;
  void EndFrame() override;
  bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) override;
  void ReleaseTarget(RenderTexture* target) override;

  // Copies the last frame to the window's back buffer, scaled to its drawable size.
  void Present(int drawableWidth, int drawableHeight);
  // Waits until the GPU has finished every command (benchmarks).
  void Finish();

  struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;  // meshes, particles and UI batches
    int triangles = 0;
    int uiDrawCalls = 0;
  };
  // The last complete frame's counts.
  const FrameStats& lastFrameStats() const;
  // GPU objects alive now (mesh buffers, textures, targets), for leak checks.
  int gpuObjectCount() const;

  void AddCameraPass(std::unique_ptr<GlCameraPass> pass);
  // For passes: draws one sub-mesh of a renderer (every one for subMesh < 0) in a flat colour,
  // pushed out along its normals by `inflate` world units, with front faces culled when
  // `cullFront` (what an outline needs).
  void DrawRendererSolid(Renderer& renderer, int subMesh, const CameraView& view, Color color, float inflate,
                         bool cullFront);

  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace engine
