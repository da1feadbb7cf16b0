// The extra gift panel: its offer (the cheapest locked coin item of each kind, shuffled, as many
// as it has room for), the video that grants it all, and the outcomes the success screen hears.
#include "game/economy/ExtraGift.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/platform/AdMediation.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/economy/ExtraGiftCell.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/CustomAds.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using engine::AdsPolicy;

// One catalogue row. The label names the item's asset file and its ownership flag, so it must be
// unique within a list; colour adds a tint to the asset's JSON and goes with the type "color".
struct Item {
  const char* label;
  const char* type;
  int price;
  bool colour = false;
};

// Two of each of five kinds; the cheaper of each is the offer. A colour item tints its cell.
const std::vector<Item> kItems = {
    {"HatA", "Hat", 300},        {"HatB", "Hat", 100},        {"ShoesA", "Shoes", 250},     {"ShoesB", "Shoes", 400},
    {"BagA", "Bag", 500},        {"BagB", "Bag", 150},        {"EarringsA", "Jewel", 90},   {"EarringsB", "Jewel", 95},
    {"RedA", "color", 60, true}, {"RedB", "color", 70, true},
};

// Builds a whole menu scene around one gift panel and counts the two outcomes it announces. The
// JSON refers to assets by path, so the item and animator files are written before the scene is
// loaded. The subscriptions capture this, so a GiftScene must stay where it was constructed.
struct GiftScene {
  explicit GiftScene(const std::vector<Item>& items = kItems, AdsPolicy policy = AdsPolicy::Complete, int cells = 4)
      : content(world) {
    AdMediation::SetPolicy(policy);
    CustomAds::AreAdsActive = true;
    SettingsKeys::kFirstLoad.Set(1);
    // The bool parameter has to exist in the controller, because the grant test reads "selected"
    // back from each cell's animator.
    content.Write("anim/Cell.asset.json", R"({"type": "AnimatorController", "parameters": [{"name": "selected", "type": "Bool"}],
      "layers": [{"name": "Base", "defaultState": "Normal", "states": [{"name": "Normal"}]}]})");
    std::string gallery, cellObjects, cellRefs;
    // Each item becomes its own asset file plus a reference in the gallery list. The comma goes in
    // front of later entries only, so a one-item list still gives valid JSON.
    for (const Item& item : items) {
      content.Write(std::string("data/items/") + item.label + ".asset.json",
                    std::string(R"({"type": "ItemObject", "label": ")") + item.label + R"(", "itemType": ")" + item.type +
                        R"(", "price": )" + std::to_string(item.price) +
                        (item.colour ? R"(, "color": [0.9, 0.1, 0.1, 1])" : "") + "}");
      gallery += std::string(gallery.empty() ? "" : ", ") + R"({"asset": "data/items/)" + item.label + R"(.asset.json"})";
    }
    // A cell finds its picture through the id of its child, hence the number in both. cellObjects
    // opens with a comma even for cell 0 because it follows the Buttons object in the children
    // array, while cellRefs fills an array of its own.
    for (int i = 0; i < cells; ++i) {
      const std::string n = std::to_string(i);
      cellObjects += R"(, {"name": "Cell)" + n + R"(", "transform": {"type": "RectTransform"},
        "components": [{"type": "Animator", "controller": {"asset": "anim/Cell.asset.json"}},
                       {"type": "ExtraGiftCell", "id": "cell)" + n + R"(", "_sprite": {"ref": "picture)" + n + R"("}}],
        "children": [{"name": "Picture", "id": "picture)" + n + R"(", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]}]})";
      cellRefs += std::string(i ? ", " : "") + R"({"ref": "cell)" + n + R"("})";
    }
    // The group starts at alpha 0, so Shown() turns true only once the panel has been shown. With
    // _accessoryAmount 3 and the default four cells, one cell is left over and must end up hidden.
    engine::SceneManager::LoadSceneFromJson(R"({"objects": [
      {"name": "GlobalStateManager", "components": [{"type": "GlobalStateManager", "StartState": "MAIN_MENU"}]},
      {"name": "Inventory", "components": [{"type": "InventoryManager", "galleryObjects": [)" + gallery + R"(]}]},
      {"name": "Ads", "components": [{"type": "CustomAds"}]},
      {"name": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
        {"name": "Gift", "transform": {"type": "RectTransform"},
         "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
                        {"type": "ExtraGift", "_accessoryAmount": 3, "_cells": [)" + cellRefs + R"(], "_buttons": {"ref": "buttons"}}],
         "children": [{"name": "Buttons", "id": "buttons", "transform": {"type": "RectTransform"}})" + cellObjects + R"(]}]},
      {"name": "GameManager", "components": [{"type": "CustomGameManager", "m_UseMainCamera": false}]}]})",
                                            "scenes/Gift.scene.json", engine::LoadSceneMode::Single);
    gift = engine::FindObjectOfType<ExtraGift>();
    if (!gift) ADD_FAILURE() << world.log().Dump();
    // Subscribed before the first frame, so an outcome announced during that frame is counted too.
    subs.push_back(ExtraGift::OnGiftValidated.Subscribe([this] { ++validated; }));
    subs.push_back(ExtraGift::OnGiftCanceled.Subscribe([this] { ++canceled; }));
    world.Frame();
  }
  // The destructor body runs before the members are destroyed, so the flags are reset while the
  // world still exists.
  ~GiftScene() { ResetGameFlags(); }
  std::set<std::string> Offered() const {
    std::set<std::string> out;
    for (const ItemObject* item : gift->items()) out.insert(item->label);
    return out;
  }
  bool Shown() const { return gift->GetComponent<engine::CanvasGroup>()->alpha() == 1; }
  // Runs at most 300 frames until the mediation reports a video. A failed assertion returns from
  // this helper, which is why it returns void.
  void UntilVideo() {
    for (int i = 0; i < 300 && !AdMediation::IsRewardedVideoAvailable(); ++i) world.Frame();
    ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
  }
  TestWorld world;
  scenetest::ContentFolder content;
  ExtraGift* gift = nullptr;
  int validated = 0, canceled = 0;
  // Declared last and so destroyed first, while the counters, the panel pointer and the world are
  // still there.
  std::vector<engine::Subscription> subs;
};

}  // namespace

TEST(ExtraGift, OffersTheCheapestLockedItemOfThreeKindsInARandomOrder) {
  GiftScene s;
  SettingsKeys::kItemUnlocked.Set("BagB", 1);  // owned: the other bag is the cheapest locked one
  // BagB at 150 is owned, which leaves BagA at 500. The others win on price: HatB 100 against 300,
  // ShoesA 250 against 400, EarringsA 90 against 95, RedA 60 against 70.
  const std::set<std::string> cheapest = {"HatB", "ShoesA", "BagA", "EarringsA", "RedA"};
  std::set<std::vector<std::string>> orders;
  // Seeding before each Setup makes the run repeatable. Setup is called again on the same panel,
  // so the size check also shows that a new offer replaces the last one instead of adding to it.
  for (int seed = 0; seed < 20; ++seed) {
    engine::Random::InitState(seed);
    s.gift->Setup();
    ASSERT_EQ(s.gift->items().size(), 3u);
    std::vector<std::string> order;
    for (const ItemObject* item : s.gift->items()) {
      EXPECT_TRUE(cheapest.count(item->label)) << item->label;
      order.push_back(item->label);
    }
    // The set merges equal labels, so a size of 3 rules out an item offered twice.
    EXPECT_EQ(s.Offered().size(), 3u) << "three different items";
    orders.insert(order);
  }
  // Three out of five kinds in order gives 5 * 4 * 3 = 60 possible offers; more than 5 different
  // ones in 20 draws is a loose bound that a fixed order would miss.
  EXPECT_GT(orders.size(), 5u) << "the offer is shuffled";
  EXPECT_TRUE(s.Shown());
  EXPECT_EQ(s.canceled, 0);
  // One cell per offered item, the others hidden; a colour tints its picture and shrinks it.
  std::vector<ExtraGiftCell*> cells;
  for (const auto& c : s.gift->_cells) cells.push_back(c.get());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(cells[i]->gameObject()->activeSelf());
    // Cell i shows item i, so both lists are read with the same index.
    const ItemObject* item = s.gift->items()[i];
    const bool colour = item->itemType == "color";
    EXPECT_EQ(cells[i]->_sprite->color(), colour ? item->color : engine::Color::white());
    EXPECT_EQ(cells[i]->_sprite->transform()->localScale().x, colour ? 0.75f : 1.0f);
  }
  EXPECT_FALSE(cells[3]->gameObject()->activeSelf());
}

TEST(ExtraGift, WithNoLockedCoinItemTheGiftCancelsItself) {
  // The catalogue's single item is owned, so Setup finds nothing to offer, announces the cancel
  // itself and leaves the panel unseen.
  GiftScene s({{"HatA", "Hat", 300}});
  SettingsKeys::kItemUnlocked.Set("HatA", 1);
  s.gift->Setup();
  EXPECT_TRUE(s.gift->items().empty());
  EXPECT_FALSE(s.Shown());
  EXPECT_EQ(s.canceled, 1);
}

TEST(ExtraGift, AWatchedVideoGrantsEveryOfferedItem) {
  GiftScene s;
  s.UntilVideo();
  s.gift->Setup();
  // A copy, so the later checks use the offer as it stood before the request.
  const std::vector<const ItemObject*> offered = s.gift->items();
  s.gift->AskGift();
  EXPECT_TRUE(s.gift->isLocked());
  s.gift->AskGift();  // a second tap asks nothing more
  // At 5.5 seconds the grant is done but not yet announced; at 5.5 + 2.5 = 8 it has been. With the
  // two-second delay, the grant therefore falls roughly between 3.5 and 5.5 seconds after the tap.
  s.world.Seconds(5.5f);
  for (const ItemObject* item : offered) EXPECT_TRUE(InventoryManager::ItemIsUnlocked(item)) << item->label;
  for (size_t i = 0; i < 3; ++i)
    EXPECT_TRUE(s.gift->_cells[i]->GetComponent<engine::Animator>()->GetBool("selected")) << i;
  EXPECT_FALSE(s.gift->_buttons->activeSelf());
  EXPECT_EQ(s.validated, 0) << "announced two seconds after the grant";
  s.world.Seconds(2.5f);
  EXPECT_EQ(s.validated, 1);
  EXPECT_EQ(s.canceled, 0);
}

TEST(ExtraGift, AVideoNotWatchedOrRefusedCancelsAndOneThatCannotShowLeavesTheOfferOpen) {
  {
    // Here a video is available and is shown but not watched to the end. The block destroys this
    // scene, and so resets the game flags, before the next one is built.
    GiftScene s(kItems, AdsPolicy::Skip);
    s.UntilVideo();
    s.gift->Setup();
    s.gift->AskGift();
    s.world.Seconds(4);
    EXPECT_EQ(s.canceled, 1);
    EXPECT_EQ(s.validated, 0);
    for (const ItemObject* item : s.gift->items()) EXPECT_FALSE(InventoryManager::ItemIsUnlocked(item));
  }
  {
    // No UntilVideo here, since it asserts that a video becomes available.
    GiftScene s(kItems, AdsPolicy::Unavailable);
    s.gift->Setup();
    s.gift->AskGift();
    EXPECT_FALSE(s.gift->isLocked()) << "the button can be pressed again";
    EXPECT_TRUE(s.world.log().Has(engine::LogLevel::Warning, "ExtraGift: no video could be shown"));
    s.gift->CancelGift();
    // Exactly one cancel, the one from CancelGift: the request that found no video announced
    // nothing.
    EXPECT_EQ(s.canceled, 1);
  }
}

}  // namespace atelier::test
