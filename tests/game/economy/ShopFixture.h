#pragma once
// A level scene holding the shop as a designer lays it out, written as scene-file text: the state
// manager and the game manager, a UI manager with a main menu (play area and shop button), the
// shop screen with three tabs (Hats, Shoes, Bags: buttons with a "selected" animator and an icon,
// "new" markers, horizontal scroll views with a scroll bar over two-row grids), the action area,
// the preview area with an unlock burst, the free-coins burst, and an inventory listing the items
// the test asks for (data/items/<label>.asset.json). The cell template is prefabs/ShopCell.prefab.json.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/economy/ShopCell.h"
#include "game/economy/ShopView.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/MainMenuView.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

struct ShopItemSpec {
  std::string label;
  std::string category;  // the item type is the category without its last letter ("Hats" → "Hat")
  int price = 0;
  std::string kind = "Currency";
  bool selectedByDefault = false;
};

class ShopScene {
 public:
  // Tab order: Hats, Shoes, Bags.
  static inline const std::vector<std::string> kCategories = {"Hats", "Shoes", "Bags"};

  explicit ShopScene(TestWorld& world, std::vector<ShopItemSpec> items, int coins = 1000);

  ItemObject* Item(const std::string& label) const;
  // The labels of the cells under a tab's grid, in sibling order.
  std::vector<std::string> GridLabels(int tab) const;
  int CellCount() const;
  ShopCell* Cell(const std::string& label) const { return shop->CellOf(Item(label)); }
  // Clicks a cell as its button does.
  void Click(const std::string& label);
  bool Shown(const char* objectName) const;  // an object of the shop by name is active

  TestWorld& world;
  scenetest::ContentFolder content;
  ShopView* shop = nullptr;
  InventoryManager* inventory = nullptr;
  CustomGameManager* game = nullptr;
  GlobalStateManager* states = nullptr;
  BaseTemplate::UI::MainMenuView* menu = nullptr;
  std::vector<engine::Ref<engine::RectTransform>> grids;
};

}  // namespace atelier::test
