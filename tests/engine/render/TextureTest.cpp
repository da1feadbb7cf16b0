// Texture block copies: only the block moves, clipped to the picture; a wrong-sized source is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

using namespace engine;

namespace {

std::vector<std::uint8_t> Numbered(int w, int h) {
  std::vector<std::uint8_t> p(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 1);
  return p;
}

TEST(TextureBlock, CopiesOnlyTheClippedBlock) {
  Texture tex(8, 6);
  const std::vector<std::uint8_t> src = Numbered(8, 6);
  const unsigned before = tex.version();
  // Reaches past the right and top edges: only x 5..7, y 4..5 land.
  ASSERT_TRUE(tex.CopyBlock(src, 5, 4, 10, 10));
  EXPECT_GT(tex.version(), before);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 4; ++c) {
        const size_t i = (static_cast<size_t>(y) * 8 + x) * 4 + c;
        const bool inside = x >= 5 && y >= 4;
        EXPECT_EQ(tex.pixels()[i], inside ? src[i] : 0) << x << "," << y;
      }
}

TEST(TextureBlock, RefusesAPictureOfAnotherSizeAndKeepsRgbOpaque) {
  Texture tex(4, 4, TextureFormat::RGB24);
  const unsigned before = tex.version();
  EXPECT_FALSE(tex.CopyBlock(Numbered(4, 3), 0, 0, 4, 4));
  EXPECT_EQ(tex.version(), before);
  ASSERT_TRUE(tex.CopyBlock(Numbered(4, 4), -2, -2, 4, 4));  // only (0..1, 0..1) lands
  const std::vector<std::uint8_t> src = Numbered(4, 4);
  EXPECT_EQ(tex.pixels()[0], src[0]);
  EXPECT_EQ(tex.pixels()[3], 255);
  EXPECT_EQ(tex.pixels()[(2 * 4 + 2) * 4], tex.pixels()[(3 * 4 + 3) * 4]);  // untouched texels stay as filled
}

}  // namespace
