#pragma once
// Graphic: base of the UI components that draw something in their rect (images, text labels). It
// holds the colour, whether it takes pointer hits, and a tint that controls set at run time (a
// button's transition, a toggle's checkmark); the renderer draws with finalColor().
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  ATELIER_OBJECT(Graphic, Component)
 public:
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool v) { raycastTarget_ = v; }

  // Run-time multiplier, not saved (white by default).
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  RectTransform* rectTransform() const;
  // Nearest active canvas above (or on) the object; null outside any canvas.
  Canvas* canvas() const;
  // color × tint × the canvas groups' alpha.
  Color finalColor() const;

  // Whether a screen point falls inside the rect (masks and groups are the event system's part).
  virtual bool ContainsScreenPoint(Vector2 screenPoint) const;
  // Size the content would like (sprite size, text extent); 0 when it has no opinion.
  virtual float PreferredSize(int axis) const;

  void Awake() override;

 protected:
  Graphic() = default;  // a base: scenes add an Image or a text label

  Color color_ = Color::white();
  bool raycastTarget_ = true;
  Color tint_ = Color::white();
};

}  // namespace engine
