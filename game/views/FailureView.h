#pragma once
// The failure screen: continue plays the same level again (the scene is reloaded). With _timed it
// continues by itself _duration seconds after being shown (the delayed call "OnContinueButton").
// The UI manager has no slot for it: the game's failure screen derives from it and shows itself.
#include "engine/core/Ref.h"
#include "game/views/IFailureView.h"
#include "game/views/View.h"

class GameManager;

namespace BaseTemplate::UI {

class FailureView : public View<FailureView>, public IFailureView {
  ATELIER_OBJECT(FailureView, engine::Component)
 public:
  void Init() override;
  // Starts the timed continue (when _timed) anew, then shows the view.
  void Show(bool isInstant) override;
  // The continue control (and the timed continue): reloads the scene.
  virtual void OnContinueButton();

  // Designer fields.
  bool _timed = false;
  float _duration = 5.0f;  // seconds from Show to the timed continue

 protected:
  GameManager* Manager();

  engine::Ref<GameManager> m_GameManager;
};

}  // namespace BaseTemplate::UI
