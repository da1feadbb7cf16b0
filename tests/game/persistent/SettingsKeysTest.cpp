/*
 * Checks the table of settings keys from four sides: how a key with a variable part is composed,
 * what reads and writes do to the store, whether the table's rows are distinct and described, and
 * whether the documentation matches. The last check reads a file of the source tree, so it depends
 * on where this test lies in the repository.
 */
#include "game/persistent/SettingsKeys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/data/SettingsStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::ReadFile;
using atelier::test::TestWorld;
namespace Prefs = engine::PlayerPrefs;

namespace {
// The repository root, from this file's place in tests/game/persistent.
std::string RepositoryRoot() {
  // Each pass cuts the last path component: the file name, then persistent, game and tests, so
  // /repo/tests/game/persistent/SettingsKeysTest.cpp becomes /repo. Moving this file to another
  // depth means changing the count of 4.
  std::string file = __FILE__;
  for (int i = 0; i < 4; ++i) file = file.substr(0, file.find_last_of('/'));
  return file;
}
}  // namespace

// Separators belong to the prefix or suffix and are not added by Key(): level 3 gives
// LevelCompleted3, while bonus level 4 gives BonusLevelUnlocked_4.
TEST(SettingsKeys, ComposedKeysArePrefixValueSuffix) {
  EXPECT_EQ(SettingsKeys::kLevelCompleted.Key(3), "LevelCompleted3");
  EXPECT_EQ(SettingsKeys::kLevelScore.Key(12), "LevelScore12");
  EXPECT_EQ(SettingsKeys::kBonusScenePlayed.Key("scenes/Bonus 1.scene.json"), "scenes/Bonus 1.scene.json_played");
  EXPECT_EQ(SettingsKeys::kInstagramPost.Key(0), "InstagramPost0");
  EXPECT_EQ(SettingsKeys::kBonusLevelUnlocked.Key(4), "BonusLevelUnlocked_4");
  EXPECT_EQ(SettingsKeys::kWinscreenObjectRatio.Key(2), "WinscreenObjectRatio_2");
  EXPECT_EQ(SettingsKeys::kFrameworkCurrency.Key("bricks"), "Currency-bricks");
  EXPECT_EQ(SettingsKeys::kItemUnlocked.Key(std::string("Red Hat")), "Red Hat_unlocked");
  EXPECT_EQ(SettingsKeys::kItemSelected.Key("Hat"), "Hat_selected");
  EXPECT_EQ(SettingsKeys::kTabExplored.Key("Poses"), "Poses_explored");
}

TEST(SettingsKeys, ReadsGiveTheTableDefaultAndWritesGoToTheStore) {
  TestWorld w;
  EXPECT_EQ(SettingsKeys::kTastingSkin.Get(), -1);
  EXPECT_EQ(SettingsKeys::kHaptics.Get(), 1);
  EXPECT_EQ(SettingsKeys::kFeedFirstOpened.Get(), 1);
  EXPECT_EQ(SettingsKeys::kNickname.Get(), "Vestora");
  EXPECT_EQ(SettingsKeys::kLastCamZoom.Get(), 0.0f);
  // Exists() asks for a stored entry, so a key that was never written is absent even though Get()
  // would return its default.
  EXPECT_FALSE(SettingsKeys::kDefaultAB.Exists());
  SettingsKeys::kDefaultAB.Set(2);
  EXPECT_TRUE(SettingsKeys::kDefaultAB.Exists());
  SettingsKeys::kLevelCompleted.Set(5, 1);
  EXPECT_EQ(Prefs::GetInt("LevelCompleted5"), 1);
  SettingsKeys::kWinscreenObjectRatio.Set(1, 0.5f);
  EXPECT_EQ(Prefs::GetFloat("WinscreenObjectRatio_1"), 0.5f);
  SettingsKeys::kItemSelected.Set("Hat", "Red Hat");
  EXPECT_EQ(SettingsKeys::kItemSelected.Get("Hat"), "Red Hat");
  EXPECT_EQ(SettingsKeys::kItemSelected.Get("Shoes"), "");
}

TEST(SettingsKeys, EveryKeyIsDeclaredOnce) {
  std::set<std::string> seen;
  for (const SettingsKeys::KeyRow& row : SettingsKeys::Table()) {
    // The bars keep the three parts apart; without them the prefix "ab" with part "c" would look
    // the same as "a" with "bc".
    std::string pattern = std::string(row.prefix) + "|" + row.part + "|" + row.suffix;
    EXPECT_TRUE(seen.insert(pattern).second) << row.constant;
    EXPECT_NE(*row.owner, '\0') << row.constant;
    EXPECT_NE(*row.meaning, '\0') << row.constant;
  }
  // Adding or removing a key means changing this count too.
  EXPECT_EQ(SettingsKeys::Table().size(), 46u);
}

// The generated table must appear in the document character for character. On a mismatch the
// failure prints the expected text, ready to be put there.
TEST(SettingsKeys, TheDocumentationShowsTheSameTable) {
  const std::string path = RepositoryRoot() + "/docs/settings-keys.md";
  const std::string doc = ReadFile(path);
  const std::string table = SettingsKeys::TableMarkdown();
  EXPECT_NE(doc.find(table), std::string::npos) << path << " is out of date; its table should read:\n" << table;
}
