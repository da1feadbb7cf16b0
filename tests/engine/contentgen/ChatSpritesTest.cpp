// The chat's generated sprites: every emoji a picture in its own colours on a transparent ground,
// the face bubble's frame covering every corner of the square its close-up draws into while its
// round window stays clear, and the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace chat_sprites {

const std::string kSprites = std::string(ATELIER_MESHES_DIR) + "/../sprites";
constexpr const char* kEmojis[] = {"emoji_heart.png", "emoji_star.png",         "emoji_fire.png", "emoji_laugh.png",
                                   "emoji_sad.png",   "emoji_broken_heart.png", "emoji_shock.png"};
constexpr const char* kBubble = "face_bubble.png";

std::unique_ptr<engine::Texture> Load(const std::string& file) {
  std::string error;
  std::unique_ptr<engine::Texture> t = engine::ImageCodec::LoadTextureFile(kSprites + "/" + file, &error);
  EXPECT_NE(t, nullptr) << file << ": " << error;
  return t;
}

TEST(ChatSprites, EmojisAreTheirOwnColoursOnATransparentGround) {
  TestWorld world;
  for (const char* file : kEmojis) {
    SCOPED_TRACE(file);
    std::unique_ptr<engine::Texture> t = Load(file);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->width(), 128);
    ASSERT_EQ(t->height(), 128);
    for (int corner : {0, 127}) {
      EXPECT_EQ(t->GetPixel(corner, 0).a, 0.0f);
      EXPECT_EQ(t->GetPixel(corner, 127).a, 0.0f);
    }
    // A good part is opaque, and most of that in a strong colour: the particles are not tinted.
    int opaque = 0, coloured = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const engine::Color c = t->GetPixel(x, y);
        if (c.a < 0.99f) continue;
        ++opaque;
        const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        if (hi - lo > 0.35f) ++coloured;
      }
    EXPECT_GT(opaque, 128 * 128 / 4);
    EXPECT_GT(coloured, opaque / 2);
  }
}

TEST(ChatSprites, TheBubbleFrameCoversTheCloseUpsSquareButItsWindow) {
  TestWorld world;
  std::unique_ptr<engine::Texture> t = Load(kBubble);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->width(), 256);
  ASSERT_EQ(t->height(), 256);
  // The close-up draws into the middle 200 pixels: the frame hides the corners of that square...
  for (int x : {28, 227})
    for (int y : {28, 227}) EXPECT_EQ(t->GetPixel(x, y).a, 1.0f) << x << ", " << y;
  // ...and leaves the round window clear, with the pink ring around it.
  for (int x : {128, 60, 196}) EXPECT_EQ(t->GetPixel(x, 128).a, 0.0f) << x;
  const engine::Color ring = t->GetPixel(128 + 100, 128);
  EXPECT_EQ(ring.a, 1.0f);
  EXPECT_GT(ring.r, ring.g + 0.3f);
}

TEST(ChatSprites, TheGeneratorWritesTheSameBytesEveryRun) {
  const std::string dir = MakeTempDir("contentgen-chat");
  const std::string cmd = std::string("\"") + ATELIER_CONTENTGEN + "\" --out \"" + dir + "/meshes\" --sprites \"" + dir +
                          "/sprites\" > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* file : kEmojis) EXPECT_EQ(ReadFile(dir + "/sprites/" + file), ReadFile(kSprites + "/" + file)) << file;
  EXPECT_EQ(ReadFile(dir + "/sprites/" + kBubble), ReadFile(kSprites + "/" + kBubble));
  RemoveTree(dir);
}

}  // namespace chat_sprites
}  // namespace atelier::test
