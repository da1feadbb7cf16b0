// Text layout with the game font: the metrics the UI measures with and the text quads use.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Font.h"

namespace atelier::test {
namespace {

using namespace engine;

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fonts = FontSet::Default();
    if (!fonts) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  }
  const Font& regular() const { return fonts->face(FontStyle::Normal); }
  const FontSet* fonts = nullptr;
};

TEST_F(FontTest, MeasuresLinesWithTheFontsMetrics) {
  const Font& f = regular();
  EXPECT_GT(f.ascent(), 0.7f);
  EXPECT_LT(f.descent(), 0.0f);
  Vector2 one = TextLayout::Measure(f, "Hello", 100, 1, -1);
  float advances = 0;
  for (char c : std::string("Hello")) advances += f.Advance(f.GlyphIndex(c)) * 100;
  EXPECT_NEAR(one.x, advances, 2.0f);  // kerning moves it a little at most
  EXPECT_FLOAT_EQ(one.y, f.lineHeight() * 100);
  // Twice the size, twice the extent; line spacing stretches the height only.
  Vector2 two = TextLayout::Measure(f, "Hello", 200, 1, -1);
  EXPECT_NEAR(two.x, one.x * 2, 0.01f);
  Vector2 spaced = TextLayout::Measure(f, "Hello", 100, 1.5f, -1);
  EXPECT_FLOAT_EQ(spaced.x, one.x);
  EXPECT_FLOAT_EQ(spaced.y, one.y * 1.5f);
  EXPECT_EQ(TextLayout::Measure(f, "", 100, 1, -1), Vector2(0, 0));
}

TEST_F(FontTest, BreaksAtNewLinesAndWrapsAtSpaces) {
  const Font& f = regular();
  const float line = f.lineHeight() * 50;
  struct Case {
    const char* text;
    float maxWidth;  // in widths of "word"
    int lines;
  };
  const float word = TextLayout::Measure(f, "word", 50, 1, -1).x;
  const Case cases[] = {
      {"word word word", -1, 1},
      {"word\nword", -1, 2},
      {"word\n\nword", -1, 3},
      {"word word word", 2.5f, 2},   // two words fit a line
      {"word word word", 1.2f, 3},   // one word a line
      {"wordwordword", 1.6f, 2},     // a long word is cut where it overflows
  };
  for (const Case& c : cases) {
    TextLayoutResult r;
    float maxWidth = c.maxWidth > 0 ? c.maxWidth * word : -1;
    TextLayout::Layout(f, c.text, 50, 1, maxWidth, &r);
    EXPECT_EQ(static_cast<int>(r.lines.size()), c.lines) << c.text << " at " << c.maxWidth;
    EXPECT_FLOAT_EQ(r.height, static_cast<float>(c.lines) * line) << c.text;
    if (maxWidth > 0) {
      EXPECT_LE(r.width, maxWidth + 0.01f) << c.text;
    }
  }
  // Wrapped lines lose their trailing space and start at the next word.
  TextLayoutResult r;
  TextLayout::Layout(f, "word word", 50, 1, word * 1.5f, &r);
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_NEAR(r.lines[0].width, word, 0.01f);
  EXPECT_NEAR(r.lines[1].width, word, 0.01f);
  EXPECT_FLOAT_EQ(r.glyphs[static_cast<size_t>(r.lines[1].begin)].x, 0.0f);
}

TEST_F(FontTest, GlyphBoxesAreWhereTheRasterisedBitmapsLand) {
  // Text quads are placed by the boxes and filled with the bitmaps a glyph cache rasterises at the
  // key's size: both must agree to the pixel, at sizes between quarter pixels too.
  const struct {
    int codepoint;
    float pixelsPerEm;
  } cases[] = {{'A', 14}, {'g', 14.1f}, {'W', 37.3f}, {0xE9, 60}, {'.', 8.6f}, {'j', 123.45f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codepoint);
    const Font& f = regular();
    const GlyphKey key = GlyphKey::At(0, f.GlyphIndex(c.codepoint), c.pixelsPerEm);
    EXPECT_NEAR(key.pixelsPerEm(), c.pixelsPerEm, 0.125f);
    const GlyphBox& box = f.Box(key.glyph, key.quarterPixels);
    std::vector<std::uint8_t> bitmap;
    int w = 0, h = 0, x = 0, y = 0;
    ASSERT_TRUE(f.Rasterize(key.glyph, key.pixelsPerEm(), &bitmap, &w, &h, &x, &y));
    EXPECT_FALSE(box.empty());
    EXPECT_EQ(box.width, w);
    EXPECT_EQ(box.height, h);
    EXPECT_EQ(box.xOffset, x);
    EXPECT_EQ(box.yOffset, y);
  }
  // A space has nothing to draw.
  const GlyphKey space = GlyphKey::At(0, regular().GlyphIndex(' '), 40);
  EXPECT_TRUE(regular().Box(space.glyph, space.quarterPixels).empty());
}

TEST_F(FontTest, DecodesUtf8AndReplacesBrokenBytes) {
  std::string s = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF";
  size_t i = 0;
  std::vector<int> cps;
  while (i < s.size()) cps.push_back(TextLayout::NextCodepoint(s, &i));
  EXPECT_EQ(cps, (std::vector<int>{'a', 0xE9, 0x20AC, 0x1F600, 0xFFFD}));
  std::string cut = "\xE2\x82";
  i = 0;
  EXPECT_EQ(TextLayout::NextCodepoint(cut, &i), 0xFFFD);
  EXPECT_GT(i, 0u);
}

}  // namespace
}  // namespace atelier::test
