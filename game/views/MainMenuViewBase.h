#pragma once
// What the two main-menu views share: the title (text or image), the level label written when the
// level is ready, and the play control that enters GAME. T is the concrete view (its singleton),
// Label the text-label component of its labels (engine::Text for MainMenuView, engine::LabelText
// for MainMenuViewLabel). Instantiated for those two in MainMenuViewBase.cpp.
//
// The play control is the Button on m_PlayCollider (the tap area over the centre of the screen):
// Init binds its onClick to OnPlayLevel. OnPlayLevel is also a named operation for scenes that bind
// it themselves (bind one or the other, not both).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/views/IMainMenuView.h"
#include "game/views/TitleDisplayMode.h"
#include "game/views/View.h"

namespace engine {
class Button;
class Image;
}  // namespace engine
class GameManager;
class GlobalStateManager;

namespace BaseTemplate::UI {

template <class T, class Label>
class MainMenuViewBase : public View<T>, public IMainMenuView {
 public:
  // The view's set-up, the title by m_TitleDisplay, the play control, and the level label once the
  // game manager raises OnLevelReady.
  void Init() override;
  // The destruction clean-up: no more level label or play control.
  void OnDestroy() override;
  // Writes the level label.
  virtual void HandleOnLevelReady() = 0;
  // The play control: enters GAME when the level is set up and the state is not GAME yet.
  virtual void OnPlayLevel() = 0;

  // The designer fields of a main menu, and OnPlayLevel as a named operation.
  static void ReflectMainMenuFields(engine::TypeBuilder<T>& b);

  // Designer fields.
  engine::Ref<engine::Image> m_TitleImage;
  engine::Ref<Label> m_Title;
  engine::Ref<Label> m_Level;
  engine::Ref<engine::GameObject> m_TapToPlay;
  engine::Ref<engine::GameObject> m_PlayCollider;
  TitleDisplayMode m_TitleDisplay = TitleDisplayMode::TEXT;
  std::string m_LevelPrefix = "LEVEL : ";

 protected:
  // m_LevelPrefix + the level shown to the player (CurrentLevel + 1); "BONUS LEVEL" in a bonus
  // scene when bonusText.
  void WriteLevelLabel(bool bonusText);
  // GAME, unless the level is not set up yet or the state is GAME already.
  void EnterGame();

  engine::Ref<GameManager> m_GameManager;
  engine::Ref<GlobalStateManager> m_GSMManager;

 private:
  engine::Ref<engine::Button> m_PlayButton;
};

}  // namespace BaseTemplate::UI
