/*
 * Finds the scene's menu, game and success views by their marker interfaces, initialises them, and
 * maps game states to them. A state change hides all three and then shows the one that matches.
 */
#include "game/views/UIManagerBase.h"

#include "engine/core/Log.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/IView.h"
#include "game/views/UIManager.h"
#include "game/framework/ActiveSceneQuery.h"

namespace BaseTemplate::Managers {

namespace {

// Every view derives from View<T>, which is the IView; the slots hold the state markers.
template <class Marker>
UI::IView* AsView(const engine::Ref<Marker>& slot) {
  // The marker and IView are unrelated bases, so this casts across the object and needs the marker
  // to be polymorphic. An empty slot gives null.
  return dynamic_cast<UI::IView*>(slot.get());
}

template <class Marker>
void FindAndInit(engine::Ref<Marker>& slot) {
  slot = Utils::FindInActiveScene<Marker>();
  if (UI::IView* view = AsView(slot)) view->Init();
}

}  // namespace

template <class T>
void UIManagerBase<T>::Init() {
  FindAndInit(MainMenuView);
  FindAndInit(GameView);
  FindAndInit(SuccessView);
  GlobalStateManager* states = GlobalStateManager::Instance();
  // The slots must be filled first, because ChangeView looks the view up in them.
  ChangeView(states ? states->StartState : GameState::MAIN_MENU, true, true);
}

template <class T>
UI::IView* UIManagerBase<T>::ViewFor(GameState type) const {
  switch (type) {
    case GameState::MAIN_MENU:
      return AsView(MainMenuView);
    case GameState::GAME:
      return AsView(GameView);
    case GameState::SUCCESS:
      return AsView(SuccessView);
    default:
      return nullptr;
  }
}

template <class T>
void UIManagerBase<T>::ChangeView(GameState type, bool showInstant, bool hideInstant) {
  // Hiding comes first, so a state without a view ends with an empty screen. If the requested view
  // is already showing and hideInstant is false, its fade-out starts, Show ends it at alpha 0, and
  // it appears anew.
  HideCurrentView(hideInstant);
  UI::IView* view = ViewFor(type);
  if (!view) {
    engine::Log::Warning("View not found");
    return;
  }
  view->Show(showInstant);
}

template <class T>
void UIManagerBase<T>::HideCurrentView(bool isInstant) {
  // Whichever is showing: every view is asked (a missing one is skipped).
  for (UI::IView* view : {AsView(MainMenuView), AsView(GameView), AsView(SuccessView)})
    if (view) view->Hide(isInstant);
}

template class UIManagerBase<UIManager>;

}  // namespace BaseTemplate::Managers
