/*
 * Plays rewarded videos and interstitials for framework screens and turns the mediation's events
 * into a callback. For a video, the events and a poll each frame feed the watch, and Settle passes
 * a result other than Pending on to GetReward. An interstitial is matched by its show id alone.
 * Events are heard only between OnEnable and OnDisable.
 */
#include "game/services/AdsManagerBase.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "game/persistent/SettingsKeys.h"
#include "game/state/GameManager.h"

using engine::AdInfo;
using engine::AdMediation;
using Result = RewardedVideoWatch::Result;

namespace BaseTemplate::Managers {

ATELIER_REFLECT(AdsManagerBase) {}

namespace {

// One more request of this kind: the stored count and its secondary analytics event.
void Count(const SettingsKeys::PlainKey<int32_t>& key, const char* countName, const std::string& source) {
  const int32_t count = key.Get() + 1;
  key.Set(count);
  GameManager* game = GameManager::Instance();
  engine::Analytics::Secondary().Event(key.key, {{"Level_Number", game ? game->CurrentLevel() : 0},
                                                 {countName, count},
                                                 {"Source", source}});
}

}  // namespace

bool AdsManagerBase::ShowRV(RVCallback callback, const std::string& source) {
  _rvCallback = std::move(callback);
  _paid = false;
  // Counted before the availability check, so requests that find no video are included.
  Count(SettingsKeys::kRvSeen, "RV_seen", source);
  if (!AdMediation::IsRewardedVideoAvailable()) {
    _rvCallback = nullptr;
    return false;
  }
  _watch.Begin(AdMediation::ShowRewardedVideo(source));
  return true;
}

bool AdsManagerBase::ShowIS(FSCallback callback, const std::string& source) {
  _fsCallback = std::move(callback);
  Count(SettingsKeys::kFsSeen, "FS_seen", source);
  _interstitialShow = AdMediation::ShowInterstitial(source);
  return true;
}

void AdsManagerBase::GetReward() {
  // Both members are emptied before the call: the callback may start another video without its new
  // callback being wiped, and a second GetReward calls nothing.
  RVCallback callback = std::exchange(_rvCallback, nullptr);
  const bool paid = std::exchange(_paid, false);
  if (callback) callback(paid);
}

void AdsManagerBase::Settle(Result result) {
  if (result == Result::Pending) return;
  _paid = result == Result::Paid;
  GetReward();
}

void AdsManagerBase::FinishInterstitial(const AdInfo& info, bool shown) {
  // The game's own interstitials raise the same events; the id keeps them from ending this
  // request.
  if (info.id != _interstitialShow) return;
  _interstitialShow = 0;
  if (FSCallback callback = std::exchange(_fsCallback, nullptr)) callback(shown);
}

void AdsManagerBase::OnEnable() {
  AdMediation::OnRewardedVideoRewarded().Add(this, [this](const AdInfo& i) { Settle(_watch.Rewarded(i)); });
  AdMediation::OnRewardedVideoClosed().Add(this, [this](const AdInfo& i) { Settle(_watch.Closed(i)); });
  AdMediation::OnRewardedVideoShowFailed().Add(this, [this](const AdInfo& i, const std::string& d) {
    // Checked before logging, so a failure of someone else's video is not reported here.
    if (!_watch.Follows(i)) return;
    engine::Log::Error("Rewarded video show failed : " + d);
    Settle(_watch.ShowFailed(i));
  });
  AdMediation::OnInterstitialClosed().Add(this, [this](const AdInfo& i) { FinishInterstitial(i, true); });
  AdMediation::OnInterstitialShowFailed().Add(this, [this](const AdInfo& i, const std::string&) { FinishInterstitial(i, false); });
}

void AdsManagerBase::OnDisable() {
  AdMediation::OnRewardedVideoRewarded().Remove(this);
  AdMediation::OnRewardedVideoClosed().Remove(this);
  AdMediation::OnRewardedVideoShowFailed().Remove(this);
  AdMediation::OnInterstitialClosed().Remove(this);
  AdMediation::OnInterstitialShowFailed().Remove(this);
}

// Lets the watch deliver a result in a frame without an event; Pending is ignored by Settle.
void AdsManagerBase::Update() { Settle(_watch.Poll()); }

}  // namespace BaseTemplate::Managers
