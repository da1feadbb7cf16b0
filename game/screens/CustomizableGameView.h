#pragma once
// CustomizableGameView: the generic layer of the in-level HUD, on top of the framework's GameView
// (the fading view of GAME). It owns the level label, the retry button and the tap hand: the label
// is written when the UI manager sets the views up, the retry button reloads the level, and the tap
// hand goes at the first touch. The game's HUD (CustomGameView) derives from it.
#include <string>

#include "engine/core/Ref.h"
#include "game/views/GameView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class CustomizableGameView : public BaseTemplate::UI::GameView {
  ATELIER_OBJECT(CustomizableGameView, BaseTemplate::UI::GameView)
 public:
  static constexpr const char* kBonusLevelText = "BONUS LEVEL";

  // The level label (_levelPrefix + (CurrentLevel + 1), or "BONUS LEVEL" in a bonus scene), then
  // the view's own set-up (hidden).
  void Init() override;
  // The retry button's listener; the label, the retry button and the hand shown by their flags.
  void Start() override;
  // The tap hand goes at the first press; then the fade step.
  void Update() override;
  void OnDestroy() override;

  // The retry button: the same level again (the scene reloaded).
  void OnRetry();

  // Designer fields.
  bool _showRetryButton = true;
  engine::Ref<engine::Button> _retryButton;
  bool _showCurrentLevel = true;
  engine::Ref<engine::Text> _levelLabel;
  std::string _levelPrefix = "LEVEL ";
  bool _showOnBoardingHand = true;
  engine::Ref<engine::Image> _onBoardingHandImage;  // may be unset

 protected:
  void SetLevelLabel(const std::string& text);

 private:
  bool _retryBound = false;
};
