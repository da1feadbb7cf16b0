// The worlds' generated icons: each a round badge of its own colour with a white figure on it, on a
// transparent ground, no two badges of the same colour.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace world_sprites {

const std::string kSprites = std::string(ATELIER_MESHES_DIR) + "/../sprites";

TEST(WorldSprites, EachWorldHasABadgeOfItsOwnColour) {
  TestWorld world;
  std::vector<engine::Color> badges;
  for (const char* file : {"world_studio.png", "world_runway.png", "world_garden.png"}) {
    SCOPED_TRACE(file);
    std::string error;
    std::unique_ptr<engine::Texture> t = engine::ImageCodec::LoadTextureFile(kSprites + "/" + file, &error);
    ASSERT_NE(t, nullptr) << error;
    ASSERT_EQ(t->width(), 128);
    ASSERT_EQ(t->height(), 128);
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f);
    EXPECT_EQ(t->GetPixel(127, 127).a, 0.0f);
    // Inside the rim: opaque, the badge's colour towards the edge, white figure pixels inside.
    const engine::Color ring = t->GetPixel(64, 64 + 52);
    EXPECT_GT(ring.a, 0.99f);
    int white = 0;
    for (int y = 30; y < 98; ++y)
      for (int x = 30; x < 98; ++x) {
        const engine::Color c = t->GetPixel(x, y);
        if (c.a > 0.99f && c.r > 0.97f && c.g > 0.97f && c.b > 0.97f) ++white;
      }
    EXPECT_GT(white, 68 * 68 / 8) << "a figure on the badge";
    for (const engine::Color& other : badges)
      EXPECT_GT(std::fabs(other.r - ring.r) + std::fabs(other.g - ring.g) + std::fabs(other.b - ring.b), 0.2f);
    badges.push_back(ring);
  }
}

}  // namespace world_sprites
}  // namespace atelier::test
