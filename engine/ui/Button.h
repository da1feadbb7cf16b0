#pragma once
// Button: raises onClick (and the designer-bound calls) when a press is released on it while it is
// interactable.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
  ATELIER_OBJECT(Button, Selectable)
 public:
  Event<> onClick;
  // Class-wide: every button's click, before its own listeners (the game's tap sound).
  static Event<Button*> OnAnyClick;
  // Bound in the scene ("onClick"); run after onClick's listeners.
  std::vector<PersistentCall>& onClickCalls() { return onClickCalls_; }

  // What a click does (also for code that presses the button).
  void Press();
  void OnPointerClick(PointerEventData& e) override;

 private:
  std::vector<PersistentCall> onClickCalls_;
};

}  // namespace engine
