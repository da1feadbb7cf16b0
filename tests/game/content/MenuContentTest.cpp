// The game's main menu as the level scenes hold it: every designer reference set, the avatar list
// (six, the first free, the others for coins or a video, each with its thumbnail), the labels, and
// a bought avatar worn by the character.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/SettingsStore.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/economy/AvatarManagerUI.h"
#include "game/economy/AvatarUI.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"
#include "tests/support/ParamNames.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

namespace Prefs = engine::PlayerPrefs;

// Each test gets a fresh fixture with its own TestWorld, and runs once per scene name given at the
// bottom. SetUp writes the saved values first and loads the scene after them, so the menu starts
// from a known player: 1000 coins and two posts. The raw pointers belong to the loaded scene and
// are looked up again for each test. An ASSERT failing in SetUp skips the test body, so the bodies
// use menu and chooser without checking them.
class MenuContent : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    CustomGameManager::isReplayingLevel = false;
    CustomAds::ResetProcessState();
    Prefs::SetInt("FirstLoad", 1);
    Prefs::SetInt("AvatarStartFirstOpened", 0);
    Prefs::SetInt("Currency", 1000);
    // The level label counts one past this number: 2 posts give "LEVEL : 3".
    Prefs::SetInt("InstagramPostAmount", 2);
    ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/" + GetParam() + ".scene.json")) << w.log().Dump();
    w.Seconds(1);
    menu = CustomMainMenuView::Find();
    ASSERT_NE(menu, nullptr);
    chooser = menu->avatarManager();
    ASSERT_NE(chooser, nullptr);
  }
  // This state is static and outlives the fixture, so it is reset here as well as in SetUp, to
  // leave nothing for the next test.
  void TearDown() override { CustomAds::ResetProcessState(); }

  TestWorld w;
  CustomMainMenuView* menu = nullptr;
  AvatarManagerUI* chooser = nullptr;
};

TEST_P(MenuContent, TheMenuNamesEveryPartAndShowsTheNextPostAndTheStory) {
  // The list holds pointers so that the references are not copied. It takes a single type, which
  // is why the parts of other types are checked one by one below.
  for (const engine::Ref<engine::GameObject>* part :
       {&menu->_playButton, &menu->_playButtonCollider, &menu->_characterSelectionButton, &menu->_avatarAlert,
        &menu->_customShopButton, &menu->_metaButton, &menu->_metaCurrency, &menu->_galleryButton,
        &menu->_storeNotifObject, &menu->_storeComingSoonObject, &menu->m_TapToPlay, &menu->m_PlayCollider})
    EXPECT_NE(part->get(), nullptr);
  EXPECT_NE(menu->_nickname.get(), nullptr);
  EXPECT_NE(menu->_milestoneProgressView.get(), nullptr);
  EXPECT_NE(menu->_milestoneModel.get(), nullptr);
  EXPECT_NE(menu->_storyTextLabel.get(), nullptr);
  EXPECT_NE(menu->_shopButton.get(), nullptr);
  EXPECT_NE(menu->_sideButtonsGroup.get(), nullptr);
  EXPECT_NE(menu->_incrementalButtonsGroup.get(), nullptr);
  EXPECT_EQ(menu->m_Level->text(), "LEVEL : 3") << "two posts: the third";
  const Character* character = engine::FindObjectOfType<Character>();
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(menu->_storyTextLabel->text(), character->_levelTitle);
  // Two empty strings would pass the comparison above, so the text must also hold something.
  EXPECT_FALSE(menu->_storyTextLabel->text().empty());
}

TEST_P(MenuContent, SixAvatarsTheFirstFreeTheOthersForCoinsOrAVideoEachWithAHead) {
  ASSERT_EQ(chooser->avatarCount(), 6);
  EXPECT_EQ(chooser->entries().size(), 6u);
  int coins = 0, videos = 0;
  for (int i = 0; i < chooser->avatarCount(); ++i) {
    const AvatarStruct& a = chooser->_avatars[static_cast<size_t>(i)];
    EXPECT_NE(a.thumbnail.get(), nullptr) << i;
    if (i == 0) {
      EXPECT_EQ(a.item.get(), nullptr) << "the first avatar is free";
      continue;
    }
    ASSERT_NE(a.item.get(), nullptr) << i;
    EXPECT_EQ(a.item->itemType, "Avatar");
    // Whatever is not sold for coins counts as a video avatar. The five paid ones may split any
    // way, such as 4 and 1, as long as both kinds occur.
    if (a.item->buyingType == BuyingType::Currency) {
      EXPECT_GT(a.item->price, 0) << a.item->label;
      ++coins;
    } else {
      ++videos;
    }
  }
  EXPECT_GE(coins, 1);
  EXPECT_GE(videos, 1);
  const Character* character = engine::FindObjectOfType<Character>();
  // The three lists run parallel and share the avatar's index, so a new avatar needs an entry in
  // each.
  EXPECT_EQ(character->avatar()->_heads.size(), 6u) << "a head, hair and skin per avatar";
  EXPECT_EQ(character->avatar()->_hairs.size(), 6u);
  EXPECT_EQ(character->avatar()->_skinMaterials.size(), 6u);
}

TEST_P(MenuContent, ABoughtAvatarIsWornByTheCharacter) {
  const Character* character = engine::FindObjectOfType<Character>();
  CharacterAvatar* avatar = character->avatar();
  // The start must be avatar 0, or picking entry 1 would not prove a change.
  ASSERT_EQ(avatar->currentIndex(), 0);
  // Kept before the purchase, because head() answers with the new avatar's head afterwards.
  engine::SkinnedMeshRenderer* firstHead = avatar->head();
  menu->OpenCharacterSelection();
  AvatarUI* entry = chooser->entries()[1];
  const std::string label = entry->item()->label;
  const int price = entry->item()->price;
  entry->Select();
  EXPECT_EQ(Prefs::GetInt(label + "_unlocked"), 1);
  EXPECT_EQ(Prefs::GetInt("AvatarIndex"), 1) << "stored by the character";
  // Entry 1 has to be a coin avatar that 1000 coins can pay for; a price of 300 would leave 700.
  EXPECT_EQ(Prefs::GetInt("Currency"), 1000 - price);
  EXPECT_EQ(avatar->currentIndex(), 1);
  EXPECT_TRUE(avatar->head()->gameObject()->activeSelf());
  EXPECT_FALSE(firstHead->gameObject()->activeSelf());
  EXPECT_TRUE(avatar->_hairs[1]->gameObject()->activeSelf());
  EXPECT_FALSE(avatar->_hairs[0]->gameObject()->activeSelf());
  // Material slot 0 of the body is the skin; a reordered body mesh would break this.
  EXPECT_EQ(avatar->body()->sharedMaterials()[0].get(), avatar->_skinMaterials[1].get());
  // Closing the chooser keeps the bought avatar on, unlike closing the shop, which takes the worn
  // item off.
  menu->HideCharacterSelection();
  EXPECT_EQ(avatar->currentIndex(), 1);
}

// The parameter goes into the scene path with its space, but a gtest name may not contain one,
// hence the name function.
INSTANTIATE_TEST_SUITE_P(Levels, MenuContent, ::testing::Values("Tutorial 1", "Game 1"), WithoutSpaces);

}  // namespace
}  // namespace atelier::test
