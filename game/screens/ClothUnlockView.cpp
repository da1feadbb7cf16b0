#include "game/screens/ClothUnlockView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/economy/InventoryManager.h"

ATELIER_REFLECT(ClothUnlockView) { b.Method("Hide", &ClothUnlockView::Hide); }

bool ClothUnlockView::Setup(const std::vector<engine::Ref<AccessoryScriptable>>& p_clothes) {
  _unlocked.clear();
  for (const auto& cloth : p_clothes) {
    ItemObject* item = cloth ? cloth->itemObject.get() : nullptr;
    if (!item || item->buyingType != BuyingType::Currency || item->price <= 0 || InventoryManager::ItemIsUnlocked(item))
      continue;
    _unlocked.emplace_back(item);
  }
  for (const auto& item : _unlocked) {
    // WAITS FOR ExtraGiftCell: cell k is shown and filled with the item here (Setup, Activate).
    InventoryManager::UnlockItem(item.get());
  }
  // WAITS FOR ExtraGiftCell: the cells after the last garment are hidden here.
  _hasAnyItemLocked = !_unlocked.empty();
  isLocked = _hasAnyItemLocked;
  return _hasAnyItemLocked;
}

void ClothUnlockView::Show() {
  if (_hasAnyItemLocked) gameObject()->SetActive(true);
}

void ClothUnlockView::Hide() {
  isLocked = false;
  OnClothUnlockValited.Invoke();
  gameObject()->SetActive(false);
}
