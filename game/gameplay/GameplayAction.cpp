/*
 * Ties each action to the name reflection knows it by; a value added to the enum needs its own
 * entry here.
 */
#include "game/gameplay/GameplayAction.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT_ENUM(GameplayAction) {
  e.Value("Adjust", GameplayAction::Adjust)
      .Value("Resize", GameplayAction::Resize)
      .Value("Smooth", GameplayAction::Smooth)
      .Value("Cut", GameplayAction::Cut)
      .Value("Empty", GameplayAction::Empty)
      .Value("Accessory", GameplayAction::Accessory);
}
