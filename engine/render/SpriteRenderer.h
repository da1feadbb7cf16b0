#pragma once
// SpriteRenderer: a sprite drawn as a quad in the object's local XY plane (x right, y up, seen from
// -z, where our cameras look from). Unlit, alpha-blended with the transparent queue and tinted by
// `color`; among sprites and world texts a higher sortingOrder draws later (on top). The frame
// description takes the quad from localQuad() and the sprite's texture and uvRect().
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Renderer {
  ATELIER_OBJECT(SpriteRenderer, Renderer)
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;

  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s);
  // The alpha fades the whole quad (0.5 = half see-through).
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  // Quad size in local units; (0,0) = the sprite's pixel size / pixelsPerUnit.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 s) { size_ = s; }

  // The size drawn: `size`, or the sprite's own when `size` is (0,0); (0,0) without a sprite.
  Vector2 drawSize() const;
  // The quad in local units (x, y = bottom-left corner; placed by the sprite's pivot).
  Rect localQuad() const;
  Bounds bounds() const override;

 private:
  Ref<Sprite> sprite_;
  Color color_ = Color::white();
  Vector2 size_;
};

}  // namespace engine
