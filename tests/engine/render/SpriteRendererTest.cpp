// World sprites and world texts without a GPU: their quads and boxes, and sprite assets named by
// the path of a picture in scene files.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "engine/render/Font.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace {

using namespace engine;

// Looks only at the scene's roots and returns the first whose name matches, or null when none
// does. The tests call GetComponent on the result without a null check, so the names they pass
// have to match those in the scene JSON.
GameObject* Root(Scene* scene, const std::string& name) {
  for (GameObject* go : scene->GetRootGameObjects())
    if (go->name() == name) return go;
  return nullptr;
}

// A 40 × 20 picture with alpha written as a PNG into the content folder.
void WritePicture(const scenetest::ContentFolder& content, const std::string& path) {
  Texture picture(40, 20);
  // Columns 0 to 19 are opaque and 20 to 39 half transparent, so a later look at a right-hand
  // pixel tells whether alpha survived the trip through the file.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, {1, 0, 0, x < 20 ? 1.0f : 0.5f});
  content.Write(path, "");  // makes the folders
  // A failed ASSERT_TRUE leaves only this helper, not the test that called it; the test would then
  // go on with whatever is at the path.
  ASSERT_TRUE(ImageCodec::WriteTextureFile(picture, content.dir() + "/" + path));
}

TEST(SpriteRenderer, QuadFollowsSizeSpritePixelsAndPivot) {
  TestWorld w;
  Texture texture(200, 100);
  auto sprite = Sprite::Create(&texture);  // 100 pixels a unit, pivot in the middle
  auto* r = w.Object("Ring")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(r->drawSize(), Vector2(0, 0));  // no sprite: nothing to draw
  r->SetSprite(sprite.get());
  // With no size set, the sprite's pixels decide: 200 / 100 by 100 / 100 gives 2 × 1 units, and
  // the middle pivot puts the quad's lower left corner at minus half of that.
  EXPECT_EQ(r->drawSize(), Vector2(2, 1));
  EXPECT_EQ(r->localQuad(), Rect(-1, -0.5f, 2, 1));
  // A size set on the renderer replaces the one worked out from the pixels.
  r->SetSize({0.5f, 0.5f});
  EXPECT_EQ(r->localQuad(), Rect(-0.25f, -0.25f, 0.5f, 0.5f));
  // The pivot changes on the sprite after it was assigned, so the quad has to be worked out from
  // the sprite's present state and not from a copy made in SetSprite.
  sprite->SetPivot({0, 0});
  EXPECT_EQ(r->localQuad(), Rect(0, 0, 0.5f, 0.5f));

  r->transform()->SetPosition({1, 2, 3});
  r->transform()->SetLocalScale({2, 2, 2});
  // The quad now runs from 0 to 0.5 on both axes. Scale 2 makes it 1 unit wide, and from position
  // (1, 2) its centre lands at 1 + 0.5 = 1.5 and 2 + 0.5 = 2.5.
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.center.y, 2.5f, 1e-5f);
  EXPECT_NEAR(b.center.z, 3.0f, 1e-5f);
  EXPECT_NEAR(b.size().x, 1.0f, 1e-5f);
  EXPECT_NEAR(b.size().y, 1.0f, 1e-5f);
}

TEST(TextMesh, BoxIsCentredAndOneCharacterSizeALine) {
  if (!FontSet::Default()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
  TestWorld w;
  auto* t = w.Object("Rating")->AddComponent<TextMesh>();
  EXPECT_EQ(t->localSize(), Vector2(0, 0));
  t->SetText("Perfect");
  t->SetCharacterSize(0.5f);
  Vector2 one = t->localSize();
  EXPECT_NEAR(one.y, 0.5f, 1e-5f);
  EXPECT_GT(one.x, 1.0f);  // seven letters are wider than two lines are high
  // Two lines of 0.5 make a height of 1, while the width is that of the widest line and so stays
  // as it was for one.
  t->SetText("Perfect\nPerfect");
  EXPECT_NEAR(t->localSize().y, 1.0f, 1e-5f);
  EXPECT_NEAR(t->localSize().x, one.x, 1e-5f);
  t->transform()->SetPosition({0, 3, 0});
  EXPECT_NEAR(t->bounds().center.y, 3.0f, 1e-5f);
  EXPECT_NEAR(t->bounds().center.x, 0.0f, 1e-5f);

  // A size of 0 is refused with an error naming the object; the font size stays at 64, the value
  // it had without any earlier call here.
  t->SetFontSize(0);
  EXPECT_EQ(t->fontSize(), 64);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "TextMesh on 'Rating': font size 0 is not a pixel size"));
}

TEST(SpriteRenderer, SceneNamesASpriteByThePathOfAPicture) {
  TestWorld w;
  scenetest::ContentFolder content(w);
  WritePicture(content, "sprites/anchor_ring.png");
  content.Write("scenes/Rings.scene.json", R"json({"objects": [
    {"name": "Ring", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "sprites/anchor_ring.png"},
                                     "color": "#FFFFFF80", "size": [0.6, 0.6], "sortingOrder": 2}]},
    {"name": "Target", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "sprites/anchor_ring.png"}}]},
    {"name": "Rating", "components": [{"type": "TextMesh", "text": "Perfect", "color": "#FFD700",
                                       "characterSize": 0.4, "fontSize": 48}]}
  ]})json");
  ASSERT_TRUE(SceneManager::LoadScene("scenes/Rings.scene.json", LoadSceneMode::Additive)) << w.log().Dump();
  Scene* scene = Engine::Current().FindScene("scenes/Rings.scene.json");
  ASSERT_NE(scene, nullptr) << w.log().Dump();

  auto* ring = Root(scene, "Ring")->GetComponent<SpriteRenderer>();
  ASSERT_NE(ring->sprite(), nullptr) << w.log().Dump();
  ASSERT_NE(ring->sprite()->texture(), nullptr);
  EXPECT_EQ(ring->sprite()->size(), Vector2(40, 20));  // the whole picture
  EXPECT_EQ(ring->sprite()->name(), "anchor_ring");
  // The last two hex digits of the colour are alpha: 80 is 128 of 255, about 0.502.
  EXPECT_NEAR(ring->color().a, 128.0f / 255.0f, 1e-4f);
  EXPECT_EQ(ring->size(), Vector2(0.6f, 0.6f));
  EXPECT_EQ(ring->sortingOrder(), 2);
  EXPECT_NEAR(ring->sprite()->texture()->GetPixel(30, 10).a, 0.5f, 0.01f);  // alpha kept

  // One sprite per picture, shared by every reference and by code asking for it.
  auto* target = Root(scene, "Target")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(target->sprite(), ring->sprite());
  // Target gives no size in the scene, so its 40 × 20 pixels at 100 a unit decide.
  EXPECT_EQ(target->drawSize(), Vector2(0.4f, 0.2f));
  EXPECT_EQ(AssetDatabase::Load<Sprite>("sprites/anchor_ring.png"), ring->sprite());
  EXPECT_EQ(AssetDatabase::Load<Texture>("sprites/anchor_ring.png"), ring->sprite()->texture());

  auto* rating = Root(scene, "Rating")->GetComponent<TextMesh>();
  EXPECT_EQ(rating->text(), "Perfect");
  EXPECT_FLOAT_EQ(rating->characterSize(), 0.4f);
  EXPECT_EQ(rating->fontSize(), 48);
  w.Frames(2);  // drawn by the null backend: nothing to see, nothing to fail
  EXPECT_FALSE(w.log().Has(LogLevel::Error, "")) << w.log().Dump();
}

TEST(SpriteRenderer, BadSpritePathsAreErrorsNamingThePath) {
  struct Case {
    const char* name;
    const char* sprite;
    const char* expected;
  };
  // One path without a file, one file whose bytes are no picture, and one asset that exists but
  // has the wrong type.
  const Case cases[] = {
      {"missing", "sprites/none.png",
       "scenes/Bad.scene.json: $.objects[0].components[0].sprite.asset: missing file \"sprites/none.png\""},
      {"not a picture", "sprites/broken.png", "sprites/broken.png: $: not a PNG or JPEG image"},
      {"not a sprite", "data/plain.asset.json", "is a Material, the field takes a Sprite"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so an error logged by an earlier case can't satisfy the checks
    // of a later one.
    TestWorld w;
    scenetest::ContentFolder content(w);
    content.Write("sprites/broken.png", "not a picture at all");
    content.Write("data/plain.asset.json", R"json({"type": "Material"})json");
    // The first piece is a std::string because two string literals can't be joined with +; the
    // case's path lands between the quotes of "asset".
    content.Write("scenes/Bad.scene.json", std::string(R"json({"objects": [{"name": "Ring", "components": [)json") +
                                               R"json({"type": "SpriteRenderer", "sprite": {"asset": ")json" + c.sprite +
                                               R"json("}}]}]})json");
    SceneManager::LoadScene("scenes/Bad.scene.json", LoadSceneMode::Additive);
    // One bad reference keeps the whole scene out; it isn't left loaded with an empty sprite
    // field.
    EXPECT_EQ(Engine::Current().FindScene("scenes/Bad.scene.json"), nullptr);
    EXPECT_TRUE(w.log().Has(LogLevel::Error, c.expected)) << w.log().Dump();
    // The expected text of the last case holds no path, so this check is the one that makes sure
    // the path is named there too.
    EXPECT_TRUE(w.log().Has(LogLevel::Error, c.sprite)) << w.log().Dump();
  }
  // Asked for in code, the same: null and an error with the path.
  TestWorld w;
  scenetest::ContentFolder content(w);
  EXPECT_EQ(AssetDatabase::Load<Sprite>("sprites/none.png"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "Asset \"sprites/none.png\" couldn't be loaded")) << w.log().Dump();
}

}  // namespace
}  // namespace atelier::test
