// The meta rooms in a window, played with the mouse: the menu's CITY button opens the current
// room, a plus marker and BUY bring the rug in with its scale-up, BACK returns to the menu. Needs
// a display (skipped without one, as in CI).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/QuillonSDK.h"
#include "game/remote/ABTests.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/game/support/WindowPlayer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

TEST(MetaWindow, TheRoomOpensFromTheMenuTheRugComesInAndBackReturns) {
  WindowPlayer w;
  std::string why;
  // Full size: the developer panel at the bottom would cover BACK in a small window.
  if (!w.Open("atelier-meta-test", &why, 540, 960)) GTEST_SKIP() << why;
  CustomAds::ResetProcessState();
  ABTests::ResetForNewLaunch();
  CustomGameManager::isReplayingLevel = false;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::PlayerPrefs::SetInt("DefaultAB", 1);
  engine::PlayerPrefs::SetInt("LEVEL_ID", 1);
  engine::PlayerPrefs::SetInt("AvatarStartFirstOpened", 0);
  ASSERT_TRUE(engine::SceneManager::LoadScene(0));
  for (int i = 0; i < 240 && !w.world.log().Has("Level 1 Ready"); ++i) w.Frame();
  w.Frames(90);  // the menu's buttons come in

  w.Click("MetaButton");
  w.Frames(90);  // the loading window's second
  Quillon::Meta::MetaController* c = Quillon::QuillonSDK::Api().metaController();
  ASSERT_NE(c, nullptr);
  Quillon::Meta::ItemMeta* rug = c->ItemsInRoom["Rug"].get();
  ASSERT_NE(rug, nullptr) << w.world.log().Dump();
  engine::Transform* model = rug->transform()->GetChild(0);
  EXPECT_EQ(model->localScale().x, 0.0f) << "not bought: hidden";

  w.Click("ItemPlusRug");
  w.Click("BuyButton");
  EXPECT_GT(model->localScale().x, 0.0f);
  EXPECT_LT(model->localScale().x, 1.0f) << "scaling up";
  w.Frames(40);
  EXPECT_FLOAT_EQ(model->localScale().x, 1.0f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("Currency-bricks", ""), R"({"Amount":0,"Id":"bricks"})");

  w.Click("BackButton");
  EXPECT_EQ(Quillon::QuillonSDK::Api().metaLoader()->currentState(), Quillon::Meta::SceneState::Game);
  w.Frames(30);
  w.Click("PlayButton");
  EXPECT_EQ(GlobalStateManager::Instance()->CurrentGameState, BaseTemplate::Utils::GameState::GAME);
  CustomAds::ResetProcessState();
  ABTests::ResetForNewLaunch();
}

}  // namespace
}  // namespace atelier::test
