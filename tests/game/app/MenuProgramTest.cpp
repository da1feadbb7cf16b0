// The main menu of the whole program without a window, played by scripted taps by name and typed
// text: the nickname typed into the avatar chooser is stored when it closes, an avatar bought with
// the welcome gift's coins is owned and worn, and a play tap right after the menu appeared waits; a
// post of the feed opened from the menu replays its level and leaves the progress as it was.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/FeedRecords.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;

TEST(MenuProgram, TheNicknameTypedInTheChooserIsStoredWhenItCloses) {
  TempDir d;
  // The chooser opens by itself on the first launch with the default nickname (6 letters).
  const ProgramResult r = RunScripted(d, R"([
      {"t": 1.5, "tap": "NicknameInput"},
      {"t": 1.7, "text": "\b\b\b\b\b\bMira\n"},
      {"t": 2.0, "tap": "AvatarDone"}
    ])", 180);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(StoredString(d.path + "/data/settings.db", "Nickname"), "Mira") << r.output;
  EXPECT_EQ(StoredInt(d.path + "/data/settings.db", "AvatarStartFirstOpened"), 0) << "it opens by itself once";
}

TEST(MenuProgram, AnAvatarBoughtWithCoinsIsOwnedAndWorn) {
  TempDir d;
  // The second avatar costs 150 of the welcome gift's 200 coins.
  const ProgramResult r = RunScripted(d, R"([
      {"t": 1.5, "tap": "Avatar 1"},
      {"t": 2.0, "tap": "AvatarDone"}
    ])", 180);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string db = d.path + "/data/settings.db";
  EXPECT_EQ(StoredInt(db, "Avatar1_unlocked"), 1) << r.output;
  EXPECT_EQ(StoredInt(db, "AvatarIndex"), 1);
  EXPECT_EQ(StoredInt(db, "Currency"), 200 - 150);
  const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, R"("path":"Avatar:BuyingCurrency:Avatar1")")) << analytics;
  EXPECT_TRUE(Has(analytics, R"("path":"Avatar:Select:Avatar1")")) << analytics;
  EXPECT_TRUE(Has(analytics, R"("event":"resource","flow":"sink","currency":"Currency","amount":150,"itemType":"Avatar","itemId":"Avatar1")"))
      << analytics;
}

TEST(MenuProgram, EveryMenuButtonOfTheFirstLevelAnswersATapByName) {
  TempDir d;
  // The avatar button reopens the chooser, the shop button opens the shop, its back button brings
  // the menu back, and the play area starts the level.
  const ProgramResult r = RunScripted(d, R"([
      {"t": 1.5, "tap": "AvatarDone"},
      {"t": 2.0, "tap": "AvatarButton"},
      {"t": 2.5, "tap": "AvatarDone"},
      {"t": 3.0, "tap": "ShopButton"},
      {"t": 4.0, "tap": "Back"},
      {"t": 5.0, "tap": "PlayButton"}
    ])", 400);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r.output, "Level Started")) << r.output;
  const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, R"("path":"Avatar:FirstOpened")")) << "the player's own opening, not the first launch's";
  EXPECT_TRUE(Has(analytics, R"("path":"Avatar:Opened")"));
  EXPECT_TRUE(Has(analytics, R"("path":"Shop:Opened")"));
}

TEST(MenuProgram, TheSettingsAndLevelsButtonsOpenTheirScreens) {
  TempDir d;
  // SETTINGS opens the panel (the menu's buttons give way to it), its sound switch turns the sound
  // off, CLOSE brings the buttons back; LEVELS opens the level gallery, whose BACK returns to the
  // menu of the stored progress, where the chooser no longer opens by itself.
  const ProgramResult r = RunScripted(d, R"([
      {"t": 1.5, "tap": "AvatarDone"},
      {"t": 2.0, "tap": "SettingsButton"},
      {"t": 2.5, "tap": "SoundToggle"},
      {"t": 3.0, "tap": "CloseButton"},
      {"t": 3.5, "tap": "LevelsButton"},
      {"t": 5.0, "tap": "BackButton"},
      {"t": 7.0, "tap": "LevelsButton"}
    ])", 480);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Has(r.output, "[error]")) << r.output;
  EXPECT_EQ(StoredInt(d.path + "/data/settings.db", "sound_on"), 0) << r.output;
}

TEST(MenuProgram, APostOfTheFeedOpenedFromTheMenuReplaysItsLevelAndKeepsTheProgress) {
  TempDir d;
  const std::string db = d.path + "/data/settings.db";
  ASSERT_EQ(RunAtelier({"--headless", "--data", d.path + "/data", "--frames", "30"}).exitCode, 0);  // past the first launch
  {
    TestWorld world;  // the codecs' engine
    ASSERT_TRUE(StoreString(db, "InstagramPost0", FeedPostRecord(0, 150)));
    ASSERT_TRUE(StoreString(db, "InstagramPost1", FeedPostRecord(1, 320)));
  }
  ASSERT_TRUE(StoreInt(db, "InstagramPostAmount", 2));
  ASSERT_TRUE(StoreInt(db, "LEVEL_ID", 2));
  // FEED opens the feed, the first post opens alone, its cross goes back to the feed, the second
  // post opens and PLAY AGAIN replays its level (Tutorial 2), which starts without the menu.
  const ProgramResult r = RunScripted(d, R"([
      {"t": 1.5, "tap": "FeedButton"},
      {"t": 2.0, "tap": "Post 1"},
      {"t": 2.5, "tap": "PostClose"},
      {"t": 3.0, "tap": "Post 2"},
      {"t": 3.5, "tap": "PlayAgain"}
    ])", 360);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_FALSE(Has(r.output, "[error]")) << r.output;
  const std::string analytics = ReadFile(d.path + "/data/analytics.jsonl");
  EXPECT_TRUE(Has(analytics, R"("path":"Feed:FirstOpened")")) << analytics;
  EXPECT_TRUE(Has(analytics, R"("path":"Feed:Opened")"));
  EXPECT_TRUE(Has(analytics, R"("path":"Replay:2")")) << "the second post's level, not the first's";
  EXPECT_FALSE(Has(analytics, R"("path":"Replay:1")"));
  const size_t replay = r.output.find("Replay of level 2: scenes/Tutorial 2.scene.json");
  ASSERT_NE(replay, std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Level Started", replay), std::string::npos) << "the replayed level starts\n" << r.output;
  EXPECT_EQ(StoredInt(db, "LEVEL_ID"), 2);
  EXPECT_EQ(StoredInt(db, "InstagramPostAmount"), 2);
}
