#pragma once
// CustomizableMainMenuView: the generic layer of the main menu, on top of the framework's
// MainMenuView (the fading view of MAIN_MENU with its level label, tap-to-play text and play area).
// It times the appearance of two button groups (side and incremental), ignores a play tap that
// comes too soon after the menu appeared, slides the shop button out when the menu fades away, and
// keeps the shop's badge. The game's menu (CustomMainMenuView) derives from it.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/views/MainMenuView.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

class CustomizableMainMenuView : public BaseTemplate::UI::MainMenuView {
  ATELIER_OBJECT(CustomizableMainMenuView, BaseTemplate::UI::MainMenuView)
 public:
  static constexpr float kDefaultMinSkipDuration = 0.5f;
  static constexpr float kTapToPlayFadeSeconds = 0.2f;
  static constexpr float kInstantShowWindow = 0.1f;  // an instant show this soon after the scene loads counts as animated
  static constexpr float kShopSlide = 256.0f;        // canvas units to the right
  static constexpr float kShopSlideSeconds = 0.35f;

  void Init() override;
  // The groups faded in by their flags, the play debounce started, the level label (or gallery
  // mode without label and play area), then the view itself.
  void Show(bool isInstant) override;
  // An animated hide slides the shop button out first and fades the view when the slide ends.
  void Hide(bool isInstant) override;
  void HandleOnLevelReady() override;
  // Ignored until _minSkipDuration (unscaled) after the last animated show.
  void OnPlayLevel() override;
  // The shop's badge: shown when the cheapest item for sale is within the player's coins.
  void HandleStoreNotif();

  float showTime() const { return _showTime; }

  // Designer fields.
  float _minSkipDuration = kDefaultMinSkipDuration;
  bool _showSideButtonsGroup = false;
  engine::Ref<engine::CanvasGroup> _sideButtonsGroup;
  float _sideButtonsGroupDelayBefore = 2.0f;
  float _sideButtonsGroupApparitionDuration = 0.5f;
  bool _storeComingSoon = false;
  bool _storeNotif = false;
  engine::Ref<engine::GameObject> _storeComingSoonObject;
  engine::Ref<engine::GameObject> _storeNotifObject;
  engine::Ref<engine::Button> _shopButton;
  bool _showIncrementalButtonsGroup = false;
  engine::Ref<engine::CanvasGroup> _incrementalButtonsGroup;
  float _incrementalButtonsGroupDelayBefore = 2.0f;
  float _incrementalButtonsGroupApparitionDuration = 0.5f;
  bool _showGalleryButtonsGroup = false;  // gallery mode: no level label, no play area

 protected:
  // The level label of this layer: prefix + (CurrentLevel + 1), or "BONUS LEVEL".
  virtual void WriteMenuLabel();

 private:
  void ShowGroup(engine::CanvasGroup* group, bool show, float delay, float duration);

  float _showTime = 0;
  float _createdAt = 0;
  engine::Vector2 _shopButtonHome;
  bool _shopButtonNoted = false;
};
