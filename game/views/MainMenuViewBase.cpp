/*
 * Shared set-up and actions of the two main menus. Init picks the title form, binds the play
 * button and subscribes to the game manager's level-ready event; the concrete menu's handlers then
 * call back into WriteLevelLabel and EnterGame. OnDestroy undoes both bindings, which are keyed by
 * this object.
 */
#include "game/views/MainMenuViewBase.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/state/GameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/MainMenuView.h"
#include "game/views/MainMenuViewLabel.h"
#include "game/views/ViewReflection.h"

namespace BaseTemplate::UI {

namespace {
// Switches the whole object that holds the component, and skips an unset reference.
template <class C>
void SetObjectActive(const engine::Ref<C>& c, bool active) {
  if (C* component = c.get()) component->gameObject()->SetActive(active);
}
}  // namespace

template <class T, class Label>
void MainMenuViewBase<T, Label>::ReflectMainMenuFields(engine::TypeBuilder<T>& b) {
  View<T>::ReflectViewFields(b);
  b.Field("m_TitleImage", &MainMenuViewBase::m_TitleImage)
      .Field("m_Title", &MainMenuViewBase::m_Title)
      .Field("m_Level", &MainMenuViewBase::m_Level)
      .Field("m_TapToPlay", &MainMenuViewBase::m_TapToPlay)
      .Field("m_PlayCollider", &MainMenuViewBase::m_PlayCollider)
      .Field("m_TitleDisplay", &MainMenuViewBase::m_TitleDisplay)
      .Field("m_LevelPrefix", &MainMenuViewBase::m_LevelPrefix)
      .Method("OnPlayLevel", &MainMenuViewBase::OnPlayLevel);
}

template <class T, class Label>
void MainMenuViewBase<T, Label>::Init() {
  View<T>::Init();
  m_GSMManager = GlobalStateManager::Instance();
  // Both branches set both objects, so the result does not depend on how the scene left them. An
  // unknown mode leaves them untouched.
  switch (m_TitleDisplay) {
    case TitleDisplayMode::IMAGE:
      SetObjectActive(m_Title, false);
      SetObjectActive(m_TitleImage, true);
      break;
    case TitleDisplayMode::TEXT:
      SetObjectActive(m_TitleImage, false);
      SetObjectActive(m_Title, true);
      break;
    default:
      engine::Log::Warning("Title display mode not found");
      break;
  }

  // Removing the earlier handler first keeps a single binding when Init runs again, even if
  // m_PlayCollider now names another object. m_PlayButton remembers which button was bound, for
  // this and for OnDestroy.
  if (engine::Button* old = m_PlayButton.get()) old->onClick.Remove(this);
  m_PlayButton = m_PlayCollider ? m_PlayCollider->GetComponent<engine::Button>() : nullptr;
  if (engine::Button* play = m_PlayButton.get()) play->onClick.Add(this, [this] { OnPlayLevel(); });

  // The same remove-then-add order, so a repeated Init does not write the label twice per event.
  if (GameManager* old = m_GameManager.get()) old->OnLevelReady.Remove(this);
  m_GameManager = GameManager::Instance();
  if (GameManager* game = m_GameManager.get()) game->OnLevelReady.Add(this, [this] { HandleOnLevelReady(); });
}

template <class T, class Label>
void MainMenuViewBase<T, Label>::OnDestroy() {
  if (GameManager* game = m_GameManager.get()) game->OnLevelReady.Remove(this);
  if (engine::Button* play = m_PlayButton.get()) play->onClick.Remove(this);
}

template <class T, class Label>
void MainMenuViewBase<T, Label>::WriteLevelLabel(bool bonusText) {
  Label* label = m_Level.get();
  GameManager* game = m_GameManager.get();
  if (!label || !game) return;
  // CurrentLevel counts from zero: with the default prefix, level 0 reads "LEVEL : 1".
  if (bonusText && game->IsBonusLevel()) label->SetText("BONUS LEVEL");
  else label->SetText(m_LevelPrefix + std::to_string(game->CurrentLevel() + 1));
}

template <class T, class Label>
void MainMenuViewBase<T, Label>::EnterGame() {
  GameManager* game = m_GameManager.get();
  // Play can be pressed before set-up ends or again during the fade-out; these checks let only a
  // valid press change the state.
  if (!game || !game->IsLevelSetup) return;
  GlobalStateManager* states = m_GSMManager.get();
  if (!states || states->CurrentGameState == Utils::GameState::GAME) return;
  states->ChangeGameState(Utils::GameState::GAME);
}

// The template's bodies live in this file, so another concrete menu needs its own instantiation
// line here to link.
template class MainMenuViewBase<MainMenuView, engine::Text>;
template class MainMenuViewBase<MainMenuViewLabel, engine::LabelText>;

}  // namespace BaseTemplate::UI
