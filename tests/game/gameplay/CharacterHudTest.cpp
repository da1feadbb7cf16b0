// What the character asks of the HUD at its moments: the story text, the first-adjust hint of the
// first level, the hints and the gauge of the tool steps, the accessory step's controls and hint
// chain through to the pose and back, and the celebration after the last adjusted garment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/screens/CustomGameView.h"
#include "tests/game/gameplay/CharacterFixture.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"

namespace atelier::test {
namespace {

using Names = std::vector<std::string>;

Names Showing(const HudObjects& hud) { return hud.ShownHints(); }

bool PanelShown(const HudObjects& hud, int panel) {
  return hud.firstAdjust->transform()->GetChild(panel)->gameObject()->activeSelf();
}

TEST(CharacterHud, TheLevelTitleAndKeywordGoToTheStoryBlock) {
  CharacterSceneOptions o;
  o.hud = true;
  CharacterScene s(o);
  s.world.Frame();
  EXPECT_EQ(s.hud.story->text(), "Gala");
  EXPECT_EQ(s.hud.keyword->text(), "");
}

TEST(CharacterHud, TheFirstAdjustHintOpensOnItsGrabPanelOnTheFirstLevelOnly) {
  for (int level : {0, 1}) {
    CharacterSceneOptions o;
    o.hud = true;
    o.level = level;
    CharacterScene s(o);
    s.PlayThroughIntro();
    ASSERT_EQ(s.character->gameplayIndex(), 0);
    EXPECT_EQ(s.hud.firstAdjust->activeSelf(), level == 0) << level;
    if (level == 0) {
      EXPECT_TRUE(PanelShown(s.hud, Character::kFirstAdjustGrabPanel));
      EXPECT_FALSE(PanelShown(s.hud, Character::kFirstAdjustDragPanel));
    }
  }
}

TEST(CharacterHud, ToolHintsLastUntilThePlayerStartsAndTheGaugeFollowsEachGarment) {
  struct Case {
    int level;
    bool hints;
  };
  for (const Case& c : {Case{0, true}, Case{39, true}, Case{40, false}}) {
    SCOPED_TRACE(c.level);
    ToolsScene t(true, c.level);
    t.resize[1].cloth->_target = 150;
    Character* ch = t.s.character;
    const HudObjects& hud = t.s.hud;
    t.s.world.Frame();

    ch->HandleNextGameplay();  // Resize
    EXPECT_EQ(Showing(hud), c.hints ? Names{"ResizeHint"} : Names{});
    ASSERT_TRUE(hud.gauge->activeSelf());
    EXPECT_FLOAT_EQ(hud.marker->anchoredPosition().x, 0.0f) << "target 100";
    ch->StartResizeModification();
    EXPECT_EQ(Showing(hud), Names{});
    hud.view->UpdateSizeGauge(0.5f);
    ch->EndClothSize(0.5f);
    t.s.world.Seconds(1.55f);
    // The second garment: the gauge starts empty again, its marker for 150.
    EXPECT_TRUE(hud.gauge->activeSelf());
    EXPECT_FLOAT_EQ(hud.cursor->anchoredPosition().x, HudObjects::kCursorStart);
    EXPECT_FLOAT_EQ(hud.marker->anchoredPosition().x, -80.0f);
    ch->EndClothSize(0.75f);
    t.s.world.Seconds(1.55f);
    EXPECT_FALSE(hud.gauge->activeSelf()) << "hidden when the last garment is rated";

    ASSERT_EQ(ch->gameplayIndex(), 1);  // Smooth
    EXPECT_EQ(Showing(hud), c.hints ? Names{"SmoothHint"} : Names{});
    ch->StartSmoothModification();
    EXPECT_EQ(Showing(hud), Names{});
    if (c.hints) hud.smooth->SetActive(true);
    ch->EndSmoothModification();
    EXPECT_EQ(Showing(hud), Names{});
  }
}

TEST(CharacterHud, TheAccessoryStepRunsItsControlsAndHintsToThePoseAndBack) {
  for (int level : {0, 2}) {
    SCOPED_TRACE(level);
    CharacterSceneOptions o;
    o.hud = true;
    o.level = level;
    o.steps = {GameplayAction::Accessory};
    CharacterScene s(o);
    const HudObjects& hud = s.hud;
    Character* c = s.character;
    s.PlayThroughIntro();
    EXPECT_TRUE(hud.finishButton->activeSelf());
    EXPECT_TRUE(hud.rotationSecondaryUI->activeSelf());
    EXPECT_EQ(Showing(hud), level == 0 ? Names{"TextureHint"} : Names{});

    // A picked colour, then a tab: each hint half a second after.
    c->HandleAccessoryColorSelected(nullptr, false);
    s.world.Seconds(0.6f);
    EXPECT_EQ(Showing(hud), level == 0 ? Names{"GroupHint"} : Names{});
    ItemSelectionData tab;
    tab.group = "Top";
    c->HandleGroupSelected(tab, true);  // the panel's own preselection: no hint moves
    s.world.Seconds(0.6f);
    EXPECT_EQ(Showing(hud), level == 0 ? Names{"GroupHint"} : Names{});
    c->HandleGroupSelected(tab, false);
    s.world.Seconds(0.6f);
    EXPECT_EQ(Showing(hud), level == 0 ? Names{"RotationHint"} : Names{});

    // Validated: every hint and control of the step goes at once; the pose brings the rotation.
    c->HandleAllItemsValidated();
    EXPECT_EQ(Showing(hud), Names{});
    EXPECT_FALSE(hud.finishButton->activeSelf());
    EXPECT_FALSE(hud.rotationSecondaryUI->activeSelf());
    s.world.Seconds(1.6f);
    ASSERT_TRUE(c->isPosing());
    EXPECT_TRUE(hud.rotationUI->activeSelf());

    // Back from the pose: the items again, the pose's rotation controls gone.
    c->HandleBackClicked();
    EXPECT_TRUE(hud.finishButton->activeSelf());
    EXPECT_TRUE(hud.rotationSecondaryUI->activeSelf());
    EXPECT_FALSE(hud.rotationUI->activeSelf());
  }
}

TEST(CharacterHud, TheCelebrationShowsForThreeSecondsOnlyWithSetupThree) {
  for (int setup : {3, 0}) {
    SCOPED_TRACE(setup);
    CharacterSceneOptions o;
    o.hud = true;
    CharacterScene s(o);
    s.world.Frame();
    s.game->SetInterstitialsSetup(setup);
    s.character->HandleAdjustObjectivesDone();  // no adjust garment: this was the last one
    s.world.Seconds(0.55f);
    EXPECT_EQ(s.hud.amazing->activeSelf(), setup == 3);
    EXPECT_EQ(s.hud.view->amazingFX() != nullptr, setup == 3);
    s.world.Seconds(2.9f);
    EXPECT_EQ(s.hud.amazing->activeSelf(), setup == 3);
    s.world.Seconds(0.2f);
    EXPECT_FALSE(s.hud.amazing->activeSelf());
    EXPECT_EQ(s.hud.view->amazingFX(), nullptr);
  }
}

}  // namespace
}  // namespace atelier::test
