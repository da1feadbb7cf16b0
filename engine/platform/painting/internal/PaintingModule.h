#pragma once
// Per-engine state of the painting service: the live paint masks (for undo states and the
// once-a-frame copy into their textures) and the undo and redo stacks. As a frame source it marks
// the renderers beside a mask to be drawn through it.
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/FrameSource.h"

namespace engine {

class PaintableTexture;

namespace painting_internal {

struct MaskState {
  Ref<PaintableTexture> mask;
  std::vector<std::uint8_t> pixels;
};
using States = std::vector<MaskState>;

class PaintingModule : public EngineModule, public FrameSource {
 public:
  PaintingModule();
  void OnPhase(FramePhase phase) override;
  void OnShutdown() override;
  void MarkRenderers(RendererMarks& marks) override;

  void Register(PaintableTexture* mask);
  void Unregister(PaintableTexture* mask);

  States Capture() const;

  std::vector<PaintableTexture*> masks;
  std::vector<States> undo;
  std::vector<States> redo;
};

PaintingModule& Module();

}  // namespace painting_internal
}  // namespace engine
