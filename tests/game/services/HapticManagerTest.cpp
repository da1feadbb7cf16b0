// Haptics: each operation of the haptics manager plays its pattern only while "Haptics" is 1, and
// the game's ratings, tool touches and picks reach it.
#include "game/services/HapticManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/data/SettingsStore.h"
#include "engine/platform/Haptics.h"
#include "game/items/AccessoryScriptable.h"
#include "game/persistent/SettingsKeys.h"
#include "tests/game/gameplay/CharacterToolsFixture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using engine::HapticPattern;
using engine::HapticPlay;
using Patterns = std::vector<HapticPattern>;

// Strips each recorded play down to its pattern, keeping the order, so one comparison catches a
// missing, extra or swapped play. The list grows until ClearPlayed, so a caller clears it first to
// see only its own plays.
Patterns Played() {
  Patterns out;
  for (const HapticPlay& p : engine::Haptics::Played()) out.push_back(p.pattern);
  return out;
}

}  // namespace

// Runs each operation under four settings. The stored 2 is the telling one: it must silence the
// patterns like 0 does, so the check is equality with 1 and not "anything but zero".
TEST(HapticManager, EachOperationPlaysItsPatternOnlyWhileHapticsIsOne) {
  struct Case {
    const char* name;
    std::function<void()> call;
    HapticPattern pattern;
  };
  // Four operations share SoftImpact, so the name printed on failure, not the pattern, tells their
  // rows apart.
  const Case cases[] = {
      {"modification", HapticManager::PlayModificationHaptic, HapticPattern::SoftImpact},
      {"modification end", HapticManager::PlayModificationEndHaptic, HapticPattern::SoftImpact},
      {"perfect step", HapticManager::PlayPerfectStepHaptic, HapticPattern::SoftImpact},
      {"perfect", HapticManager::PlayPerfectHaptic, HapticPattern::Success},
      {"good", HapticManager::PlayGoodHaptic, HapticPattern::Warning},
      {"too far", HapticManager::PlayTooFarHaptic, HapticPattern::Failure},
      {"colour selection", HapticManager::PlayColorSelectionHaptic, HapticPattern::Selection},
      {"colour validation", HapticManager::PlayColorValidationHaptic, HapticPattern::SoftImpact},
      {"continuous", HapticManager::StartContinuousHaptic, HapticPattern::Continuous},
  };
  // Stored value (none: the default 1) → whether patterns play.
  const std::vector<std::pair<std::optional<int>, bool>> settings = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
  for (const auto& [stored, on] : settings) {
    TestWorld world;
    // With no stored value the key is left absent, which is how the default gets tested.
    if (stored) SettingsKeys::kHaptics.Set(*stored);
    EXPECT_EQ(HapticManager::HapticsOn(), on);
    for (const Case& c : cases) {
      // Without this, the second row would also see the first row's pattern.
      engine::Haptics::ClearPlayed();
      c.call();
      EXPECT_EQ(Played(), on ? Patterns{c.pattern} : Patterns{}) << c.name << " with Haptics " << stored.value_or(-1);
    }
    // Stopping always goes through.
    engine::Haptics::ClearPlayed();
    // Runs in all four rounds, so a continuous haptic can still be ended after the setting has
    // gone off.
    HapticManager::StopContinuousHaptic();
    EXPECT_EQ(Played(), Patterns{HapticPattern::Stop});
  }
  // The last round stored 2, under which nothing plays, so this check needs a new world that
  // starts without that value.
  TestWorld world;
  HapticManager::StartContinuousHaptic();
  EXPECT_EQ(engine::Haptics::Played().back(), (HapticPlay{HapticPattern::Continuous, 0.3f, 0.1f, 3.0f, true}));
}

// Never calls HapticManager itself: each row acts on the scene's status label or character, and
// the pattern has to arrive from there.
TEST(HapticWiring, RatingsToolTouchesAndPicksPlayTheirPatterns) {
  AccessoryScriptable none;
  none.SetName("Shoes None");
  struct Case {
    const char* name;
    std::function<void(ToolsScene&)> act;
    Patterns patterns;
  };
  const engine::Vector3 at(0, 1, 0);
  // Rows with an empty list expect silence even with haptics on: a preselection, the last argument
  // being true, must not feel like a pick.
  const Case cases[] = {
      {"Perfect", [&](ToolsScene& t) { t.label.status->ShowPerfect(at); }, {HapticPattern::Success}},
      {"Good", [&](ToolsScene& t) { t.label.status->ShowGood(at); }, {HapticPattern::Warning}},
      {"Almost", [&](ToolsScene& t) { t.label.status->ShowAlmost(at); }, {HapticPattern::Warning}},
      {"Too Far", [&](ToolsScene& t) { t.label.status->ShowTooFar(at); }, {HapticPattern::Failure}},
      {"Wrong Color", [&](ToolsScene& t) { t.label.status->ShowWrongColor(at); }, {HapticPattern::Failure}},
      {"resize touch", [](ToolsScene& t) { t.s.character->StartResizeModification(); }, {HapticPattern::SoftImpact}},
      {"smooth touch", [](ToolsScene& t) { t.s.character->StartSmoothModification(); }, {HapticPattern::SoftImpact}},
      {"accessory picked", [&](ToolsScene& t) { t.s.character->HandleAccessorySelected(&none, "Shoes", false); },
       {HapticPattern::SoftImpact}},
      {"accessory preselected", [&](ToolsScene& t) { t.s.character->HandleAccessorySelected(&none, "Shoes", true); }, {}},
      {"colour picked", [](ToolsScene& t) { t.s.character->HandleAccessoryColorSelected(nullptr, false); },
       {HapticPattern::SoftImpact}},
      {"colour preselected", [](ToolsScene& t) { t.s.character->HandleAccessoryColorSelected(nullptr, true); }, {}},
  };
  // One scene serves all rows of a round, so they run in order on shared state.
  for (bool on : {true, false}) {
    ToolsScene t;
    SettingsKeys::kHaptics.Set(on ? 1 : 0);
    t.s.world.Frame();
    for (const Case& c : cases) {
      // Also drops whatever building the scene, the frame above or the previous row played.
      engine::Haptics::ClearPlayed();
      c.act(t);
      EXPECT_EQ(Played(), on ? c.patterns : Patterns{}) << c.name << (on ? " (haptics on)" : " (haptics off)");
    }
  }
}

}  // namespace atelier::test
