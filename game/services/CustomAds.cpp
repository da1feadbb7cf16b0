/*
 * Decides when interstitials may play and follows rewarded videos from request to reward or
 * cancellation, announcing the outcome through static events. Both kinds of ad share one clock,
 * s_interstitialTime: showing or closing an interstitial stamps it, as do the reward, close and
 * end of a video, and the next interstitial is timed from there. Mediation events are heard
 * between OnEnable and OnDisable, while Update adds the timed mid-level interstitials and polls
 * the video watch. Two routines request and launch the store review.
 */
#include "game/services/CustomAds.h"

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/PublisherSdk.h"
#include "game/state/CustomGameManager.h"

using engine::AdInfo;
using engine::AdMediation;
using Result = RewardedVideoWatch::Result;

// Static events: listeners need no instance and stay subscribed when the component is replaced.
engine::Event<> CustomAds::OnAdActivated;
engine::Event<bool> CustomAds::OnRVAvailability;
engine::Event<> CustomAds::OnInterstitialShowFailed;
engine::Event<> CustomAds::OnInterstitialClosed;
CustomAds::RewardValited CustomAds::OnRewardValidated;
engine::Event<CustomAds::RVType> CustomAds::OnRewardCanceled;

ATELIER_REFLECT(CustomAds) {
  b.Field("_interstitialDelay", &CustomAds::_interstitialDelay)
      .Field("_interstitialMinLevel", &CustomAds::_interstitialMinLevel);
}

// ---------------------------------------------------------------- [placements]

const char* CustomAds::PlacementName(RVType type) {
  switch (type) {
    case RVType::SUCCESS: return "claim_x3";
    case RVType::PLUS_EXTRA_MONEY: return "plus_extra_cash";
    case RVType::SHOP_EXTRA_MONEY: return "shop_extra_cash";
    case RVType::INGAME_SHOP_EXTRA_MONEY: return "ingame_shop_extra_cash";
    case RVType::GIFT: return "gift";
    case RVType::SHOP_FREE_ACCESSORY: return "shop_free_accessory";
    case RVType::INGAME_SHOP_FREE_ACCESSORY: return "ingame_shop_free_accessory";
    case RVType::DAILY_EXTRA_MONEY: return "daily_extra_cash";
    // Poses share the placement names of the accessories; listeners tell them apart by the RVType
    // in the event.
    case RVType::SHOP_FREE_POSE: return "shop_free_accessory";
    case RVType::INGAME_FREE_POSE: return "ingame_shop_free_accessory";
    case RVType::FREE_AVATAR: return "RV_Avatar";
    case RVType::SUCCESS_WHEEL: return "claim_wheel";
    case RVType::NONE: break;
  }
  // No placement: ShowRV starts no video for this type.
  return nullptr;
}

// Puts the static state back to its starting values; listeners of the static events are left
// alone.
void CustomAds::ResetProcessState() {
  AreAdsActive = false;
  AreRewardedVideoAvailable = false;
  s_interstitialTime = 0;
}

float CustomAds::Now() { return engine::Time::time(); }

int32_t CustomAds::CurrentLevel() const {
  GameManager* game = GameManager::Instance();
  if (!game) return 0;
  // One is taken off while isGameEnding is set, so level 4 then counts as 3 in the level checks.
  return game->CurrentLevel() - (CustomGameManager::isGameEnding ? 1 : 0);
}

// ---------------------------------------------------------------- [interstitials]

bool CustomAds::ShowInterstitial(int32_t delay) {
  // The timed mid-level interstitials replace every other.
  if (_midLevelInterstitialEnabled) return false;
  // Asked again after the load call, so an ad that is ready at once is used; otherwise the load
  // serves a later request.
  if (!AdMediation::IsInterstitialReady()) {
    LoadInterstitial();
    if (!AdMediation::IsInterstitialReady()) return false;
  }
  GameManager* game = GameManager::Instance();
  const bool firstLevel = !game || game->CurrentLevel() == 0;
  // At level 0 the first-interstitial delay applies whatever the caller passed. After that, -1
  // selects the configured delay and other values are seconds.
  const float d = firstLevel ? kDelayBeforeFirstIS : delay == -1 ? _interstitialDelay : static_cast<float>(delay);
  // Levels count from 0 here and the minimum from 1: a minimum of 3 lets interstitials through
  // from level 2 on.
  if (CurrentLevel() < _interstitialMinLevel - 1) return false;
  // With the last stamp at 100 and a delay of 30, requests are refused until 130.
  if (Now() < s_interstitialTime + d) return false;
  s_interstitialTime = Now();
  AdMediation::ShowInterstitial();
  return true;
}

// Skips the delay and level checks, which are left to the caller. When no ad is ready it only asks
// for one and leaves the clock alone.
bool CustomAds::ForceShowInterstitial() {
  if (!AdMediation::IsInterstitialReady()) {
    LoadInterstitial();
    return false;
  }
  s_interstitialTime = Now();
  AdMediation::ShowInterstitial();
  return true;
}

void CustomAds::LoadInterstitial() {
  // No load is started while an interstitial is on screen; its close handler clears _adVisible and
  // then loads the next.
  if (AdMediation::IsInterstitialReady() || _adVisible) return;
  AdMediation::LoadInterstitial();
}

// ---------------------------------------------------------------- [rewarded videos]

bool CustomAds::ShowRV(RVType p_type) {
  if (!AdMediation::IsRewardedVideoAvailable()) return false;
  // Remembered because the reward and cancel events carry this type, while the mediation's events
  // do not.
  _currentRV = p_type;
  if (const char* placement = PlacementName(p_type)) _watch.Begin(AdMediation::ShowRewardedVideo(placement));
  return true;
}

void CustomAds::OnVideoOpened(const AdInfo& info) {
  if (_watch.Follows(info)) _isWaitingRV = true;
}

void CustomAds::OnVideoRewarded(const AdInfo& info) {
  // Stamped before the Follows check, so videos shown by others, such as AdsManagerBase, also put
  // off the next interstitial.
  s_interstitialTime = Now();
  if (!_watch.Follows(info)) return;
  _watch.Rewarded(info);
  // Reward and close may arrive in either order. If the reward comes first, it is parked in
  // _waitingValidatedRV until OnVideoClosed announces it; if the close came first, _isWaitingRV is
  // already false and the reward is announced here.
  if (_isWaitingRV) {
    // Still on screen: announced at the close.
    _isWaitingRV = false;
    _waitingValidatedRV = true;
  } else {
    OnRewardValidated.Invoke(_currentRV);
  }
}

void CustomAds::OnVideoClosed(const AdInfo& info) {
  s_interstitialTime = Now();
  if (!_watch.Follows(info)) return;
  _watch.Closed(info);
  if (_waitingValidatedRV) {
    // Cleared before the event, so the same reward cannot be announced by a later close.
    _waitingValidatedRV = false;
    OnRewardValidated.Invoke(_currentRV);
  }
  _isWaitingRV = false;
}

void CustomAds::OnVideoShowFailed(const AdInfo& info, const std::string& description) {
  if (!_watch.Follows(info)) return;
  _isWaitingRV = false;
  engine::Log::Error("Rewarded video show failed : " + description);
  Cancel(_watch.ShowFailed(info));
}

void CustomAds::Cancel(Result result) {
  // Pending and Paid do nothing here: Update passes in whatever Poll returns, and rewards are
  // announced by the video handlers.
  if (result == Result::NotPaid) OnRewardCanceled.Invoke(_currentRV);
}

// ---------------------------------------------------------------- [mid-level]

void CustomAds::SetMidLevelIntesrtitialAB(int32_t midLevel) {
  _midLevelInterstitial = midLevel;
  ApplyMidLevelMode();
}

void CustomAds::LoadMidLevelInterstitials() {
  _midLevelInterstitial = engine::PublisherSdk::GetRemoteInt(kMidLevelInterstitialsRemoteKey, 0);
  ApplyMidLevelMode();
}

void CustomAds::ApplyMidLevelMode() {
  struct Mode {
    bool enabled;
    int32_t minLevel;
    int32_t timer;  // 0: unchanged
  };
  // The remote value is the index. For example, 2 turns the timed interstitials on from minimum
  // level 3 with a 30 second timer, while 4 turns them off and raises the minimum for ordinary
  // interstitials to 5.
  static constexpr Mode kModes[] = {{false, 1, 0}, {true, 3, 25}, {true, 3, 30}, {false, 3, 0}, {false, 5, 0}};
  // A value outside the table leaves the current settings in place.
  if (_midLevelInterstitial < 0 || _midLevelInterstitial >= static_cast<int32_t>(std::size(kModes))) return;
  const Mode& mode = kModes[_midLevelInterstitial];
  _midLevelInterstitialEnabled = mode.enabled;
  _interstitialMinLevel = mode.minLevel;
  if (mode.timer > 0) _midLevelTimer = mode.timer;
}

void CustomAds::Update() {
#if defined(ATELIER_DEVELOPMENT) && ATELIER_DEVELOPMENT
  // Developer key: the fortune wheel's reward without a video.
  if (engine::Input::GetKeyDown(engine::KeyCode::F)) OnRewardValidated.Invoke(RVType::SUCCESS_WHEEL);
#endif
  // Uses the same clock as the other ads: with a timer of 25 and the last stamp at 100, the next
  // one is due at 125. If no ad is ready then, the clock does not move and the attempt repeats
  // each frame.
  if (_midLevelInterstitialEnabled && Now() >= s_interstitialTime + static_cast<float>(_midLevelTimer) &&
      CurrentLevel() >= _interstitialMinLevel - 1)
    ForceShowInterstitial();
  Cancel(_watch.Poll());
}

// ---------------------------------------------------------------- [mediation events]

void CustomAds::OnEnable() {
  // Each handler is registered under this object, which is how OnDisable removes it; an event
  // added here needs its Remove there.
  AdMediation::OnRewardedVideoOpened().Add(this, [this](const AdInfo& i) { OnVideoOpened(i); });
  AdMediation::OnRewardedVideoRewarded().Add(this, [this](const AdInfo& i) { OnVideoRewarded(i); });
  AdMediation::OnRewardedVideoClosed().Add(this, [this](const AdInfo& i) { OnVideoClosed(i); });
  AdMediation::OnRewardedVideoEnded().Add(this, [](const AdInfo&) { s_interstitialTime = Now(); });
  AdMediation::OnRewardedVideoShowFailed().Add(
      this, [this](const AdInfo& i, const std::string& d) { OnVideoShowFailed(i, d); });
  AdMediation::OnRewardedVideoAvailabilityChanged().Add(this, [](bool available) {
    AreRewardedVideoAvailable = available;
    OnRVAvailability.Invoke(available);
  });
  AdMediation::OnInterstitialOpened().Add(this, [this](const AdInfo&) { _adVisible = true; });
  AdMediation::OnInterstitialClosed().Add(this, [this](const AdInfo&) {
    // Must be cleared before LoadInterstitial below, which returns early while an ad is visible.
    _adVisible = false;
    OnInterstitialClosed.Invoke();
    // Stamped again at the close, so the time the ad was on screen does not count towards the
    // delay.
    s_interstitialTime = Now();
    LoadInterstitial();
  });
  AdMediation::OnInterstitialLoadFailed().Add(this, [this](const std::string& d) {
    engine::Log::Error("Interstitial load failed : " + d);
    LoadInterstitial();
  });
  AdMediation::OnInterstitialShowFailed().Add(this, [this](const AdInfo&, const std::string& d) {
    engine::Log::Error("Interstitial show failed : " + d);
    OnInterstitialShowFailed.Invoke();
    LoadInterstitial();
  });
  AdMediation::OnBannerLoaded().Add(this, [this] { LoadInterstitial(); });
  AdMediation::OnBannerLoadFailed().Add(this, [this](const std::string& d) { OnBannerLoadFailed(d); });
  // A video that loaded while no scene listened (during the boot) counts too.
  AreRewardedVideoAvailable = AdMediation::IsRewardedVideoAvailable();
}

void CustomAds::OnDisable() {
  AdMediation::OnRewardedVideoOpened().Remove(this);
  AdMediation::OnRewardedVideoRewarded().Remove(this);
  AdMediation::OnRewardedVideoClosed().Remove(this);
  AdMediation::OnRewardedVideoEnded().Remove(this);
  AdMediation::OnRewardedVideoShowFailed().Remove(this);
  AdMediation::OnRewardedVideoAvailabilityChanged().Remove(this);
  AdMediation::OnInterstitialOpened().Remove(this);
  AdMediation::OnInterstitialClosed().Remove(this);
  AdMediation::OnInterstitialLoadFailed().Remove(this);
  AdMediation::OnInterstitialShowFailed().Remove(this);
  AdMediation::OnBannerLoaded().Remove(this);
  AdMediation::OnBannerLoadFailed().Remove(this);
}

void CustomAds::OnBannerLoadFailed(const std::string& description) {
  // The first failure is answered with one more load; later ones are only logged.
  if (!_bannerShowFailed) {
    _bannerShowFailed = true;
    AdMediation::LoadBanner(engine::BannerSize::Smart, engine::BannerPosition::Bottom);
    return;
  }
  engine::Log::Error("Banner load failed : " + description);
}

void CustomAds::Start() {
  // Zero means the clock has not been set. Being static, it otherwise carries on from an earlier
  // instance, so a scene load does not restart the delay.
  if (s_interstitialTime == 0) s_interstitialTime = Now();
  LoadInterstitial();
  // Only with ads active are the banner loaded and the designer's delay replaced by the remote
  // one.
  if (AreAdsActive) {
    AdMediation::LoadBanner(engine::BannerSize::Smart, engine::BannerPosition::Bottom);
    _interstitialDelay = static_cast<float>(
        engine::PublisherSdk::GetRemoteInt(kInterstitialsTimerRemoteKey, static_cast<int>(kDefaultInterstitialDelay)));
    OnAdActivated.Invoke();
  }
}

// ---------------------------------------------------------------- [review]

void CustomAds::DoRequestReview() { StartRoutine(RequestReviewRoutine()); }
void CustomAds::DoLaunchReview() { StartRoutine(LaunchReviewRoutine()); }

// Review operations are awaited through a plain pointer (the routine's own handle keeps the
// operation alive): this compiler destroys what a lambda captured inside a co_await expression
// once too often, which a shared handle does not survive.
engine::Routine CustomAds::RequestReviewRoutine() {
  engine::Log::Info("Request review");
  std::shared_ptr<const engine::ReviewOperation> request = engine::StoreReview::RequestReviewInfo();
  const engine::ReviewOperation* waited = request.get();
  co_await engine::Until([waited] { return waited->isDone; });
  // On an error _reviewInfo is left as it was, and LaunchReviewRoutine requests the info itself if
  // there is none.
  if (!request->error.empty()) {
    engine::Log::Error("CustomAds DoRequestView : " + request->error);
    co_return;
  }
  _reviewInfo = request->info;
}

engine::Routine CustomAds::LaunchReviewRoutine() {
  std::shared_ptr<const engine::ReviewOperation> request, launch;
  const engine::ReviewOperation* waited = nullptr;
  // Info fetched earlier by DoRequestReview is used straight away; otherwise it is requested
  // first, and an error there ends the routine without a launch.
  if (!_reviewInfo) {
    request = engine::StoreReview::RequestReviewInfo();
    waited = request.get();
    co_await engine::Until([waited] { return waited->isDone; });
    if (!request->error.empty()) {
      engine::Log::Error("CustomAds DoLaunchReview request : " + request->error);
      co_return;
    }
    _reviewInfo = request->info;
  }
  launch = engine::StoreReview::LaunchReview(*_reviewInfo);
  waited = launch.get();
  co_await engine::Until([waited] { return waited->isDone; });
  // Dropped whether or not the launch succeeded, so each launch info is used once and the next
  // launch requests a new one.
  _reviewInfo.reset();
  if (!launch->error.empty()) engine::Log::Error("CustomAds DoLaunchReview launch : " + launch->error);
}
