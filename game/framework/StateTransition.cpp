/*
 * Gives each newly built transition its own id, which copies keep and equality compares.
 */
#include "game/framework/StateTransition.h"

#include <atomic>

namespace BaseTemplate::AI {

namespace {
// Atomic so that transitions built on different threads still get distinct ids.
std::atomic<unsigned long> g_nextTransitionId{1};
}

StateTransition::StateTransition(std::string to, Predicate activate)
    : To(std::move(to)), Activate(std::move(activate)), id_(g_nextTransitionId++) {}

}  // namespace BaseTemplate::AI
