#pragma once
// The render backend: what turns a frame description into pixels. The render module decides what
// every camera draws and in which order (engine/render/FrameDescription.h); a backend only draws
// that into the cameras' targets and reads pixels back. Two backends: gl/ (OpenGL, windowed or
// offscreen) and null/ (draws nothing; a target reads back as its last clear colour, and it can
// keep the last description for tests). The current engine holds one backend, the null backend
// until another is installed.
//
// Every frame the engine's render phase describes the enabled cameras in depth order and the UI
// over them, and hands that to DrawFrame; Camera::Render draws one camera at once (DrawCamera).
#include <cstdint>
#include <memory>

#include "engine/render/FrameDescription.h"

namespace engine {

class RenderTexture;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // False: descriptions hold the cameras' own fields only (no items, no frame source asked), as
  // nothing would be drawn.
  virtual bool wantsItems() const { return true; }

  // Draws a frame: every camera of the description in order, then its overlay over the screen.
  virtual void DrawFrame(const FrameDescription& frame) = 0;
  // Draws one camera now, between frames (Camera::Render).
  virtual void DrawCamera(const CameraFrame& camera) = 0;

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

// Describes and draws every enabled camera in depth order, then the UI (the engine does this in
// its render phase).
void RenderFrame();
// Off: the render phase draws nothing (Camera::Render still works). On by default.
void SetAutoRender(bool on);
bool autoRender();

}  // namespace Rendering
}  // namespace engine
