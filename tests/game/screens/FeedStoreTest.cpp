// The feed's stored posts when the store is not as the feed wrote it: a record missing below the
// count (the store edited with sqlite3) closes its gap and touches no other value; a record that
// does not decode keeps its placeholder and its record. And the photo files' names and failures.
#include "game/screens/FeedStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/Base64.h"
#include "engine/data/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/screens/FeedFixture.h"
#include "tests/support/RunProgram.h"

namespace atelier::test {
namespace {

using Strings = std::vector<std::string>;
using engine::LogLevel;

// Runs SQL on the store's file as an outside tool would, then reopens the store.
void EditWithSqlite(TestWorld& world, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(world.Path("settings.db").c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
  world.ReopenStore();
}

// The level of each stored post, in order ("?" for a record that does not decode).
Strings StoredLevels() {
  Strings out;
  for (int i = 0; i < SettingsKeys::kInstagramPostAmount.Get(); ++i) {
    Instagram::InstagramPostData post;
    out.push_back(FeedStore::DecodePost(SettingsKeys::kInstagramPost.Get(i), &post, nullptr) ? std::to_string(post.level)
                                                                                            : "?");
  }
  return out;
}

}  // namespace

TEST(FeedStore, ARecordMissingBelowTheCountClosesItsGapAndLeavesEveryOtherValue) {
  struct Case {
    const char* sql;
    Strings levels;      // the stored posts' levels after the load
    const char* warning;  // names the missing keys
  };
  const Case cases[] = {
      {"DELETE FROM prefs WHERE key = 'InstagramPost1'", {"0", "2", "3"}, R"("InstagramPost1" is missing)"},
      {"UPDATE prefs SET value = '' WHERE key = 'InstagramPost0'; DELETE FROM prefs WHERE key = 'InstagramPost3'",
       {"1", "2"}, R"("InstagramPost0", "InstagramPost3" are missing)"},
      {"DELETE FROM prefs WHERE key LIKE 'InstagramPost_'", {}, R"("InstagramPost0", "InstagramPost1", "InstagramPost2")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    TestWorld world;
    for (int level = 0; level < 4; ++level) FeedScene::StorePost(level, 100 + level);
    // The player's other values.
    SettingsKeys::kCurrency.Set(345);
    SettingsKeys::kLevelId.Set(4);
    SettingsKeys::kItemUnlocked.Set("HatRose", 1);
    SettingsKeys::kNickname.Set("Mia");
    SettingsKeys::kDailyReward.Set(20240501);
    EditWithSqlite(world, c.sql);

    FeedScene scene(world);
    scene.Load();
    EXPECT_TRUE(world.log().Has(LogLevel::Warning, c.warning)) << world.log().Dump();
    EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), static_cast<int>(c.levels.size()));
    EXPECT_EQ(StoredLevels(), c.levels);
    for (int i = static_cast<int>(c.levels.size()); i < 4; ++i)
      EXPECT_FALSE(engine::PlayerPrefs::HasKey(SettingsKeys::kInstagramPost.Key(i))) << i;
    // The feed shows what remains, in order.
    std::vector<InstagramPicture*> cells = scene.cells();
    for (size_t i = 0; i < c.levels.size(); ++i) {
      EXPECT_TRUE(cells[i]->isPost()) << i;
      EXPECT_EQ(std::to_string(cells[i]->level()), c.levels[i]);
    }
    EXPECT_FALSE(cells[c.levels.size()]->isPost());
    EXPECT_EQ(scene.Label("Posts"), std::to_string(c.levels.size()));
    // Nothing else moved.
    EXPECT_EQ(SettingsKeys::kCurrency.Get(), 345);
    EXPECT_EQ(SettingsKeys::kLevelId.Get(), 4);
    EXPECT_EQ(SettingsKeys::kItemUnlocked.Get("HatRose"), 1);
    EXPECT_EQ(SettingsKeys::kNickname.Get(), "Mia");
    EXPECT_EQ(SettingsKeys::kDailyReward.Get(), 20240501);
    // The next post goes after the others.
    std::unique_ptr<engine::Texture> photo = FeedScene::Photo(8, 8);
    ASSERT_NE(scene.feed()->AddPost(9, *photo, 1, true), nullptr);
    Strings after = c.levels;
    after.push_back("9");
    EXPECT_EQ(StoredLevels(), after);
  }
}

TEST(FeedStore, APostThatDoesNotDecodeIsLoggedWithItsKeyAndKeepsItsPlaceholder) {
  struct Case {
    std::string record;
    const char* reason;  // in the error line
  };
  const std::string notJpeg = engine::Base64::Encode(std::vector<uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 'J', 'P', 'E', 'G'});
  const Case cases[] = {
      {"{nope", "JSON:"},
      {R"({"level":"one","data":"","likes":1})", "JSON:"},
      {R"({"level":1,"data":"@@@@","likes":1})", "base64:"},
      {R"({"level":1,"data":")" + notJpeg + R"(","likes":1})", "JPEG:"},
      {"{}", "JPEG: no data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    TestWorld world;
    FeedScene::StorePost(0, 100);
    FeedScene::StorePost(1, 200);
    FeedScene::StorePost(2, 300);
    SettingsKeys::kInstagramPost.Set(1, c.record);
    FeedScene scene(world);
    scene.Load();
    EXPECT_TRUE(world.log().Has(LogLevel::Error, std::string("Feed: post \"InstagramPost1\" cannot be shown (") + c.reason))
        << world.log().Dump();
    std::vector<InstagramPicture*> cells = scene.cells();
    ASSERT_EQ(cells.size(), 9u);
    EXPECT_TRUE(cells[0]->isPost());
    EXPECT_FALSE(cells[1]->isPost());
    EXPECT_EQ(cells[1]->_text->text(), "DAY 2");
    EXPECT_FALSE(cells[1]->_button->interactable());
    EXPECT_TRUE(cells[2]->isPost());
    EXPECT_EQ(cells[2]->likeCount(), 300);
    // The record and the count stay as they are.
    EXPECT_EQ(SettingsKeys::kInstagramPost.Get(1), c.record);
    EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 3);
    EXPECT_EQ(scene.Label("Posts"), "3");
  }
}

TEST(FeedStore, ANegativeCountReadsAsNoPost) {
  TestWorld world;
  SettingsKeys::kInstagramPostAmount.Set(-3);
  FeedScene scene(world);
  scene.Load();
  EXPECT_EQ(scene.Label("Posts"), "0");
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(8, 8);
  ASSERT_NE(scene.feed()->AddPost(0, *photo, 1, true), nullptr);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("InstagramPost0"));
  EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 1);
}

TEST(FeedStore, PhotoFilesAreNamedAfterTheLevelAndTheLocalTime) {
  const engine::LocalDateTime t{2024, 5, 1, 9, 3, 7, 250, 7200};
  EXPECT_EQ(FeedStore::PhotoFileName(0, t, 1), "level-1_2024-05-01_09-03-07.jpg");
  EXPECT_EQ(FeedStore::PhotoFileName(11, t, 2), "level-12_2024-05-01_09-03-07_2.jpg");
}

TEST(FeedStore, APhotoFileThatCannotBeWrittenKeepsThePost) {
  TestWorld world;
  WriteFile(world.Path("photos"), "a file where the photos folder should be");
  FeedScene scene(world);
  scene.Load();
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(8, 8);
  ASSERT_NE(scene.feed()->AddPost(0, *photo, 1, true), nullptr);
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "Feed: cannot make the photos folder")) << world.log().Dump();
  EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 1);
}

}  // namespace atelier::test
