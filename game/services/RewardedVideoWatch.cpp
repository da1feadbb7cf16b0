/*
 * Combines two kinds of input into one result: events set the rewarded and closed flags, and the
 * polled clock supplies the deadline that no event marks. Both end in Settle, which hands the
 * result out once; later calls get Pending.
 */
#include "game/services/RewardedVideoWatch.h"

#include "engine/core/Time.h"

using Result = RewardedVideoWatch::Result;

void RewardedVideoWatch::Begin(int showId) {
  showId_ = showId;
  rewarded_ = closed_ = false;
  closedAt_ = 0;
  result_ = Result::Pending;
}

Result RewardedVideoWatch::Settle(Result result) {
  if (result_ != Result::Pending) return Result::Pending;  // settled once
  result_ = result;
  return result;
}

Result RewardedVideoWatch::Rewarded(const engine::AdInfo& info) {
  if (!Follows(info)) return Result::Pending;
  rewarded_ = true;
  return closed_ ? Settle(Result::Paid) : Result::Pending;
}

Result RewardedVideoWatch::Closed(const engine::AdInfo& info) {
  // A repeated close is ignored, since it would move closedAt_ and lengthen the wait for a late
  // reward.
  if (!Follows(info) || closed_) return Result::Pending;
  closed_ = true;
  closedAt_ = static_cast<double>(engine::Time::unscaledTime());
  return rewarded_ ? Settle(Result::Paid) : Result::Pending;
}

Result RewardedVideoWatch::ShowFailed(const engine::AdInfo& info) {
  if (!Follows(info)) return Result::Pending;
  return Settle(Result::NotPaid);
}

Result RewardedVideoWatch::Poll() {
  if (showId_ == 0 || !closed_ || rewarded_ || result_ != Result::Pending) return Result::Pending;
  // Closed at 10.0 without a reward: a poll at 10.9 stays Pending, one at 11.0 settles NotPaid.
  if (static_cast<double>(engine::Time::unscaledTime()) < closedAt_ + kLateRewardSeconds) return Result::Pending;
  return Settle(Result::NotPaid);
}
