#pragma once
// Reflection of the math module's records and enums. Math includes nothing of the engine, so the
// rectangles and curves that scenes and data assets hold are described here, beside the
// reflection (engine/core/Reflection.h includes this header, so a field of one of these types
// finds its descriptor wherever fields are listed).
#include "engine/core/TypeMacros.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Rect.h"

namespace engine {

ATELIER_ENUM(WeightedMode)
ATELIER_ENUM(CurveWrapMode)

ATELIER_EXTERNAL_RECORD(Rect)
ATELIER_EXTERNAL_RECORD(Keyframe)
ATELIER_EXTERNAL_RECORD(AnimationCurve)

}  // namespace engine
