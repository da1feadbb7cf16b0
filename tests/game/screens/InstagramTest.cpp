// The photo feed: its stored posts and their placeholders, the labels and the grid, adding a post
// (its record, its photo file), the fly-out of the new photo, showing and closing, and the single
// post that replays its level.
#include "game/screens/Instagram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/data/Base64.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/InstagramPicture.h"
#include "game/screens/InstagramPost.h"
#include "game/state/CustomGameManager.h"
#include "tests/game/screens/FeedFixture.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/RunProgram.h"

namespace atelier::test {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Both ends are included: Days(3, 9) gives the seven labels DAY 3 to DAY 9. A start above the end
// gives an empty list.
Strings Days(int from, int to) {
  Strings out;
  for (int i = from; i <= to; ++i) out.push_back("DAY " + std::to_string(i));
  return out;
}

// Reads the button's own interactable flag, so it also tells something about a cell whose object
// is inactive.
bool Tappable(InstagramPicture* cell) { return cell->_button->interactable(); }

// With the error code overload a folder that does not exist gives an empty list instead of an
// exception. Directory order is unspecified, so the names are sorted to compare them with a fixed
// list.
Strings FilesIn(const std::string& dir) {
  Strings out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) out.push_back(entry.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

// ---------------------------------------------------------------- loading

TEST(Feed, WithoutPostsEveryCellIsAPlaceholderThatCannotBeTapped) {
  TestWorld world;
  FeedScene scene(world);
  scene.Load();
  EXPECT_EQ(scene.Label("Posts"), "0");
  EXPECT_EQ(scene.Label("Followers"), "0");
  EXPECT_EQ(scene.DayLabels(), Days(1, 9));
  for (InstagramPicture* cell : scene.cells()) EXPECT_FALSE(Tappable(cell));
  // Square cells a third of the feed wide; three rows of them, their spacing and 200 below.
  const float width = dynamic_cast<engine::RectTransform*>(scene.feed()->transform())->rect().width;
  // A third of the width rounded up to whole units: a feed 1080 wide gives 359.64, so cells of
  // 360, and the grid height checked below becomes 1080 + 30 + 200 = 1310.
  const float side = std::ceil(0.333f * width);
  ASSERT_GT(width, 0);
  EXPECT_EQ(scene.feed()->_grid->cellSize(), engine::Vector2(side, side));
  auto* grid = dynamic_cast<engine::RectTransform*>(scene.feed()->_grid->transform());
  EXPECT_FLOAT_EQ(grid->rect().height, 3 * side + 3 * 10 + 200);
  EXPECT_FLOAT_EQ(scene.ScrollValue(), 1);
}

TEST(Feed, StoredPostsTakeThePlacesOfTheirPlaceholdersOldestFirst) {
  TestWorld world;
  // The posts go into the store before the scene exists, because the feed reads them when it
  // loads.
  FeedScene::StorePost(0, 150);
  FeedScene::StorePost(1, 460, 32, 20);
  FeedScene scene(world);
  scene.Load();
  std::vector<InstagramPicture*> cells = scene.cells();
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_TRUE(cells[0]->isPost());
  EXPECT_EQ(cells[0]->level(), 0);
  EXPECT_EQ(cells[0]->likeCount(), 150);
  EXPECT_EQ(cells[1]->level(), 1);
  EXPECT_EQ(cells[1]->likeCount(), 460);
  ASSERT_NE(cells[1]->picture(), nullptr);
  EXPECT_EQ(cells[1]->picture()->texture()->width(), 32);
  EXPECT_EQ(cells[1]->picture()->texture()->height(), 20);
  EXPECT_TRUE(Tappable(cells[0]));
  EXPECT_TRUE(Tappable(cells[1]));
  // A post has an empty day label, while the placeholders behind it keep their own numbers: with
  // two posts the third cell still says DAY 3 and is not renumbered to DAY 1.
  Strings days = {"", ""};
  for (const std::string& d : Days(3, 9)) days.push_back(d);
  EXPECT_EQ(scene.DayLabels(), days);
  for (size_t i = 2; i < cells.size(); ++i) EXPECT_FALSE(Tappable(cells[i])) << i;
  EXPECT_EQ(scene.Label("Posts"), "2");
  const std::string followers = scene.Label("Followers");
  // Two posts give (4 × 2 + 8) × (3 × 2 + 3) = 144 plus a random 0 or 1, so both values are right.
  EXPECT_TRUE(followers == "144" || followers == "145") << followers;
}

// Two sizes of one stored photo are at work here: a reduced decode for the small cell in the grid,
// and the full decode that the cell makes on request.
TEST(Feed, StoredPicturesAreDecodedAtTheSizeOfACellOnScreenAndTheSinglePostGetsTheFullPhoto) {
  TestWorld world;
  FeedScene::StorePost(0, 150, 800, 800);
  FeedScene scene(world);
  scene.Load();
  const float scale = engine::FindObjectOfType<engine::Canvas>()->scaleFactor();
  // The cell size is in canvas units; times the canvas scale factor it becomes screen pixels,
  // which is what the decoded width is measured against.
  const int cellPixels = static_cast<int>(std::ceil(scene.feed()->_grid->cellSize().x * scale));
  // Below 400 the loop that follows is sure to pick a reduced size, so the test can tell a reduced
  // decode from a full one. A cell of 360 pixels, for example, expects 400.
  ASSERT_LT(cellPixels, 400) << "the test needs a cell smaller than half the photo";
  // The smallest of 100, 200, 400 and 800 that covers a cell.
  int expected = 800;
  for (int side : {100, 200, 400})
    if (side >= cellPixels) {
      expected = side;
      break;
    }
  InstagramPicture* cell = scene.cells()[0];
  EXPECT_EQ(cell->picture()->texture()->width(), expected);
  EXPECT_EQ(cell->picture()->texture()->height(), expected);
  engine::Sprite* full = cell->FullPicture();
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->texture()->width(), 800);
  EXPECT_EQ(full->texture()->height(), 800);
  // The same pointer on the second call shows that the cell keeps the full sprite instead of
  // decoding the photo again.
  EXPECT_EQ(cell->FullPicture(), full) << "decoded once";
  // A new post shows the picture as taken, at its size.
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(300, 300);
  InstagramPicture* added = scene.feed()->AddPost(1, *photo, 400, true);
  ASSERT_NE(added, nullptr);
  // For a post just added there is no reduced version, so the full picture and the cell's picture
  // are one sprite.
  EXPECT_EQ(added->FullPicture(), added->picture());
  EXPECT_EQ(added->picture()->texture()->width(), 300);
}

TEST(Feed, FollowersGrowWithThePosts) {
  TestWorld world;
  // r + (4n + 8) × (3n + 3) with r from 0 to n − 1.
  struct Case {
    int posts, lowest, highest;
  };
  // With 9 posts the fixed part is 44 × 30 = 1320 and r adds 0 to 8, hence 1328 at most. No posts
  // is a case of its own: the product would be 8 × 3 = 24, but the count must be 0.
  const Case cases[] = {{0, 0, 0}, {1, 72, 72}, {2, 144, 145}, {9, 1320, 1328}, {10, 1584, 1593}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // The count is random, so one call proves little. With ten equally likely values, 200 draws
    // miss one of them with a chance of less than one in a million.
    for (int i = 0; i < 200; ++i) {
      const int n = Instagram::GetFollowerCount(c.posts);
      EXPECT_GE(n, c.lowest) << c.posts;
      EXPECT_LE(n, c.highest) << c.posts;
      seen.insert(n);
    }
    // The draws are already known to lie within the bounds, so as many different values as the
    // range is wide means that none was left out.
    EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1) << "every value is drawn, " << c.posts << " posts";
  }
}

TEST(Feed, TheScrollBarFallsAsRowsOfPostsAreAdded) {
  struct Case {
    int posts, children;
    float value;
  };
  // The value is 1 − (full rows of posts − 1) / (rows of cells), three cells to a row. For 6 posts
  // among 9 cells that is 1 − (2 − 1) / 3 = 2/3. Results above 0.9 snap to 1 and results below 0.1
  // snap to 0; the rows with 30 and 33 posts sit on either side of the lower limit.
  const Case cases[] = {
      {0, 9, 1},      // 1 − (−1/3): above 0.9
      {3, 9, 1},      // 1 − 0/3
      {6, 9, 2.0f / 3}, {9, 9, 1.0f / 3},
      {8, 12, 0.75f},  // whole rows only: 8 posts are 2 rows
      {30, 30, 0.1f},  // 1 − 9/10 is not below 0.1
      {33, 33, 0},     // 1 − 10/11 is
      {2, 2, 1},       // fewer than three cells: nothing to scroll
  };
  for (const Case& c : cases) EXPECT_NEAR(Instagram::ScrollValue(c.posts, c.children), c.value, 1e-6) << c.posts << "/" << c.children;
}

// ---------------------------------------------------------------- adding

TEST(Feed, AddingAPostStoresItsRecordTakesAPlaceholderAndKeepsThePhotoAsAFile) {
  TestWorld world;
  FeedScene scene(world);
  scene.Load();
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(40, 30);
  // The arguments are the level, the photo, the likes and whether the cell is shown at once. False
  // leaves the cell hidden, as the fly-out needs it.
  InstagramPicture* cell = scene.feed()->AddPost(3, *photo, 120, false);
  ASSERT_NE(cell, nullptr);

  // The record, compact, its members in order.
  EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 1);
  const std::string json = SettingsKeys::kInstagramPost.Get(0);
  // Searching backwards from position 0 can match at the very start and nowhere else, so this is a
  // test for the prefix.
  ASSERT_EQ(json.rfind(R"({"level":3,"data":")", 0), 0u) << json;
  const std::string end = R"(","likes":120})";
  // Without this guard a record shorter than the ending would make the unsigned subtraction below
  // wrap around.
  ASSERT_GT(json.size(), end.size());
  EXPECT_EQ(json.substr(json.size() - end.size()), end);
  Instagram::InstagramPostData post;
  // The record is taken apart again step by step: JSON to fields, Base64 to bytes, bytes to a JPEG
  // image. JPEG is lossy, so the size is compared and not the pixels.
  ASSERT_TRUE(FeedStore::DecodePost(json, &post, nullptr));
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(engine::Base64::Decode(post.data, &jpeg));
  EXPECT_EQ(engine::ImageCodec::Detect(jpeg.data(), jpeg.size()), engine::ImageCodec::ImageKind::Jpeg);
  engine::Texture decoded;
  ASSERT_TRUE(engine::ImageCodec::DecodeJpeg(jpeg.data(), jpeg.size(), &decoded, nullptr));
  EXPECT_EQ(decoded.width(), 40);
  EXPECT_EQ(decoded.height(), 30);

  // The cell, hidden as asked, in the place of the first placeholder; one placeholder less.
  std::vector<InstagramPicture*> cells = scene.cells();
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[0], cell);
  EXPECT_EQ(scene.feed()->lastAddedPicture(), cell);
  EXPECT_FALSE(cell->gameObject()->activeSelf());
  // The cell already holds a post, yet it cannot be tapped while it is hidden.
  EXPECT_FALSE(Tappable(cell));
  EXPECT_EQ(cell->level(), 3);
  EXPECT_EQ(cell->picture()->texture()->width(), 40);
  Strings days = {""};
  for (const std::string& d : Days(2, 9)) days.push_back(d);
  EXPECT_EQ(scene.DayLabels(), days);
  EXPECT_EQ(scene.Label("Posts"), "1");

  // The photo file: named after the level and the clock, the very bytes of the record, no
  // temporary file left.
  EXPECT_EQ(FilesIn(scene.PhotosDir()), (Strings{"level-4_2024-05-01_09-30-00.jpg"}));
  // The level in the file name counts from 1 while the record counts from 0, so level 3 is stored
  // under level-4. The bytes are compared with the decoded record, which shows that the photo was
  // not encoded a second time with another result.
  EXPECT_EQ(ReadFile(scene.PhotosDir() + "/level-4_2024-05-01_09-30-00.jpg"), std::string(jpeg.begin(), jpeg.end()));
  EXPECT_TRUE(world.log().Has("Feed: wrote the photo of level 4 to " + scene.PhotosDir() + "/level-4_2024-05-01_09-30-00.jpg"));

  // A second post in the same second: its own file, shown at once.
  InstagramPicture* second = scene.feed()->AddPost(3, *photo, 420, true);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->gameObject()->activeSelf());
  EXPECT_EQ(scene.cells()[1], second);
  EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 2);
  // The name is already taken within the same second, so the second file gets the suffix _2 and
  // the first is not overwritten. A dot sorts before an underscore, which puts the name without a
  // suffix first.
  EXPECT_EQ(FilesIn(scene.PhotosDir()),
            (Strings{"level-4_2024-05-01_09-30-00.jpg", "level-4_2024-05-01_09-30-00_2.jpg"}));
}

TEST(Feed, APostCarriesTheReplayedLevelDuringAReplay) {
  TestWorld world;
  FeedScene scene(world);
  scene.Load();
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(16, 16);
  // The sprite is made from a plain pointer to the texture; the photo is declared first and
  // therefore outlives it.
  std::unique_ptr<engine::Sprite> sprite = engine::Sprite::Create(photo.get(), {}, {0, 0});
  // AddNewPicture gets no level as an argument. During a replay it takes launchedLevel, here 5,
  // which also gives the photo file its number 6.
  CustomGameManager::isReplayingLevel = true;
  CustomGameManager::launchedLevel = 5;
  ASSERT_NE(scene.feed()->AddNewPicture(sprite.get(), 10, true), nullptr);
  // These flags are static and would carry over into later tests.
  ResetGameFlags();
  Instagram::InstagramPostData post;
  ASSERT_TRUE(FeedStore::DecodePost(SettingsKeys::kInstagramPost.Get(0), &post, nullptr));
  EXPECT_EQ(post.level, 5);
  EXPECT_EQ(post.likes, 10);
  EXPECT_EQ(FilesIn(scene.PhotosDir()), (Strings{"level-6_2024-05-01_09-30-00.jpg"}));
}

TEST(Feed, APostAddedBeforeTheFeedStartedIsNotReadAgain) {
  TestWorld world;
  FeedStore::Append({0, "", 1});  // an older post whose photo does not decode: its placeholder stays
  FeedScene scene(world, 3);
  scene.Load(false);  // built, its first frame still to come
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(8, 8);
  // At this point the store holds one post that the feed has not read yet. AddPost raises the
  // amount to 2 before the feed's first frame, so the start must stop before the new record.
  ASSERT_NE(scene.feed()->AddPost(1, *photo, 5, true), nullptr);
  world.Frame();
  std::vector<InstagramPicture*> cells = scene.cells();
  ASSERT_EQ(cells.size(), 3u);
  // The broken post keeps its slot, so the new one stands second and not first. A third cell that
  // is still a placeholder shows that the new record did not get a second cell when the feed
  // started.
  EXPECT_FALSE(cells[0]->isPost());
  EXPECT_TRUE(cells[1]->isPost());
  EXPECT_FALSE(cells[2]->isPost());
  EXPECT_EQ(SettingsKeys::kInstagramPostAmount.Get(), 2);
}

TEST(Feed, APhotoThatCannotBeEncodedAddsNothing) {
  TestWorld world;
  FeedScene scene(world);
  scene.Load();
  // A texture without any pixels makes the encoder fail, which must happen before anything is
  // stored.
  engine::Texture empty;
  EXPECT_EQ(scene.feed()->AddPost(0, empty, 100, true), nullptr);
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, "Feed: the new photo cannot be encoded"));
  // The amount must not have been written at all, not even as 0.
  EXPECT_FALSE(SettingsKeys::kInstagramPostAmount.Exists());
  EXPECT_EQ(scene.DayLabels(), Days(1, 9));
}

// ---------------------------------------------------------------- showing

TEST(Feed, ShowPutsTheProfileOnAndTheCloseButtonHidesIt) {
  TestWorld world;
  SettingsKeys::kAvatarIndex.Set(1);
  SettingsKeys::kNickname.Set("Mia");
  FeedScene scene(world);
  scene.Load();
  Instagram* feed = scene.feed();
  auto* group = feed->GetComponent<engine::CanvasGroup>();
  // A loaded feed is active but invisible: showing and hiding go through the canvas group, which
  // is why the object is still active after closing.
  EXPECT_EQ(group->alpha(), 0);
  feed->Show();
  EXPECT_EQ(group->alpha(), 1);
  EXPECT_TRUE(group->interactable());
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_EQ(feed->_avatarIcon->sprite(), feed->_avatarIcons[1].get());
  EXPECT_EQ(feed->avatarIcon(), feed->_avatarIcons[1].get());
  EXPECT_EQ(scene.Label("Nickname"), "Mia");
  int closed = 0;
  engine::Subscription sub = feed->OnInstagramFeedClosed.Subscribe([&] { ++closed; });
  feed->_closeObject->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_FALSE(group->interactable());
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_TRUE(feed->gameObject()->activeSelf());
  // An avatar index beyond the list shows no picture.
  SettingsKeys::kAvatarIndex.Set(7);
  // The index is changed after the feed has loaded, so the icon is looked up from the setting on
  // the call and not remembered from Show.
  EXPECT_EQ(feed->avatarIcon(), nullptr);
}

// ---------------------------------------------------------------- fly-out

TEST(Feed, TheNewPhotoFliesOutOnceWhileTheFollowersClimbThenTheFeedHides) {
  TestWorld world;
  FeedScene::StorePost(0, 150);
  FeedScene scene(world);
  scene.Load();
  Instagram* feed = scene.feed();
  // With one post r can only be 0, so the start of the climb is exactly 12 × 6 = 72.
  EXPECT_EQ(scene.Label("Followers"), "72");
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(20, 20);
  InstagramPicture* cell = feed->AddPost(1, *photo, 440, false);
  ASSERT_NE(cell, nullptr);
  feed->Show();
  // The arguments are the place and the size at which the photo ends its flight, checked further
  // down.
  feed->AnimateFlyingPicture({0, -300}, {500, 500});
  EXPECT_FALSE(feed->_closeObject->activeSelf());
  EXPECT_TRUE(cell->gameObject()->activeSelf());
  EXPECT_TRUE(cell->GetComponent<engine::Animator>()->enabled()) << "the appear animation plays";
  for (InstagramPicture* c : scene.cells()) EXPECT_FALSE(Tappable(c));
  // Halfway through a climb of about two seconds the label must lie strictly between the old count
  // of 72 and the new one of at least 144.
  world.Seconds(1.0f);
  const int halfway = std::stoi(scene.Label("Followers"));
  EXPECT_GT(halfway, 72);
  EXPECT_LT(halfway, 144);
  world.Seconds(1.1f);  // the climb is over, the flight has begun
  const int climbed = std::stoi(scene.Label("Followers"));
  EXPECT_TRUE(climbed == 144 || climbed == 145) << climbed;
  EXPECT_EQ(cell->transform()->parent(), feed->transform()) << "the cell flies over the feed";
  // 2.5 seconds have now passed since the call, enough for the climb, the flight and the hiding of
  // the feed.
  world.Seconds(0.4f);
  auto* flying = dynamic_cast<engine::RectTransform*>(cell->transform());
  // With both anchors in the middle, the anchored position is an offset from the feed's centre and
  // the size delta is the plain size, so the target can be compared directly.
  EXPECT_EQ(flying->anchorMin(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(flying->anchorMax(), engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(flying->anchoredPosition(), engine::Vector2(0, -300));
  EXPECT_EQ(flying->sizeDelta(), engine::Vector2(500, 500));
  EXPECT_FALSE(cell->gameObject()->activeSelf());
  EXPECT_EQ(feed->GetComponent<engine::CanvasGroup>()->alpha(), 0);
  // A copy keeps the post's place in the grid.
  std::vector<InstagramPicture*> cells = scene.cells();
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_TRUE(cells[1]->isPost());
  // The copy shares the sprite with the cell that flew off; the photo is not decoded again.
  EXPECT_EQ(cells[1]->picture(), cell->picture());
  EXPECT_EQ(cells[1]->likeCount(), 440);
  // Once per feed.
  feed->Show();
  feed->AnimateFlyingPicture({0, 0}, {10, 10});
  world.Seconds(3);
  // The first run had hidden the feed after 2.5 seconds. Still visible after 3, the feed has
  // ignored the second call.
  EXPECT_EQ(feed->GetComponent<engine::CanvasGroup>()->alpha(), 1);
  EXPECT_EQ(scene.cells().size(), 9u);
}

TEST(Feed, ATouchDuringTheFollowerClimbEndsItAtOnce) {
  TestWorld world;
  FeedScene scene(world);
  scene.Load();
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(20, 20);
  ASSERT_NE(scene.feed()->AddPost(0, *photo, 120, false), nullptr);
  scene.feed()->AnimateFlyingPicture({0, 0}, {300, 300});
  world.Frames(10);
  // Ten frames are far too few for the climb to reach 72, the count for one post, so the jump
  // below can only come from the touch.
  EXPECT_LT(std::stoi(scene.Label("Followers")), 72);
  engine::InputEvents::PointerDown({100, 100});
  world.Frame();
  EXPECT_EQ(scene.Label("Followers"), "72");
  engine::InputEvents::PointerUp();
  // Half a second would not cover the climb of about two seconds; it is enough once the touch has
  // cut that short and only the flight is left.
  world.Seconds(0.5f);
  EXPECT_EQ(scene.feed()->GetComponent<engine::CanvasGroup>()->alpha(), 0);
}

// ---------------------------------------------------------------- the single post

TEST(Feed, TheSinglePostShowsItsLikesAndReplaysItsLevel) {
  TestWorld world;
  SettingsKeys::kNickname.Set("Zoe");
  LevelScenes scenes(world, 3);
  scenes.Load(1);
  engine::GameObject* view = engine::GameObject::Create("Post");
  auto* post = view->AddComponent<InstagramPost>();
  engine::GameObject* likes = engine::GameObject::Create("Likes");
  post->_likeAmount = likes->AddComponent<engine::Text>();
  engine::GameObject* name = engine::GameObject::Create("Name");
  post->_avatarName = name->AddComponent<engine::Text>();
  std::unique_ptr<engine::Texture> photo = FeedScene::Photo(8, 8);
  std::unique_ptr<engine::Sprite> sprite = engine::Sprite::Create(photo.get());
  engine::GameObject* shot = engine::GameObject::Create("Shot");
  post->_screenshot = shot->AddComponent<engine::Image>();
  // Setup takes the level, the picture and the likes. The name comes from the nickname setting,
  // which is why that is stored at the start of the test.
  post->Setup(2, sprite.get(), 412);
  EXPECT_EQ(post->_likeAmount->text(), "412 likes");
  EXPECT_EQ(post->_avatarName->text(), "Zoe");
  EXPECT_EQ(post->_screenshot->sprite(), sprite.get());
  post->Select();
  EXPECT_TRUE(CustomGameManager::isReplayingLevel);
  EXPECT_EQ(CustomGameManager::launchedLevel, 2);
  // Select starts the level's scene by itself. Level 2 counts from 0 and has build index 3, one
  // higher.
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->buildIndex(), 3);
}

}  // namespace atelier::test
