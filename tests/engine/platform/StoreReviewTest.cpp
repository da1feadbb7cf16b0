// The local store-review flow: requests and launches finish in a later frame, with an error name
// when they fail; every step is recorded; in the window a modal asks the player.
#include "engine/platform/StoreReview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Analytics.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;
using atelier::test::UITestScene;
using Strings = std::vector<std::string>;

namespace {

// Keeps the review events in their recorded order, so lines of other services do not disturb the
// comparisons.
Strings ReviewLines() {
  Strings out;
  for (const AnalyticsEvent& e : Analytics::Events())
    if (e.service == "review") out.push_back(e.line);
  return out;
}

// The text in more goes in just before the closing brace and must bring its own leading comma, as
// in ,"error":"NetworkError".
std::string Line(const std::string& event, const std::string& more = "") {
  return R"({"service":"review","event":")" + event + "\"" + more + "}";
}

}  // namespace

TEST(StoreReview, ARequestGivesInformationForOneLaunch) {
  TestWorld w;
  auto request = StoreReview::RequestReviewInfo();
  EXPECT_FALSE(request->isDone);  // answered in a later frame
  w.Frame();
  ASSERT_TRUE(request->succeeded());
  // A granted request has an id other than 0. A failed one and an empty ReviewInfo both have 0.
  EXPECT_NE(request->info.id, 0);

  auto launch = StoreReview::LaunchReview(request->info);
  EXPECT_FALSE(launch->isDone);
  w.Frame();
  EXPECT_TRUE(launch->succeeded());

  // Used once: a second launch with it fails.
  auto again = StoreReview::LaunchReview(request->info);
  // The refusal takes the same path as a success: it arrives with a frame, and the attempt is
  // recorded as launch before launch_failed.
  w.Frame();
  EXPECT_TRUE(again->isDone);
  EXPECT_EQ(again->error, "InvalidReviewInfo");
  EXPECT_EQ(ReviewLines(), (Strings{Line("request"), Line("request_done"), Line("launch"), Line("launch_done"),
                                    Line("launch"), Line("launch_failed", R"(,"error":"InvalidReviewInfo")")}));
}

TEST(StoreReview, FailuresCarryTheirErrorName) {
  TestWorld w;
  // Applies to one request and is then used up, so the second request in the same frame succeeds.
  StoreReview::FailNextRequest("NetworkError");
  auto failed = StoreReview::RequestReviewInfo();
  auto next = StoreReview::RequestReviewInfo();  // only the next one fails
  w.Frame();
  EXPECT_EQ(failed->error, "NetworkError");
  EXPECT_EQ(failed->info.id, 0);
  EXPECT_TRUE(next->succeeded());

  StoreReview::FailNextLaunch("PlayStoreNotFound");
  auto launch = StoreReview::LaunchReview(next->info);
  // An empty ReviewInfo was not given out by a request, so it is refused by its own rule. The
  // forced failure had already gone to the launch before it.
  auto never = StoreReview::LaunchReview(ReviewInfo{});
  w.Frame();
  EXPECT_EQ(launch->error, "PlayStoreNotFound");
  EXPECT_EQ(never->error, "InvalidReviewInfo");
  // Both calls are recorded before either result, because the results wait for the frame. They
  // then come in the order of the calls.
  EXPECT_EQ(ReviewLines(), (Strings{Line("request"), Line("request"), Line("request_failed", R"(,"error":"NetworkError")"),
                                    Line("request_done"), Line("launch"), Line("launch"),
                                    Line("launch_failed", R"(,"error":"PlayStoreNotFound")"),
                                    Line("launch_failed", R"(,"error":"InvalidReviewInfo")")}));
}

// With the modal on, a launch no longer ends by itself in the next frame. It stays open, with game
// input blocked, until a button is tapped.
TEST(StoreReview, InTheWindowTheModalAsksThePlayer) {
  UITestScene w;
  StoreReview::SetModalEnabled(true);
  auto request = StoreReview::RequestReviewInfo();
  w.Frame();
  auto launch = StoreReview::LaunchReview(request->info);
  w.Frame();
  EXPECT_TRUE(StoreReview::ModalShown());
  EXPECT_TRUE(Input::gameInputBlocked());
  EXPECT_TRUE(UISystem::FindTapTarget("PlatformOverlay/ReviewModal/Box/Title").found);
  w.Seconds(3);
  EXPECT_FALSE(launch->isDone);  // until the player answers

  // A second launch while it shows is refused; the first still waits.
  auto second = StoreReview::RequestReviewInfo();
  w.Frame();
  auto refused = StoreReview::LaunchReview(second->info);
  w.Frame();
  EXPECT_EQ(refused->error, "ReviewInProgress");

  // The button's screen position is looked up by its path, so the test does not depend on the
  // layout.
  InputEvents::TapTarget rate = UISystem::FindTapTarget("PlatformOverlay/ReviewModal/Box/Rate");
  ASSERT_TRUE(rate.found) << rate.problem;
  w.Tap(rate.screen);
  w.Frame();
  EXPECT_TRUE(launch->succeeded());
  EXPECT_FALSE(StoreReview::ModalShown());
  EXPECT_FALSE(Input::gameInputBlocked());
  // With the modal, the final line also names the player's choice.
  EXPECT_EQ(ReviewLines().back(), Line("launch_done", R"(,"choice":"rate")"));
}
