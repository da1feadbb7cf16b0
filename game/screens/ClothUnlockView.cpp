/*
 * Gives the player the still locked, currency-priced items among a set of clothes and presents
 * them in gift cells. Setup chooses and unlocks the items, and Show displays the view only if
 * there were some.
 */
#include "game/screens/ClothUnlockView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/economy/ExtraGiftCell.h"
#include "game/economy/InventoryManager.h"

ATELIER_REFLECT(ClothUnlockView) {
  b.Field("_cells", &ClothUnlockView::_cells).Method("Hide", &ClothUnlockView::Hide);
}

bool ClothUnlockView::Setup(const std::vector<engine::Ref<AccessoryScriptable>>& p_clothes) {
  _unlocked.clear();
  for (const auto& cloth : p_clothes) {
    ItemObject* item = cloth ? cloth->itemObject.get() : nullptr;
    if (!item || item->buyingType != BuyingType::Currency || item->price <= 0 || InventoryManager::ItemIsUnlocked(item))
      continue;
    _unlocked.emplace_back(item);
  }
  for (size_t k = 0; k < _unlocked.size(); ++k) {
    if (k < _cells.size()) {
      if (ExtraGiftCell* cell = _cells[k].get()) {
        cell->gameObject()->SetActive(true);
        cell->Setup(_unlocked[k].get());
        cell->Activate();
      }
    }
    // Outside the cell check: with 5 items and 3 cells, all 5 are unlocked and 3 are shown.
    InventoryManager::UnlockItem(_unlocked[k].get());
  }
  // Cells beyond the item count are hidden.
  for (size_t k = _unlocked.size(); k < _cells.size(); ++k)
    if (ExtraGiftCell* cell = _cells[k].get()) cell->Hide();
  _hasAnyItemLocked = !_unlocked.empty();
  isLocked = _hasAnyItemLocked;
  return _hasAnyItemLocked;
}

void ClothUnlockView::Show() {
  if (_hasAnyItemLocked) gameObject()->SetActive(true);
}

void ClothUnlockView::Hide() {
  // Cleared before the event, so listeners already see the view as released.
  isLocked = false;
  OnClothUnlockValited.Invoke();
  gameObject()->SetActive(false);
}
