// Undo states of the paint masks, and the painting module's frame work: the once-a-frame mask
// copies and the paint marks of the frame description.
#include "engine/platform/painting/PaintStates.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/painting/PaintableTexture.h"
#include "engine/platform/painting/internal/PaintingModule.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace painting_internal {

PaintingModule& Module() { return Engine::Current().Module<PaintingModule>(); }

PaintingModule::PaintingModule() { Rendering::AddFrameSource(this); }

void PaintingModule::OnPhase(FramePhase phase) {
  // Every painter has run by now: hand the frame's strokes to the renderers.
  if (phase != FramePhase::Layout) return;
  for (PaintableTexture* m : masks) m->Flush();
}

void PaintingModule::OnShutdown() {
  Rendering::RemoveFrameSource(this);
  masks.clear();
  undo.clear();
  redo.clear();
}

void PaintingModule::MarkRenderers(RendererMarks& marks) {
  // Renderers beside a mask are drawn through the first mask of their object, in the iron brush's
  // channel: red.
  for (PaintableTexture* m : masks) {
    if (m->GetComponent<PaintableTexture>() != m) continue;
    const Texture* mask = nullptr;
    for (Renderer* r : m->gameObject()->GetComponents<Renderer>()) {
      if (!r->isActiveAndEnabled()) continue;
      if (!mask) mask = m->texture();
      marks.paint.push_back({r, mask, static_cast<int>(PaintChannel::R)});
    }
  }
}

void PaintingModule::Register(PaintableTexture* mask) {
  if (std::find(masks.begin(), masks.end(), mask) == masks.end()) masks.push_back(mask);
}

void PaintingModule::Unregister(PaintableTexture* mask) { std::erase(masks, mask); }

States PaintingModule::Capture() const {
  States s;
  s.reserve(masks.size());
  for (PaintableTexture* m : masks) s.push_back({Ref<PaintableTexture>(m), m->pixels()});
  return s;
}

namespace {

void Restore(const States& states) {
  for (const MaskState& s : states)
    if (PaintableTexture* m = s.mask.get()) m->SetPixels(s.pixels);
}

void Push(std::vector<States>& stack, States s) {
  stack.push_back(std::move(s));
  if (stack.size() > static_cast<size_t>(PaintStates::kMaxStates)) stack.erase(stack.begin());
}

}  // namespace
}  // namespace painting_internal

namespace PaintStates {

using painting_internal::Module;

void StoreStates() {
  auto& m = Module();
  painting_internal::Push(m.undo, m.Capture());
  m.redo.clear();
}

bool CanUndo() { return !Module().undo.empty(); }
bool CanRedo() { return !Module().redo.empty(); }

bool Undo() {
  auto& m = Module();
  if (m.undo.empty()) return false;
  painting_internal::Push(m.redo, m.Capture());
  painting_internal::Restore(m.undo.back());
  m.undo.pop_back();
  return true;
}

bool Redo() {
  auto& m = Module();
  if (m.redo.empty()) return false;
  painting_internal::Push(m.undo, m.Capture());
  painting_internal::Restore(m.redo.back());
  m.redo.pop_back();
  return true;
}

void ClearStates() {
  auto& m = Module();
  m.undo.clear();
  m.redo.clear();
}

}  // namespace PaintStates
}  // namespace engine
