/*
 * Pays out a finished level's reward and moves the player on. EndLevel reads the reward and starts
 * either the count or the wheel; the tripled, no-thanks, automatic and wheel endings then run as
 * routines that wait, call Credit and finish in DoOnContinueButton. Flags tie the routines to the
 * ad callbacks: clicked marks a choice made, _isLocked an ending under way, _rvShown a tripling
 * video asked for, _waitIS an interstitial waited for, _paid the coins credited. EndLevel has to
 * run before Show, which reads _usesWheel to decide what to hide.
 */
#include "game/screens/CustomSuccessView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "game/framework/ActiveSwitch.h"
#include "game/persistent/SettingsKeys.h"
#include "game/economy/ExtraGift.h"
#include "game/meta/QuillonSDK.h"
#include "game/remote/ABTests.h"
#include "game/screens/ClothUnlockView.h"
#include "game/screens/EndLevel.h"
#include "game/services/CustomAds.h"
#include "game/services/GameSounds.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(CustomSuccessView) {
  using V = CustomSuccessView;
  b.Field("_rewardAmountText", &V::_rewardAmountText)
      .Field("_rewardExtraEarnedText", &V::_rewardExtraEarnedText)
      .Field("_rewardRVExtraEarnedText", &V::_rewardRVExtraEarnedText)
      .Field("_rewardNoThanks", &V::_rewardNoThanks)
      .Field("_rewardAnim", &V::_rewardAnim)
      .Field("_noRVAnim", &V::_noRVAnim)
      .Field("_extraRewardAnim", &V::_extraRewardAnim)
      .Field("_settings", &V::_settings)
      .Field("_loadingScreen", &V::_loadingScreen)
      .Field("_bricksPanel", &V::_bricksPanel)
      .Field("_bricksIcon", &V::_bricksIcon)
      .Field("_clothUnlock", &V::_clothUnlock)
      .Field("_extraGift", &V::_extraGift)
      .Method("AskExtraReward", &V::AskExtraReward)
      .Method("LaunchEnd", &V::LaunchEnd)
      .Method("Reward", &V::Reward);
}

using BaseTemplate::Behaviours::SetActive;
using RVType = CustomAds::RVType;

namespace {

// Shows or hides the object above a screen part (the group a label or button sits in).
void SetParentActive(engine::Component* part, bool active) {
  if (!part) return;
  if (engine::Transform* parent = part->transform()->parent()) parent->gameObject()->SetActive(active);
}

void SetRewardLabel(engine::TextLabel* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Nearest integer, halves to even.
int32_t RoundHalfEven(float value) { return static_cast<int32_t>(std::nearbyint(value)); }

}  // namespace

CustomGameManager* CustomSuccessView::Game() { return dynamic_cast<CustomGameManager*>(GameManager::Instance()); }

// ---------------------------------------------------------------- [end of level and show]

::EndLevel* CustomSuccessView::endLevel() {
  // Inside this class the plain name EndLevel is the method, so the leading :: is needed to reach
  // the component's type.
  if (!_endLevel) _endLevel = gameObject()->GetComponentInChildren<::EndLevel>(true);
  return _endLevel.get();
}

void CustomSuccessView::EndLevel() {
  if (::EndLevel* photo = endLevel()) photo->TakeScreenshot();
  CustomGameManager* game = Game();
  _reward = game ? game->GetLevelReward() : 0;
  _usesWheel = engine::PublisherSdk::GetRemoteInt(kFortuneWheelRemoteKey, 0) != 0;
  if (_usesWheel) {
    if (::EndLevel* photo = endLevel()) photo->SetupWheel();
    return;
  }
  SetRewardLabel(_rewardText.get(), "0");
  StartRoutine(RewardDisplay());
}

void CustomSuccessView::PlayStarSound() { GameSounds::Play(GameSounds::Sound::Star); }

void CustomSuccessView::Show(bool _IsInstant) {
  CustomizableSuccesView::Show(_IsInstant);
  if (engine::TextLabel* label = _levelCompletedLabel.get())
    label->SetText(_levelCompletedPrefix + std::to_string(SettingsKeys::kInstagramPostAmount.Get()) + _levelCompletedSufix);
  SetActive(_settings, false);
  clicked = false;
  // Hidden until RewardDisplay offers it. That routine starts in EndLevel, and its two 2 s waits
  // leave time for Show to run first, so this line does not undo the offer.
  SetNoThanksShown(false);
  if (_usesWheel) {
    // The wheel comes instead of the ×3 offer.
    SetActive(_RVGroup, false);
    SetParentActive(_rewardAmountText.get(), false);
    SetParentActive(_rewardNoThanks.get(), false);
  }
}

// A transparent no-thanks button takes no taps either.
void CustomSuccessView::SetNoThanksShown(bool shown) {
  engine::CanvasGroup* noThanks = _rewardNoThanks.get();
  if (!noThanks) return;
  noThanks->SetAlpha(shown ? 1.0f : 0.0f);
  noThanks->SetInteractable(shown);
  noThanks->SetBlocksRaycasts(shown);
}

engine::Routine CustomSuccessView::RewardDisplay() {
  // Read once, so the path does not switch if a video loads or runs out during the count.
  const bool available = CustomAds::AreRewardedVideoAvailable;
  if (!available) SetParentActive(_rewardNoThanks.get(), false);
  co_await engine::Seconds(kCountWait);
  const float total = static_cast<float>(_reward);
  float shown = 0;
  float t = 0;
  // The count lasts about one second whatever the reward, as t is clamped to 1 and scaled by the
  // total. With a reward of 130 and t at 0.25, shown is 32.5 and the label reads 32. At t = 1
  // shown equals total and the loop ends; a reward of 0 skips it.
  while (shown < total) {
    t += engine::Time::deltaTime();
    shown = std::clamp(t, 0.0f, 1.0f) * total;
    SetRewardLabel(_rewardAmountText.get(), std::to_string(RoundHalfEven(shown)));
    SetRewardLabel(_rewardRVExtraEarnedText.get(), "+" + std::to_string(RoundHalfEven(shown * CustomGameManager::kExtraRewardMultiplier)));
    co_await engine::NextFrame();
  }
  co_await engine::Seconds(kCountWait);
  if (clicked) co_return;  // the ×3 video already paid
  if (available || _rvShown) {
    // The player chooses: ×3 or no thanks (also when a video was asked for meanwhile).
    OfferNoThanks();
    co_return;
  }
  // Set before the burst, so AskExtraReward refuses a late tap while the automatic payment runs.
  _isLocked = true;
  if (CoinsTranslateAnim* burst = _noRVAnim.get()) burst->PlayAnim(kAutoCoins);
  co_await engine::Seconds(kAutoCreditDelay);
  Credit();
  co_await engine::Seconds(kAfterCreditDelay);
  co_await EarnBricks("earn 1");
  DoOnContinueButton();
}

// In the meta variants the level also pays its bricks (logged "earn 1" when paid by itself, "earn 2"
// after a choice).
engine::Routine CustomSuccessView::EarnBricks(const char* logLine) {
  // The callers await this routine: outside the meta variants it adds no delay, within them it
  // holds continue back by 1.5 s.
  if (!ABTests::IsAnyMetaActive()) co_return;
  engine::Log::Info(logLine);
  Quillon::QuillonSDK::Api().EarnBricksAfterLevelComplete();
  co_await engine::Seconds(kBricksDelay);
}

void CustomSuccessView::OfferNoThanks() {
  SetParentActive(_rewardNoThanks.get(), true);
  SetNoThanksShown(true);
}

void CustomSuccessView::Credit() {
  // Several endings can reach this point; the first one pays and the rest add nothing.
  if (_paid) return;
  _paid = true;
  if (CustomGameManager* game = Game()) game->SetCurrency(game->Currency() + _reward);
}

// ---------------------------------------------------------------- [×3 and no thanks]

void CustomSuccessView::OnEnable() {
  CustomAds::OnInterstitialClosed.Add(this, [this] {
    // _waitIS is cleared before continuing, so an ad that reports both a failure and a close moves
    // the screen on once, and interstitials this view does not wait for are ignored.
    if (!_waitIS) return;
    _waitIS = false;
    ShowLoadingScreen();
    OnContinueButton();
  });
  CustomAds::OnInterstitialShowFailed.Add(this, [this] {
    if (!_waitIS) return;
    _waitIS = false;
    ShowLoadingScreen();
    OnContinueButton();
  });
  CustomAds::OnRewardValidated.Add(this, [this](RVType type) {
    if (type == RVType::SUCCESS && _rvShown) ExtraRewardValidated();
  });
  CustomAds::OnRewardCanceled.Add(this, [this](RVType type) {
    // clicked is already set once the reward was validated, so a cancel arriving after that does
    // not bring no thanks back. Otherwise clearing _rvShown also lets the ×3 button ask for
    // another video.
    if (type != RVType::SUCCESS || !_rvShown || clicked) return;
    // A ×3 video that did not pay: the reward is still the player's, through no thanks.
    _rvShown = false;
    OfferNoThanks();
  });
  // The extra gift's outcome, either way, moves on to the next level.
  for (engine::Event<>* outcome : {&ExtraGift::OnGiftValidated, &ExtraGift::OnGiftCanceled})
    outcome->Add(this, [this] {
      ShowLoadingScreen();
      OnContinueButton();
    });
}

void CustomSuccessView::OnDisable() {
  // The listeners capture this, so what OnEnable adds has to be removed here, the two gift events
  // included, or an event could call into a view that is disabled or gone.
  CustomAds::OnInterstitialClosed.Remove(this);
  CustomAds::OnInterstitialShowFailed.Remove(this);
  CustomAds::OnRewardValidated.Remove(this);
  CustomAds::OnRewardCanceled.Remove(this);
  ExtraGift::OnGiftValidated.Remove(this);
  ExtraGift::OnGiftCanceled.Remove(this);
}

void CustomSuccessView::AskExtraReward() {
  if (_isLocked || _usesWheel || _rvShown || clicked) return;
  CustomGameManager* game = Game();
  // Stays false when the manager refuses or is absent, so the button can be tried again.
  _rvShown = game && game->AskExtraReward();
}

void CustomSuccessView::Reward() { ExtraRewardValidated(); }

void CustomSuccessView::ExtraRewardValidated() {
  if (clicked || _paid || _usesWheel) return;
  // The total is replaced before LaunchEnd, whose routine credits _reward about a second later.
  // With a multiplier of 3, a reward of 130 becomes 390, and that whole sum is credited, not 260
  // on top.
  _reward = RoundHalfEven(static_cast<float>(_reward) * CustomGameManager::kExtraRewardMultiplier);
  SetParentActive(_rewardAmountText.get(), false);
  SetParentActive(_rewardNoThanks.get(), false);
  SetParentActive(_rewardExtraEarnedText.get(), true);
  SetRewardLabel(_rewardExtraEarnedText.get(), "+" + std::to_string(_reward));
  engine::Analytics::Primary().Design(kDesignEventX3, 1);
  engine::Log::Info("Get reward from Ad");
  LaunchEnd();
}

void CustomSuccessView::LaunchEnd() {
  if (clicked || _usesWheel) return;
  // Set before the routine starts, so a second tap during its waits cannot start another ending.
  clicked = true;
  StartRoutine(EndRoutine());
}

engine::Routine CustomSuccessView::EndRoutine() {
  if (_isLocked) co_await engine::NextFrame();
  _isLocked = true;
  CoinsTranslateAnim* choice = _rewardAnim.get();
  if (choice && choice->gameObject()->activeInHierarchy()) choice->PlayAnim(kChoiceCoins);
  else if (CoinsTranslateAnim* extra = _extraRewardAnim.get()) extra->PlayAnim(kExtraCoins);
  co_await engine::Seconds(kEndCreditDelay);
  Credit();
  co_await engine::Seconds(kAfterCreditDelay);
  co_await EarnBricks("earn 2");
  DoOnContinueButton();
}

// ---------------------------------------------------------------- [wheel]

void CustomSuccessView::OnWheelValidated(int32_t p_newReward) {
  // The first outcome wins: once either wheel handler has locked the view, later ones are dropped.
  if (_paid || _isLocked) return;
  _reward = p_newReward;
  _isLocked = true;
  StartRoutine(WheelEnd());
}

void CustomSuccessView::OnWheelCanceled() {
  if (_paid || _isLocked) return;
  _isLocked = true;
  StartRoutine(WheelEnd());
}

engine::Routine CustomSuccessView::WheelEnd() {
  co_await engine::Seconds(kWheelCreditDelay);
  Credit();
  // Both delays count from the wheel's outcome, so 2.5 − 0.5 leaves 2 s to wait after the credit.
  co_await engine::Seconds(kWheelContinueDelay - kWheelCreditDelay);
  DoOnContinueButton();
}

// ---------------------------------------------------------------- [continue]

void CustomSuccessView::ShowLoadingScreen() { SetActive(_loadingScreen, true); }

void CustomSuccessView::DoOnContinueButton() {
  _isLocked = true;
  CustomGameManager* game = Game();
  if (game) game->EndReplay();
  // A player who took the tripling video goes straight on, past LaunchNextLevel and the
  // interstitial it may bring.
  if (_rvShown) {
    ShowLoadingScreen();
    SetParentActive(_rewardExtraEarnedText.get(), false);
    OnContinueButton();
    return;
  }
  // True means an interstitial is awaited, so the closed or failed listener from OnEnable calls
  // OnContinueButton later. False, or no manager, continues at once.
  if (game && game->LaunchNextLevel()) {
    _waitIS = true;
    return;
  }
  ShowLoadingScreen();
  OnContinueButton();
}
