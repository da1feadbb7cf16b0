/*
 * Checks the outline an image draws for each fill setting, and the link between texture, sprite
 * and image size. Fill outlines are polygons in a unit square with y up, so an outline's area is
 * the share of the image it covers. Area measures that share and Has looks for a corner that tells
 * the right direction from its mirror image. The second test goes from pixels through a sprite's
 * texture rect to the image's size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UITestScene.h"

using namespace engine;
using atelier::test::UITestScene;

namespace {

// Area of a polygon (shoelace); the fill shapes are simple polygons.
float Area(const std::vector<Vector2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vector2& u = p[i];
    const Vector2& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return std::fabs(a) * 0.5f;
}

// Compares squared distances, so 1e-8 allows points 1e-4 apart.
bool Has(const std::vector<Vector2>& pts, Vector2 q) {
  for (auto& p : pts)
    if ((p - q).sqrMagnitude() < 1e-8f) return true;
  return false;
}

}  // namespace

TEST(Image, FillShapes) {
  UITestScene w;
  Image* img = w.Panel("Gauge", nullptr, {}, {100, 100});
  EXPECT_EQ(img->fillShape().size(), 4u);  // not filled: the whole rect
  img->SetType(ImageType::Filled);
  // Amounts are clamped to 0..1: 1.7 becomes 1, and -1 becomes 0, which has no outline.
  img->SetFillAmount(1.7f);
  EXPECT_FLOAT_EQ(img->fillAmount(), 1);
  img->SetFillAmount(-1);
  EXPECT_TRUE(img->fillShape().empty());

  struct Case {
    const char* name;
    FillMethod method;
    // An int because its meaning depends on the fill method, each of which has its own origin
    // names.
    int origin;
    bool clockwise;
    float amount;
    // Kept apart from the amount because radial fills sweep an angle. On a square the two agree at
    // multiples of 45 degrees, as used here, but not in between.
    float area;
    Vector2 mustHave;  // a point the shape reaches
  };
  const Case cases[] = {
      {"horizontal from the left", FillMethod::Horizontal, Image::Left, true, 0.3f, 0.3f, {0.3f, 1}},
      {"horizontal from the right", FillMethod::Horizontal, Image::Right, true, 0.3f, 0.3f, {0.7f, 0}},
      {"vertical from the bottom", FillMethod::Vertical, Image::Bottom, true, 0.25f, 0.25f, {1, 0.25f}},
      {"vertical from the top", FillMethod::Vertical, Image::Top, true, 0.25f, 0.25f, {0, 0.75f}},
      {"radial 360 from the top, a quarter", FillMethod::Radial360, Image::Top360, true, 0.25f, 0.25f, {1, 0.5f}},
      {"radial 360 from the top, half", FillMethod::Radial360, Image::Top360, true, 0.5f, 0.5f, {1, 1}},
      {"radial 360 from the bottom anticlockwise", FillMethod::Radial360, Image::Bottom360, false, 0.25f, 0.25f, {1, 0}},
      {"radial 360, an eighth", FillMethod::Radial360, Image::Top360, true, 0.125f, 0.125f, {1, 1}},
      {"radial 180 from the bottom, half", FillMethod::Radial180, Image::Bottom180, true, 0.5f, 0.5f, {0, 1}},
      {"radial 90 bottom-left, half", FillMethod::Radial90, Image::BottomLeft, true, 0.5f, 0.5f, {1, 1}},
      {"radial 90 bottom-left, all", FillMethod::Radial90, Image::BottomLeft, true, 1.0f, 1.0f, {1, 0}},
  };
  // One image serves all the cases, so each sets method, origin, direction and amount to leave
  // nothing over from the one before.
  for (const Case& c : cases) {
    img->SetFillMethod(c.method);
    img->SetFillOrigin(c.origin);
    img->SetFillClockwise(c.clockwise);
    img->SetFillAmount(c.amount);
    std::vector<Vector2> shape = img->fillShape();
    EXPECT_NEAR(Area(shape), c.area, 1e-4f) << c.name;
    // Area alone cannot tell a fill from its mirror image. An eighth clockwise from the top, for
    // example, must reach {1, 1}, not {0, 1}.
    EXPECT_TRUE(Has(shape, c.mustHave)) << c.name;
  }
}

TEST(Image, SpriteGivesNativeSize) {
  UITestScene w;
  Texture tex(64, 32, Color::red());
  tex.SetPixel(3, 4, Color::blue());
  EXPECT_TRUE(tex.GetPixel(3, 4) == Color::blue());
  EXPECT_TRUE(tex.GetPixel(-5, 100) == Color::red());  // reads clamp to the edge
  // The version tells whether the pixels changed; a write that is ignored must not raise it.
  // Column 64 is one past the last, 63.
  unsigned v = tex.version();
  tex.SetPixel(64, 0, Color::blue());  // outside: ignored
  EXPECT_EQ(tex.version(), v);
  auto sprite = Sprite::Create(&tex, {0, 0, 32, 16});
  Rect uv = sprite->uvRect();
  // The sprite's rect is in pixels and the result is a share of the texture: 32 of 64 and 16 of
  // 32.
  EXPECT_FLOAT_EQ(uv.width, 0.5f);
  EXPECT_FLOAT_EQ(uv.height, 0.5f);

  Image* img = w.Panel("Icon", nullptr, {}, {10, 10});
  img->SetSprite(sprite.get());
  // The image starts at 10 by 10 and takes the sprite's size, one unit per pixel.
  img->SetNativeSize();
  EXPECT_FLOAT_EQ(img->rectTransform()->rect().width, 32);
  EXPECT_FLOAT_EQ(img->rectTransform()->rect().height, 16);
  sprite.reset();
  EXPECT_EQ(img->sprite(), nullptr);  // the reference reads null once the sprite is gone
}
