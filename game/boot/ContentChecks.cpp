// The game's own rules for `atelier --validate`, beyond what the engine checks in every file:
// content that reads well but that the game cannot play. Registered when the program starts.
#include "engine/scene/Validate.h"
#include "game/gameplay/Character.h"

namespace {

struct RegisterContentChecks {
  RegisterContentChecks() {
    // A level runs its steps one after another and ends on the last: without one it never starts.
    engine::RegisterComponentCheck(Character::StaticType(), [](const engine::Component& c) -> std::string {
      if (static_cast<const Character&>(c).currentGameplay()) return {};
      return "the level has no steps (\"_gameplays\" is empty; a level needs at least its Accessory step)";
    });
  }
} g_registerContentChecks;

}  // namespace
