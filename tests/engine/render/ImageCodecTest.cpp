/*
 * Encodes small generated pictures to PNG and JPEG, decodes them again and compares size, format
 * and pixels. Corners gives sharp colours for the lossless PNG checks, Gradient a smooth picture
 * for the lossy JPEG ones. Rows count from the bottom, so (0, 0) is the bottom-left pixel on both
 * sides of a round trip. Later tests feed damaged bytes, which must give an error text and leave
 * the texture unchanged, and go through files and the asset database.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/AssetDatabase.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A picture with a distinct colour per corner, so flips and swaps show.
std::unique_ptr<Texture> Corners(int w, int h, TextureFormat format) {
  // Width and height must be at least 2, or the corners overwrite each other. The last corner is
  // half transparent, so an RGBA32 picture tests alpha along with colour.
  auto t = std::make_unique<Texture>(w, h, format, Color::white());
  t->SetPixel(0, 0, Color::red());
  t->SetPixel(w - 1, 0, Color::green());
  t->SetPixel(0, h - 1, Color::blue());
  t->SetPixel(w - 1, h - 1, Color(1, 1, 0, 0.5f));
  return t;
}

// A smooth picture (JPEG is lossy: flat areas survive well).
std::unique_ptr<Texture> Gradient(int w, int h) {
  // Red grows with x and green with y, neither reaching 1: at width 64 the last column has 63 /
  // 64, about 0.98.
  auto t = std::make_unique<Texture>(w, h, TextureFormat::RGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      t->SetPixel(x, y, Color(static_cast<float>(x) / static_cast<float>(w), static_cast<float>(y) / static_cast<float>(h), 0.5f));
  return t;
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(ImageCodec, PngRoundTripKeepsEveryPixelAndTheBottomRowFirst) {
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
    // The sides differ and are odd, so swapped dimensions or padded rows would show.
    auto original = Corners(5, 3, format);
    std::vector<std::uint8_t> png = original->EncodeToPNG();
    ASSERT_FALSE(png.empty());
    EXPECT_EQ(ImageCodec::Detect(png.data(), png.size()), ImageCodec::ImageKind::Png);
    Texture back;
    std::string error;
    ASSERT_TRUE(back.LoadImage(png, &error)) << error;
    EXPECT_EQ(back.format(), format);
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.height(), 3);
    EXPECT_EQ(back.pixels(), original->pixels());
    EXPECT_EQ(back.GetPixel(0, 0), Color::red());
  }
}

TEST(ImageCodec, JpegRoundTripIsCloseAndOpaque) {
  auto original = Gradient(64, 48);
  std::vector<std::uint8_t> jpg = original->EncodeToJPG();
  ASSERT_FALSE(jpg.empty());
  EXPECT_EQ(ImageCodec::Detect(jpg.data(), jpg.size()), ImageCodec::ImageKind::Jpeg);
  Texture back;
  std::string error;
  ASSERT_TRUE(back.LoadImage(jpg, &error)) << error;
  EXPECT_EQ(back.format(), TextureFormat::RGB24);
  ASSERT_EQ(back.width(), 64);
  ASSERT_EQ(back.height(), 48);
  double total = 0;
  // Pixels take four bytes even in RGB24, hence the step of 4; the fourth byte is alpha and must
  // be 255.
  for (size_t i = 0; i < back.pixels().size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) total += std::abs(int(back.pixels()[i + c]) - int(original->pixels()[i + c]));
    EXPECT_EQ(back.pixels()[i + 3], 255);
  }
  EXPECT_LT(total / (64.0 * 48 * 3), 3.0);  // mean error in 8-bit steps
  // Bottom-left stays bottom-left: dark red-free corner there, green rises upwards.
  EXPECT_LT(back.GetPixel(0, 0).g, 0.1f);
  // The top row was drawn with g = 47 / 48, about 0.98, which leaves room for the JPEG loss.
  EXPECT_GT(back.GetPixel(0, 47).g, 0.85f);
  // Quality changes the size.
  EXPECT_LT(original->EncodeToJPG(20).size(), original->EncodeToJPG(95).size());
}

TEST(ImageCodec, AJpegShownSmallDecodesAtTheSmallestHalvingThatKeepsItsSize) {
  auto original = Gradient(64, 48);
  const std::vector<std::uint8_t> jpg = original->EncodeToJPG();
  // With minSide 7, 1/8 leaves a shorter side of 6, too small, so 1/4 gives 16 × 12. 25 is above
  // the 24 of 1/2 and keeps the full size; 500 does too, as nothing is enlarged. 0 means no
  // reduction.
  struct Case {
    int minSide, width, height;
  };
  // 1/8 is 8 × 6, 1/4 is 16 × 12, 1/2 is 32 × 24: the shorter side must stay at least minSide.
  const Case cases[] = {{0, 64, 48}, {6, 8, 6}, {7, 16, 12}, {12, 16, 12}, {16, 32, 24}, {24, 32, 24}, {25, 64, 48}, {500, 64, 48}};
  for (const Case& c : cases) {
    Texture back;
    std::string error;
    ASSERT_TRUE(ImageCodec::DecodeJpeg(jpg.data(), jpg.size(), &back, &error, c.minSide)) << error;
    EXPECT_EQ(back.width(), c.width) << c.minSide;
    EXPECT_EQ(back.height(), c.height) << c.minSide;
    EXPECT_EQ(back.format(), TextureFormat::RGB24);
    // The same picture, smaller: the corners keep their colours, bottom row first.
    EXPECT_LT(back.GetPixel(0, 0).g, 0.15f) << c.minSide;
    // At 8 × 6 a pixel stands for an 8 × 8 block of the original: red in the last column is about
    // 59.5 / 64 = 0.93 and green in the top row about 43.5 / 48 = 0.91, so 0.8 still holds.
    EXPECT_GT(back.GetPixel(back.width() - 1, back.height() - 1).r, 0.8f) << c.minSide;
    EXPECT_GT(back.GetPixel(0, back.height() - 1).g, 0.8f) << c.minSide;
  }
}

TEST(ImageCodec, BadBytesAreAnErrorAndLeaveTheTextureAlone) {
  std::vector<std::uint8_t> png = Corners(16, 16, TextureFormat::RGBA32)->EncodeToPNG();
  std::vector<std::uint8_t> jpg = Gradient(32, 32)->EncodeToJPG();
  std::vector<std::uint8_t> garbage(200);
  // A fixed pattern, 11, 48, 85 and so on modulo 256, keeps the test repeatable; its first bytes
  // match neither the PNG nor the JPEG signature.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 37 + 11);
  std::vector<std::uint8_t> fakePng(png.begin(), png.begin() + 8);  // the signature and nothing else
  fakePng.resize(100, 0xAB);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"garbage", garbage},
      {"png signature only", {png.begin(), png.begin() + 8}},
      {"png with a garbage body", fakePng},
      {"png cut in half", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}},
      {"jpeg marker only", {0xFF, 0xD8, 0xFF}},
      {"jpeg header cut", {jpg.begin(), jpg.begin() + 40}},
  };
  for (const Case& c : cases) {
    // The small green texture is the known state: after a failed load its size and pixels must be
    // as before.
    Texture t(2, 2, Color::green());
    std::string error;
    EXPECT_FALSE(t.LoadImage(c.bytes, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(t.width(), 2) << c.what;
    EXPECT_EQ(t.GetPixel(1, 1), Color::green()) << c.what;
  }
}

TEST(ImageCodec, TruncatedJpegBodyStillDecodesToThePicturesSize) {
  // A photo cut short after its header decodes what is there (the rest grey): no crash.
  std::vector<std::uint8_t> jpg = Gradient(64, 64)->EncodeToJPG();
  std::vector<std::uint8_t> cut(jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() * 2 / 3));
  Texture t;
  std::string error;
  // Either result is accepted: a decoded picture has the width from the header, a refusal has an
  // error text.
  if (t.LoadImage(cut, &error)) {
    EXPECT_EQ(t.width(), 64);
  } else {
    EXPECT_FALSE(error.empty());
  }
}

TEST(ImageCodec, EmptyTextureDoesNotEncode) {
  Texture empty;
  EXPECT_TRUE(empty.EncodeToPNG().empty());
  EXPECT_TRUE(empty.EncodeToJPG().empty());
}

TEST(ImageCodec, FilesWriteAndLoadAndBadFilesAreLogged) {
  atelier::test::TestWorld w;
  auto original = Corners(4, 4, TextureFormat::RGBA32);
  ASSERT_TRUE(ImageCodec::WriteTextureFile(*original, w.Path("shot.png")));
  ASSERT_TRUE(ImageCodec::WriteTextureFile(*Gradient(8, 8), w.Path("photo.jpg")));
  // Writing must leave no temporary file beside the picture.
  EXPECT_FALSE(std::filesystem::exists(w.Path("shot.png.tmp")));
  auto png = ImageCodec::LoadTextureFile(w.Path("shot.png"));
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->name(), "shot");
  EXPECT_EQ(png->pixels(), original->pixels());
  auto jpg = ImageCodec::LoadTextureFile(w.Path("photo.jpg"));
  ASSERT_NE(jpg, nullptr);
  EXPECT_EQ(jpg->width(), 8);

  // Starts like a PNG but leaves the signature at the fifth byte and ends before its eighth.
  WriteBytes(w.Path("broken.png"), {0x89, 'P', 'N', 'G', 1, 2, 3});
  std::string error;
  EXPECT_EQ(ImageCodec::LoadTextureFile(w.Path("broken.png"), &error), nullptr);
  EXPECT_NE(error.find("broken.png"), std::string::npos);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "broken.png"));
  // Without an error string the failure still reaches the log.
  EXPECT_EQ(ImageCodec::LoadTextureFile(w.Path("missing.png")), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "missing.png"));
  EXPECT_FALSE(ImageCodec::WriteTextureFile(Texture(), w.Path("empty.png")));
}

TEST(ImageCodec, ContentTexturesLoadByPath) {
  atelier::test::TestWorld w;
  scenetest::ContentFolder content(w);
  // An ofstream does not create folders, so this one has to exist before the pictures are written.
  std::filesystem::create_directories(content.dir() + "/textures");
  WriteBytes(content.dir() + "/textures/Ring.png", Corners(3, 3, TextureFormat::RGBA32)->EncodeToPNG());
  WriteBytes(content.dir() + "/textures/Bad.png", {1, 2, 3, 4});
  auto* t = AssetDatabase::Load<Texture>("textures/Ring.png");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(AssetDatabase::Load<Texture>("textures/Ring.png"), t);  // loaded once
  EXPECT_EQ(AssetDatabase::Load<Texture>("textures/Bad.png"), nullptr);
  EXPECT_TRUE(w.log().Has(LogLevel::Error, "textures/Bad.png"));
}
