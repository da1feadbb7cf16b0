#pragma once
// Outline: highlights the renderer of its object with a coloured rim. Sits beside a Renderer; the
// outline module marks the renderers to outline for each frame, so an outline is drawn only while
// it is enabled, its renderer is visible and the global switch is on.
#include "engine/core/Component.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Color.h"

namespace engine {

class Renderer;

class Outline : public Component {
  ATELIER_OBJECT(Outline, Component)
 public:
  // Designer fields.
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float width = 2.0f;  // pixels

  // The renderer this outline highlights (the first one on its object); null without one.
  Renderer* renderer() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
