#pragma once
// The ad orchestration: the one place that decides when an interstitial shows, asks the ad
// mediation for a rewarded video of a named placement and turns the mediation's events into the
// game's notifications keyed by RVType; it also drives the store-review prompt. One per level
// scene (reached as CustomAds::Instance()); the notifications, the flags and the time of the last
// ad are process-wide and outlive the scene.
//
// Interstitials: ShowInterstitial(delay) shows one only when no mid-level mode runs, one is ready,
// the level qualifies and `delay` seconds (60 on level index 0, the remote "InterstitialsTimer"
// for -1) have passed since the last ad of either kind. A mid-level mode (SetMidLevelIntesrtitialAB)
// replaces those with one every _midLevelTimer seconds.
//
// Rewarded videos: ShowRV(type) shows the placement's video; the grant comes later as
// OnRewardValidated(type), after the close when the reward came while the video was on screen, at
// once when it came after. A video closed without a reward, or whose show failed, raises
// OnRewardCanceled(type) so that waiting screens give up (after RewardedVideoWatch's time for a
// late reward). Only the videos asked for here count; the framework ad manager's own videos
// reach its callbacks alone.
//
// Sections of CustomAds.cpp: [placements] [interstitials] [rewarded videos] [mid-level]
// [mediation events] [review]
#include <cstdint>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/StoreReview.h"
#include "game/framework/MonoSingleton.h"
#include "game/services/RewardedVideoWatch.h"

class CustomAds : public BaseTemplate::Behaviours::MonoSingleton<CustomAds> {
  ATELIER_OBJECT(CustomAds, engine::Component)
 public:
  enum class RVType : int32_t {
    NONE = 0,
    SUCCESS = 1,
    PLUS_EXTRA_MONEY = 2,
    SHOP_EXTRA_MONEY = 3,
    INGAME_SHOP_EXTRA_MONEY = 4,
    GIFT = 5,
    SHOP_FREE_ACCESSORY = 6,
    INGAME_SHOP_FREE_ACCESSORY = 7,
    DAILY_EXTRA_MONEY = 8,
    SHOP_FREE_POSE = 9,
    INGAME_FREE_POSE = 10,
    FREE_AVATAR = 11,
    SUCCESS_WHEEL = 12,
  };
  using RewardValited = engine::Event<RVType>;

  static constexpr float kDelayBeforeFirstIS = 60.0f;
  static constexpr float kDefaultInterstitialDelay = 30.0f;
  static constexpr const char* kInterstitialsTimerRemoteKey = "InterstitialsTimer";
  static constexpr const char* kMidLevelInterstitialsRemoteKey = "MidLevelInterstitials";

  // The mediation's placement name of a type; null for NONE and values outside 1 to 12.
  static const char* PlacementName(RVType type);

  static engine::Event<> OnAdActivated;
  static engine::Event<bool> OnRVAvailability;
  static engine::Event<> OnInterstitialShowFailed;
  static engine::Event<> OnInterstitialClosed;
  static RewardValited OnRewardValidated;
  static engine::Event<RVType> OnRewardCanceled;
  // Set at boot from the publisher SDK's loaded notification.
  static inline bool AreAdsActive = false;
  static inline bool AreRewardedVideoAvailable = false;
  // Game time of the last ad event (interstitial shown or closed, video rewarded, ended or
  // closed); 0 = never.
  static float interstitialTime() { return s_interstitialTime; }
  // Forgets the process-wide state, as at the start of the process (tests).
  static void ResetProcessState();

  // ---- interstitials: whether one was shown
  bool ShowInterstitial(int32_t delay);
  bool ForceShowInterstitial();
  void LoadInterstitial();

  // ---- rewarded videos: false when none is available
  bool ShowRV(RVType p_type);

  // The game manager's level, minus 1 while the level is ending.
  int32_t CurrentLevel() const;
  void SetMidLevelIntesrtitialAB(int32_t midLevel);
  void LoadMidLevelInterstitials();
  bool IsGiftAvailable() const { return false; }
  bool HasISBeforeWinScreen() const { return false; }

  // ---- store review: request the information, launch the review with it
  void PrepareReview() { DoRequestReview(); }
  void DoRequestReview();
  void RequestReview() { DoLaunchReview(); }
  void DoLaunchReview();
  bool HasReviewInfo() const { return _reviewInfo.has_value(); }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  RVType currentRV() const { return _currentRV; }
  bool waitingRV() const { return _isWaitingRV; }
  bool midLevelInterstitialEnabled() const { return _midLevelInterstitialEnabled; }
  int32_t midLevelTimer() const { return _midLevelTimer; }
  int32_t midLevelMode() const { return _midLevelInterstitial; }
  bool adVisible() const { return _adVisible; }
  bool bannerShowFailed() const { return _bannerShowFailed; }

  // Designer fields.
  float _interstitialDelay = kDefaultInterstitialDelay;
  int32_t _interstitialMinLevel = 1;

 private:
  static inline float s_interstitialTime = 0;
  static float Now();
  void ApplyMidLevelMode();
  void OnVideoOpened(const engine::AdInfo& info);
  void OnVideoRewarded(const engine::AdInfo& info);
  void OnVideoClosed(const engine::AdInfo& info);
  void OnVideoShowFailed(const engine::AdInfo& info, const std::string& description);
  void OnBannerLoadFailed(const std::string& description);
  void Cancel(RewardedVideoWatch::Result result);
  engine::Routine RequestReviewRoutine();
  engine::Routine LaunchReviewRoutine();

  RVType _currentRV = RVType::NONE;
  bool _isWaitingRV = false;
  bool _waitingValidatedRV = false;
  bool _bannerShowFailed = false;
  int32_t _midLevelTimer = 0;
  bool _midLevelInterstitialEnabled = false;
  int32_t _midLevelInterstitial = 0;
  bool _adVisible = false;
  std::optional<engine::ReviewInfo> _reviewInfo;
  RewardedVideoWatch _watch;  // the video asked for by ShowRV
};
