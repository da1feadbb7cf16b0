// The UI manager in a level scene: the views found and set up with the game manager, the start
// view shown at once, and the view of each state faded in while the others fade out.
#include "game/views/UIManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "tests/game/support/ViewSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using atelier::test::ViewScenes;
using BaseTemplate::Utils::GameState;
using engine::LogLevel;

namespace {

// Loads a level scene and watches the opacity and fading of the menu, game and success views as
// the state changes. A change reaches the views either through the state manager, as in play, or
// through a direct ChangeView call when a test needs to choose the instant flags.
class UIManagerFlow : public ::testing::Test {
 protected:
  // -1 lies outside the range of an opacity, so a missing group fails a check for hidden as well
  // as a check for shown.
  float Alpha(engine::CanvasGroup* group) const { return group ? group->alpha() : -1.0f; }
  // Looks the view up on each call and so follows the loaded scene. The group may be null but the
  // view may not: SuccessAlpha cannot be used in a scene built without a success view.
  float MenuAlpha() const { return Alpha(scenes.menu()->Group()); }
  float GameAlpha() const { return Alpha(scenes.gameView()->Group()); }
  float SuccessAlpha() const { return Alpha(scenes.success()->Group()); }
  TestWorld world;
  ViewScenes scenes{world};
};

}  // namespace

TEST_F(UIManagerFlow, TheGameManagerSetsUpTheViewsAndTheStartViewIsShownAtOnce) {
  scenes.Load(1);
  auto* ui = scenes.ui();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(scenes.game()->UIManager.get(), ui);
  EXPECT_EQ(ui->MainMenuView.get(), scenes.menu());
  EXPECT_EQ(ui->GameView.get(), scenes.gameView());
  EXPECT_EQ(ui->SuccessView.get(), scenes.success());
  EXPECT_FLOAT_EQ(MenuAlpha(), 1.0f);
  EXPECT_TRUE(scenes.menu()->IsDisplayed());
  EXPECT_FALSE(scenes.menu()->IsFading());
  EXPECT_TRUE(scenes.menu()->Group()->interactable());
  EXPECT_FLOAT_EQ(GameAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(SuccessAlpha(), 0.0f);
  EXPECT_FALSE(scenes.success()->Group()->blocksRaycasts());
  // The label was written by OnLevelReady, after the views were set up.
  EXPECT_EQ(scenes.levelLabel(), "LEVEL : 1");
}

TEST_F(UIManagerFlow, AnotherStartStateIsShownAtOnceThenAnnouncedSoItsViewFadesBackIn) {
  scenes.options.startState = GameState::GAME;
  scenes.Load(1);
  // The UI manager showed the game view at once; entering GAME then asked for it again.
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Info, "Level Started"));
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(GameAlpha(), 0.0f);
  // Entering GAME hid the game view and then showed it again. The show ended the fade-out at alpha
  // 0 and began a full fade-in, hence the transparent but fading view here.
  EXPECT_TRUE(scenes.gameView()->IsFading());
  world.Seconds(0.3f);
  EXPECT_FLOAT_EQ(GameAlpha(), 1.0f);
  EXPECT_TRUE(scenes.gameView()->IsDisplayed());
}

TEST_F(UIManagerFlow, EachStateFadesItsViewInAndTheOthersOut) {
  scenes.Load(1);
  scenes.states()->ChangeGameState(GameState::GAME);
  // Both fades run at the same time; the new view does not wait for the old one to go.
  EXPECT_TRUE(scenes.menu()->IsFading());
  EXPECT_TRUE(scenes.gameView()->IsFading());
  world.Seconds(0.3f);
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
  EXPECT_FALSE(scenes.menu()->Group()->interactable());
  EXPECT_FLOAT_EQ(GameAlpha(), 1.0f);
  EXPECT_TRUE(scenes.gameView()->IsDisplayed());

  scenes.game()->DoEndScreenshot();  // SUCCESS 0.2 s later
  // Covers the 0.2 s delay before SUCCESS and the 0.2 s fade after it, with 0.1 s to spare.
  world.Seconds(0.5f);
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::SUCCESS);
  EXPECT_FLOAT_EQ(GameAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(SuccessAlpha(), 1.0f);
  EXPECT_TRUE(scenes.success()->Group()->interactable());
}

TEST_F(UIManagerFlow, FailureHidesTheThreeViewsAndHasNoViewOfItsOwn) {
  scenes.Load(1);
  scenes.states()->ChangeGameState(GameState::GAME);
  world.Seconds(0.3f);
  scenes.states()->ChangeGameState(GameState::FAILURE);
  // The warning comes with the state change itself, and the lack of a matching view does not stop
  // the others from being hidden.
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "View not found"), 1);
  world.Seconds(0.3f);
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(GameAlpha(), 0.0f);
  EXPECT_FLOAT_EQ(SuccessAlpha(), 0.0f);
  EXPECT_FALSE(scenes.failure()->IsDisplayed()) << "the failure screen shows itself";
}

TEST_F(UIManagerFlow, ShowingTheViewAlreadyShownFadesItBackInFromTransparent) {
  scenes.Load(1);
  scenes.ui()->ChangeView(GameState::MAIN_MENU, false, false);
  // The hide started a fade-out; the show ended it hidden and fades in over the full 0.2 s.
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
  EXPECT_TRUE(scenes.menu()->IsFading());
  // A full fade takes 12 frames of 1/60 s, and a frame shows the time measured up to the one
  // before it. The seventh frame therefore shows 6/12, an alpha of 0.5.
  world.Frames(7);
  EXPECT_NEAR(MenuAlpha(), 0.5f, 1e-4);
  world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(MenuAlpha(), 1.0f);
  EXPECT_TRUE(scenes.menu()->IsDisplayed());
}

// The second argument makes the show instant and the third the hide. With false and true the menu
// vanishes at once while the game view fades in; with true and false the success view appears at
// once while the game view fades out.
TEST_F(UIManagerFlow, InstantFlagsApplyToTheHideAndTheShowSeparately) {
  scenes.Load(1);
  scenes.ui()->ChangeView(GameState::GAME, false, true);
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
  EXPECT_FALSE(scenes.menu()->IsFading());
  EXPECT_TRUE(scenes.gameView()->IsFading());
  scenes.ui()->ChangeView(GameState::SUCCESS, true, false);
  // The game view was still fading in. The hide first ends that fade as shown and then starts a
  // fade-out, so the view is fading both before and after the call.
  EXPECT_TRUE(scenes.gameView()->IsFading());
  EXPECT_FLOAT_EQ(SuccessAlpha(), 1.0f);
  EXPECT_FALSE(scenes.success()->IsFading());
}

// With no view for the state, the manager logs one warning and still hides the rest, so the menu
// goes and nothing takes its place.
TEST_F(UIManagerFlow, AViewMissingFromTheSceneIsSkipped) {
  scenes.options.withSuccessView = false;
  scenes.Load(1);
  EXPECT_EQ(scenes.ui()->SuccessView.get(), nullptr);
  scenes.ui()->ChangeView(GameState::SUCCESS, true, true);
  EXPECT_EQ(world.log().Count(LogLevel::Warning, "View not found"), 1);
  EXPECT_FLOAT_EQ(MenuAlpha(), 0.0f);
}
