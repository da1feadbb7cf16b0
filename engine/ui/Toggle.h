#pragma once
// Toggle: an on/off switch flipped by a click. Its graphic (the checkmark) shows while it is on. In
// a toggle group at most one toggle is on, and, unless the group allows switching off, one stays on.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  ATELIER_OBJECT(Toggle, Selectable)
 public:
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  Graphic* graphic() const { return graphic_.get(); }
  void SetGraphic(Graphic* g);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowGraphic();

  bool isOn_ = false;
  Ref<Graphic> graphic_;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> registeredWith_;
};

}  // namespace engine
