#pragma once
// One rewarded video asked for by one meta widget (out of bricks, a decoration colour, double
// earnings). The grant comes once, for this widget only, whether the reward arrives before or after
// the close; a skipped or failed video calls onEnded(false) and leaves nothing pending. The owner
// calls Poll every frame (a reward may still follow a close for a moment).
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "game/services/RewardedVideoWatch.h"

namespace Quillon::Meta {

class MetaRewardedVideo {
 public:
  using Ended = std::function<void(bool paid)>;
  MetaRewardedVideo() = default;
  ~MetaRewardedVideo() { Cancel(); }
  MetaRewardedVideo(const MetaRewardedVideo&) = delete;
  MetaRewardedVideo& operator=(const MetaRewardedVideo&) = delete;

  // Asks for a video with the placement; one still pending for this widget is forgotten first.
  void Ask(const std::string& placement, Ended onEnded);
  bool pending() const { return _pending; }
  void Poll();
  // Forgets the pending video (its grant, if any, never comes).
  void Cancel();

 private:
  void Settle(RewardedVideoWatch::Result result);
  RewardedVideoWatch _watch;
  Ended _onEnded;
  bool _pending = false;
  engine::Subscription _rewarded, _closed, _failed;
};

}  // namespace Quillon::Meta
