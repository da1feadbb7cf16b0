#pragma once
// Per-engine outline state: the global switch and the enabled outline components. As a frame
// source it marks the renderers to outline for each frame.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/FrameSource.h"

namespace engine {

class Outline;

struct OutlineModule : EngineModule, FrameSource {
  bool enabled = true;
  std::vector<Outline*> outlines;  // enabled ones, in enable order

  OutlineModule() { Rendering::AddFrameSource(this); }
  void Add(Outline* o) {
    if (std::find(outlines.begin(), outlines.end(), o) == outlines.end()) outlines.push_back(o);
  }
  void Remove(Outline* o) { outlines.erase(std::remove(outlines.begin(), outlines.end(), o), outlines.end()); }
  void OnShutdown() override {
    Rendering::RemoveFrameSource(this);
    outlines.clear();
  }
  void MarkRenderers(RendererMarks& marks) override;
};

}  // namespace engine
