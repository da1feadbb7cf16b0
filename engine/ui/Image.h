#pragma once
// Image: draws a sprite (or a plain quad of its colour without one) in its rect. Filled images show
// only a part, from fillAmount 0 (nothing) to 1 (all), cut horizontally, vertically or radially
// around a corner, an edge's middle or the centre; fillShape() gives that part as a polygon.
// Scene files name the image type "imageType" ("type" is the component's own type there).
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

enum class ImageType { Simple, Sliced, Tiled, Filled };
ATELIER_ENUM(ImageType)
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ATELIER_ENUM(FillMethod)

class Image : public Graphic {
  ATELIER_OBJECT(Image, Graphic)
 public:
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum Origin180 { Bottom180 = 0, Left180 = 1, Top180 = 2, Right180 = 3 };
  enum Origin360 { Bottom360 = 0, Right360 = 1, Top360 = 2, Left360 = 3 };

  Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(Sprite* s) { sprite_.Reset(s); }
  ImageType type() const { return type_; }
  void SetType(ImageType t) { type_ = t; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v);  // clamped to 0..1
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int v) { fillOrigin_ = v; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }

  // Sizes the rect to the sprite's pixel size.
  void SetNativeSize();

  // The visible part of a filled image as a polygon in normalised rect coordinates (0..1, origin
  // bottom-left); star-shaped around its first point, so a triangle fan from it covers the area.
  // Empty when nothing shows. Non-filled images: the whole rect. Texture coordinates map linearly
  // from these onto the sprite's uvRect().
  std::vector<Vector2> fillShape() const;

  float PreferredSize(int axis) const override;

 private:
  Ref<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserveAspect_ = false;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
};

}  // namespace engine
