/*
 * Keeps a state's transition list free of repeats and removes the state by destroying its
 * component.
 */
#include "game/framework/MonoStateMachineState.h"

#include <algorithm>

#include "engine/core/Reflection.h"

namespace BaseTemplate::AI {

ATELIER_REFLECT(MonoStateMachineState) {}

void MonoStateMachineState::Destroy() { engine::Object::Destroy(this); }

void MonoStateMachineState::AddTransition(StateTransition transition) {
  // Equality compares ids, so two transitions built separately with the same target are both kept,
  // in the order added.
  if (std::find(m_Transitions.begin(), m_Transitions.end(), transition) != m_Transitions.end()) return;
  m_Transitions.push_back(std::move(transition));
}

}  // namespace BaseTemplate::AI
