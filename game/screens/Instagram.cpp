/*
 * Shows the stored photo posts as cells of a grid, adds new ones and flies the newest out of it.
 * Loading runs once, from Start or from the first AddPost, and swaps placeholders for posts at
 * their stored indices. Adding encodes the photo, writes the record, builds the cell and only then
 * raises the stored count, because the cell's place and name come from that count. The last added
 * cell is remembered for the flight, which runs as a routine over several frames and ends by
 * hiding the feed. Visibility goes through the canvas group, so a hidden feed can keep running
 * routines.
 */
#include "game/screens/Instagram.h"

#include <charconv>  // Required for: std::from_chars (the followers label)
#include <cmath>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/data/Base64.h"
#include "engine/input/Input.h"
#include "engine/render/RuntimeAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TextLabel.h"
#include "game/framework/ActiveSwitch.h"
#include "game/screens/FeedStore.h"
#include "game/screens/InstagramPicture.h"
#include "game/state/CustomGameManager.h"

// These names are the member names of the stored JSON records, so changing one would stop existing
// posts from being read back.
ATELIER_REFLECT_RECORD(Instagram::InstagramPostData) {
  b.Field("level", &Instagram::InstagramPostData::level)
      .Field("data", &Instagram::InstagramPostData::data)
      .Field("likes", &Instagram::InstagramPostData::likes);
}

// Only designer fields and the three methods reachable by name are listed; the run state, such as
// _loaded and _flying, stays out.
ATELIER_REFLECT(Instagram) {
  b.Field("_mainMenuView", &Instagram::_mainMenuView)
      .Field("_avatarIcon", &Instagram::_avatarIcon)
      .Field("_avatarName", &Instagram::_avatarName)
      .Field("_avatarIcons", &Instagram::_avatarIcons)
      .Field("_postAmount", &Instagram::_postAmount)
      .Field("_followerAmount", &Instagram::_followerAmount)
      .Field("_grid", &Instagram::_grid)
      .Field("_picturePrefab", &Instagram::_picturePrefab)
      .Field("_closeObject", &Instagram::_closeObject)
      .Method("Show", &Instagram::Show)
      .Method("Hide", &Instagram::Hide)
      .Method("HideFromMenu", &Instagram::HideFromMenu);
}

using BaseTemplate::Behaviours::SetActive;

namespace {
// Null for a null component and also for one whose transform is not a RectTransform, so callers
// need a single check.
engine::RectTransform* RectOf(engine::Component* c) {
  return c ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}
}  // namespace

int32_t Instagram::postCount() { return FeedStore::Count(); }

int32_t Instagram::PostLevel() {
  // A replay leaves the stored progress elsewhere, so the level being replayed is taken from the
  // launch and not from the game manager.
  if (CustomGameManager::isReplayingLevel) return CustomGameManager::launchedLevel;
  GameManager* game = GameManager::Instance();
  return game ? game->CurrentLevel() : 0;
}

engine::Sprite* Instagram::AvatarIconOf(const std::vector<engine::Ref<engine::Sprite>>& icons) {
  const int32_t index = SettingsKeys::kAvatarIndex.Get();
  if (index < 0 || index >= static_cast<int32_t>(icons.size())) return nullptr;
  return icons[static_cast<size_t>(index)].get();
}

void Instagram::Awake() {
  _group = GetComponent<engine::CanvasGroup>();
  if (!_grid) engine::Log::Error("Instagram \"" + gameObject()->name() + "\": _grid is not set; posts are stored but not shown");
}

void Instagram::Start() {
  if (!_loaded) LoadPosts();
}

// Builds a new list on each call. Children without an InstagramPicture are left out, so a position
// in the list equals the sibling index only while every child of the grid is a cell. The pointers
// are plain ones: fetch the list again after cells are destroyed.
std::vector<InstagramPicture*> Instagram::cells() const {
  std::vector<InstagramPicture*> out;
  engine::GridLayoutGroup* grid = _grid.get();
  if (!grid) return out;
  engine::Transform* t = grid->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* cell = t->GetChild(i)->gameObject()->GetComponent<InstagramPicture>()) out.push_back(cell);
  return out;
}

// ---------------------------------------------------------------- [loading]

void Instagram::LoadPosts() {
  // Set before any work, so that Start does not load a second time when AddPost has already done
  // it.
  _loaded = true;
  // The cell size must be set first, because CellPixels reads it to choose the decoding size.
  UpdateGrid();
  const std::vector<FeedStore::StoredPost> posts = FeedStore::Load();
  const int32_t n = static_cast<int32_t>(posts.size());
  // The pictures are decoded at the size a cell takes on screen (the single post gets the full size).
  const int side = CellPixels();
  engine::Transform* grid = _grid ? _grid->transform() : nullptr;
  for (const FeedStore::StoredPost& stored : posts) {
    if (!stored.post) {
      engine::Log::Error("Feed: post \"" + stored.key + "\" cannot be shown (" + stored.error + "); its placeholder stays");
      continue;
    }
    auto photo = std::make_unique<engine::Texture>();
    std::vector<uint8_t> jpeg;
    std::string error;
    if (!FeedStore::DecodePhoto(*stored.post, photo.get(), &error, side, &jpeg)) {
      engine::Log::Error("Feed: post \"" + stored.key + "\" cannot be shown (" + error + "); its placeholder stays");
      continue;
    }
    // BuildPicture puts the cell at the index of the stored count, which suits a new post; here
    // the cell is moved to its own index below.
    InstagramPicture* cell = BuildPicture(stored.post->level, stored.post->likes, std::move(photo), true);
    if (!cell || !grid) continue;
    // The JPEG bytes stay with the cell so that FullPicture can decode them at full size when the
    // post is opened.
    cell->KeepPhoto(std::move(jpeg));
    // The post takes the place of the placeholder at its index.
    if (stored.index < grid->childCount()) {
      // With 9 placeholders and 2 stored posts, the first post makes 10 children; the one at index
      // 0 is destroyed and the cell moves there, leaving 9. The removal is immediate because the
      // next steps use the indices. When the child found is the new cell itself, there was no
      // placeholder to replace.
      engine::Transform* child = grid->GetChild(stored.index);
      if (child != cell->transform()) engine::Object::DestroyImmediate(child->gameObject());
    }
    cell->transform()->SetSiblingIndex(stored.index);
    cell->gameObject()->SetName(kPostCellPrefix + std::to_string(stored.index + 1));
  }
  // Placeholders cannot be tapped: those after the posts and those of posts that did not decode.
  for (InstagramPicture* cell : cells()) {
    if (cell->isPost()) continue;
    cell->Disable();
    cell->RefreshDayText();
  }
  // The number covers every stored record, including those that could not be shown.
  if (_postAmount) _postAmount->SetText(std::to_string(n));
  if (_followerAmount) _followerAmount->SetText(std::to_string(GetFollowerCount(n)));
  // Height and scroll depend on the number of children, so they follow the last replacement.
  UpdateGridHeight();
  UpdateScroll(n);
}

// Converts the cell's side from canvas units to screen pixels with the root canvas's scale: 360
// units at a scale of 1.5 give 540 pixels.
int Instagram::CellPixels() const {
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
  if (!_grid || !canvas) return 0;
  return static_cast<int>(std::ceil(_grid->cellSize().x * canvas->rootCanvas()->scaleFactor()));
}

void Instagram::UpdateGrid() {
  engine::RectTransform* own = RectOf(this);
  if (!_grid || !own) return;
  // Rounded up to whole units: a width of 1080 gives 359.64, so the side is 360 and three columns
  // fill the width.
  const float side = std::ceil(kCellWidthShare * own->rect().width);
  _grid->SetCellSize({side, side});
}

void Instagram::UpdateGridHeight() {
  engine::RectTransform* rect = RectOf(_grid.get());
  if (!rect) return;
  // Division rounded up, so a partly filled last row counts in full: 10 children give (10 + 2) / 3
  // = 4 rows.
  const int rows = (rect->childCount() + kColumns - 1) / kColumns;
  const float height = rows * _grid->cellSize().y + rows * _grid->spacing().y + kGridExtraHeight;
  rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
}

float Instagram::ScrollValue(int32_t posts, int children) {
  // Whole rows of posts against whole rows of cells (integer divisions), then a real division. A
  // grid of fewer than one row has nothing to scroll.
  const int rows = children / kColumns;
  if (rows == 0) return 1;
  // With 9 posts in 30 cells this is 1 - (3 - 1) / 10 = 0.8. With no posts it is 1 - (-1) / 10 =
  // 1.1, which the snapping below brings to 1; 33 posts in 33 cells give about 0.09, which becomes
  // 0.
  float value = 1.0f - static_cast<float>(posts / kColumns - 1) / static_cast<float>(rows);
  if (value < 0.1f) value = 0;
  if (value > 0.9f) value = 1;
  return value;
}

void Instagram::UpdateScroll(int32_t posts) {
  if (!_grid) return;
  engine::ScrollRect* scroll = _grid->GetComponentInParent<engine::ScrollRect>();
  if (engine::Scrollbar* bar = scroll ? scroll->verticalScrollbar() : nullptr)
    bar->SetValue(ScrollValue(posts, _grid->transform()->childCount()));
}

InstagramPicture* Instagram::BuildPicture(int32_t level, int32_t likes, std::unique_ptr<engine::Texture> photo,
                                          bool visible) {
  if (!_grid) return nullptr;
  InstagramPicture* cell = nullptr;
  if (engine::GameObject* copy = engine::Instantiate(_picturePrefab.get(), _grid->transform())) {
    cell = copy->GetComponent<InstagramPicture>();
    if (!cell) {
      engine::Log::Error("Instagram \"" + gameObject()->name() + "\": _picturePrefab has no InstagramPicture");
      // Removed at once, so that the useless copy does not count as a child of the grid.
      engine::Object::DestroyImmediate(copy);
      return nullptr;
    }
  } else {
    return nullptr;  // the instantiation logged why
  }
  engine::Scene* scene = gameObject()->scene();
  // The texture and the sprite that draws from it are both handed over to be kept with the feed's
  // scene, so neither depends on this function's locals.
  engine::Texture* texture = engine::RuntimeAssets::Keep(std::move(photo), scene);
  engine::Sprite* sprite = engine::RuntimeAssets::Keep(engine::Sprite::Create(texture, {}, {0.5f, 0.5f}), scene);
  // The stored count serves as the index of the next post, so a caller adding a post must raise it
  // only after this call.
  cell->transform()->SetSiblingIndex(postCount());
  cell->gameObject()->SetName(kPostCellPrefix + std::to_string(postCount() + 1));
  cell->Setup(level, sprite, likes);
  cell->gameObject()->SetActive(visible);
  return cell;
}

void Instagram::RefreshDayTexts(int from) {
  std::vector<InstagramPicture*> all = cells();
  // A negative start is treated as 0, and a start past the end does nothing.
  for (size_t i = static_cast<size_t>(std::max(0, from)); i < all.size(); ++i) all[i]->RefreshDayText();
}

// ---------------------------------------------------------------- [showing]

void Instagram::Show() {
  // The avatar and nickname are read again at each showing, so a change in the settings appears
  // the next time the feed opens.
  if (_avatarIcon) _avatarIcon->SetSprite(avatarIcon());
  if (_avatarName) _avatarName->SetText(SettingsKeys::kNickname.Get());
  gameObject()->SetActive(true);
  if (engine::CanvasGroup* group = _group.get()) {
    group->SetAlpha(1);
    group->SetInteractable(true);
    group->SetBlocksRaycasts(true);
  }
  // Done again here because the width of the feed may differ from the one seen at loading.
  UpdateGrid();
}

void Instagram::Hide() {
  if (engine::CanvasGroup* group = _group.get()) {
    group->SetAlpha(0);
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
  }
}

void Instagram::HideFromMenu() {
  // The feed is already hidden when the listeners run.
  Hide();
  OnInstagramFeedClosed.Invoke();
}

// ---------------------------------------------------------------- [adding]

InstagramPicture* Instagram::AddNewPicture(engine::Sprite* sprite, int32_t likeCount, bool visible) {
  engine::Texture* texture = sprite ? sprite->texture() : nullptr;
  if (!texture) {
    engine::Log::Error("Instagram.AddNewPicture: the sprite has no texture; no post is added");
    return nullptr;
  }
  // Passes the whole texture on, whatever part of it the sprite uses.
  return AddPost(PostLevel(), *texture, likeCount, visible);
}

InstagramPicture* Instagram::AddPost(int32_t level, const engine::Texture& photo, int32_t likeCount, bool visible) {
  // A post added before the feed has read the stored ones would be read again as one of them.
  if (!_loaded) LoadPosts();
  std::string error;
  // Encoding comes before any change to the store or the grid, so a failure leaves both as they
  // were.
  const std::vector<uint8_t> jpeg = FeedStore::EncodePhoto(photo, &error);
  if (jpeg.empty()) {
    engine::Log::Error("Feed: the new photo cannot be encoded (" + error + "); no post is added");
    return nullptr;
  }
  const InstagramPostData post{level, engine::Base64::Encode(jpeg), likeCount};
  // The count before the addition is also the new post's index: with 4 posts stored, the record
  // goes to index 4 and the cell is named "Post 5". The last child is dropped rather than the one
  // at that index, since inserting the cell pushes the later placeholders along by one. A grid of
  // 30 thus goes to 29 and back to 30; with no placeholder left, it grows.
  const int32_t p = postCount();
  FeedStore::Write(p, post);
  // One placeholder less.
  if (engine::Transform* grid = _grid ? _grid->transform() : nullptr; grid && p < grid->childCount())
    engine::Object::DestroyImmediate(grid->GetChild(grid->childCount() - 1)->gameObject());
  if (_postAmount) _postAmount->SetText(std::to_string(p + 1));
  // The cell shows the picture as taken; the store holds its JPEG.
  auto shown = std::make_unique<engine::Texture>();
  // BuildPicture takes ownership of its texture while `photo` still belongs to the caller, so the
  // cell gets a texture of its own.
  shown->SetPixels(photo.width(), photo.height(), photo.pixels());
  shown->SetFormat(engine::TextureFormat::RGB24);
  InstagramPicture* cell = BuildPicture(level, likeCount, std::move(shown), visible);
  _lastAddedPicture = cell;
  // The placeholders after the new cell have moved: the one that read "DAY 5" at index 4 is now at
  // index 5 and must read "DAY 6".
  RefreshDayTexts(p);
  // Setup made the button interactable, so this has to come after BuildPicture.
  if (cell) cell->Disable();
  // Raised only now, because BuildPicture reads the old count for the cell's index and name.
  SettingsKeys::kInstagramPostAmount.Set(p + 1);
  FeedStore::ExportPhoto(jpeg, level);
  return cell;
}

// ---------------------------------------------------------------- [fly-out]

void Instagram::AnimateFlyingPicture(engine::Vector2 position, engine::Vector2 size) {
  // Nothing in this class clears the flag, so later calls return here without starting a second
  // flight.
  if (_flying) return;
  _flying = true;
  // No post can be opened by a tap while the count climbs and the cell flies.
  for (InstagramPicture* cell : cells()) cell->Disable();
  StartRoutine(Fly(position, size));
}

engine::Routine Instagram::Fly(engine::Vector2 position, engine::Vector2 size) {
  SetActive(_closeObject, false);
  engine::Ref<InstagramPicture> latest = _lastAddedPicture;
  if (latest) {
    // The post may have been added with `visible` false, so its cell is switched on before it is
    // shown flying.
    latest->gameObject()->SetActive(true);
    if (auto* animator = latest->GetComponent<engine::Animator>()) animator->SetEnabled(true);
  }
  // The followers climb to the count with the new post; a touch ends the climb at once.
  int32_t current = 0;
  if (_followerAmount) {
    const std::string& text = _followerAmount->text();
    // The climb starts from the number on the label; text that does not start with a number leaves
    // `current` at 0.
    std::from_chars(text.data(), text.data() + text.size(), current);
  }
  // Drawn once before the loop, since GetFollowerCount has a random part and would make the goal
  // jump from frame to frame.
  const int32_t target = GetFollowerCount(postCount());
  for (float t = 0; t < 1;) {
    // Going from 72 to 144, the label reads 108 at t = 0.5. The cap and the touch both make t
    // exactly 1, so the last text written is the target itself.
    t = engine::Input::GetMouseButtonDown(0) ? 1.0f : std::min(1.0f, t + engine::Time::deltaTime() * kFollowerCountSpeed);
    if (_followerAmount)
      _followerAmount->SetText(std::to_string(current + static_cast<int32_t>(static_cast<float>(target - current) * t)));
    co_await engine::NextFrame();
  }
  if (!latest) {
    Hide();
    co_return;
  }
  // A copy keeps the post's place in the grid; the cell itself flies over the feed.
  engine::Transform* grid = latest->transform()->parent();
  // Read before the cell leaves the grid. For a cell at index 4, the copy is inserted at 4 and the
  // original moves to 5, then leaves, so the other cells keep their places.
  const int index = latest->transform()->GetSiblingIndex();
  if (engine::GameObject* copy = engine::Instantiate(latest->gameObject(), grid)) {
    copy->transform()->SetSiblingIndex(index);
    if (auto* stay = copy->GetComponent<InstagramPicture>()) {
      // The copy is set up from the original's level, picture and likes; Setup turns its button
      // on, hence the Disable after it.
      stay->Setup(latest->level(), latest->picture(), latest->likeCount());
      stay->Disable();
    }
  }
  // As a child of the feed the cell is no longer arranged by the grid, so its rectangle can be
  // animated.
  latest->transform()->SetParent(transform(), true);
  co_await engine::EndOfFrame();
  engine::RectTransform* flying = RectOf(latest.get());
  if (!flying) {
    Hide();
    co_return;
  }
  // The starting values are read after the change of parent, so that the flight is computed
  // relative to the feed and not to the grid.
  const engine::Vector2 from = flying->anchoredPosition();
  const engine::Vector2 fromMin = flying->anchorMin();
  const engine::Vector2 fromMax = flying->anchorMax();
  const engine::Vector2 fromSize = _grid ? _grid->cellSize() : flying->sizeDelta();
  const engine::Vector2 centre{0.5f, 0.5f};
  float t = 0;
  co_await engine::EndOfFrame();
  while (t < 1 && latest) {
    co_await engine::NextFrame();
    t = std::min(1.0f, t + engine::Time::deltaTime() / kFlightSeconds);
    // The anchors move to the centre together with the position, because `position` is measured
    // from centre anchors; with the old anchors the cell would end somewhere else.
    flying->SetAnchors(engine::Vector2::Lerp(fromMin, centre, t), engine::Vector2::Lerp(fromMax, centre, t));
    flying->SetAnchoredPosition(engine::Vector2::Lerp(from, position, t));
    flying->SetSizeDelta(engine::Vector2::Lerp(fromSize, size, t));
  }
  // Leaves the final position and size on screen for a frame before the cell disappears.
  co_await engine::NextFrame();
  if (latest) latest->gameObject()->SetActive(false);
  Hide();
}

// ---------------------------------------------------------------- [followers]

int32_t Instagram::GetFollowerCount(int32_t n) {
  // The formula alone would give 8 × 3 = 24 followers for no posts.
  if (n <= 0) return 0;
  // For three posts this is 20 × 12 = 240 plus 0 to 2. The random part stays below n while the
  // rest grows much faster, so more posts always mean more followers.
  return engine::Random::Range(0, n) + (4 * n + 8) * (3 * n + 3);
}
