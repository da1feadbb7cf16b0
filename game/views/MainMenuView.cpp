/*
 * Main menu behaviour built on MainMenuViewBase: it supplies the level label with the bonus
 * wording, a play control that gives way to an open shop, and the switch from menu to shop.
 */
#include "game/views/MainMenuView.h"

#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "game/economy/ShopView.h"
#include "game/persistent/SettingsKeys.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(MainMenuView) {
  ReflectMainMenuFields(b);
  b.Method("ShowShop", &MainMenuView::ShowShop);
}

void MainMenuView::HandleOnLevelReady() { WriteLevelLabel(true); }

void MainMenuView::OnPlayLevel() {
  // Tapping the stage behind the shop does not start the level.
  if (ShopView* shop = ShopView::Instance(); shop && shop->Opened()) return;
  EnterGame();
}

// The stored flag is 1 until the first opening is reported, then 0, so the first-open event is
// sent before the general one and not repeated. Without a shop the menu stays visible.
void MainMenuView::ShowShop() {
  ShopView* shop = ShopView::Instance();
  if (!shop) {
    engine::Log::Error("MainMenuView " + gameObject()->name() + ": no ShopView in the scene for the shop button");
    return;
  }
  shop->Show();
  Hide(true);
  if (SettingsKeys::kShopFirstOpened.Get() == 1) {
    engine::Analytics::Primary().Design("Shop:FirstOpened", 1);
    SettingsKeys::kShopFirstOpened.Set(0);
  }
  engine::Analytics::Primary().Design("Shop:Opened", 1);
}

}  // namespace BaseTemplate::UI
