// Web requests: a loopback server answers, a closed port and an error status fail, a hung server
// times out, and every result comes back on the main thread in a later frame.
#include "engine/platform/WebRequest.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

namespace {

std::optional<engine::WebResponse> Fetch(TestWorld& world, const std::string& url, float timeout = 2.0f) {
  std::optional<engine::WebResponse> result;
  engine::WebRequest::Get(url, timeout, [&result](const engine::WebResponse& r) { result = r; });
  EXPECT_FALSE(result) << "a result is never handed back during Get";
  FramesUntil(world, [&result] { return result.has_value(); });
  return result;
}

}  // namespace

TEST(WebRequest, AnswersErrorsAndTimeOutsComeBackInALaterFrame) {
  TestWorld world;
  LoopbackHttpServer server([](int n) { return n == 2 ? 503 : 200; });
  struct Case {
    const char* name;
    std::string url;
    bool ok;
    long status;
  };
  const Case cases[] = {
      {"live", server.url(), true, 200},
      {"error status", server.url(), false, 503},
      {"closed port", ClosedLoopbackUrl(), false, 0},
      {"not http", "file:///etc/hostname", false, 0},
  };
  for (const Case& c : cases) {
    std::optional<engine::WebResponse> r = Fetch(world, c.url);
    ASSERT_TRUE(r) << c.name;
    EXPECT_EQ(r->ok, c.ok) << c.name << ": " << r->error;
    EXPECT_EQ(r->status, c.status) << c.name;
    EXPECT_EQ(r->error.empty(), c.ok) << c.name;
  }
  EXPECT_EQ(server.requests(), 2);
  EXPECT_EQ(engine::WebRequest::InFlight(), 0);

  // A server that never answers: the request gives up after its time-out.
  server.SetHold(true);
  std::optional<engine::WebResponse> hung = Fetch(world, server.url(), 0.2f);
  ASSERT_TRUE(hung);
  EXPECT_FALSE(hung->ok);
  EXPECT_NE(hung->error.find("imed out"), std::string::npos) << hung->error;
}

TEST(WebRequest, ARequestStillOutAtShutdownIsWaitedForAndDropped) {
  LoopbackHttpServer server;
  server.SetHold(true);
  bool called = false;
  {
    TestWorld world;
    engine::WebRequest::Get(server.url(), 0.2f, [&called](const engine::WebResponse&) { called = true; });
    EXPECT_EQ(engine::WebRequest::InFlight(), 1);
  }
  EXPECT_FALSE(called);
}

}  // namespace atelier::test
