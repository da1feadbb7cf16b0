#pragma once
// Accessory: one cell of the item panel's accessory grid or pattern row. It shows its record's
// icon, its price or video badge while the record's item is locked, and its selection frame. A tap
// selects it (the character puts it on, through OnAccessorySelected); a locked coin item is bought
// on the spot when the player can pay, otherwise offered for a rewarded video, whose reward
// (INGAME_SHOP_FREE_ACCESSORY) unlocks and selects it. A preselected locked record is given for
// free. The selected cell and the record waiting for its video are one for all cells.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/items/AccessoryScriptable.h"
#include "game/screens/ItemCell.h"

namespace engine {
class Image;
}

class Accessory : public ItemCell {
  ATELIER_OBJECT(Accessory, ItemCell)
 public:
  using AccessorySelected = engine::Event<const AccessoryScriptable*, const std::string&, bool>;
  using NotEnoughMoney = engine::Event<>;
  // A cell became selected: its record, its group's name, whether by preselection.
  static inline AccessorySelected OnAccessorySelected;
  // Declared for the HUD; the cells offer a video instead of raising it.
  static inline NotEnoughMoney OnNotEnoughMoney;

  // The cell selected now, and the record whose purchase by video is pending (one for all cells).
  static Accessory* selectedAccessoryComponent() { return _selectedAccessoryComponent.get(); }
  static AccessoryScriptable* selectedAccessoryScriptable() { return _selectedAccessoryScriptable.get(); }
  // Forgets the pending video purchase (a swatch asked for one).
  static void ClearPendingVideo() { _selectedAccessoryScriptable = nullptr; }

  void Setup(AccessoryScriptable* record, const std::string& groupName);
  // The cell's button.
  void Select() { Select(false); }
  void Select(bool fromPreselection) override;
  // Badges after the item's state and the player's coins.
  void UpdateCell();
  // Completes a purchase by video without a reward check (for a scene's own video button).
  void HandleValidatedRV();

  AccessoryScriptable* accessory() const { return _selectedAccessory.get(); }
  const std::string& groupName() const { return _selectedGroupName; }
  const ItemObject* item() const override;
  std::string shownName() const override { return _selectedAccessory ? _selectedAccessory->name() : std::string(); }

  // Designer fields.
  std::vector<engine::Ref<engine::Image>> _icons;

 private:
  std::string EventName(const ItemObject& item) const override;
  void RequestVideo() override;
  bool AwaitsVideo() const override;

  static inline engine::Ref<Accessory> _selectedAccessoryComponent;
  static inline engine::Ref<AccessoryScriptable> _selectedAccessoryScriptable;

  engine::Ref<AccessoryScriptable> _selectedAccessory;
  std::string _selectedGroupName;
};
