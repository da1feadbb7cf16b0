/*
 * Ties one video request to three ad events and a per-frame poll, all of which end in Settle,
 * where the first final result clears the request and reports it once.
 */
#include "game/meta/MetaRewardedVideo.h"

#include "engine/platform/AdMediation.h"

namespace Quillon::Meta {

void MetaRewardedVideo::Ask(const std::string& placement, Ended onEnded) {
  Cancel();
  _onEnded = std::move(onEnded);
  _pending = true;
  _rewarded = engine::AdMediation::OnRewardedVideoRewarded().Subscribe([this](const engine::AdInfo& info) { Settle(_watch.Rewarded(info)); });
  _closed = engine::AdMediation::OnRewardedVideoClosed().Subscribe([this](const engine::AdInfo& info) { Settle(_watch.Closed(info)); });
  _failed = engine::AdMediation::OnRewardedVideoShowFailed().Subscribe(
      [this](const engine::AdInfo& info, const std::string&) { Settle(_watch.ShowFailed(info)); });
  _watch.Begin(engine::AdMediation::ShowRewardedVideo(placement));
}

void MetaRewardedVideo::Poll() {
  if (_pending) Settle(_watch.Poll());
}

void MetaRewardedVideo::Cancel() {
  _pending = false;
  _onEnded = nullptr;
  _rewarded.Reset();
  _closed.Reset();
  _failed.Reset();
}

void MetaRewardedVideo::Settle(RewardedVideoWatch::Result result) {
  if (!_pending || result == RewardedVideoWatch::Result::Pending) return;
  // The callback is taken out and the state cleared before it runs, so that it may call Ask again;
  // a Cancel after it would drop the new request.
  Ended ended = std::move(_onEnded);
  Cancel();
  if (ended) ended(result == RewardedVideoWatch::Result::Paid);
}

}  // namespace Quillon::Meta
