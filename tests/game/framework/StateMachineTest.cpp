/*
 * Runs a machine with three states and compares the order of their steps with an expected trace.
 * ChangeState switches at once, while a frame first looks at the active state's transitions and
 * then executes whichever state is active after that. States are components on the machine's own
 * object, so registering and removing them adds and destroys components.
 */
#include "game/framework/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "game/framework/MonoStateMachineState.h"
#include "tests/support/TestWorld.h"

using atelier::test::TestWorld;
using namespace BaseTemplate::AI;

namespace {
// Shared by all traced states, which append "label:step" in call order. The Machine constructor
// empties it, so no test sees the entries of an earlier one.
std::vector<std::string> g_trace;

// Records every step it is given.
class TracedState : public MonoStateMachineState {
  ATELIER_OBJECT(TracedState, MonoStateMachineState)
 public:
  std::string label = "?";
  // TracedState does not set IsActive itself, so enter and exit are passed on to the base class
  // before being recorded.
  void OnEnterState() override {
    MonoStateMachineState::OnEnterState();
    g_trace.push_back(label + ":enter");
  }
  void OnExecuteState() override { g_trace.push_back(label + ":execute"); }
  void OnExitState() override {
    MonoStateMachineState::OnExitState();
    g_trace.push_back(label + ":exit");
  }
};
// Each id needs a type of its own here: registering a type twice gives back the same component,
// and two ids would then share one label.
class IdleState : public TracedState {
  ATELIER_OBJECT(IdleState, TracedState)
};
class WalkState : public TracedState {
  ATELIER_OBJECT(WalkState, TracedState)
};
class RunState : public TracedState {
  ATELIER_OBJECT(RunState, TracedState)
};

// Registers the three states but enters none, so each test picks its starting state with
// ChangeState.
struct Machine {
  explicit Machine(TestWorld& w) {
    g_trace.clear();
    machine = w.Object("ai")->AddComponent<StateMachine>();
    idle = machine->RegisterState<IdleState>("idle");
    walk = machine->RegisterState<WalkState>("walk");
    run = machine->RegisterState<RunState>("run");
    idle->label = "idle";
    walk->label = "walk";
    run->label = "run";
  }
  StateMachine* machine;
  IdleState* idle;
  WalkState* walk;
  RunState* run;
};
}  // namespace

ATELIER_REFLECT(TracedState) {}
ATELIER_REFLECT(IdleState) {}
ATELIER_REFLECT(WalkState) {}
ATELIER_REFLECT(RunState) {}

TEST(StateMachine, RegisterAddsTheStateComponentOnceAndRefusesATakenId) {
  TestWorld w;
  Machine m(w);
  EXPECT_EQ(m.idle, m.machine->GetComponent<IdleState>());
  EXPECT_EQ(m.machine->RegisterState<WalkState>("walk"), nullptr);
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "State machine already contains state with id walk"));
  // Another id for a state type already on the object reuses its component.
  EXPECT_EQ(m.machine->RegisterState<IdleState>("rest"), m.idle);
  EXPECT_EQ(m.machine->gameObject()->GetComponents<IdleState>().size(), 1u);
}

TEST(StateMachine, ChangeStateExitsThenEnters) {
  TestWorld w;
  Machine m(w);
  m.machine->ChangeState("idle");
  m.machine->ChangeState("walk");
  EXPECT_EQ(g_trace, (std::vector<std::string>{"idle:enter", "idle:exit", "walk:enter"}));
  EXPECT_TRUE(m.walk->IsActive);
  EXPECT_FALSE(m.idle->IsActive);
  // An unknown id is reported and changes nothing: walk, entered above, must still be active.
  m.machine->ChangeState("fly");
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "State machine does not contains state with id fly"));
  EXPECT_EQ(m.machine->ActiveState(), static_cast<IState*>(m.walk));
}

TEST(StateMachine, FirstTrueTransitionInListOrderFiresThenTheNewStateExecutes) {
  TestWorld w;
  Machine m(w);
  bool tired = false;
  m.idle->AddTransition(StateTransition("walk", [&](IState*) { return tired; }));
  m.idle->AddTransition(StateTransition("run", [](IState*) { return true; }));
  m.walk->AddTransition(StateTransition("idle", [](IState* active) {
    return static_cast<WalkState*>(active)->IsActive;  // the predicate gets the active state
  }));
  m.machine->ChangeState("walk");
  // Drops the entry left by ChangeState, so the next trace holds one frame only.
  g_trace.clear();
  w.Frame();
  // Idle's transition to run is already true here, yet it waits for the next frame: at most one
  // transition fires per frame, and the state just entered still executes in it.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"walk:exit", "idle:enter", "idle:execute"}));
  g_trace.clear();
  w.Frame();  // "walk" is still false, "run" fires
  EXPECT_EQ(g_trace, (std::vector<std::string>{"idle:exit", "run:enter", "run:execute"}));
  g_trace.clear();
  w.Frame();  // no transition out of run
  EXPECT_EQ(g_trace, (std::vector<std::string>{"run:execute"}));
}

TEST(StateMachine, PauseStopsTransitionsAndExecution) {
  TestWorld w;
  Machine m(w);
  m.machine->ChangeState("idle");
  m.idle->AddTransition(StateTransition("walk", [](IState*) { return true; }));
  m.machine->Pause();
  g_trace.clear();
  w.Frames(3);
  EXPECT_TRUE(g_trace.empty());
  m.machine->Run();
  w.Frame();
  // The transition was true throughout the pause and was not lost; it fires in the first frame
  // after Run.
  EXPECT_EQ(g_trace, (std::vector<std::string>{"idle:exit", "walk:enter", "walk:execute"}));
}

TEST(StateMachine, AddTransitionIgnoresTheSameTransitionTwice) {
  TestWorld w;
  Machine m(w);
  StateTransition toWalk("walk", [](IState*) { return false; });
  m.idle->AddTransition(toWalk);
  m.idle->AddTransition(toWalk);
  // Same target and same answer, but built separately, so it counts as another transition: three
  // calls leave two entries. Only adding a copy of the same StateTransition is ignored.
  m.idle->AddTransition(StateTransition("walk", [](IState*) { return false; }));
  EXPECT_EQ(m.idle->Transitions().size(), 2u);
}

TEST(StateMachine, RemoveStateExitsAndDestroysTheStateOnly) {
  TestWorld w;
  Machine m(w);
  m.machine->ChangeState("walk");
  engine::Ref<WalkState> walk(m.walk);
  m.machine->RemoveState("walk");
  // Removing the active state makes it exit first, within the call and before its component is
  // destroyed.
  EXPECT_TRUE(g_trace.back() == "walk:exit");
  w.Frame();
  EXPECT_FALSE(walk);
  // The machine shares its object with the state, so its survival shows that just the component
  // was destroyed.
  EXPECT_TRUE(engine::IsAlive(m.machine));
  m.machine->ChangeState("walk");
  EXPECT_TRUE(w.log().Has("State machine does not contains state with id walk"));
  m.machine->RemoveState("walk");
  EXPECT_TRUE(w.log().Has(engine::LogLevel::Error, "State machine does not contain state walk"));
}
