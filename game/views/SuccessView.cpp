/*
 * The success screen's way out of a level. The button and the optional delayed call both reach
 * Continue, which asks the leveling manager for its pipeline and then either reloads the current
 * scene or loads the one the pipeline maps to. _onContinue lets only the first successful request
 * through.
 */
#include "game/views/SuccessView.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/boot/AdvancedEntryLoader.h"
#include "game/state/GameManager.h"
#include "game/leveling/ILevelingManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/views/ViewReflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(SuccessView) {
  ReflectViewFields(b);
  b.Field("_timed", &SuccessView::_timed)
      .Field("_duration", &SuccessView::_duration)
      .Method("OnContinueButton", &SuccessView::OnContinueButton);
}

void SuccessView::Init() {
  View::Init();
  m_GameManager = GameManager::Instance();
}

GameManager* SuccessView::Manager() {
  if (!m_GameManager) m_GameManager = GameManager::Instance();
  return m_GameManager.get();
}

// Cancelling first leaves one pending call, timed from the latest Show.
void SuccessView::Show(bool isInstant) {
  if (_timed) {
    CancelInvoke("OnContinueButton");
    Invoke("OnContinueButton", _duration);
  }
  View::Show(isInstant);
}

void SuccessView::OnContinueButton() { Continue(); }

void SuccessView::Continue() {
  // Logs the flag as it stood before this call, so the first continue prints "False".
  engine::Log::Info(std::string("Succes view : Continue !") + (_onContinue ? "True" : "False"));
  CancelInvoke("OnContinueButton");
  if (_onContinue) return;

  auto* leveling = engine::FindObjectOfType<Leveling::ILevelingManager>();
  LevelPipelineScriptable* vars = leveling ? leveling->GetLevelPipeline() : nullptr;
  if (!vars) {
    engine::Log::Error("Succes view : no level pipeline to continue with (no leveling manager, or its variables "
                       "have no LevelPipeline)");
    return;
  }
  // Set only once a pipeline is found, so a failed lookup leaves continue usable for another try.
  // It is set before the load starts, so a second press meanwhile returns early.
  _onContinue = true;
  if (vars->ReloadSameScene) {
    if (GameManager* game = Manager()) game->ReloadScene(false);
    else engine::Log::Error("Succes view : no game manager to reload the scene");
  } else {
    engine::SceneManager::LoadScene(AdvancedEntryLoader::GetScenePath(vars));
  }
}

}  // namespace BaseTemplate::UI
