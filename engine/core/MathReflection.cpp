// Field lists of the math records and enums (engine/core/MathReflection.h).
#include "engine/core/MathReflection.h"

#include "engine/core/Reflection.h"

namespace engine {

// The macro turns this body into the function that fills `b` and defines the AtelierRecordDesc
// overload by which TypeOf<Rect> finds the descriptor.
ATELIER_REFLECT_EXTERNAL_RECORD(Rect) {
  b.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}

// Values are stored as int beside their names, so lookup works in both directions.
ATELIER_REFLECT_ENUM(WeightedMode) {
  e.Value("None", WeightedMode::None).Value("In", WeightedMode::In).Value("Out", WeightedMode::Out).Value("Both", WeightedMode::Both);
}

ATELIER_REFLECT_ENUM(CurveWrapMode) {
  e.Value("Clamp", CurveWrapMode::Clamp).Value("Loop", CurveWrapMode::Loop).Value("PingPong", CurveWrapMode::PingPong);
}

ATELIER_REFLECT_EXTERNAL_RECORD(Keyframe) {
  // Each Field call asks TypeOf for its member's descriptor, so weightedMode picks up the enum
  // list above. Fields keep this order.
  b.Field("time", &Keyframe::time)
      .Field("value", &Keyframe::value)
      .Field("inTangent", &Keyframe::inTangent)
      .Field("outTangent", &Keyframe::outTangent)
      .Field("inWeight", &Keyframe::inWeight)
      .Field("outWeight", &Keyframe::outWeight)
      .Field("weightedMode", &Keyframe::weightedMode);
}

ATELIER_REFLECT_EXTERNAL_RECORD(AnimationCurve) {
  b.Field("keys", &AnimationCurve::keys)
      .Field("preWrapMode", &AnimationCurve::preWrapMode)
      .Field("postWrapMode", &AnimationCurve::postWrapMode);
}

}  // namespace engine
