#pragma once
// CustomGameView: the in-level HUD, the view of GAME. Everything drawn over the character while a
// level is played: the step hints of the first levels, the size gauge of a resize step, the item
// panel's finish button and the rotation controls of the accessory step and the end pose, the
// celebration after the last adjusted garment, the story text of the level, the extra-coins panel
// and the loading cover. It decides only which hint comes next: Character and Player call it at
// their moments (found with Find(); one per level scene).
//
// Hints of the accessory step (level index 0 only) follow one chain, kept by _onboardingIndex,
// which only moves forward: texture hint (2) → group hint (3) → rotation hint (4) → zoom hint (5)
// → finish hint (6, for kFinishHintSeconds). Rotation and zoom hints have no level limit here.
//
// Sections: [set-up] [story and celebration] [step hints] [accessory hints] [gauge]
//           [accessory step and pose] [extra coins] [leaving]
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/gameplay/ItemSelectionData.h"
#include "game/screens/CustomizableGameView.h"
#include "game/services/CustomAds.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
class AccessoryScriptable;
class ClothUnlockView;
class CoinsTranslateAnim;
class EndScreenshot;
class ItemSelection;
class MilestoneModel;

class CustomGameView : public CustomizableGameView {
  ATELIER_OBJECT(CustomGameView, CustomizableGameView)
 public:
  // Smooth and resize hints show below this level index, the adjust hint up to kAdjustHintLastLevel.
  static constexpr int kStepHintLevelLimit = 40;
  static constexpr int kAdjustHintLastLevel = 14;
  static constexpr float kAccessoryHintDelay = 0.5f;  // from a pick or a tab switch to the next hint
  static constexpr float kFinishHintSeconds = 3.0f;
  // The target marker sits kGaugeTargetSpan × (1 − target) from the gauge's middle.
  static constexpr float kGaugeTargetSpan = 160.0f;
  static constexpr int kExtraMoneyCoins = 20;          // coins of the reward's flight
  static constexpr float kExtraMoneyCreditDelay = 0.5f;
  static constexpr float kExtraMoneyCloseDelay = 2.0f;
  static constexpr float kCelebrationLingerSeconds = 5.0f;  // the effect's particles fade meanwhile

  // Declared for the character, which listens; the HUD itself never raises it.
  static inline engine::Event<bool> OnPopupActivity;

  // The scene's HUD (null when the scene has none).
  static CustomGameView* Find();

  // ---- [set-up]
  // The generic layer's set-up, the milestone model's world ranges, and the level label from the
  // number of posts of the photo feed: _levelPrefix + (posts + 1).
  void Init() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // ---- [story and celebration]
  void InitWorldTexts(const std::string& title, const std::string& keyword);
  void DisplayWorldKeyword() {}
  // The "amazing" banner and the effect, made at world (0, 5, 0) (it rains down into view); hiding
  // stops the effect and destroys it kCelebrationLingerSeconds later.
  void ShowFinalGameplayFx();
  void HideFinalGameplayFx();

  // ---- [step hints]
  void SetFirstAdjustOnboarding(bool enable);
  // Of the first-adjust hint's children, shows child `panel` only.
  void SetFirstAdjustOnboardingPanel(int panel);
  void HideFirstAdjustOnboardingBackground();
  void SetSmoothOnboarding(bool enable);
  void SetResizeOnboarding(bool enable);
  void SetAdjustOnboarding(bool enable);

  // ---- [accessory hints]
  void SetItemTextureOnboarding(bool enable);
  void HideItemTextureOnboarding(bool showNext);
  void HideItemTextureOnboarding() { HideItemTextureOnboarding(true); }
  void SetItemGroupOnboarding(bool enable);
  void HideItemGroupOnboarding();
  void SetRotationOnboarding(bool enable);
  void SetZoomOnboarding(bool enable);
  void SetItemFinishOnboarding(bool enable);
  void HideItemFinishOnboarding();
  bool IsRotationOnboardingOpened() const;
  bool IsZoomOnboardingOpened() const;
  int onboardingIndex() const { return _onboardingIndex; }
  bool zoomPerformed() const { return _zoomPerformed; }

  // ---- [gauge]
  // Shows the gauge with the step's picture (null keeps the gauge's own) and the target marker for
  // `target` (the garment's target / 100), the cursor at the empty end.
  void ShowGauge(engine::Sprite* sprite, float target);
  // The cursor from _maxSizeGaugeCursorOffset (0) to its mirror image (1); outside 0..1 it stays
  // at the ends.
  void UpdateSizeGauge(float percent);
  void HideGauge();
  float maxSizeGaugeCursorOffset() const { return _maxSizeGaugeCursorOffset; }

  // ---- [accessory step and pose]
  void SetRotationUI(bool enable);
  void SetSecondaryRotationUI(bool enable);
  void SetupItems(const std::vector<ItemSelectionData>& items);
  void ShowItems();
  // The end of the accessory step: every hint of the chain through to its end, the rotation
  // controls and the finish button go.
  void HideAccessorySelection();
  void ShowEndScreenshot();
  // The shutter: the pose controls go and the game manager ends the level.
  void TakeEndScreenshot();
  void ShowClothUnlock(const std::vector<engine::Ref<AccessoryScriptable>>& clothes);
  // The finish button of the accessory step.
  void OnFinishButton();

  // ---- [extra coins]
  void AskExtraMoney();
  // A rewarded video came back: only the in-level extra-money type counts, and only while its panel
  // is open.
  void HandleRewardValidated(CustomAds::RVType type);
  // +200 coins, only while the HUD is fully shown.
  void IncreaseCoinAmount();
  void CloseNotEnoughMoney();
  void HandleNotEnoughMoney() {}

  // ---- [leaving]
  // The loading cover, then the level again from its menu.
  void GoHome();

  // Designer fields.
  engine::Ref<engine::GameObject> _firstAdjustOnboarding;  // each child is one panel
  engine::Ref<engine::Image> _firstAdjustOnboardingBackground;
  engine::Ref<engine::GameObject> _smoothOnboarding;
  engine::Ref<engine::GameObject> _resizeOnboarding;
  engine::Ref<engine::GameObject> _adjustOnboarding;
  engine::Ref<engine::GameObject> _rotationOnboarding;  // first child: the animated hand
  engine::Ref<engine::GameObject> _zoomOnboarding;      // first child: the animated hand
  engine::Ref<engine::GameObject> _itemTextureOnboarding;
  engine::Ref<engine::GameObject> _itemGroupOnboarding;
  engine::Ref<engine::GameObject> _itemFinishOnboarding;
  engine::Ref<engine::GameObject> _rotationUI;           // while posing
  engine::Ref<engine::GameObject> _rotationSecondaryUI;  // while choosing items
  engine::Ref<engine::GameObject> _sizeGauge;            // first child: the step's gauge picture
  engine::Ref<engine::RectTransform> _sizeGaugeLimit;    // the target marker
  engine::Ref<engine::RectTransform> _sizeGaugeCursor;
  engine::Ref<ItemSelection> _itemSelection;
  engine::Ref<ClothUnlockView> _clothUnlock;  // the popup of garments given for free
  engine::Ref<engine::GameObject> _notEnoughMoneyPanel;
  engine::Ref<engine::GameObject> _extraMoneyButton;  // holds the Button bound to AskExtraMoney
  engine::Ref<engine::GameObject> _extraMoneyReward;
  engine::Ref<CoinsTranslateAnim> _rewardAnim;
  engine::Ref<engine::GameObject> _finishButton;
  engine::Ref<engine::GameObject> _loadingScreen;
  bool _showStoryText = true;
  engine::Ref<MilestoneModel> milestoneModel;
  engine::Ref<engine::Text> _storyTextLabel;
  engine::Ref<engine::Text> _keywordLabel;
  engine::Ref<engine::Animator> storyTextAnimator;  // its object is the story block
  engine::Ref<engine::GameObject> _amazingImage;
  engine::Ref<engine::GameObject> _amazingFXPrefab;
  engine::Ref<EndScreenshot> _endScreenshot;  // the pose panel, shown while posing

  engine::GameObject* amazingFX() const { return _amazingFX.get(); }

 private:
  static int CurrentLevel();
  static bool IsShowing(const engine::Ref<engine::GameObject>& hint);
  bool ItemPanelActive() const;
  // The item panel switched on (it starts inactive in the scene).
  void ActivateItemPanel();

  float _maxSizeGaugeCursorOffset = 0;
  bool _zoomPerformed = false;
  int _onboardingIndex = 0;
  engine::Ref<engine::GameObject> _amazingFX;
};
