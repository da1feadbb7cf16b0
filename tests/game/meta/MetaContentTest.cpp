// The meta on the game's own content, in process: the facade set up at boot in a meta variant,
// the bricks of a completed level, the rooms (layers, items, pictures, scenes with a camera and an
// object for every item), the meta over the game and back, and a room that keeps its bought items.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/CollectPassiveEarningPopup.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaPassiveEarningsController.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/MetaWindows.h"
#include "game/meta/QuillonSDK.h"
#include "game/remote/ABTests.h"
#include "game/state/CustomGameManager.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace Quillon::Meta;
using Quillon::QuillonSDK;

// The variant choice and the game manager's flags are static and outlive a test. They are reset on
// both sides, so a test neither inherits them from an earlier one nor leaves them to the next.
struct FreshLaunch {
  FreshLaunch() { Reset(); }
  ~FreshLaunch() { Reset(); }
  static void Reset() {
    ABTests::ResetForNewLaunch();
    CustomGameManager::isGameOn = CustomGameManager::isGameEnding = CustomGameManager::isReplayingLevel = false;
  }
};

// Boots the game's content with the forced variant until the first level is ready.
struct MetaGame {
  // The content directory and the variant must be set before scene 0 loads, because the boot
  // depends on both. The wait is bounded: a boot that never logs its ready line ends after 240
  // frames, and the test's own checks then fail instead of hanging.
  explicit MetaGame(int variant) {
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::PlayerPrefs::SetInt("DefaultAB", variant);
    EXPECT_TRUE(engine::SceneManager::LoadScene(0));
    for (int i = 0; i < 240 && !world.log().Has("Level 0 Ready"); ++i) world.Frame();
    world.Frames(5);
  }
  MetaController* controller() { return QuillonSDK::Api().metaController(); }
  // Opening takes several frames, so this polls until the current window is a CurrentMetaWindow.
  // The UI controller may still be null in the first of them. It gives up with false after 240
  // frames. The meta must be set up already, since controller() is dereferenced without a check.
  bool OpenRoom() {
    QuillonSDK::Api().OpenMeta();
    for (int i = 0; i < 240; ++i) {
      world.Frame();
      MetaUIController* ui = controller()->metaUIController.get();
      if (ui && dynamic_cast<CurrentMetaWindow*>(ui->currentWindow())) return true;
    }
    return false;
  }
  TestWorld world;
  // Declared after the world, so it is built once the world exists and destroyed before it. Both
  // members are ready before the constructor body boots the game.
  FreshLaunch fresh;
};

TEST(MetaContent, TheControlVariantNeverSetsUpTheMeta) {
  MetaGame game(0);
  EXPECT_FALSE(QuillonSDK::Api().initialized());
  EXPECT_FALSE(game.world.log().Has("MetaData"));
}

TEST(MetaContent, AnUnknownVariantPlaysAsTheControl) {
  MetaGame game(7);
  EXPECT_FALSE(QuillonSDK::Api().initialized());
}

TEST(MetaContent, ACompletedLevelEarnsTwoHundredBricks) {
  MetaGame game(1);
  ASSERT_TRUE(QuillonSDK::Api().ready()) << game.world.log().Dump();
  // The success screen's call after each level; a new player has 100 bricks.
  QuillonSDK::Api().EarnBricksAfterLevelComplete();
  // The 200 earned bricks join the 100 of a new player. The whole stored text is compared, so a
  // renamed or reordered key fails here as well as a wrong amount.
  EXPECT_EQ(engine::PlayerPrefs::GetString("Currency-bricks", ""), R"({"Amount":300,"Id":"bricks"})");
}

TEST(MetaContent, EveryRoomHasLayersItemsPicturesAndAScene) {
  MetaGame game(1);
  const MetaData* data = QuillonSDK::Api().metadata();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->Validate().empty());
  ASSERT_GE(data->Rooms.size(), 3u);
  for (const auto& room : data->Rooms) {
    EXPECT_GE(room->Items.size(), 8u) << room->Id;
    EXPECT_GE(room->MaxLayer(), 1) << room->Id;
    EXPECT_NE(room->RoomCollectionIcon.get(), nullptr) << room->Id;
    // Ids from the configuration are compared with ids found in the scene. Comparing whole sets
    // catches an item without an object as well as an object without an item.
    std::set<std::string> ids;
    for (const ItemMetaData& item : room->Items) {
      EXPECT_NE(item.Icon.get(), nullptr) << room->Id << " " << item.Id;
      EXPECT_GT(item.Price, 0) << item.Id;
      EXPECT_EQ(item.Colors.size(), 3u) << item.Id;
      ids.insert(item.Id);
    }
    engine::Scene* scene = engine::SceneManager::LoadSceneFromJson(ReadFile(GameContentDir() + "/" + room->ScenePath), room->ScenePath);
    ASSERT_NE(scene, nullptr) << room->ScenePath;
    bool camera = false;
    std::set<std::string> objects;
    // Just the root objects are searched, so a camera or an item nested under another object would
    // count as absent.
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      camera = camera || root->GetComponent<engine::Camera>();
      if (ItemMeta* item = root->GetComponent<ItemMeta>()) objects.insert(item->itemMetaRef.itemId);
    }
    EXPECT_TRUE(camera) << room->ScenePath;
    EXPECT_EQ(objects, ids) << room->ScenePath << ": one object per item";
    // Unloaded before the next room is read, so the rooms do not pile up beside the running level.
    engine::SceneManager::UnloadScene(scene);
  }
}

TEST(MetaContent, TheMetaHidesTheGameAndBackRestoresIt) {
  MetaGame game(1);
  ASSERT_TRUE(QuillonSDK::Api().ready());
  engine::Scene* level = engine::SceneManager::GetActiveScene();
  // An extra object the meta hides (kept across loads like a developer panel), and one already off.
  engine::GameObject* panel = engine::GameObject::Create("Panel");
  engine::DontDestroyOnLoad(panel);
  engine::GameObject* off = engine::GameObject::Create("Off");
  engine::DontDestroyOnLoad(off);
  // An object that was off beforehand shows whether going back restores the earlier state or
  // simply switches everything on.
  off->SetActive(false);
  QuillonSDK::Api().metaLoader()->objectsToDisableOnMeta = {panel, off};
  // The roots' own active flags are noted before the meta opens, as the level may hold roots that
  // are already inactive.
  std::vector<std::pair<engine::GameObject*, bool>> before;
  for (engine::GameObject* root : level->GetRootGameObjects()) before.emplace_back(root, root->activeSelf());
  ASSERT_TRUE(game.OpenRoom()) << game.world.log().Dump();
  for (engine::GameObject* root : level->GetRootGameObjects()) EXPECT_FALSE(root->activeSelf()) << root->name();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Atelier");
  // The level's roots are all inactive by now. Recording them again would store "inactive" as the
  // state to restore, and going back would leave the level hidden.
  QuillonSDK::Api().OpenMeta();  // a second opening records nothing again
  game.world.Frames(2);
  QuillonSDK::Api().metaLoader()->LoadGame();
  for (const auto& [root, active] : before) EXPECT_EQ(root->activeSelf(), active) << root->name();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(off->activeSelf());
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), level);
  // Going back hides the room but keeps its scene loaded, so room() still answers and its roots
  // are inactive.
  engine::Scene* room = QuillonSDK::Api().metaLoader()->room();
  ASSERT_NE(room, nullptr);
  for (engine::GameObject* root : room->GetRootGameObjects()) EXPECT_FALSE(root->activeSelf()) << root->name();
}

TEST(MetaContent, AReopenedRoomKeepsItsSceneAndItsBoughtItem) {
  MetaGame game(1);
  ASSERT_TRUE(game.OpenRoom());
  MetaController* c = game.controller();
  const ItemMetaData* rug = c->GetItemMetaDataById("Rug");
  ASSERT_NE(rug, nullptr);
  EXPECT_TRUE(c->BuyItem(*rug, c->ItemsInRoom["Rug"].get()));
  EXPECT_FALSE(c->BuyItem(*rug, c->ItemsInRoom["Rug"].get())) << "bought already: nothing charged";
  // The rug took all 100 bricks a new player has. The refused second purchase left the balance at
  // 0 too.
  EXPECT_EQ(c->Data()->MetaCurrency->Amount(), 0);
  const ItemMetaData* bookshelf = c->GetItemMetaDataById("Bookshelf");
  EXPECT_FALSE(c->BuyItem(*bookshelf)) << "a later layer";
  // The scene pointer is kept to compare after reopening: the same pointer means the room was
  // shown again, not rebuilt.
  engine::Scene* room = QuillonSDK::Api().metaLoader()->room();
  QuillonSDK::Api().metaLoader()->LoadGame();
  ASSERT_TRUE(game.OpenRoom());
  EXPECT_EQ(QuillonSDK::Api().metaLoader()->room(), room) << "not loaded again";
  EXPECT_TRUE(c->ItemsInRoom["Rug"]->shown());
  EXPECT_FALSE(c->ItemsInRoom["Sofa"]->shown());
}

}  // namespace
}  // namespace atelier::test

namespace atelier::test {
namespace {

TEST(MetaContent, AReadyListenerAddedAfterTheMetaIsUpIsCalledAtOnce) {
  MetaGame game(1);
  ASSERT_TRUE(QuillonSDK::Api().ready());
  int calls = 0;
  // The meta is ready already, so the count must be 1 as soon as the call returns, with no frame
  // in between. The address of the counter identifies the listener.
  QuillonSDK::Api().AddOnReadyListener(&calls, [&calls] { ++calls; });
  EXPECT_EQ(calls, 1);
}

// The passive earnings of one rug in the first room: 1 coin per 10 s tick, a cap of 360.
struct PassiveGame : MetaGame {
  // The clock is pinned to the start before the room opens, so the times given to AwayAndBack
  // later are measured from a known moment. The rug is bought last because a purchase needs the
  // open room.
  PassiveGame() : MetaGame(1) {
    SetClock(0);
    EXPECT_TRUE(OpenRoom());
    MetaController* c = controller();
    EXPECT_TRUE(c->BuyItem(*c->GetItemMetaDataById("Rug")));
  }
  // The clock setting is global to the process, so the system clock is put back for the tests that
  // follow.
  ~PassiveGame() { engine::Clock::UseSystemClock(); }
  // The wall clock `seconds` after the start (it moves on with the frames from there).
  static void SetClock(int64_t seconds) { engine::Clock::Start({(kStart + seconds) * 1000, 0}); }
  MetaPassiveEarningsController* passive() { return QuillonSDK::Api().passiveEarningsController(); }
  // The fallback of -1 tells a balance that was never written from a stored balance of 0.
  int Balance() { return engine::PlayerPrefs::GetInt("META_PASSIVE_EARNINGS_COLLECTABLE_CURRENCY", -1); }
  // Leaves the meta at `leave` and comes back at `back` (seconds after the start).
  void AwayAndBack(int64_t leave, int64_t back) {
    SetClock(leave);
    QuillonSDK::Api().metaLoader()->LoadGame();
    SetClock(back);
    EXPECT_TRUE(OpenRoom());
  }
  static constexpr int64_t kStart = 1'800'000'000;
};

TEST(MetaContent, PassiveEarningsTickWhileTheRoomIsShown) {
  PassiveGame game;
  EXPECT_EQ(game.passive()->CurrencyIncreasePerTick(), 1);
  EXPECT_EQ(game.passive()->MaxToCollect(), 360);
  // Ticks fall due at 10 s and 20 s, and the extra second keeps the check clear of the edge of the
  // second one.
  game.world.Seconds(21);
  EXPECT_EQ(game.Balance(), 2);
}

TEST(MetaContent, PassiveEarningsCreditTheTimeAwayButNotAClockSetBack) {
  PassiveGame game;
  game.AwayAndBack(0, 25);
  EXPECT_EQ(game.Balance(), 2) << "25 s away at a 10 s tick";
  game.AwayAndBack(25, -5000);
  EXPECT_EQ(game.Balance(), 2) << "the clock set back changes nothing";
  // From -5000 to 100000 is 105,000 s away. The 2 coins already there count towards the cap, so
  // the result is 360 and not 362.
  game.AwayAndBack(-5000, 100000);
  EXPECT_EQ(game.Balance(), 360) << "away longer than MaxTime: exactly the cap";
}

TEST(MetaContent, TheCollectPopupPaysOnceEvenWhenTappedDuringItsFade) {
  PassiveGame game;
  // 500 s at one coin per 10 s makes the 50 coins that the popup pays out.
  game.AwayAndBack(0, 500);
  ASSERT_EQ(game.Balance(), 50);
  std::vector<int> received;
  QuillonSDK::Api().AddOnPassiveEarningsReceived(&received, [&received](int32_t amount) { received.push_back(amount); });
  game.passive()->OpenCollectPopup();
  game.world.Frames(2);
  CollectPassiveEarningPopup* popup = CollectPassiveEarningPopup::Instance();
  ASSERT_NE(popup, nullptr);
  // Two taps fall in the same frame and a third comes one frame later, during the fade. The
  // listener must hear of a single payment of 50.
  popup->Collect();
  popup->Collect();
  game.world.Frames(1);
  popup->Collect();
  EXPECT_EQ(received, std::vector<int>{50});
  EXPECT_EQ(game.Balance(), 0);
  // The menu passed its 200 coins to the mirror as the meta opened; both have the 50 now.
  EXPECT_EQ(QuillonSDK::Api().metadata()->PassiveEarningCurrency->Amount(), 250);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Currency", -1), 250) << "the menu added the coins";
  // The listener writes to a local vector that is destroyed before the game, so it has to be
  // removed while both still exist.
  QuillonSDK::Api().RemoveOnPassiveEarningsReceived(&received);
}

}  // namespace
}  // namespace atelier::test

namespace atelier::test {
namespace {

TEST(MetaContent, EveryItemIsPicturedInTheColoursOfItsMaterials) {
  MetaGame game(1);
  std::map<std::string, std::pair<std::string, std::string>> pictured;
  // Each row holds four words separated by white space. The mesh name is read just to reach the
  // two colours and is then dropped.
  std::istringstream table(ReadFile(GameContentDir() + "/sprites/meta/icons.txt"));
  std::string label, mesh, slot0, slot1;
  while (table >> label >> mesh >> slot0 >> slot1) pictured[label] = {slot0, slot1};
  // Each channel is scaled to 0..255 and rounded, so 0.5 becomes 127.5, then 128, written as 80.
  // The buffer fits exactly: a hash sign, six digits and the terminator.
  const auto hex = [](const engine::Color& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                  static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
    return std::string(text);
  };
  for (const auto& room : QuillonSDK::Api().metadata()->Rooms)
    for (const ItemMetaData& item : room->Items) {
      const std::string key = room->Id + item.Id;
      // The test stops on a missing row, since the lookups with [] below would otherwise insert an
      // empty pair and compare against that.
      ASSERT_TRUE(pictured.count(key)) << key;
      const std::string dir = "materials/meta/" + room->Id + "/" + item.Id;
      auto* main = engine::AssetDatabase::Load<engine::Material>(dir + "Main.asset.json");
      auto* accent = engine::AssetDatabase::Load<engine::Material>(dir + "Accent.asset.json");
      ASSERT_TRUE(main && accent) << key;
      EXPECT_EQ(hex(main->GetColor("_Color")), pictured[key].first) << key;
      EXPECT_EQ(hex(accent->GetColor("_Color")), pictured[key].second) << key;
    }
}

}  // namespace
}  // namespace atelier::test

namespace atelier::test {
namespace {

TEST(MetaContent, AnItemWithoutAnObjectStillGetsAMarker) {
  MetaGame game(1);
  ASSERT_TRUE(game.OpenRoom());
  MetaController* c = game.controller();
  // The sofa's object goes missing from the room.
  c->ItemsInRoom.erase("Sofa");
  auto* window = dynamic_cast<CurrentMetaWindow*>(c->metaUIController->currentWindow());
  ASSERT_NE(window, nullptr);
  window->ShowLockedItems();
  // The marker's name is "ItemPlus" followed by the item id, so a change to that naming breaks
  // this lookup.
  engine::GameObject* marker = engine::GameObject::Find("ItemPlusSofa");
  ASSERT_NE(marker, nullptr) << "a marker in the spare row";
  EXPECT_TRUE(marker->activeInHierarchy());
}

TEST(MetaContent, TheGamesRoomSceneLoadsWithNothingToReport) {
  MetaGame game(1);
  // The first room's scene holds one object per item: no missing or duplicated object is reported.
  ASSERT_TRUE(game.OpenRoom());
  // The log reaches back to the boot, so a report made at any moment of loading would be found.
  EXPECT_FALSE(game.world.log().Has("has no object for item"));
  EXPECT_FALSE(game.world.log().Has("FOUND DUPLICATED ITEM IDS"));
}

}  // namespace
}  // namespace atelier::test

namespace atelier::test {
namespace {

TEST(MetaContent, AfterTheNextLevelLoadsTheRoomOpensAgainWithItsPurchases) {
  MetaGame game(1);
  ASSERT_TRUE(game.OpenRoom());
  // This pointer stays in use after the level load below, which works because the meta root
  // survives it.
  MetaController* c = game.controller();
  ASSERT_TRUE(c->BuyItem(*c->GetItemMetaDataById("Rug")));
  QuillonSDK::Api().metaLoader()->LoadGame();
  // A level load replaces every scene, the room's with them; the meta root stays.
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 2.scene.json"));
  for (int i = 0; i < 120 && !game.world.log().Has("Level 1 Ready"); ++i) game.world.Frame();
  game.world.Frames(5);
  // The room's scene went with the level load, so room() has to be null. A stale pointer would
  // make the next opening show a destroyed scene instead of loading a new one.
  EXPECT_EQ(QuillonSDK::Api().metaLoader()->room(), nullptr);
  ASSERT_TRUE(game.OpenRoom()) << game.world.log().Dump();
  ASSERT_NE(QuillonSDK::Api().metaLoader()->room(), nullptr);
  // Looking up with [] creates an empty entry for a missing id, so the entry is checked before
  // shown() is called on it.
  ASSERT_TRUE(c->ItemsInRoom["Rug"]);
  EXPECT_TRUE(c->ItemsInRoom["Rug"]->shown()) << "the stored purchase shows at once";
  EXPECT_FALSE(c->ItemsInRoom["Sofa"]->shown());
  QuillonSDK::Api().metaLoader()->LoadGame();
  // Going back leads to the level loaded since, not to the one from which the meta was first
  // opened.
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Tutorial 2");
}

}  // namespace
}  // namespace atelier::test
