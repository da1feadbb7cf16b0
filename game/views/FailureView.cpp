/*
 * The failure screen's continue logic: showing the view can arm a delayed call, and both that call
 * and the button end in OnContinueButton, which reloads the scene through the game manager.
 */
#include "game/views/FailureView.h"

#include "engine/core/Log.h"
#include "game/state/GameManager.h"
#include "game/views/ViewReflection.h"

namespace BaseTemplate::UI {

ATELIER_REFLECT(FailureView) {
  ReflectViewFields(b);
  b.Field("_timed", &FailureView::_timed)
      .Field("_duration", &FailureView::_duration)
      .Method("OnContinueButton", &FailureView::OnContinueButton);
}

void FailureView::Init() {
  View::Init();
  m_GameManager = GameManager::Instance();
}

GameManager* FailureView::Manager() {
  if (!m_GameManager) m_GameManager = GameManager::Instance();
  return m_GameManager.get();
}

// The countdown restarts on each call, even when View::Show then does nothing because the view is
// already up.
void FailureView::Show(bool isInstant) {
  if (_timed) {
    CancelInvoke("OnContinueButton");
    Invoke("OnContinueButton", _duration);
  }
  View::Show(isInstant);
}

void FailureView::OnContinueButton() {
  // A press by hand drops the pending timed call, so one showing does not reload twice.
  CancelInvoke("OnContinueButton");
  if (GameManager* game = Manager()) game->ReloadScene(false);
  else engine::Log::Error("Failure view : no game manager to reload the scene");
}

}  // namespace BaseTemplate::UI
