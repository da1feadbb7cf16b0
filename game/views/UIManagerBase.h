#pragma once
// The UI manager of a level scene: finds the view of each state at set-up, shows the start
// state's view at once, and on every state change hides the views and fades in the new state's.
// Generic over the concrete manager T, whose singleton it is; the game uses T = UIManager
// (instantiated in UIManagerBase.cpp).
//
// There is no failure slot: entering FAILURE hides every view and logs "View not found" (the
// failure screen shows itself).
#include "engine/core/Ref.h"
#include "game/state/GameState.h"
#include "game/views/IGameView.h"
#include "game/views/IMainMenuView.h"
#include "game/views/ISuccessView.h"
#include "game/views/IUIManager.h"
#include "game/framework/MonoSingleton.h"

namespace BaseTemplate::UI {
class IView;
}

namespace BaseTemplate::Managers {

template <class T>
class UIManagerBase : public Behaviours::MonoSingleton<T>, public IUIManager {
 public:
  using GameState = Utils::GameState;

  // Finds and sets up the first main menu, game view and success view of the active scene, then
  // shows the view of the state manager's StartState at once.
  void Init() override;
  // Hides every view (hideInstant), then shows the view of `type` (showInstant).
  void ChangeView(GameState type, bool showInstant, bool hideInstant) override;
  void HideCurrentView(bool isInstant) override;

  // The view shown for a state; null for FAILURE and for a view missing from the scene.
  UI::IView* ViewFor(GameState type) const;

  engine::Ref<UI::IMainMenuView> MainMenuView;
  engine::Ref<UI::IGameView> GameView;
  engine::Ref<UI::ISuccessView> SuccessView;
};

}  // namespace BaseTemplate::Managers
