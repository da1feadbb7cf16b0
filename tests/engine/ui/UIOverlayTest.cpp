// The UI's part of a frame: the overlay of screen quads the backends draw over every camera, in
// hierarchy order, in batches of one texture and clip; text glyph by glyph at its pixel size.
// Read from a null backend that keeps full descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/render/FrameDescription.h"
#include "engine/render/Font.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullBackend.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UITestScene.h"

namespace atelier::test {
namespace {

using namespace engine;

class UIOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    auto backend = std::make_unique<NullBackend>(NullBackend::Detail::Full);
    null = backend.get();
    Rendering::SetBackend(std::move(backend));
  }
  const QuadList& overlay() const { return null->lastFrame().overlay; }
  int QuadsOf(size_t batch) const { return overlay().batches[batch].end - overlay().batches[batch].begin; }

  UITestScene w;
  NullBackend* null = nullptr;
  Texture ringPixels{8, 8}, starPixels{8, 8};
  std::unique_ptr<Sprite> ring = Sprite::Create(&ringPixels), star = Sprite::Create(&starPixels);
};

TEST_F(UIOverlay, ImagesBatchByTextureAndClipInHierarchyOrder) {
  w.Panel("A", nullptr, {-200, 0}, {100, 100})->SetSprite(ring.get());
  w.Panel("B", nullptr, {0, 0}, {100, 100})->SetSprite(ring.get());
  w.Panel("C", nullptr, {200, 0}, {100, 100})->SetSprite(star.get());
  w.Panel("Clear", nullptr, {0, 0}, {100, 100})->SetColor(Color::clear());  // shows nothing
  Image* face = w.Panel("Mask", nullptr, {0, 300}, {200, 100});
  face->gameObject()->AddComponent<Mask>()->SetShowMaskGraphic(false);  // clips; its face is not drawn
  w.Panel("Inside", face->transform(), {0, 0}, {400, 400})->SetSprite(ring.get());
  w.Panel("D", nullptr, {0, -300}, {100, 100})->SetSprite(ring.get());
  RectTransform* group = w.Rect("Group", nullptr, {0, 0}, {100, 100});
  group->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  w.Panel("Faded", group, {0, 0}, {100, 100})->SetSprite(ring.get());
  w.Frame();

  // A, B | C | Inside, clipped | D, Faded
  const struct {
    const Texture* texture;
    int quads;
    bool clipped;
  } batches[] = {{&ringPixels, 2, false}, {&starPixels, 1, false}, {&ringPixels, 1, true}, {&ringPixels, 2, false}};
  ASSERT_EQ(overlay().batches.size(), std::size(batches));
  for (size_t i = 0; i < std::size(batches); ++i) {
    SCOPED_TRACE(i);
    const QuadState& s = overlay().batches[i].state;
    EXPECT_EQ(s.source, QuadTexture::Given);
    EXPECT_EQ(s.texture, batches[i].texture);
    EXPECT_EQ(s.blend, BlendMode::Alpha);
    EXPECT_EQ(s.clipped, batches[i].clipped);
    EXPECT_EQ(QuadsOf(i), batches[i].quads);
  }
  // Half a pixel a canvas unit, from the screen's centre (270, 480).
  const Quad& a = overlay().quads[0];
  EXPECT_EQ(a.corners[0], Vector3(145, 455, 0));
  EXPECT_EQ(a.corners[2], Vector3(195, 505, 0));
  EXPECT_EQ(a.uv[0], Vector2(0, 0));
  EXPECT_EQ(a.uv[2], Vector2(1, 1));
  EXPECT_FALSE(a.triangle);
  // The mask's rect in screen pixels clips what is inside it.
  EXPECT_EQ(overlay().batches[2].state.clip, Rect(220, 605, 100, 50));
  // The group fades its image.
  EXPECT_FLOAT_EQ(overlay().quads.back().color.a, 0.5f);
}

TEST_F(UIOverlay, FilledImagesAreFansOfTriangles) {
  const struct {
    FillMethod method;
    float amount;
    int triangles;
  } cases[] = {
      {FillMethod::Horizontal, 0.5f, 2},  // a rectangle
      {FillMethod::Radial360, 0.25f, 2},  // centre, bottom edge, the corner, left edge
      {FillMethod::Radial360, 0.6f, 3},   // one corner more
      {FillMethod::Radial360, 0.0f, 0},   // nothing shows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Image* gauge = w.Panel("Gauge", nullptr, {0, 0}, {200, 200});
    gauge->SetSprite(ring.get());
    gauge->SetType(ImageType::Filled);
    gauge->SetFillMethod(c.method);
    gauge->SetFillAmount(c.amount);
    w.Frame();
    EXPECT_EQ(static_cast<int>(overlay().quads.size()), c.triangles);
    EXPECT_LE(overlay().batches.size(), 1u);
    for (const Quad& q : overlay().quads) {
      EXPECT_TRUE(q.triangle);
      // Texture coordinates follow the rect: 100 pixels of rect from (220, 430).
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(q.uv[k].x, (q.corners[k].x - 220) / 100, 1e-4f);
        EXPECT_NEAR(q.uv[k].y, (q.corners[k].y - 430) / 100, 1e-4f);
      }
    }
    Object::DestroyImmediate(gauge->gameObject());
  }
}

TEST_F(UIOverlay, TextIsGlyphQuadsOfItsFaceAtItsPixelSizeOnWholePixels) {
  const FontSet* fonts = FontSet::Default();
  if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  auto* label = w.Rect("Label", nullptr, {0, 0}, {600, 200})->gameObject()->AddComponent<Text>();
  label->SetText("Hi A");
  label->SetFontSize(41);
  label->SetFontStyle(FontStyle::Bold);
  label->SetColor({1, 0, 0, 1});
  w.Frame();

  ASSERT_EQ(overlay().batches.size(), 1u);
  EXPECT_EQ(overlay().batches[0].state.source, QuadTexture::Glyphs);
  const Font& bold = fonts->face(FontStyle::Bold);
  const int glyphs[] = {bold.GlyphIndex('H'), bold.GlyphIndex('i'), bold.GlyphIndex('A')};  // the space shows nothing
  ASSERT_EQ(overlay().quads.size(), std::size(glyphs));
  for (size_t i = 0; i < std::size(glyphs); ++i) {
    SCOPED_TRACE(i);
    const Quad& q = overlay().quads[i];
    EXPECT_EQ(q.glyph.face, fonts->faceIndex(FontStyle::Bold));
    EXPECT_EQ(q.glyph.glyph, glyphs[i]);
    EXPECT_EQ(q.glyph.quarterPixels, 82);  // 41 canvas units at half a pixel each: 20.5 pixels
    EXPECT_EQ(q.color, Color(1, 0, 0, 1));
    // The bitmap's box, on whole pixels.
    const GlyphBox& box = bold.Box(q.glyph.glyph, q.glyph.quarterPixels);
    EXPECT_FLOAT_EQ(q.corners[2].x - q.corners[0].x, static_cast<float>(box.width));
    EXPECT_FLOAT_EQ(q.corners[1].y - q.corners[0].y, static_cast<float>(box.height));
    EXPECT_FLOAT_EQ(q.corners[0].x, std::round(q.corners[0].x));
    EXPECT_FLOAT_EQ(q.corners[0].y, std::round(q.corners[0].y));
    if (i > 0) {
      EXPECT_GT(q.corners[0].x, overlay().quads[i - 1].corners[0].x);
    }
  }
}

}  // namespace
}  // namespace atelier::test
