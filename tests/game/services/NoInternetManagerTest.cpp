// The connectivity watcher against a loopback server the test starts: offline for long enough, the
// popup shows and the no-connection channel says so (the level's player stops taking touches);
// the first answer hides it; one request at a time; switching the feature off hides the popup;
// without an address nothing is asked.
#include "game/services/NoInternetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/gameplay/Player.h"
#include "game/services/BoolEventSO.h"
#include "tests/game/support/LevelSceneFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

struct Watcher {
  explicit Watcher(TestWorld& world, const std::string& address) {
    if (!address.empty()) engine::PublisherSdk::SetRemoteOverride(NoInternetManager::kAddressRemoteKey, address);
    popup = world.Object("Popup");
    popup->SetActive(false);
    manager = world.Object("NoInternet")->AddComponent<NoInternetManager>();
    manager->_timeForEachRequest = 1;
    manager->_timeAfterShowingPopup = 2;
    manager->_popup = popup;
    manager->_noConnectionEvent = &channel;
    channel.OnEventRaised.Add(this, [this](bool v) { raised.push_back(v); });
  }
  BoolEventSO channel;
  engine::GameObject* popup = nullptr;
  NoInternetManager* manager = nullptr;
  std::vector<bool> raised;
};

}  // namespace

TEST(NoInternetManager, OfflineLongEnoughShowsThePopupAndTheFirstAnswerHidesIt) {
  TestWorld world;
  Watcher w(world, ClosedLoopbackUrl());
  float firstFailure = -1;
  ASSERT_TRUE(FramesUntil(world, [&] {
    if (firstFailure < 0 && w.manager->disconnected()) firstFailure = engine::Time::time();
    return w.manager->popupShown();
  }));
  // Shown after the delay, counted from the failed check.
  EXPECT_GE(engine::Time::time() - firstFailure, w.manager->_timeAfterShowingPopup);
  EXPECT_TRUE(w.popup->activeSelf());
  EXPECT_EQ(w.raised, (std::vector<bool>{true}));
  EXPECT_TRUE(world.log().Has("NoInternetManager: no connection, popup shown"));

  LoopbackHttpServer server;
  engine::PublisherSdk::SetRemoteOverride(NoInternetManager::kAddressRemoteKey, server.url());
  ASSERT_TRUE(FramesUntil(world, [&] { return !w.manager->popupShown(); }));
  EXPECT_FALSE(w.popup->activeSelf());
  EXPECT_FALSE(w.manager->disconnected());
  EXPECT_EQ(w.raised, (std::vector<bool>{true, false}));
  EXPECT_GE(server.requests(), 1);
}

TEST(NoInternetManager, OneRequestAtATimeEachGivingUpWithinAPeriod) {
  TestWorld world;
  LoopbackHttpServer server;
  server.SetHold(true);
  Watcher w(world, server.url());
  w.manager->_timeForEachRequest = 0.5f;
  ASSERT_TRUE(FramesUntil(world, [&] { return server.requests() == 1; }));
  // Many periods go by while the first request is out: none starts beside it.
  for (int i = 0; i < 120 && w.manager->requestInFlight(); ++i) world.Frame();
  EXPECT_EQ(server.requests(), 1);
  EXPECT_LE(engine::WebRequest::InFlight(), 1);
  // The unanswered request times out and counts as offline.
  ASSERT_TRUE(FramesUntil(world, [&] { return w.manager->disconnected(); }));
}

TEST(NoInternetManager, SwitchingTheFeatureOffHidesThePopup) {
  TestWorld world;
  LoopbackHttpServer server([](int) { return 503; });  // an error status counts as offline
  Watcher w(world, server.url());
  ASSERT_TRUE(FramesUntil(world, [&] { return w.manager->popupShown(); }));
  w.manager->SetFeatureEnabled(false);
  EXPECT_FALSE(w.manager->popupShown());
  EXPECT_FALSE(w.popup->activeSelf());
  EXPECT_EQ(w.raised, (std::vector<bool>{true, false}));
  // Off, nothing more is asked or shown.
  ASSERT_TRUE(FramesUntil(world, [] { return engine::WebRequest::InFlight() == 0; }));
  const int asked = server.requests();
  world.Seconds(5);
  EXPECT_FALSE(w.popup->activeSelf());
  EXPECT_EQ(server.requests(), asked);
}

TEST(NoInternetManager, WithoutAnAddressNothingIsAsked) {
  TestWorld world;
  Watcher w(world, "");
  world.Seconds(5);
  EXPECT_EQ(engine::WebRequest::InFlight(), 0);
  EXPECT_FALSE(w.manager->popupShown());
  EXPECT_EQ(world.log().Count("no address to check (remote value \"ConnectivityUrl\")"), 1);
}

TEST(NoInternetManager, TheLevelsPlayerIgnoresTouchesWhileTheChannelSaysNoConnection) {
  TestWorld world;
  ResetGameFlags();
  engine::ContentDir::SetCurrent(GameContentDir());
  auto* channel = engine::AssetDatabase::Load<BoolEventSO>("data/events/NoConnection.asset.json");
  ASSERT_TRUE(channel);
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json")) << world.log().Dump();
  world.Frame();
  Player* player = engine::FindObjectOfType<Player>();
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->_internetActive);
  channel->RaiseEvent(true);
  EXPECT_FALSE(player->_internetActive);
  // A level loaded while the popup shows starts blocked.
  ASSERT_TRUE(engine::SceneManager::LoadScene("scenes/Tutorial 1.scene.json"));
  world.Frame();
  player = engine::FindObjectOfType<Player>();
  ASSERT_TRUE(player);
  EXPECT_FALSE(player->_internetActive);
  channel->RaiseEvent(false);
  EXPECT_TRUE(player->_internetActive);
}

}  // namespace atelier::test
