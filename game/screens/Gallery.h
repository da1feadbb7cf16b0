#pragma once
// The gallery: a level-select screen in a scene of its own (scenes/Gallery.scene.json, reached with
// Gallery::Open from the main menu's levels button). Every level of a designer list is a cell in
// grids grouped by theme, one horizontally swiped page per world, with stars from "LevelScore",
// completed and locked looks, bonus levels unlocked by a rewarded video of the framework ad manager
// ("BonusLevelUnlocked_" + level), and a popup when a new theme or world opens. Tapping a playable
// cell loads that level's scene (build index level + _levelAmountToSkip) with the game manager's
// process-wide LaunchedLevel set, so the level's end marks it and leaves the progress alone.
//
// Sections: [start and fill] [pages and swipes] [cells] [popups]
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "game/screens/GalleryLevel.h"
#include "game/screens/GalleryLevelScriptable.h"

namespace engine {
class GameObject;
class RectTransform;
class TextLabel;
}  // namespace engine

class LevelPipelineScriptable;

class Gallery : public engine::Component {
  ATELIER_OBJECT(Gallery, engine::Component)
 public:
  static constexpr const char* kScenePath = "scenes/Gallery.scene.json";
  static constexpr const char* kVideoSource = "GalleryUnlockLevel";
  // Popups and the "appear" of the level just finished wait until the game has run this long.
  static constexpr float kPopupDelayAfterStart = 5.0f;

  // Loads the gallery's scene (the main menu's levels button).
  static bool Open();

  void Start() override;
  void Update() override;

  // Pages: +1 to the right, -1 to the left; nothing past the first or last page.
  void SwitchWorld(int dir);
  void NextWorld() { SwitchWorld(1); }
  void PreviousWorld() { SwitchWorld(-1); }
  void LevelClicked(int level, bool isBonus);
  // Back to the level of the stored progress.
  void Close();
  void ClosePopups();

  int currentPage() const { return _currentWorld; }
  int pageCount() const { return static_cast<int>(_scrolls.size()); }
  const std::vector<engine::Ref<GalleryLevel>>& cells() const { return _instantiatedLevels; }
  bool waitingForVideo() const { return _waitingVideo; }

  // ---- [designer fields]
  std::vector<engine::Ref<GalleryLevelScriptable>> _levels;
  int _levelAmountToSkip = 1;
  bool _isLevelLockable = true;
  bool _showTheme = true;
  bool _isLastThemeLevelBonus = true;
  bool _showStars = true;
  int _galleryWorldAmount = 0;
  int _galleryLevelAmountPerTheme = 0;
  int _galleryLevelAmountPerWorld = 0;
  engine::Ref<engine::TextLabel> _galleryTitle;
  std::string _galleryTitleLabel = "GALLERY ";
  engine::Ref<engine::GameObject> _galleryWorldArrowRight;
  engine::Ref<engine::GameObject> _galleryWorldArrowLeft;
  float _galleryWorldSwitchSwipeScreenRatio = 0.2f;
  float _galleryWorldSwitchDuration = 0.3f;
  engine::AnimationCurve _galleryWorldSwitchCurve;
  engine::Ref<engine::RectTransform> _galleryScrollViewHolder;
  engine::Ref<engine::GameObject> _galleryScrollViewPrefab;
  engine::Ref<engine::GameObject> _galleryScrollViewSeparationPrefab;
  engine::Ref<engine::GameObject> _galleryGridPrefab;
  engine::Ref<engine::GameObject> _galleryLevelPrefab;
  engine::Ref<engine::GameObject> _galleryNewThemeUnlocked;
  engine::Ref<engine::GameObject> _galleryNewWorldUnlocked;
  // Where Close goes: the scene of the stored progress in this pipeline.
  engine::Ref<LevelPipelineScriptable> _levelPipeline;

 private:
  int CurrentLevel() const;
  void Fill(int p);
  void NewPage();
  void StartTheme(const std::string& theme);
  void CloseTheme(int p);
  void MakeCell(int i, const GalleryLevelScriptable& data, int p);
  void PlacePages(float shift);
  void ShowTitle(int page);
  void ShowPopups(int p);
  void VideoResult(bool success);
  static void Show(const engine::Ref<engine::GameObject>& object, bool shown);

  int _currentWorld = 0;
  int _worldOfLevels = 0;  // the world of the page being filled
  std::string _currentTheme;
  int _levelIndex = 0;
  int _completedLevel = 0;
  int _levelCount = 0;
  engine::Ref<engine::RectTransform> _currentScroll;
  engine::Ref<engine::GameObject> _currentSeparation;
  engine::Ref<engine::RectTransform> _currentGrid;
  bool _isLastLevelCompleted = false;
  std::vector<engine::Ref<engine::RectTransform>> _scrolls;
  std::vector<int> _levelsPerWorld;
  std::vector<engine::Ref<GalleryLevel>> _instantiatedLevels;
  engine::Vector3 _touchedPosition;
  bool _worldSwitchAllowed = true;
  int _worldSwitching = 0;
  float _worldSwitchTimer = 0;
  int _clickedLevel = -1;
  bool _waitingVideo = false;
};
