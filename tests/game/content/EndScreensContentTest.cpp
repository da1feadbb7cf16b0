// The end screens of the game's own content (the build's content folder), in every level scene:
// the success screen's parts wired to its view and buttons, the coin bursts, the wheel's labels
// standing in the sectors of their multipliers, the progressive-unlock objects that the preview
// can wear, the confetti, and the failure screen's words and emojis.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/economy/InventoryManager.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/screens/CustomSuccessView.h"
#include "game/screens/RV_FortuneWheel.h"
#include "game/screens/WinScreenUnlock.h"
#include "game/views/CustomizableFailureView.h"
#include "tests/game/screens/SuccessScreenFixture.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Loads one level scene per test and inspects its end screens without playing through them. SetUp
// resets the game flags and sets the content folder before loading, then looks up the two views
// from which the tests reach most parts. Find locates the other objects by their path below a
// canvas, and CallsOf builds on it to turn a button's bound calls into text that can be compared.
// The tests therefore pin hierarchy paths and method names as well as fields: renaming an object
// or a bound method means changing both scene and test.
class EndScreensContent : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ResetGameFlags();
    engine::ContentDir::SetCurrent(GameContentDir());
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w.log().Dump();
    success = engine::FindObjectOfType<CustomSuccessView>();
    failure = engine::FindObjectOfType<BaseTemplate::UI::CustomizableFailureView>();
    // The tests use both pointers without checking them again; a failure here keeps their bodies
    // from running.
    ASSERT_TRUE(success && failure);
  }
  // Tries each canvas in turn, inactive ones included, and returns the first match or null. The
  // path starts below the canvas, so it must leave out the canvas's own name.
  engine::Transform* Find(const std::string& path) {
    for (engine::Canvas* canvas : w.engine().FindObjectsOfType<engine::Canvas>(true))
      if (engine::Transform* t = canvas->transform()->Find(path)) return t;
    return nullptr;
  }
  // The operations the button at `path` calls, as "Type.Method".
  std::vector<std::string> CallsOf(const std::string& path) {
    std::vector<std::string> out;
    engine::Transform* t = Find(path);
    auto* button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
    // A missing object and an object without a button give the same one-entry list. It matches no
    // expected call, so the comparison fails and prints the path instead of reading through null.
    if (!button) return {"<no button at " + path + ">"};
    // Keeps every call in its bound order. Since whole lists are compared, a second call bound to
    // a button fails just as a wrong one does. A call with no target is written as "null.Method".
    for (const engine::PersistentCall& call : button->onClickCalls())
      out.push_back((call.target ? call.target->GetType().name : std::string("null")) + "." + call.method);
    return out;
  }
  TestWorld w;
  CustomSuccessView* success = nullptr;
  BaseTemplate::UI::CustomizableFailureView* failure = nullptr;
};

using Calls = std::vector<std::string>;  // "Type.Method" of each bound call

}  // namespace

TEST_P(EndScreensContent, TheSuccessScreensPartsAreWired) {
  EXPECT_NE(success->_rewardAmountText.get(), nullptr);
  EXPECT_NE(success->_rewardExtraEarnedText.get(), nullptr);
  EXPECT_NE(success->_rewardRVExtraEarnedText.get(), nullptr);
  EXPECT_NE(success->_rewardNoThanks.get(), nullptr);
  EXPECT_NE(success->_loadingScreen.get(), nullptr);
  EXPECT_NE(success->_winScreenUnlock.get(), nullptr);
  EXPECT_NE(success->_fortuneWheel.get(), nullptr);
  EXPECT_NE(success->_skipAnimationsCollider.get(), nullptr);
  EXPECT_TRUE(success->_showSecondPanel && success->_showRVGroup && success->_showMessageGroup);
  // The count is fixed as well as the wiring, so adding a word to the scene means changing this
  // number.
  EXPECT_EQ(success->_niceWords.size(), 4u);
  for (auto& word : success->_niceWords) EXPECT_NE(word.get(), nullptr);
  // The labels the flow hides and shows sit in their own groups.
  EXPECT_NE(success->_rewardAmountText->transform()->parent(), success->_rewardExtraEarnedText->transform()->parent());
  // Hiding a group hides all that is in it, so the refusal label can't share a parent with the
  // reward amount if one is to show without the other.
  EXPECT_NE(success->_rewardNoThanks->transform()->parent(), success->_rewardAmountText->transform()->parent());

  // Used as a plain prefix: the names below are joined straight to it with no separator.
  const std::string card = EndScreens::kScreen;
  EXPECT_EQ(CallsOf(card + "Offer/RVGroup/X3Button"), (Calls{"CustomSuccessView.AskExtraReward"}));
  EXPECT_EQ(CallsOf(card + "NoThanksRow/NoThanks"), (Calls{"CustomSuccessView.LaunchEnd"}));
  EXPECT_EQ(CallsOf(card + "Wheel/WheelClaimButton"), (Calls{"RV_FortuneWheel.ShowRV"}));
  EXPECT_EQ(CallsOf(card + "Wheel/WheelNoThanks"), (Calls{"RV_FortuneWheel.CancelWheel"}));
  EXPECT_EQ(CallsOf("SuccessScreen/SkipCatcher"), (Calls{"CustomSuccessView.CompleteShowTweens"}));
  EXPECT_EQ(CallsOf("SuccessScreen/SecondPanel/Card/RV/UnlockVideoButton"), (Calls{"WinScreenUnlock.RV_ButtonClicked"}));
  // Refusing the video and pressing the continue button of this panel both end in the same
  // WinScreenUnlock method, so a change to Continue affects both ways out.
  EXPECT_EQ(CallsOf("SuccessScreen/SecondPanel/Card/RV/NoThanksGroup/UnlockNoThanks"), (Calls{"WinScreenUnlock.Continue"}));
  EXPECT_EQ(CallsOf("SuccessScreen/SecondPanel/Card/Continue/UnlockContinueButton"), (Calls{"WinScreenUnlock.Continue"}));
  EXPECT_EQ(CallsOf("SuccessScreen/BonusOffer/Card/BonusNoThanks"), (Calls{"CustomSuccessView.OnContinueButton"}));
  // The method has the same name as the one behind BonusNoThanks but belongs to the failure view.
  // This is why the compared text includes the type.
  EXPECT_EQ(CallsOf("FailureScreen/ContinueGroup/TryAgain"), (Calls{"CustomizableFailureView.OnContinueButton"}));
  EXPECT_EQ(CallsOf("FailureScreen/SkipCatcher"), (Calls{"CustomizableFailureView.CompleteShowTweens"}));
}

TEST_P(EndScreensContent, EveryCoinBurstFliesIntoTheScreensCoinCounter) {
  // Three bursts belong to the success view and two to its wheel. A new burst must be added here
  // by hand to be checked.
  const std::vector<CoinsTranslateAnim*> bursts = {success->_rewardAnim.get(), success->_noRVAnim.get(),
                                                   success->_extraRewardAnim.get(), success->_fortuneWheel->_rewardAnim.get(),
                                                   success->_fortuneWheel->_rewardExtraAnim.get()};
  engine::Transform* counterCoin = Find("SuccessScreen/CurrencyPanel/Counter/Coin");
  ASSERT_NE(counterCoin, nullptr);
  // Collects the burst pointers: if two of the five fields named the same object, the set would
  // end up smaller than the list.
  std::set<CoinsTranslateAnim*> distinct;
  for (CoinsTranslateAnim* burst : bursts) {
    ASSERT_NE(burst, nullptr);
    distinct.insert(burst);
    ASSERT_NE(burst->_coinImage.get(), nullptr);
    EXPECT_FALSE(burst->_coinImage->activeSelf()) << "the template coin is never shown";
    // Compares the object itself and not its position, so a burst aimed at another transform in
    // the same place still fails.
    EXPECT_EQ(burst->_endPos.get(), counterCoin);
    EXPECT_NE(burst->_endTargetPos.get(), nullptr);
  }
  EXPECT_EQ(distinct.size(), bursts.size());
}

TEST_P(EndScreensContent, EachWheelLabelStandsInTheSectorOfItsMultiplier) {
  RV_FortuneWheel* wheel = success->_fortuneWheel.get();
  // Fixes the multipliers first, because the loop below uses the same four numbers to build the
  // label names and to judge the sectors.
  EXPECT_EQ((std::vector<int>{wheel->multiplicator_1, wheel->multiplicator_2, wheel->multiplicator_3, wheel->multiplicator_4}),
            (std::vector<int>{2, 3, 4, 5}));
  auto* arrow = wheel->arrow.get();
  ASSERT_NE(arrow, nullptr);
  // The arrow's position serves as the wheel's centre. Subtracting it from a label's anchored
  // position gives a true offset only while both are anchored to the same point.
  const engine::Vector2 hub = arrow->anchoredPosition();
  int labels = 0;
  for (int m : {2, 3, 4, 5}) {
    engine::Transform* t = Find(std::string(EndScreens::kScreen) + "Wheel/Labelx" + std::to_string(m));
    ASSERT_NE(t, nullptr) << m;
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    EXPECT_EQ(t->gameObject()->GetComponent<engine::TextLabel>()->text(), "x" + std::to_string(m));
    const engine::Vector2 d = rect->anchoredPosition() - hub;
    // Swapping the usual arguments and negating x puts zero straight up. An offset of (0, 100)
    // gives 0°, (-100, 0) gives 90° and (100, 0) gives -90°. MultiplierAt has to use the same zero
    // and direction for the check to hold.
    const float fromUp = std::atan2(-d.x, d.y) * 180.0f / 3.14159265f;  // degrees, positive to the left
    EXPECT_EQ(wheel->MultiplierAt(fromUp), m) << "the label x" << m << " stands at " << fromUp << "°";
    ++labels;
  }
  EXPECT_EQ(labels, 4);
}

TEST_P(EndScreensContent, TheUnlockObjectsHavePicturesAndThePreviewCanWearThem) {
  InventoryManager* inventory = InventoryManager::Instance();
  ASSERT_NE(inventory, nullptr);
  ASSERT_GE(inventory->winscreenUnlockableObjects.size(), 2u) << "the last object is never offered";
  // Labels identify the items here, so a prize that shares its label with a shop item fails even
  // if the two are separate objects.
  std::set<std::string> shop;
  for (auto& item : inventory->galleryObjects) shop.insert(item->label);
  for (auto& item : inventory->winscreenUnlockableObjects) {
    ASSERT_NE(item.get(), nullptr);
    // Adds the item's label to every failure in this pass of the loop, since most of the checks
    // don't name the item themselves.
    SCOPED_TRACE(item->label);
    EXPECT_NE(item->thumbnail.get(), nullptr);
    EXPECT_GT(item->price, 0) << "a free item would be owned at once and never offered";
    EXPECT_EQ(shop.count(item->label), 0u) << "won, not bought in the shop";
    // Both pointers are set together when an accessory refers to this very item, so checking
    // `worn` also covers `in`. If several accessories refer to it, the last one found is used.
    const AccessoryScriptable* worn = nullptr;
    const AccessoryGroupScriptable* in = nullptr;
    for (auto& group : inventory->accessoryGroups)
      for (auto& a : group->accessories)
        if (a->itemObject.get() == item.get()) worn = a.get(), in = group.get();
    ASSERT_NE(worn, nullptr) << "no accessory of the inventory's groups wears it";
    engine::Transform* avatar = inventory->_avatar->transform();
    // The lookup takes two steps: the group's node below the avatar, then the accessory's parent
    // node below that one. Renaming either node in the avatar without changing the inventory data
    // breaks the match.
    engine::Transform* node = avatar->Find(in->groupName);
    ASSERT_NE(node, nullptr) << in->groupName;
    EXPECT_NE(node->Find(worn->parentName), nullptr) << worn->parentName;
  }
}

TEST_P(EndScreensContent, TheConfettiAndTheFailureScreensWordsAndEmojis) {
  ASSERT_EQ(success->_winParticles.size(), 3u);
  for (auto& particles : success->_winParticles) {
    ASSERT_NE(particles.get(), nullptr);
    // With both flags off, the confetti waits until it is told to play and then runs once instead
    // of repeating.
    EXPECT_FALSE(particles->main().playOnAwake);
    EXPECT_FALSE(particles->main().looping);
  }
  EXPECT_TRUE(success->_playParticles);
  // Words and emojis are counted separately, and each entry must also be set: an empty slot would
  // still add to the count.
  EXPECT_EQ(failure->_failWords.size(), 3u);
  EXPECT_EQ(failure->_emojis.size(), 3u);
  for (auto& word : failure->_failWords) EXPECT_NE(word.get(), nullptr);
  for (auto& emoji : failure->_emojis) EXPECT_NE(emoji.get(), nullptr);
  EXPECT_TRUE(failure->_showHeaderGroup);
  EXPECT_FALSE(failure->_timed);
}

// Five tests in three levels make 15 runs, each with a freshly loaded scene. A new level scene is
// not covered until its name is added here.
INSTANTIATE_TEST_SUITE_P(Levels, EndScreensContent, ::testing::Values("Tutorial 1", "Tutorial 2", "Game 1"), WithoutSpaces);

}  // namespace atelier::test
