// The shop of the game's own content (the build's content folder), played through the screen: the
// menu's shop button opens it over the stage and the stage's play area waits for it to close; a
// coin item is bought from its cell and the buy button and worn by the stage character, which the
// closed shop gives back as it was. The shop's data hangs together: every item is worn by an
// accessory of the inventory's groups whose holder sits under the avatar's group node, its picture
// shows the colours its materials give the preview, and every tab has its items and camera spot.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ShopView.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/MainMenuView.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using BaseTemplate::Utils::GameState;
namespace Prefs = engine::PlayerPrefs;

class ShopContent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    CustomGameManager::isReplayingLevel = false;
    Prefs::SetInt("FirstLoad", 1);
    Prefs::SetInt("AvatarStartFirstOpened", 0);  // past the first launch's avatar chooser
    Prefs::SetInt("Currency", 1000);
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) << w.log().Dump();
    w.Seconds(1);
    shop = ShopView::Instance();
    inventory = InventoryManager::Instance();
    menu = BaseTemplate::UI::MainMenuView::Instance();
    states = GlobalStateManager::Instance();
    ASSERT_TRUE(shop && inventory && menu && states);
  }
  // A press and release on the centre of an object's rectangle on screen.
  void Tap(engine::Transform* target) {
    auto* rect = dynamic_cast<engine::RectTransform*>(target);
    ASSERT_NE(rect, nullptr) << target->gameObject()->name();
    engine::InputEvents::PointerDown(rect->screenRect().center(), 0);
    w.Frame();
    engine::InputEvents::PointerUp(0);
    w.Frame();
  }
  engine::Transform* Find(const std::string& path) {
    engine::Transform* found = nullptr;
    for (engine::Transform* t : w.engine().FindObjectsOfType<engine::Transform>(true))
      if (!found && t->gameObject()->name() == path) found = t;
    return found;
  }
  engine::Transform* Camera() const { return inventory->_camera.get(); }
  void TapScreenCentre() {
    engine::InputEvents::PointerDown({270, 480}, 0);
    w.Frame();
    engine::InputEvents::PointerUp(0);
    w.Frame();
  }

  TestWorld w;
  ShopView* shop = nullptr;
  InventoryManager* inventory = nullptr;
  BaseTemplate::UI::MainMenuView* menu = nullptr;
  GlobalStateManager* states = nullptr;
};

TEST_F(ShopContent, TheMenuButtonOpensTheShopAndTheStageWaitsUntilItCloses) {
  const engine::Vector3 cameraAtRest = Camera()->position();
  Tap(Find("ShopButton"));
  EXPECT_TRUE(shop->Opened());
  EXPECT_EQ(shop->cells().size(), 30u);
  EXPECT_EQ(Prefs::GetInt("shop_opened_count"), 1);
  w.Seconds(1.2f);
  EXPECT_NE(Camera()->position(), cameraAtRest);  // at the first tab's spot
  TapScreenCentre();  // the stage behind the shop
  EXPECT_EQ(states->CurrentGameState, GameState::MAIN_MENU);

  Tap(Find("Back"));
  EXPECT_FALSE(shop->Opened());
  EXPECT_FALSE(shop->_canvasGroup->gameObject()->activeInHierarchy());  // a closed shop is not laid out
  EXPECT_EQ(Camera()->position(), cameraAtRest);
  w.Seconds(0.5f);
  EXPECT_TRUE(menu->IsDisplayed());
  TapScreenCentre();
  EXPECT_EQ(states->CurrentGameState, GameState::GAME);
}

TEST_F(ShopContent, ACoinItemIsBoughtFromItsCellAndWornUntilTheShopCloses) {
  Tap(Find("ShopButton"));
  ItemObject* cheapest = inventory->GetCheapestItem();
  ASSERT_NE(cheapest, nullptr);
  for (size_t i = 0; i < shop->_tabs.size(); ++i)
    if (shop->_tabs[i].category == cheapest->galleryCategory) shop->SelectTab(static_cast<int>(i));
  w.Frames(2);
  ShopCell* cell = shop->CellOf(cheapest);
  ASSERT_NE(cell, nullptr);
  Tap(cell->transform());
  EXPECT_EQ(shop->clickedItem(), cheapest);
  ASSERT_TRUE(shop->_buyButton->activeSelf());
  Tap(shop->_buyButton->transform());

  EXPECT_EQ(Prefs::GetInt(cheapest->label + "_unlocked"), 1);
  EXPECT_EQ(Prefs::GetInt("Currency"), 1000 - cheapest->price);
  EXPECT_EQ(Prefs::GetInt("shop_buying_currency_cout"), 1);
  ASSERT_EQ(engine::Analytics::EventsNamed("resource").size(), 1u);
  EXPECT_NE(engine::Analytics::EventsNamed("resource")[0].line.find(R"("itemId":")" + cheapest->label + "\""), std::string::npos);
  EXPECT_TRUE(shop->_alreadyOwnedLabel->activeSelf());
  // Worn by the stage character: some holder of the inventory's groups is on.
  ASSERT_FALSE(inventory->accessoryObjects().empty());
  engine::GameObject* holder = inventory->accessoryObjects().front().get();
  ASSERT_NE(holder, nullptr);
  EXPECT_TRUE(holder->activeInHierarchy());
  Tap(Find("Back"));
  EXPECT_FALSE(holder->activeSelf());
}

// A hat the coins cannot pay for offers its video; while no video is there the button shows its
// waiting face and cannot be pressed, and it turns into the video face once one has loaded.
TEST_F(ShopContent, TheVideoButtonWaitsForAVideoAndOffersItOnceOneHasLoaded) {
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Unavailable);
  Prefs::SetInt("Currency", 200);
  Tap(Find("ShopButton"));
  Tap(Find("TabHats"));
  Tap(Find("HatNoir"));
  engine::Transform* video = Find("VideoBuy");
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->gameObject()->activeInHierarchy()) << "1500 coins asked, 200 owned";
  EXPECT_FALSE(video->Find("Video")->gameObject()->activeSelf());
  EXPECT_TRUE(video->Find("Loading")->gameObject()->activeSelf());
  EXPECT_FALSE(video->gameObject()->GetComponent<engine::Button>()->interactable());
  Tap(video);
  w.Seconds(8);
  EXPECT_EQ(Prefs::GetInt("HatNoir_unlocked"), 0);

  engine::AdMediation::SetPolicy(engine::AdsPolicy::Complete);
  for (int i = 0; i < 300 && !engine::AdMediation::IsRewardedVideoAvailable(); ++i) w.Frame();
  w.Frame();
  EXPECT_TRUE(video->Find("Video")->gameObject()->activeSelf());
  EXPECT_FALSE(video->Find("Loading")->gameObject()->activeSelf());
  EXPECT_TRUE(video->gameObject()->GetComponent<engine::Button>()->interactable());
}

TEST_F(ShopContent, ClosingAfterShoesPutsTheCharacterBackOnTheFloor) {
  Tap(Find("ShopButton"));
  engine::SkinnedMeshRenderer* body = inventory->_avatar->body();
  const float feet = body->GetBlendShapeWeight(0);
  const engine::Vector3 standing = inventory->_avatar->transform()->position();
  ItemObject* shoes = inventory->GetItemByName("ShoesBlack");
  ASSERT_NE(shoes, nullptr);
  shop->ItemClicked(shop->CellOf(shoes), shoes, true);
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), 100);
  EXPECT_GT(inventory->_avatar->transform()->position().y, standing.y + 0.05f);
  shop->GoHome();
  EXPECT_FLOAT_EQ(body->GetBlendShapeWeight(0), feet);
  EXPECT_EQ(inventory->_avatar->transform()->position(), standing);
}

TEST_F(ShopContent, TheRowsScrollWithADragAndTheMouseWheelWithoutBuyingAnything) {
  Tap(Find("ShopButton"));
  w.Frames(2);
  engine::ScrollRect* hats = shop->_shopScrollViews[0].get();
  auto* view = dynamic_cast<engine::RectTransform*>(hats->transform());
  ASSERT_GT(hats->content()->rect().width, view->rect().width) << "the first tab's row does not scroll";
  EXPECT_NEAR(hats->horizontalNormalizedPosition(), 0, 1e-3f);
  const engine::Rect area = view->screenRect();
  const engine::Vector2 from(area.x + area.width * 0.8f, area.y + area.height * 0.5f);
  engine::InputEvents::PointerDown(from, 0);
  w.Frame();
  for (int step = 1; step <= 10; ++step) {
    engine::InputEvents::PointerMove(from - engine::Vector2(area.width * 0.06f * static_cast<float>(step), 0), 0);
    w.Frame();
  }
  engine::InputEvents::PointerUp(0);
  w.Seconds(1);
  const float dragged = hats->horizontalNormalizedPosition();
  EXPECT_GT(dragged, 0.5f);
  EXPECT_EQ(shop->clickedItem(), nullptr);  // a drag is no tap on a cell

  engine::InputEvents::MouseMove(area.center());
  w.Frame();
  engine::InputEvents::Scroll({0, -1});  // the wheel turned towards the player: back towards the start
  w.Frames(3);
  EXPECT_LT(hats->horizontalNormalizedPosition(), dragged - 0.05f);
  EXPECT_EQ(shop->clickedItem(), nullptr);
}

TEST_F(ShopContent, EveryItemIsWornByAHolderAndPicturedInItsPreviewColours) {
  // The pictures' colours, as the content tool rendered them.
  std::map<std::string, std::pair<std::string, std::string>> pictured;
  std::istringstream table(ReadFile(GameContentDir() + "/sprites/items/icons.txt"));
  std::string label, mesh, slot0, slot1;
  while (table >> label >> mesh >> slot0 >> slot1) pictured[label] = {slot0, slot1};
  const auto hex = [](const engine::Color& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return std::string(text);
  };
  engine::Transform* avatar = inventory->_avatar->transform();
  std::set<std::string> labels, categories;
  int free = 0, video = 0, thousands = 0;
  for (const auto& ref : inventory->galleryObjects) {
    ItemObject* item = ref.get();
    ASSERT_NE(item, nullptr);
    SCOPED_TRACE(item->label);
    EXPECT_TRUE(labels.insert(item->label).second) << "labels are unique";
    categories.insert(item->galleryCategory);
    free += item->buyingType == BuyingType::Currency && item->price == 0;
    video += item->buyingType == BuyingType::RV;
    thousands += item->price >= 10000;
    ASSERT_NE(item->thumbnail.get(), nullptr);
    const AccessoryScriptable* worn = nullptr;
    const AccessoryGroupScriptable* group = nullptr;
    for (const auto& g : inventory->accessoryGroups)
      for (const auto& a : g->accessories)
        if (a->itemObject.get() == item) worn = a.get(), group = g.get();
    ASSERT_NE(worn, nullptr) << "no accessory sells it";
    EXPECT_EQ(group->galleryCategory, item->galleryCategory);
    engine::Transform* node = avatar->Find(group->groupName);
    ASSERT_NE(node, nullptr) << "no group node " << group->groupName;
    engine::Transform* holder = node->Find(worn->parentName);
    ASSERT_NE(holder, nullptr) << "no holder " << worn->parentName;
    auto* renderer = holder->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->bones().size(), 17u);
    ASSERT_EQ(worn->accessoryMaterials.size(), 1u);
    const auto& materials = worn->accessoryMaterials[0].materials;
    ASSERT_EQ(static_cast<int>(materials.size()), renderer->sharedMesh()->subMeshCount());
    ASSERT_TRUE(pictured.count(item->label)) << "no picture";
    EXPECT_EQ(hex(materials[0]->GetColor("_Color")), pictured[item->label].first);
    EXPECT_EQ(hex(materials[1]->GetColor("_Color")), pictured[item->label].second);
  }
  EXPECT_GE(labels.size(), 30u);
  EXPECT_GE(free, 1);
  EXPECT_GE(video, 1);
  EXPECT_GE(thousands, 1);
  // Every category has its tab and its camera spot, and every tab has items.
  ASSERT_GE(shop->_tabs.size(), 4u);
  std::set<std::string> tabs, spots;
  for (const ShopTab& tab : shop->_tabs) tabs.insert(tab.category);
  for (const CameraPosition& spot : inventory->_cameraPositions) spots.insert(spot.name);
  EXPECT_EQ(tabs, categories);
  EXPECT_EQ(spots, categories);
}

}  // namespace
}  // namespace atelier::test
