// The avatar chooser: entries built from the template by ownership, choosing, buying with coins or
// a video, and the mends: a selected entry gone with its scene is forgotten, a stored index past
// the list falls back to the first avatar, a skipped video leaves nothing pending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Analytics.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/AvatarManagerUI.h"
#include "game/economy/AvatarUI.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/services/CustomAds.h"
#include "tests/game/support/MenuSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

namespace Prefs = engine::PlayerPrefs;

bool HasDesign(const std::string& path) {
  const std::string wanted = R"("path":")" + path + R"(")";
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed("design"))
    if (e.line.find(wanted) != std::string::npos) return true;
  return false;
}

// 0 free, 1 a coin avatar given away, 2 more than the player's 300 coins, 3 within them, 4 by video.
const std::vector<AvatarSpec> kAvatars = {
    {"", 0}, {"Gift", 0}, {"Pricey", 500}, {"Cheap", 150}, {"Video", 0, "RV"},
};

class Avatars : public ::testing::Test {
 protected:
  void SetUp() override {
    CustomAds::ResetProcessState();
    CustomAds::AreAdsActive = true;
  }
  void TearDown() override { CustomAds::ResetProcessState(); }

  // What an entry shows: owned look, normal frame, selected frame, price button, video button.
  static std::string Look(const AvatarUI* e) {
    std::string out;
    for (const auto* part : {&e->_background, &e->_border, &e->_borderSelected, &e->_buyButton, &e->_buyRVButton})
      out += (*part)->activeSelf() ? '1' : '0';
    return out;
  }
  static std::string Price(const AvatarUI* e) { return e->_buyButton->GetComponentInChildren<engine::TextLabel>(true)->text(); }

  TestWorld world;
};

TEST_F(Avatars, EachEntryShowsWhetherItIsOwnedOrHowToGetIt) {
  MenuScene s(world, kAvatars);
  s.WaitForVideo();
  s.menu->OpenCharacterSelection();  // it refreshes the buy buttons
  ASSERT_EQ(s.chooser->entries().size(), kAvatars.size()) << "one entry per avatar, from one template";
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.Entry(i)->gameObject()->name(), "Avatar " + std::to_string(i));
  const struct {
    int index;
    const char* look;  // background, border, selected border, price, video
  } cases[] = {
      {0, "10100"},  // free and chosen ("AvatarIndex" 0)
      {1, "11000"},  // a coin avatar for 0 is owned as soon as the chooser is built
      {2, "00001"},  // 500 > 300 coins, a video is ready: the video instead of the price
      {3, "00010"},  // 150 ≤ 300: the price
      {4, "00001"},  // a video avatar not owned offers its video
  };
  for (const auto& c : cases) EXPECT_EQ(Look(s.Entry(c.index)), c.look) << "entry " << c.index;
  EXPECT_EQ(Prefs::GetInt("Gift_unlocked"), 1);
  EXPECT_EQ(Price(s.Entry(3)), "150");
  EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(0));
}

TEST_F(Avatars, WithoutVideosTheShortCoinsShowThePriceAndATapSaysNotEnoughMoney) {
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Unavailable);
  MenuScene s(world, kAvatars);
  s.menu->OpenCharacterSelection();
  EXPECT_EQ(Look(s.Entry(2)), "00010");
  EXPECT_EQ(Price(s.Entry(2)), "500");
  int notEnough = 0;
  engine::Subscription watch = AvatarUI::OnNotEnoughMoney.Subscribe([&] { ++notEnough; });
  s.Entry(2)->Select();
  EXPECT_EQ(notEnough, 1);
  EXPECT_EQ(AvatarUI::selectedItem(), s.Item("Pricey")) << "remembered for a video all the same";
  world.Seconds(2);
  EXPECT_EQ(Prefs::GetInt("Pricey_unlocked"), 0);
  EXPECT_EQ(Prefs::GetInt("Currency"), 300);
}

TEST_F(Avatars, EnoughCoinsBuyTheAvatarAndChooseIt) {
  MenuScene s(world, kAvatars);
  std::vector<int> chosen;
  engine::Subscription watch = s.menu->OnAvatarSelected.Subscribe([&](int index) { chosen.push_back(index); });
  s.Entry(3)->Select();
  EXPECT_EQ(Prefs::GetInt("Cheap_unlocked"), 1);
  EXPECT_EQ(Prefs::GetInt("Currency"), 300 - 150);
  EXPECT_EQ(chosen, std::vector<int>{3}) << "the menu forwards the choice to the character";
  EXPECT_EQ(Look(s.Entry(3)), "10100");
  EXPECT_EQ(Look(s.Entry(0)), "11000") << "the previous choice is unselected";
  EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(3));
  EXPECT_TRUE(HasDesign("Avatar:BuyingCurrency:Cheap"));
  EXPECT_TRUE(HasDesign("Avatar:Select:Cheap"));
  // An owned avatar is chosen again without paying; the free one sends no item event.
  s.Entry(0)->Select();
  s.Entry(3)->Select();
  EXPECT_EQ(Prefs::GetInt("Currency"), 150);
  EXPECT_EQ(chosen, (std::vector<int>{3, 0, 3}));
}

TEST_F(Avatars, AWatchedVideoUnlocksTheWaitingAvatarAndChoosesIt) {
  for (int entry : {2, 4}) {  // coins short, and a video avatar
    TestWorld w;
    CustomAds::AreAdsActive = true;
    MenuScene s(w, kAvatars);
    s.WaitForVideo();
    s.menu->OpenCharacterSelection();
    engine::AdMediation::SetPolicy(engine::AdsPolicy::Complete);
    s.Entry(entry)->Select();
    const std::string label = s.Entry(entry)->item()->label;
    EXPECT_EQ(AvatarUI::selectedItem(), s.Item(label));
    w.Seconds(8);
    EXPECT_EQ(Prefs::GetInt(label + "_unlocked"), 1) << label;
    EXPECT_EQ(Prefs::GetInt("Currency"), 300) << "a video costs nothing";
    EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(entry));
    EXPECT_EQ(Look(s.Entry(entry)), "10100");
    EXPECT_TRUE(HasDesign("Avatar:BuyingRV:" + label));
  }
}

TEST_F(Avatars, ASkippedVideoLeavesTheAvatarLockedAndNothingPending) {
  MenuScene s(world, kAvatars);
  s.WaitForVideo();
  s.menu->OpenCharacterSelection();
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Skip);
  s.Entry(4)->Select();
  EXPECT_EQ(AvatarUI::selectedItem(), s.Item("Video"));
  world.Seconds(8);
  EXPECT_EQ(Prefs::GetInt("Video_unlocked"), 0);
  EXPECT_EQ(AvatarUI::selectedItem(), nullptr) << "the skipped video's avatar is forgotten";
  // A later FREE_AVATAR grant (another screen's video) unlocks nothing.
  CustomAds::OnRewardValidated.Invoke(CustomAds::RVType::FREE_AVATAR);
  EXPECT_EQ(Prefs::GetInt("Video_unlocked"), 0);
  EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(0));
}

TEST_F(Avatars, TheSelectedEntryOfAnUnloadedSceneIsForgotten) {
  MenuScene s(world, kAvatars);
  s.Entry(3)->Select();
  ASSERT_EQ(AvatarUI::selectedAvatar(), s.Entry(3));
  Prefs::SetInt("AvatarIndex", 3);  // as the character stores the choice
  s.Load();  // the next level scene
  EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(3)) << "the new chooser's entry of the stored avatar";
  engine::SceneManager::LoadSceneFromJson(R"({"objects": []})", "scenes/Empty.scene.json", engine::LoadSceneMode::Single);
  world.Frame();
  EXPECT_EQ(AvatarUI::selectedAvatar(), nullptr);
  s.Load();
  s.Entry(0)->Select();  // nothing of the old scene is touched
  EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(0));
}

TEST_F(Avatars, AStoredIndexPastTheListFallsBackToTheFirstAvatar) {
  Prefs::SetInt("AvatarIndex", 9);
  MenuScene s(world, kAvatars);
  EXPECT_EQ(s.chooser->StoredIndex(), 0);
  EXPECT_EQ(Look(s.Entry(0)), "10100");
  EXPECT_EQ(AvatarUI::selectedAvatar(), s.Entry(0));
  Prefs::SetInt("AvatarIndex", -1);
  EXPECT_EQ(s.chooser->StoredIndex(), 0);
  Prefs::SetInt("AvatarIndex", 3);
  EXPECT_EQ(s.chooser->StoredIndex(), 3);

  // The character's body falls back the same way (two heads here).
  engine::GameObject* body = engine::GameObject::Create("Avatar");
  auto* avatar = body->AddComponent<CharacterAvatar>();
  avatar->_heads.resize(2);
  const struct {
    int stored, shown;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {9, 0}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(avatar->ValidIndex(c.stored), c.shown) << c.stored;
}

TEST_F(Avatars, AllUnlockedCountsAvatarsWithoutItemAsOwned) {
  MenuScene s(world, kAvatars);
  EXPECT_FALSE(s.chooser->AreAllItemsUnlocked());
  for (const char* label : {"Pricey", "Cheap", "Video"}) Prefs::SetInt(std::string(label) + "_unlocked", 1);
  EXPECT_TRUE(s.chooser->AreAllItemsUnlocked()) << "the free avatar has no item; the gift was unlocked when built";
}

}  // namespace
}  // namespace atelier::test
