#pragma once
// FrameSource: how the modules after render hand their part of a frame in. The particles, the
// outline highlights, the paint masks and the UI belong to modules that render may not include;
// each implements FrameSource and registers with the current engine's render module
// (Rendering::AddFrameSource), and the render module asks every source, in the order they
// registered, while it builds a frame description (engine/render/FrameDescription.h).
//
// A source registers when its module is made (which makes the render module first, so render
// outlives it) and leaves in its module's OnShutdown.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Renderer;
class Texture;
struct CameraFrame;
struct QuadList;

// What sources mark on renderers for a frame: outlines around them, paint masks to draw them
// through. The render module turns the marks into each camera's outline items and paint overlays.
struct RendererMarks {
  struct Outline {
    Renderer* renderer = nullptr;
    Color color;
    float width = 0;  // pixels
  };
  struct Paint {
    Renderer* renderer = nullptr;
    const Texture* mask = nullptr;
    int channel = 0;  // 0..3: red, green, blue, alpha
  };
  std::vector<Outline> outlines;
  std::vector<Paint> paint;
  void Clear() {
    outlines.clear();
    paint.clear();
  }
};

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Once per description, before the cameras.
  virtual void MarkRenderers(RendererMarks& /*marks*/) {}
  // For each camera, after its meshes and world quads: the source's own quads (particles).
  virtual void DescribeCamera(CameraFrame& /*camera*/) {}
  // Once per frame: what goes over every camera in screen pixels (the UI).
  virtual void DescribeOverlay(QuadList& /*overlay*/) {}
};

namespace Rendering {
void AddFrameSource(FrameSource* source);
void RemoveFrameSource(FrameSource* source);
}  // namespace Rendering

}  // namespace engine
