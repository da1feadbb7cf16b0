// Outline hulls of a mesh whose geometry changes frame to frame (a skinned bake): the rim follows
// the new shape and stays closed over hard edges, and an unchanged pose draws the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/outline/Outline.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace atelier::test {
namespace {

using namespace engine;

bool IsRed(Rgba p) { return p.r > 240 && p.g < 16 && p.b < 16; }
bool IsBlue(Rgba p) { return p.r < 16 && p.g < 16 && p.b > 240; }

using GlOutlineHullTest = GlSceneTest;

TEST_F(GlOutlineHullTest, RimFollowsABakedShapeAndStaysClosed) {
  MakeCamera({0, 0, 1, 1});
  // A unit cube whose shape doubles it at weight 100 (split corners move together).
  std::unique_ptr<Mesh> cube = MakeCube(1.0f);
  cube->AddBlendShape("Grow", cube->vertices());
  GameObject* go = world->Object("Body");
  auto* skinned = go->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(cube.get());
  skinned->SetSharedMaterial(MakeMaterial({0, 1, 0, 1}, "Unlit"));
  meshes.push_back(std::move(cube));
  auto* outline = go->AddComponent<Outline>();
  outline->color = {1, 0, 0, 1};
  outline->width = 6;

  struct Step {
    float weight;
    float size;
  };
  const Step steps[] = {{0, 1}, {100, 2}, {100, 2}, {100, 2}, {0, 1}};
  std::vector<std::uint8_t> previous;
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Step& s = steps[i];
    SCOPED_TRACE(testing::Message() << "step " << i << ", weight " << s.weight);
    skinned->SetBlendShapeWeight(0, s.weight);
    world->Frame();
    auto px = ReadScreen();
    const int cx = width / 2, cy = height / 2;
    const int edge = static_cast<int>(s.size * 0.5f * PixelsPerUnit(height, 5 - s.size * 0.5f));
    EXPECT_EQ(Pixel(px, cx, cy).g, 255);
    // The rim hugs the silhouette on every side, about 6 px wide.
    for (int d = 2; d <= 5; ++d) {
      EXPECT_TRUE(IsRed(Pixel(px, cx + edge + d, cy))) << "right, " << d << " px out";
      EXPECT_TRUE(IsRed(Pixel(px, cx, cy - edge - d))) << "below, " << d << " px out";
    }
    EXPECT_TRUE(IsBlue(Pixel(px, cx + edge + 12, cy)));
    // Closed at the corner, where the split faces meet.
    EXPECT_TRUE(IsRed(Pixel(px, cx + edge + 2, cy + edge + 2)));
    // A pose that did not move draws the very same picture.
    if (i > 0 && steps[i - 1].weight == s.weight) {
      EXPECT_EQ(px, previous);
    }
    previous = std::move(px);
  }
}

}  // namespace
}  // namespace atelier::test
