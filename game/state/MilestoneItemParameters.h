#pragma once
// How a milestone item looks in one state: the tint of its image and a scale factor (x, y).
#include "engine/core/TypeMacros.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

struct MilestoneItemParameters {
  engine::Color color = engine::Color::white();
  engine::Vector2 scale{1, 1};
  ATELIER_RECORD(MilestoneItemParameters)
};
