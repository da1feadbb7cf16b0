// The generated dressing assets the level scenes name, read as the game reads them (engine space:
// left-handed, the camera at -z looking +z): the body shapes that follow a garment, the garments'
// second shapes, the tools' orientation and the world sprites.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/ContentDir.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::GameContentDir;
using atelier::test::TestWorld;
using engine::Mesh;
using engine::Vector3;

namespace {

using atelier::test::GameContentDir;

class DressingAssets : public ::testing::Test {
 protected:
  void SetUp() override { engine::ContentDir::SetCurrent(GameContentDir()); }

  static Mesh* Load(const std::string& file) {
    Mesh* m = engine::AssetDatabase::Load<Mesh>("meshes/" + file);
    EXPECT_NE(m, nullptr) << file;
    return m;
  }
  // Largest displacement of a shape, and the lowest and highest vertex it moves.
  struct Reach {
    float most = 0, lowY = 1e9f, highY = -1e9f;
  };
  static Reach ShapeReach(const Mesh& m, const std::string& shape) {
    Reach r;
    const engine::BlendShape* s = m.GetBlendShape(m.GetBlendShapeIndex(shape));
    if (!s) return r;
    for (size_t i = 0; i < s->deltaVertices.size(); ++i) {
      const float d = s->deltaVertices[i].magnitude();
      if (d < 1e-5f) continue;
      r.most = std::max(r.most, d);
      r.lowY = std::min(r.lowY, m.vertices()[i].y);
      r.highY = std::max(r.highY, m.vertices()[i].y);
    }
    return r;
  }

  TestWorld w;
};

TEST_F(DressingAssets, BodyShapesFollowTheSkirtWhereItSits) {
  Mesh* body = Load("mannequin.glb");
  ASSERT_NE(body, nullptr);
  struct Case {
    const char* shape;
    int index;
    float lowY, highY;  // the band of the body the shape may move
  };
  for (const Case& c : {Case{"WaistIn", 4, 0.9f, 1.1f}, Case{"WaistInHigh", 5, 1.0f, 1.18f}, Case{"BulgeThighs", 6, 0.42f, 1.04f}}) {
    EXPECT_EQ(body->GetBlendShapeIndex(c.shape), c.index) << c.shape;
    Reach r = ShapeReach(*body, c.shape);
    EXPECT_GT(r.most, 0.004f) << c.shape;
    EXPECT_LT(r.most, 0.02f) << c.shape;
    EXPECT_GE(r.lowY, c.lowY) << c.shape;
    EXPECT_LE(r.highY, c.highY) << c.shape;
  }
  // BulgeThighs squeezes under the skirt and bulges below its hem: some skin moves out, some in.
  const engine::BlendShape* bulge = body->GetBlendShape(6);
  int out = 0, in = 0;
  for (size_t i = 0; i < bulge->deltaVertices.size(); ++i) {
    const Vector3 d = bulge->deltaVertices[i];
    if (d.magnitude() < 1e-5f) continue;
    const Vector3 n = body->normals()[i];
    (Vector3::Dot(d, n) > 0 ? out : in) += 1;
  }
  EXPECT_GT(out, 50);
  EXPECT_GT(in, 50);
}

TEST_F(DressingAssets, SecondShapesOfTheShirtLeaveTheSpotVertexInPlace) {
  Mesh* shirt = Load("shirt.glb");
  ASSERT_NE(shirt, nullptr);
  struct Case {
    const char* shape;
    int index, vertex;
  };
  for (const Case& c : {Case{"Relax0", 9, 116}, Case{"Bunch1", 10, 2775}}) {
    ASSERT_EQ(shirt->GetBlendShapeIndex(c.shape), c.index) << c.shape;
    const engine::BlendShape* s = shirt->GetBlendShape(c.index);
    EXPECT_LT(s->deltaVertices[c.vertex].magnitude(), 1e-4f) << c.shape;
    EXPECT_GT(ShapeReach(*shirt, c.shape).most, 0.005f) << c.shape;
  }
}

TEST_F(DressingAssets, ToolsFaceTheWayTheGameHoldsThem) {
  // The iron lies on its sole at z = 0 and rises towards +z; its tip points up (+y).
  Mesh* iron = Load("iron.glb");
  ASSERT_NE(iron, nullptr);
  float minZ = 1e9f, maxZ = -1e9f, minY = 1e9f, maxY = -1e9f, maxX = 0;
  for (const Vector3& v : iron->vertices()) {
    minZ = std::min(minZ, v.z), maxZ = std::max(maxZ, v.z);
    minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    maxX = std::max(maxX, std::fabs(v.x));
  }
  EXPECT_NEAR(minZ, 0.0f, 0.004f);
  EXPECT_GT(maxZ, 0.08f);
  EXPECT_GT(maxY - minY, 3 * maxX) << "longer than wide";
  EXPECT_EQ(iron->subMeshCount(), 3);

  // Hands: the fingertips at the origin; the left hand reaches up from below, the right one in
  // from the viewer's right (+x in engine space).
  struct Hand {
    const char* file;
    Vector3 towardsWrist;
  };
  for (const Hand& h : {Hand{"hand_left.glb", {0, -1, 0}}, Hand{"hand_right.glb", {1, 0, 0}}}) {
    Mesh* m = Load(h.file);
    ASSERT_NE(m, nullptr);
    float nearest = 1e9f, farthest = -1e9f;
    for (const Vector3& v : m->vertices()) {
      const float along = Vector3::Dot(v, h.towardsWrist);
      nearest = std::min(nearest, along), farthest = std::max(farthest, along);
    }
    EXPECT_NEAR(nearest, 0.0f, 0.02f) << h.file;
    EXPECT_GT(farthest, 0.15f) << h.file;
  }

  // The pin's head sits towards the camera (-z), its tip inside the garment (+z).
  Mesh* pin = Load("pin.glb");
  ASSERT_NE(pin, nullptr);
  float pinMinZ = 1e9f, pinMaxZ = -1e9f;
  for (const Vector3& v : pin->vertices()) pinMinZ = std::min(pinMinZ, v.z), pinMaxZ = std::max(pinMaxZ, v.z);
  EXPECT_LT(pinMinZ, -0.03f);
  EXPECT_GT(pinMaxZ, 0.005f);
}

TEST_F(DressingAssets, WorldSpritesHaveShapeAndTransparentCorners) {
  struct Case {
    const char* file;
    int size;
    bool opaque;  // a texture, not a cut-out
  };
  for (const Case& c : {Case{"anchor_ring.png", 128, false}, Case{"anchor_hint.png", 128, false},
                        Case{"anchor_target.png", 128, false}, Case{"steam.png", 64, false},
                        Case{"sparkle.png", 64, false}, Case{"size_gauge.png", 128, false},
                        Case{"crumple.png", 256, true}, Case{"none.png", 128, false}, Case{"swatch.png", 128, false}}) {
    auto* t = engine::AssetDatabase::Load<engine::Texture>(std::string("sprites/") + c.file);
    ASSERT_NE(t, nullptr) << c.file;
    EXPECT_EQ(t->width(), c.size) << c.file;
    EXPECT_EQ(t->height(), c.size) << c.file;
    int solid = 0;
    for (int y = 0; y < c.size; ++y)
      for (int x = 0; x < c.size; ++x) solid += t->GetPixel(x, y).a > 0.5f;
    if (c.opaque) {
      EXPECT_EQ(solid, c.size * c.size) << c.file;  // every texel covers cloth
      continue;
    }
    EXPECT_EQ(t->GetPixel(0, 0).a, 0.0f) << c.file;
    EXPECT_EQ(t->GetPixel(c.size - 1, c.size - 1).a, 0.0f) << c.file;
    EXPECT_GT(solid, c.size * c.size / 50) << c.file;
  }
  // The ring is a ring: solid on its band, see-through in the middle.
  auto* ring = engine::AssetDatabase::Load<engine::Texture>("sprites/anchor_ring.png");
  ASSERT_NE(ring, nullptr);
  EXPECT_GT(ring->GetPixel(64 + 52, 64).a, 0.9f);
  EXPECT_LT(ring->GetPixel(64, 64).a, 0.3f);
}

}  // namespace
