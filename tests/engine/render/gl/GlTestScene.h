#pragma once
// A test world drawn by the GL backend through the offscreen context (one per test program), with
// meshes built in code and helpers to read the frame back. Tests skip when no GL context can be
// made on the machine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TestWorld.h"

namespace engine {
class Camera;
class GameObject;
class GlBackend;
class GlContext;
class Material;
class Mesh;
class Object;
class Texture;
}  // namespace engine

namespace atelier::test {

// Meshes with clockwise front faces, as the engine draws them.
std::unique_ptr<engine::Mesh> MakeCube(float size);
std::unique_ptr<engine::Mesh> MakeSphere(float radius, int rings, int segments);
// A quad in the xy plane facing -z (towards the default camera), centred on the origin.
std::unique_ptr<engine::Mesh> MakeQuad(float width, float height);

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// Each channel within `tolerance` of (r, g, b).
inline bool NearPixel(Rgba p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

#define EXPECT_PIXEL_WITHIN(pixel, red, green, blue, tolerance)                                                   \
  EXPECT_TRUE(NearPixel(pixel, red, green, blue, tolerance))                                                   \
      << "pixel is (" << (pixel).r << ", " << (pixel).g << ", " << (pixel).b << "), want (" << (red) << ", " \
      << (green) << ", " << (blue) << ")"
// The same at the fixture's kPixelTolerance.
#define EXPECT_PIXEL(pixel, red, green, blue) EXPECT_PIXEL_WITHIN(pixel, red, green, blue, kPixelTolerance)

// Pixels per world unit at `distance` from the test camera (60° vertical field of view).
inline float PixelsPerUnit(int height, float distance) {
  return (static_cast<float>(height) / 2) / (distance * std::tan(30 * 3.14159265f / 180));
}

class GlSceneTest : public ::testing::Test {
 protected:
  // Channel tolerance of EXPECT_PIXEL (a fixture whose pictures blend more raises it).
  static constexpr int kPixelTolerance = 6;

  void SetUp() override;
  void TearDown() override;

  // Screen size and a camera at (0, 0, -5) looking along +z.
  engine::Camera* MakeCamera(engine::Color background, int width = 270, int height = 480);
  // A mesh object with one material; the mesh and material live as long as the test.
  engine::GameObject* MakeMeshObject(const std::string& name, std::unique_ptr<engine::Mesh> mesh,
                                     engine::Material* material, engine::Vector3 position);
  engine::Material* MakeMaterial(engine::Color color, const std::string& shader = "Toon");

  // The screen as drawn by the last frame, bottom row first.
  std::vector<std::uint8_t> ReadScreen();
  Rgba Pixel(const std::vector<std::uint8_t>& rgba, int x, int y) const;
  Rgba ScreenPixel(int x, int y) { return Pixel(ReadScreen(), x, y); }

  std::shared_ptr<engine::GlContext> context;
  engine::GlBackend* backend = nullptr;
  std::vector<std::unique_ptr<engine::Mesh>> meshes;
  std::vector<std::unique_ptr<engine::Material>> materials;
  std::vector<std::unique_ptr<engine::Texture>> textures;
  std::vector<std::unique_ptr<engine::Object>> assets;  // sprites, targets
  std::unique_ptr<TestWorld> world;  // declared last: goes first, with the backend
  int width = 270, height = 480;
};

}  // namespace atelier::test
