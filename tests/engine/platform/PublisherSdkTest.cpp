/*
 * Checks the publisher SDK's start-up sequence, its remote values and its level events. Initialize
 * marks the SDK as initialized at once, then the frame loop delivers the loaded notification and,
 * two frames after it, the ready one; a Watch notes the frame and thread of each. Remote values
 * come from remote.json in the world's folder, with overrides on top, and fall back to the
 * caller's default. Level calls go to the analytics file and run their callback. This state
 * belongs to the current engine, so a new TestWorld starts without it.
 */
#include "engine/platform/PublisherSdk.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/data/DataDir.h"
#include "engine/platform/Analytics.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

// What the notifications brought, and when.
struct Watch {
  // The handlers capture this, so a Watch has to stay at the address where it was built while its
  // subscriptions last.
  Watch() {
    loaded = PublisherSdk::OnLoaded().Subscribe([this](bool success, int code) {
      loads.push_back({Time::frameCount(), success, code, Engine::Current().inFrame(),
                       std::this_thread::get_id() == mainThread});
    });
    // Ready brings no arguments. The true and 0 just fill the fields it shares with loaded.
    ready = PublisherSdk::OnReady().Subscribe([this] {
      readies.push_back({Time::frameCount(), true, 0, Engine::Current().inFrame(),
                         std::this_thread::get_id() == mainThread});
    });
  }
  struct Call {
    int frame;
    bool success;
    int code;
    bool inFrame;
    bool onMainThread;
  };
  // Set before the constructor's body runs, on the thread that builds the Watch, which is the
  // test's main thread.
  std::thread::id mainThread = std::this_thread::get_id();
  std::vector<Call> loads, readies;
  Subscription loaded, ready;
};

class PublisherSdkTest : public ::testing::Test {
 protected:
  // The world is already built when this body runs, as members come first. Pointing the data
  // folder at it makes the SDK find the remote.json that WriteRemote writes.
  PublisherSdkTest() { DataDir::SetCurrent(world.dir()); }
  // Replaces the whole file and closes it at once. Values the SDK has already read stay until it
  // loads the file again.
  void WriteRemote(const std::string& text) { std::ofstream(world.Path("remote.json")) << text; }
  TestWorld world;
};

// Starts the SDK from its Start, as the boot scene does.
class PublisherBootProbe : public Component {
  ATELIER_OBJECT(PublisherBootProbe, Component)
 public:
  void Start() override {
    startFrame = Time::frameCount();
    PublisherSdk::Initialize();
  }
  // Stays at -1 until Start has run, so a probe that was not started cannot pass for one started
  // in a frame.
  int startFrame = -1;
};

}  // namespace

ATELIER_REFLECT(PublisherBootProbe) {}

// With the default delay, a call at frame 0 gives loaded in frame 2 and ready in frame 4. The
// frames between are checked as well, so an early notification fails the test.
TEST_F(PublisherSdkTest, LoadedThenReadyArriveInLaterFramesFromTheFrameLoop) {
  Watch watch;
  EXPECT_FALSE(PublisherSdk::IsInitialized());
  PublisherSdk::Initialize();
  EXPECT_TRUE(PublisherSdk::IsInitialized());
  EXPECT_FALSE(PublisherSdk::IsReady());
  EXPECT_TRUE(watch.loads.empty());  // never during the call

  world.Frames(1);
  EXPECT_TRUE(watch.loads.empty());
  world.Frames(1);
  ASSERT_EQ(watch.loads.size(), 1u);
  EXPECT_EQ(watch.loads[0].frame, 2);
  EXPECT_TRUE(watch.loads[0].success);
  EXPECT_EQ(watch.loads[0].code, 0);
  EXPECT_TRUE(watch.loads[0].inFrame);
  EXPECT_TRUE(watch.loads[0].onMainThread);
  EXPECT_FALSE(PublisherSdk::IsReady());

  world.Frames(1);
  EXPECT_TRUE(watch.readies.empty());
  world.Frames(1);
  ASSERT_EQ(watch.readies.size(), 1u);
  EXPECT_EQ(watch.readies[0].frame, 4);
  EXPECT_TRUE(watch.readies[0].inFrame);
  EXPECT_TRUE(PublisherSdk::IsReady());

  // Further frames must not repeat either notification.
  world.Frames(10);
  EXPECT_EQ(watch.loads.size(), 1u);
  EXPECT_EQ(watch.readies.size(), 1u);
  EXPECT_TRUE(world.log().Has("Publisher SDK ready"));
}

TEST_F(PublisherSdkTest, FramesUntilLoadedCountFromTheCall) {
  struct Case {
    int frames;
    int loadedAt;  // frames after the call
  };
  // A delay of 0 acts like 1: even then the notification waits for the next frame and does not
  // arrive inside the call.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{5, 5}}) {
    SCOPED_TRACE(c.frames);
    // A new world per case restarts the frame count at 0, so the recorded frame can be compared
    // with loadedAt directly.
    TestWorld w;
    Watch watch;
    PublisherSdk::SetFramesUntilLoaded(c.frames);
    PublisherSdk::Initialize();
    // Just enough frames for ready, which follows loaded by two whatever the delay: a delay of 5
    // gives 5 and 7.
    w.Frames(c.loadedAt + 2);
    ASSERT_EQ(watch.loads.size(), 1u);
    ASSERT_EQ(watch.readies.size(), 1u);
    EXPECT_EQ(watch.loads[0].frame, c.loadedAt);
    EXPECT_EQ(watch.readies[0].frame, c.loadedAt + 2);
  }
}

TEST_F(PublisherSdkTest, InitializedFromAComponentStart) {
  Watch watch;
  auto* boot = world.Object("Boot")->AddComponent<PublisherBootProbe>();
  // Start runs in frame 1, so the usual two-frame steps end in frames 3 and 5.
  world.Frames(6);
  ASSERT_EQ(boot->startFrame, 1);
  ASSERT_EQ(watch.loads.size(), 1u);
  ASSERT_EQ(watch.readies.size(), 1u);
  EXPECT_EQ(watch.loads[0].frame, 3);
  EXPECT_EQ(watch.readies[0].frame, 5);
}

// A failed load passes on its result and code but does not hold up ready, so code waiting for
// ready still goes on.
TEST_F(PublisherSdkTest, FailedLoadStillBecomesReady) {
  Watch watch;
  PublisherSdk::SetLoadedResult(false, 7);
  PublisherSdk::Initialize();
  world.Frames(4);
  ASSERT_EQ(watch.loads.size(), 1u);
  EXPECT_FALSE(watch.loads[0].success);
  EXPECT_EQ(watch.loads[0].code, 7);
  EXPECT_EQ(watch.readies.size(), 1u);
  EXPECT_TRUE(PublisherSdk::IsReady());
}

TEST_F(PublisherSdkTest, InitializingAgainRunsTheSequenceAgain) {
  Watch watch;
  PublisherSdk::Initialize();
  world.Frames(4);
  PublisherSdk::Initialize();
  // The second call takes ready back at once, before any frame has run.
  EXPECT_FALSE(PublisherSdk::IsReady());
  world.Frames(4);
  EXPECT_EQ(watch.loads.size(), 2u);
  ASSERT_EQ(watch.readies.size(), 2u);
  // The second call came at frame 4, and four frames later is 8.
  EXPECT_EQ(watch.readies[1].frame, 8);
  EXPECT_TRUE(PublisherSdk::IsReady());
}

TEST_F(PublisherSdkTest, RemoteValuesFromTheFile) {
  WriteRemote(R"({"InterstitialsSetup": 2, "banned_lvl1": "Game 16", "Ratio": 2.5, "Timer": "45", "Big": 99999999999})");
  PublisherSdk::Initialize();

  EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsSetup", 0), 2);
  EXPECT_EQ(PublisherSdk::GetRemoteInt("Timer", 30), 45);  // text holding a whole number
  EXPECT_EQ(PublisherSdk::GetRemoteString("banned_lvl1", "None"), "Game 16");
  // Conversion works both ways: a number in the file can be read as text, as "45" above was read
  // as a number.
  EXPECT_EQ(PublisherSdk::GetRemoteString("InterstitialsSetup", ""), "2");
  EXPECT_TRUE(PublisherSdk::HasRemoteValue("Ratio"));
  EXPECT_FALSE(PublisherSdk::HasRemoteValue("FortuneWheel"));
  EXPECT_EQ(PublisherSdk::GetRemoteInt("FortuneWheel", 0), 0);
  EXPECT_EQ(PublisherSdk::GetRemoteString("banned_lvl2", "None"), "None");
  // Absent keys gave their defaults without a log line. A warning is kept for values that are
  // there but cannot be converted.
  EXPECT_TRUE(world.log().lines().empty()) << world.log().Dump();

  // Not whole numbers: the default, with a warning naming the key.
  struct Case {
    const char* key;
    int defaultValue;
  };
  // Three ways to fail: 2.5 has a fraction, "Game 16" is not a number, and 99999999999 is above
  // the int limit of 2147483647. The defaults differ from case to case, so a value left from the
  // case before would show.
  for (Case c : {Case{"Ratio", 4}, Case{"banned_lvl1", 5}, Case{"Big", 6}}) {
    SCOPED_TRACE(c.key);
    // Cleared so that the warning found below belongs to this key.
    world.log().Clear();
    EXPECT_EQ(PublisherSdk::GetRemoteInt(c.key, c.defaultValue), c.defaultValue);
    EXPECT_TRUE(world.log().Has(LogLevel::Warning, std::string("\"") + c.key + "\"")) << world.log().Dump();
  }
}

// There is no Initialize here: the first read of a value loads the file by itself.
TEST_F(PublisherSdkTest, RemoteFileIsReadAtTheFirstReadBeforeInitialize) {
  WriteRemote(R"({"Decoration": 1})");
  EXPECT_EQ(PublisherSdk::GetRemoteInt("Decoration", 0), 1);
}

TEST_F(PublisherSdkTest, OverridesWinOverTheFile) {
  WriteRemote(R"({"InterstitialsTimer": 30, "Decoration": 2})");
  PublisherSdk::SetRemoteOverride("InterstitialsTimer", "45");
  PublisherSdk::SetRemoteOverride("FortuneWheel", "1");
  // The file has 2 for this key. An override that is not a number hides it all the same, so the
  // integer read below gives the default 0 and does not fall back to the file.
  PublisherSdk::SetRemoteOverride("Decoration", "none");
  PublisherSdk::Initialize();  // reads the file again; the overrides stay

  EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsTimer", 0), 45);
  EXPECT_EQ(PublisherSdk::GetRemoteInt("FortuneWheel", 0), 1);
  EXPECT_EQ(PublisherSdk::GetRemoteInt("Decoration", 0), 0);  // the override is not a number
  EXPECT_EQ(PublisherSdk::GetRemoteString("Decoration", ""), "none");

  PublisherSdk::SetRemoteOverride("InterstitialsTimer", "60");  // the later one wins
  EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsTimer", 0), 60);

  // Drops the overrides and the file's values together. InterstitialsTimer is still in the file on
  // disk, so the next check also shows that asking for a key does not load it again.
  PublisherSdk::ClearRemoteValues();
  EXPECT_FALSE(PublisherSdk::HasRemoteValue("InterstitialsTimer"));
  EXPECT_EQ(PublisherSdk::GetRemoteInt("FortuneWheel", 0), 0);
}

// A file that fails to parse is refused as a whole, even if a good value comes before the broken
// part.
TEST_F(PublisherSdkTest, MalformedFileIsAnErrorAndGivesNoValues) {
  // A cut-off object, two documents whose root is not an object, an empty file, and two with
  // numbers too large for a double, whose limit is near 1.8e308. In the last one
  // InterstitialsSetup is fine by itself and must still be missing.
  const char* files[] = {
      R"({"InterstitialsSetup": 2,)",
      R"([1, 2, 3])",
      R"("InterstitialsSetup")",
      "",
      R"({"InterstitialsSetup": 1e999})",
      R"({"InterstitialsSetup": 2, "InterstitialsTimer": 0.1e3081})",
  };
  for (const char* text : files) {
    SCOPED_TRACE(text);
    world.log().Clear();
    WriteRemote(text);
    // Initialize reads the file anew on each pass, so one world serves the whole list.
    PublisherSdk::Initialize();
    EXPECT_TRUE(world.log().Has(LogLevel::Error, world.Path("remote.json"))) << world.log().Dump();
    EXPECT_FALSE(PublisherSdk::HasRemoteValue("InterstitialsSetup"));
    EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsSetup", 3), 3);
  }

  // A good file read afterwards replaces the state.
  world.log().Clear();
  WriteRemote(R"({"InterstitialsSetup": 1})");
  EXPECT_TRUE(PublisherSdk::LoadRemoteFile(world.Path("remote.json")));
  EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsSetup", 3), 1);
  EXPECT_TRUE(world.log().lines().empty()) << world.log().Dump();
}

// The file is valid JSON here, so the error stays with the single value: arrays and booleans are
// left out and logged by their path, while the number beside them is kept.
TEST_F(PublisherSdkTest, ValueOfAnotherKindIsSkippedWithAnError) {
  WriteRemote(R"({"InterstitialsSetup": 2, "Flags": [1, 2], "Enabled": true})");
  PublisherSdk::Initialize();
  EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsSetup", 0), 2);
  EXPECT_FALSE(PublisherSdk::HasRemoteValue("Flags"));
  EXPECT_FALSE(PublisherSdk::HasRemoteValue("Enabled"));
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "$.Flags"));
  EXPECT_TRUE(world.log().Has(LogLevel::Error, "$.Enabled"));
}

// A missing file is a normal state, unlike a broken one: loading reports false, reads give their
// defaults and nothing is logged.
TEST_F(PublisherSdkTest, MissingFileGivesDefaultsQuietly) {
  PublisherSdk::Initialize();
  EXPECT_EQ(PublisherSdk::GetRemoteInt("InterstitialsTimer", 30), 30);
  EXPECT_FALSE(PublisherSdk::LoadRemoteFile(world.Path("elsewhere.json")));
  EXPECT_TRUE(world.log().lines().empty()) << world.log().Dump();
}

TEST_F(PublisherSdkTest, LevelNotificationsAreRecordedAndCallBack) {
  struct Case {
    // The three calls share this signature. A call through a pointer cannot use default arguments,
    // so the callback is passed explicitly; LevelStarted(2) below covers the default.
    void (*call)(int, std::function<void()>);
    int level;
    const char* line;
  };
  const Case cases[] = {
      {&PublisherSdk::LevelStarted, 1, R"({"service":"publisher","event":"level_started","level":1})"},
      {&PublisherSdk::LevelCompleted, 1, R"({"service":"publisher","event":"level_completed","level":1})"},
      {&PublisherSdk::LevelFailed, 7, R"({"service":"publisher","event":"level_failed","level":7})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    int done = 0;
    c.call(c.level, [&] { ++done; });
    // The callback has run before the call returned, with no frame between. That is also why
    // capturing done by reference works.
    EXPECT_EQ(done, 1);
    ASSERT_FALSE(Analytics::Events().empty());
    EXPECT_EQ(Analytics::Events().back().service, "publisher");
    EXPECT_EQ(Analytics::Events().back().line, c.line);
  }
  PublisherSdk::LevelStarted(2);  // no callback is fine

  std::ifstream in(world.Path("analytics.jsonl"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Three cases and the LevelStarted without a callback make four lines.
  ASSERT_EQ(lines.size(), 4u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i], cases[i].line);
  EXPECT_EQ(Analytics::EventsNamed("level_started").size(), 2u);
}

// A plain TEST without the fixture, whose own world would live through both halves. Here the first
// engine is gone before the second one is built.
TEST(PublisherSdkEngineTest, StateBelongsToOneEngine) {
  {
    TestWorld world;
    PublisherSdk::SetRemoteOverride("Decoration", "2");
    PublisherSdk::Initialize();
    world.Frames(4);
    EXPECT_TRUE(PublisherSdk::IsReady());
  }
  TestWorld fresh;
  EXPECT_FALSE(PublisherSdk::IsInitialized());
  EXPECT_FALSE(PublisherSdk::IsReady());
  EXPECT_FALSE(PublisherSdk::HasRemoteValue("Decoration"));
}
