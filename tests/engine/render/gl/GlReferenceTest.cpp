// A small scene (toon cube and sphere, a textured quad, UI images and text) drawn through the
// offscreen path and compared with the stored reference picture, made by the same path
// (tests/engine/render/reference/). ATELIER_UPDATE_REFERENCE=1 rewrites the picture instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace atelier::test {
namespace {

using namespace engine;

// Two steps up from the gl folder, then into reference. The path comes from __FILE__, so it points
// into the source tree, and a rewrite changes the stored picture there.
const std::filesystem::path kReferenceDir = std::filesystem::path(__FILE__).parent_path().parent_path() / "reference";

using GlReferenceTest = GlSceneTest;

// Share of pixels that may differ by more than kPixelTolerance in a channel (rasteriser versions
// differ at edges), and the largest mean difference.
constexpr int kPixelTolerance = 24;
// At 270 x 480 there are 129600 pixels, so 388 differing ones pass and 389 fail.
constexpr double kMaxDifferingShare = 0.003;
// In 8-bit levels, averaged over red, green and blue. It catches a faint shift over the whole
// picture: with every channel off by 2 no pixel counts as differing, yet the mean of 2 fails.
constexpr double kMaxMeanDifference = 1.5;

TEST_F(GlReferenceTest, SceneMatchesTheReferencePicture) {
  MakeCamera({0.93f, 0.85f, 0.88f, 1});

  Material* red = MakeMaterial({0.95f, 0.25f, 0.3f, 1});
  red->SetColor("_HColor", {1, 1, 1, 1});
  red->SetColor("_SColor", {0.55f, 0.35f, 0.5f, 1});
  GameObject* cube = MakeMeshObject("Cube", MakeCube(1.1f), red, {-0.7f, 1.3f, 0});
  cube->transform()->SetEulerAngles({25, 40, 0});

  Material* blue = MakeMaterial({0.3f, 0.5f, 1, 1});
  blue->SetColor("_SColor", {0.35f, 0.35f, 0.6f, 1});
  blue->SetColor("_SpecColor", {1, 1, 1, 1});
  blue->SetFloat("_Shininess", 0.15f);
  MakeMeshObject("Sphere", MakeSphere(0.8f, 24, 32), blue, {0.6f, -0.1f, 0});

  // A texture whose top-left quarter is red: it must show at the quad's top left.
  auto tex = std::make_unique<Texture>(8, 8, Color{1, 1, 1, 1});
  // Texture rows count from the bottom, as the quad's UVs do, so rows 4 to 7 are the upper half.
  for (int y = 4; y < 8; ++y)
    for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, {0.9f, 0.1f, 0.1f, 1});
  // Point sampling keeps the border between red and white hard, so the pixels probed below hold
  // one colour and no blend.
  tex->SetFilterMode(FilterMode::Point);
  Material* marked = MakeMaterial({1, 1, 1, 1}, "Unlit");
  marked->SetMainTexture(tex.get());
  MakeMeshObject("Marked", MakeQuad(1.2f, 1.2f), marked, {-0.9f, -1.3f, 0});
  // The material was given a plain pointer, so the fixture must own the texture until the world is
  // gone. Moving the unique_ptr leaves the texture's address as it was.
  textures.push_back(std::move(tex));

  GameObject* canvasObject = world->Object("Canvas");
  canvasObject->AddComponent<Canvas>();
  // Both anchors get the same point, so each element is placed by one point of the canvas, an
  // offset from it and a size.
  auto rect = [&](const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::Create(name, canvasObject->transform());
    auto* rt = EnsureRectTransform(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return go;
  };
  auto* bar = rect("Bar", {0.5f, 0}, {0, 160}, {1000, 240})->AddComponent<Image>();
  bar->SetColor({0.3f, 0.1f, 0.4f, 0.85f});
  // The title takes the bar's exact rect, so its white letters are drawn over the translucent bar.
  auto* title = rect("Title", {0.5f, 0}, {0, 160}, {1000, 240})->AddComponent<Text>();
  title->SetText("Atelier");
  title->SetFontSize(130);
  title->SetFontStyle(FontStyle::Bold);
  title->SetAlignment(TextAnchor::MiddleCenter);
  title->SetColor({1, 1, 1, 1});
  auto* caption = rect("Caption", {0, 1}, {330, -90}, {600, 120})->AddComponent<Text>();
  caption->SetText("Level 3 - Gala night");
  caption->SetFontSize(48);
  caption->SetColor({0.2f, 0.1f, 0.25f, 1});
  auto* dial = rect("Dial", {1, 1}, {-140, -140}, {200, 200})->AddComponent<Image>();
  dial->SetColor({1, 0.8f, 0.1f, 1});
  dial->SetType(ImageType::Filled);
  dial->SetFillMethod(FillMethod::Radial360);
  dial->SetFillAmount(0.7f);
  world->Frames(2);

  auto px = ReadScreen();
  // The texture's marked corner is the quad's top left on screen.
  float unitsToPixels = (static_cast<float>(height) / 2) / (5 * std::tan(30 * 3.14159265f / 180));
  // 240 / (5 * tan 30°) is about 83.1 pixels per unit, which holds because the quad lies at z = 0,
  // 5 units from the camera. The casts drop the fraction, so the quad's centre lands on (61, 132).
  int qx = width / 2 + static_cast<int>(-0.9f * unitsToPixels), qy = height / 2 + static_cast<int>(-1.3f * unitsToPixels);
  // 0.3 is a quarter of the quad's side, so a step of 24 pixels both ways from the centre reaches
  // the middle of a quadrant. Rows run upwards, hence +q for the top: (37, 156) and (85, 108).
  int q = static_cast<int>(0.3f * unitsToPixels);
  Rgba topLeft = Pixel(px, qx - q, qy + q), bottomRight = Pixel(px, qx + q, qy - q);
  EXPECT_GT(topLeft.r, 200);
  // White is high in red too; only the low green tells the marked corner from the rest.
  EXPECT_LT(topLeft.g, 60);
  EXPECT_GT(bottomRight.g, 200);

  Texture actual(width, height, TextureFormat::RGB24);
  // Byte 3 of each RGBA pixel is alpha. It is made opaque here, and the comparison below reads
  // only the first three bytes.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
  ASSERT_TRUE(actual.SetPixels(width, height, px));
  const std::filesystem::path reference = kReferenceDir / "scene.png";
  // Only the variable's presence counts: an empty value or 0 also rewrites the picture. The corner
  // checks above don't stop the test, so a rewrite happens even when they fail.
  if (std::getenv("ATELIER_UPDATE_REFERENCE")) {
    std::filesystem::create_directories(kReferenceDir);
    ASSERT_TRUE(ImageCodec::WriteTextureFile(actual, reference.string()));
    // Leaves the test here, so a run that rewrites the picture never compares it with itself.
    GTEST_SKIP() << "reference picture rewritten: " << reference;
  }
  std::string error;
  std::unique_ptr<Texture> expected = ImageCodec::LoadTextureFile(reference.string(), &error);
  ASSERT_TRUE(expected) << error << " (make it with ATELIER_UPDATE_REFERENCE=1)";
  // Both sizes must match before the loop, which reads the stored picture at this run's indices.
  ASSERT_EQ(expected->width(), width);
  ASSERT_EQ(expected->height(), height);

  const auto& a = actual.pixels();
  const auto& e = expected->pixels();
  long differing = 0;
  double total = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      int d = std::abs(static_cast<int>(a[i + c]) - static_cast<int>(e[i + c]));
      // A pixel is judged by its worst channel and counted at most once, while the mean takes in
      // all three: differences of 3, 0 and 10 give a worst of 10 and add 13 to the total.
      worst = std::max(worst, d);
      total += d;
    }
    if (worst > kPixelTolerance) ++differing;
  }
  const double pixels = static_cast<double>(width) * height;
  const double share = static_cast<double>(differing) / pixels, mean = total / (pixels * 3);
  // Either limit alone fails the test; a value exactly on a limit passes.
  if (share > kMaxDifferingShare || mean > kMaxMeanDifference) {
    // The name is fixed, so a later failing run writes to the same path.
    std::string out = (std::filesystem::temp_directory_path() / "atelier-scene-actual.png").string();
    ImageCodec::WriteTextureFile(actual, out);
    ADD_FAILURE() << "the picture differs from " << reference << ": " << share * 100 << "% of pixels, mean "
                  << mean << "; this run's picture: " << out;
  }
}

}  // namespace
}  // namespace atelier::test
