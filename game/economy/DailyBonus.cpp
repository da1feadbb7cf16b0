/*
 * Runs the daily offer as a small state machine around one amount, _reward, and two flags.
 * CheckDay decides at start whether the panel appears; after that a claim sets _locked, fixes
 * _reward and goes through Claim, which credits first and closes later. The bonus claim takes a
 * detour: it only asks for the video, and the ad events subscribed in OnEnable finish it while
 * _waitingVideo is set. After a paid claim _locked stays set, so one component pays one claim.
 */
#include "game/economy/DailyBonus.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/framework/ActiveSwitch.h"
#include "game/framework/ExtensionMethods.h"
#include "game/services/CustomAds.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(DailyBonus) {
  b.Field("_extraButton", &DailyBonus::_extraButton)
      .Field("_loadingWheel", &DailyBonus::_loadingWheel)
      .Field("_rvIcon", &DailyBonus::_rvIcon)
      .Field("_rewardAnim", &DailyBonus::_rewardAnim)
      .Field("_extraRewardAnim", &DailyBonus::_extraRewardAnim)
      .Method("ClaimDailyReward", &DailyBonus::ClaimDailyReward)
      .Method("ClaimDailyRewardWithBonus", &DailyBonus::ClaimDailyRewardWithBonus)
      .Method("IncreaseCoinAmount", &DailyBonus::IncreaseCoinAmount)
      .Method("Close", &DailyBonus::Close);
}

using BaseTemplate::Behaviours::SetActive;
using RVType = CustomAds::RVType;

// Both numbers put the year in the highest digits, then month, then day, so a plain integer
// comparison follows the calendar even across a month or year end. Zero has to be tested first:
// any real day is greater than 0 and would otherwise count as a new day.
DailyBonus::Check DailyBonus::Decide(int32_t stored, int32_t today) {
  if (stored == 0) return Check::FirstStart;
  if (today > stored) return Check::NewDay;
  return today == stored ? Check::SameDay : Check::ClockBehind;
}

void DailyBonus::Awake() { _group = GetComponent<engine::CanvasGroup>(); }

void DailyBonus::Start() { CheckDay(); }

void DailyBonus::CheckDay() {
  const int32_t stored = SettingsKeys::kDailyReward.Get();
  const int32_t today = engine::Clock::Today();
  const std::string day = std::to_string(today);
  switch (Decide(stored, today)) {
    case Check::FirstStart:
      SettingsKeys::kDailyReward.Set(today);
      engine::Log::Info("Daily bonus: first start, day " + day + " stored");
      return;
    case Check::SameDay:
      engine::Log::Info("Daily bonus: already offered on " + day);
      return;
    case Check::ClockBehind:
      engine::Log::Warning("Daily bonus: the clock reads day " + day + ", before the stored day " +
                           std::to_string(stored) + "; nothing is offered or stored");
      return;
    case Check::NewDay: break;
  }
  ExtensionMethods::SetLayoutActive(_group.get(), true);
  // The day is stored when the panel appears, not when it is claimed, so leaving without a claim
  // uses up that day's offer.
  SettingsKeys::kDailyReward.Set(today);
  engine::Log::Info("Daily bonus: offered on day " + day);
  // The availability event only reports later changes, so the button's first state is read
  // directly here.
  SetVideoUsable(CustomAds::AreAdsActive && CustomAds::AreRewardedVideoAvailable);
}

void DailyBonus::OnEnable() {
  CustomAds::OnRVAvailability.Add(this, [this](bool available) { SetVideoUsable(CustomAds::AreAdsActive && available); });
  // The reward events are shared by all video types, hence the type test. _waitingVideo is cleared
  // before paying so that a repeated event cannot pay twice; _reward still holds the 600 set when
  // the video was requested.
  CustomAds::OnRewardValidated.Add(this, [this](RVType type) {
    if (type != RVType::DAILY_EXTRA_MONEY || !_waitingVideo) return;
    _waitingVideo = false;
    Claim(_extraRewardAnim.get(), kBonusBurstCoins);
  });
  CustomAds::OnRewardCanceled.Add(this, [this](RVType type) {
    if (type != RVType::DAILY_EXTRA_MONEY || !_waitingVideo) return;
    // A video not watched to its end pays what the plain claim pays.
    _waitingVideo = false;
    // Replaces the 600 set at the request with 200. _locked is still set from that request, so
    // neither button can add a second claim.
    _reward = kDailyRewardMoneyAmount;
    Claim(_rewardAnim.get(), kPlainBurstCoins);
  });
}

void DailyBonus::OnDisable() {
  CustomAds::OnRVAvailability.Remove(this);
  CustomAds::OnRewardValidated.Remove(this);
  CustomAds::OnRewardCanceled.Remove(this);
}

void DailyBonus::Update() {
  engine::GameObject* wheel = _loadingWheel.get();
  if (wheel && wheel->activeInHierarchy())
    wheel->transform()->Rotate({0, 0, kSpinnerDegreesPerSecond * engine::Time::deltaTime()});
}

bool DailyBonus::shown() const { return _group && _group->alpha() > 0; }

void DailyBonus::SetVideoUsable(bool usable) {
  if (engine::Button* button = _extraButton.get()) button->SetInteractable(usable);
  SetActive(_rvIcon, usable);
  SetActive(_loadingWheel, !usable);
}

void DailyBonus::ClaimDailyReward() {
  if (_locked) return;
  _locked = true;
  _reward = kDailyRewardMoneyAmount;
  Claim(_rewardAnim.get(), kPlainBurstCoins);
}

void DailyBonus::ClaimDailyRewardWithBonus() {
  if (_locked) return;
  _locked = true;
  // 200 * 3.0 gives 600. Rounding before the cast matters for a fractional multiplier, where the
  // cast alone would cut off the fraction.
  _reward = static_cast<int32_t>(std::nearbyint(kDailyRewardMoneyAmount * kDailyRewardMultiplier));
  CustomAds* ads = CustomAds::Instance();
  _waitingVideo = ads && ads->ShowRV(RVType::DAILY_EXTRA_MONEY);
  if (_waitingVideo) return;
  // No video came up: the panel stays open for either claim.
  _locked = false;
  _reward = 0;
  engine::Log::Warning(ads ? "Daily bonus: no video could be shown; both claims stay open"
                           : "Daily bonus: the scene has no CustomAds; both claims stay open");
}

void DailyBonus::Claim(CoinsTranslateAnim* burst, int coins) {
  if (burst) burst->PlayAnim(coins);
  IncreaseCoinAmount();
  // Close is reached by its name, so renaming the method means changing this string and the
  // reflected name together.
  Invoke("Close", kCloseDelay);
}

void DailyBonus::IncreaseCoinAmount() {
  // Adds whatever _reward holds without testing _locked, so the amount must be set before the call
  // and each call credits again.
  GameManager* game = GameManager::Instance();
  if (!game) {
    engine::Log::Error("Daily bonus: the scene has no game manager; " + std::to_string(_reward) + " coins are not credited");
    return;
  }
  game->SetCurrency(game->Currency() + _reward);
  engine::Log::Info("Daily bonus: +" + std::to_string(_reward) + " coins");
}

void DailyBonus::Close() { ExtensionMethods::SetLayoutActive(_group.get(), false); }
