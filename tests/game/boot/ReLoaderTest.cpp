// The developer reload panel: its row of buttons over the level scenes and what each button does.
#include "game/boot/ReLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/game/support/BootContentFixture.h"
#include "tests/support/TestWorld.h"

using namespace atelier::test;
namespace Prefs = engine::PlayerPrefs;

namespace {

// The order is the order on screen, left to right, and each label is also the name of its button
// object.
const std::vector<std::string> kLabels = {"PREV", "MENU", "RELOAD", "RESET", "NEXT"};

// A boot scene holding the panel and two marker level scenes.
struct PanelScenes {
  // The list order fixes the build indices used below: 0 is the boot scene, 1 and 2 are the level
  // scenes. The scenes are built in code, so no content files are needed.
  explicit PanelScenes() {
    engine::SceneManager::SetBuildList({"scenes/Boot.scene.json", "scenes/Level 1.scene.json", "scenes/Level 2.scene.json"});
    engine::SceneManager::RegisterBuilder("scenes/Boot.scene.json", [](engine::Scene&) {
      engine::GameObject::Create("ReLoader")->AddComponent<ReLoader>();
    });
    for (const char* path : {"scenes/Level 1.scene.json", "scenes/Level 2.scene.json"})
      engine::SceneManager::RegisterBuilder(path, [](engine::Scene&) { engine::GameObject::Create("Marker"); });
  }
};

// Yields null when there is no panel or no such button. It is marked as possibly unused because
// the test for release builds does not call it.
[[maybe_unused]] engine::GameObject* ButtonObject(const std::string& label) {
  ReLoader* reloader = ReLoader::Instance();
  if (!reloader || !reloader->Panel()) return nullptr;
  engine::Transform* t = reloader->Panel()->transform()->Find(label);
  return t ? t->gameObject() : nullptr;
}

}  // namespace

#if defined(ATELIER_DEVELOPMENT) && ATELIER_DEVELOPMENT

// The 600 pixels are split into five buttons of 120, so button i starts at 120 * i. A height of 96
// with the top edge at 104 leaves a gap of 8 below the row.
TEST(ReLoader, FiveButtonsAlongTheBottomOverLevelScenesOnly) {
  TestWorld w;
  PanelScenes scenes;
  engine::Screen::SetSize(600, 1000);
  engine::SceneManager::LoadScene(0);
  w.Frame();
  ReLoader* reloader = ReLoader::Instance();
  ASSERT_NE(reloader, nullptr);
  ASSERT_NE(reloader->Panel(), nullptr);
  EXPECT_FALSE(reloader->Panel()->activeInHierarchy()) << "not over the boot scene";

  // The panel is created only by the boot scene, so the tests load that one first and then move on
  // to a level.
  engine::SceneManager::LoadScene(1);
  w.Frame();
  ASSERT_EQ(ReLoader::Instance(), reloader) << "it survives the load";
  EXPECT_TRUE(reloader->Panel()->activeInHierarchy());
  // Lays the canvas out now, so the rectangles read below belong to the current screen size.
  engine::UISystem::UpdateCanvases();
  for (size_t i = 0; i < kLabels.size(); ++i) {
    engine::GameObject* button = ButtonObject(kLabels[i]);
    ASSERT_NE(button, nullptr) << kLabels[i];
    EXPECT_NE(button->GetComponent<engine::Button>(), nullptr);
    auto* rect = dynamic_cast<engine::RectTransform*>(button->transform());
    ASSERT_NE(rect, nullptr);
    engine::Rect r = rect->screenRect();
    EXPECT_NEAR(r.x, 120.0f * static_cast<float>(i), 0.01f) << kLabels[i];
    EXPECT_NEAR(r.width, 120.0f, 0.01f) << kLabels[i];
    EXPECT_NEAR(r.height, 96.0f, 0.01f) << kLabels[i];
    EXPECT_NEAR(r.y + r.height, 104.0f, 0.01f) << "top edge 104 pixels above the bottom";
    auto* text = button->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), kLabels[i]);
    EXPECT_EQ(text->fontSize(), 32);
  }
  // The row follows the screen size.
  engine::Screen::SetSize(1000, 2000);
  w.Frame();
  engine::UISystem::UpdateCanvases();
  engine::Rect next = dynamic_cast<engine::RectTransform*>(ButtonObject("NEXT")->transform())->screenRect();
  // NEXT is the fifth button, so it starts at 4 * 200 = 800. Only the widths follow the screen;
  // the height stays 96.
  EXPECT_NEAR(next.x, 800.0f, 0.01f);
  EXPECT_NEAR(next.height, 96.0f, 0.01f);
}

// Each caption is judged by itself: one that fits its button keeps size 32 even when its neighbour
// has to shrink.
TEST(ReLoader, OnANarrowScreenOnlyCaptionsThatWouldRunIntoTheirNeighboursShrink) {
  TestWorld w;
  PanelScenes scenes;
  engine::Screen::SetSize(540, 960);
  engine::SceneManager::LoadScene(0);
  w.Frame();
  engine::SceneManager::LoadScene(1);
  w.Frame();
  ASSERT_NE(ReLoader::Instance(), nullptr);
  // The button width less 8 pixels, here 108 - 8 = 100.
  const float room = 540.0f / 5 - 8;
  for (const std::string& label : kLabels) {
    engine::GameObject* button = ButtonObject(label);
    ASSERT_NE(button, nullptr) << label;
    auto* text = button->GetComponentInChildren<engine::Text>();
    ASSERT_NE(text, nullptr);
    const float width = engine::UISystem::MeasureText(*text, -1).x;
    EXPECT_LE(width, room) << label;
    if (label == "PREV" || label == "MENU" || label == "NEXT") {
      EXPECT_EQ(text->fontSize(), 32) << label;
    }
  }
  EXPECT_LT(ButtonObject("RELOAD")->GetComponentInChildren<engine::Text>()->fontSize(), 32);
  // Back on a wide screen every caption is 32 again.
  engine::Screen::SetSize(1080, 1920);
  // The captions are sized again in the course of a frame, so one has to run after the screen
  // changes.
  w.Frame();
  EXPECT_EQ(ButtonObject("RELOAD")->GetComponentInChildren<engine::Text>()->fontSize(), 32);
}

// Every button but RELOAD goes through the boot scene, which picks the level from the stored
// progress. PREV stops at level 0, and RESET also clears other preferences, for which "Currency"
// stands here.
TEST(ReLoader, ButtonActions) {
  struct Case {
    std::string button;
    int levelBefore;
    int levelAfter;
    std::string scene;  // loaded after the press
  };
  const std::vector<Case> cases = {
      {"PREV", 3, 2, "Boot"}, {"PREV", 0, 0, "Boot"}, {"MENU", 3, 3, "Boot"},
      {"NEXT", 3, 4, "Boot"}, {"RESET", 3, 0, "Boot"}, {"RELOAD", 3, 3, "Level 2"},
  };
  for (const Case& c : cases) {
    TestWorld w;
    PanelScenes scenes;
    Prefs::SetInt("LEVEL_ID", c.levelBefore);
    Prefs::SetInt("Currency", 500);
    engine::SceneManager::LoadScene(0);
    engine::SceneManager::LoadScene(2);
    w.Frame();
    // RELOAD ends in a scene of the same name, so only the scene object can show that it was
    // loaded anew.
    engine::Scene* before = engine::SceneManager::GetActiveScene();
    engine::GameObject* button = ButtonObject(c.button);
    ASSERT_NE(button, nullptr) << c.button;
    button->GetComponent<engine::Button>()->Press();
    w.Frame();
    EXPECT_EQ(ActiveSceneName(), c.scene) << c.button;
    EXPECT_NE(engine::SceneManager::GetActiveScene(), before) << c.button << ": a fresh load";
    // The default of -1 tells a stored level 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("LEVEL_ID", -1), c.levelAfter) << c.button << " from " << c.levelBefore;
    EXPECT_EQ(Prefs::HasKey("Currency"), c.button != "RESET") << c.button;
  }
}

// At a width of 500 NEXT covers 400 to 500 across and 8 to 104 upwards, so its middle is (450,
// 56). No level is stored at first, which counts as 0, so one tap stores 1.
TEST(ReLoader, ATapOnNextGoesThroughTheEventSystem) {
  TestWorld w;
  PanelScenes scenes;
  engine::Screen::SetSize(500, 1000);
  engine::SceneManager::LoadScene(0);
  engine::SceneManager::LoadScene(1);
  w.Frame();
  // The middle of NEXT, the fifth button.
  engine::InputEvents::PointerDown({450, 56});
  engine::InputEvents::PointerUp(0);
  // The tap is only queued above; it takes frames to deliver it and to load the boot scene.
  w.Frames(3);
  EXPECT_EQ(Prefs::GetInt("LEVEL_ID", -1), 1);
  EXPECT_EQ(ActiveSceneName(), "Boot");
}

// Each entry into the boot scene builds another ReLoader while the first one lives on across
// loads. The newcomer has to give way, so that Instance() stays the same object and the buttons
// are not doubled.
TEST(ReLoader, TheBootSceneEnteredAgainKeepsOnePanel) {
  TestWorld w;
  PanelScenes scenes;
  engine::SceneManager::LoadScene(0);
  ReLoader* first = ReLoader::Instance();
  engine::SceneManager::LoadScene(1);
  engine::SceneManager::LoadScene(0);
  // The count is taken after a frame, by which time the surplus panel must be gone.
  w.Frame();
  EXPECT_EQ(ReLoader::Instance(), first);
  EXPECT_EQ(engine::FindObjectsOfType<ReLoader>().size(), 1u);
}

#else

// The component may still sit in the boot scene of a release build, so it must be harmless there:
// it creates no panel, and Panel() stays null.
TEST(ReLoader, ReleaseBuildsDrawNothing) {
  TestWorld w;
  auto* reloader = w.Object("ReLoader")->AddComponent<ReLoader>();
  EXPECT_EQ(reloader->Panel(), nullptr);
}

#endif
