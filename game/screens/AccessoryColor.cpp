/*
 * Handles one colour swatch along the same path as an accessory cell: Setup binds the colour,
 * Select checks the lock, then buys or selects. Unlike there, a swatch can be free without its
 * item being unlocked, either because Setup forced it or because the colour was preselected. The
 * selected swatch and the pending video colour are kept apart from those of Accessory, and a video
 * request on one side clears the other's.
 */
#include "game/screens/AccessoryColor.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "game/economy/InventoryManager.h"
#include "game/screens/Accessory.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(AccessoryColor) {
  b.Field("_icon", &AccessoryColor::_icon)
      .Field("_lockIcons", &AccessoryColor::_lockIcons)
      .Method("Select", static_cast<void (AccessoryColor::*)()>(&AccessoryColor::Select))
      .Method("HandleValidatedRV", &AccessoryColor::HandleValidatedRV);
}

engine::Color AccessoryColor::mainColor() const {
  return _selectedColor ? _selectedColor->mainColor : engine::Color::clear();
}

const ItemObject* AccessoryColor::item() const { return _selectedColor ? _selectedColor->itemObject.get() : nullptr; }

// Matches by colour, not by record: a different record with the same mainColor also counts as
// awaited. An alpha below 1, such as 0.5, never matches.
bool AccessoryColor::AwaitsVideo() const {
  const PaletteColorScriptable* color = _selectedColor.get();
  const PaletteColorScriptable* pending = _selectedColorAccessoryScriptable.get();
  return color && pending && color->mainColor.a >= 1 && color->mainColor == pending->mainColor;
}

bool AccessoryColor::preselected() const { return _selectedColor && _preselected.get() == _selectedColor.get(); }

void AccessoryColor::Setup(PaletteColorScriptable* color, bool forceUnlocked) {
  if (engine::Image* icon = _icon.get()) icon->SetColor(color ? color->mainColor : engine::Color::clear());
  _selectedColor = color;
  if (color) gameObject()->SetName(color->name());
  // Kept because UpdateCell(false) and Select must go on treating the colour as free after this
  // call.
  _unlocked = forceUnlocked;
  HideSelection();
  _selectedColorAccessoryComponent = nullptr;
  UpdateCell(forceUnlocked);
  FinishSetup();
}

void AccessoryColor::UpdateCell(bool forceUnlocked) {
  PaletteColorScriptable* color = _selectedColor.get();
  // For an empty or translucent colour the badges are left as they are.
  if (!color || color->mainColor.a < 1) return;
  const ItemObject* item = color->itemObject.get();
  if (forceUnlocked || _unlocked || !IsLocked(item)) {
    ShowBadges(false, false);
    return;
  }
  ShowLockedBadges(*item);
  for (const engine::Ref<engine::Image>& lock : _lockIcons)
    if (lock) lock->SetColor(color->mainColor);
}

void AccessoryColor::Select(bool fromPreselection) {
  PaletteColorScriptable* color = _selectedColor.get();
  if (!color || _selectedColorAccessoryComponent.get() == this) return;
  const ItemObject* item = color->itemObject.get();
  if (fromPreselection) {
    // Remembered in place of an unlock: later taps on this colour pass the lock check through
    // preselected(), while the inventory is not changed here.
    _preselected = color;
  } else if (!preselected() && !_unlocked && IsLocked(item)) {
    if (IsVideoItem(*item)) RequestVideo();
    else BuyWithCoin();
    return;
  }
  ShowSelection(fromPreselection);
  OnAccessoryColorSelected.Invoke(color, fromPreselection);
  // Read before the reference moves to this swatch, as the old one could not be found afterwards.
  AccessoryColor* previous = _selectedColorAccessoryComponent.get();
  if (previous && previous != this && previous->color() && item) {
    const ItemObject* other = previous->color()->itemObject.get();
    if (other && other->galleryCategory == item->galleryCategory) previous->Unselect();
  }
  _selectedColorAccessoryComponent = this;
  // Label L gives "Accessory:Select:L", without the item type that Accessory puts before the
  // label.
  if (!fromPreselection && item) Design("Accessory:Select:" + item->label);
}

void AccessoryColor::RequestVideo() {
  _selectedColorAccessoryScriptable = _selectedColor;
  AskVideo();
  Accessory::ClearPendingVideo();
}

// The unlock comes before the purchase is completed, and is skipped when the swatch has no colour
// or its colour no item.
void AccessoryColor::HandleValidatedRV() {
  // The swatch also unlocks its item in the inventory itself.
  if (const ItemObject* bought = item()) InventoryManager::UnlockItem(bought);
  CompleteVideoPurchase(_rvButton);
}
