/*
 * Works out the quad a sprite covers: drawSize() feeds localQuad(), which bounds() carries to the
 * world, so all three follow the current sprite and size.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"

namespace engine {

ATELIER_REFLECT(SpriteRenderer) {
  b.Field("sprite", &SpriteRenderer::sprite_).Field("color", &SpriteRenderer::color_).Field("size", &SpriteRenderer::size_);
}

SpriteRenderer::SpriteRenderer() = default;
SpriteRenderer::~SpriteRenderer() = default;

void SpriteRenderer::SetSprite(Sprite* s) { sprite_.Reset(s); }

Vector2 SpriteRenderer::drawSize() const {
  // One nonzero component is enough: (3, 0) is used as it is, not completed from the sprite.
  if (size_.x != 0.0f || size_.y != 0.0f) return size_;
  Sprite* s = sprite_.get();
  if (!s || s->pixelsPerUnit() <= 0.0f) return {};
  return s->size() / s->pixelsPerUnit();
}

Rect SpriteRenderer::localQuad() const {
  Vector2 size = drawSize();
  Sprite* s = sprite_.get();
  Vector2 pivot = s ? s->pivot() : Vector2(0.5f, 0.5f);
  // Puts the pivot on the local origin: pivot (0.5, 0.5) and size (2, 1) give x -1, y -0.5.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Bounds SpriteRenderer::bounds() const {
  Rect q = localQuad();
  Bounds local(Vector3(q.x + q.width * 0.5f, q.y + q.height * 0.5f, 0.0f), Vector3(q.width, q.height, 0.0f));
  return local.Transformed(localToWorldMatrix());
}

}  // namespace engine
