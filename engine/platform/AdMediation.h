#pragma once
// Ad mediation of the publisher SDK, local implementation: rewarded videos, interstitials and the
// banner, with the events a vendor's mediation would send. Every call comes from the main thread
// and every event is raised on it, at the start of a later frame (the input phase), never inside
// the call that asked for it.
//
// Rewarded videos: one is loaded at a time. After a show (or at start) the next one takes
// rewardedReloadSeconds of game time to load; availability changes are announced. A show raises
// opened, then, watched to the end (rewardedVideoSeconds), ended and reward earned, then closed;
// closed before the end (skipped) it raises closed alone. The reward comes before the close by
// default; RewardTiming::AfterClose sends it in the frame after the close instead, as some
// networks do. Interstitials: load, ready, then opened, show succeeded and closed. A show or load
// that cannot happen raises a failure event with a description.
//
// Who ends an ad: in the window the overlay (a full-screen panel of the platform's canvas, with
// the placement, a countdown, a skip control for rewarded videos and a close control once the
// countdown is over) lets the player decide, and the game gets no input while it shows. A policy
// (--ads) decides instead: complete (watched to the end, then closed), skip (closed after
// skipAfterSeconds, no reward), unavailable (no video or interstitial ever loads: load failures
// "no fill"), fail (every show fails). Without the overlay the policy always decides (complete
// unless set); with the overlay and a policy, the overlay shows and ends itself as the policy says.
// Timings count unscaled game time.
//
// Sections of AdMediation.cpp: [module] [rewarded videos] [interstitials] [banner] [frame step]
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

enum class AdsPolicy { Complete, Skip, Unavailable, Fail };
enum class RewardTiming { BeforeClose, AfterClose };
enum class AdFormat { Interstitial, RewardedVideo };
enum class BannerSize { Smart };
enum class BannerPosition { Bottom, Top };

// One show: its id (1, 2 … in the order asked), its format and the placement it was asked for.
struct AdInfo {
  int id = 0;
  AdFormat format = AdFormat::Interstitial;
  std::string placement;
};

// The local implementation's timings and reward order.
struct AdMediationSettings {
  float rewardedVideoSeconds = 5;  // a rewarded video pays when watched this long
  float interstitialSeconds = 3;   // an interstitial's countdown before its close control
  float skipAfterSeconds = 1;      // when the skip policy closes an ad
  float rewardedReloadSeconds = 1;
  float interstitialLoadSeconds = 1;
  float bannerLoadSeconds = 0.5f;
  RewardTiming rewardTiming = RewardTiming::BeforeClose;
};

class AdMediation {
 public:
  // ---- rewarded videos
  static bool IsRewardedVideoAvailable();
  // Shows the loaded video for `placement`; returns the show's id. Without a loaded video (or with
  // another ad on screen) the show fails: a show-failed event with the same id follows.
  static int ShowRewardedVideo(const std::string& placement);
  static Event<const AdInfo&>& OnRewardedVideoOpened();
  static Event<const AdInfo&>& OnRewardedVideoRewarded();
  static Event<const AdInfo&>& OnRewardedVideoEnded();
  static Event<const AdInfo&>& OnRewardedVideoClosed();
  static Event<const AdInfo&, const std::string&>& OnRewardedVideoShowFailed();  // the show, a description
  static Event<bool>& OnRewardedVideoAvailabilityChanged();

  // ---- interstitials
  static bool IsInterstitialReady();
  // Starts loading one unless one is ready or loading.
  static void LoadInterstitial();
  // Shows the ready interstitial (it is used up); without one the show fails as for videos.
  static int ShowInterstitial(const std::string& placement = "");
  static Event<>& OnInterstitialReady();
  static Event<const std::string&>& OnInterstitialLoadFailed();  // a description
  static Event<const AdInfo&>& OnInterstitialOpened();
  static Event<const AdInfo&>& OnInterstitialShowSucceeded();
  static Event<const AdInfo&>& OnInterstitialClicked();  // the overlay's body tapped
  static Event<const AdInfo&>& OnInterstitialClosed();
  static Event<const AdInfo&, const std::string&>& OnInterstitialShowFailed();

  // ---- banner (kept as state: no picture is drawn for it)
  static void LoadBanner(BannerSize size, BannerPosition position);
  static void HideBanner();
  static bool IsBannerShown();
  static Event<>& OnBannerLoaded();
  static Event<const std::string&>& OnBannerLoadFailed();

  // ---- the local implementation
  // Who ends ads: a policy, or none (the player, through the overlay).
  static void SetPolicy(std::optional<AdsPolicy> policy);
  static std::optional<AdsPolicy> policy();
  // Ads are drawn as the overlay (the window) or not at all (headless, tests).
  static void SetOverlayEnabled(bool enabled);
  static bool overlayEnabled();
  static const AdMediationSettings& settings();
  static void SetSettings(const AdMediationSettings& settings);
  // The ad on screen (opened, not closed yet).
  static std::optional<AdInfo> Showing();
};

}  // namespace engine
