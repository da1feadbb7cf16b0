// The clothes-unlock popup: the garments of a list sold for coins and not owned yet are given for
// free, the popup shows only when there was one, and its close raises the validation.
#include "game/screens/ClothUnlockView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/economy/ExtraGiftCell.h"
#include "game/economy/InventoryManager.h"
#include "game/screens/CustomGameView.h"
#include "tests/game/economy/PreviewFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Owns one garment for a test: the item and the accessory that points at it. Both live on the
// heap, so the raw pointers handed to the view stay valid as long as the Cloth itself does; keep
// it alive until the last check that uses it.
struct Cloth {
  Cloth(const std::string& label, int price, BuyingType buying = BuyingType::Currency) {
    item = MakeItem(label, "Top", "Tops", price, buying);
    accessory = std::make_unique<AccessoryScriptable>();
    accessory->itemObject = item.get();
  }
  std::unique_ptr<ItemObject> item;
  // Declared after item, so it is destroyed first and never holds a pointer to an item that is
  // already gone.
  std::unique_ptr<AccessoryScriptable> accessory;
};

}  // namespace

// Walks one popup through its whole cycle: Setup picks and gives the garments and takes the lock,
// Show puts the popup up, and Hide raises the event and releases the lock. A second Setup with the
// same list then finds nothing left to give.
TEST(ClothUnlock, CoinGarmentsNotOwnedAreGivenAndShown) {
  TestWorld w;
  // The lock is static and outlives a test's world, so it is cleared before use.
  ClothUnlockView::isLocked = false;
  auto* view = w.Object("ClothUnlock")->AddComponent<ClothUnlockView>();
  // Starts inactive, so being active after Show can only be the popup's own doing.
  view->gameObject()->SetActive(false);
  // One garment for each outcome: 300 and 90 coins qualify, Tee is already owned, Vest costs 0,
  // and Cape has a price but is not bought with currency.
  Cloth sold("Blouse", 300), owned("Tee", 200), free("Vest", 0), video("Cape", 400, BuyingType::RV), second("Scarf", 90);
  InventoryManager::UnlockItem(owned.item.get());
  // An accessory whose item is not set here; Setup has to pass over it and still reach the Scarf
  // behind it.
  AccessoryScriptable noItem;
  const std::vector<engine::Ref<AccessoryScriptable>> clothes = {sold.accessory.get(), owned.accessory.get(), free.accessory.get(),
                                                                 video.accessory.get(), &noItem, second.accessory.get()};
  EXPECT_TRUE(view->Setup(clothes));
  EXPECT_TRUE(ClothUnlockView::isLocked);
  // Two of the six entries remain, in list order. The ASSERT stops the test before the indexing
  // below could run past a shorter list.
  ASSERT_EQ(view->unlocked().size(), 2u);
  EXPECT_EQ(view->unlocked()[0].get(), sold.item.get());
  EXPECT_EQ(view->unlocked()[1].get(), second.item.get());
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(sold.item.get()));
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(second.item.get()));
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(free.item.get()));
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(video.item.get()));
  view->Show();
  EXPECT_TRUE(view->gameObject()->activeSelf());

  int validated = 0;
  // The counter's address is the key that Remove uses below. The handler captures a local by
  // reference, so it must be gone before the test returns.
  ClothUnlockView::OnClothUnlockValited.Add(&validated, [&] { ++validated; });
  view->Hide();
  ClothUnlockView::OnClothUnlockValited.Remove(&validated);
  EXPECT_EQ(validated, 1);
  EXPECT_FALSE(ClothUnlockView::isLocked);
  EXPECT_FALSE(view->gameObject()->activeSelf());

  // Everything owned now: nothing to give, the popup stays down.
  EXPECT_FALSE(view->Setup(clothes));
  EXPECT_FALSE(ClothUnlockView::isLocked);
  // Show after a Setup that gave nothing has no effect, so a caller may call both without looking
  // at the result.
  view->Show();
  EXPECT_FALSE(view->gameObject()->activeSelf());
}

// Each garment given fills a cell with its picture, in order; the cells left over hide.
TEST(ClothUnlock, EachGarmentGivenFillsACellAndTheRestHide) {
  TestWorld w;
  ClothUnlockView::isLocked = false;
  auto* view = w.Object("ClothUnlock")->AddComponent<ClothUnlockView>();
  std::vector<engine::Image*> pictures;
  // Three cells for two garments, so the last one has nothing to show.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* cell = w.Object("Cell " + std::to_string(i));
    cell->transform()->SetParent(view->transform());
    auto* c = cell->AddComponent<ExtraGiftCell>();
    c->_sprite = w.Object("Picture " + std::to_string(i))->AddComponent<engine::Image>();
    pictures.push_back(c->_sprite.get());
    view->_cells.emplace_back(c);
  }
  Cloth first("Blouse", 300), second("Scarf", 90);
  // Blank sprites are enough, because the checks compare addresses and not pixels.
  auto blouse = std::make_unique<engine::Sprite>(), scarf = std::make_unique<engine::Sprite>();
  first.item->thumbnail = blouse.get();
  second.item->thumbnail = scarf.get();
  ASSERT_TRUE(view->Setup({first.accessory.get(), second.accessory.get()}));
  EXPECT_TRUE(view->_cells[0]->gameObject()->activeSelf());
  EXPECT_TRUE(view->_cells[1]->gameObject()->activeSelf());
  EXPECT_FALSE(view->_cells[2]->gameObject()->activeSelf());
  EXPECT_EQ(pictures[0]->sprite(), blouse.get());
  EXPECT_EQ(pictures[1]->sprite(), scarf.get());
  // Hide is not called in this test, so the static lock taken by Setup is released by hand.
  ClothUnlockView::isLocked = false;
}

// The HUD sets the popup up with a list of garments and shows it.
TEST(ClothUnlock, TheHudOpensItWithItsGarments) {
  TestWorld w;
  ClothUnlockView::isLocked = false;
  auto* popup = w.Object("ClothUnlock")->AddComponent<ClothUnlockView>();
  popup->gameObject()->SetActive(false);
  auto* hud = w.Object("HUD")->AddComponent<CustomGameView>();
  Cloth sold("Blouse", 300);
  // The HUD has no popup yet: the call must return quietly and leave the garment locked, so that
  // the same garment can still be given by the second call.
  hud->ShowClothUnlock({sold.accessory.get()});
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(sold.item.get())) << "no popup set: nothing given";
  hud->_clothUnlock = popup;
  hud->ShowClothUnlock({sold.accessory.get()});
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(sold.item.get()));
  EXPECT_TRUE(popup->gameObject()->activeSelf());
  EXPECT_TRUE(ClothUnlockView::isLocked);
  ClothUnlockView::isLocked = false;
}

}  // namespace atelier::test
