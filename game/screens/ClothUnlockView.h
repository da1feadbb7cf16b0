#pragma once
// The clothes-unlock popup of a level (opened by the in-level HUD): the garments of a list that
// are sold for coins and not owned yet are given to the player for free and shown in its cells;
// the close button hides it again. isLocked tells, class-wide, that the popup is up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/items/AccessoryScriptable.h"

class ExtraGiftCell;

class ClothUnlockView : public engine::Component {
  ATELIER_OBJECT(ClothUnlockView, engine::Component)
 public:
  static inline engine::Event<> OnClothUnlockValited;
  static inline bool isLocked = false;

  // The garments of p_clothes bought with coins (price above 0) that are not owned, in order: each
  // unlocked now and shown in a cell. Whether there was any.
  bool Setup(const std::vector<engine::Ref<AccessoryScriptable>>& p_clothes);
  // Up only when Setup found garments.
  void Show();
  // The close button.
  void Hide();

  std::vector<engine::Ref<ExtraGiftCell>> _cells;  // one cell per garment shown

  // The items the last Setup gave.
  const std::vector<engine::Ref<ItemObject>>& unlocked() const { return _unlocked; }

 private:
  std::vector<engine::Ref<ItemObject>> _unlocked;
  bool _hasAnyItemLocked = false;
};
