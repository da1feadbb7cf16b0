#pragma once
// Sprite: a part of a texture shown by UI images and particles (a data asset). The rect is in
// texture pixels (origin bottom-left); the pivot is normalised within the rect; the border (left,
// bottom, right, top, in pixels) marks the edges a sliced image keeps unscaled.
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Texture;

class Sprite : public Object {
  ATELIER_OBJECT(Sprite, Object)
 public:
  Sprite() = default;
  // A sprite over `rect` of `texture` (the whole texture when rect is empty).
  static std::unique_ptr<Sprite> Create(Texture* texture, Rect rect = {}, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);

  Texture* texture() const { return texture_.get(); }
  void SetTexture(Texture* t);
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 p) { pivot_ = p; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  void SetPixelsPerUnit(float v) { pixelsPerUnit_ = v; }
  Vector4 border() const { return border_; }
  void SetBorder(Vector4 b) { border_ = b; }

  // The rect in texture coordinates (0..1); the whole texture without one.
  Rect uvRect() const;
  // Size in pixels.
  Vector2 size() const { return rect_.size(); }

 private:
  Ref<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vector4 border_;
};

}  // namespace engine
