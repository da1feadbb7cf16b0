// The main menu in a window, played with the mouse as a player would: the first launch's chooser
// (a look bought, the nickname typed on the keyboard), LOOK, SHOP and its BACK, then the play area.
// Needs a display (skipped without one, as in CI); the mouse and keyboard go through SDL's event
// queue as the window would receive them.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/SettingsStore.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/ShopView.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/game/support/WindowPlayer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

TEST(MenuWindow, EveryMenuButtonAnswersTheMouse) {
  WindowPlayer w;
  std::string why;
  if (!w.Open("atelier-menu-test", &why)) GTEST_SKIP() << why;
  CustomAds::ResetProcessState();
  CustomGameManager::isReplayingLevel = false;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::PlayerPrefs::SetInt("FirstLoad", 1);
  engine::PlayerPrefs::SetInt("Currency", 500);
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) << w.world.log().Dump();
  w.Frames(60);
  CustomMainMenuView* menu = CustomMainMenuView::Find();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(menu->characterSelectionOpen()) << "the first launch opens the chooser";

  w.Click("Avatar 1");  // 150 coins
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Avatar1_unlocked"), 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("AvatarIndex"), 1);
  w.Click("NicknameInput");
  for (int i = 0; i < 6; ++i) w.Key(SDLK_BACKSPACE);
  w.Type("Ada");
  w.Key(SDLK_RETURN);
  w.Click("AvatarDone");
  EXPECT_FALSE(menu->characterSelectionOpen());
  EXPECT_EQ(engine::PlayerPrefs::GetString("Nickname"), "Ada");

  w.Click("AvatarButton");
  EXPECT_TRUE(menu->characterSelectionOpen());
  w.Click("AvatarDone");

  w.Click("FeedButton");
  EXPECT_TRUE(menu->instagramFeedOpen());
  w.Click("Close");  // the feed's cross
  EXPECT_FALSE(menu->instagramFeedOpen());

  w.Click("ShopButton");
  ASSERT_NE(ShopView::Instance(), nullptr);
  EXPECT_TRUE(ShopView::Instance()->Opened());
  w.Click("Back");
  EXPECT_FALSE(ShopView::Instance()->Opened());
  w.Frames(30);  // the menu fades back in

  w.Click("PlayButton");
  EXPECT_EQ(GlobalStateManager::Instance()->CurrentGameState, BaseTemplate::Utils::GameState::GAME);
  CustomAds::ResetProcessState();
}

}  // namespace
}  // namespace atelier::test
