// The gallery of the game's content (scenes/Gallery.scene.json): cells, stars and looks from the
// stored progress, pages swiped by the finger, a bonus level unlocked by one video however often
// it is tapped, a level launched from a cell that keeps the progress through the scene load and
// its end, a level without a scene, popups, and an empty list.
#include "game/screens/Gallery.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/AdMediation.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/persistent/SettingsKeys.h"
#include "game/state/GameManager.h"
#include "game/state/GlobalStateManager.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using BaseTemplate::Utils::GameState;
namespace Prefs = engine::PlayerPrefs;

class GalleryScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameFlags();
    engine::ContentDir::SetCurrent(GameContentDir());
    engine::AdMediation::SetPolicy(engine::AdsPolicy::Complete);
  }
  void Open() {
    ASSERT_TRUE(Gallery::Open()) << w.log().Dump();
    w.Frame();
    gallery = engine::FindObjectOfType<Gallery>();
    ASSERT_TRUE(gallery);
  }
  GalleryLevel* Cell(int i) const { return gallery->cells().at(i).get(); }
  static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->activeInHierarchy(); }
  std::string Title() const { return gallery->_galleryTitle->text(); }
  void Swipe(float fromX, float toX) {
    engine::InputEvents::PointerDown({fromX, 500}, 0);
    w.Frame();
    for (int i = 1; i <= 4; ++i) {
      engine::InputEvents::PointerMove({fromX + (toX - fromX) * i / 4.0f, 500}, 0);
      w.Frame();
    }
    engine::InputEvents::PointerUp(0);
    w.Seconds(0.5f);  // the switch runs its course
  }
  void Tap(engine::GameObject* target) {
    auto* rect = target->GetComponent<engine::RectTransform>();
    engine::InputEvents::PointerDown(rect->screenRect().center(), 0);
    w.Frame();
    engine::InputEvents::PointerUp(0);
    w.Frame();
  }
  // Rewarded videos load a little after the start.
  bool FramesUntilVideo() {
    for (int i = 0; i < 600 && !engine::AdMediation::IsRewardedVideoAvailable(); ++i) w.Frame();
    return engine::AdMediation::IsRewardedVideoAvailable();
  }
  TestWorld w;
  Gallery* gallery = nullptr;
};

}  // namespace

TEST_F(GalleryScene, CellsShowTheProgressStarsAndTheLockedBonusLevel) {
  SettingsKeys::kLevelId.Set(1);
  SettingsKeys::kLevelCompleted.Set(0, 1);
  SettingsKeys::kLevelScore.Set(0, 2);
  Open();
  ASSERT_EQ(gallery->cells().size(), 17u);
  EXPECT_EQ(gallery->pageCount(), 4);
  EXPECT_EQ(gallery->currentPage(), 0);  // 1 div 5 levels per world
  EXPECT_EQ(Title(), "GALLERY 1");
  EXPECT_TRUE(Shown(gallery->_galleryWorldArrowRight));
  EXPECT_FALSE(Shown(gallery->_galleryWorldArrowLeft));

  GalleryLevel* done = Cell(0);
  EXPECT_TRUE(Shown(done->completedHolder));
  EXPECT_FALSE(Shown(done->openHolder));
  EXPECT_TRUE(Shown(done->stars));
  EXPECT_TRUE(Shown(done->star1Full));
  EXPECT_TRUE(Shown(done->star2Full));
  EXPECT_FALSE(Shown(done->star3Full));
  EXPECT_EQ(done->numText->text(), "1");

  GalleryLevel* next = Cell(1);  // the progress level: open, no lock
  EXPECT_TRUE(Shown(next->openHolder));
  EXPECT_FALSE(next->lockSprite->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(next->stars));

  GalleryLevel* bonus = Cell(13);  // on the Garden page, behind its video badge (levels are not lockable)
  EXPECT_TRUE(bonus->rv->activeSelf());
  EXPECT_FALSE(bonus->lockSprite->gameObject()->activeSelf());
  EXPECT_FALSE(bonus->completedHolder->activeSelf());

  // The theme headers count the completed levels.
  std::vector<std::string> headers;
  for (engine::TextLabel* t : w.engine().FindObjectsOfType<engine::TextLabel>())
    if (t->gameObject()->name() == "Label") headers.push_back(t->text());
  EXPECT_EQ(headers, (std::vector<std::string>{"STUDIO 1/5", "RUNWAY", "GARDEN", "STUDIO ENCORE"}));
}

TEST_F(GalleryScene, StoredScoresOfAnySizeShowNoneToThreeStarsAndOnlyOneUnlocksABonusLevel) {
  // Values the game never writes: a negative or huge score, an unlock flag other than 1.
  SettingsKeys::kLevelId.Set(1);
  SettingsKeys::kLevelCompleted.Set(0, 1);
  SettingsKeys::kLevelCompleted.Set(1, 1);
  SettingsKeys::kLevelScore.Set(0, -5);
  SettingsKeys::kLevelScore.Set(1, 2147483647);
  SettingsKeys::kBonusLevelUnlocked.Set(13, 2);
  Open();
  ASSERT_GT(gallery->cells().size(), 13u);
  GalleryLevel* low = Cell(0);
  EXPECT_TRUE(Shown(low->stars));
  EXPECT_FALSE(Shown(low->star1Full));
  EXPECT_FALSE(Shown(low->star2Full));
  EXPECT_FALSE(Shown(low->star3Full));
  GalleryLevel* high = Cell(1);
  EXPECT_TRUE(Shown(high->star1Full));
  EXPECT_TRUE(Shown(high->star2Full));
  EXPECT_TRUE(Shown(high->star3Full));
  EXPECT_TRUE(Cell(13)->rv->activeSelf());  // still behind its video
  EXPECT_FALSE(w.log().Has(engine::LogLevel::Error, "")) << w.log().Dump();
}

TEST_F(GalleryScene, SwipesMoveOnePageAndStopAtTheEnds) {
  Open();
  ASSERT_EQ(gallery->pageCount(), 4);
  Swipe(100, 450);  // dragging right on the first page: nothing before it
  EXPECT_EQ(gallery->currentPage(), 0);
  Swipe(450, 100);  // dragging left: the next page
  EXPECT_EQ(gallery->currentPage(), 1);
  EXPECT_EQ(Title(), "GALLERY 2");
  EXPECT_TRUE(Shown(gallery->_galleryWorldArrowLeft));
  EXPECT_TRUE(Shown(gallery->_galleryWorldArrowRight));
  Swipe(450, 100);
  Swipe(450, 100);
  EXPECT_EQ(gallery->currentPage(), 3);
  EXPECT_EQ(Title(), "GALLERY 4");
  EXPECT_FALSE(Shown(gallery->_galleryWorldArrowRight));
  auto* page = gallery->_galleryScrollViewHolder->transform()->GetChild(3)->gameObject()->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(page->anchorMin().x, 0.5f);
  Swipe(450, 100);  // past the last page: nothing
  EXPECT_EQ(gallery->currentPage(), 3);
  // A drag shorter than a fifth of the screen width switches nothing.
  Swipe(300, 250);
  EXPECT_EQ(gallery->currentPage(), 3);
  gallery->PreviousWorld();
  w.Seconds(0.5f);
  EXPECT_EQ(gallery->currentPage(), 2);
}

TEST_F(GalleryScene, ABonusLevelIsUnlockedByOneVideoHoweverOftenItIsTapped) {
  Open();
  ASSERT_TRUE(FramesUntilVideo());
  GalleryLevel* bonus = Cell(13);
  auto* button = bonus->gameObject()->GetComponent<engine::Button>();
  ASSERT_TRUE(button);
  button->Press();
  button->Press();  // a double tap
  EXPECT_TRUE(gallery->waitingForVideo());
  button->Press();  // and another while the video plays
  w.Seconds(7);     // a rewarded video pays once watched for 5 s
  EXPECT_EQ(SettingsKeys::kRvSeen.Get(), 1);
  EXPECT_EQ(SettingsKeys::kBonusLevelUnlocked.Get(13), 1);
  EXPECT_FALSE(bonus->rv->activeSelf());
  EXPECT_FALSE(gallery->waitingForVideo());
  EXPECT_TRUE(w.log().Has("Gallery: bonus level 13 unlocked"));
}

TEST_F(GalleryScene, AVideoThatDoesNotPayUnlocksNothing) {
  engine::AdMediation::SetPolicy(engine::AdsPolicy::Skip);
  Open();
  ASSERT_TRUE(FramesUntilVideo());
  Cell(13)->gameObject()->GetComponent<engine::Button>()->Press();
  w.Seconds(7);
  EXPECT_EQ(SettingsKeys::kBonusLevelUnlocked.Get(13), 0);
  EXPECT_TRUE(Cell(13)->rv->activeSelf());
  EXPECT_FALSE(gallery->waitingForVideo());  // the next tap may ask again
  EXPECT_EQ(SettingsKeys::kRvSeen.Get(), 1);
}

TEST_F(GalleryScene, ALaunchedLevelSurvivesTheSceneLoadAndLeavesTheProgressAlone) {
  SettingsKeys::kLevelId.Set(2);
  SettingsKeys::kLevelCompleted.Set(0, 1);
  SettingsKeys::kLevelCompleted.Set(1, 1);
  Open();
  Tap(Cell(0)->gameObject());  // Tutorial 1, build index 0 + 1
  w.Frame();
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Tutorial 1") << w.log().Dump();
  EXPECT_EQ(GameManager::LaunchedLevel(), 0);
  GlobalStateManager* states = GlobalStateManager::Instance();
  ASSERT_TRUE(states && GameManager::Instance());
  states->ChangeGameState(GameState::GAME);
  states->ChangeGameState(GameState::SUCCESS);
  EXPECT_EQ(SettingsKeys::kLevelId.Get(), 2);  // the progress did not move
  EXPECT_EQ(SettingsKeys::kLevelCompleted.Get(0), 1);
  EXPECT_EQ(GameManager::LaunchedLevel(), -1);  // used: the next level is the progress again
  EXPECT_EQ(GameManager::LevelEnded(), 2);
}

TEST_F(GalleryScene, ALevelWithoutASceneIsLoggedAndIgnored) {
  Open();
  gallery->_levelAmountToSkip = 100;
  gallery->LevelClicked(0, false);
  w.Frame();
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "Gallery: level 0 has no scene (build index 100, the build list has"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Gallery");
  EXPECT_EQ(GameManager::LaunchedLevel(), -1);
}

TEST_F(GalleryScene, TheNewThemePopupWaitsForTheFirstSecondsOfTheGame) {
  // The level just finished (LevelEnded is the progress after it: 4) leaves one level of the
  // first theme of five, its last.
  SettingsKeys::kLevelId.Set(4);
  GameManager::SetLevelEnded(4);
  Open();
  EXPECT_FALSE(Shown(gallery->_galleryNewThemeUnlocked));  // within 5 s of the start
  w.Seconds(6);
  Open();
  EXPECT_TRUE(Shown(gallery->_galleryNewThemeUnlocked));
  gallery->ClosePopups();
  EXPECT_FALSE(Shown(gallery->_galleryNewThemeUnlocked));
}

TEST(GalleryEmpty, AnEmptyListLeavesTheScreenAloneAndIgnoresInput) {
  TestWorld w;
  engine::RectTransform* holder = engine::EnsureRectTransform(w.Object("Holder"));
  auto* gallery = w.Object("Gallery")->AddComponent<Gallery>();
  gallery->_galleryScrollViewHolder = holder;
  w.Frame();
  engine::InputEvents::PointerDown({100, 100}, 0);
  w.Frame();
  engine::InputEvents::PointerMove({500, 100}, 0);
  w.Frame();
  engine::InputEvents::PointerUp(0);
  w.Frame();
  gallery->SwitchWorld(1);
  EXPECT_EQ(gallery->pageCount(), 0);
  EXPECT_EQ(holder->transform()->childCount(), 0);
}

}  // namespace atelier::test
