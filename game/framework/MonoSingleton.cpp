/*
 * Keeps the duplicate-instance warning out of the template, so that MonoSingleton.h need not
 * include the log header itself.
 */
#include "game/framework/MonoSingleton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

namespace BaseTemplate::Behaviours::detail {

void WarnMultipleInstances(const engine::TypeInfo& type) {
  engine::Log::Warning("MULTIPLE instances of \"" + type.name + "\" in the scene");
}

}  // namespace BaseTemplate::Behaviours::detail
