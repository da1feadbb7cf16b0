// Sprites and texts in the world, drawn by the GL backend through the offscreen context: where
// their quads land, how they blend, and how they order among themselves and the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Font.h"
#include "engine/render/gl/GlBackend.h"
#include "tests/engine/render/gl/GlTestScene.h"

namespace atelier::test {
namespace {

using namespace engine;

class GlWorldSpriteTest : public GlSceneTest {
 protected:
  // Pixels per world unit in the plane z = 0 for the default camera (60° at 5 units).
  float UnitsToPixels() const { return PixelsPerUnit(height, 5); }
  // The screen pixel of a point in the plane z = 0.
  int X(float worldX) const { return width / 2 + static_cast<int>(std::lround(worldX * UnitsToPixels())); }
  int Y(float worldY) const { return height / 2 + static_cast<int>(std::lround(worldY * UnitsToPixels())); }

  Sprite* MakeSprite(std::unique_ptr<Texture> texture) {
    auto sprite = Sprite::Create(texture.get());
    Sprite* raw = sprite.get();
    textures.push_back(std::move(texture));
    assets.push_back(std::move(sprite));
    return raw;
  }
  Sprite* WhiteSprite() {
    if (!white_) white_ = MakeSprite(std::make_unique<Texture>(4, 4, Color::white()));
    return white_;
  }
  SpriteRenderer* MakeSpriteObject(const std::string& name, Vector3 position, Vector2 size, Color color,
                                   Sprite* sprite = nullptr) {
    GameObject* go = world->Object(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->SetSprite(sprite ? sprite : WhiteSprite());
    r->SetSize(size);
    r->SetColor(color);
    return r;
  }

 private:
  Sprite* white_ = nullptr;
};

TEST_F(GlWorldSpriteTest, SpriteCoversItsQuadUprightBlendsAndHidesBehindNearerGeometry) {
  MakeCamera({0, 0, 1, 1});
  // Quadrants: bottom-left red, bottom-right green, top-left black, top-right white.
  auto quadrants = std::make_unique<Texture>(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      quadrants->SetPixel(x, y, y < 4 ? (x < 4 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1}) : (x < 4 ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1}));
  MakeSpriteObject("Quadrants", {0, 1.5f, 0}, {1, 1}, Color::white(), MakeSprite(std::move(quadrants)));
  MakeSpriteObject("Half", {0, 0, 0}, {1, 1}, {1, 0, 0, 0.5f});
  MakeSpriteObject("Hidden", {0, -1.5f, 0}, {1, 1}, {1, 0, 0, 1});
  MakeMeshObject("Blocker", MakeCube(0.4f), MakeMaterial({0, 1, 0, 1}, "Unlit"), {0, -1.5f, -0.5f});
  world->Frame();

  auto px = ReadScreen();
  // Seen from -z, x runs right and y up, as in the picture.
  EXPECT_PIXEL(Pixel(px, X(-0.25f), Y(1.25f)), 255, 0, 0);
  EXPECT_PIXEL(Pixel(px, X(0.25f), Y(1.25f)), 0, 255, 0);
  EXPECT_PIXEL(Pixel(px, X(-0.25f), Y(1.75f)), 0, 0, 0);
  EXPECT_PIXEL(Pixel(px, X(0.25f), Y(1.75f)), 255, 255, 255);
  // The quad ends where its size says.
  EXPECT_PIXEL(Pixel(px, X(0.45f), Y(1.25f)), 0, 255, 0);
  EXPECT_PIXEL(Pixel(px, X(0.55f), Y(1.25f)), 0, 0, 255);
  EXPECT_PIXEL(Pixel(px, X(0), Y(2.05f)), 0, 0, 255);
  // Half alpha: half red, half the background.
  EXPECT_PIXEL(Pixel(px, X(0), Y(0)), 128, 0, 127);
  EXPECT_PIXEL(Pixel(px, X(0.6f), Y(0)), 0, 0, 255);
  // The cube in front hides the sprite's middle; its edge still shows.
  EXPECT_PIXEL(Pixel(px, X(0), Y(-1.5f)), 0, 255, 0);
  EXPECT_PIXEL(Pixel(px, X(0.4f), Y(-1.5f)), 255, 0, 0);

  // A steady scene makes no GPU object and draws the same every frame.
  const int objects = backend->gpuObjectCount();
  const int calls = backend->lastFrameStats().drawCalls;
  world->Frames(3);
  EXPECT_EQ(backend->gpuObjectCount(), objects);
  EXPECT_EQ(backend->lastFrameStats().drawCalls, calls);
}

TEST_F(GlWorldSpriteTest, SortingOrderDecidesOverlapThenDistance) {
  struct Case {
    const char* name;
    int farOrder, nearOrder;
    bool nearIsMesh;  // a transparent-queue mesh instead of a sprite
    bool farOnTop;
  };
  const Case cases[] = {
      {"higher order on top though farther", 1, 0, false, true},
      {"higher order on top when nearer", 0, 1, false, false},
      {"same order: the nearer on top", 0, 0, false, false},
      {"above a transparent mesh by order", 1, 0, true, true},
      {"below a transparent mesh by order", 0, 1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world.reset();  // one engine at a time
    world = std::make_unique<TestWorld>();
    auto gl = std::make_unique<GlBackend>(context);
    backend = gl.get();
    Rendering::SetBackend(std::move(gl));
    MakeCamera({0, 0, 0, 1});
    SpriteRenderer* far = MakeSpriteObject("Far", {0, 0, 0}, {1, 1}, {1, 0, 0, 1});
    far->SetSortingOrder(c.farOrder);
    if (c.nearIsMesh) {
      Material* m = MakeMaterial({0, 1, 0, 1}, "Unlit");
      m->SetRenderQueue(RenderQueue::kTransparent);
      GameObject* near = MakeMeshObject("Near", MakeQuad(1, 1), m, {0.5f, 0, -1});
      near->GetComponent<MeshRenderer>()->SetSortingOrder(c.nearOrder);
    } else {
      MakeSpriteObject("Near", {0.5f, 0, -1}, {1, 1}, {0, 1, 0, 1})->SetSortingOrder(c.nearOrder);
    }
    world->Frame();
    auto px = ReadScreen();
    // Where only one of them is, it shows; where they overlap, the order decides.
    EXPECT_PIXEL(Pixel(px, X(-0.4f), Y(0)), 255, 0, 0);
    const float overlap = 0.15f;  // nearer quad spans 0.0 … 1.0 at z = -1, seen larger
    if (c.farOnTop) {
      EXPECT_PIXEL(Pixel(px, X(overlap), Y(0)), 255, 0, 0);
    } else {
      EXPECT_PIXEL(Pixel(px, X(overlap), Y(0)), 0, 255, 0);
    }
  }
}

class GlTextMeshTest : public GlWorldSpriteTest {
 protected:
  void SetUp() override {
    GlWorldSpriteTest::SetUp();
    if (IsSkipped()) return;
    if (!FontSet::Default()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  }
  struct Ink {
    int count = 0;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  // Pixels that are not the black background.
  Ink FindInk(const std::vector<std::uint8_t>& px, int fromX = 0, int fromY = 0, int toX = -1, int toY = -1) const {
    Ink ink;
    if (toX < 0) toX = width;
    if (toY < 0) toY = height;
    for (int y = fromY; y < toY; ++y)
      for (int x = fromX; x < toX; ++x) {
        Rgba p = Pixel(px, x, y);
        if (p.r + p.g + p.b < 60) continue;
        ++ink.count;
        ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
        ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
      }
    return ink;
  }
  TextMesh* MakeText(const std::string& text, float characterSize, Color color) {
    GameObject* go = world->Object("Rating");
    auto* t = go->AddComponent<TextMesh>();
    t->SetText(text);
    t->SetCharacterSize(characterSize);
    t->SetColor(color);
    return t;
  }
};

TEST_F(GlTextMeshTest, PerfectIsDrawnCentredInItsBoxAndFollowsItsText) {
  MakeCamera({0, 0, 0, 1});
  TextMesh* t = MakeText("Perfect", 0.5f, {1, 0.84f, 0, 1});
  world->Frame();
  auto px = ReadScreen();
  Ink ink = FindInk(px);
  ASSERT_GT(ink.count, 300) << "no text drawn";
  // Ink stays within the text's box and fills most of its width, centred on the object.
  const Vector2 box = t->localSize();
  EXPECT_GE(ink.x0, X(-box.x * 0.5f) - 2);
  EXPECT_LE(ink.x1, X(box.x * 0.5f) + 2);
  EXPECT_GE(ink.y0, Y(-box.y * 0.5f) - 2);
  EXPECT_LE(ink.y1, Y(box.y * 0.5f) + 2);
  EXPECT_GT(ink.x1 - ink.x0, static_cast<int>(box.x * UnitsToPixels() * 0.85f));
  EXPECT_NEAR((ink.x0 + ink.x1) * 0.5f, width / 2.0f, 4.0f);
  EXPECT_PIXEL(Pixel(px, 2, 2), 0, 0, 0);
  // The text's colour.
  bool golden = false;
  for (int x = ink.x0; x <= ink.x1 && !golden; ++x)
    for (int y = ink.y0; y <= ink.y1 && !golden; ++y) golden = NearPixel(Pixel(px, x, y), 255, 214, 0, 8);
  EXPECT_TRUE(golden);

  // New text, new glyphs; moving the object moves them.
  t->SetText("Good");
  t->transform()->SetPosition({0, 1, 0});
  world->Frame();
  Ink good = FindInk(ReadScreen());
  EXPECT_GT(good.count, 100);
  EXPECT_LT(good.x1 - good.x0, ink.x1 - ink.x0);
  EXPECT_NEAR((good.y0 + good.y1) * 0.5f - (ink.y0 + ink.y1) * 0.5f, UnitsToPixels(), 6.0f);
  t->SetText("");
  world->Frame();
  EXPECT_EQ(FindInk(ReadScreen()).count, 0);
}

TEST_F(GlTextMeshTest, ReadsUprightAndUnmirroredFromTheCamera) {
  MakeCamera({0, 0, 0, 1});
  MakeText("P", 2.0f, Color::white());
  world->Frame();
  auto px = ReadScreen();
  Ink all = FindInk(px);
  ASSERT_GT(all.count, 200);
  const int midX = (all.x0 + all.x1) / 2, midY = (all.y0 + all.y1) / 2;
  // A P: the stem on the left, the bowl up on the right.
  const int rightUpper = FindInk(px, midX + 1, midY + 1, all.x1 + 1, all.y1 + 1).count;
  const int rightLower = FindInk(px, midX + 1, all.y0, all.x1 + 1, midY).count;
  EXPECT_GT(rightUpper, 3 * std::max(1, rightLower));
}

}  // namespace
}  // namespace atelier::test
