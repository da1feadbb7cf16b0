#pragma once
// String-keyed state machine with predicate transitions. States are components of the machine's
// object (RegisterState adds the component when missing). Every frame, while running, the first
// transition of the active state whose predicate holds changes the state; then the active state
// executes.
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/framework/IState.h"

namespace BaseTemplate::AI {

class StateMachine : public engine::Component {
  ATELIER_OBJECT(StateMachine, engine::Component)
 public:
  // Null (with an error) when the id is taken.
  template <class T>
  T* RegisterState(const std::string& stateId);
  void RemoveState(const std::string& stateId);
  void ChangeState(const std::string& stateId);
  void Pause() { _run = false; }
  void Run() { _run = true; }

  IState* ActiveState() const { return _activeState.get(); }
  bool IsRunning() const { return _run; }

  void Update() override;

 private:
  std::map<std::string, engine::Ref<IState>> _states;
  engine::Ref<IState> _activeState;
  bool _run = true;
};

template <class T>
T* StateMachine::RegisterState(const std::string& stateId) {
  if (_states.count(stateId)) {
    engine::Log::Error("State machine already contains state with id " + stateId);
    return nullptr;
  }
  T* state = GetComponent<T>();
  if (!state) state = gameObject()->AddComponent<T>();
  _states[stateId] = engine::Ref<IState>(state);
  return state;
}

}  // namespace BaseTemplate::AI
