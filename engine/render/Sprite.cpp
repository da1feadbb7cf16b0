/*
 * Builds sprites from a texture and a pixel rect, and turns that rect into texture coordinates on
 * request, so the stored rect stays in pixels.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Reflection.h"
#include "engine/render/Texture.h"

namespace engine {

ATELIER_REFLECT(Sprite) {
  b.Field("texture", &Sprite::texture_)
      .Field("rect", &Sprite::rect_)
      .Field("pivot", &Sprite::pivot_)
      .Field("pixelsPerUnit", &Sprite::pixelsPerUnit_)
      .Field("border", &Sprite::border_);
}

std::unique_ptr<Sprite> Sprite::Create(Texture* texture, Rect rect, Vector2 pivot, float pixelsPerUnit) {
  auto s = std::make_unique<Sprite>();
  s->texture_.Reset(texture);
  // Either side at zero or below counts as no rect; without a texture the rect is kept as given.
  if ((rect.width <= 0 || rect.height <= 0) && texture)
    rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  return s;
}

void Sprite::SetTexture(Texture* t) { texture_.Reset(t); }

Rect Sprite::uvRect() const {
  Texture* t = texture_.get();
  if (!t || t->width() == 0 || t->height() == 0) return {0, 0, 1, 1};
  float w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  // A 64-wide rect at x 32 in a 256-wide texture gives x 0.125 and width 0.25.
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
