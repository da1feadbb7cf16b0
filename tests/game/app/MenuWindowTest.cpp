// The main menu in a window, played with the mouse as a player would: the first launch's chooser
// (a look bought, the nickname typed on the keyboard), LOOK, SHOP and its BACK, then the play area.
// Needs a display (skipped without one, as in CI); the mouse and keyboard go through SDL's event
// queue as the window would receive them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/app/Headless.h"
#include "engine/app/Window.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Input.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UISystem.h"
#include "game/economy/ShopView.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

constexpr int kWidth = 270, kHeight = 480;

struct MenuWindow {
  TestWorld world;
  std::unique_ptr<engine::FrontEnd> window;

  void Frame() {
    window->PollEvents();
    world.Frame();
    window->Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    Frame();
  }
  // A left click on the centre of a shown UI object, pressed and released on two frames.
  void Click(const std::string& name) {
    const engine::InputEvents::TapTarget target = engine::UISystem::FindTapTarget(name);
    ASSERT_TRUE(target.found) << target.problem;
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(target.screen.x);
      e.button.y = kHeight - static_cast<int>(target.screen.y);
      Push(e);
    }
    Frames(2);
  }
  void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    Push(e);
    e.type = SDL_KEYUP;
    Push(e);
  }
  void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    Push(e);
  }
};

TEST(MenuWindow, EveryMenuButtonAnswersTheMouse) {
  if (!engine::HasDisplay()) GTEST_SKIP() << "no display (DISPLAY, WAYLAND_DISPLAY): the window is not tried";
  MenuWindow w;
  std::string error;
  w.window = engine::OpenWindow({kWidth, kHeight, "atelier-menu-test"}, &error);
  if (!w.window) GTEST_SKIP() << "no window: " << error;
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
