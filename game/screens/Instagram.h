#pragma once
// Instagram: the in-game photo feed. A profile header (avatar picture, nickname, number of posts,
// number of followers) above a three-column grid of square cells, one per finished level, oldest
// first; the grid starts filled with designer-placed "DAY n" placeholder cells and each post takes
// the place of the placeholder at its position.
//
// The posts are the feed's own stored data (FeedStore): "InstagramPostAmount" and one compact JSON
// record per post under "InstagramPost" + i, with the JPEG photo in base64. The feed loads them
// once, when it starts, each picture decoded at the size of a cell on screen (the single post gets
// the full photo from its cell); a record that does not decode keeps its placeholder.
//
// Who talks to it: the capture at the end of a level adds the new post (AddPost, or AddNewPicture
// with the shown sprite), shows the feed over the success screen and flies the new photo out of
// the grid into the success screen's frame (AnimateFlyingPicture); the main menu opens it (Show)
// and listens to OnInstagramFeedClosed; the HUD, the menu and the success screen read postCount()
// and avatarIcon(). Every new post is also kept as a JPEG file under <data dir>/photos/.
//
// Sections: [loading] [showing] [adding] [fly-out] [followers]
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Vector.h"
#include "game/persistent/SettingsKeys.h"

namespace engine {
class CanvasGroup;
class GridLayoutGroup;
class Image;
class Sprite;
class TextLabel;
class Texture;
}  // namespace engine
class InstagramPicture;

class Instagram : public engine::Component {
  ATELIER_OBJECT(Instagram, engine::Component)
 public:
  // One stored post, as compact JSON in this member order: {"level":3,"data":"/9j/4AAQ…","likes":412}.
  struct InstagramPostData {
    int32_t level = 0;  // the level played (the replayed one for a replay), 0-based
    std::string data;   // standard base64 of the JPEG photo
    int32_t likes = 0;
    ATELIER_RECORD(InstagramPostData)
  };

  static constexpr const char* kInstagramPostAmountPref = SettingsKeys::kInstagramPostAmount.key;
  static constexpr const char* kInstagramPostPref = SettingsKeys::kInstagramPost.prefix;
  static constexpr int kColumns = 3;
  static constexpr float kCellWidthShare = 0.333f;   // of the feed screen's width
  static constexpr float kGridExtraHeight = 200.0f;  // below the last row
  static constexpr float kFollowerCountSpeed = 0.5f;  // of the count per second: 2 s in all
  static constexpr float kFlightSeconds = 0.2f;
  // A post's cell is named this + its place in the grid from 1 ("Post 3").
  static constexpr const char* kPostCellPrefix = "Post ";

  // The stored number of posts ("InstagramPostAmount").
  static int32_t postCount();
  // The level a post made now carries: the replayed level during a replay, else the current one.
  static int32_t PostLevel();
  // 0 for no post; otherwise r + (4n + 8) × (3n + 3) with r drawn from 0 to n − 1 by the engine's
  // random generator (72 for one post, 144 or 145 for two).
  static int32_t GetFollowerCount(int32_t postCount);

  // The feed's vertical scroll bar value with `posts` posts in a grid of `children` cells:
  // 1 − (posts div 3 − 1) / (children div 3), 0 below 0.1 and 1 above 0.9 (1 shows the top; the
  // value falls as rows of posts are added); 1 for a grid of fewer than three cells.
  static float ScrollValue(int32_t posts, int children);

  // The player's avatar picture: _avatarIcons[stored "AvatarIndex"] (null when out of range).
  engine::Sprite* avatarIcon() const { return AvatarIconOf(_avatarIcons); }
  // The picture of the stored "AvatarIndex" in a list of avatar pictures (null when out of range).
  static engine::Sprite* AvatarIconOf(const std::vector<engine::Ref<engine::Sprite>>& icons);

  void Awake() override;
  void Start() override;

  // ---- [showing]
  // The profile (avatar picture, nickname), the screen on (alpha 1, interactable, touch-blocking),
  // the cell size again.
  void Show();
  // Alpha 0, not interactable, no touch-blocking; the object stays active.
  void Hide();
  // The close button: Hide, then OnInstagramFeedClosed.
  void HideFromMenu();

  // ---- [adding]
  // The entry point of the capture: stores a post of `level` with `photo` (any size; encoded as
  // JPEG at quality 75) and `likeCount`, puts its cell in place of a placeholder (shown or not),
  // keeps the photo as a file under <data dir>/photos/ and counts the post. Returns the new cell;
  // null when the photo cannot be encoded (logged; nothing is stored then).
  InstagramPicture* AddPost(int32_t level, const engine::Texture& photo, int32_t likeCount, bool visible);
  // The same for the sprite the success screen shows: its whole texture, level PostLevel().
  InstagramPicture* AddNewPicture(engine::Sprite* sprite, int32_t likeCount, bool visible);

  // ---- [fly-out]
  // Once per feed: the follower count climbs to its new value (a touch jumps it there), then the
  // newest cell flies out of the grid to `position` (anchored, centre anchors) growing to `size`,
  // and the feed hides.
  void AnimateFlyingPicture(engine::Vector2 position, engine::Vector2 size);
  bool flying() const { return _flying; }

  // The grid's cells (posts and placeholders) in order.
  std::vector<InstagramPicture*> cells() const;
  InstagramPicture* lastAddedPicture() const { return _lastAddedPicture.get(); }
  bool loaded() const { return _loaded; }

  engine::Event<> OnInstagramFeedClosed;

  // Designer fields.
  engine::Ref<engine::GameObject> _mainMenuView;  // not read
  engine::Ref<engine::Image> _avatarIcon;
  engine::Ref<engine::TextLabel> _avatarName;
  std::vector<engine::Ref<engine::Sprite>> _avatarIcons;
  engine::Ref<engine::TextLabel> _postAmount;
  engine::Ref<engine::TextLabel> _followerAmount;
  engine::Ref<engine::GridLayoutGroup> _grid;
  engine::Ref<engine::GameObject> _picturePrefab;  // a template of an InstagramPicture cell
  engine::Ref<engine::GameObject> _closeObject;

 private:
  // ---- [loading]
  void LoadPosts();
  void UpdateGrid();
  // Screen pixels of a cell's side (0 when the feed is not on a canvas).
  int CellPixels() const;
  void UpdateGridHeight();
  void UpdateScroll(int32_t posts);
  // A cell of a post showing `photo` (kept with the feed's scene) under the grid at sibling index
  // postCount(), shown or not; null without a grid or a cell template.
  InstagramPicture* BuildPicture(int32_t level, int32_t likes, std::unique_ptr<engine::Texture> photo, bool visible);
  void RefreshDayTexts(int from);
  engine::Routine Fly(engine::Vector2 position, engine::Vector2 size);

  engine::Ref<InstagramPicture> _lastAddedPicture;
  bool _flying = false;
  bool _loaded = false;
  engine::Ref<engine::CanvasGroup> _group;
};
