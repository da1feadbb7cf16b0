/*
 * Builds the level gallery from the ordered level list and the stored progress, one page per world
 * and one grid per theme. Start fills in missing sizes and calls Fill, which walks the list once,
 * making pages, themes and cells, then places the pages and shows the title and any popup. The
 * walk shares running counters between StartTheme, MakeCell and CloseTheme, so their order
 * matters. Afterwards Update handles swipes and slides the pages, while a tap on a cell either
 * loads its level or asks for a rewarded video that unlocks a bonus level.
 */
#include "game/screens/Gallery.h"

#include <algorithm>
#include <cctype>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "game/boot/AdvancedEntryLoader.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/AdsManagerBase.h"
#include "game/state/GameManager.h"

using engine::GameObject;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;

ATELIER_REFLECT(Gallery) {
  b.Field("_levels", &Gallery::_levels)
      .Field("_levelAmountToSkip", &Gallery::_levelAmountToSkip)
      .Field("_isLevelLockable", &Gallery::_isLevelLockable)
      .Field("_showTheme", &Gallery::_showTheme)
      .Field("_isLastThemeLevelBonus", &Gallery::_isLastThemeLevelBonus)
      .Field("_showStars", &Gallery::_showStars)
      .Field("_galleryWorldAmount", &Gallery::_galleryWorldAmount)
      .Field("_galleryLevelAmountPerTheme", &Gallery::_galleryLevelAmountPerTheme)
      .Field("_galleryLevelAmountPerWorld", &Gallery::_galleryLevelAmountPerWorld)
      .Field("_galleryTitle", &Gallery::_galleryTitle)
      .Field("_galleryTitleLabel", &Gallery::_galleryTitleLabel)
      .Field("_galleryWorldArrowRight", &Gallery::_galleryWorldArrowRight)
      .Field("_galleryWorldArrowLeft", &Gallery::_galleryWorldArrowLeft)
      .Field("_galleryWorldSwitchSwipeScreenRatio", &Gallery::_galleryWorldSwitchSwipeScreenRatio)
      .Field("_galleryWorldSwitchDuration", &Gallery::_galleryWorldSwitchDuration)
      .Field("_galleryWorldSwitchCurve", &Gallery::_galleryWorldSwitchCurve)
      .Field("_galleryScrollViewHolder", &Gallery::_galleryScrollViewHolder)
      .Field("_galleryScrollViewPrefab", &Gallery::_galleryScrollViewPrefab)
      .Field("_galleryScrollViewSeparationPrefab", &Gallery::_galleryScrollViewSeparationPrefab)
      .Field("_galleryGridPrefab", &Gallery::_galleryGridPrefab)
      .Field("_galleryLevelPrefab", &Gallery::_galleryLevelPrefab)
      .Field("_galleryNewThemeUnlocked", &Gallery::_galleryNewThemeUnlocked)
      .Field("_galleryNewWorldUnlocked", &Gallery::_galleryNewWorldUnlocked)
      .Field("_levelPipeline", &Gallery::_levelPipeline)
      .Method("NextWorld", &Gallery::NextWorld)
      .Method("PreviousWorld", &Gallery::PreviousWorld)
      .Method("Close", &Gallery::Close)
      .Method("ClosePopups", &Gallery::ClosePopups);
}

bool Gallery::Open() { return engine::SceneManager::LoadScene(kScenePath); }

void Gallery::Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* g = object.get()) g->SetActive(shown);
}

// The progress, as the level scenes' leveling manager stores it.
int Gallery::CurrentLevel() const { return SettingsKeys::kLevelId.Get(); }

// ---------------------------------------------------------------- [start and fill]

void Gallery::Start() {
  if (_levels.empty()) return;
  const int count = static_cast<int>(_levels.size());
  // Zero sizes mean one world, or one theme or world holding the whole list. They must be replaced
  // before Fill, which divides by them.
  if (_galleryWorldAmount == 0) _galleryWorldAmount = 1;
  if (_galleryLevelAmountPerTheme == 0) _galleryLevelAmountPerTheme = count;
  if (_galleryLevelAmountPerWorld == 0) _galleryLevelAmountPerWorld = count;
  Fill(CurrentLevel());
}

void Gallery::NewPage() {
  GameObject* prefab = _galleryScrollViewPrefab.get();
  RectTransform* holder = _galleryScrollViewHolder.get();
  // Without the prefab or the holder no page is recorded, so _scrolls and _levelsPerWorld can stay
  // empty; both grow together here.
  if (!prefab || !holder) return;
  GameObject* page = engine::Instantiate(prefab, holder);
  _currentScroll = page->GetComponent<RectTransform>();
  _scrolls.push_back(_currentScroll);
  _levelsPerWorld.push_back(0);
  // Grids belong to a page, so the old one is dropped and StartTheme has to make another before
  // cells are added.
  _currentGrid.Reset(nullptr);
}

namespace {

// Where a page's headers and grids go: its scroll view's content, or the page itself.
engine::Transform* PageContent(RectTransform* page) {
  if (!page) return nullptr;
  if (auto* scroll = page->gameObject()->GetComponent<engine::ScrollRect>())
    if (RectTransform* content = scroll->content()) return content;
  return page;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char can hold for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

void Gallery::StartTheme(const std::string& theme) {
  _currentTheme = theme;
  engine::Transform* content = PageContent(_currentScroll.get());
  if (!content) return;
  // Cleared even when no header follows, so that CloseTheme cannot write this theme's count into
  // the previous theme's header.
  _currentSeparation.Reset(nullptr);
  if (_showTheme)
    if (GameObject* prefab = _galleryScrollViewSeparationPrefab.get())
      _currentSeparation = engine::Instantiate(prefab, content);
  if (GameObject* prefab = _galleryGridPrefab.get())
    _currentGrid = engine::Instantiate(prefab, content)->GetComponent<RectTransform>();
}

// Writes the finished theme's header once its number of levels is known, then prepares the
// counters for the next theme. Without headers it returns at once and _levelIndex simply keeps
// growing.
void Gallery::CloseTheme(int p) {
  if (!_showTheme) return;
  const int k = _levelIndex;
  const int c = _completedLevel;
  // _completedLevel is the progress measured from this theme's first level, and n limits it to
  // 0..k. With themes of 9 and progress 12, the first header gets 9/9 and leaves 3, the second
  // gets 3/9 and leaves -6, and the third gets n = 0.
  const int n = c < 0 ? 0 : std::min(k, c);
  if (GameObject* header = _currentSeparation.get()) {
    // _levelCount already includes this theme, so the count appears from the level before the
    // theme's first. For the third theme of 9 the limit is 27 - 9 - 1 = 17: progress 17 shows 0/9,
    // while 16 shows the name alone with the locks.
    const bool counted = n > 0 || p >= _levelCount - _galleryLevelAmountPerTheme - 1;
    std::string text = Upper(_currentTheme);
    if (counted) text += " " + std::to_string(n) + "/" + std::to_string(k);
    if (auto* label = header->GetComponentInChildren<engine::TextLabel>(true)) label->SetText(text);
    if (engine::Transform* locks = header->transform()->Find("Locks")) locks->gameObject()->SetActive(!counted);
  }
  _completedLevel -= k;
  _levelIndex = 0;
}

// Makes everything for progress p in one pass. Levels of the same world, and of the same theme
// within it, must stand together in _levels: a page or grid opens whenever the value differs from
// the previous level's, and earlier ones are not searched.
void Gallery::Fill(int p) {
  _currentWorld = 0;
  _worldOfLevels = 0;
  _currentTheme.clear();
  _levelIndex = 0;
  _completedLevel = p;
  _levelCount = 0;
  _isLastLevelCompleted = false;
  NewPage();
  for (int i = 0; i < static_cast<int>(_levels.size()); ++i) {
    const GalleryLevelScriptable* data = _levels[i].get();
    if (!data) {
      engine::Log::Error("Gallery: level " + std::to_string(i) + " of _levels is missing");
      continue;
    }
    // Covers a first level with no theme name: it equals the cleared _currentTheme, so the theme
    // test below would not give it a grid.
    bool newGrid = _levelIndex == 0 && !_currentGrid;
    if (data->worldIndex != _worldOfLevels) {
      // The old theme is closed before anything new is made, while _currentSeparation still points
      // at its header. With headers on, this also sets _levelIndex to 0, so the theme test below
      // does not close it a second time.
      if (_levelIndex > 0) CloseTheme(p);
      _worldOfLevels = data->worldIndex;
      NewPage();
      // A theme that continues into the next world gets a header and grid of its own on the new
      // page.
      newGrid = true;
    }
    if (data->theme != _currentTheme) {
      if (_levelIndex > 0) CloseTheme(p);
      newGrid = true;
    }
    if (newGrid) StartTheme(data->theme);
    MakeCell(i, *data, p);
    ++_levelIndex;
    if (!_levelsPerWorld.empty()) ++_levelsPerWorld.back();
  }
  // The loop closes a theme only when another begins, so the last one is closed here.
  if (_levelIndex > 0) CloseTheme(p);

  const int pages = static_cast<int>(_scrolls.size());
  // Progress past the last level stays on the last page: with 10 levels per world and 2 pages,
  // progress 25 gives min(2, 1) = 1.
  _currentWorld = std::min(p / _galleryLevelAmountPerWorld, pages - 1);
  PlacePages(0);
  // The page's vertical position shows the progress level.
  const int perWorld = _galleryLevelAmountPerWorld;
  const int perTheme = _galleryLevelAmountPerTheme;
  for (int j = 0; j < pages; ++j) {
    RectTransform* page = _scrolls[j].get();
    auto* scroll = page ? page->gameObject()->GetComponent<engine::ScrollRect>() : nullptr;
    if (!scroll) continue;
    // Progress counted from this page's first level, negative on pages still ahead: with 10 levels
    // per world, progress 12 is 12 on page 0 and 2 on page 1.
    const int a = p - j * perWorld;
    float b;
    // Small themes need their own formula because the other branch divides by perTheme - 2, which
    // is zero for 2. With 10 levels per world, a = 7 gives b = 5 / 5 = 1, and so position 0.
    if (perTheme < 3) {
      b = static_cast<float>(a - 2) / (static_cast<float>(perWorld) * 0.5f);
    } else {
      const float q = static_cast<float>((a / perTheme) / (perTheme - 2));
      if (p < 2) {
        b = q;
      } else {
        const int e = p % perTheme;
        if (e == perTheme - 1) b = q + static_cast<float>(e / perWorld);
        else if (e == 0 || e == 1) b = q - (static_cast<float>(perTheme) * 0.5f - 0.5f) / static_cast<float>(perWorld);
        else b = q;
      }
    }
    scroll->SetVerticalNormalizedPosition(1 - b);
  }
  ShowTitle(_currentWorld);
  ShowPopups(p);
}

// ---------------------------------------------------------------- [cells]

void Gallery::MakeCell(int i, const GalleryLevelScriptable& data, int p) {
  GameObject* prefab = _galleryLevelPrefab.get();
  RectTransform* grid = _currentGrid.get();
  // The number and the completed flag advance before the early return below, so later cells and
  // the theme counts do not depend on whether this cell can be made.
  const int level = _levelCount++;
  const bool previousCompleted = _isLastLevelCompleted;
  // A bonus level counts as completed as soon as progress stands on it, so it does not block the
  // way: with progress 4 on bonus level 4, level 5 opens through previousCompleted.
  const bool completed = SettingsKeys::kLevelCompleted.Get(level) == 1 || (data.isBonus && p == level);
  _isLastLevelCompleted = completed;
  if (!prefab || !grid) return;
  GameObject* object = engine::Instantiate(prefab, grid);
  object->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
  object->transform()->SetLocalRotation(engine::Quaternion::identity());
  object->transform()->SetLocalScale(engine::Vector3(1, 1, 1));
  GalleryLevel* cell = object->GetComponent<GalleryLevel>();
  // Stored even when null, because VideoResult finds a cell by using its level number as the
  // index.
  _instantiatedLevels.emplace_back(cell);
  if (!cell) return;

  const bool isBonus = data.isBonus;
  // A locked cell gets no click handler at all, so LevelClicked does not check the lock again.
  if (!_isLevelLockable || p >= level || previousCompleted)
    if (auto* button = object->GetComponent<engine::Button>())
      button->onClick.Add(this, [this, level, isBonus] { LevelClicked(level, isBonus); });

  Show(cell->openHolder, !completed);
  Show(cell->openBackground, !completed);
  Show(cell->completedHolder, completed);
  Show(cell->completedBackground, completed && !isBonus);
  Show(cell->completedBackgroundBonus, completed && isBonus);
  if (engine::TextLabel* num = cell->numText.get()) num->SetText(std::to_string(i + 1));

  bool lockShown;
  engine::Sprite* picture = data.thumbnailLocked.get();
  if (isBonus) {
    if (completed) picture = data.thumbnailUnlocked.get();
    // A bonus level keeps its lock until completed, whatever the progress; an ordinary one loses
    // it once progress reaches it or the level before is completed.
    lockShown = !completed && _isLevelLockable;
  } else {
    lockShown = _isLevelLockable && p < level && !previousCompleted;
  }
  // Decides only between picture and number: a cell with no thumbnail for its state shows its
  // number instead.
  engine::Sprite* forState = completed ? data.thumbnailUnlocked.get() : data.thumbnailLocked.get();
  if (engine::Image* image = cell->levelSprite.get()) {
    image->SetSprite(picture);
    image->gameObject()->SetActive(forState != nullptr);
  }
  if (engine::TextLabel* num = cell->numText.get()) num->gameObject()->SetActive(forState == nullptr);
  if (engine::Image* lock = cell->lockSprite.get()) lock->gameObject()->SetActive(lockShown);

  const bool bonusUnlocked = SettingsKeys::kBonusLevelUnlocked.Get(level) == 1;
  // Both are hidden first, so whatever the prefab had active does not show; the branches below
  // turn on what applies.
  Show(cell->stars, false);
  Show(cell->rv, false);
  if (completed) {
    if (_showStars && (!isBonus || bonusUnlocked)) cell->ShowStars(SettingsKeys::kLevelScore.Get(level));
    // Only the level that has just ended plays its entrance, and not in a gallery opened shortly
    // after the application starts.
    if (!isBonus && level == GameManager::LevelEnded() - 1 &&
        engine::Time::realtimeSinceStartup() > kPopupDelayAfterStart)
      if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger("appear");
  } else if (!_isLevelLockable && isBonus && !bonusUnlocked) {
    Show(cell->rv, true);
  }
}

void Gallery::LevelClicked(int level, bool isBonus) {
  BaseTemplate::Managers::AdsManagerBase* ads = BaseTemplate::Managers::AdsManagerBase::Instance();
  // Ignores taps while an ad plays or a video result is pending, which also keeps _clickedLevel
  // unchanged until VideoResult reads it.
  if ((ads && ads->isPlayingAd) || _waitingVideo) return;
  if (!isBonus || SettingsKeys::kBonusLevelUnlocked.Get(level) == 1) {
    // The skip covers scenes that precede the levels in the build list: level 4 with a skip of 2
    // loads build index 6.
    const int index = level + _levelAmountToSkip;
    const int scenes = engine::SceneManager::sceneCountInBuildSettings();
    if (index < 0 || index >= scenes) {
      engine::Log::Error("Gallery: level " + std::to_string(level) + " has no scene (build index " +
                         std::to_string(index) + ", the build list has " + std::to_string(scenes) + " scenes)");
      return;
    }
    // Recorded before the load, which replaces this scene.
    GameManager::SetLaunchedLevel(level);
    engine::SceneManager::LoadScene(index);
    return;
  }
  if (!ads) {
    engine::Log::Warning("Gallery: no ad manager in the scene to unlock bonus level " + std::to_string(level));
    return;
  }
  _clickedLevel = level;
  // Taps until the video's result ask for nothing more.
  _waitingVideo = true;
  // The result can arrive after the gallery has gone, so the callback holds a Ref and does nothing
  // when it yields no gallery.
  Ref<Gallery> self(this);
  const bool shown = ads->ShowRV([self](bool success) {
    if (Gallery* g = self.get()) g->VideoResult(success);
  }, kVideoSource);
  // No result is expected when nothing was shown; left set, the flag would make LevelClicked
  // ignore every later tap.
  if (!shown) _waitingVideo = false;
}

// Ends the wait whatever the outcome. A paid video stores the unlock and removes the badge but
// does not start the level; the next tap does, since LevelClicked then finds the stored unlock.
void Gallery::VideoResult(bool success) {
  _waitingVideo = false;
  if (!success || _clickedLevel < 0) return;
  if (_clickedLevel < static_cast<int>(_instantiatedLevels.size()))
    if (GalleryLevel* cell = _instantiatedLevels[_clickedLevel].get()) Show(cell->rv, false);
  SettingsKeys::kBonusLevelUnlocked.Set(_clickedLevel, 1);
  engine::Log::Info("Gallery: bonus level " + std::to_string(_clickedLevel) + " unlocked");
}

void Gallery::Close() {
  const LevelPipelineScriptable* pipeline = _levelPipeline.get();
  if (!pipeline) {
    engine::SceneManager::LoadScene(0);
    return;
  }
  engine::SceneManager::LoadScene(BaseTemplate::AdvancedEntryLoader::GetScenePath(pipeline));
}

// ---------------------------------------------------------------- [pages and swipes]

void Gallery::PlacePages(float shift) {
  for (int j = 0; j < static_cast<int>(_scrolls.size()); ++j) {
    RectTransform* page = _scrolls[j].get();
    if (!page) continue;
    // Anchors are fractions of the holder, so 0.5 is the centre and each page lies one width from
    // the next. With page 1 current, page 2 sits at 1.5; a shift of 0.5 brings it to 1.0 and a
    // shift of 1 to the centre.
    const float x = static_cast<float>(j - _currentWorld) + 0.5f - shift;
    page->SetAnchors(Vector2(x, page->anchorMin().y), Vector2(x, page->anchorMax().y));
    page->SetAnchoredPosition(Vector2(0, 0));
  }
}

void Gallery::ShowTitle(int page) {
  if (engine::TextLabel* title = _galleryTitle.get()) title->SetText(_galleryTitleLabel + std::to_string(page + 1));
  Show(_galleryWorldArrowRight, page + 1 < pageCount());
  Show(_galleryWorldArrowLeft, page > 0);
}

void Gallery::SwitchWorld(int dir) {
  // A slide still running is completed at once, so the new target counts from the page it was
  // heading for and not from the one it left.
  if (_worldSwitching != 0) {
    _currentWorld += _worldSwitching;
    _worldSwitching = 0;
    PlacePages(0);
  }
  const int target = _currentWorld + dir;
  if (dir == 0 || target < 0 || target >= pageCount()) return;
  _worldSwitching = dir;
  _worldSwitchTimer = 0;
  // Cleared until the pointer is released, so one long drag turns one page only.
  _worldSwitchAllowed = false;
  // The title and arrows show the target as soon as the slide starts; nothing updates them when it
  // ends.
  ShowTitle(target);
}

void Gallery::Update() {
  if (_levels.empty()) return;
  const engine::Vector3 pointer = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0)) {
    _touchedPosition = pointer;
  } else if (engine::Input::GetMouseButton(0)) {
    const float dx = pointer.x - _touchedPosition.x;
    const float needed = _galleryWorldSwitchSwipeScreenRatio * static_cast<float>(engine::Screen::width());
    // Dragging left brings the next world. With a ratio of 0.2 on a screen 1000 wide, the pointer
    // must move more than 200 pixels from where it was pressed.
    if (_worldSwitchAllowed && std::abs(dx) > needed) SwitchWorld(dx < 0 ? 1 : -1);
  } else if (engine::Input::GetMouseButtonUp(0)) {
    _worldSwitchAllowed = true;
  }
  if (_worldSwitching == 0) return;
  _worldSwitchTimer += engine::Time::deltaTime();
  if (_worldSwitchTimer >= _galleryWorldSwitchDuration) {
    // Moving the current page by one and dropping the shift gives the same anchors as a full
    // shift, so the slide ends without a jump.
    _currentWorld += _worldSwitching;
    _worldSwitching = 0;
    PlacePages(0);
    return;
  }
  const float t = _galleryWorldSwitchDuration > 0 ? _worldSwitchTimer / _galleryWorldSwitchDuration : 1.0f;
  // Without curve keys the slide is linear.
  const float eased = _galleryWorldSwitchCurve.length() > 0 ? _galleryWorldSwitchCurve.Evaluate(t) : t;
  PlacePages(eased * static_cast<float>(_worldSwitching));
}

// ---------------------------------------------------------------- [popups]

void Gallery::ShowPopups(int p) {
  if (engine::Time::realtimeSinceStartup() <= kPopupDelayAfterStart || p <= 0) return;
  const Ref<GameObject>& popup = _showTheme ? _galleryNewThemeUnlocked : _galleryNewWorldUnlocked;
  const int n = _showTheme ? _galleryLevelAmountPerTheme : _galleryLevelAmountPerWorld;
  // Guards the remainders below against division by zero.
  if (n <= 0) return;
  // LevelEnded is the progress once the level ended: the level that ended is the one before.
  const int ended = GameManager::LevelEnded() - 1;
  // Opens only when the level just ended was the last needed for the next group. For n = 9 that
  // means progress 9 after level 8 ended; with a closing bonus level it is progress 8 after level
  // 7, since the bonus is not required.
  const bool opens = _isLastThemeLevelBonus ? (p % n == n - 1 && ended % n == n - 2) : (p % n == 0 && ended % n == n - 1);
  if (opens) Show(popup, true);
}

void Gallery::ClosePopups() {
  Show(_galleryNewThemeUnlocked, false);
  Show(_galleryNewWorldUnlocked, false);
}
