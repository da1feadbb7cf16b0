// The animator's state machine: controllers read from asset files, transitions on triggers, bools,
// ints and floats, with and without exit time, any-state transitions, Play, cross-fades, Rebind,
// layers, update modes and the warnings for unknown names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "tests/engine/anim/AnimTestKit.h"

using namespace engine;
using animtest::AnimWorld;
using animtest::Hold;
using animtest::Line;

namespace {

// The avatar's controller in small: idle, a one-second reaction back to idle by exit time, a
// bool-driven state, reactions from any state picked by "random".
class AvatarController : public ::testing::Test {
 protected:
  // The clips touch different properties: Idle moves only the child Hips, Happy the avatar's x,
  // Selected its y scale and React its z. A test can therefore tell from the transform which state
  // is being applied.
  void SetUp() override {
    k.Clip("Idle", 2, true, Line("Hips", "localPosition.y", 0, 0, 2, 1));
    k.Clip("Happy", 1, false, Line("", "localPosition.x", 0, 0, 1, 10));
    k.Clip("Selected", 1, true, Hold("", "localScale.y", 2));
    k.Clip("React", 1, false, Hold("", "localPosition.z", 5));
    // The default of "random" is 1 while the any-state transition asks for 2, so "react" alone
    // does nothing. No transition uses "angry" or "blend"; they are there for the tests of unused
    // triggers and default values.
    controller = k.Controller(R"(
      "parameters": [
        {"name": "happy", "type": "Trigger"},
        {"name": "angry", "type": "Trigger"},
        {"name": "react", "type": "Trigger"},
        {"name": "selected", "type": "Bool"},
        {"name": "random", "type": "Int", "defaultInt": 1},
        {"name": "blend", "type": "Float", "defaultFloat": 0.25}
      ],
      "layers": [{"name": "Base Layer", "defaultState": "Idle",
        "states": [
          {"name": "Idle", "clip": )" + AnimWorld::ClipRef("Idle") + R"(, "transitions": [
            {"to": "Happy", "conditions": [{"parameter": "happy"}]},
            {"to": "Selected", "conditions": [{"parameter": "selected", "mode": "If"}]}]},
          {"name": "Happy", "clip": )" + AnimWorld::ClipRef("Happy") + R"(, "transitions": [
            {"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
          {"name": "Selected", "clip": )" + AnimWorld::ClipRef("Selected") + R"(, "transitions": [
            {"to": "Idle", "conditions": [{"parameter": "selected", "mode": "IfNot"}]}]},
          {"name": "React", "clip": )" + AnimWorld::ClipRef("React") + R"(, "transitions": [
            {"to": "Idle", "hasExitTime": true, "exitTime": 1}]}
        ],
        "anyStateTransitions": [
          {"to": "React", "conditions": [{"parameter": "react"}, {"parameter": "random", "mode": "Equals", "threshold": 2}]}
        ]}])");
    // A fatal failure in SetUp keeps the test body from running, so the tests may use controller
    // and animator without a check of their own.
    ASSERT_NE(controller, nullptr) << k.log().Dump();
    animator = k.Animated(controller);
    GameObject::Create("Hips", animator->transform());
    animator->transform()->SetLocalPosition({3, 0, 0});  // rest x: Idle leaves it alone
  }

  std::string Current() { return animator->GetCurrentAnimatorStateInfo(0).name; }
  Vector3 Pos() { return animator->transform()->localPosition(); }

  AnimWorld k;
  AnimatorController* controller = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AvatarController, ReadsTheControllerFromItsAssetFile) {
  ASSERT_EQ(controller->parameters().size(), 6u);
  EXPECT_EQ(controller->parameters()[0].type, AnimatorControllerParameterType::Trigger);
  EXPECT_EQ(controller->parameters()[4].defaultInt, 1);
  ASSERT_EQ(controller->layers().size(), 1u);
  const AnimatorControllerLayer& layer = controller->layers()[0];
  EXPECT_EQ(layer.name, "Base Layer");
  ASSERT_EQ(layer.states.size(), 4u);
  // The state refers to the same clip object that the asset database returns for the path, not to
  // a copy.
  EXPECT_EQ(layer.states[1].clip.get(), AssetDatabase::Load<AnimationClip>("clips/Happy.asset.json"));
  EXPECT_FLOAT_EQ(layer.states[1].clip->length(), 1.0f);
  EXPECT_TRUE(layer.states[1].transitions[0].hasExitTime);
  EXPECT_EQ(layer.anyStateTransitions[0].conditions[1].mode, AnimatorConditionMode::Equals);

  // No frame has run yet: the default state and the default parameters can be queried as soon as
  // the controller is set.
  EXPECT_EQ(Current(), "Idle");
  // IsName takes the name with its layer in front as well as the plain state name used elsewhere.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Base Layer.Idle"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);
  EXPECT_TRUE(animator->HasState(0, "Happy"));
  EXPECT_FALSE(animator->HasState(0, "Sad"));
  EXPECT_EQ(animator->GetInteger("random"), 1);
  EXPECT_FLOAT_EQ(animator->GetFloat("blend"), 0.25f);
  EXPECT_FALSE(animator->GetBool("selected"));
  EXPECT_EQ(k.log().Count(LogLevel::Warning, ""), 0) << k.log().Dump();
}

TEST_F(AvatarController, TriggerFiresItsTransitionAndIsConsumed) {
  k.Frame();
  animator->SetTrigger("happy");
  // GetBool also reads triggers, which is how the tests see whether one is still pending.
  EXPECT_TRUE(animator->GetBool("happy"));
  // The transition is taken on this frame and shows Happy at time 0, so x jumps from its rest
  // value 3 to the curve's first value 0.
  k.Frame();
  EXPECT_EQ(Current(), "Happy");
  EXPECT_FALSE(animator->GetBool("happy")) << "the transition consumes the trigger";
  EXPECT_FLOAT_EQ(Pos().x, 0.0f);
  // 30 frames are half of the one-second clip, so x is halfway from 0 to 10.
  k.Frames(30);
  EXPECT_NEAR(Pos().x, 5.0f, 1e-3f);
  // Back to idle by exit time at the end of the one-second clip; x returns to its rest value.
  k.Frames(29);
  EXPECT_EQ(Current(), "Happy");
  // The 59 frames so far have brought Happy to 59/60, just short of its exit time. The next frame
  // reaches 1, and the second leaves room for rounding.
  k.Frames(2);
  EXPECT_EQ(Current(), "Idle");
  EXPECT_FLOAT_EQ(Pos().x, 3.0f);
}

// The counterpart of the test above: a trigger is cleared by the transition that uses it or by
// ResetTrigger, not by time passing.
TEST_F(AvatarController, TriggerNoTransitionUsesStaysSetUntilReset) {
  animator->SetTrigger("angry");
  k.Frames(5);
  EXPECT_EQ(Current(), "Idle");
  EXPECT_TRUE(animator->GetBool("angry"));
  animator->ResetTrigger("angry");
  EXPECT_FALSE(animator->GetBool("angry"));
}

TEST_F(AvatarController, BoolHoldsTheStateWhileSet) {
  animator->SetBool("selected", true);
  // The transitions in this controller give no duration, so the new state is current and its
  // values are applied within the same frame.
  k.Frame();
  EXPECT_EQ(Current(), "Selected");
  EXPECT_FLOAT_EQ(animator->transform()->localScale().y, 2.0f);
  k.Frames(10);
  EXPECT_EQ(Current(), "Selected");
  EXPECT_TRUE(animator->GetBool("selected")) << "a bool is not consumed";
  animator->SetBool("selected", false);
  // Idle has no curve for the scale, so leaving Selected has to restore it from the rest value.
  // Otherwise it would stay at 2.
  k.Frame();
  EXPECT_EQ(Current(), "Idle");
  EXPECT_FLOAT_EQ(animator->transform()->localScale().y, 1.0f) << "back to the rest scale";
}

TEST_F(AvatarController, AnyStateTransitionFromEveryStateWhenItsConditionsHold) {
  animator->SetTrigger("react");  // random is 1: no transition, the trigger waits
  k.Frame();
  EXPECT_EQ(Current(), "Idle");
  // The second condition now holds too, and the trigger set a frame earlier is still there: a
  // transition consumes its trigger only when it is taken.
  animator->SetInteger("random", 2);
  k.Frame();
  EXPECT_EQ(Current(), "React");
  EXPECT_FLOAT_EQ(Pos().z, 5.0f);
  // React needs 60 frames to reach its exit time, and the rest is margin. "random" is still 2, but
  // the consumed trigger keeps the any-state transition from firing again.
  k.Frames(70);
  EXPECT_EQ(Current(), "Idle");

  animator->SetTrigger("happy");
  // Ten frames are well short of Happy's exit time, so the next transition really starts from
  // Happy and not from Idle.
  k.Frames(10);
  ASSERT_EQ(Current(), "Happy");
  animator->SetTrigger("react");
  k.Frame();
  EXPECT_EQ(Current(), "React");
  EXPECT_FALSE(animator->GetBool("react"));
}

TEST_F(AvatarController, PlayAtNormalisedTime) {
  k.Frame();
  animator->Play("Happy", 0, 0.5f);
  // The state queries see the new state at once.
  EXPECT_EQ(Current(), "Happy");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  k.Frame();
  EXPECT_NEAR(Pos().x, 5.0f, 1e-4f) << "the next frame shows the given time";
  // One frame later x has moved by a sixtieth of the clip's 10 units.
  k.Frame();
  EXPECT_NEAR(Pos().x, 5.0f + 10.0f / 60.0f, 1e-3f);

  // Without a time, the state already playing keeps its time; another starts at 0.
  float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // Compare with the call at the start of the test: here no time is given and Happy is already
  // playing, so the call must not restart it.
  animator->Play("Happy");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
  animator->Play("Idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  // Play at the very end of a looping idle shows its start again.
  animator->Play("Idle", 0, 1.0f);
  // At the end of the clip Hips would be at y = 1. The loop wraps 1.0 to 0, so the expected height
  // is 0.
  k.Frame();
  EXPECT_NEAR(animator->transform()->Find("Hips")->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(AvatarController, RebindRestartsFromTheDefaultStateWithRestValues) {
  // Moves parameters, state and pose away from their defaults, so that the checks after Rebind
  // can't pass by chance.
  animator->SetInteger("random", 3);
  animator->SetBool("selected", false);
  animator->SetTrigger("angry");
  animator->Play("Happy", 0, 0.5f);
  // The first frame shows 0.5 and two more advance it, so x is about 5.33, clearly away from the
  // rest value 3.
  k.Frames(3);
  ASSERT_GT(Pos().x, 4.0f);
  animator->Rebind();
  EXPECT_EQ(Current(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_EQ(animator->GetInteger("random"), 1);
  EXPECT_FALSE(animator->GetBool("angry"));
  EXPECT_FLOAT_EQ(Pos().x, 3.0f) << "the bound values are back at rest at once";
  // The restarted Idle has no curve for x, so evaluating it must leave the restored value alone.
  k.Frame();
  EXPECT_FLOAT_EQ(Pos().x, 3.0f);
}

TEST_F(AvatarController, UnknownNamesWarnAndChangeNothing) {
  // A call that has to be refused, with the name its warning must quote.
  struct Call {
    const char* name;
    std::function<void(Animator*)> call;
  };
  std::vector<Call> calls = {
      {"hapy", [](Animator* a) { a->SetTrigger("hapy"); }},
      {"nope", [](Animator* a) { a->SetBool("nope", true); }},
      {"nope", [](Animator* a) { a->SetInteger("nope", 2); }},
      {"nope", [](Animator* a) { a->SetFloat("nope", 2); }},
      {"happy", [](Animator* a) { a->SetInteger("happy", 2); }},  // a trigger, not an int
      {"Posee", [](Animator* a) { a->Play("Posee"); }},
      {"Posee", [](Animator* a) { a->CrossFade("Posee", 0.1f); }},
      {"Posee", [](Animator* a) { a->CrossFadeInFixedTime("Posee", 0.1f); }},
      {"Idle", [](Animator* a) { a->Play("Idle", 3); }},  // no layer 3
  };
  for (const Call& c : calls) {
    k.log().Clear();
    c.call(animator);
    // Fatal on purpose, because the next line reads the first entry.
    ASSERT_EQ(k.log().lines().size(), 1u) << c.name;
    const auto& line = k.log().lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(line.text.find("\"Avatar\""), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(std::string("\"") + c.name + "\""), std::string::npos) << line.text;
  }
  // A refused Play or CrossFade must not have left anything pending that a later frame would carry
  // out.
  k.Frame();
  EXPECT_EQ(Current(), "Idle");
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AvatarController, DisablingFreezesAndEnablingRestartsTheController) {
  animator->SetTrigger("happy");
  // One frame to enter Happy and 19 to advance it put x at about 3.17, which differs from the rest
  // value 3. Freezing can thus be told from going back to rest.
  k.Frames(20);
  ASSERT_EQ(Current(), "Happy");
  float frozen = Pos().x;
  animator->SetEnabled(false);
  k.Frames(10);
  EXPECT_FLOAT_EQ(Pos().x, frozen);
  // Enabling starts over at once in the default state instead of resuming Happy. The values follow
  // with the next frame.
  animator->SetEnabled(true);
  EXPECT_EQ(Current(), "Idle");
  k.Frame();
  EXPECT_FLOAT_EQ(Pos().x, 3.0f);
}

TEST_F(AvatarController, ScaledTimeOrUnscaledTime) {
  // With a time scale of 0 the frames still run but scaled time stands still, so the Normal mode
  // does not advance.
  Time::SetTimeScale(0);
  k.Frames(10);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
  // The animator has been evaluated before, so all 13 frames count: 13/60 of a second over Idle's
  // length of 2 seconds is about 0.108.
  k.Frames(13);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 13.0f / 60.0f / 2.0f, 1e-4f);
  animator->SetUpdateMode(AnimatorUpdateMode::Normal);
  Time::SetTimeScale(1);
  animator->SetSpeed(2);
  // Measured as a difference, since the time gathered in the unscaled part is kept. Six frames at
  // double speed are 0.2 seconds, or 0.1 of the two-second clip.
  float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  k.Frames(6);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime - t, 6 * 2.0f / 60.0f / 2.0f, 1e-4f);
}

// ---------------------------------------------------------------- conditions

struct ConditionCase {
  const char* type;       // parameter type
  const char* mode;       // condition mode
  float threshold;
  float value;            // set before the frame (bool: non-zero)
  bool moves;
};

// Each row builds a controller with one parameter and one transition from A to B, then checks
// after a single frame which state is current.
class Conditions : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(Conditions, DecideTheTransition) {
  const ConditionCase& c = GetParam();
  AnimWorld k;
  AnimatorController* ctrl = k.Controller(std::string(R"("parameters": [{"name": "p", "type": ")") + c.type + R"("}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "p", "mode": ")" + c.mode +
                                          R"(", "threshold": )" + std::to_string(c.threshold) + R"(}]}]},
      {"name": "B"}]}])");
  ASSERT_NE(ctrl, nullptr) << k.log().Dump();
  Animator* a = k.Animated(ctrl);
  std::string type = c.type;
  // The setter has to match the declared type, as a wrong one only logs a warning and changes
  // nothing. A trigger has no "false" to set, so a value of 0 leaves it untouched.
  if (type == "Bool") a->SetBool("p", c.value != 0);
  else if (type == "Trigger" && c.value != 0) a->SetTrigger("p");
  else if (type == "Int") a->SetInteger("p", static_cast<int>(c.value));
  else if (type == "Float") a->SetFloat("p", c.value);
  k.Frame();
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, c.moves ? "B" : "A");
  // The JSON gives a threshold for every type. For bools and triggers it must be accepted without
  // a complaint.
  EXPECT_EQ(k.log().Count(LogLevel::Warning, ""), 0) << k.log().Dump();
}

// The pairs with value equal to threshold pin the comparisons as strict: Greater 1 does not hold
// for 1, and Less 0.5 does not hold for 0.5.
INSTANTIATE_TEST_SUITE_P(Table, Conditions,
                         ::testing::Values(ConditionCase{"Trigger", "If", 0, 1, true}, ConditionCase{"Trigger", "If", 0, 0, false},
                                           ConditionCase{"Bool", "If", 0, 1, true}, ConditionCase{"Bool", "If", 0, 0, false},
                                           ConditionCase{"Bool", "IfNot", 0, 0, true}, ConditionCase{"Bool", "IfNot", 0, 1, false},
                                           ConditionCase{"Int", "Equals", 2, 2, true}, ConditionCase{"Int", "Equals", 2, 3, false},
                                           ConditionCase{"Int", "NotEqual", 2, 3, true}, ConditionCase{"Int", "NotEqual", 2, 2, false},
                                           ConditionCase{"Int", "Greater", 1, 2, true}, ConditionCase{"Int", "Greater", 1, 1, false},
                                           ConditionCase{"Int", "Less", 1, 0, true}, ConditionCase{"Int", "Less", 1, 1, false},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.75f, true},
                                           ConditionCase{"Float", "Greater", 0.5f, 0.5f, false},
                                           ConditionCase{"Float", "Less", 0.5f, 0.25f, true},
                                           ConditionCase{"Float", "Less", 0.5f, 0.5f, false}));

// ---------------------------------------------------------------- exit time

TEST(AnimatorExitTime, ConditionsWaitForTheExitTimeOfTheLoop) {
  AnimWorld k;
  k.Clip("Loop", 1, true, Hold("", "localPosition.x", 1));
  AnimatorController* ctrl = k.Controller(R"("parameters": [{"name": "go", "type": "Bool"}],
    "layers": [{"name": "Base", "states": [
      {"name": "Loop", "clip": )" + AnimWorld::ClipRef("Loop") + R"(, "transitions": [
        {"to": "Next", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "go"}]}]},
      {"name": "Next"}]}])");
  Animator* a = k.Animated(ctrl);
  // The condition holds from the beginning, so only the exit time of 0.5 keeps the state in Loop.
  a->SetBool("go", true);
  k.Frames(30);  // normalised time 29/60
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  // Brings the time to 31/60, past the exit point, with one frame of margin for rounding.
  k.Frames(2);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Next"));

  // Past the exit point of a loop, a condition that becomes true takes the transition at once;
  // before it, it waits for that loop's exit point.
  a->Play("Loop", 0, 2.7f);
  // "go" is still true from the first part. It has to be cleared before the next frame, or the
  // transition would be taken at once, as 0.7 is already past the exit point.
  a->SetBool("go", false);
  k.Frames(2);
  a->SetBool("go", true);
  // The time is about 2.73, beyond this round's exit point 2.5. Taking the transition now shows
  // that it does not wait for 3.5.
  k.Frame();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Next"));
  a->Play("Loop", 0, 3.1f);
  // The frames show 3.1 up to 3.1 + 19/60 = 3.417. "go" is true throughout, yet the state has to
  // wait for 3.5.
  k.Frames(20);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Loop"));
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 3.1f + 19.0f / 60.0f, 1e-4f);
  // Six more frames reach 3.1 + 25/60 = 3.517, just past the exit point.
  k.Frames(6);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Next"));
}

TEST(AnimatorAnyState, WithoutSelfTransitionTheStateIsNotRestarted) {
  AnimWorld k;
  AnimatorController* ctrl = k.Controller(R"("parameters": [{"name": "on", "type": "Bool"}, {"name": "again", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [{"name": "Idle"}, {"name": "On"}, {"name": "Again"}],
      "anyStateTransitions": [
        {"to": "On", "canTransitionToSelf": false, "conditions": [{"parameter": "on"}]},
        {"to": "Again", "conditions": [{"parameter": "again"}]}]}])");
  Animator* a = k.Animated(ctrl);
  a->SetBool("on", true);
  // The condition stays true on all 31 frames. If the state could transition to itself, it would
  // restart each time and its time would remain 0 instead of reaching 0.5.
  k.Frames(31);
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("On"));
  EXPECT_NEAR(info.normalizedTime, 30.0f / 60.0f, 1e-4f) << "one-second empty state, entered on the first frame";

  // Cleared first, because while "on" is true its any-state transition would compete with the one
  // to Again.
  a->SetBool("on", false);
  a->SetTrigger("again");
  // Lets Again run for some frames, so that a time of 0 afterwards proves a restart. Its
  // transition does not mention canTransitionToSelf, so this is the default behaviour.
  k.Frames(10);
  a->SetTrigger("again");  // may restart itself: back to its start
  k.Frame();
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Again"));
  EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

// ---------------------------------------------------------------- cross-fades

class CrossFades : public ::testing::TestWithParam<bool> {};

// The same fade through both calls: CrossFade takes its duration as a fraction of the current
// state's length, CrossFadeInFixedTime in seconds. The expectations are shared, so the two must
// agree.
TEST_P(CrossFades, BlendBothStatesHalfway) {
  const bool fixed = GetParam();
  AnimWorld k;
  // The curves last 2 seconds to match the clip, whose length turns the fraction 0.25 into half a
  // second.
  k.Clip("A", 2, true, Hold("", "localPosition.x", 0, 2) + "," + Hold("", "localEulerAngles.y", 0, 2));
  k.Clip("B", 1, true, Hold("", "localPosition.x", 10) + "," + Hold("", "localEulerAngles.y", 90));
  AnimatorController* ctrl = k.Controller(R"("layers": [{"name": "Base", "states": [
      {"name": "A", "clip": )" + AnimWorld::ClipRef("A") + R"(}, {"name": "B", "clip": )" + AnimWorld::ClipRef("B") + R"(}]}])");
  Animator* a = k.Animated(ctrl);
  Transform* t = a->transform();
  k.Frame();
  // Half a second either way: a quarter of A's two seconds.
  if (fixed) a->CrossFadeInFixedTime("B", 0.5f);
  else a->CrossFade("B", 0.25f);
  // The fade is visible to the queries before a frame has run. Until it ends, A stays the current
  // state and B is the next one.
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("A"));
  EXPECT_TRUE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  // 15 of the 16 frames advance the fade, 0.25 of its 0.5 seconds, so both states weigh one half:
  // x is 5 between 0 and 10, the angle 45 between 0 and 90.
  k.Frames(16);  // the first frame shows the start of the fade
  EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-3f);
  EXPECT_NEAR(t->localEulerAngles().y, 45.0f, 0.05f) << "rotations are slerped";
  EXPECT_TRUE(a->IsInTransition(0));
  EXPECT_NEAR(a->GetNextAnimatorStateInfo(0).normalizedTime, 15.0f / 60.0f, 1e-4f);
  // These complete the half second. B becomes the current state, and the query for the next state
  // returns an empty name again.
  k.Frames(15);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
  EXPECT_FALSE(a->GetNextAnimatorStateInfo(0).IsName("B"));
  EXPECT_EQ(a->GetNextAnimatorStateInfo(0).name, "");
  EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
  // Towards the state already playing: nothing.
  a->CrossFade("B", 0.5f);
  EXPECT_FALSE(a->IsInTransition(0));
}

// Bool() yields false and true, which select CrossFade and CrossFadeInFixedTime.
INSTANTIATE_TEST_SUITE_P(FixedAndNormalised, CrossFades, ::testing::Bool());

TEST(AnimatorTransitionDuration, ControllerTransitionsCrossFadeToo) {
  AnimWorld k;
  k.Clip("A", 1, true, Hold("", "localPosition.x", 0));
  k.Clip("B", 1, true, Hold("", "localPosition.x", 8));
  // With "fixedDuration" false the duration is a fraction of A's length: 0.5 of one second.
  // "offset" is where B starts, so its normalised time begins at 0.25 and not at 0.
  AnimatorController* ctrl = k.Controller(R"("parameters": [{"name": "go", "type": "Trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "clip": )" + AnimWorld::ClipRef("A") + R"(, "transitions": [
        {"to": "B", "fixedDuration": false, "duration": 0.5, "offset": 0.25, "conditions": [{"parameter": "go"}]}]},
      {"name": "B", "clip": )" + AnimWorld::ClipRef("B") + R"(}]}])");
  Animator* a = k.Animated(ctrl);
  a->SetTrigger("go");
  // Starts the fade without advancing it, which is why the offset can be compared exactly.
  k.Frame();
  ASSERT_TRUE(a->IsInTransition(0));
  EXPECT_FLOAT_EQ(a->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);
  // 15 frames are half of the fade, so x is halfway between 0 and 8. The next 15 finish it.
  k.Frames(15);
  EXPECT_NEAR(a->transform()->localPosition().x, 4.0f, 1e-3f);
  k.Frames(15);
  EXPECT_FALSE(a->IsInTransition(0));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

// ---------------------------------------------------------------- layers and frame order

TEST(AnimatorLayers, UpperLayerOverridesByItsWeight) {
  AnimWorld k;
  k.Clip("Base", 1, true, Hold("", "localPosition.x", 0) + "," + Hold("", "localPosition.y", 4));
  k.Clip("Wave", 1, true, Hold("", "localPosition.x", 10));
  // The upper layer names only x and weighs one half: 0 from below and 10 from above blend to 5.
  AnimatorController* ctrl = k.Controller(R"("layers": [
      {"name": "Base Layer", "states": [{"name": "Idle", "clip": )" + AnimWorld::ClipRef("Base") + R"(}]},
      {"name": "Arms", "weight": 0.5, "states": [{"name": "Wave", "clip": )" + AnimWorld::ClipRef("Wave") + R"(}]}])");
  Animator* a = k.Animated(ctrl);
  k.Frame();
  EXPECT_NEAR(a->transform()->localPosition().x, 5.0f, 1e-4f);
  EXPECT_NEAR(a->transform()->localPosition().y, 4.0f, 1e-4f) << "what the upper layer leaves alone comes from below";
  EXPECT_EQ(a->layerCount(), 2);
  EXPECT_EQ(a->GetLayerIndex("Arms"), 1);
  // At full weight the upper layer replaces the value from below completely.
  a->SetLayerWeight(1, 1);
  k.Frame();
  EXPECT_NEAR(a->transform()->localPosition().x, 10.0f, 1e-4f);
  // Play without a layer finds the layer holding the state.
  a->Play("Wave", -1, 0);
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(1).IsName("Wave"));
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Records what its Update and LateUpdate see of its object's x.
class AnimOrderProbe : public Component {
  ATELIER_OBJECT(AnimOrderProbe, Component)
 public:
  void Update() override { inUpdate = transform()->localPosition().x; }
  void LateUpdate() override { inLateUpdate = transform()->localPosition().x; }
  // -1 is a value the clip never produces, so a callback that did not run can't pass for a real
  // reading.
  float inUpdate = -1, inLateUpdate = -1;
};

}  // namespace

// The reflection macro stands at global scope, so the unnamed namespace is closed before it and
// opened again after it.
ATELIER_REFLECT(AnimOrderProbe) {}

namespace {

TEST(AnimatorFrameOrder, EvaluatedAfterUpdateAndBeforeLateUpdate) {
  AnimWorld k;
  // 60 units in one second make one unit per frame, so the x a callback sees tells which frame's
  // evaluation came before it.
  k.Clip("Move", 1, false, Line("", "localPosition.x", 0, 0, 1, 60));
  AnimatorController* ctrl = k.Controller(R"("layers": [{"name": "Base", "states": [{"name": "Move", "clip": )" +
                                          AnimWorld::ClipRef("Move") + R"(}]}])");
  Animator* a = k.Animated(ctrl);
  auto* probe = a->gameObject()->AddComponent<AnimOrderProbe>();
  // On the third frame Update still sees the second evaluation, x = 1, while LateUpdate already
  // sees the third, x = 2.
  k.Frames(3);  // times 0, 1/60, 2/60
  EXPECT_NEAR(probe->inUpdate, 1.0f, 1e-3f);
  EXPECT_NEAR(probe->inLateUpdate, 2.0f, 1e-3f);
}

TEST(AnimatorControllerData, MistakesAreLoggedOnceNamingTheController) {
  AnimWorld k;
  // Four mistakes: an unknown default state, an unknown target state, an unknown parameter, and
  // the mode "If" on an int.
  AnimatorController* ctrl = k.Controller(R"("parameters": [{"name": "n", "type": "Int"}],
    "layers": [{"name": "Base", "defaultState": "Nowhere", "states": [
      {"name": "Idle", "transitions": [{"to": "Gone"}, {"to": "Idle", "conditions": [{"parameter": "missing"}]},
                                       {"to": "Idle", "conditions": [{"parameter": "n", "mode": "If"}]}]}]}])",
                                          "Curtain");
  ASSERT_NE(ctrl, nullptr);
  Animator* a = k.Animated(ctrl, "Drape");
  // A second animator on the same controller, and two frames for both: the count must stay at
  // four, so the mistakes are not reported again per animator or per frame.
  Animator* b = k.Animated(ctrl, "Drape 2");
  k.Frames(2);
  EXPECT_EQ(k.log().Count(LogLevel::Warning, "AnimatorController \"Curtain\""), 4) << k.log().Dump();
  EXPECT_TRUE(k.log().Has("unknown state \"Gone\""));
  EXPECT_TRUE(k.log().Has("unknown parameter \"missing\""));
  EXPECT_TRUE(k.log().Has("unknown default state \"Nowhere\""));
  // The faulty parts are left out; the rest runs (the first state is the default).
  EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  EXPECT_TRUE(b->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST(AnimatorControllerData, WithoutControllerCallsWarn) {
  AnimWorld k;
  Animator* a = k.Animated(nullptr, "Head");
  // The warning has to name the animator, the call and the parameter, so that a forgotten
  // controller can be found from the log.
  a->SetTrigger("smile");
  // A frame without a controller must pass too, and the state query below then answers with an
  // empty name.
  k.Frame();
  EXPECT_TRUE(k.log().Has(LogLevel::Warning, "Animator \"Head\": SetTrigger: no controller (parameter \"smile\")"))
      << k.log().Dump();
  EXPECT_EQ(a->GetCurrentAnimatorStateInfo(0).name, "");
}

}  // namespace
