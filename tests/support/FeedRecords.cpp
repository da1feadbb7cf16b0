/*
 * Packs a post as JSON text: a level-tinted picture is encoded to JPEG, then Base64, and set
 * between the two numbers.
 */
#include "tests/support/FeedRecords.h"

#include <cstdint>
#include <vector>

#include "engine/data/Base64.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"

namespace atelier::test {

std::string FeedPostRecord(int level, int likes) {
  // Level 2 gives red 0.2 + 0.2 × 2 = 0.6.
  engine::Texture photo(48, 48, engine::TextureFormat::RGB24, engine::Color(0.2f + 0.2f * static_cast<float>(level), 0.5f, 0.7f, 1));
  const std::vector<uint8_t> jpeg = engine::ImageCodec::EncodeJpeg(photo);
  return R"({"level":)" + std::to_string(level) + R"(,"data":")" + engine::Base64::Encode(jpeg) + R"(","likes":)" +
         std::to_string(likes) + "}";
}

}  // namespace atelier::test
