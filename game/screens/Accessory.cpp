/*
 * Ties one record to a cell and takes a tap through the lock check to a purchase or a selection.
 * Setup binds the record and resets the selection; Select then either starts a purchase and
 * returns, or shows the frame, raises the event and takes over the shared selected cell. Purchases
 * run through ItemCell, for which the overrides here supply the item, its event name and whether
 * its video is awaited.
 */
#include "game/screens/Accessory.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/economy/InventoryManager.h"
#include "game/screens/AccessoryColor.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(Accessory) {
  b.Field("_icons", &Accessory::_icons)
      .Method("Select", static_cast<void (Accessory::*)()>(&Accessory::Select))
      .Method("HandleValidatedRV", &Accessory::HandleValidatedRV);
}

const ItemObject* Accessory::item() const { return _selectedAccessory ? _selectedAccessory->itemObject.get() : nullptr; }

std::string Accessory::EventName(const ItemObject& item) const { return item.itemType + "_" + item.label; }

// The pending record is shared, so each cell showing that same record answers true, not just the
// one tapped.
bool Accessory::AwaitsVideo() const {
  return _selectedAccessory && _selectedAccessoryScriptable.get() == _selectedAccessory.get();
}

void Accessory::Setup(AccessoryScriptable* record, const std::string& groupName) {
  for (const engine::Ref<engine::Image>& icon : _icons)
    if (icon) icon->SetSprite(record ? record->icon.get() : nullptr);
  _selectedAccessory = record;
  _selectedGroupName = groupName;
  // Scripted taps and bug reports name the cell by its record.
  if (record) gameObject()->SetName(record->name());
  HideSelection();
  // Static, so setting up one cell clears the selected cell for all of them.
  _selectedAccessoryComponent = nullptr;
  UpdateCell();
  FinishSetup();
}

void Accessory::UpdateCell() {
  AccessoryScriptable* record = _selectedAccessory.get();
  if (!record) return;
  const ItemObject* item = record->itemObject.get();
  if (IsLocked(item)) ShowLockedBadges(*item);
  else ShowBadges(false, false);
}

void Accessory::Select(bool fromPreselection) {
  AccessoryScriptable* record = _selectedAccessory.get();
  // A repeated tap on the selected cell ends here, so its event is not raised again.
  if (!record || _selectedAccessoryComponent.get() == this) return;
  const ItemObject* item = record->itemObject.get();
  if (IsLocked(item)) {
    if (!fromPreselection) {
      if (IsVideoItem(*item)) RequestVideo();
      else BuyWithCoin();
      return;
    }
    // A preselected accessory is given for free: owned, so no badge any more.
    InventoryManager::UnlockItem(item);
    UpdateCell();
  }
  ShowSelection(fromPreselection);
  OnAccessorySelected.Invoke(record, _selectedGroupName, fromPreselection);
  // Frames are exclusive within a gallery category: a cell of category A replaces a previous A,
  // but leaves a previous B framed. The shared reference must move only after this check, or
  // previous would be this cell.
  Accessory* previous = _selectedAccessoryComponent.get();
  if (previous && previous != this && previous->accessory() && item) {
    const ItemObject* other = previous->accessory()->itemObject.get();
    if (other && other->galleryCategory == item->galleryCategory) previous->Unselect();
  }
  _selectedAccessoryComponent = this;
  if (fromPreselection) return;
  Design(item ? "Accessory:Select:" + EventName(*item) : std::string("Accessory:Select:None"));
}

void Accessory::RequestVideo() {
  // Set before AskVideo, so AwaitsVideo already holds if the answer comes during that call.
  _selectedAccessoryScriptable = _selectedAccessory;
  AskVideo();
  AccessoryColor::ClearPendingVideo();
}

void Accessory::HandleValidatedRV() { CompleteVideoPurchase(_buyButton); }
