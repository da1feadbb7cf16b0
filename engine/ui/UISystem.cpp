// Per-frame UI update, the draw list and text measuring.
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CachedCast.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/FrameDescription.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/internal/UIModule.h"

namespace engine {

namespace internal {

UIModule::UIModule() {
  // Input must run first in the input phase: created before us, it is stepped before us.
  Input::Attach();
  Rendering::AddFrameSource(this);
  InputEvents::SetTapTargetResolver(&UISystem::FindTapTarget);
}

// Undoes the constructor's AddFrameSource, so Rendering does not keep a module that has shut down
// as a source.
void UIModule::OnShutdown() { Rendering::RemoveFrameSource(this); }

void UIModule::DescribeOverlay(QuadList& overlay) { quads.Append(UISystem::BuildDrawList(), overlay); }

void UIModule::OnPhase(FramePhase phase) {
  if (phase == FramePhase::Input) {
    // Layout is brought up to date before pointers are processed, and also when enabled is false,
    // which stops only the event processing.
    UISystem::UpdateCanvases();
    if (enabled) {
      ProcessPointers();
      ProcessSelected();
    }
  } else if (phase == FramePhase::Layout) {
    // Layouts changed since the input phase (text set in Update, a panel shown) settle before drawing.
    UISystem::UpdateCanvases();
  }
}

UIModule& GetUI() { return Engine::Current().Module<UIModule>(); }

}  // namespace internal

namespace UISystem {

void Attach() { internal::GetUI(); }

// Walks the active objects first, sizing root canvases and syncing poses, and runs the layout
// passes only afterwards, so they start from finished screen sizes.
void UpdateCanvases() {
  std::vector<RectTransform*> roots;
  Engine::Current().ForEachRoot([&](GameObject* root) {
    root->Walk(false, [&](GameObject* go) {
      auto* rt = CachedCast<RectTransform>(go->transform());
      if (!rt) return true;  // UI lives under rect transforms only
      for (auto& comp : go->components())
        if (auto* c = CachedCast<Canvas>(comp.get()); c && c->enabled() && c->isRootCanvas()) {
          c->ApplyScreenSize();
          roots.push_back(rt);
          break;
        }
      rt->SyncPose();
      return true;
    });
  });
  for (RectTransform* rt : roots) internal::LayoutPass(rt, false);
}

namespace {

// Overlap of two rectangles (empty when they do not meet).
Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Spans 0..10 and 20..30 give x0 = 20 and x1 = 10; without this test the width would be -10.
  if (x1 < x0 || y1 < y0) return {x0, y0, 0, 0};
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Items that sort together: those of a canvas and what lies under it, except nested canvases with
// their own sorting.
struct Batch {
  Canvas* canvas;
  int order;
  std::vector<UIDrawItem> items;
};

// Queues an object's graphics before its children's, so children come later in the list. A batch
// of -1 means no canvas has been met yet, and nothing is queued. Group state and clip are passed
// by value, so what one child changes does not reach its siblings. The batch is an index, not a
// reference, because a push_back deeper down may move the vector's elements.
void Visit(GameObject* go, int batch, CanvasGroup::State groups, bool clipped, Rect clip, std::vector<Batch>& batches) {
  if (!go->activeInHierarchy()) return;
  // One pass over the components (no lists built: this runs for every object, every frame).
  Canvas* canvas = nullptr;
  Mask* mask = nullptr;
  bool clips = false, hasGraphic = false;
  for (auto& comp : go->components()) {
    Component* c = comp.get();
    if (!c->enabled()) continue;
    if (!canvas)
      if (auto* cv = CachedCast<Canvas>(c)) canvas = cv;
    if (auto* m = CachedCast<Mask>(c)) mask = m, clips = true;
    else if (CachedCast<RectMask2D>(c)) clips = true;
    else if (CachedCast<Graphic>(c)) hasGraphic = true;
  }
  // A nested canvas without overrideSorting stays in the enclosing batch.
  if (canvas && (batch < 0 || canvas->overrideSorting())) {
    batches.push_back({canvas, canvas->sortingOrder(), {}});
    batch = static_cast<int>(batches.size()) - 1;
  }
  groups = CanvasGroup::Combine(go, groups);
  if (batch >= 0) {
    if (hasGraphic)
      for (auto& comp : go->components()) {
        auto* g = CachedCast<Graphic>(comp.get());
        if (!g || !g->enabled()) continue;
        UIDrawItem item;
        item.graphic = g;
        item.canvas = batches[static_cast<size_t>(batch)].canvas;
        item.groupAlpha = groups.alpha;
        Color c = g->color() * g->tint();
        // The item's colour already includes the group's alpha: 0.8 in a group at 0.5 gives 0.4.
        c.a *= groups.alpha;
        item.color = c;
        item.clipped = clipped;
        item.clipRect = clip;
        // The graphic of a mask that is not shown stays in the list and is only flagged.
        item.maskOnly = mask && !mask->showMaskGraphic();
        item.blocksRaycasts = groups.blocksRaycasts;
        batches[static_cast<size_t>(batch)].items.push_back(item);
      }
    // The clip narrows after the object's own graphics are queued, so a mask clips its children
    // but not itself; nested clips intersect.
    if (clips)
      if (auto* rt = CachedCast<RectTransform>(go->transform())) {
        Rect r = rt->screenRect();
        clip = clipped ? Intersect(clip, r) : r;
        clipped = true;
      }
  }
  for (int i = 0, n = go->ChildCount(); i < n; ++i) Visit(go->ChildAt(i), batch, groups, clipped, clip, batches);
}

}  // namespace

std::vector<UIDrawItem> BuildDrawList() {
  std::vector<Batch> batches;
  Engine::Current().ForEachRoot([&](GameObject* root) { Visit(root, -1, {}, false, {}, batches); });
  // A stable sort, so canvases of equal order keep their hierarchy order.
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) { return a.order < b.order; });
  std::vector<UIDrawItem> out;
  for (Batch& b : batches)
    for (UIDrawItem& item : b.items) {
      item.depth = static_cast<int>(out.size());
      out.push_back(item);
    }
  return out;
}

void SetTextMeasurer(TextMeasurer measurer) { internal::GetUI().measurer = std::move(measurer); }

Vector2 MeasureText(const TextLabel& label, float maxWidth) {
  auto& ui = internal::GetUI();
  if (ui.measurer) return ui.measurer(label, maxWidth);
  return EstimateText(label.text(), label.fontSize(), label.lineSpacing(), maxWidth);
}

// Returns false and leaves the current measurer in place when there is no default font set. The
// lambda keeps the raw pointer, so the font set must outlive it.
bool InstallFontMeasurer() {
  const FontSet* fonts = FontSet::Default();
  if (!fonts) return false;
  SetTextMeasurer([fonts](const TextLabel& label, float maxWidth) {
    if (label.text().empty()) return Vector2{0, 0};
    return TextLayout::Measure(fonts->face(label.fontStyle()), label.text(), label.fontSize(), label.lineSpacing(),
                               maxWidth);
  });
  return true;
}

Vector2 EstimateText(const std::string& text, float fontSize, float lineSpacing, float maxWidth) {
  if (text.empty()) return {0, 0};
  float advance = 0.55f * fontSize;
  float lineHeight = 1.2f * fontSize * lineSpacing;
  float widest = 0;
  int lines = 0;
  size_t start = 0;
  // The <= lets a trailing newline count as one more, empty line: "a\n" gives two.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    // Code points of this line (UTF-8 continuation bytes do not count).
    int chars = 0;
    for (size_t i = start; i < end; ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++chars;
    float w = static_cast<float>(chars) * advance;
    int wrapped = 1;
    // A zero or negative maxWidth means no wrapping. The line count comes from the width alone and
    // ignores word breaks.
    if (maxWidth > 0 && w > maxWidth) {
      wrapped = static_cast<int>(std::ceil(w / maxWidth));
      w = maxWidth;
    }
    widest = std::max(widest, w);
    lines += wrapped;
    start = end + 1;
  }
  return {widest, static_cast<float>(lines) * lineHeight};
}

}  // namespace UISystem

}  // namespace engine
