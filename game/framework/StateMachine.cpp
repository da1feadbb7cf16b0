/*
 * Drives one active state per frame: Update asks its transitions in order, ChangeState swaps
 * states with the exit step before the enter step, and the state then active executes.
 * RegisterState only stores a state, so nothing runs until the first ChangeState.
 */
#include "game/framework/StateMachine.h"

#include <vector>

#include "engine/core/Reflection.h"

namespace BaseTemplate::AI {

ATELIER_REFLECT(StateMachine) {}

void StateMachine::Update() {
  if (!_run) return;
  IState* active = _activeState.get();
  if (!active) return;
  // A copy: a transition may change the list it came from.
  std::vector<StateTransition> transitions = active->Transitions();
  for (const StateTransition& t : transitions)
    if (t.Activate && t.Activate(active)) {
      // Update follows one transition per frame. The new state executes in this same frame, but
      // its own transitions wait for the next.
      ChangeState(t.To);
      break;
    }
  if (IState* current = _activeState.get()) current->OnExecuteState();
}

// An unknown id leaves the active state in place; the id of the active state exits and re-enters
// it.
void StateMachine::ChangeState(const std::string& stateId) {
  auto it = _states.find(stateId);
  if (it == _states.end()) {
    engine::Log::Error("State machine does not contains state with id " + stateId);
    return;
  }
  if (IState* current = _activeState.get()) current->OnExitState();
  _activeState = it->second;
  if (IState* next = _activeState.get()) next->OnEnterState();
}

void StateMachine::RemoveState(const std::string& stateId) {
  auto it = _states.find(stateId);
  if (it == _states.end()) {
    engine::Log::Error("State machine does not contain state " + stateId);
    return;
  }
  engine::Ref<IState> state = it->second;
  _states.erase(it);
  // Dropped before the exit step runs, so a ChangeState made from OnExitState does not exit this
  // state again.
  if (_activeState == state) _activeState.Reset();
  if (IState* s = state.get()) {
    s->OnExitState();
    s->Destroy();
  }
}

}  // namespace BaseTemplate::AI
