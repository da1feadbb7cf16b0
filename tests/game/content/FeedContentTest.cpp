// The photo feed, the daily bonus and the extra gift in the game's own content (the build's content
// folder), in every level scene: the feed starts hidden with its twelve DAY placeholders in three
// columns and reads the stored posts; the daily bonus sits over the main menu with its claims bound
// and its coins aimed at the menu's counter; the gift has its cells; and the generated sprites they
// show are the pictures they should be.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/economy/DailyBonus.h"
#include "game/economy/ExtraGift.h"
#include "game/economy/ExtraGiftCell.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/Instagram.h"
#include "game/screens/InstagramPicture.h"
#include "game/screens/InstagramPost.h"
#include "game/state/CustomGameManager.h"
#include "game/views/MainMenuView.h"
#include "tests/game/screens/FeedFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

// Loads level scenes from the game's content through one fixture, then checks their wiring by
// reading fields straight off the components found in the scene. A scene test calls Load with one
// of these paths and only then searches for its objects by type. Buttons are never pressed in this
// code: Bound lists the method names tied to a click and the tests compare those names. Posts the
// feed is to show have to be stored before the load. The sprite test stands apart: it needs no
// scene, decodes the picture files and samples their pixels.
const char* const kLevelScenes[] = {"scenes/Tutorial 1.scene.json", "scenes/Tutorial 2.scene.json", "scenes/Game 1.scene.json"};

// The names of the persistent calls bound to a button's click.
std::vector<std::string> Bound(engine::Button* button) {
  // Keeps the calls in their bound order, duplicates included, so comparing with a list of one
  // name also shows that nothing else is bound. The button is used unchecked and must not be null.
  std::vector<std::string> out;
  for (const engine::PersistentCall& call : button->onClickCalls()) out.push_back(call.method);
  return out;
}

class FeedContent : public ::testing::Test {
 protected:
  // The content folder is set first because the scene paths are relative to it. The replay flag is
  // static, so a value left by an earlier test in the same process would otherwise carry over.
  void SetUp() override {
    engine::ContentDir::SetCurrent(GameContentDir());
    CustomGameManager::isReplayingLevel = false;
    SettingsKeys::kFirstLoad.Set(1);
  }
  // A failed ASSERT leaves only this helper, not the test that called it, so callers still assert
  // that the objects they look for were found.
  void Load(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadScene(scene)) << w.log().Dump();
    w.Frames(2);
  }
  // A new fixture is built for each test, so each starts with its own world; the loop over the
  // three scenes shares a single one.
  TestWorld w;
};

}  // namespace

TEST_F(FeedContent, EveryLevelHasTheFeedHiddenWithTwelvePlaceholdersInThreeColumns) {
  for (const char* scene : kLevelScenes) {
    SCOPED_TRACE(scene);
    Load(scene);
    // Looked up anew for each scene. The search goes without the true that the switched-off post
    // needs further down, as the feed's object is active.
    Instagram* feed = engine::FindObjectOfType<Instagram>();
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->GetComponent<engine::CanvasGroup>()->alpha(), 0);
    EXPECT_TRUE(feed->gameObject()->activeInHierarchy()) << "it starts with the scene, hidden by alpha";
    ASSERT_NE(feed->_grid.get(), nullptr);
    EXPECT_EQ(feed->_grid->constraint(), engine::GridConstraint::FixedColumnCount);
    EXPECT_EQ(feed->_grid->constraintCount(), 3);
    std::vector<InstagramPicture*> cells = feed->cells();
    // Without a lower bound, an empty list would let the loop below pass without checking a cell.
    ASSERT_GE(cells.size(), 9u);
    for (size_t i = 0; i < cells.size(); ++i) {
      EXPECT_FALSE(cells[i]->isPost());
      // Labels count from one while cells count from zero: cell 0 reads DAY 1 and cell 11 would
      // read DAY 12.
      EXPECT_EQ(cells[i]->_text->text(), "DAY " + std::to_string(i + 1));
      EXPECT_FALSE(cells[i]->_button->interactable());
      EXPECT_FALSE(cells[i]->GetComponent<engine::Animator>()->enabled()) << "the appear animation waits";
    }
    EXPECT_NE(feed->_picturePrefab.get(), nullptr);
    EXPECT_EQ(feed->_avatarIcons.size(), 3u);
    for (const auto& icon : feed->_avatarIcons) EXPECT_NE(icon.get(), nullptr);
    EXPECT_EQ(Bound(feed->_closeObject->GetComponent<engine::Button>()), (std::vector<std::string>{"HideFromMenu"}));
    EXPECT_NE(feed->_mainMenuView.get(), nullptr);
    // The single post waits, switched off, with its replay button.
    InstagramPost* post = engine::FindObjectOfType<InstagramPost>(true);
    ASSERT_NE(post, nullptr);
    EXPECT_FALSE(post->gameObject()->activeSelf());
    EXPECT_EQ(Bound(post->_startButton.get()), (std::vector<std::string>{"Select"}));
  }
}

TEST_F(FeedContent, TheFeedOfALevelShowsTheStoredPosts) {
  FeedScene::StorePost(0, 150, 300, 300);
  FeedScene::StorePost(1, 420, 300, 300);
  Load(kLevelScenes[2]);
  Instagram* feed = engine::FindObjectOfType<Instagram>();
  ASSERT_NE(feed, nullptr);
  std::vector<InstagramPicture*> cells = feed->cells();
  // Two stored posts leave the total at twelve, so they take over placeholders instead of adding
  // cells. The count is asserted because the lines below index into the list.
  ASSERT_EQ(cells.size(), 12u);
  EXPECT_TRUE(cells[0]->isPost());
  EXPECT_TRUE(cells[1]->isPost());
  EXPECT_FALSE(cells[1]->_text->gameObject()->activeSelf()) << "no DAY label or camera on a post";
  // The numbering goes by position, not by placeholders left: after two posts the third cell still
  // reads DAY 3.
  EXPECT_EQ(cells[2]->_text->text(), "DAY 3");
  EXPECT_EQ(feed->_postAmount->text(), "2");
}

TEST_F(FeedContent, TheDailyBonusSitsOverTheMainMenuWithItsClaimsBound) {
  Load(kLevelScenes[0]);
  DailyBonus* bonus = engine::FindObjectOfType<DailyBonus>();
  ASSERT_NE(bonus, nullptr);
  auto* menu = BaseTemplate::UI::MainMenuView::Instance();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(bonus->transform()->IsChildOf(menu->transform())) << "shown with the menu";
  // Later siblings are drawn over earlier ones, so in a menu with five children the bonus must
  // have index 4.
  EXPECT_EQ(bonus->transform()->GetSiblingIndex(), menu->transform()->childCount() - 1) << "drawn over the menu";
  EXPECT_EQ(Bound(bonus->_extraButton.get()), (std::vector<std::string>{"ClaimDailyRewardWithBonus"}));
  // The plain claim is the button holding "CLAIM 200" (the bot taps it too).
  std::vector<std::string> plain;
  // The search goes from the label up to the button around it, inactive labels included. If no
  // label matches, the list stays empty and the comparison below fails; if several match, the last
  // one counts.
  for (engine::TextLabel* label : bonus->gameObject()->GetComponentsInChildren<engine::TextLabel>(true))
    if (label->text() == "CLAIM 200")
      if (auto* button = label->GetComponentInParent<engine::Button>()) plain = Bound(button);
  EXPECT_EQ(plain, (std::vector<std::string>{"ClaimDailyReward"}));
  // Both bursts fly to the coin of the menu's counter.
  for (CoinsTranslateAnim* burst : {bonus->_rewardAnim.get(), bonus->_extraRewardAnim.get()}) {
    ASSERT_NE(burst, nullptr);
    ASSERT_NE(burst->_endPos.get(), nullptr);
    // Name and ancestry are checked together, since a Coin elsewhere in the scene would satisfy
    // the name alone.
    EXPECT_TRUE(burst->_endPos->IsChildOf(menu->transform()));
    EXPECT_EQ(burst->_endPos->gameObject()->name(), "Coin");
    EXPECT_NE(burst->_coinImage.get(), nullptr);
  }
  ASSERT_NE(bonus->_loadingWheel.get(), nullptr);
  ASSERT_NE(bonus->_rvIcon.get(), nullptr);
}

TEST_F(FeedContent, TheExtraGiftHasThreeCellsAndItsButtons) {
  Load(kLevelScenes[0]);
  ExtraGift* gift = engine::FindObjectOfType<ExtraGift>();
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->GetComponent<engine::CanvasGroup>()->alpha(), 0);
  EXPECT_EQ(gift->_accessoryAmount, 3);
  ASSERT_EQ(gift->_cells.size(), 3u);
  for (const auto& cell : gift->_cells) {
    ASSERT_NE(cell.get(), nullptr);
    EXPECT_NE(cell->_sprite.get(), nullptr);
    ASSERT_NE(cell->GetComponent<engine::Animator>(), nullptr);
  }
  ASSERT_NE(gift->_buttons.get(), nullptr);
  // Names from all the buttons found go into one list, so the comparison fixes their order too and
  // fails on an additional bound call.
  std::vector<std::string> methods;
  for (engine::Button* button : gift->_buttons->GetComponentsInChildren<engine::Button>())
    for (const std::string& m : Bound(button)) methods.push_back(m);
  EXPECT_EQ(methods, (std::vector<std::string>{"AskGift", "CancelGift"}));
}

TEST(FeedSprites, PortraitsAndPictogramsAreDrawnOnATransparentGround) {
  TestWorld world;
  const std::string sprites = GameContentDir() + "/sprites/";
  struct Case {
    const char* file;
    int size;
  };
  for (const Case& c : {Case{"avatar_0.png", 128}, Case{"avatar_1.png", 128}, Case{"avatar_2.png", 128}, Case{"camera.png", 64},
                        Case{"close.png", 64}, Case{"spinner.png", 64}, Case{"gift.png", 128}}) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<engine::Texture> t = engine::ImageCodec::LoadTextureFile(sprites + c.file);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), c.size);
    EXPECT_EQ(t->height(), c.size);
    // The two loops visit the four corners; for a 64 pixel picture these are (0,0), (0,63), (63,0)
    // and (63,63).
    for (int x : {0, c.size - 1})
      for (int y : {0, c.size - 1}) EXPECT_EQ(t->GetPixel(x, y).a, 0.0f);
    int drawn = 0;  // the spinner's tail fades out: count what shows at all
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) drawn += t->GetPixel(x, y).a > 0.1f;
    // More than a twentieth of the picture must show, by integer division: over 204 of 4096 pixels
    // at size 64, over 819 of 16384 at size 128. This catches a blank picture, which would pass
    // the corner check.
    EXPECT_GT(drawn, c.size * c.size / 20);
  }
  // Each portrait shows its avatar's skin in the middle of the face.
  const engine::Color skins[] = {{0.965f, 0.824f, 0.745f, 1}, {0.851f, 0.643f, 0.494f, 1}, {0.553f, 0.353f, 0.235f, 1}};
  // The index picks both the file and the expected skin, so the colours must stay in the order of
  // the avatar files.
  for (int i = 0; i < 3; ++i) {
    std::unique_ptr<engine::Texture> t = engine::ImageCodec::LoadTextureFile(sprites + "avatar_" + std::to_string(i) + ".png");
    ASSERT_NE(t, nullptr);
    const engine::Color cheek = t->GetPixel(64, 60);
    EXPECT_NEAR(cheek.r, skins[i].r, 0.12f) << i;
    // The tolerance still tells neighbouring skins apart when the channels are taken together:
    // avatar 1's skin in avatar 0's place would pass on red (0.114 apart) but fail on green (0.181
    // apart).
    EXPECT_NEAR(cheek.g, skins[i].g, 0.12f) << i;
    EXPECT_NEAR(cheek.b, skins[i].b, 0.12f) << i;
  }
}

}  // namespace atelier::test
