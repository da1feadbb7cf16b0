// A/B variant, remote string values, the no-touch experiment and the developer options.
#include <gtest/gtest.h>

#include "engine/app/DevConsole.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/platform/PublisherSdk.h"
#include "game/remote/ABTests.h"
#include "game/state/CustomGameManager.h"
#include "game/remote/DeveloperOptions.h"
#include "game/remote/NoTouchAB.h"
#include "game/remote/Remote.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using engine::PlayerPrefs::SetInt;

namespace {
// The variant is cached for the whole process, so one test's result would leak into the next.
// Resetting at both ends gives the test a clean start and leaves nothing behind.
struct Fresh {
  Fresh() { ABTests::ResetForNewLaunch(); }
  ~Fresh() { ABTests::ResetForNewLaunch(); }
};
}  // namespace

// The four rows cover the order of precedence: a remote value wins over the stored default, which
// wins over 0. With 2 stored and "1" remote, the variant is 1.
TEST(ABTests, VariantFromRemoteValueElseStoredDefault) {
  struct Case {
    const char* name;
    int storedDefault;  // -1: key absent
    const char* remote;  // null: no remote value
    int expected;
  };
  for (const Case& c : {Case{"nothing", -1, nullptr, 0}, Case{"forced 2, no remote", 2, nullptr, 2},
                        Case{"remote overrides forced", 2, "1", 1}, Case{"remote only", -1, "2", 2}}) {
    // A new world and a new reset for each row keep the stored default and the cached variant of
    // one row out of the next.
    TestWorld w;
    Fresh fresh;
    if (c.storedDefault >= 0) SetInt("DefaultAB", c.storedDefault);
    if (c.remote) engine::PublisherSdk::SetRemoteOverride("Decoration", c.remote);
    EXPECT_EQ(ABTests::GetVariant(), c.expected) << c.name;
    EXPECT_EQ(ABTests::IsAnyMetaActive(), c.expected != 0) << c.name;
  }
}

// The first call settles on 0. Neither the remote value nor the stored default set afterwards
// changes it, so anything that should influence the variant must be in place before the first
// GetVariant().
TEST(ABTests, VariantIsReadOncePerProcess) {
  TestWorld w;
  Fresh fresh;
  EXPECT_EQ(ABTests::GetVariant(), 0);
  engine::PublisherSdk::SetRemoteOverride("Decoration", "2");
  SetInt("DefaultAB", 1);
  EXPECT_EQ(ABTests::GetVariant(), 0);
  EXPECT_FALSE(ABTests::IsMetaDecoration());
  EXPECT_STREQ(ABTests::VariantName(2), "CityMetaDecoration");
}

// With fetched_once at 0 the stored "Game 16" is ignored and both keys read "None". With 1 the
// stored text is taken, and banned_lvl2, which was never stored, becomes an empty string rather
// than "None".
TEST(Remote, StartsWithNoneAndTakesStoredValuesOnlyWhenFetchedBefore) {
  for (int fetched : {0, 1}) {
    TestWorld w;
    SetInt("fetched_once", fetched);
    engine::PlayerPrefs::SetString("banned_lvl1", "Game 16");
    auto* remote = w.Object("Remote")->AddComponent<BaseTemplate::Remote>();
    EXPECT_TRUE(remote->HaveKey("banned_lvl2"));
    EXPECT_EQ(remote->RemoteValues().at("banned_lvl1"), fetched ? "Game 16" : "None");
    EXPECT_EQ(remote->RemoteValues().at("banned_lvl2"), fetched ? "" : "None");
  }
}

TEST(Remote, SurvivesLoadsAndASecondOneGoes) {
  TestWorld w;
  auto* first = w.Object("Remote")->AddComponent<BaseTemplate::Remote>();
  EXPECT_EQ(first->gameObject()->scene(), w.engine().dontDestroyOnLoadScene());
  EXPECT_EQ(BaseTemplate::Remote::Instance(), first);
  // The Ref turns false once its object is destroyed, which a plain pointer could not show. The
  // frame that follows gives the destruction time to happen.
  engine::Ref<engine::GameObject> second(w.Object("Remote 2"));
  second->AddComponent<BaseTemplate::Remote>();
  w.Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(BaseTemplate::Remote::Instance(), first);
}

// Each touch comes about 6 s after the last, short of the 7 s limit, so the idle time starts over
// five times without an attempt. Press and release get a frame each, so that both are processed.
TEST(NoTouchAB, TouchEverySixSecondsNeverTriggers) {
  TestWorld w;
  auto* ab = w.Object("NoTouch")->AddComponent<NoTouchAB>();
  ab->StartTesting();
  EXPECT_FLOAT_EQ(ab->NoTouchSeconds(), 7.0f);
  for (int i = 0; i < 5; ++i) {
    w.Seconds(6.0f);
    engine::InputEvents::PointerDown({270, 480});
    w.Frame();
    engine::InputEvents::PointerUp(0);
    w.Frame();
  }
  EXPECT_EQ(ab->attempts(), 0);
  // Left alone: an attempt after 7 s, then every 3.5 s while no ad is ready.
  w.Seconds(7.1f);
  EXPECT_EQ(ab->attempts(), 1);
  w.Seconds(3.6f);
  EXPECT_EQ(ab->attempts(), 2);
}

// Even 20 s, well past the 7 s limit, leave the timer at 0, because it does not run before
// StartTesting().
TEST(NoTouchAB, DoesNothingUntilStarted) {
  TestWorld w;
  auto* ab = w.Object("NoTouch")->AddComponent<NoTouchAB>();
  w.Seconds(20.0f);
  EXPECT_EQ(ab->attempts(), 0);
  EXPECT_FLOAT_EQ(ab->timer(), 0.0f);
}

#ifdef ATELIER_DEVELOPMENT
TEST(DeveloperOptions, InterstitialSetupsAndForcedVariants) {
  TestWorld w;
  Fresh fresh;
  // The options are held outside the world, so they are cleared here and again at the end to keep
  // them from other tests.
  engine::DevConsole::Clear();
  RegisterDeveloperOptions();
  auto* gm = w.Object("GameManager")->AddComponent<CustomGameManager>();
  struct Case {
    const char* option;
    int setup;
    const char* log;
  };
  for (const Case& c : {Case{"NewSetupControl", 0, "******* NewSetupControl"},
                        Case{"NewSetupAfterFinish", 1, "******* NewSetupAfterFinish"},
                        Case{"NewSetupAfterNoThanks", 2, "******* NewSetupAfterNoThanks"},
                        Case{"NewSetupEndOfGameplayConfetti", 3, "******* NewSetupEndOfGameplayConfetti"}}) {
    ASSERT_TRUE(engine::DevConsole::Run(c.option));
    EXPECT_EQ(gm->InterstitialsSetup(), c.setup) << c.option;
    EXPECT_TRUE(w.log().Has(c.log)) << c.option;
  }
  EXPECT_TRUE(engine::DevConsole::Run("MidLevelInterstitial2"));
  EXPECT_TRUE(w.log().Has("******* ENABLE MID LEVEL INTERSTITIALS AT 30"));

  // Forcing a variant removes the level progress entry, stores 2 as the default and asks the
  // engine to quit. As the variant is read once per process, the stored value counts from the next
  // launch, so it must survive the reopened store below.
  SetInt("LEVEL_ID", 7);
  ASSERT_TRUE(engine::DevConsole::Run("ForceDecoration"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LEVEL_ID"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DefaultAB", -1), 2);
  EXPECT_TRUE(w.engine().quitRequested());
  w.ReopenStore();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DefaultAB", -1), 2);
  EXPECT_FALSE(engine::DevConsole::Run("NoSuchOption"));
  engine::DevConsole::Clear();
}
#endif
