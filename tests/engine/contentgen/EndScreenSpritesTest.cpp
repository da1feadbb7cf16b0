// The end screens' generated sprites: the words lettered within their picture in their colours,
// the fortune wheel's four sectors where the wheel reads them, its arrow pointing straight up, and
// the same bytes on every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace end_sprites {

const std::string kSprites = std::string(ATELIER_MESHES_DIR) + "/../sprites";
constexpr const char* kNice[] = {"nice_amazing.png", "nice_gorgeous.png", "nice_stunning.png", "nice_fabulous.png"};
constexpr const char* kFail[] = {"fail_oops.png", "fail_so_close.png", "fail_not_quite.png"};
constexpr const char* kPictures[] = {"wheel.png", "wheel_arrow.png"};

std::unique_ptr<engine::Texture> Load(const std::string& file) {
  std::string error;
  std::unique_ptr<engine::Texture> t = engine::ImageCodec::LoadTextureFile(kSprites + "/" + file, &error);
  EXPECT_NE(t, nullptr) << file << ": " << error;
  return t;
}

TEST(EndScreenSprites, TheWordsAreLetteredInsideTheirPictureInTheirColours) {
  TestWorld world;
  struct Group {
    const char* const* files;
    int count;
    bool pink;  // nice words: pink letters; fail words: coral
  };
  for (const Group& g : {Group{kNice, 4, true}, Group{kFail, 3, false}})
    for (int i = 0; i < g.count; ++i) {
      SCOPED_TRACE(g.files[i]);
      std::unique_ptr<engine::Texture> t = Load(g.files[i]);
      ASSERT_NE(t, nullptr);
      ASSERT_EQ(t->width(), 1024);
      ASSERT_EQ(t->height(), 256);
      // Nothing touches the edges: the lettering, its outlines and its shadow fit.
      for (int y = 0; y < 256; y += 5)
        for (int x : {0, 1, 1022, 1023}) EXPECT_EQ(t->GetPixel(x, y).a, 0.0f) << x << ", " << y;
      for (int x = 0; x < 1024; x += 7)
        for (int y : {0, 255}) EXPECT_EQ(t->GetPixel(x, y).a, 0.0f) << x << ", " << y;
      // Across the middle, the letters' own colour.
      int letters = 0;
      for (int x = 0; x < 1024; ++x) {
        const engine::Color c = t->GetPixel(x, 128);
        if (c.a < 0.99f) continue;
        if (g.pink ? (c.r > 0.7f && c.b > c.g + 0.1f) : (c.r > 0.8f && c.g > c.b + 0.1f && c.r > c.g + 0.2f)) ++letters;
      }
      EXPECT_GT(letters, 150);
    }
}

TEST(EndScreenSprites, TheWheelShowsItsFourSectorsWhereTheArrowReadsThem) {
  TestWorld world;
  std::unique_ptr<engine::Texture> wheel = Load("wheel.png");
  ASSERT_NE(wheel, nullptr);
  ASSERT_EQ(wheel->width(), 512);
  // Degrees from straight up, positive to the left, at 150 px from the centre.
  const auto at = [&](float degrees) {
    const float a = degrees * 3.14159265f / 180.0f;
    return wheel->GetPixel(static_cast<int>(256 - std::sin(a) * 150), static_cast<int>(256 + std::cos(a) * 150));
  };
  const engine::Color pink = at(60), gold = at(6), mint = at(-46), plum = at(-77);
  EXPECT_GT(pink.r, pink.g + 0.2f) << "x2";
  EXPECT_GT(pink.b, pink.g) << "x2";
  EXPECT_GT(gold.g, gold.b + 0.3f) << "x3";
  EXPECT_GT(gold.r, gold.b + 0.3f) << "x3";
  EXPECT_GT(mint.g, mint.r) << "x4";
  EXPECT_GT(mint.g, mint.b) << "x4";
  EXPECT_GT(plum.b, plum.g + 0.2f) << "x5";
  for (const engine::Color& c : {pink, gold, mint, plum}) EXPECT_EQ(c.a, 1.0f);
  // Nothing below the centre, nothing beyond the rim, the hub's hole clear.
  EXPECT_EQ(wheel->GetPixel(256, 100).a, 0.0f);
  EXPECT_EQ(wheel->GetPixel(256, 256 + 252).a, 0.0f);
  EXPECT_EQ(wheel->GetPixel(256, 256 + 30).a, 0.0f);

  std::unique_ptr<engine::Texture> arrow = Load("wheel_arrow.png");
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetPixel(256, 256 + 150).a, 1.0f) << "the needle points straight up";
  EXPECT_EQ(arrow->GetPixel(256, 256 - 150).a, 0.0f);
  EXPECT_EQ(arrow->GetPixel(256 + 60, 256 + 150).a, 0.0f);
}

TEST(EndScreenSprites, TheGeneratorWritesTheSameBytesEveryRun) {
  const std::string dir = MakeTempDir("contentgen-end");
  const std::string cmd = std::string("\"") + ATELIER_CONTENTGEN + "\" --out \"" + dir + "/meshes\" --sprites \"" + dir +
                          "/sprites\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* file : kNice) EXPECT_EQ(ReadFile(dir + "/sprites/" + file), ReadFile(kSprites + "/" + file)) << file;
  for (const char* file : kFail) EXPECT_EQ(ReadFile(dir + "/sprites/" + file), ReadFile(kSprites + "/" + file)) << file;
  for (const char* file : kPictures) EXPECT_EQ(ReadFile(dir + "/sprites/" + file), ReadFile(kSprites + "/" + file)) << file;
  RemoveTree(dir);
}

}  // namespace end_sprites
}  // namespace atelier::test
