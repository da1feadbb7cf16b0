#pragma once
// Gradient: a colour over 0..1 from colour keys and alpha keys, each blended linearly between its
// keys and held beyond the first and last. Without colour keys the colour is white; without alpha
// keys the alpha is 1. Particles tint by it over their lifetime.
//   {"colorKeys": [{"color": "#FFFFFF", "time": 0}, …], "alphaKeys": [{"alpha": 1, "time": 0}, …]}
#include <vector>

#include "engine/core/TypeMacros.h"
#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color = Color::white();
  float time = 0;

  ATELIER_RECORD(GradientColorKey)
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;

  ATELIER_RECORD(GradientAlphaKey)
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  Color Evaluate(float time) const;

  ATELIER_RECORD(Gradient)
};

}  // namespace engine
