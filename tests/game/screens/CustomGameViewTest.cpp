// The in-level HUD in a level scene with real views: the level label, the step hints by level, the
// accessory hint chain of the first level and how it ends, the gauge, the extra coins by video, the
// celebration, the accessory step's controls, and the milestone model set up for the strip and the
// environment.
#include "game/screens/CustomGameView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/ItemSelection.h"
#include "game/state/MilestoneModel.h"
#include "game/views/EnvironmentView.h"
#include "game/views/MilestoneItemView.h"
#include "game/views/MilestoneProgressView.h"
#include "tests/game/support/HudFixture.h"
#include "tests/game/support/ViewSceneFixture.h"
#include "tests/support/TestWorld.h"

using atelier::test::BuildHud;
using atelier::test::HudObjects;
using atelier::test::TestWorld;
using atelier::test::ViewScenes;
using BaseTemplate::Utils::GameState;
using engine::GameObject;

namespace {

// Builds the HUD inside a real level scene. Each load runs the scene's extra hook, which builds a
// new set of HUD objects and then lets the test add or change things before the first frame.
class Hud : public ::testing::Test {
 protected:
  // The hook reads the member extra when the scene is built, not here, so a test can assign it at
  // any time before Load.
  Hud() {
    scenes.options.withGameView = false;
    scenes.options.extra = [this](engine::Transform* canvas) {
      // Every load replaces hud, so pointers copied out of it before a load must not be used
      // afterwards.
      hud = BuildHud(canvas, &model);
      if (extra) extra(canvas);
    };
  }
  // Loads the level scene on level index `level` with `posts` feed posts and runs its first frame.
  void Load(int level, int posts = 0) {
    // Level and post count are stored before the scene loads, because the views read them while
    // they are being set up.
    SettingsKeys::kLevelId.Set(level);
    SettingsKeys::kInstagramPostAmount.Set(posts);
    // Build index 1 is the level scene; the retry test checks the same number after a reload.
    scenes.Load(1);
    world.Frame();
  }
  CustomGameView& view() { return *hud.view; }
  std::vector<std::string> Showing() const { return hud.ShownHints(); }
  int Coins() { return scenes.game()->Currency(); }

  // The order of these members matters: scenes is built from world, and the objects in hud get the
  // address of model. Members are destroyed in reverse, so world goes last.
  TestWorld world;
  ViewScenes scenes{world};
  MilestoneModel model;
  HudObjects hud;
  // Empty unless a test sets it. The hook tests it first, since calling an empty std::function
  // throws.
  std::function<void(engine::Transform*)> extra;
};

using Names = std::vector<std::string>;

}  // namespace

// ---------------------------------------------------------------- label and start

TEST_F(Hud, TheLevelLabelCountsThePostsNotTheLevelAndIsNeverTheBonusText) {
  // Level 7 without posts is still LEVEL 1, and level 5 with two posts is LEVEL 3 even in a bonus
  // scene, so neither the index nor the bonus flag reaches this label.
  struct Case {
    int level, posts;
    bool bonus;
    const char* label;
  };
  // The next post of the feed: posts + 1, whatever the level index and in bonus scenes too.
  for (const Case& c : {Case{0, 0, false, "LEVEL 1"}, Case{0, 3, false, "LEVEL 4"}, Case{7, 0, false, "LEVEL 1"},
                        Case{5, 2, true, "LEVEL 3"}}) {
    scenes.options.bonus = c.bonus;
    Load(c.level, c.posts);
    EXPECT_EQ(hud.levelLabel->text(), c.label) << "level " << c.level << ", " << c.posts << " posts";
  }
}

// Uses the base view instead of the HUD. Its label follows the level index plus one, so index 4
// gives Stage 5, and a bonus level replaces the whole text, prefix included.
TEST_F(Hud, TheGenericLayerShowsTheLevelOrTheBonusText) {
  scenes.options.withGameView = false;
  // Replaces the fixture's hook, so no HUD is built here and the members of hud must not be
  // touched.
  scenes.options.extra = [this](engine::Transform* canvas) {
    GameObject* root = ViewScenes::FullRect("GameView", canvas)->gameObject();
    root->AddComponent<engine::CanvasGroup>();
    auto* generic = root->AddComponent<CustomizableGameView>();
    generic->_levelLabel = ViewScenes::Rect("Level", root->transform(), {0, 0}, {300, 80})->gameObject()->AddComponent<engine::Text>();
    generic->_levelPrefix = "Stage ";
  };
  struct Case {
    int level;
    bool bonus;
    const char* label;
  };
  for (const Case& c : {Case{0, false, "Stage 1"}, Case{4, false, "Stage 5"}, Case{4, true, "BONUS LEVEL"}}) {
    scenes.options.bonus = c.bonus;
    // Nine posts are stored so that a label counting posts would read Stage 10 and fail.
    Load(c.level, 9);
    // Looked up again after every load, because each load builds a new view.
    auto* generic = engine::FindObjectOfType<CustomizableGameView>();
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(generic->_levelLabel->text(), c.label) << c.level;
    EXPECT_FALSE(generic->IsDisplayed()) << "set up hidden";
  }
}

// The four flags are tried both on and off, while the finish button and the banner must be hidden
// either way.
TEST_F(Hud, StartShowsWhatItsFlagsAskForAndHidesTheFinishButtonAndBanner) {
  for (bool shown : {true, false}) {
    // Runs inside Load, after the HUD is built and before its first frame, which is why the flags
    // take effect at start. It captures the loop variable by reference, so it must be set again
    // for each pass.
    extra = [&](engine::Transform*) {
      CustomGameView& v = *hud.view;
      v._showCurrentLevel = v._showRetryButton = v._showOnBoardingHand = v._showStoryText = shown;
    };
    Load(0);
    EXPECT_EQ(hud.levelLabel->gameObject()->activeSelf(), shown);
    EXPECT_EQ(hud.retry->gameObject()->activeSelf(), shown);
    EXPECT_EQ(hud.hand->gameObject()->activeSelf(), shown);
    EXPECT_EQ(hud.storyBlock->gameObject()->activeSelf(), shown);
    EXPECT_FALSE(hud.finishButton->activeSelf());
    EXPECT_FALSE(hud.amazing->activeSelf());
    EXPECT_EQ(view().maxSizeGaugeCursorOffset(), HudObjects::kCursorStart);
  }
}

TEST_F(Hud, TheTapHandGoesAtTheFirstPress) {
  Load(0);
  // A few frames without a press show that the hand does not leave by itself.
  world.Frames(3);
  EXPECT_TRUE(hud.hand->gameObject()->activeSelf());
  scenes.Tap(ViewScenes::CenterPx());
  EXPECT_FALSE(hud.hand->gameObject()->activeSelf());
}

// Both controls load the current level scene again. Only going home covers the screen first, and
// in both cases the new HUD starts uncovered and not displayed.
TEST_F(Hud, RetryAndHomeReloadTheLevelHomeBehindTheLoadingCover) {
  for (const std::string control : {"retry", "home"}) {
    Load(2);
    view().Show(true);  // in GAME: its controls take presses
    // The log keeps growing over both passes, so the check compares with the count taken just
    // before the press.
    const int loads = world.log().Count("Level 2 Ready");
    bool coverShown = false;
    // The control is used from inside a frame, and the cover is read in the same call: once the
    // reload has run, hud points at a new HUD whose cover is down again.
    scenes.hook()->action = [&] {
      if (control == "retry") {
        hud.retry->Press();
      } else {
        view().GoHome();
        coverShown = hud.loading->activeSelf();
      }
    };
    world.Frame();  // the reload happens at the end of this frame
    world.Frame();
    EXPECT_EQ(world.log().Count("Level 2 Ready"), loads + 1) << control << ": the level scene again";
    EXPECT_EQ(scenes.activeBuildIndex(), 1) << control;
    EXPECT_EQ(coverShown, control == "home");
    EXPECT_FALSE(hud.loading->activeSelf()) << "the new scene starts uncovered";
    EXPECT_FALSE(hud.view->IsDisplayed()) << "and on its menu";
  }
}

// ---------------------------------------------------------------- step hints

TEST_F(Hud, SmoothAndResizeHintsShowBelowLevelFortyTheAdjustHintUpToFourteen) {
  struct Case {
    int level;
    bool stepHints, adjustHint;
  };
  // The cases sit on both sides of each limit: 14 and 15 for the adjust hint, 39 and 40 for the
  // other two. These are level indices, which start at 0.
  for (const Case& c : {Case{0, true, true}, Case{14, true, true}, Case{15, true, false}, Case{39, true, false},
                        Case{40, false, false}, Case{41, false, false}, Case{120, false, false}}) {
    Load(c.level);
    view().SetSmoothOnboarding(true);
    view().SetResizeOnboarding(true);
    view().SetAdjustOnboarding(true);
    EXPECT_EQ(hud.smooth->activeSelf(), c.stepHints) << c.level;
    EXPECT_EQ(hud.resize->activeSelf(), c.stepHints) << c.level;
    EXPECT_EQ(hud.adjust->activeSelf(), c.adjustHint) << c.level;
    // Off works at every level (a hint shown by the designer goes too).
    for (GameObject* hint : {hud.smooth, hud.resize, hud.adjust}) hint->SetActive(true);
    view().SetSmoothOnboarding(false);
    view().SetResizeOnboarding(false);
    view().SetAdjustOnboarding(false);
    EXPECT_EQ(Showing(), Names{}) << c.level;
  }
}

// The panels are children of the hint picked by index, and choosing one puts the other away. The
// background is turned off by disabling its component, so it is checked with enabled and not with
// activeSelf.
TEST_F(Hud, TheFirstAdjustHintShowsOnePanelAndLosesItsBackground) {
  Load(0);
  view().SetFirstAdjustOnboarding(true);
  view().SetFirstAdjustOnboardingPanel(0);
  engine::Transform* panels = hud.firstAdjust->transform();
  EXPECT_TRUE(hud.firstAdjust->activeSelf());
  EXPECT_TRUE(panels->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(panels->GetChild(1)->gameObject()->activeSelf());
  view().SetFirstAdjustOnboardingPanel(1);
  EXPECT_FALSE(panels->GetChild(0)->gameObject()->activeSelf());
  EXPECT_TRUE(panels->GetChild(1)->gameObject()->activeSelf());
  view().HideFirstAdjustOnboardingBackground();
  EXPECT_FALSE(hud.firstAdjustBackground->enabled());
  view().SetFirstAdjustOnboarding(false);
  EXPECT_FALSE(hud.firstAdjust->activeSelf());
}

// ---------------------------------------------------------------- accessory hints

TEST_F(Hud, OnTheFirstLevelTheAccessoryHintsFollowOneChain) {
  Load(0);
  // Setting up the items also opens the item panel, without which the group hint would not come.
  view().SetupItems({});
  view().SetItemTextureOnboarding(true);
  EXPECT_EQ(Showing(), Names{"TextureHint"});
  EXPECT_EQ(view().onboardingIndex(), 2);

  // A pick: the group hint half a second later.
  view().SetItemTextureOnboarding(false);
  // The next hint is due after 0.5 s: at 0.4 s the old one is still up, and at 0.6 s the new one
  // has taken its place.
  world.Seconds(0.4f);
  EXPECT_EQ(Showing(), Names{"TextureHint"});
  world.Seconds(0.2f);
  EXPECT_EQ(Showing(), Names{"GroupHint"});
  EXPECT_EQ(view().onboardingIndex(), 3);
  view().SetItemTextureOnboarding(true);  // the chain only moves forward
  EXPECT_EQ(Showing(), Names{"GroupHint"});

  // A tab switch: the rotation hint half a second later.
  view().SetItemGroupOnboarding(false);
  world.Seconds(0.6f);
  EXPECT_EQ(Showing(), Names{"RotationHint"});
  EXPECT_EQ(view().onboardingIndex(), 4);
  EXPECT_TRUE(view().IsRotationOnboardingOpened());

  // A rotation: the zoom hint; a pinch: the finish hint for three seconds.
  view().SetRotationOnboarding(false);
  // Rotation to zoom and zoom to finish happen within the call, so no time is run in between.
  EXPECT_EQ(Showing(), Names{"ZoomHint"});
  EXPECT_TRUE(view().IsZoomOnboardingOpened());
  EXPECT_EQ(view().onboardingIndex(), 5);
  view().SetZoomOnboarding(false);
  EXPECT_EQ(Showing(), Names{"FinishHint"});
  EXPECT_EQ(view().onboardingIndex(), 6);
  EXPECT_TRUE(view().zoomPerformed());
  // Just short of the three seconds; the 0.2 s below brings the total to 3.1 s.
  world.Seconds(2.9f);
  EXPECT_EQ(Showing(), Names{"FinishHint"});
  world.Seconds(0.2f);
  EXPECT_EQ(Showing(), Names{});

  // Later picks and tab switches bring nothing back.
  view().SetItemTextureOnboarding(false);
  view().SetItemGroupOnboarding(false);
  world.Seconds(1.0f);
  EXPECT_EQ(Showing(), Names{});
}

// The panel is closed before the pick, so when the delay is over the group hint is not shown, the
// texture hint is gone and the index stays at 2.
TEST_F(Hud, WithoutTheItemPanelAPickBringsNoGroupHint) {
  Load(0);
  hud.itemPanel->SetActive(false);
  view().SetItemTextureOnboarding(true);
  view().SetItemTextureOnboarding(false);
  world.Seconds(0.6f);
  EXPECT_EQ(Showing(), Names{});
  EXPECT_EQ(view().onboardingIndex(), 2);
}

// Validating the accessories must leave no hint behind. Hiding one hint brings up the next, so the
// call has to run the rest of the chain to its end and not just hide what is visible.
TEST_F(Hud, EndingTheSelectionHidesEveryHintWithinTheSameCall) {
  struct Case {
    int level;
    bool textureHintFirst;  // the step had started with its texture hint
    int index;              // where the chain ends
  };
  // Level 0: texture → group → rotation → zoom → finish, each shown and hidden again: 6. Later
  // levels: no accessory hint at all, yet rotation (4) and zoom (5) come and go.
  for (const Case& c : {Case{0, true, 6}, Case{0, false, 6}, Case{1, false, 5}, Case{30, false, 5}}) {
    Load(c.level);
    view().SetupItems({});
    if (c.textureHintFirst) view().SetItemTextureOnboarding(true);
    view().SetItemGroupOnboarding(true);
    // At later levels the request for the group hint is refused, so nothing is showing when the
    // selection ends.
    if (c.level > 0) {
      EXPECT_EQ(Showing(), Names{}) << "no accessory hint after the first level";
    }
    view().HideAccessorySelection();
    EXPECT_EQ(Showing(), Names{}) << c.level;
    EXPECT_EQ(view().onboardingIndex(), c.index) << c.level;
    EXPECT_TRUE(view().zoomPerformed());
    EXPECT_FALSE(hud.rotationUI->activeSelf());
    EXPECT_FALSE(hud.rotationSecondaryUI->activeSelf());
    // Longer than both the half-second delays and the finish hint's three seconds, so whatever was
    // scheduled has had its turn.
    world.Seconds(3.5f);  // the delayed calls find their hints hidden
    EXPECT_EQ(Showing(), Names{}) << c.level;
  }
}

TEST_F(Hud, ARotationBeforeTheRotationHintBringsNoZoomHint) {
  Load(3);  // rotation and zoom hints have no level limit; the finish hint stays away after level 0
  // The hint is not up, so hiding it changes nothing: no zoom hint follows and the index stays at
  // 0. A player who rotates early does not start the chain.
  view().SetRotationOnboarding(false);
  EXPECT_EQ(Showing(), Names{});
  EXPECT_FALSE(view().zoomPerformed());
  EXPECT_EQ(view().onboardingIndex(), 0);
  // Once shown, hiding it does.
  view().SetRotationOnboarding(true);
  view().SetRotationOnboarding(false);
  EXPECT_EQ(Showing(), Names{"ZoomHint"});
  // A zoom dismissed once never comes back.
  view().SetZoomOnboarding(false);
  view().SetRotationOnboarding(true);
  view().SetRotationOnboarding(false);
  EXPECT_EQ(Showing(), Names{});
}

// ---------------------------------------------------------------- gauge

TEST_F(Hud, TheGaugeMarksTheTargetWhereThePerfectFillPutsTheCursor) {
  Load(0);
  engine::Sprite picture;
  struct Case {
    float target, marker;
  };
  // marker = (target - 1) × -160; a perfect fill is target / 2, where the cursor is at
  // 160 - 320 × target / 2 = 160 × (1 - target): the marker.
  for (const Case& c : {Case{1.0f, 0.0f}, Case{0.5f, 80.0f}, Case{1.5f, -80.0f}}) {
    // Moves the cursor away from its start first, to 160 - 320 × 0.7 = -64, so the check below
    // proves that ShowGauge puts it back.
    view().UpdateSizeGauge(0.7f);
    view().ShowGauge(&picture, c.target);
    EXPECT_TRUE(hud.gauge->activeSelf());
    EXPECT_EQ(hud.gaugePicture->sprite(), &picture);
    EXPECT_FLOAT_EQ(hud.cursor->anchoredPosition().x, HudObjects::kCursorStart) << "starts empty";
    EXPECT_FLOAT_EQ(hud.marker->anchoredPosition().x, c.marker) << c.target;
    EXPECT_FLOAT_EQ(hud.marker->anchoredPosition().y, 0.0f);
    // For a target of 1.5 the fill is 0.75 and the cursor lands at 160 - 240 = -80, the marker's
    // place. The comparison leaves room for float rounding.
    view().UpdateSizeGauge(c.target / 2);
    EXPECT_NEAR(hud.cursor->anchoredPosition().x, c.marker, 1e-4f) << c.target;
  }
  view().ShowGauge(nullptr, 1.0f);
  EXPECT_EQ(hud.gaugePicture->sprite(), &picture) << "no picture keeps the gauge's own";
  view().HideGauge();
  EXPECT_FALSE(hud.gauge->activeSelf());
}

// Values outside 0 to 1 come from both sides: -0.5 stays at the 160 end and 1.7 at the -160 end,
// so the cursor cannot leave the bar.
TEST_F(Hud, TheGaugeCursorStaysBetweenItsEnds) {
  Load(0);
  struct Case {
    float percent, x;
  };
  // x = 160 + clamp(p, 0, 1) × -320.
  for (const Case& c : {Case{-0.5f, 160}, Case{0, 160}, Case{0.25f, 80}, Case{0.5f, 0}, Case{1, -160},
                        Case{1.7f, -160}}) {
    view().UpdateSizeGauge(c.percent);
    EXPECT_FLOAT_EQ(hud.cursor->anchoredPosition().x, c.x) << c.percent;
    EXPECT_FLOAT_EQ(hud.cursor->anchoredPosition().y, HudObjects::kCursorHeight) << "height kept";
  }
}

// ---------------------------------------------------------------- extra coins

TEST_F(Hud, TheExtraCoinsVideoPaysOnlyItsOwnTypeWhileThePanelIsOpenAndTheHudShown) {
  using RV = CustomAds::RVType;
  // FadingOut is the moment after an animated Hide, when the panel is still open but the HUD no
  // longer counts as shown.
  enum class Shown { Fully, FadingOut };
  struct Case {
    RV type;
    bool panelOpen;
    Shown hud;
    int coins;
  };
  // Coins are added in the first case only. The others change one condition each: the panel
  // closed, a video of another type, or the HUD on its way out.
  for (const Case& c : {Case{RV::INGAME_SHOP_EXTRA_MONEY, true, Shown::Fully, 200},
                        Case{RV::INGAME_SHOP_EXTRA_MONEY, false, Shown::Fully, 0},
                        Case{RV::PLUS_EXTRA_MONEY, true, Shown::Fully, 0},
                        Case{RV::SHOP_EXTRA_MONEY, true, Shown::Fully, 0},
                        Case{RV::INGAME_SHOP_EXTRA_MONEY, true, Shown::FadingOut, 0}}) {
    const std::string name = CustomAds::PlacementName(c.type);
    Load(3);
    view().Show(true);
    hud.moneyPanel->SetActive(c.panelOpen);
    // Coins carry over from the cases before, so the payment is measured as a difference.
    const int before = Coins();
    // An animated hide; the reward below arrives before any time has run.
    if (c.hud == Shown::FadingOut) view().Hide(false);
    CustomAds::OnRewardValidated.Invoke(c.type);
    // The last case still swaps the button for the reward display, although no coins follow, so
    // the display is expected separately from the amount.
    const bool paying = c.coins > 0 || c.hud == Shown::FadingOut;
    EXPECT_EQ(hud.moneyButton->gameObject()->activeSelf(), !paying) << name;
    EXPECT_EQ(hud.moneyReward->activeSelf(), paying) << name;
    world.Seconds(0.6f);
    EXPECT_EQ(Coins() - before, c.coins) << name;
    // Brings the total to 2.1 s, just past the two seconds after which the panel closes and swaps
    // its button back.
    world.Seconds(1.5f);
    // Closed two seconds after a reward, ready for its next opening.
    EXPECT_EQ(hud.moneyPanel->activeSelf(), c.panelOpen && !paying) << name;
    EXPECT_TRUE(hud.moneyButton->gameObject()->activeSelf()) << name;
    EXPECT_FALSE(hud.moneyReward->activeSelf()) << name;
    EXPECT_EQ(Coins() - before, c.coins) << name << ": paid once";
  }
}

// The button starts disabled and reacts to the event, so it needs neither a reload nor a new
// opening of the panel.
TEST_F(Hud, TheVideoButtonTakesTapsOnceAdsAreActive) {
  Load(0);
  EXPECT_FALSE(hud.moneyButton->interactable());
  CustomAds::OnAdActivated.Invoke();
  EXPECT_TRUE(hud.moneyButton->interactable());
}

// ---------------------------------------------------------------- celebration

TEST_F(Hud, TheCelebrationEffectIsMadeAboveTheStageAndDestroyedFiveSecondsAfterHiding) {
  Load(0);
  view().ShowFinalGameplayFx();
  // A Ref turns false once its object is destroyed, which is how the end of the effect is seen
  // below; a raw pointer would be left dangling.
  engine::Ref<GameObject> fx(view().amazingFX());
  ASSERT_TRUE(fx);
  EXPECT_TRUE(hud.amazing->activeSelf());
  EXPECT_EQ(fx->transform()->position(), engine::Vector3(0, 5, 0));
  EXPECT_EQ(fx->transform()->localScale(), engine::Vector3(1, 1, 1));
  EXPECT_NE(fx.get(), hud.fxTemplate);
  // Raw pointers, usable only while the effect exists; they are last read right after hiding,
  // before the five seconds are over.
  std::vector<engine::ParticleSystem*> systems = fx->GetComponentsInChildren<engine::ParticleSystem>();
  ASSERT_EQ(systems.size(), 2u);
  world.Seconds(1.0f);
  for (engine::ParticleSystem* p : systems) EXPECT_TRUE(p->isEmitting());

  view().HideFinalGameplayFx();
  EXPECT_FALSE(hud.amazing->activeSelf());
  // Hiding stops the emission at once but keeps the object, so particles already in the air can
  // finish.
  for (engine::ParticleSystem* p : systems) EXPECT_FALSE(p->isEmitting()) << p->gameObject()->name();
  // 4.9 s is still within the five seconds, and the 0.2 s below goes past them.
  world.Seconds(4.9f);
  EXPECT_TRUE(fx) << "the last particles fade meanwhile";
  world.Seconds(0.2f);
  EXPECT_FALSE(fx);
  EXPECT_TRUE(hud.fxTemplate) << "the template stays";
}

// ---------------------------------------------------------------- accessory step and pose

TEST_F(Hud, TheAccessoryStepAndThePoseSwitchTheirControls) {
  Load(0);
  struct Step {
    const char* name;
    void (CustomGameView::*operation)();
    bool finish, rotation, rotationItems;
  };
  const auto setup = [](CustomGameView& v) { v.SetupItems({}); };
  setup(view());
  EXPECT_TRUE(hud.finishButton->activeSelf());
  EXPECT_TRUE(hud.rotationSecondaryUI->activeSelf());
  EXPECT_FALSE(hud.rotationUI->activeSelf());
  // Coming back from the pose differs from the first set-up: ShowItems leaves both rotation
  // controls on, while SetupItems had only the secondary one.
  for (const Step& s : {Step{"validated", &CustomGameView::HideAccessorySelection, false, false, false},
                        Step{"pose", &CustomGameView::ShowEndScreenshot, false, true, false},
                        Step{"back", &CustomGameView::ShowItems, true, true, true}}) {
    (view().*s.operation)();
    EXPECT_EQ(hud.finishButton->activeSelf(), s.finish) << s.name;
    EXPECT_EQ(hud.rotationUI->activeSelf(), s.rotation) << s.name;
    EXPECT_EQ(hud.rotationSecondaryUI->activeSelf(), s.rotationItems) << s.name;
  }
}

// The item panel opens with the step and again when the player comes back from the pose; the
// finish button validates it once: a second tap finds it closed.
TEST_F(Hud, TheFinishButtonValidatesTheOpenItemPanelOnce) {
  Load(0);
  int validated = 0;
  // Declared after the counter it captures, so the subscription goes out of scope first.
  engine::Subscription s = ItemSelection::OnAllItemsValited.Subscribe([&] { ++validated; });
  // Closed by hand to stand for the time before the accessory step.
  hud.itemPanel->SetActive(false);
  view().OnFinishButton();
  EXPECT_EQ(validated, 0) << "nothing to validate before the step";
  view().SetupItems({});
  EXPECT_TRUE(hud.itemPanel->activeSelf());
  EXPECT_TRUE(hud.itemSelection->data().empty());
  view().OnFinishButton();
  EXPECT_EQ(validated, 1);
  EXPECT_FALSE(hud.itemPanel->activeSelf());
  view().OnFinishButton();
  EXPECT_EQ(validated, 1);
  // Opening the panel again makes it ready for one more validation, so the count goes from 1 to 2.
  view().ShowItems();
  EXPECT_TRUE(hud.itemPanel->activeSelf());
  view().OnFinishButton();
  EXPECT_EQ(validated, 2);
}

TEST_F(Hud, TheShutterEndsTheLevel) {
  Load(0);
  // Puts the level in play first, so that SUCCESS at the end is a change of state made by the
  // shutter.
  scenes.states()->ChangeGameState(GameState::GAME);
  view().ShowEndScreenshot();
  view().TakeEndScreenshot();
  EXPECT_FALSE(hud.rotationUI->activeSelf());
  world.Seconds(0.3f);  // the success screen 0.1 s later, SUCCESS 0.1 s after it
  EXPECT_EQ(scenes.states()->CurrentGameState, GameState::SUCCESS);
}

// ---------------------------------------------------------------- story and milestones

TEST_F(Hud, TheStoryBlockTakesTheLevelTitleAndKeyword) {
  Load(0);
  view().InitWorldTexts("Fix the shirt", "shirt");
  EXPECT_EQ(hud.story->text(), "Fix the shirt");
  EXPECT_EQ(hud.keyword->text(), "shirt");
  EXPECT_TRUE(hud.storyBlock->gameObject()->activeSelf());
}

// Checks one Init of the milestone model through the two views that depend on it. If the HUD did
// not run it, or ran it too late, the views would have no world ranges to build from.
TEST_F(Hud, ItsSetUpGivesTheStripAndTheEnvironmentTheirWorldRanges) {
  // Three worlds of 3, 5 and 2 levels, each with its environment; nothing calls the model's Init
  // but the HUD.
  std::vector<std::unique_ptr<WorldModel>> worlds;
  // With these amounts the worlds cover levels 0 to 2, 3 to 7, and 8 to 9.
  for (int amount : {3, 5, 2}) {
    worlds.push_back(std::make_unique<WorldModel>());
    worlds.back()->levelAmount = amount;
    model.worlds.emplace_back(worlds.back().get());
  }
  EnvironmentView* environment = nullptr;
  MilestoneProgressView* strip = nullptr;
  std::vector<GameObject*> environments;
  // Builds the views during the load, so they share a scene with the HUD that sets up their model.
  // The environments are made here too, because a load needs fresh scene objects.
  extra = [&](engine::Transform* canvas) {
    GameObject* holder = GameObject::Create("Environments");
    // An inactive parent keeps the templates out of sight; the views show copies of them.
    holder->SetActive(false);
    environments.clear();
    for (size_t w = 0; w < worlds.size(); ++w) {
      environments.push_back(GameObject::Create("World" + std::to_string(w), holder->transform()));
      worlds[w]->environment = environments.back();
    }
    environment = GameObject::Create("Environment")->AddComponent<EnvironmentView>();
    environment->milestoneModel = &model;
    GameObject* bar = ViewScenes::Rect("Strip", canvas, {0, 700}, {900, 80})->gameObject();
    strip = bar->AddComponent<MilestoneProgressView>();
    strip->milestoneModel = &model;
    GameObject* templ = ViewScenes::Rect("Dot", holder->transform(), {0, 0}, {40, 40})->gameObject();
    strip->milestoneItemTemplate = templ->AddComponent<MilestoneItemView>();
  };
  Load(4);  // world 1: levels 3 to 7
  EXPECT_EQ(model.TotalLevelCount(), 10);
  ASSERT_NE(environment->CurrentEnvironment(), nullptr);
  // The name's suffix shows that a copy was made of the second world's template and not the
  // template itself put on show.
  EXPECT_EQ(environment->CurrentEnvironment()->name(), "World1(Clone)");
  std::vector<MilestoneItemView*> items = strip->transform()->gameObject()->GetComponentsInChildren<MilestoneItemView>();
  // One item for each of the second world's five levels, numbered from 3. Level 4 is therefore the
  // item at index 1, which must be the current one.
  ASSERT_EQ(items.size(), 5u);
  EXPECT_EQ(items.front()->LevelNumber(), 3);
  EXPECT_EQ(items[1]->CurrentState(), MilestoneItemState::Current);
}
