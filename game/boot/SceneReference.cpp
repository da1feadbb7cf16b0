/*
 * Registers the path field for reflection under the name scenePath.
 */
#include "game/boot/SceneReference.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT_RECORD(SceneReference) { b.Field("scenePath", &SceneReference::scenePath); }
