#pragma once
// The framework's ad manager, used by a few framework screens (gallery, success screen, shop): it
// counts and reports every request ("RV_Seen", "FS_Seen") and plays it through the same ad
// mediation as the game's own ads. Its receivers get a real result: the stored callback is called
// once, true when the rewarded video paid, false when it did not (closed early, failed to show).
// DemoAdsManager, the template's stand-in, also tells whether an ad is playing.
#include <functional>
#include <string>

#include "engine/platform/AdMediation.h"
#include "game/framework/MonoSingleton.h"
#include "game/services/RewardedVideoWatch.h"

namespace BaseTemplate::Managers {

class AdsManagerBase : public Behaviours::MonoSingleton<AdsManagerBase> {
  ATELIER_OBJECT(AdsManagerBase, engine::Component)
 public:
  using RVCallback = std::function<void(bool success)>;
  using FSCallback = std::function<void(bool shown)>;

  // Shows a rewarded video for `source`; false (the callback is not called) when none is
  // available. Otherwise the callback gets the result once it is known.
  virtual bool ShowRV(RVCallback callback, const std::string& source);
  // Shows the ready interstitial; the callback gets true once it closed, false when it could not
  // be shown. Always true: the request was taken.
  virtual bool ShowIS(FSCallback callback, const std::string& source);
  virtual void ShowBanner() {}
  // Hands the rewarded video's result to the stored callback (false unless the video paid) and
  // forgets it.
  virtual void GetReward();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool isPlayingAd = false;

 protected:
  RVCallback _rvCallback;
  FSCallback _fsCallback;

 private:
  void Settle(RewardedVideoWatch::Result result);
  void FinishInterstitial(const engine::AdInfo& info, bool shown);
  RewardedVideoWatch _watch;
  bool _paid = false;
  int _interstitialShow = 0;
};

}  // namespace BaseTemplate::Managers
