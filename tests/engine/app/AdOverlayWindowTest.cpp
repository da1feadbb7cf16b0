// In the window an ad is drawn over the game, takes the mouse from it and pays only when watched
// to its end. Needs a display (skipped without one, as in CI); the mouse is driven through SDL's
// event queue as the window would receive it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Headless.h"
#include "engine/app/Window.h"
#include "engine/input/Input.h"
#include "engine/platform/AdMediation.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace engine;

constexpr int kWidth = 270, kHeight = 480;

struct AdWindow {
  TestWorld world;
  std::unique_ptr<FrontEnd> window;
  std::vector<std::uint8_t> pixels;
  int gameClicks = 0, rewards = 0;
  Subscription onReward = AdMediation::OnRewardedVideoRewarded().Subscribe([this](const AdInfo&) { ++rewards; });

  // The game: a camera and a red button over the whole screen.
  void BuildGame() {
    world.Object("Camera")->AddComponent<Camera>()->SetBackgroundColor(Color(0, 0.5f, 0, 1));
    GameObject* canvas = world.Object("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* button = GameObject::Create("GameButton", canvas->transform());
    auto* rt = EnsureRectTransform(button);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    button->AddComponent<Image>()->SetColor(Color(1, 0, 0, 1));
    button->AddComponent<Button>()->onClick.Add(this, [this] { ++gameClicks; });
  }
  void Frame() {
    window->PollEvents();
    world.Frame();
    pixels.assign(static_cast<size_t>(kWidth) * kHeight * 4, 0);
    Rendering::backend().ReadPixels(nullptr, 0, 0, kWidth, kHeight, pixels.data());
    window->Present();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Red at a screen pixel (origin bottom-left).
  bool Red(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
  }
  // A left click at a screen pixel, pressed and released on two frames.
  void Click(Vector2 screen) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<int>(screen.x);
      e.button.y = kHeight - static_cast<int>(screen.y);
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      Frame();
      EXPECT_EQ(Input::touchCount(), AdMediation::Showing() ? 0 : 1);  // the game sees no touch under an ad
    }
    Frame();
  }
  void ClickOverlay(const std::string& name) {
    InputEvents::TapTarget target = UISystem::FindTapTarget("PlatformOverlay/AdOverlay/" + name);
    ASSERT_TRUE(target.found) << target.problem;
    Click(target.screen);
  }
};

TEST(AdOverlayWindowTest, TheAdCoversTheGameTakesTheMouseAndPaysOnlyWhenWatched) {
  if (!HasDisplay()) GTEST_SKIP() << "no display (DISPLAY, WAYLAND_DISPLAY): the window is not tried";
  AdWindow w;
  std::string error;
  w.window = OpenWindow({kWidth, kHeight, "atelier-test"}, &error);
  if (!w.window) GTEST_SKIP() << "no window: " << error;
  AdMediationSettings quick;
  quick.rewardedVideoSeconds = 1;
  quick.rewardedReloadSeconds = 0.25f;
  AdMediation::SetSettings(quick);
  AdMediation::SetOverlayEnabled(true);
  AdMediation::SetPolicy(std::nullopt);
  w.BuildGame();
  w.Frames(70);  // the first video loads (1 s)
  ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
  EXPECT_TRUE(w.Red(20, 240));
  w.Click({20, 240});
  EXPECT_EQ(w.gameClicks, 1);

  // Shown: the overlay covers the game and takes its clicks.
  AdMediation::ShowRewardedVideo("claim_x3");
  w.Frames(2);
  ASSERT_TRUE(AdMediation::Showing());
  EXPECT_FALSE(w.Red(20, 240));
  EXPECT_FALSE(w.Red(250, 20));
  w.Click({20, 240});
  EXPECT_EQ(w.gameClicks, 1);

  // Skipped: closed without reward, the game is back.
  w.ClickOverlay("Skip");
  EXPECT_FALSE(AdMediation::Showing());
  EXPECT_TRUE(w.Red(20, 240));
  EXPECT_EQ(w.rewards, 0);

  // Watched to the end, then closed: paid.
  w.Frames(20);
  ASSERT_TRUE(AdMediation::IsRewardedVideoAvailable());
  AdMediation::ShowRewardedVideo("gift");
  w.Frames(70);
  EXPECT_EQ(w.rewards, 1);  // earned at the end, before the close
  EXPECT_TRUE(AdMediation::Showing());
  w.ClickOverlay("Close");
  EXPECT_FALSE(AdMediation::Showing());
  EXPECT_TRUE(w.Red(20, 240));
  EXPECT_EQ(w.rewards, 1);
  EXPECT_EQ(w.gameClicks, 1);
}

}  // namespace
}  // namespace atelier::test
