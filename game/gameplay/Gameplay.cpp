/*
 * Registers a step's action and its two mesh lists with the reflection system by name.
 */
#include "game/gameplay/Gameplay.h"

#include "engine/core/Reflection.h"
#include "engine/render/SkinnedMeshRenderer.h"

ATELIER_REFLECT_RECORD(Gameplay) {
  b.Field("action", &Gameplay::action)
      .Field("meshesToShow", &Gameplay::meshesToShow)
      .Field("meshesToHide", &Gameplay::meshesToHide);
}
