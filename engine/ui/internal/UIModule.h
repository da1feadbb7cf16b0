#pragma once
// Per-engine UI state: pointers being tracked by the event system, the selected object, settings,
// and the frame hooks (input phase: update canvases, then pointers; render phase: update canvases).
#include <map>

#include "engine/core/Engine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UISystem.h"

namespace engine {
class RectTransform;
}

namespace engine::internal {

class UIModule : public EngineModule {
 public:
  UIModule();
  void OnPhase(FramePhase phase) override;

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

  void ProcessPointers();
  void ProcessSelected();
};

UIModule& GetUI();

// Layout rebuild of a subtree: fitters bottom-up, then layout groups top-down (only those whose
// inputs changed, unless forced).
void LayoutPass(RectTransform* root, bool force);

}  // namespace engine::internal
