#pragma once
// Per-engine UI state: pointers being tracked by the event system, the selected object, settings,
// the frame hooks (input phase: update canvases, then pointers; layout phase: update canvases) and the
// UI's part of a frame description (the overlay of screen quads, engine/ui/internal/UIQuads.h).
#include <map>

#include "engine/core/Engine.h"
#include "engine/render/FrameSource.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/internal/UIQuads.h"

namespace engine {
class RectTransform;
}

namespace engine::internal {

class UIModule : public EngineModule, public FrameSource {
 public:
  UIModule();
  void OnPhase(FramePhase phase) override;
  void OnShutdown() override;
  void DescribeOverlay(QuadList& overlay) override;

  struct Pointer {
    PointerEventData data;
    bool fresh = true;
  };
  std::map<int, Pointer> pointers;
  Ref<GameObject> selected;
  bool selecting = false;
  int dragThreshold = 10;
  bool enabled = true;
  UISystem::TextMeasurer measurer;
  UIQuads quads;

  void ProcessPointers();
  void ProcessSelected();
};

UIModule& GetUI();

// Layout rebuild of a subtree: fitters bottom-up, then layout groups top-down (only those whose
// inputs changed, unless forced).
void LayoutPass(RectTransform* root, bool force);

}  // namespace engine::internal
