#pragma once
// A transition of the state machine: when `Activate` holds for the active state, the machine moves
// to the state registered under `To`. Copies of one transition count as the same transition (a
// state ignores a transition it already has); two transitions built separately are distinct.
#include <functional>
#include <string>

namespace BaseTemplate::AI {

class IState;

class StateTransition {
 public:
  using Predicate = std::function<bool(IState*)>;

  StateTransition(std::string to, Predicate activate);

  std::string To;
  Predicate Activate;

  bool operator==(const StateTransition& other) const { return id_ == other.id_; }

 private:
  unsigned long id_;
};

}  // namespace BaseTemplate::AI
