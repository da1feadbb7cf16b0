#pragma once
// Follows one rewarded video that we asked the ad mediation for, from its show to its result. A
// video pays when its reward comes: at its close when the reward came while it was on screen, at
// once when it comes after the close. It does not pay when its show fails, or when it closed
// without a reward and kLateRewardSeconds have passed (a network may report the reward just
// after the close). Used by the ad orchestration and the framework ad manager, which feed it
// the mediation's events and poll it every frame.
#include "engine/platform/AdMediation.h"

class RewardedVideoWatch {
 public:
  enum class Result { Pending, Paid, NotPaid };
  static constexpr double kLateRewardSeconds = 1.0;  // unscaled

  // Follows the show with this id (forgetting any other).
  void Begin(int showId);
  // An event of the followed show that still counts (not of another show, nor after it was
  // settled as not paid).
  bool Follows(const engine::AdInfo& info) const { return showId_ != 0 && info.id == showId_ && result_ != Result::NotPaid; }

  // Event feeds: each returns the result it settles, Pending otherwise (and for other shows).
  Result Rewarded(const engine::AdInfo& info);
  Result Closed(const engine::AdInfo& info);
  Result ShowFailed(const engine::AdInfo& info);
  // NotPaid once the time for a late reward after a close without one is over.
  Result Poll();

 private:
  Result Settle(Result result);
  int showId_ = 0;
  bool rewarded_ = false;
  bool closed_ = false;
  double closedAt_ = 0;
  Result result_ = Result::Pending;
};
