/*
 * Drives the end screens of a loaded level from a test. The constructor stores the starting values
 * and loads the scene, Play must come next to reach GAME, and Win then ends the level and brings
 * up the success screen. Frames pass through Run, which also records the stored currency, so a
 * payment made while a helper waits is noted too. Taps and text checks go through Find, which
 * looks an object up again for each call.
 */
#include "tests/game/screens/SuccessScreenFixture.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/leveling/ILevelingManager.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/ClothUnlockView.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/RunProgram.h"

namespace atelier::test {

using BaseTemplate::Utils::GameState;

EndScreens::EndScreens(TestWorld& world, int level, int coins) : _world(world) {
  ResetGameFlags();
  ClothUnlockView::isLocked = false;
  engine::ContentDir::SetCurrent(GameContentDir());
  engine::Screen::SetSize(540, 960);
  // The settings are stored before the load, so the scene already finds this level and these coins
  // when it starts.
  SettingsKeys::kFirstLoad.Set(1);
  SettingsKeys::kCurrency.Set(coins);
  SettingsKeys::kLevelId.Set(level);
  EXPECT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) << world.log().Dump();
  Note();
}

EndScreens::~EndScreens() {
  // Without this flag an untouched fixture would write its empty _bonusScenes over the pipeline's
  // real list.
  if (_bonusScenesTaken)
    if (auto* leveling = engine::FindObjectOfType<BaseTemplate::Leveling::ILevelingManager>())
      if (LevelPipelineScriptable* pipeline = leveling->GetLevelPipeline()) pipeline->BonusScenes = _bonusScenes;
  ResetGameFlags();
}

void EndScreens::WithoutBonusScenes() {
  auto* leveling = engine::FindObjectOfType<BaseTemplate::Leveling::ILevelingManager>();
  LevelPipelineScriptable* pipeline = leveling ? leveling->GetLevelPipeline() : nullptr;
  ASSERT_NE(pipeline, nullptr);
  _bonusScenes = pipeline->BonusScenes;
  _bonusScenesTaken = true;
  pipeline->BonusScenes.clear();
  // Clearing the list changes the pipeline alone; the view already in the scene has to drop its
  // alternative panel separately.
  if (CustomSuccessView* view = success()) view->UseAlternativeSecondScreen(nullptr);
}

CustomGameManager* EndScreens::game() const { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }
CustomSuccessView* EndScreens::success() const { return engine::FindObjectOfType<CustomSuccessView>(); }
BaseTemplate::UI::CustomizableFailureView* EndScreens::failure() const {
  return engine::FindObjectOfType<BaseTemplate::UI::CustomizableFailureView>();
}
GlobalStateManager* EndScreens::states() const { return GlobalStateManager::Instance(); }
int EndScreens::currency() const { return SettingsKeys::kCurrency.Get(); }

void EndScreens::Note() {
  const int now = currency();
  // Compares with the latest entry only: 200, 200, 320 is kept as {200, 320}, and a later return
  // to 200 would be added again.
  if (_currencies.empty() || _currencies.back() != now) _currencies.push_back(now);
}

void EndScreens::Run(float seconds) {
  // Rounds to the nearest frame: 0.1 s gives 6, and 1/60 s gives 1 even if the float product falls
  // just under 1.
  const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
  for (int i = 0; i < frames; ++i) {
    _world.Frame();
    Note();
  }
}

void EndScreens::Play() {
  Run(0.2f);
  states()->ChangeGameState(GameState::GAME);
  ASSERT_TRUE(RunUntil([] { return CustomGameManager::isGameOn; })) << "the intro ends";
}

void EndScreens::Win(const std::function<void()>& atEndLevel) {
  ASSERT_NE(success(), nullptr);
  game()->EndLevel();
  success()->EndLevel();
  if (atEndLevel) atEndLevel();
  Run(0.1f);
  game()->FinishEndLevel();
}

engine::Transform* EndScreens::Find(const std::string& path) const {
  for (engine::Canvas* canvas : _world.engine().FindObjectsOfType<engine::Canvas>(true))
    if (engine::Transform* found = canvas->transform()->Find(path)) return found;
  return nullptr;
}

bool EndScreens::Active(const std::string& path) const {
  engine::Transform* t = Find(path);
  return t && t->gameObject()->activeInHierarchy();
}

void EndScreens::Tap(const std::string& path) {
  auto* rect = dynamic_cast<engine::RectTransform*>(Find(path));
  ASSERT_NE(rect, nullptr) << path;
  engine::InputEvents::PointerDown(rect->screenRect().center(), 0);
  // One frame between press and release lets the input be handled as two separate events.
  Run(1.0f / 60.0f);
  engine::InputEvents::PointerUp(0);
  Run(1.0f / 60.0f);
}

std::string EndScreens::TextOf(const std::string& path) const {
  engine::Transform* t = Find(path);
  auto* label = t ? t->gameObject()->GetComponent<engine::TextLabel>() : nullptr;
  // A missing label yields a text naming the path, so a failed comparison tells which object was
  // absent.
  return label ? label->text() : "<no label at " + path + ">";
}

}  // namespace atelier::test
