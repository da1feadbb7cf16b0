// The main menu: the first launch's chooser, the nickname, the play debounce, the level label from
// the feed's posts, gallery mode, the meta buttons by variant and level, the timed groups, the shop
// slide and badge, the avatar alert of every sixth level, the feed and its single post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/remote/ABTests.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/screens/Instagram.h"
#include "game/screens/InstagramPicture.h"
#include "game/screens/InstagramPost.h"
#include "game/services/Settings.h"
#include "game/services/CustomAds.h"
#include "tests/game/screens/FeedFixture.h"
#include "tests/game/support/MenuSceneFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using BaseTemplate::Utils::GameState;
namespace Prefs = engine::PlayerPrefs;

// Three entries, so index 2 is the last one, which the scroll test relies on. The second costs 150
// coins and the third comes by video; the alert test marks these two as owned when it wants
// nothing left to get.
const std::vector<AvatarSpec> kAvatars = {{"", 0}, {"Ponytail", 150}, {"Bun", 0, "RV"}};

// Counts the design events with exactly this path. The search text includes the quotes around the
// value, so a longer path that merely begins or ends the same way is not counted.
int Designs(const std::string& path) {
  int n = 0;
  for (const engine::AnalyticsEvent& e : engine::Analytics::EventsNamed("design"))
    if (e.line.find(R"("path":")" + path + R"(")") != std::string::npos) ++n;
  return n;
}

// The ads and the A/B variants keep state for the whole process, so it is reset on both sides of
// each test. That way neither an earlier test nor a later one depends on the order they run in.
class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    CustomAds::ResetProcessState();
    ABTests::ResetForNewLaunch();
  }
  void TearDown() override {
    CustomAds::ResetProcessState();
    ABTests::ResetForNewLaunch();
  }
  // Built before SetUp and destroyed after TearDown, so both resets run while a world exists.
  TestWorld world;
};

// The chooser opening by itself uses up the first-launch flag but records nothing, so the player's
// own first opening is still the one counted as FirstOpened.
TEST_F(Menu, TheFirstLaunchOpensTheChooserOnceWithoutItsDesignEvents) {
  MenuScene s(world, kAvatars, {.firstLaunch = true});
  EXPECT_TRUE(s.menu->characterSelectionOpen());
  // Zero means the automatic opening has been used; the reload below depends on it.
  EXPECT_EQ(Prefs::GetInt("AvatarStartFirstOpened"), 0);
  EXPECT_EQ(Designs("Avatar:Opened"), 0);
  EXPECT_EQ(Designs("Avatar:FirstOpened"), 0);
  EXPECT_EQ(s.menu->_nickname->text(), "Zenalu") << "no nickname stored yet: a default one";
  for (const char* hidden : {"Play", "AvatarButton", "ShopButton"}) EXPECT_FALSE(s.Shown(hidden)) << hidden;

  s.Load();  // level 0 again: the chooser stays closed
  EXPECT_FALSE(s.menu->characterSelectionOpen());
  for (const char* shown : {"Play", "AvatarButton", "ShopButton"}) EXPECT_TRUE(s.Shown(shown)) << shown;

  // Opened by the player: the design events, the first one once.
  s.menu->OpenCharacterSelection();
  s.menu->HideCharacterSelection();
  s.menu->OpenCharacterSelection();
  EXPECT_EQ(Designs("Avatar:FirstOpened"), 1);
  EXPECT_EQ(Designs("Avatar:Opened"), 2);
}

TEST_F(Menu, ClosingTheChooserStoresATypedNicknameAndKeepsTheStoredOneForAnEmptyField) {
  // Stored before the scene is built, as a returning player would have it.
  Prefs::SetString("Nickname", "Lou");
  MenuScene s(world, kAvatars);
  std::vector<bool> done;
  // The event carries a flag for whether the chooser was closed from the interface;
  // HideCharacterSelection without arguments reports true.
  engine::Subscription watch = s.menu->OnAvatarSelectionDone.Subscribe([&](bool fromUI) { done.push_back(fromUI); });
  s.menu->OpenCharacterSelection();
  EXPECT_EQ(s.menu->_nickname->text(), "Lou");
  s.menu->_nickname->SetText("Mira");
  s.menu->HideCharacterSelection();
  EXPECT_EQ(Prefs::GetString("Nickname"), "Mira");
  EXPECT_EQ(done, std::vector<bool>{true});
  EXPECT_FALSE(s.menu->characterSelectionOpen());
  EXPECT_TRUE(s.Shown("Play"));

  s.menu->OpenCharacterSelection();
  // An empty field is not a new name: closing must leave the stored one alone and not overwrite it
  // with nothing.
  s.menu->_nickname->SetText("");
  s.menu->HideCharacterSelection();
  EXPECT_EQ(Prefs::GetString("Nickname"), "Mira");
}

TEST_F(Menu, APlayTapSoonAfterTheMenuAppearsIsIgnored) {
  MenuScene s(world, kAvatars);
  // Lets the debounce of the menu's first appearance run out, so only the one started by the Show
  // below is measured.
  world.Seconds(1);
  s.menu->Hide(true);
  s.menu->Show(false);  // animated: the debounce starts again
  s.menu->OnPlayLevel();
  world.Seconds(0.4f);
  // Taps at 0 and 0.4 s are dropped, and the one at 0.6 s starts the level. It also shows that a
  // dropped tap does not restart the wait, or the last one would come only 0.2 s into a new one.
  s.menu->OnPlayLevel();
  EXPECT_EQ(s.states->CurrentGameState, GameState::MAIN_MENU) << "0.4 s after the show";
  world.Seconds(0.2f);
  s.menu->OnPlayLevel();
  EXPECT_EQ(s.states->CurrentGameState, GameState::GAME);
}

TEST_F(Menu, TheLevelLabelIsTheNextPostOfTheFeedAndGalleryModeHidesIt) {
  Prefs::SetInt("InstagramPostAmount", 4);
  // The level index differs from the post count on purpose: a label made from the index would read
  // 3, not 5.
  MenuScene s(world, kAvatars, {.level = 2});
  EXPECT_EQ(s.menu->m_Level->text(), "LEVEL : 5") << "4 posts: the fifth";
  EXPECT_TRUE(s.menu->m_Level->enabled());
  s.menu->InitWorldText("Fix the shirt");
  EXPECT_EQ(s.menu->_storyTextLabel->text(), "Fix the shirt");

  TestWorld w;
  MenuScene gallery(w, kAvatars, {.galleryMode = true});
  EXPECT_FALSE(gallery.menu->m_Level->enabled());
  EXPECT_FALSE(gallery.Shown("Play"));
  EXPECT_FALSE(gallery.Shown("TapToPlay"));
}

// The three buttons have separate conditions. Variant 0 shows none at any level, the currency
// needs only a meta variant, and the other two also wait for their level.
TEST_F(Menu, TheMetaButtonsShowForTheMetaVariantsFromTheirLevels) {
  const struct {
    int variant, level;
    bool meta, currency, gallery;
  } cases[] = {
      {0, 0, false, false, false}, {0, 5, false, false, false},  // no meta layer
      {1, 0, false, true, false},  {1, 1, true, true, false},    // the meta from the second level
      {1, 2, true, true, false},   {2, 3, true, true, true},     // the gallery from the fourth
  };
  for (const auto& c : cases) {
    TestWorld w;
    // The variant is remembered for the whole launch, so it is cleared for each case, and the
    // override is set before the menu is built and reads it.
    ABTests::ResetForNewLaunch();
    engine::PublisherSdk::SetRemoteOverride("Decoration", std::to_string(c.variant));
    MenuScene s(w, kAvatars, {.level = c.level});
    const std::string what = "variant " + std::to_string(c.variant) + ", level " + std::to_string(c.level);
    EXPECT_EQ(s.Shown("MetaButton"), c.meta) << what;
    EXPECT_EQ(s.Shown("MetaCurrency"), c.currency) << what;
    EXPECT_EQ(s.Shown("GalleryButton"), c.gallery) << what;
    s.menu->OpenCharacterSelection();  // the chooser hides them all
    EXPECT_FALSE(s.Shown("MetaButton") || s.Shown("MetaCurrency") || s.Shown("GalleryButton")) << what;
  }
}

TEST_F(Menu, TheButtonGroupsFadeInAfterTheirDelays) {
  MenuScene s(world, kAvatars);
  engine::CanvasGroup* side = s.menu->_sideButtonsGroup.get();
  s.menu->Hide(true);
  s.menu->Show(false);
  EXPECT_EQ(side->alpha(), 0.0f);
  // 0.15 s is inside the group's delay. The 0.7 s below makes 0.85 s, well past the 0.2 s delay
  // and the 0.4 s fade together.
  world.Seconds(0.15f);
  EXPECT_EQ(side->alpha(), 0.0f) << "the fixture's side group waits 0.2 s";
  world.Seconds(0.7f);
  EXPECT_EQ(side->alpha(), 1.0f) << "then fades in over 0.4 s";
  // With the flag off, the group is deactivated instead of being left at zero alpha.
  s.menu->_showSideButtonsGroup = false;
  s.menu->Show(false);
  EXPECT_FALSE(side->gameObject()->activeSelf());
}

// An animated hide has two stages, first the button's slide and then the view's own fade, so the
// view still counts as displayed while the button moves.
TEST_F(Menu, AnAnimatedHideSlidesTheShopButtonOutFirstAndAShowBringsItBack) {
  MenuScene s(world, kAvatars);
  world.Seconds(1);
  auto* shop = dynamic_cast<engine::RectTransform*>(s.menu->_shopButton->transform());
  // Read after a second, when the button has come to rest; a position taken during its entrance
  // would spoil both comparisons below.
  const engine::Vector2 home = shop->anchoredPosition();
  s.menu->Hide(false);
  world.Seconds(0.2f);
  EXPECT_TRUE(s.menu->IsDisplayed()) << "the view waits for the slide";
  // 0.4 s in total: the button has moved its full 256 to the right.
  world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(shop->anchoredPosition().x, home.x + 256);
  world.Seconds(0.5f);
  EXPECT_FALSE(s.menu->IsDisplayed());
  // An immediate show puts the button back at once, so no time is run before the check.
  s.menu->Show(true);
  EXPECT_FLOAT_EQ(shop->anchoredPosition().x, home.x);
}

TEST_F(Menu, TheShopBadgeShowsWhenTheCheapestItemIsAffordable) {
  const struct {
    int coins;
    // 99, 100 and 300 coins against a cheapest price of 100: having exactly the price is enough.
    bool badge;
  } cases[] = {{99, false}, {100, true}, {300, true}};
  for (const auto& c : cases) {
    TestWorld w;
    MenuScene s(w, kAvatars, {.coins = c.coins});
    EXPECT_EQ(s.Shown("ShopBadge"), c.badge) << c.coins << " coins, a 100-coin hat";
    EXPECT_EQ(s.menu->_storeNotif, c.badge);
  }
}

// The alert needs three things: a level index that leaves 5 when divided by 6, a different level
// stored for the last alert, and an avatar still locked. The cases break them one at a time.
TEST_F(Menu, TheAvatarAlertComesOnEverySixthLevelOnceWhileAnAvatarIsLocked) {
  const struct {
    int level;
    int lastAlert;  // stored "AvatarPopupAlertLastLevel"
    bool allOwned;
    bool alert;
  } cases[] = {
      {5, 0, false, true},   {11, 5, false, true},  // 5 and 11 leave 5 divided by 6
      {4, 0, false, false},  {6, 0, false, false},
      {5, 5, false, false},  // once per level index
      {5, 0, true, false},   // nothing left to buy
  };
  for (const auto& c : cases) {
    TestWorld w;
    Prefs::SetInt("AvatarPopupAlertLastLevel", c.lastAlert);
    // The comma keeps both writes under the if; written as two statements without braces, the
    // second would run in every case.
    if (c.allOwned) Prefs::SetInt("Ponytail_unlocked", 1), Prefs::SetInt("Bun_unlocked", 1);
    MenuScene s(w, kAvatars, {.level = c.level});
    const std::string what = "level " + std::to_string(c.level) + ", last " + std::to_string(c.lastAlert);
    EXPECT_EQ(s.Shown("Alert"), c.alert) << what;
    // Showing the alert stores the level, which keeps it from coming again there. When it does not
    // show, the stored value must stay as it was, or a later alert could be lost.
    EXPECT_EQ(Prefs::GetInt("AvatarPopupAlertLastLevel"), c.alert ? c.level : c.lastAlert) << what;
    if (c.alert) {
      s.menu->HideAvatarAlert();
      EXPECT_FALSE(s.Shown("Alert"));
    }
  }
}

TEST_F(Menu, OpeningTheChooserScrollsToTheChosenAvatar) {
  Prefs::SetInt("AvatarIndex", 2);
  MenuScene s(world, kAvatars);
  s.menu->OpenCharacterSelection();
  auto* scroll = s.chooser->GetComponentInChildren<engine::ScrollRect>(true);
  EXPECT_FLOAT_EQ(scroll->horizontalScrollbar()->value(), 1.0f) << "the last of three entries: 2 / (3 − 1)";
}

}  // namespace
// The feed, avatar and shop buttons form one row: whatever covers the menu hides all three, and
// closing it brings them back.
TEST_F(Menu, TheFeedButtonComesAndGoesWithTheButtonRow) {
  MenuScene s(world, kAvatars, {.firstLaunch = true});
  EXPECT_FALSE(s.Shown("FeedButton")) << "the chooser that opens by itself on the first launch";
  s.Load();
  EXPECT_TRUE(s.Shown("FeedButton"));
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*act)(CustomMainMenuView*);
    bool shown;
  };
  const Case cases[] = {
      {"the chooser opens", [](CustomMainMenuView* m) { m->OpenCharacterSelection(); }, false},
      {"the chooser closes", [](CustomMainMenuView* m) { m->HideCharacterSelection(); }, true},
      {"the settings panel shows", [](CustomMainMenuView*) { Settings::OnSettingsActivity.Invoke(true); }, false},
      {"the settings panel goes", [](CustomMainMenuView*) { Settings::OnSettingsActivity.Invoke(false); }, true},
      {"the feed opens", [](CustomMainMenuView* m) { m->OpenInstagramFeed(); }, false},
      {"the feed closes", [](CustomMainMenuView* m) { m->_instagramFeed->HideFromMenu(); }, true},
  };
  // All cases act on the same menu in order, and each closing undoes the opening before it, so
  // they cannot be shuffled or run alone.
  for (const Case& c : cases) {
    c.act(s.menu);
    EXPECT_EQ(s.Shown("FeedButton"), c.shown) << c.what;
    EXPECT_EQ(s.Shown("AvatarButton"), c.shown) << c.what;
    EXPECT_EQ(s.Shown("ShopButton"), c.shown) << c.what;
  }
}

TEST_F(Menu, TheFeedOpensOverTheMenuAndItsCloseButtonGivesTheMenuBack) {
  MenuScene s(world, kAvatars);
  Instagram* feed = s.menu->_instagramFeed.get();
  engine::CanvasGroup* group = s.menu->GetComponent<engine::CanvasGroup>();
  // Two rounds show that opening and closing leave the menu ready for the next time, and that the
  // first opening is recorded once while the other event counts every round.
  for (int open = 1; open <= 2; ++open) {
    s.menu->OpenInstagramFeed();
    EXPECT_TRUE(feed->gameObject()->activeSelf());
    EXPECT_EQ(feed->GetComponent<engine::CanvasGroup>()->alpha(), 1);
    // The menu stays loaded under the feed, so it has to stop taking input, or taps could reach
    // its controls.
    EXPECT_FALSE(group->interactable());
    EXPECT_FALSE(group->blocksRaycasts());
    EXPECT_FALSE(s.Shown("Play"));
    EXPECT_FALSE(s.menu->m_Level->enabled()) << "the level label";
    EXPECT_EQ(Designs("Feed:FirstOpened"), 1);
    EXPECT_EQ(Designs("Feed:Opened"), open);
    feed->HideFromMenu();
    EXPECT_FALSE(feed->gameObject()->activeSelf());
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    EXPECT_TRUE(s.Shown("Play"));
    EXPECT_TRUE(s.menu->m_Level->enabled());
  }
  // As with the chooser, zero means the first opening has been used.
  EXPECT_EQ(Prefs::GetInt("FeedFirstOpened"), 0);
}

TEST_F(Menu, APostOfTheFeedOpensAloneAndItsCrossGoesBackToTheFeed) {
  FeedScene::StorePost(0, 150);
  // Level 3 with 412 likes and a photo 48 wide, values unlike the first post's so that opening the
  // wrong one would be noticed.
  FeedScene::StorePost(3, 412, 48, 32);
  MenuScene s(world, kAvatars);
  Instagram* feed = s.menu->_instagramFeed.get();
  InstagramPost* post = s.menu->_instagramPost.get();
  // Posts are stored before the scene is built so that the feed finds them. Two posts and one
  // empty cell make three, and a post is named by its place in the feed, so level 3 is Post 2.
  const std::vector<InstagramPicture*> cells = feed->cells();
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[1]->gameObject()->name(), "Post 2");
  s.menu->OpenInstagramFeed();
  cells[1]->Select();
  ASSERT_TRUE(post->gameObject()->activeSelf());
  EXPECT_EQ(post->level(), 3);
  EXPECT_EQ(post->_likeAmount->text(), "412 likes");
  engine::Sprite* photo = post->_screenshot->sprite();
  ASSERT_NE(photo, nullptr);
  EXPECT_EQ(photo->texture()->width(), 48) << "the photo at its full size";
  EXPECT_FALSE(feed->gameObject()->activeSelf());
  // The feed had switched off the menu's input. With the feed put away, the group must take input
  // again even though its buttons stay hidden.
  EXPECT_TRUE(s.menu->GetComponent<engine::CanvasGroup>()->interactable());
  EXPECT_FALSE(s.Shown("FeedButton")) << "the row stays hidden under the post";

  s.menu->HideInstagramPost();
  EXPECT_FALSE(post->gameObject()->activeSelf());
  EXPECT_TRUE(feed->gameObject()->activeSelf());
  EXPECT_EQ(feed->GetComponent<engine::CanvasGroup>()->alpha(), 1) << "still showing";
  cells[2]->Select();  // an empty DAY cell: no post to open
  EXPECT_FALSE(post->gameObject()->activeSelf());
}

// The same feed also appears at the end of a level. Selecting a post and going back to the menu
// work only when the menu opened the feed itself, so otherwise both calls must do nothing.
TEST_F(Menu, AFeedTheMenuDidNotOpenOpensNoPostAndItsCloseLeavesTheMenuAsItIs) {
  FeedScene::StorePost(0, 150);
  MenuScene s(world, kAvatars);
  Instagram* feed = s.menu->_instagramFeed.get();
  // The end of a level shows the feed by itself, the menu's buttons away.
  s.menu->SetMainButtons(false);
  s.menu->HideCharacterSelectionButton();
  // Shown directly and not through OpenInstagramFeed, so the menu does not regard the feed as its
  // own.
  feed->Show();
  feed->cells()[0]->Select();
  EXPECT_FALSE(s.menu->_instagramPost->gameObject()->activeSelf());
  feed->HideFromMenu();
  EXPECT_TRUE(feed->gameObject()->activeSelf()) << "the feed is not the menu's to put away";
  // Bringing the buttons back here would put the menu's controls over a screen that had hidden
  // them on purpose.
  EXPECT_FALSE(s.Shown("Play"));
  EXPECT_FALSE(s.Shown("FeedButton"));
}

}  // namespace atelier::test
