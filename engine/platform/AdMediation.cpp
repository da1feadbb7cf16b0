// The local ad mediation (engine/platform/AdMediation.h): loads, shows and their events, driven
// by the frame loop; the window's overlay shows the ads.
//
// Sections: [module] [rewarded videos] [interstitials] [banner] [frame step]
#include "engine/platform/AdMediation.h"

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/internal/AdOverlay.h"

namespace engine {

// ---------------------------------------------------------------- [module]

namespace {

// Slack for summed frame times: ten steps of 0.1 add up to just under 1 in doubles and must still
// count as 1.
constexpr double kTimeEpsilon = 1e-6;

// A load under way: due at a game time, and never in the frame it was asked in.
struct Load {
  double at = -1;  // < 0: none under way
  int afterFrame = 0;
  bool pending() const { return at >= 0; }
};

// One show from the request to Close. It exists a frame before the ad opens, so a set show does
// not mean that an ad is visible yet.
struct ActiveShow {
  AdInfo info;
  int openFrame = 0;  // the frame it opens in
  bool opened = false;
  double openedAt = 0;
  bool watched = false;     // played to the end
  int watchedFrame = 0;
  bool rewardOwed = false;  // earned, to be sent after the close
};

class AdsModule : public EngineModule {
 public:
  // The load reads policy, settings and videoLoaded; their initialisers below have run by the time
  // a constructor's body starts.
  AdsModule() { StartVideoLoad(); }

  // Empty means no policy, which is not the same as Complete: the player then decides, provided
  // the overlay is enabled.
  std::optional<AdsPolicy> policy = AdsPolicy::Complete;
  bool overlayEnabled = false;
  AdMediationSettings settings;
  int nextId = 1;
  bool videoLoaded = false;
  Load videoLoad;
  bool interstitialReady = false;
  Load interstitialLoad;
  bool bannerShown = false;
  Load bannerLoad;
  std::optional<ActiveShow> show;
  platform_internal::AdOverlay overlay;

  double Now() const { return Engine::Current().time().unscaledTime; }
  int Frame() const { return Engine::Current().time().frameCount; }
  Load LoadIn(float seconds) const { return {Now() + seconds, Frame()}; }
  // A one-second load asked for in frame 10 at 2.0 is due in the first frame from 11 on whose time
  // reaches 3.0. A load of zero seconds still waits for the next frame.
  bool Due(const Load& load) const {
    return load.pending() && Frame() > load.afterFrame && Now() + kTimeEpsilon >= load.at;
  }
  bool NothingLoads() const { return policy == AdsPolicy::Unavailable; }
  // Does nothing while a video is loaded or on its way, so a repeated call does not restart the
  // wait.
  void StartVideoLoad() {
    if (!NothingLoads() && !videoLoaded && !videoLoad.pending()) videoLoad = LoadIn(settings.rewardedReloadSeconds);
  }

  // Raised at the start of the next frame, or of this one while its frame step runs.
  void Raise(std::function<void()> raise) { queue_.push_back({Frame() + (stepping_ ? 0 : 1), std::move(raise)}); }
  // Raised at the start of the next frame, whenever asked.
  void RaiseNextFrame(std::function<void()> raise) { queue_.push_back({Frame() + 1, std::move(raise)}); }

  void OnPhase(FramePhase phase) override;
  // Undelivered events are dropped, and a show in progress ends without its closed event.
  void OnShutdown() override {
    queue_.clear();
    show.reset();
  }

 private:
  void StepLoads();
  // A load come due: loaded, or "no fill" while nothing loads.
  void FinishLoad(Load& load, bool& loaded, std::function<void()> onLoaded,
                  std::function<void(const std::string&)> onFailed);
  void StepShow();
  void Close();
  void Deliver();

  struct Pending {
    int frame;
    std::function<void()> raise;
  };
  std::vector<Pending> queue_;
  bool stepping_ = false;
};

AdsModule& AdsState() { return Engine::Current().Module<AdsModule>(); }

const char* KindName(AdFormat format) { return format == AdFormat::RewardedVideo ? "rewarded video" : "interstitial"; }

// The show cannot happen: its failure event comes next frame.
int FailShow(AdsModule& m, const AdInfo& info, const std::string& problem) {
  Log::Info(std::string("ads: ") + KindName(info.format) + " \"" + info.placement + "\" cannot be shown: " + problem);
  m.RaiseNextFrame([info, problem] {
    if (info.format == AdFormat::RewardedVideo) AdMediation::OnRewardedVideoShowFailed().Invoke(info, problem);
    else AdMediation::OnInterstitialShowFailed().Invoke(info, problem);
  });
  return info.id;
}

// Takes the single slot at once, so a second request in the same frame fails, although the ad
// opens in the next frame's step.
int StartShow(AdsModule& m, const AdInfo& info) {
  ActiveShow show;
  show.info = info;
  show.openFrame = m.Frame() + 1;
  m.show = show;
  return info.id;
}

}  // namespace

// Each event is a function-local static: built on first use and shared by the whole process, so it
// does not end with an engine's AdsModule.
#define ATELIER_AD_EVENT(name, ...)    \
  Event<__VA_ARGS__>& AdMediation::name() { \
    static Event<__VA_ARGS__> event;   \
    return event;                      \
  }
ATELIER_AD_EVENT(OnRewardedVideoOpened, const AdInfo&)
ATELIER_AD_EVENT(OnRewardedVideoRewarded, const AdInfo&)
ATELIER_AD_EVENT(OnRewardedVideoEnded, const AdInfo&)
ATELIER_AD_EVENT(OnRewardedVideoClosed, const AdInfo&)
ATELIER_AD_EVENT(OnRewardedVideoShowFailed, const AdInfo&, const std::string&)
ATELIER_AD_EVENT(OnRewardedVideoAvailabilityChanged, bool)
ATELIER_AD_EVENT(OnInterstitialReady)
ATELIER_AD_EVENT(OnInterstitialLoadFailed, const std::string&)
ATELIER_AD_EVENT(OnInterstitialOpened, const AdInfo&)
ATELIER_AD_EVENT(OnInterstitialShowSucceeded, const AdInfo&)
ATELIER_AD_EVENT(OnInterstitialClicked, const AdInfo&)
ATELIER_AD_EVENT(OnInterstitialClosed, const AdInfo&)
ATELIER_AD_EVENT(OnInterstitialShowFailed, const AdInfo&, const std::string&)
ATELIER_AD_EVENT(OnBannerLoaded)
ATELIER_AD_EVENT(OnBannerLoadFailed, const std::string&)
#undef ATELIER_AD_EVENT

// ---------------------------------------------------------------- [rewarded videos]

bool AdMediation::IsRewardedVideoAvailable() { return AdsState().videoLoaded; }

// Failed requests use up an id too, so that the caller can match the failure event to its call.
int AdMediation::ShowRewardedVideo(const std::string& placement) {
  AdsModule& m = AdsState();
  const AdInfo info{m.nextId++, AdFormat::RewardedVideo, placement};
  if (m.show) return FailShow(m, info, "another ad is on screen");
  if (!m.videoLoaded) return FailShow(m, info, "no rewarded video is loaded");
  // Refused before the video is used up, so it stays loaded; ShowInterstitial clears its flag
  // first.
  if (m.policy == AdsPolicy::Fail) return FailShow(m, info, "the video could not be played (ads policy: fail)");
  // The flag falls at once, the announcement follows next frame. It is queued ahead of the opened
  // event, so listeners hear of the lost availability first.
  m.videoLoaded = false;
  m.RaiseNextFrame([] { OnRewardedVideoAvailabilityChanged().Invoke(false); });
  return StartShow(m, info);
}

// ---------------------------------------------------------------- [interstitials]

bool AdMediation::IsInterstitialReady() { return AdsState().interstitialReady; }

void AdMediation::LoadInterstitial() {
  AdsModule& m = AdsState();
  if (m.interstitialReady || m.interstitialLoad.pending()) return;
  m.interstitialLoad = m.LoadIn(m.settings.interstitialLoadSeconds);
}

int AdMediation::ShowInterstitial(const std::string& placement) {
  AdsModule& m = AdsState();
  const AdInfo info{m.nextId++, AdFormat::Interstitial, placement};
  if (m.show) return FailShow(m, info, "another ad is on screen");
  if (!m.interstitialReady) return FailShow(m, info, "no interstitial is loaded");
  m.interstitialReady = false;  // a shown (or failed) interstitial is used up
  if (m.policy == AdsPolicy::Fail) return FailShow(m, info, "the interstitial could not be played (ads policy: fail)");
  return StartShow(m, info);
}

// ---------------------------------------------------------------- [banner]

void AdMediation::LoadBanner(BannerSize, BannerPosition) {
  AdsModule& m = AdsState();
  // Asking again restarts the wait and leaves a banner already shown in place.
  m.bannerLoad = m.LoadIn(m.settings.bannerLoadSeconds);
}

void AdMediation::HideBanner() {
  AdsModule& m = AdsState();
  m.bannerShown = false;
  // Cancels a load under way as well, or the banner would come back when it fell due.
  m.bannerLoad = {};
}

bool AdMediation::IsBannerShown() { return AdsState().bannerShown; }

// ---------------------------------------------------------------- the local implementation

void AdMediation::SetPolicy(std::optional<AdsPolicy> policy) {
  AdsModule& m = AdsState();
  m.policy = policy;
  if (m.NothingLoads()) {
    if (m.videoLoaded) m.RaiseNextFrame([] { OnRewardedVideoAvailabilityChanged().Invoke(false); });
    m.videoLoaded = false;
    m.videoLoad = {};
    // A pending interstitial load is left to run, so that whoever asked for it gets the no-fill
    // failure when it falls due.
    m.interstitialReady = false;
  } else if (!m.show || m.show->info.format != AdFormat::RewardedVideo) {
    // Reached with no rewarded show in progress; otherwise Close starts the reload.
    m.StartVideoLoad();
  }
}

std::optional<AdsPolicy> AdMediation::policy() { return AdsState().policy; }
void AdMediation::SetOverlayEnabled(bool enabled) { AdsState().overlayEnabled = enabled; }
bool AdMediation::overlayEnabled() { return AdsState().overlayEnabled; }
const AdMediationSettings& AdMediation::settings() { return AdsState().settings; }
void AdMediation::SetSettings(const AdMediationSettings& settings) { AdsState().settings = settings; }

std::optional<AdInfo> AdMediation::Showing() {
  AdsModule& m = AdsState();
  if (!m.show || !m.show->opened) return std::nullopt;
  return m.show->info;
}

// ---------------------------------------------------------------- [frame step]

void AdsModule::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Input) return;
  stepping_ = true;
  StepLoads();
  StepShow();
  Deliver();
  stepping_ = false;
}

void AdsModule::StepLoads() {
  // No need for the no-fill branch of FinishLoad: SetPolicy cancels this load when it sets
  // Unavailable, and StartVideoLoad refuses to start one then.
  if (Due(videoLoad)) {
    videoLoad = {};
    videoLoaded = true;
    Raise([] { AdMediation::OnRewardedVideoAvailabilityChanged().Invoke(true); });
  }
  FinishLoad(interstitialLoad, interstitialReady, [] { AdMediation::OnInterstitialReady().Invoke(); },
             [](const std::string& d) { AdMediation::OnInterstitialLoadFailed().Invoke(d); });
  FinishLoad(bannerLoad, bannerShown, [] { AdMediation::OnBannerLoaded().Invoke(); },
             [](const std::string& d) { AdMediation::OnBannerLoadFailed().Invoke(d); });
}

void AdsModule::FinishLoad(Load& load, bool& loaded, std::function<void()> onLoaded,
                           std::function<void(const std::string&)> onFailed) {
  if (!Due(load)) return;
  load = {};
  // On failure the loaded flag keeps its value, so a banner already shown stays.
  if (NothingLoads()) {
    Raise([onFailed] { onFailed("no fill (ads policy: unavailable)"); });
    return;
  }
  loaded = true;
  Raise(std::move(onLoaded));
}

void AdsModule::StepShow() {
  if (!show || Frame() < show->openFrame) return;
  ActiveShow& s = *show;
  const AdInfo info = s.info;
  const bool rewarded = info.format == AdFormat::RewardedVideo;
  if (!s.opened) {
    s.opened = true;
    s.openedAt = Now();
    if (overlayEnabled) overlay.Open(info);
    Log::Info(std::string("ads: ") + KindName(info.format) + " \"" + info.placement + "\" opened");
    if (rewarded) {
      Raise([info] { AdMediation::OnRewardedVideoOpened().Invoke(info); });
    } else {
      Raise([info] { AdMediation::OnInterstitialOpened().Invoke(info); });
      Raise([info] { AdMediation::OnInterstitialShowSucceeded().Invoke(info); });
    }
  }

  // Read again each frame, so changed settings also apply to an ad already open.
  const float length = rewarded ? settings.rewardedVideoSeconds : settings.interstitialSeconds;
  const double elapsed = Now() - s.openedAt;
  // Happens once per show. With a length of 5 and an opening at 10.0, it is the first frame at
  // 15.0 or later.
  if (!s.watched && elapsed + kTimeEpsilon >= length) {
    s.watched = true;
    s.watchedFrame = Frame();
    if (rewarded) {
      Log::Info("ads: rewarded video \"" + info.placement + "\" watched to the end");
      Raise([info] { AdMediation::OnRewardedVideoEnded().Invoke(info); });
      // Queued after the ended event and delivered in that order, in the same frame; the other
      // timing leaves a debt that Close pays.
      if (settings.rewardTiming == RewardTiming::BeforeClose)
        Raise([info] { AdMediation::OnRewardedVideoRewarded().Invoke(info); });
      else s.rewardOwed = true;
    }
  }

  // Who ends it: the player through the overlay, or the policy (complete unless it skips).
  bool closeNow = false;
  // Tests for the absence of a policy, so Complete set explicitly ends the ad by itself even with
  // the overlay up. Without the overlay an empty policy acts like Complete.
  const bool playerDecides = overlayEnabled && !policy;
  if (overlay.isOpen()) {
    if (overlay.TakeClick() && !rewarded) Raise([info] { AdMediation::OnInterstitialClicked().Invoke(info); });
    if (overlay.TakeSkip() && !s.watched) closeNow = true;
    if (overlay.TakeClose() && s.watched) closeNow = true;
  }
  if (!playerDecides) {
    // At the defaults a video of 5 seconds closes after 1, unwatched and unrewarded. An ad shorter
    // than skipAfterSeconds is watched first and closes by the rule below.
    if (policy == AdsPolicy::Skip) closeNow = closeNow || (!s.watched && elapsed + kTimeEpsilon >= settings.skipAfterSeconds);
    // Watched: closed a frame later, as a player would press close.
    closeNow = closeNow || (s.watched && Frame() > s.watchedFrame);
  }
  // Close resets show, so s must not be used after it.
  if (closeNow) Close();
  else if (overlay.isOpen()) overlay.Update(static_cast<float>(length - elapsed), s.watched, s.watched && rewarded);
}

void AdsModule::Close() {
  const ActiveShow s = *show;
  // Freed before the events go out, so a handler of the closed event can already ask for another
  // show. The copy above outlives the reset.
  show.reset();
  overlay.Close();
  const AdInfo info = s.info;
  Log::Info(std::string("ads: ") + KindName(info.format) + " \"" + info.placement + "\" closed" +
            (s.watched ? "" : " before its end"));
  if (info.format != AdFormat::RewardedVideo) {
    Raise([info] { AdMediation::OnInterstitialClosed().Invoke(info); });
    return;
  }
  Raise([info] { AdMediation::OnRewardedVideoClosed().Invoke(info); });
  // Raise would deliver this in the closing frame. Closed in frame 300, the reward comes in 301.
  if (s.rewardOwed) RaiseNextFrame([info] { AdMediation::OnRewardedVideoRewarded().Invoke(info); });
  StartVideoLoad();
}

void AdsModule::Deliver() {
  // Handlers may ask for more (a reload, another show): those wait for a later frame.
  std::vector<Pending> due;
  const int frame = Frame();
  // Due events leave the queue in the order they were raised, which keeps opened before ended and
  // ended before closed.
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->frame <= frame) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  // Must come before the handlers run: a Raise from one of them then goes to the next frame. They
  // add to queue_ and not to due, so this loop is not disturbed.
  stepping_ = false;
  for (Pending& p : due) p.raise();
}

}  // namespace engine
