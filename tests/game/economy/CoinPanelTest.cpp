// The coin panels and the coin burst in a level scene: the count of DisplayedCurrency towards
// Currency (its step, its direction, one step a frame whatever the number of panels, a change of
// direction during a count), the burst's cap and ever-longer flights, and the extra-money panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SettingsStore.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/economy/CurrencyPanel.h"
#include "game/economy/CustomCurrencyPanel.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

namespace Prefs = engine::PlayerPrefs;

// The ExtraMoney panel starts inactive and the burst is its child, so the burst cannot play until
// the panel is opened. The icon is both the panel's _coinTranslationTarget and the burst's
// _endPos. The Coin child is inactive too and serves the burst as its _coinImage.
constexpr const char* kPanelScene = R"({"objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}], "children": [
    {"name": "Coins", "transform": {"type": "RectTransform", "anchoredPosition": [380, 880], "sizeDelta": [260, 100]},
     "components": [{"type": "CustomCurrencyPanel", "_currencyText": {"ref": "amount"}, "_coinTranslationTarget": {"ref": "icon"},
                     "_extraMoneyButton": {"ref": "plus"}, "_extraMoneyPanel": {"ref": "extra"},
                     "_extraMoneyRVButton": {"ref": "video"}, "_extraMoneyEarned": {"ref": "earned"}, "_rewardAnim": {"ref": "burst"}}],
     "children": [
       {"name": "Icon", "id": "icon", "transform": {"type": "RectTransform", "sizeDelta": [80, 80]}, "components": [{"type": "Image"}]},
       {"name": "Amount", "id": "amount", "transform": {"type": "RectTransform", "sizeDelta": [160, 80]}, "components": [{"type": "Text"}]},
       {"name": "Plus", "id": "plus", "transform": {"type": "RectTransform", "sizeDelta": [60, 60]}, "components": [{"type": "Image"}, {"type": "Button"}]}]},
    {"name": "ExtraMoney", "id": "extra", "active": false, "transform": {"type": "RectTransform", "sizeDelta": [800, 600]},
     "children": [
       {"name": "Video", "id": "video", "transform": {"type": "RectTransform", "sizeDelta": [400, 120]},
        "components": [{"type": "Image"}, {"type": "Animator", "controller": {"asset": "anim/Appear.asset.json"}}]},
       {"name": "Earned", "id": "earned", "active": false, "transform": {"type": "RectTransform", "sizeDelta": [400, 120]},
        "components": [{"type": "Text", "text": "+200"}]},
       {"name": "Burst", "id": "burst", "transform": {"type": "RectTransform"},
        "components": [{"type": "CoinsTranslateAnim", "_coinImage": {"ref": "coin"}, "_endPos": {"ref": "icon"}, "_endTargetPos": {"ref": "goal"}}],
        "children": [
          {"name": "Goal", "id": "goal", "transform": {"type": "RectTransform"}},
          {"name": "Coin", "id": "coin", "active": false, "transform": {"type": "RectTransform", "sizeDelta": [50, 50]},
           "components": [{"type": "Image"}]}]}]}
  ]}]})";

// Any state goes to Appear on the trigger with a duration of 0, so the state name read a frame
// after the trigger is already the new one and not a blend. Shown is the default state, which lets
// a test tell a fired trigger from none.
constexpr const char* kAppearController = R"({"type": "AnimatorController",
  "parameters": [{"name": "appear", "type": "Trigger"}],
  "layers": [{"name": "Base", "defaultState": "Shown", "states": [{"name": "Shown"}, {"name": "Appear"}],
              "anyStateTransitions": [{"to": "Appear", "duration": 0, "conditions": [{"parameter": "appear"}]}]}]})";

// Puts the panel scene beside a level scene with its game manager. The raw pointers are borrowed
// from the loaded scenes and are never deleted here.
class CoinPanels : public ::testing::Test {
 protected:
  // The order matters: the prefs are set before the level loads so that the game starts from them,
  // and the controller file is written before the scene that names it. The load is checked with
  // EXPECT because a fatal ASSERT cannot be used in a constructor.
  explicit CoinPanels(int coins = 1000) {
    Prefs::SetInt("FirstLoad", 1);
    Prefs::SetInt("Currency", coins);
    scenes.Load(1);
    content.Write("anim/Appear.asset.json", kAppearController);
    EXPECT_NE(engine::SceneManager::LoadSceneFromJson(kPanelScene), nullptr) << world.log().Dump();
    panel = engine::FindObjectOfType<CustomCurrencyPanel>();
    // The argument true includes inactive objects; without it the burst inside the closed panel
    // would not be found.
    burst = engine::FindObjectOfType<CoinsTranslateAnim>(true);
    game = scenes.game();
    world.Frame();
  }
  std::string Label() const { return panel->_currencyText->text(); }
  // A coin's entry stays in the list after the coin is destroyed and then tests as false. The list
  // size therefore counts the coins ever spawned, and this counts those still there: after a
  // finished burst of 25 the two are 25 and 0.
  int LiveCoins() const {
    int n = 0;
    for (const auto& coin : burst->rectTransforms) n += coin ? 1 : 0;
    return n;
  }

  // The world is declared first because the two helpers below are built with it, and members are
  // destroyed in reverse order, so it also outlives them.
  TestWorld world;
  LevelScenes scenes{world};
  scenetest::ContentFolder content{world};
  CustomCurrencyPanel* panel = nullptr;
  CoinsTranslateAnim* burst = nullptr;
  CustomGameManager* game = nullptr;
};

TEST_F(CoinPanels, ACountStepsByAShareOfTheGapEachFrameAndEndsOnTheAmount) {
  struct Case {
    int from, to, step, frames;
  };
  // step = 0.05 × gap / 1, truncated, at least one coin: 5 for +100, 1 for +10 (0.5), -5 for -100.
  const Case cases[] = {{1000, 1100, 5, 20}, {1000, 1010, 1, 10}, {1100, 1000, -5, 20}, {1000, 1001, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    // Both amounts are set so that no gap is left over from the previous case; the frame after
    // them must find the panel at rest.
    game->SetCurrency(c.from);
    game->SetDisplayedCurrency(c.from);
    world.Frame();
    EXPECT_FALSE(panel->updating);
    EXPECT_EQ(Label(), std::to_string(c.from));
    game->SetCurrency(c.to);
    // The step stays fixed for the whole count and is not taken again from the shrinking gap: from
    // 1000 to 1100 the frames show 1005, 1010 and so on, reaching 1100 at frame 20. The ASSERT
    // stops at the first wrong frame, since the later ones would be wrong as well.
    for (int k = 1; k <= c.frames; ++k) {
      world.Frame();
      ASSERT_EQ(game->DisplayedCurrency(), c.from + c.step * k) << "frame " << k;
      EXPECT_EQ(Label(), std::to_string(c.from + c.step * k));
    }
    EXPECT_EQ(panel->amountPerInterval, c.step);
    // One frame past the end shows that the count does not overshoot and that both flags are down
    // by then.
    world.Frame();
    EXPECT_EQ(game->DisplayedCurrency(), c.to);
    EXPECT_FALSE(panel->updating);
    EXPECT_FALSE(panel->hasToUpdate);
  }
}

TEST_F(CoinPanels, SeveralPanelsStillCountOneStepAFrame) {
  engine::Transform* canvas = panel->transform()->parent();
  auto* second = engine::GameObject::Create("Second panel", canvas)->AddComponent<CurrencyPanel>();
  auto* label = engine::GameObject::Create("Second label", canvas)->AddComponent<engine::Text>();
  // The text is assigned after AddComponent but before the next frame, so the panel has its label
  // by the time the count begins.
  second->_currencyText = label;
  world.Frame();
  game->SetCurrency(1100);
  world.Frames(4);
  // Four frames of 5 coins give 1020. If both panels moved the shared amount it would be 1040 by
  // now.
  EXPECT_EQ(game->DisplayedCurrency(), 1020);
  EXPECT_EQ(label->text(), "1020");
  EXPECT_EQ(Label(), "1020");
}

TEST_F(CoinPanels, ACountThatTheAmountCrossesTurnsAroundAndStillEndsOnIt) {
  game->SetCurrency(1100);
  world.Frames(3);
  EXPECT_EQ(game->DisplayedCurrency(), 1015);
  game->SetCurrency(900);  // spent meanwhile: now below what is shown
  // From 1015 down to 900 the gap is -115, whose twentieth, 5.75, truncates to a step of -5. That
  // takes 23 frames, so 40 leave room to notice a count that runs past the amount.
  world.Frames(40);
  EXPECT_EQ(game->DisplayedCurrency(), 900);
  EXPECT_EQ(Label(), "900");
  EXPECT_LT(panel->amountPerInterval, 0);
}

TEST_F(CoinPanels, ABurstSpawnsAtMostTwentyFiveCoinsThatAllArriveAndGo) {
  burst->PlayAnim(40);  // the panel is closed: the burst is not active, nothing happens
  EXPECT_TRUE(burst->rectTransforms.empty());
  panel->ShowExtraMoneyPanel();  // the burst lives in the panel
  burst->PlayAnim(40);
  EXPECT_EQ(burst->rectTransforms.size(), 25u);
  EXPECT_EQ(LiveCoins(), 25);
  world.Seconds(2);
  EXPECT_EQ(LiveCoins(), 0);
  EXPECT_EQ(game->Currency(), 1000);  // only visual: the caller credits
  burst->PlayAnim(3);
  // The 25 dead entries plus 3 new ones. A coin's position in this list keeps growing from burst
  // to burst, and that index is what lengthens the flights.
  EXPECT_EQ(burst->rectTransforms.size(), 28u);  // never emptied
}

TEST_F(CoinPanels, LaterBurstsFlyLongerAndCanCreditEachCoin) {
  panel->ShowExtraMoneyPanel();
  burst->AddCoinOnDestroy = true;
  // Returns the frames until the currency differs from its value at the call, or -1 if 599 frames
  // pass without a credit. Both comparisons at the end of the test fail on that -1.
  const auto framesToFirstCredit = [&] {
    const int before = game->Currency();
    for (int frames = 1; frames < 600; ++frames) {
      world.Frame();
      if (game->Currency() != before) return frames;
    }
    return -1;
  };
  burst->PlayAnim(1);  // index 0: 0.3 s scatter, 0.3 s flight
  const int first = framesToFirstCredit();
  world.Seconds(1);
  burst->PlayAnim(25);
  world.Seconds(2);
  // One coin of the first burst and 25 of the second, at 5 each, make 130.
  EXPECT_EQ(game->Currency(), 1000 + 26 * 5);
  burst->PlayAnim(1);  // index 26: 0.26 s more in the air
  const int later = framesToFirstCredit();
  // At 60 frames a second, 0.6 s is 36 frames and 0.26 s is about 15.6, so the bounds of 30 and 14
  // leave a small margin for rounding.
  EXPECT_GT(first, 30);
  EXPECT_GE(later, first + 14) << first;
  EXPECT_FLOAT_EQ(burst->FlightDuration(26) - burst->FlightDuration(0), 0.26f);
}

TEST_F(CoinPanels, TheExtraMoneyPanelPaysTwoHundredAfterTheVideo) {
  std::vector<bool> popups;
  auto watch = CustomCurrencyPanel::OnPopupActivity.Subscribe([&](bool shown) { popups.push_back(shown); });
  panel->OnExtraMoneyRewarded();  // closed: ignored
  // Longer than the delay before a real payment, so a credit that was merely late would show up
  // here.
  world.Seconds(1);
  EXPECT_EQ(game->Currency(), 1000);

  panel->ShowExtraMoneyPanel();
  EXPECT_TRUE(panel->_extraMoneyPanel->activeSelf());
  panel->OnExtraMoneyRewarded();
  EXPECT_FALSE(panel->_extraMoneyRVButton->activeSelf());
  EXPECT_TRUE(panel->_extraMoneyEarned->activeSelf());
  // The reward asks for 20 coins, below the cap of 25, and the button gives way to the earned text
  // at once.
  EXPECT_EQ(burst->rectTransforms.size(), 20u);
  // The two waits bracket the payment: nothing after 0.4 s, the whole 200 by 0.6 s.
  world.Seconds(0.4f);
  EXPECT_EQ(game->Currency(), 1000);
  world.Seconds(0.2f);
  EXPECT_EQ(game->Currency(), 1200);
  world.Seconds(2.5f);
  EXPECT_FALSE(panel->_extraMoneyEarned->activeSelf());
  EXPECT_TRUE(panel->_extraMoneyRVButton->activeSelf());
  // The animator needs a frame to take the trigger fired when the video button comes back.
  world.Frame();
  EXPECT_EQ(panel->_extraMoneyRVButton->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).name, "Appear");
  panel->CloseExtraMoneyPanel();
  EXPECT_FALSE(panel->_extraMoneyPanel->activeSelf());
  // One event for opening and one for closing; the ignored reward and the swap of button and text
  // add none.
  EXPECT_EQ(popups, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace atelier::test
