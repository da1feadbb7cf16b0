/*
 * Holds the global outline switch and decides which outlines show. The public query and the
 * module's per-frame marking go through one shared filter, so both give the same renderers in the
 * same order.
 */
#include "engine/platform/outline/OutlineService.h"

#include "engine/platform/outline/Outline.h"
#include "engine/platform/outline/internal/OutlineModule.h"
#include "engine/render/Renderer.h"

namespace engine::OutlineService {

void SetEnabled(bool enabled) { Engine::Current().Module<OutlineModule>().enabled = enabled; }

bool enabled() { return Engine::Current().Module<OutlineModule>().enabled; }

namespace {

// Calls fn for each outline that passes every test; one without a renderer is skipped. fn must not
// enable or disable outlines, as that changes the list being walked.
template <class F>
void ForEachShown(const OutlineModule& m, F&& fn) {
  if (!m.enabled) return;
  for (Outline* o : m.outlines) {
    if (!o->isActiveAndEnabled()) continue;
    Renderer* r = o->renderer();
    if (r && r->isVisible()) fn(*o, r);
  }
}

}  // namespace

std::vector<OutlineDraw> OutlinedRenderers() {
  std::vector<OutlineDraw> out;
  ForEachShown(Engine::Current().Module<OutlineModule>(), [&](const Outline& o, Renderer* r) { out.push_back({r, o.color, o.width}); });
  return out;
}

}  // namespace engine::OutlineService

namespace engine {

void OutlineModule::MarkRenderers(RendererMarks& marks) {
  OutlineService::ForEachShown(*this, [&](const Outline& o, Renderer* r) { marks.outlines.push_back({r, o.color, o.width}); });
}

}  // namespace engine
