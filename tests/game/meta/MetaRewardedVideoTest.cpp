// A meta widget's rewarded video: the grant comes once, for the widget that asked, whether the
// reward arrives before or after the close; a skipped video grants nothing and leaves nothing
// pending. And the loading window, which waits for its minimum time and for the room.
#include "game/meta/MetaRewardedVideo.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/AdMediation.h"
#include "game/meta/MetaWindows.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::AdMediation;
using engine::AdsPolicy;
using engine::RewardTiming;
using Quillon::Meta::MetaRewardedVideo;

struct VideoWorld {
  VideoWorld(AdsPolicy policy, RewardTiming timing) {
    AdMediation::SetPolicy(policy);
    engine::AdMediationSettings settings = AdMediation::settings();
    settings.rewardTiming = timing;
    AdMediation::SetSettings(settings);
    world.Seconds(1.5f);  // a video loads
  }
  // Polls both widgets for `seconds`.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      world.Frame();
      asking.Poll();
      other.Poll();
    }
  }
  TestWorld world;
  MetaRewardedVideo asking, other;
  std::vector<bool> askingResults, otherResults;
};

struct TimingCase {
  const char* name;
  RewardTiming timing;
};

class VideoGrant : public ::testing::TestWithParam<TimingCase> {};

TEST_P(VideoGrant, ComesOnceForTheWidgetThatAsked) {
  VideoWorld w(AdsPolicy::Complete, GetParam().timing);
  // One widget's video first, then another's: each is paid once, for its own video only.
  w.other.Ask("DecorationColorRV", [&w](bool paid) { w.otherResults.push_back(paid); });
  w.Run(10);
  w.asking.Ask("DecorationColorRV", [&w](bool paid) { w.askingResults.push_back(paid); });
  w.Run(10);
  EXPECT_EQ(w.otherResults, std::vector<bool>{true});
  EXPECT_EQ(w.askingResults, std::vector<bool>{true});
  EXPECT_FALSE(w.asking.pending());
  EXPECT_FALSE(w.other.pending());
}

INSTANTIATE_TEST_SUITE_P(MetaVideo, VideoGrant,
                         ::testing::Values(TimingCase{"RewardBeforeClose", RewardTiming::BeforeClose},
                                           TimingCase{"RewardAfterClose", RewardTiming::AfterClose}),
                         [](const ::testing::TestParamInfo<TimingCase>& p) { return std::string(p.param.name); });

TEST(MetaVideo, ASkippedVideoGrantsNothingAndLeavesNothingPending) {
  VideoWorld w(AdsPolicy::Skip, RewardTiming::BeforeClose);
  w.asking.Ask("OutOfBricksRV", [&w](bool paid) { w.askingResults.push_back(paid); });
  w.Run(5);
  EXPECT_EQ(w.askingResults, std::vector<bool>{false});
  EXPECT_FALSE(w.asking.pending());
}

struct LoadingCase {
  const char* name;
  float roomAt;  // seconds until the room is there
};

class LoadingWaits : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(LoadingWaits, ForTheMinimumTimeAndForTheRoom) {
  TestWorld world;
  auto* loading = world.Object("Loading")->AddComponent<Quillon::Meta::LoadingWindow>();
  int done = 0;
  bool roomThere = false;
  loading->Restart([&done] { ++done; }, [&roomThere] { return roomThere; });
  const float roomAt = GetParam().roomAt;
  for (float t = 0; t < 3; t += 1.0f / 60) {
    roomThere = t >= roomAt;
    world.Frame();
    const bool expectDone = t >= std::max(roomAt, 1.0f) + 0.05f;
    if (expectDone) {
      ASSERT_EQ(done, 1) << t;
    }
    if (t < std::max(roomAt, 1.0f) - 0.02f) {
      ASSERT_EQ(done, 0) << t;
    }
  }
  EXPECT_EQ(done, 1) << "once";
}

INSTANTIATE_TEST_SUITE_P(MetaLoading, LoadingWaits,
                         ::testing::Values(LoadingCase{"RoomFirst", 0.3f}, LoadingCase{"RoomAfterTheMinimumTime", 2.0f}),
                         [](const ::testing::TestParamInfo<LoadingCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace atelier::test
