#pragma once
// OutlineService: the global outline switch and the per-frame query of what to outline. Gameplay
// turns the switch on while something is highlighted. Every frame the outline module marks the
// same renderers OutlinedRenderers() lists for the frame description (engine/render/FrameSource.h).
// State lives with the current engine.
#include <vector>

#include "engine/math/Color.h"

namespace engine {

class Outline;
class Renderer;

struct OutlineDraw {
  Renderer* renderer = nullptr;
  Color color;
  float width = 0.0f;
};

namespace OutlineService {
// On by default; off draws no outline at all, whatever the components say.
void SetEnabled(bool enabled);
bool enabled();
// Enabled outlines whose renderer is visible, in the order they were enabled; empty while the
// global switch is off.
std::vector<OutlineDraw> OutlinedRenderers();
}  // namespace OutlineService

}  // namespace engine
