/*
 * Builds a working shop scene for the tests out of JSON text and reads back what the shop made of
 * it. The constructor goes from settings to asset files to scene text and loads the scene last,
 * because the scene names those files by path and both must be in place when its components come
 * alive. The tab index ties the parts together: it numbers the ids of a tab's objects and is that
 * tab's position in the lists handed to ShopView. The query methods then compare the shop's own
 * lists with the objects really found under the grids.
 */
#include "tests/game/economy/ShopFixture.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/persistent/SettingsKeys.h"

namespace atelier::test {

namespace shopscene {

// One bool drives both directions: "If" leads to Selected and "IfNot" leads back. Without the
// second transition a tab would stay in Selected after another one is chosen. The durations are 0,
// so there is no blend to wait for.
constexpr const char* kTabController = R"({"type": "AnimatorController",
  "parameters": [{"name": "selected", "type": "Bool"}],
  "layers": [{"name": "Base", "defaultState": "Normal", "states": [
    {"name": "Normal", "transitions": [{"to": "Selected", "duration": 0, "conditions": [{"parameter": "selected", "mode": "If"}]}]},
    {"name": "Selected", "transitions": [{"to": "Normal", "duration": 0, "conditions": [{"parameter": "selected", "mode": "IfNot"}]}]}]}]})";

// The refs resolve to ids inside this template. Both selection marks start inactive, so a test
// that sees one active knows the shop turned it on. Picture starts 20 above the centre, which lets
// a test tell an owned cell, whose picture is moved to (0, 0), from an untouched one. It takes no
// raycasts, so it does not cover the cell's button.
constexpr const char* kCell = R"({"name": "Cell", "transform": {"type": "RectTransform", "sizeDelta": [200, 200]},
  "components": [{"type": "Image"}, {"type": "Button"},
    {"type": "ShopCell", "openHolder": {"ref": "open"}, "openRay": {"ref": "openRay"}, "completedHolder": {"ref": "completed"},
     "completedRay": {"ref": "completedRay"}, "selected": {"ref": "selected"}, "lockSelected": {"ref": "lockSelected"},
     "lockSprite": {"ref": "lock"}, "priceGroup": {"ref": "price"}, "priceRVGroup": {"ref": "priceRV"}, "rvGroup": {"ref": "rv"},
     "itemSprites": [{"ref": "picture"}], "priceText": {"ref": "priceText"}}],
  "children": [
    {"name": "Open", "id": "open", "transform": {"type": "RectTransform"}, "children": [
      {"name": "OpenRay", "id": "openRay", "transform": {"type": "RectTransform"}},
      {"name": "LockSelected", "id": "lockSelected", "active": false, "transform": {"type": "RectTransform"}},
      {"name": "Lock", "id": "lock", "transform": {"type": "RectTransform"}},
      {"name": "Price", "id": "price", "transform": {"type": "RectTransform"}, "children": [
        {"name": "PriceText", "id": "priceText", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]},
      {"name": "PriceRV", "id": "priceRV", "transform": {"type": "RectTransform"}},
      {"name": "RV", "id": "rv", "transform": {"type": "RectTransform"}}]},
    {"name": "Completed", "id": "completed", "transform": {"type": "RectTransform"}, "children": [
      {"name": "CompletedRay", "id": "completedRay", "transform": {"type": "RectTransform"}},
      {"name": "Selected", "id": "selected", "active": false, "transform": {"type": "RectTransform"}}]},
    {"name": "Picture", "id": "picture", "transform": {"type": "RectTransform", "anchoredPosition": [0, 20], "sizeDelta": [150, 150]},
     "components": [{"type": "Image", "raycastTarget": false}]}]})";

// Adds the quotes and escapes nothing, so labels, categories and kinds must hold no quote or
// backslash or the JSON would not parse.
std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// Returns two sibling objects joined by a comma, the tab button and its scroll view, without
// brackets around them. The text therefore has to go inside a "children" array. The index is
// appended to the ids (tab0, new0, scroll0, grid0, bar0, handle0) so that the refs of one tab
// cannot meet those of another.
std::string Tab(size_t i, const std::string& category) {
  const std::string n = std::to_string(i);
  // The cast keeps the sum signed. With a size_t the -300 would wrap to a huge number for tab 0;
  // as it is, tabs 0, 1 and 2 sit at -300, 0 and 300.
  const std::string x = std::to_string(-300 + 300 * static_cast<int>(i));
  // The grid hangs on the left edge of the scroll view and its fitter widens it to the right as
  // cells arrive. With two rows, 20 cells make 10 columns, or 10 * 200 + 9 * 20 = 2180 units,
  // against a view 1000 wide, so that tab scrolls; six cells take 640 and do not. Inertia is off,
  // so a position set by a test does not drift.
  return R"({"name": "Tab)" + n + R"(", "id": "tab)" + n + R"(", "transform": {"type": "RectTransform", "anchoredPosition": [)" + x +
         R"(, -200], "sizeDelta": [250, 120]}, "components": [{"type": "Image"}, {"type": "Button"},
           {"type": "Animator", "controller": {"asset": "anim/ShopTab.asset.json"}}],
          "children": [{"name": "Icon", "transform": {"type": "RectTransform", "sizeDelta": [80, 80]}, "components": [{"type": "Image"}]},
                       {"name": "New)" + category + R"(", "id": "new)" + n + R"(", "transform": {"type": "RectTransform"}}]},
        {"name": "Scroll)" + category + R"(", "id": "scroll)" + n + R"(", "transform": {"type": "RectTransform", "anchoredPosition": [0, -600], "sizeDelta": [1000, 460]},
         "components": [{"type": "CanvasGroup"}, {"type": "Image"}, {"type": "RectMask2D"},
           {"type": "ScrollRect", "content": {"ref": "grid)" + n + R"("}, "horizontal": true, "vertical": false, "movementType": "Clamped",
            "inertia": false, "horizontalScrollbar": {"ref": "bar)" + n + R"("}}],
         "children": [
           {"name": "Grid)" + category + R"(", "id": "grid)" + n + R"(", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]},
            "components": [{"type": "Image"}, {"type": "GridLayoutGroup", "cellSize": [200, 200], "spacing": [20, 20], "startAxis": "Vertical",
                            "constraint": "FixedRowCount", "constraintCount": 2},
                           {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]},
           {"name": "Bar)" + n + R"(", "id": "bar)" + n + R"(", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "sizeDelta": [0, 20]},
            "components": [{"type": "Image"}, {"type": "Scrollbar", "handleRect": {"ref": "handle)" + n + R"("}}],
            "children": [{"name": "Handle", "id": "handle)" + n + R"(", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]})";
}

}  // namespace shopscene

using namespace shopscene;

ShopScene::ShopScene(TestWorld& w, std::vector<ShopItemSpec> items, int coins) : world(w), content(w) {
  // The settings come before the load, so nothing in the new scene can start from the values of an
  // earlier one. The coins end up under the "Currency" key that the tests read.
  SettingsKeys::kFirstLoad.Set(1);
  SettingsKeys::kCurrency.Set(coins);
  // This flag is static and would otherwise keep whatever an earlier test in the same process left
  // in it.
  CustomGameManager::isReplayingLevel = false;
  // This path has to match the controller asset named in Tab().
  content.Write("anim/ShopTab.asset.json", kTabController);
  content.Write("prefabs/ShopCell.prefab.json", kCell);
  std::string gallery;
  // Writes one asset file per item and lists them in the order the test gave, so a test can pass
  // them unsorted and check the order the shop makes.
  for (const ShopItemSpec& item : items) {
    // Cuts the last letter, "Shoes" to "Shoe". An unknown category is cut the same way, "Gloves"
    // to "Glove", and is still written as given, which lets a test check where such an item lands.
    const std::string type = item.category.substr(0, item.category.size() - 1);
    content.Write("data/items/" + item.label + ".asset.json",
                  R"({"type": "ItemObject", "label": )" + Quote(item.label) + R"(, "itemType": )" + Quote(type) +
                      R"(, "galleryCategory": )" + Quote(item.category) + R"(, "price": )" + std::to_string(item.price) +
                      R"(, "buyingType": )" + Quote(item.kind) + R"(, "selectedByDefault": )" +
                      (item.selectedByDefault ? "true" : "false") + "}");
    // The separator goes before an entry and only when one is already there, so an empty item list
    // gives a valid empty array.
    gallery += std::string(gallery.empty() ? "" : ", ") + R"({"asset": "data/items/)" + item.label + R"(.asset.json"})";
  }
  // Parallel lists: entry i of each belongs to tab i. A list that skipped a tab would shift the
  // later ones onto the wrong buttons or grids.
  std::string tabs, tabRecords, tabButtons, markers, scrolls, gridRefs, colors;
  for (size_t i = 0; i < kCategories.size(); ++i) {
    const std::string n = std::to_string(i);
    const std::string& category = kCategories[i];
    const std::string type = category.substr(0, category.size() - 1);
    const char* sep = i == 0 ? "" : ", ";
    tabs += sep + Tab(i, category);
    // The parentheses are needed: without them sep and the literal would be two char pointers,
    // which cannot be added. The name and the item type are both the shortened category.
    tabRecords += sep + (R"({"name": )" + Quote(type) + R"(, "itemType": )" + Quote(type) + R"(, "category": )" + Quote(category) + "}");
    tabButtons += sep + (R"({"ref": "tab)" + n + R"("})");
    markers += sep + (R"({"ref": "new)" + n + R"("})");
    scrolls += sep + (R"({"ref": "scroll)" + n + R"("})");
    gridRefs += sep + (R"({"ref": "grid)" + n + R"("})");
    // Three different colours, so that a test can tell from the background which tab is open.
    colors += sep + std::string(i == 0 ? "[1, 0.8, 0.9]" : i == 1 ? "[0.8, 0.9, 1]" : "[0.9, 1, 0.8]");
  }
  // The refs tie the parts together by id. The menu's shop button calls ShowShop and Buy calls
  // BuyItem, while VideoBuy and FreeCoins have no click target here. Owned, Buy, VideoBuy and
  // FreeCoins are direct children of Shop, where Shown() looks for them by name; moving one deeper
  // means checking that lookup.
  const std::string scene = R"({"objects": [
    {"name": "GlobalStateManager", "components": [{"type": "GlobalStateManager", "StartState": "MAIN_MENU"}]},
    {"name": "Inventory", "components": [{"type": "InventoryManager", "galleryObjects": [)" + gallery + R"(]}]},
    {"name": "Ads", "components": [{"type": "DemoAdsManager"}]},
    {"name": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}, {"type": "UIManager"}], "children": [
      {"name": "MainMenuView", "id": "mainMenu", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "MainMenuView", "id": "menu", "m_CanvasGroup": {"ref": "mainMenu"},
                      "m_PlayCollider": {"ref": "play"}, "m_Level": {"ref": "level"}}],
       "children": [
         {"name": "Level", "id": "level", "transform": {"type": "RectTransform", "sizeDelta": [400, 100]}, "components": [{"type": "Text"}]},
         {"name": "Play", "id": "play", "transform": {"type": "RectTransform", "anchorMin": [0, 0.25], "anchorMax": [1, 0.75], "sizeDelta": [0, 0]},
          "components": [{"type": "Image", "color": [1, 1, 1, 0]}, {"type": "Button", "transition": "None"}]},
         {"name": "ShopButton", "transform": {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "anchoredPosition": [-150, 300], "sizeDelta": [200, 160]},
          "components": [{"type": "Image"}, {"type": "Button", "onClick": [{"target": {"ref": "menu"}, "method": "ShowShop"}]}]}]},
      {"name": "GameView", "id": "gameView", "transform": {"type": "RectTransform"},
       "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "GameView", "m_CanvasGroup": {"ref": "gameView"}}]},
      {"name": "SuccessView", "id": "successView", "transform": {"type": "RectTransform"},
       "components": [{"type": "CanvasGroup", "alpha": 0}, {"type": "SuccessView", "m_CanvasGroup": {"ref": "successView"}}]},
      {"name": "Shop", "id": "shopRoot", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "components": [{"type": "CanvasGroup"},
         {"type": "ShopView", "id": "shop", "rvCoinAmount": 300, "_tabs": [)" + tabRecords + R"(],
          "_shopTabs": [)" + tabButtons + R"(], "_shopExclamation": [)" + markers + R"(], "_shopScrollViews": [)" + scrolls + R"(],
          "_shopGrids": [)" + gridRefs + R"(], "_categoryColors": [)" + colors + R"(], "_canvasGroup": {"ref": "shopRoot"},
          "_contentHolder": {"ref": "content"}, "_rvBackground": {"ref": "rvBackground"}, "_rvCoinText": {"ref": "rvCoins"},
          "_alreadyOwnedLabel": {"ref": "owned"}, "_buyButton": {"ref": "buy"}, "_rvBuyButton": {"ref": "videoBuy"},
          "_freeCoinsRVButton": {"ref": "freeCoins"}, "_itemHolder": {"ref": "itemHolder"},
          "_shopCellPrefab": {"prefab": "prefabs/ShopCell.prefab.json"}, "_rewardAnim": {"ref": "burst"}}],
       "children": [
         {"name": "Content", "id": "content", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}], "children": [)" +
                           tabs + R"(]},
         {"name": "Owned", "id": "owned", "transform": {"type": "RectTransform"}},
         {"name": "Buy", "id": "buy", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"},
          {"type": "Button", "onClick": [{"target": {"ref": "shop"}, "method": "BuyItem"}]}]},
         {"name": "VideoBuy", "id": "videoBuy", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}]},
         {"name": "FreeCoins", "id": "freeCoins", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button"}],
          "children": [{"name": "RvBackground", "id": "rvBackground", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
                       {"name": "Amount", "id": "rvCoins", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]}]},
         {"name": "Preview", "transform": {"type": "RectTransform"}, "children": [
           {"name": "ItemHolder", "id": "itemHolder", "transform": {"type": "RectTransform"}},
           {"name": "UnlockBurst", "components": [{"type": "ParticleSystem", "main": {"playOnAwake": false, "looping": false}}]}]},
         {"name": "Burst", "id": "burst", "transform": {"type": "RectTransform"},
          "components": [{"type": "CoinsTranslateAnim", "_coinImage": {"ref": "coin"}, "_endPos": {"ref": "owned"}, "_endTargetPos": {"ref": "goal"}}],
          "children": [{"name": "Goal", "id": "goal", "transform": {"type": "RectTransform"}},
                       {"name": "Coin", "id": "coin", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]}]}]},
    {"name": "GameManager", "components": [{"type": "CustomGameManager", "m_UseMainCamera": false}]}]})";
  engine::Scene* loaded = engine::SceneManager::LoadSceneFromJson(scene, "scenes/Shop.scene.json", engine::LoadSceneMode::Single);
  // A constructor cannot use the ASSERT macros, so a failed load is recorded along with the log
  // and the code goes on. The pointers below may then be null.
  if (!loaded) ADD_FAILURE() << world.log().Dump();
  shop = ShopView::Instance();
  inventory = InventoryManager::Instance();
  // The base class holds the instance; the cast gives null if another kind of game manager is
  // registered.
  game = dynamic_cast<CustomGameManager*>(GameManager::Instance());
  states = GlobalStateManager::Instance();
  menu = BaseTemplate::UI::MainMenuView::Instance();
  // Without a shop the list stays empty: CellCount() then gives 0, while GridLabels() has no tab
  // it may be asked for.
  if (shop) grids = shop->_shopGrids;
  // Runs one frame so that the test body does not begin in the middle of the scene's first one.
  world.Frame();
}

// Uses the path the constructor wrote to. The tests compare the result by pointer with the items
// the shop holds, so they rely on a repeated load giving the same object.
ItemObject* ShopScene::Item(const std::string& label) const {
  return engine::AssetDatabase::Load<ItemObject>("data/items/" + label + ".asset.json");
}

// The order comes from the grid's children and the label from the shop: a child's ShopCell is
// looked up by pointer in cells(), and the same index in items() names it. The tab must be 0 to 2.
// A null grid gives an empty list, and a child without a cell known to the shop adds no label.
std::vector<std::string> ShopScene::GridLabels(int tab) const {
  std::vector<std::string> labels;
  engine::RectTransform* grid = grids[static_cast<size_t>(tab)].get();
  for (int i = 0; grid && i < grid->childCount(); ++i) {
    auto* cell = grid->GetChild(i)->gameObject()->GetComponent<ShopCell>();
    for (size_t c = 0; cell && c < shop->cells().size(); ++c)
      if (shop->cells()[c].get() == cell) labels.push_back(shop->items()[c]->label);
  }
  return labels;
}

// Counts the children of the grids and not shop->cells(), so cells left over from an earlier
// opening show up even when the shop has forgotten them.
int ShopScene::CellCount() const {
  int n = 0;
  for (const auto& grid : grids) n += grid ? grid->childCount() : 0;
  return n;
}

void ShopScene::Click(const std::string& label) {
  ShopCell* cell = Cell(label);
  // Stops here because the next step would dereference null; the test fails with the label in its
  // message.
  if (!cell) {
    ADD_FAILURE() << "no cell for " << label;
    return;
  }
  // Goes through the button and not straight to the shop, so the wiring between cell and shop is
  // tested as well.
  cell->GetComponent<engine::Button>()->Press();
}

// Reads the object's own flag, whatever its parents are set to. A name that is not found also
// gives false, so a check that something is hidden depends on the name being spelled as in the
// scene text.
bool ShopScene::Shown(const char* objectName) const {
  engine::Transform* found = shop->transform()->Find(objectName);
  return found && found->gameObject()->activeSelf();
}

}  // namespace atelier::test
