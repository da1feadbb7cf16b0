/*
 * Fills in and switches the basic parts of the in-level HUD. Init writes the label text, Start
 * applies the designer flags and binds the retry button, and Update watches for the first press;
 * missing parts are skipped.
 */
#include "game/screens/CustomizableGameView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/ActiveSwitch.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(CustomizableGameView) {
  b.Field("_showRetryButton", &CustomizableGameView::_showRetryButton)
      .Field("_retryButton", &CustomizableGameView::_retryButton)
      .Field("_showCurrentLevel", &CustomizableGameView::_showCurrentLevel)
      .Field("_levelLabel", &CustomizableGameView::_levelLabel)
      .Field("_levelPrefix", &CustomizableGameView::_levelPrefix)
      .Field("_showOnBoardingHand", &CustomizableGameView::_showOnBoardingHand)
      .Field("_onBoardingHandImage", &CustomizableGameView::_onBoardingHandImage)
      .Method("OnRetry", &CustomizableGameView::OnRetry);
}

using BaseTemplate::Behaviours::SetActive;

void CustomizableGameView::Init() {
  // The stored level counts from 0, so CurrentLevel 0 with the default prefix reads "LEVEL 1".
  // Without a game manager the label keeps the text it had.
  if (GameManager* game = GameManager::Instance())
    SetLevelLabel(game->IsBonusLevel() ? kBonusLevelText : _levelPrefix + std::to_string(game->CurrentLevel() + 1));
  GameView::Init();
}

void CustomizableGameView::SetLevelLabel(const std::string& text) {
  if (engine::Text* label = _levelLabel.get()) label->SetText(text);
}

void CustomizableGameView::Start() {
  if (engine::Button* retry = _retryButton.get()) {
    retry->onClick.Add(this, [this] { OnRetry(); });
    // Remembers that the listener was added, so OnDestroy removes nothing when Start never ran or
    // found no button.
    _retryBound = true;
  }
  SetActive(_levelLabel, _showCurrentLevel);
  SetActive(_retryButton, _showRetryButton);
  SetActive(_onBoardingHandImage, _showOnBoardingHand);
}

void CustomizableGameView::Update() {
  // The press is only observed here, not consumed, and an unset hand skips the input check.
  if (_onBoardingHandImage && engine::Input::GetMouseButtonDown(0)) SetActive(_onBoardingHandImage, false);
  GameView::Update();
}

void CustomizableGameView::OnDestroy() {
  if (engine::Button* retry = _retryButton.get(); retry && _retryBound) retry->onClick.Remove(this);
}

void CustomizableGameView::OnRetry() {
  if (GameManager* game = GameManager::Instance()) game->ReloadScene(false);
}
