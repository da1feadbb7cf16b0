/*
 * Carries the bonus offer from a hidden panel to the load of the bonus scene. Start hands the
 * panel to the success view above it, Show reveals it and hooks up the button, and a click asks
 * the ad manager for a video. The result arrives in RVCallback, which picks the scene, records it
 * as played and loads it. The level arithmetic sits in static functions that take the pipeline and
 * level as arguments.
 */
#include "game/screens/AlternativeSecondWinScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/leveling/ILevelingManager.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/AdsManagerBase.h"
#include "game/state/GameManager.h"
#include "game/views/CustomizableSuccesView.h"

ATELIER_REFLECT(AlternativeSecondWinScreen) {
  b.Field("PlayRVButton", &AlternativeSecondWinScreen::PlayRVButton)
      .Field("_group", &AlternativeSecondWinScreen::_group)
      .Field("_fadeDuration", &AlternativeSecondWinScreen::_fadeDuration)
      .Method("Show", &AlternativeSecondWinScreen::Show)
      .Method("PlayRVButtonCallback", &AlternativeSecondWinScreen::PlayRVButtonCallback);
}

namespace {

// Looked up afresh on each call; null when the scene has no leveling manager, so callers check it.
LevelPipelineScriptable* ScenePipeline() {
  auto* leveling = engine::FindObjectOfType<BaseTemplate::Leveling::ILevelingManager>();
  return leveling ? leveling->GetLevelPipeline() : nullptr;
}

}  // namespace

std::string AlternativeSecondWinScreen::BonusScenePathFor(const LevelPipelineScriptable& pipeline, int level) {
  const int step = pipeline.BonusSceneOccurenceStep;
  // Integer division gives a run of levels the same index: with a step of 5, levels 6 to 10 all
  // give 1. A step of 0 gives index 0 instead of a division by zero.
  int index = step != 0 ? (level - 1) / step : 0;
  if (step != 0 && (level + 4) % step == 0 && pipeline.AreAllBonusScenesPlayed())
    index += static_cast<int>(pipeline.BonusScenes.size()) / 2;
  return pipeline.GetBonusScenePath(index);
}

bool AlternativeSecondWinScreen::IsOfferedAt(const LevelPipelineScriptable& pipeline, int level, bool bonusLevel) {
  const int step = pipeline.BonusSceneOccurenceStep;
  // The step is tested before the modulo, which must not divide by 0, and level 0 is ruled out
  // because 0 % step is 0. With a step of 5, levels 5 and 10 pass and 7 does not.
  return !pipeline.BonusScenes.empty() && !bonusLevel && step > 0 && level > 0 && level % step == 0;
}

bool AlternativeSecondWinScreen::IsOfferedNow() const {
  LevelPipelineScriptable* pipeline = ScenePipeline();
  GameManager* game = GameManager::Instance();
  if (!pipeline || !game) return false;
  // RVCallback subtracts the same offset; change both together, or the offer and the scene picked
  // would count levels differently.
  return IsOfferedAt(*pipeline, game->CurrentLevel() - SettingsKeys::kBonusOffset.Get(), game->IsBonusLevel());
}

engine::CanvasGroup* AlternativeSecondWinScreen::Group() {
  if (!_group) _group.Reset(GetComponent<engine::CanvasGroup>());
  return _group.get();
}

void AlternativeSecondWinScreen::Awake() {
  // An alpha of 0 only hides the panel; the other two settings keep it from taking clicks meant
  // for what lies beneath.
  if (engine::CanvasGroup* group = Group()) {
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    group->SetAlpha(0);
  }
}

void AlternativeSecondWinScreen::Start() {
  LevelPipelineScriptable* pipeline = ScenePipeline();
  if (!pipeline || pipeline->BonusScenes.empty()) return;
  if (auto* view = GetComponentInParent<BaseTemplate::UI::CustomizableSuccesView>()) view->UseAlternativeSecondScreen(this);
}

void AlternativeSecondWinScreen::OnDestroy() {
  // The click handler holds a raw `this`, so it must not outlive the component.
  if (engine::Button* button = PlayRVButton.get()) button->onClick.Remove(this);
}

void AlternativeSecondWinScreen::Show() {
  // A repeated Show must not add a second handler, or one click would run the callback twice.
  if (engine::Button* button = PlayRVButton.get(); button && !_listening) {
    button->onClick.Add(this, [this] { PlayRVButtonCallback(); });
    _listening = true;
  }
  engine::CanvasGroup* group = Group();
  if (!group) return;
  group->SetInteractable(true);
  group->SetBlocksRaycasts(true);
  engine::Tween::Fade(group, 1, kFadeIn);
}

void AlternativeSecondWinScreen::PlayRVButtonCallback() {
  if (_done) return;
  auto* ads = BaseTemplate::Managers::AdsManagerBase::Instance();
  if (!ads) {
    engine::Log::Error("AlternativeSecondWinScreen: no framework ad manager in the scene (the Ads object of the level spine)");
    return;
  }
  // The result can come after the screen is gone, so the callback holds a Ref and checks it
  // instead of using `this`.
  engine::Ref<AlternativeSecondWinScreen> self(this);
  if (ads->ShowRV([self](bool success) {
        if (AlternativeSecondWinScreen* screen = self.get()) screen->RVCallback(success);
      }, kSource))
    _done = true;
}

void AlternativeSecondWinScreen::RVCallback(bool success) {
  if (!success) return;
  LevelPipelineScriptable* pipeline = ScenePipeline();
  GameManager* game = GameManager::Instance();
  if (!pipeline || !game) {
    engine::Log::Error("AlternativeSecondWinScreen: no level pipeline or game manager to pick the bonus level");
    return;
  }
  const std::string path = BonusScenePathFor(*pipeline, game->CurrentLevel() - SettingsKeys::kBonusOffset.Get());
  if (path.empty()) {
    engine::Log::Error("AlternativeSecondWinScreen: the level pipeline has no bonus scene to load");
    return;
  }
  // Recorded before the load is requested, so the record does not depend on this component
  // outliving the scene change.
  SettingsKeys::kBonusScenePlayed.Set(path, 1);
  engine::SceneManager::LoadScene(path);
}
