// The success and failure screens' continue: by the continue control or, when timed, by itself
// after _duration seconds; the success continue happens once per scene and goes where the level
// pipeline says, the failure continue plays the same level again.
#include "game/views/SuccessView.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Ref.h"
#include "game/views/FailureView.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/support/ViewSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using atelier::test::ViewScenes;
using BaseTemplate::UI::FailureView;
using BaseTemplate::UI::SuccessView;
using BaseTemplate::Utils::GameState;
using engine::LogLevel;

namespace {

// The view adds False or True to this text, telling whether an earlier continue had already gone
// through. Counting the shared beginning covers both endings.
constexpr const char* kContinueLine = "Succes view : Continue !";

// Brings a scene to its end screen and follows the continue through the log, the active scene and
// the stored level. Timed screens are chosen in scenes.options before Win or Load, as the views
// are created during the load.
class EndScreens : public ::testing::Test {
 protected:
  // Loads level scene 1 and wins its level (stored progress 0 → 1).
  void Win() {
    scenes.Load(1);
    scenes.states()->ChangeGameState(GameState::SUCCESS);
  }
  int ContinueLines() { return world.log().Count(LogLevel::Info, kContinueLine); }
  TestWorld world;
  ViewScenes scenes{world};
};

}  // namespace

TEST_F(EndScreens, ATimedSuccessScreenContinuesByItselfAfterItsDuration) {
  scenes.options.successTimed = true;
  Win();
  // The reload destroys the view. The Ref then tests false, where a raw pointer would dangle.
  engine::Ref<SuccessView> shown(scenes.success());
  EXPECT_EQ(shown->_duration, 5.0f);
  EXPECT_TRUE(shown->IsInvoking("OnContinueButton"));
  // 4.9 s and then 0.2 s more bracket the 5 s duration: nothing yet at 4.9, done by 5.1.
  world.Seconds(4.9f);
  EXPECT_EQ(ContinueLines(), 0);
  EXPECT_TRUE(shown);
  world.Seconds(0.2f);
  EXPECT_TRUE(world.log().Has(LogLevel::Info, "Succes view : Continue !False"));
  EXPECT_EQ(ContinueLines(), 1);
  // The pipeline reloads the same scene, now at the next level.
  EXPECT_FALSE(shown);
  EXPECT_EQ(scenes.activeBuildIndex(), 1);
  EXPECT_TRUE(world.log().Has(LogLevel::Info, "Level 1 Ready"));
  EXPECT_EQ(scenes.levelLabel(), "LEVEL : 2");
}

TEST_F(EndScreens, AnUntimedSuccessScreenWaitsForTheContinueButton) {
  Win();
  EXPECT_FALSE(scenes.success()->IsInvoking("OnContinueButton"));
  // Past the 5 s duration, so a timer started by mistake would have fired by now.
  world.Seconds(6.0f);
  EXPECT_EQ(ContinueLines(), 0);
  scenes.Tap(ViewScenes::ContinuePx());
  EXPECT_EQ(ContinueLines(), 1);
  EXPECT_TRUE(world.log().Has(LogLevel::Info, "Level 1 Ready"));
}

TEST_F(EndScreens, AManualContinueCancelsTheTimerAndASecondContinueDoesNothing) {
  scenes.options.successTimed = true;
  Win();
  world.Seconds(2.0f);
  SuccessView* view = scenes.success();
  // Starts as true so that the check below also fails if the hook never runs.
  bool timerLeft = true;
  // Both calls are made from inside one frame, while the view still exists; the reload waits for
  // the end of that frame. Outside the hook the second call could reach a destroyed view.
  scenes.hook()->action = [&] {
    view->OnContinueButton();
    timerLeft = view->IsInvoking("OnContinueButton");
    view->Continue();
  };
  world.Frame();  // the reload happens at the end of this frame
  EXPECT_FALSE(timerLeft);
  EXPECT_TRUE(world.log().Has("Succes view : Continue !False"));
  EXPECT_TRUE(world.log().Has("Succes view : Continue !True"));
  EXPECT_EQ(world.log().Count("Level 1 Ready"), 1) << "one load";
  // Goes beyond the moment the cancelled timer was due. The count stays at the two lines written
  // by the two calls.
  world.Seconds(5.0f);
  EXPECT_EQ(ContinueLines(), 2);
}

TEST_F(EndScreens, ShowingTheTimedSuccessScreenAgainRestartsItsTimer) {
  scenes.options.successTimed = true;
  Win();
  world.Seconds(3.0f);
  // The first timer was due at 5 s. Showing the view at 3 s moves that to 8 s, so there is nothing
  // at 6 s and one continue by 8.1 s.
  scenes.success()->Show(false);
  world.Seconds(3.0f);
  EXPECT_EQ(ContinueLines(), 0);
  world.Seconds(2.1f);
  EXPECT_EQ(ContinueLines(), 1);
}

TEST_F(EndScreens, WithoutSameSceneReloadTheSceneOfTheStoredProgressIsLoaded) {
  scenes.pipeline->ReloadSameScene = false;
  // The list holds build scenes 1, 2 and 3 at positions 0, 1 and 2. After the win the stored level
  // is 1, which picks position 1 and so build scene 2.
  for (int i = 1; i <= 3; ++i) scenes.pipeline->LoopingScenes.push_back({scenes.buildList[static_cast<size_t>(i)]});
  Win();
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 1);
  scenes.hook()->action = [&] { scenes.success()->Continue(); };
  world.Frame();
  EXPECT_EQ(scenes.activeBuildIndex(), 2);
  EXPECT_EQ(scenes.levelLabel(), "LEVEL : 2");
}

// A continue that finds no pipeline logs an error and does not count as done. That is why the
// second attempt logs False again and, with the pipeline back, leaves the scene.
TEST_F(EndScreens, ASceneWithoutALevelPipelineStaysAndCanContinueLater) {
  scenes.variables->LevelPipeline = nullptr;
  Win();
  engine::Ref<SuccessView> view(scenes.success());
  scenes.hook()->action = [&] { view->Continue(); };
  world.Frame();
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "Succes view : no level pipeline"));
  EXPECT_TRUE(view);
  scenes.variables->LevelPipeline = scenes.pipeline.get();
  scenes.hook()->action = [&] { view->Continue(); };
  world.Frame();
  EXPECT_EQ(world.log().Count("Succes view : Continue !False"), 2);
  EXPECT_FALSE(view);
}

TEST_F(EndScreens, TheFailureScreenPlaysTheSameLevelAgain) {
  struct Case {
    const char* name;
    bool timed;
  };
  for (const Case& c : {Case{"continue control", false}, Case{"timed", true}}) {
    world.log().Clear();
    scenes.options.failureTimed = c.timed;
    scenes.Load(1);
    scenes.states()->ChangeGameState(GameState::FAILURE);
    engine::Ref<FailureView> view(scenes.failure());
    // The UI manager has no part in showing this screen, so the test sets it up and shows it
    // directly.
    view->Init();
    view->Show(false);
    EXPECT_EQ(view->IsInvoking("OnContinueButton"), c.timed) << c.name;
    if (c.timed) {
      world.Seconds(4.9f);
      EXPECT_TRUE(view) << c.name;
      world.Seconds(0.2f);
    } else {
      bool timerLeft = true;
      // As on the success screen, the timer is read in the same frame as the continue, before the
      // reload destroys the view.
      scenes.hook()->action = [&] {
        view->OnContinueButton();
        timerLeft = view->IsInvoking("OnContinueButton");
      };
      world.Frame();
      EXPECT_FALSE(timerLeft) << c.name;
    }
    EXPECT_FALSE(view) << c.name << ": reloaded";
    EXPECT_EQ(scenes.activeBuildIndex(), 1) << c.name;
    EXPECT_TRUE(world.log().Has(LogLevel::Info, "Level 0 Ready")) << c.name;
    // Failing leaves the stored level alone, whereas a win moves it from 0 to 1.
    EXPECT_EQ(SettingsKeys::kLevelId.Get(), 0) << c.name;
  }
}
