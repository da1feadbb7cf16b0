#pragma once
// The render backend: what turns a camera's view into pixels. The engine collects, culls and
// orders what a camera sees (CameraView); a backend draws it into the camera's target and reads
// pixels back. Two backends: gl/ (OpenGL, windowed or offscreen) and null/ (draws nothing; a
// target reads back as its last clear colour). The current engine holds one backend, the null
// backend until another is installed.
//
// Every frame the engine's render phase calls BeginFrame, RenderCamera for each enabled camera in
// depth order, then EndFrame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Renderer;
class RenderTexture;
enum class CameraClearFlags;

// One sub-mesh of one renderer with the material of its slot.
struct DrawItem {
  Renderer* renderer = nullptr;
  int slot = 0;     // material slot (for override blocks)
  int subMesh = 0;  // slots past the last sub-mesh draw the last sub-mesh again
  Material* material = nullptr;
  int queue = 0;
  float distance = 0;  // from the camera, along its forward axis
};

struct CameraView {
  Camera* camera = nullptr;
  RenderTexture* target = nullptr;  // null: the screen
  int targetWidth = 0, targetHeight = 0;
  int x = 0, y = 0, width = 0, height = 0;  // pixel rect in the target, origin bottom-left
  CameraClearFlags clearFlags{};
  Color background;
  Matrix4x4 view, projection;
  int cullingMask = -1;
  // By queue, then sorting order; opaque queues near to far, transparent ones far to near. Filled
  // only for a backend that wantsDrawItems().
  std::vector<DrawItem> items;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // False: the engine skips culling, sorting and baking (nothing would be drawn).
  virtual bool wantsDrawItems() const { return true; }

  virtual void BeginFrame(int /*screenWidth*/, int /*screenHeight*/) {}
  virtual void RenderCamera(const CameraView& view) = 0;
  virtual void EndFrame() {}

  // Copies a block of a target (null: the screen) as RGBA8, bottom row first, into `rgba`
  // (width × height × 4 bytes). Pixels outside the target read as transparent black. False when
  // the backend cannot read.
  virtual bool ReadPixels(RenderTexture* source, int x, int y, int width, int height, std::uint8_t* rgba) = 0;
  // The target is gone or was released: drop what is kept for it.
  virtual void ReleaseTarget(RenderTexture* /*target*/) {}
};

namespace Rendering {

// The current engine's backend (the null backend until SetBackend).
RenderBackend& backend();
void SetBackend(std::unique_ptr<RenderBackend> backend);

// Draws every enabled camera in depth order (the engine does this in its render phase).
void RenderFrame();
// Off: the render phase draws nothing (Camera::Render still works). On by default.
void SetAutoRender(bool on);
bool autoRender();

// Fills a camera's view (matrices, rect, clear, and the ordered draw items when withItems).
CameraView MakeView(Camera& camera, bool withItems);

}  // namespace Rendering
}  // namespace engine
