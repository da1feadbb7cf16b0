/*
 * Registers the mask's triangle list with reflection as "triangles".
 */
#include "game/gameplay/MeshDataScriptable.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(MeshDataScriptable) { b.Field("triangles", &MeshDataScriptable::triangles); }
