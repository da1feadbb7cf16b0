// The per-engine render state, the frame sources and the frame's drawing
// (engine/render/RenderBackend.h, engine/render/FrameSource.h).
#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/internal/RenderModule.h"
#include "engine/render/null/NullBackend.h"

namespace engine {
namespace internal {

RenderModule::RenderModule() : backend_(std::make_unique<NullBackend>()) {}

RenderModule::~RenderModule() {
  // Kept targets tell the backend they are going: the backend must still be there.
  kept.clear();
  backend_.reset();
}

// Null without a current engine, which lets destructors and plain queries skip their work instead
// of needing a module.
RenderModule* RenderModule::Find() {
  Engine* e = Engine::TryCurrent();
  return e ? e->FindModule<RenderModule>() : nullptr;
}

void RenderModule::SetBackend(std::unique_ptr<RenderBackend> b) {
  // Null puts a NullBackend back, so callers of backend() can dereference the pointer without a
  // check.
  backend_ = b ? std::move(b) : std::make_unique<NullBackend>();
}

void RenderModule::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Render && autoRender) Rendering::RenderFrame();
}

void RenderModule::OnSceneUnloading(Scene* scene) {
  auto it = kept.find(scene);
  if (it == kept.end()) return;
  // Out of the map first: destructors may look it up.
  std::vector<std::unique_ptr<Object>> gone = std::move(it->second);
  kept.erase(it);
  gone.clear();
}

}  // namespace internal

namespace Rendering {

RenderBackend& backend() { return *internal::RenderModule::Get().backend(); }

void SetBackend(std::unique_ptr<RenderBackend> b) { internal::RenderModule::Get().SetBackend(std::move(b)); }

void SetAutoRender(bool on) { internal::RenderModule::Get().autoRender = on; }
bool autoRender() {
  internal::RenderModule* m = internal::RenderModule::Find();
  // Without a module the answer is the default, on.
  return !m || m->autoRender;
}

void RenderFrame() {
  internal::RenderModule& m = internal::RenderModule::Get();
  RenderBackend& b = *m.backend();
  // The sort works on a separate list, so the registered cameras keep their own order. Being
  // stable, it leaves cameras of equal depth in that order: depths 1, 0, 1 draw as the second, the
  // first, then the third.
  m.drawOrder.assign(m.cameras.begin(), m.cameras.end());
  std::stable_sort(m.drawOrder.begin(), m.drawOrder.end(), [](Camera* a, Camera* c) { return a->depth() < c->depth(); });
  std::erase_if(m.drawOrder, [](Camera* c) { return !c->isActiveAndEnabled(); });
  m.builder.BuildFrame(m.frame, m.drawOrder, b.wantsItems());
  b.DrawFrame(m.frame);
}

void AddFrameSource(FrameSource* source) {
  internal::RenderModule& m = internal::RenderModule::Get();
  // A source already listed is not added again, so one RemoveFrameSource call undoes any number of
  // adds.
  if (source && std::find(m.sources.begin(), m.sources.end(), source) == m.sources.end()) m.sources.push_back(source);
}

void RemoveFrameSource(FrameSource* source) {
  // Find rather than Get: removing a source when no engine is current does nothing.
  if (internal::RenderModule* m = internal::RenderModule::Find()) std::erase(m->sources, source);
}

}  // namespace Rendering
}  // namespace engine
