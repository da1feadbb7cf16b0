#pragma once
// A state of the state machine: entered, executed every frame while active, exited; its transitions
// are checked in list order before each execution.
#include <vector>

#include "game/framework/StateTransition.h"

namespace BaseTemplate::AI {

class IState {
 public:
  virtual ~IState() = default;
  virtual void OnEnterState() = 0;
  virtual void OnExecuteState() = 0;
  virtual void OnExitState() = 0;
  // Removes the state from the world (called when the machine drops it).
  virtual void Destroy() = 0;
  virtual void AddTransition(StateTransition transition) = 0;
  virtual std::vector<StateTransition>& Transitions() = 0;
};

}  // namespace BaseTemplate::AI
