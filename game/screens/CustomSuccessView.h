#pragma once
// The game's success screen: the level reward R = CurrentLevel × 10 + 120 (read before the success
// moves the level on) counted up, then either tripled by a rewarded video ("claim_x3") or taken as
// it is ("no thanks"); with no video available it is paid by itself. With the remote value
// "FortuneWheel" the wheel (RV_FortuneWheel) replaces the ×3 offer and pays R times its sector's
// multiplier. The coins are credited once, in one write; the coin bursts and the counters only
// show them. In the meta variants the level's bricks follow. Continue takes a replay's level
// increment back, may show an interstitial, and goes on through the configurable view (its second
// panel, then the next level scene).
//
// The game manager calls EndLevel 0.1 s after the end screenshot, before SUCCESS; the view shows
// with SUCCESS. It listens to the ads while enabled and acts only on what it asked for.
//
// Sections of the .cpp: [end of level and show] [×3 and no thanks] [wheel] [continue]
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/views/CustomizableSuccesView.h"

class ClothUnlockView;
class ExtraGift;
class CustomGameManager;
class EndLevel;

class CustomSuccessView : public BaseTemplate::UI::CustomizableSuccesView {
  ATELIER_OBJECT(CustomSuccessView, BaseTemplate::UI::CustomizableSuccesView)
 public:
  static constexpr const char* kFortuneWheelRemoteKey = "FortuneWheel";
  static constexpr float kCountWait = 2.0f;         // before and after the count
  static constexpr float kEndCreditDelay = 1.0f;    // from the burst to the credit, after a choice
  static constexpr float kAutoCreditDelay = 0.5f;   // the same when no video is offered
  static constexpr float kAfterCreditDelay = 0.5f;
  static constexpr float kBricksDelay = 1.5f;
  static constexpr float kWheelCreditDelay = 0.5f;
  static constexpr float kWheelContinueDelay = 2.5f;
  static constexpr int kChoiceCoins = 30;
  static constexpr int kExtraCoins = 60;
  static constexpr int kAutoCoins = 30;
  static constexpr const char* kDesignEventX3 = "Success:BuyingRV:X3";

  // The end of the level (before SUCCESS): the photo, the reward, and its display or the wheel.
  void EndLevel();
  // The ×3 button: the level reward's rewarded video.
  void AskExtraReward();
  // The no-thanks button: the reward as it is.
  void LaunchEnd();
  // Developer control: as if the ×3 video had paid.
  void Reward();
  // From the wheel: its multiplied reward / the plain reward, credited 0.5 s later, continue 2.5 s later.
  void OnWheelValidated(int32_t p_newReward);
  void OnWheelCanceled();

  void Show(bool _IsInstant) override;
  // The game's star effect (GameSounds), which keeps to "sound_on" itself.
  void PlayStarSound() override;
  void OnEnable() override;
  void OnDisable() override;

  int32_t reward() const { return _reward; }
  bool usesWheel() const { return _usesWheel; }
  bool paid() const { return _paid; }
  bool rvShown() const { return _rvShown; }
  bool waitingInterstitial() const { return _waitIS; }
  bool locked() const { return _isLocked; }
  // The photo and like counter among the children (found on first use; null when there is none).
  ::EndLevel* endLevel();

  // Designer fields.
  engine::Ref<engine::TextLabel> _rewardAmountText;
  engine::Ref<engine::TextLabel> _rewardExtraEarnedText;
  engine::Ref<engine::TextLabel> _rewardRVExtraEarnedText;
  engine::Ref<engine::CanvasGroup> _rewardNoThanks;
  engine::Ref<CoinsTranslateAnim> _rewardAnim;
  engine::Ref<CoinsTranslateAnim> _noRVAnim;
  engine::Ref<CoinsTranslateAnim> _extraRewardAnim;
  engine::Ref<engine::GameObject> _settings;
  engine::Ref<engine::GameObject> _loadingScreen;
  engine::Ref<engine::GameObject> _bricksPanel;
  engine::Ref<engine::Image> _bricksIcon;
  engine::Ref<ClothUnlockView> _clothUnlock;
  engine::Ref<ExtraGift> _extraGift;  // the gift panel, whose outcome continues the screen

 private:
  CustomGameManager* Game();
  void ExtraRewardValidated();
  void Credit();
  void ShowLoadingScreen();
  void DoOnContinueButton();
  void OfferNoThanks();
  void SetNoThanksShown(bool shown);
  engine::Routine RewardDisplay();
  engine::Routine EndRoutine();
  engine::Routine WheelEnd();
  engine::Routine EarnBricks(const char* logLine);

  bool clicked = false;
  bool _isLocked = false;
  bool _waitIS = false;
  bool _rvShown = false;
  bool _usesWheel = false;
  bool _paid = false;
  int32_t _reward = 0;
  engine::Ref<::EndLevel> _endLevel;
};
