#pragma once
// A photo feed as a designer lays it out, written as scene-file text: a canvas holding the feed
// screen (its UI group, the profile header with avatar picture, nickname, post and follower
// labels, a close button) and a vertical scroll view with a scroll bar over a three-column grid of
// `placeholders` "DAY" cells; the cell template is prefabs/FeedCell.prefab.json. Posts for it are
// made with real JPEG photos; the engine clock is started at 2024-05-01T09:30:00+02:00 so photo
// file names are known.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "game/screens/FeedStore.h"
#include "game/screens/Instagram.h"
#include "game/screens/InstagramPicture.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

class FeedScene {
 public:
  static constexpr const char* kClockStart = "2024-05-01T09:30:00+02:00";

  explicit FeedScene(TestWorld& world, int placeholders = 9);

  // Loads the feed's scene (again) and runs its first frame, where the feed reads the stored posts
  // (or leaves that frame to come).
  void Load(bool firstFrame = true);

  // A picture of w × h with a colour gradient (RGB24, as captures are).
  static std::unique_ptr<engine::Texture> Photo(int w, int h, float hue = 0);
  // Stores a post as the game does (JSON record, count one higher) with a real JPEG photo.
  static void StorePost(int level, int likes, int w = 24, int h = 24);

  Instagram* feed() const { return feed_.get(); }
  std::vector<InstagramPicture*> cells() const { return feed_ ? feed_->cells() : std::vector<InstagramPicture*>{}; }
  // The texts of the cells' "DAY" labels, "" for a post.
  std::vector<std::string> DayLabels() const;
  // The text of a label of the feed by object name ("Posts", "Followers", "Nickname").
  std::string Label(const char* name) const;
  float ScrollValue() const;
  std::string PhotosDir() const { return world.Path("photos"); }

  TestWorld& world;
  scenetest::ContentFolder content;
  int placeholders;

 private:
  engine::Ref<Instagram> feed_;
};

}  // namespace atelier::test
