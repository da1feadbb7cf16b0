#pragma once
// The success screen shown in SUCCESS. Continue leaves the level once per scene: the same scene is
// reloaded when the level pipeline says so, otherwise the scene of the stored progress is loaded
// (through the boot loader's mapping). With _timed it continues by itself _duration seconds after
// being shown (the delayed call "OnContinueButton"); the game's success screen derives from it.
#include "engine/core/Ref.h"
#include "game/views/ISuccessView.h"
#include "game/views/View.h"

class GameManager;

namespace BaseTemplate::UI {

class SuccessView : public View<SuccessView>, public ISuccessView {
  ATELIER_OBJECT(SuccessView, engine::Component)
 public:
  void Init() override;
  // Starts the timed continue (when _timed) anew, then shows the view.
  void Show(bool isInstant) override;
  // The continue control (and the timed continue).
  virtual void OnContinueButton();
  void Continue();

  // Designer fields.
  bool _timed = false;
  float _duration = 5.0f;  // seconds from Show to the timed continue

 protected:
  GameManager* Manager();

  engine::Ref<GameManager> m_GameManager;
  bool _onContinue = false;  // continue happens once per scene
};

}  // namespace BaseTemplate::UI
