// The item panel's rules: the order of a row, its scroll value, the choices it keeps per tab, what
// it preselects, the "None" entry, the frame in which rows are rebuilt, the reuse of cells and the
// validation that ends the step.
#include "game/screens/ItemSelection.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "game/economy/InventoryManager.h"
#include "tests/game/screens/ItemPanelFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using Names = std::vector<std::string>;

// Twelve free hats H0 … H11 in one group, and three more in a second one: a wide and a short grid.
void WriteHats(ItemPanelScene& p) {
  Names hats;
  for (int i = 0; i < 12; ++i) {
    hats.push_back("H" + std::to_string(i));
    p.WriteAccessory(hats.back());
  }
  p.WriteGroup("Hats", "Hats", hats);
  for (const char* bag : {"B0", "B1", "B2"}) p.WriteAccessory(bag);
  p.WriteGroup("Bags", "Bags", {"B0", "B1", "B2"});
}

float GridScroll(const ItemPanelScene& p) { return p.panel->accessoryBigScroll()->horizontalScrollbar()->value(); }

}  // namespace

TEST(ItemSelection, ARowShowsTheAvailableFirstThenTheLockedByPriceAndAFreeCoinItemAsOwned) {
  TestWorld w;
  ItemPanelScene p(w);
  // Designer order: a locked 300, a free record, a locked 100, an owned 500, a coin item at price 0,
  // a video item at 100 (equal prices keep the designer order).
  struct Record {
    const char* name;
    int price;
    const char* kind;
    bool owned;
  };
  const Record records[] = {{"Dear", 300, "Currency", false}, {"Free", -1, "", false}, {"Cheap", 100, "Currency", false},
                            {"Owned", 500, "Currency", true}, {"Gift", 0, "Currency", false}, {"Video", 100, "RV", false}};
  Names names;
  for (const Record& r : records) {
    names.push_back(r.name);
    if (r.price < 0) {
      p.WriteAccessory(r.name);
      continue;
    }
    p.WriteItem(r.name, r.price, "Hats", r.kind);
    p.WriteAccessory(r.name, r.name);
  }
  p.WriteGroup("Hats", "Hats", names);
  // Swatches: by price, equal prices by label.
  p.WriteItem("Zed", 50, "Colors");
  p.WriteItem("Amber", 50, "Colors");
  p.WriteItem("Moss", 20, "Colors");
  p.WriteItem("Teal", 90, "Colors");
  p.WriteColor("Q", {1, 0, 0, 1}, "Zed");
  p.WriteColor("P", {0, 1, 0, 1});
  p.WriteColor("R", {0, 0, 1, 1}, "Amber");
  p.WriteColor("S", {1, 1, 0, 1}, "Moss");
  p.WriteColor("T", {0, 1, 1, 1}, "Teal");
  p.WriteAccessory("Plain");
  p.WriteGroup("Patterns", "Textures", {"Plain"});
  p.WritePalette("Tops", {"Q", "P", "R", "S", "T"});
  p.Load();
  InventoryManager::UnlockItem(p.Item("Owned"));
  InventoryManager::UnlockItem(p.Item("Teal"));

  EXPECT_EQ(p.game->Currency(), 1000);
  p.Open({p.AccessoryTab("Hat", "Hats"), p.PatternTab("Top", "Patterns", "Tops")});
  EXPECT_EQ(p.GridNames(), (Names{"Free", "Owned", "Gift", "Cheap", "Video", "Dear"}));
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(p.Item("Gift"))) << "shown, so owned";
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(p.Item("Video")));
  p.TapTab(1);
  EXPECT_EQ(p.SwatchNames(), (Names{"P", "T", "S", "R", "Q"}));
  EXPECT_EQ(p.game->Currency(), 1000) << "nothing was bought";
}

TEST(ItemSelection, TheScrollValueFollowsTheChosenPositionAndANegativeValueShowsTheStart) {
  struct Case {
    bool remembered;
    int chosen, shown, total;
    float value;  // (chosen - 1) / (total - 1) unless nothing is remembered (0) or the last is chosen (1)
  };
  const Case cases[] = {
      {false, 4, 12, 12, 0.0f},  {true, 11, 12, 12, 1.0f}, {true, 3, 12, 12, 2.0f / 11.0f},
      {true, 0, 12, 12, -1.0f / 11.0f}, {true, 2, 5, 8, 1.0f / 7.0f},  // a group whose records are not all shown
      {true, 0, 1, 1, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(ItemSelection::ScrollValue(c.remembered, c.chosen, c.shown, c.total), c.value)
        << c.chosen << " of " << c.shown;

  // In the panel: reopening the hats scrolls the bar to the remembered hat's place.
  TestWorld w;
  ItemPanelScene p(w);
  WriteHats(p);
  p.Load();
  p.Open({p.AccessoryTab("Hat", "Hats"), p.AccessoryTab("Bag", "Bags")});
  EXPECT_EQ(GridScroll(p), 0.0f) << "nothing remembered yet";
  struct Visit {
    const char* hat;
    float bar;
  };
  for (const Visit& v : {Visit{"H4", 3.0f / 11.0f}, Visit{"H11", 1.0f}, Visit{"H0", 0.0f}}) {
    SCOPED_TRACE(v.hat);
    p.TapCell(v.hat);
    p.TapTab(1);
    p.TapTab(0);
    EXPECT_EQ(p.Selected(), Names{v.hat});
    EXPECT_FLOAT_EQ(GridScroll(p), v.bar);
  }
}

TEST(ItemSelection, EachTabKeepsItsOwnChoicesAndReopensOnThem) {
  TestWorld w;
  ItemPanelScene p(w);
  WriteHats(p);
  p.WriteColor("Red", {1, 0, 0, 1});
  p.WriteColor("Blue", {0, 0, 1, 1});
  p.WriteColor("Green", {0, 1, 0, 1});
  p.WritePalette("Tops", {"Red", "Blue", "Green"});
  p.WriteAccessory("Plain");
  p.WriteAccessory("Striped");
  p.WriteGroup("Patterns", "Textures", {"Plain", "Striped"});
  p.Load();
  // Two tabs on the same hats, and a pattern-and-colour tab.
  p.Open({p.AccessoryTab("Left", "Hats"), p.AccessoryTab("Right", "Hats"), p.PatternTab("Top", "Patterns", "Tops")});
  EXPECT_EQ(p.Selected(), Names{"H0"}) << "the first cell is preselected";
  p.TapCell("H2");
  p.TapTab(1);
  EXPECT_EQ(p.Selected(), Names{"H0"}) << "the other tab has its own choice";
  p.TapCell("H5");
  p.TapTab(2);
  EXPECT_EQ(p.Selected(), (Names{"Plain", "Red"}));
  p.TapSwatch("Green");
  p.TapCell("Striped");
  p.TapTab(0);
  EXPECT_EQ(p.Selected(), Names{"H2"});
  p.TapTab(1);
  EXPECT_EQ(p.Selected(), Names{"H5"});
  p.TapTab(2);
  EXPECT_EQ(p.Selected(), (Names{"Striped", "Green"}));
  // Keys: the tab's group followed by the category of the chosen item (free records: their
  // group's); swatches under the tab's group followed by "Colors".
  EXPECT_EQ(p.panel->accessoryChoices(),
            (std::map<std::string, std::string>{{"LeftHats", "H2"}, {"RightHats", "H5"}, {"TopTextures", "Striped"}}));
  ASSERT_EQ(p.panel->colorChoices().size(), 1u);
  EXPECT_EQ(p.panel->colorChoices().at("TopColors"), engine::Color(0, 1, 0, 1));
}

TEST(ItemSelection, APreselectedLockedAccessoryIsGivenForFreeAndTheStartColourComesFirstWithoutBadges) {
  TestWorld w;
  ItemPanelScene p(w);
  for (auto [name, price] : {std::pair{"Gold", 300}, std::pair{"Silver", 100}, std::pair{"Bronze", 200}}) {
    p.WriteItem(name, price, "Jewellery");
    p.WriteAccessory(name, name);
  }
  p.WriteGroup("Jewels", "Jewellery", {"Gold", "Silver", "Bronze"});
  p.WriteItem("RedItem", 50, "Colors");
  p.WriteItem("CreamItem", 80, "Colors");
  p.WriteColor("Red", {1, 0, 0, 1}, "RedItem");
  // The garment's start colour, within the truncated match of the palette's cream.
  p.WriteColor("Cream", {0.951f, 0.9f, 0.8f, 1}, "CreamItem");
  p.WriteColor("Start", {0.955f, 0.904f, 0.801f, 1});
  p.WriteColor("Blue", {0, 0, 1, 1});
  p.WritePalette("Tops", {"Red", "Cream", "Blue"});
  p.WriteAccessory("Plain");
  p.WriteGroup("Patterns", "Textures", {"Plain"});
  p.Load(1000, "Start");
  p.Open({p.AccessoryTab("Jewel", "Jewels"), p.PatternTab("Top", "Patterns", "Tops")});

  // All locked: the cheapest first, preselected and given for free (no badge, nothing paid).
  EXPECT_EQ(p.GridNames(), (Names{"Silver", "Bronze", "Gold"}));
  EXPECT_EQ(p.Selected(), Names{"Silver"});
  EXPECT_TRUE(InventoryManager::ItemIsUnlocked(p.Item("Silver")));
  EXPECT_FALSE(p.Cell("Silver")->_buyButton->activeSelf());
  EXPECT_TRUE(p.Cell("Bronze")->_buyButton->activeSelf());
  EXPECT_EQ(p.game->Currency(), 1000);

  p.TapTab(1);
  EXPECT_EQ(p.SwatchNames(), (Names{"Cream", "Blue", "Red"})) << "the start colour moves to the front";
  EXPECT_EQ(p.Selected(), (Names{"Plain", "Cream"}));
  AccessoryColor* cream = p.Swatch("Cream");
  EXPECT_TRUE(cream->unlocked());
  EXPECT_FALSE(cream->_buyButton->activeSelf());
  EXPECT_FALSE(cream->_buyRVButton->activeSelf());
  EXPECT_TRUE(p.Swatch("Red")->_buyButton->activeSelf());
  EXPECT_FALSE(InventoryManager::ItemIsUnlocked(p.Item("CreamItem"))) << "shown as the garment's own, not bought";
  // Remembered as the matching swatch shows it (the garment's own start colour differs in the
  // digits the match ignores).
  EXPECT_EQ(p.panel->colorChoices().at("TopColors"), p.Swatch("Cream")->mainColor());
  // Chosen again later, the garment's own colour is still free.
  p.TapSwatch("Blue");
  p.TapSwatch("Cream");
  EXPECT_EQ(p.Selected(), (Names{"Plain", "Cream"}));
  EXPECT_EQ(p.game->Currency(), 1000);
}

TEST(ItemSelection, NoneTakesTheOtherCellsOffAndIsNotRemembered) {
  TestWorld w;
  ItemPanelScene p(w);
  for (const char* hat : {"HatNone", "Straw", "Beret"}) p.WriteAccessory(hat);
  p.WriteGroup("Hats", "Hats", {"HatNone", "Straw", "Beret"});
  for (const char* bag : {"B0", "B1"}) p.WriteAccessory(bag);
  p.WriteGroup("Bags", "Bags", {"B0", "B1"});
  p.Load();
  p.Open({p.AccessoryTab("Hat", "Hats"), p.AccessoryTab("Bag", "Bags")});
  p.TapCell("Straw");
  p.TapCell("HatNone");
  EXPECT_EQ(p.Selected(), Names{"HatNone"});
  EXPECT_EQ(p.panel->accessoryChoices(), (std::map<std::string, std::string>{{"HatHats", "Straw"}}));
  p.TapTab(1);
  p.TapTab(0);
  EXPECT_EQ(p.Selected(), Names{"Straw"}) << "the remembered hat, not None";
}

TEST(ItemSelection, RowsAreRebuiltAtTheEndOfTheTapsFrameReusingTheirCells) {
  TestWorld w;
  ItemPanelScene p(w);
  WriteHats(p);
  p.Load();
  p.Open({p.AccessoryTab("Hat", "Hats"), p.AccessoryTab("Bag", "Bags")});
  engine::RectTransform* grid = p.panel->_accessoryBigContent.get();
  ASSERT_EQ(grid->childCount(), 12);
  // Cells: w = 200, spacing 20, padding 10 + 30; twelve in two rows are six columns.
  EXPECT_FLOAT_EQ(grid->rect().width, 200 * 6 + 20 * 5 + 40);

  p.panel->itemGroups()[1]->Select();  // the tap itself, outside a frame
  EXPECT_EQ(p.GridNames().size(), 12u) << "not rebuilt in the tap's own frame";
  w.Frame();
  EXPECT_EQ(p.GridNames(), (Names{"B0", "B1", "B2"}));
  EXPECT_EQ(grid->childCount(), 12) << "the surplus is hidden, not destroyed";
  EXPECT_FLOAT_EQ(grid->rect().width, 200 * 2 + 20 + 40);
  EXPECT_TRUE(p.panel->itemGroups()[1]->highlighted());
  EXPECT_FALSE(p.panel->itemGroups()[0]->highlighted());
  p.TapTab(0);
  EXPECT_EQ(p.GridNames().size(), 12u);
  EXPECT_EQ(grid->childCount(), 12) << "no cell added for a list the container already fits";
}

TEST(ItemSelection, ValidatingEndsTheStepAndSwitchesThePanelOffKeepingItsChoices) {
  TestWorld w;
  ItemPanelScene p(w);
  WriteHats(p);
  p.Load();
  int validated = 0;
  engine::Subscription s = ItemSelection::OnAllItemsValited.Subscribe([&] { ++validated; });
  p.Open({p.AccessoryTab("Hat", "Hats"), p.AccessoryTab("Bag", "Bags")});
  EXPECT_EQ(ItemSelection::Instance(), p.panel);
  p.TapCell("H3");
  p.panel->_finishButton->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(validated, 1);
  EXPECT_FALSE(p.panel->gameObject()->activeSelf());
  // Opened again (back from the pose screen), the tab reopens on the last choice.
  p.panel->gameObject()->SetActive(true);
  p.panel->itemGroups()[0]->Select();
  w.Frame();
  EXPECT_EQ(p.Selected(), Names{"H3"});
}

}  // namespace atelier::test
