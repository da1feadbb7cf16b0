#include "engine/platform/outline/OutlineService.h"

#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/internal/OutlineModule.h"
#include "engine/render/Renderer.h"

namespace engine::OutlineService {

void SetEnabled(bool enabled) { Engine::Current().Module<OutlineModule>().enabled = enabled; }

bool enabled() { return Engine::Current().Module<OutlineModule>().enabled; }

std::vector<OutlineDraw> OutlinedRenderers() {
  std::vector<OutlineDraw> out;
  OutlineModule& m = Engine::Current().Module<OutlineModule>();
  if (!m.enabled) return out;
  for (Outline* o : m.outlines) {
    if (!o->isActiveAndEnabled()) continue;
    Renderer* r = o->renderer();
    if (!r || !r->isVisible()) continue;
    out.push_back({r, o->color, o->width});
  }
  return out;
}

}  // namespace engine::OutlineService
