#pragma once
// A state of the state machine that lives as a component on the machine's object. Game states
// derive from it and override the enter / execute / exit steps (calling the base to keep IsActive).
#include <vector>

#include "engine/core/Component.h"
#include "game/framework/IState.h"

namespace BaseTemplate::AI {

class MonoStateMachineState : public engine::Component, public IState {
  ATELIER_OBJECT(MonoStateMachineState, engine::Component)
 public:
  void OnEnterState() override { IsActive = true; }
  void OnExecuteState() override {}
  void OnExitState() override { IsActive = false; }
  // Destroys this state component (the machine's own object stays).
  void Destroy() override;
  // A transition already in the list is ignored.
  void AddTransition(StateTransition transition) override;
  std::vector<StateTransition>& Transitions() override { return m_Transitions; }

  bool IsActive = false;

 private:
  std::vector<StateTransition> m_Transitions;
};

}  // namespace BaseTemplate::AI
