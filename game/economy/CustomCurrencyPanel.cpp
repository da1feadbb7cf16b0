/*
 * Runs the extra-money offer around the coin counter. The controls open the panel and ask the game
 * manager for the video; the validated reward comes back through a static CustomAds event, heard
 * while this component is enabled. OnExtraMoneyRewarded then swaps the video button for the earned
 * label, plays the burst and schedules two steps, one to credit the coins and one to restore the
 * button. The counting label picks up the new amount in Update.
 */
#include "game/economy/CustomCurrencyPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "game/framework/ActiveSwitch.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"

// IncreaseCoinAmount and HideExtraMoneyEarned are also called by these names through Invoke, so a
// rename must change both places.
ATELIER_REFLECT(CustomCurrencyPanel) {
  b.Field("_coinTranslationTarget", &CustomCurrencyPanel::_coinTranslationTarget)
      .Field("_animDuration", &CustomCurrencyPanel::_animDuration)
      .Field("_extraMoneyButton", &CustomCurrencyPanel::_extraMoneyButton)
      .Field("_extraMoneyPanel", &CustomCurrencyPanel::_extraMoneyPanel)
      .Field("_extraMoneyRVButton", &CustomCurrencyPanel::_extraMoneyRVButton)
      .Field("_extraMoneyEarned", &CustomCurrencyPanel::_extraMoneyEarned)
      .Field("_rewardAnim", &CustomCurrencyPanel::_rewardAnim)
      .Method("ShowExtraMoneyPanel", &CustomCurrencyPanel::ShowExtraMoneyPanel)
      .Method("CloseExtraMoneyPanel", &CustomCurrencyPanel::CloseExtraMoneyPanel)
      .Method("AskExtraMoney", &CustomCurrencyPanel::AskExtraMoney)
      .Method("IncreaseCoinAmount", &CustomCurrencyPanel::IncreaseCoinAmount)
      .Method("HideExtraMoneyEarned", &CustomCurrencyPanel::HideExtraMoneyEarned);
}

using BaseTemplate::Behaviours::SetActive;

void CustomCurrencyPanel::OnEnable() {
  CustomAds::OnRewardValidated.Add(this, [this](CustomAds::RVType type) {
    if (type == CustomAds::RVType::PLUS_EXTRA_MONEY) OnExtraMoneyRewarded();
  });
  // The activation and availability notifications change nothing here.
}

void CustomCurrencyPanel::OnDisable() { CustomAds::OnRewardValidated.Remove(this); }

void CustomCurrencyPanel::ShowExtraMoneyPanel() {
  SetActive(_extraMoneyPanel, true);
  OnPopupActivity.Invoke(true);
}

void CustomCurrencyPanel::CloseExtraMoneyPanel() {
  SetActive(_extraMoneyPanel, false);
  OnPopupActivity.Invoke(false);
}

// The cast gives null both without a manager and with one of another type, and the request is then
// dropped.
void CustomCurrencyPanel::AskExtraMoney() {
  if (CustomGameManager* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->AskExtraMoneyFromCurrency();
}

void CustomCurrencyPanel::OnExtraMoneyRewarded() {
  // Several enabled panels can hear the same reward; one whose extra-money panel is not showing
  // stops here, before the burst and the credit.
  if (!_extraMoneyPanel || !_extraMoneyPanel->activeSelf()) return;
  SetActive(_extraMoneyRVButton, false);
  SetActive(_extraMoneyEarned, true);
  // The credit comes from IncreaseCoinAmount, so the burst needs AddCoinOnDestroy off, or its
  // coins would add to the balance as well.
  if (CoinsTranslateAnim* burst = _rewardAnim.get()) burst->PlayAnim(kRewardCoins);
  Invoke("IncreaseCoinAmount", kCreditDelay);
  Invoke("HideExtraMoneyEarned", kEarnedLabelSeconds);
}

void CustomCurrencyPanel::IncreaseCoinAmount() {
  if (CustomGameManager* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) game->GiveExtraMoney();
}

void CustomCurrencyPanel::HideExtraMoneyEarned() {
  SetActive(_extraMoneyEarned, false);
  // The button is switched back on before its animator is given the appear trigger.
  SetActive(_extraMoneyRVButton, true);
  if (engine::GameObject* button = _extraMoneyRVButton.get())
    if (auto* animator = button->GetComponent<engine::Animator>()) animator->SetTrigger(AnimatorNames::kAppear);
}
