#pragma once
// The photo feed's stored posts and the photo files kept beside them. Posts live in the settings
// store: "InstagramPostAmount" = n and "InstagramPost" + i for i = 0 .. n − 1, each the compact JSON
// of Instagram::InstagramPostData with the photo as base64 of a JPEG (quality 75).
//
// Reading mends a gap: a record missing (or empty) below the count cannot be shown, so the records
// above it move down one place each and the count drops, with a warning naming each missing key;
// no other stored value is touched (progress, coins, unlocks and settings stay). A record that is
// there but does not decode (JSON, base64 or JPEG) is left as it is: the feed logs it with its key
// and shows the placeholder in its place.
//
// Every post added is also written as a JPEG file under <data dir>/photos/, named after its level
// and the local time of the engine clock (level-3_2024-05-01_09-30-00.jpg; _2, _3 … for a second
// photo in the same second), never after stored or authored text. The file is written under a
// temporary name and renamed, so a half-written photo never carries the final name.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "game/screens/Instagram.h"

namespace engine {
class Texture;
}

class FeedStore {
 public:
  using PostData = Instagram::InstagramPostData;

  static constexpr const char* kPhotosFolder = "photos";
  static constexpr int kJpegQuality = 75;

  // One stored record: its index and key, and the post when the JSON decodes (else `error`).
  struct StoredPost {
    int32_t index = 0;
    std::string key;
    std::optional<PostData> post;
    std::string error;
  };

  // The posts 0 .. count − 1, after mending a gap. The count is read as 0 when negative.
  static std::vector<StoredPost> Load();
  // Writes the post under "InstagramPost" + index (the count is not changed).
  static void Write(int32_t index, const PostData& post);
  // Writes the post under the next index, then the count one higher; returns the index.
  static int32_t Append(const PostData& post);
  static int32_t Count();

  // JSON text to a record; false with the reason when it is not one.
  static bool DecodePost(const std::string& json, PostData* out, std::string* error);
  // The record's photo (base64, then JPEG) into `out`, at the smallest decoder scale that keeps
  // `minSide` pixels (0: the full size); false with the reason. `jpeg`, when given, keeps the
  // photo's JPEG bytes.
  static bool DecodePhoto(const PostData& post, engine::Texture* out, std::string* error, int minSide = 0,
                          std::vector<uint8_t>* jpeg = nullptr);
  // JPEG bytes of a picture; empty with the reason.
  static std::vector<uint8_t> EncodePhoto(const engine::Texture& photo, std::string* error);

  // Writes the photo file of a post of `level` (0-based) now; its path, or empty when it cannot be
  // written (logged as an error: the post itself is kept either way).
  static std::string ExportPhoto(const std::vector<uint8_t>& jpeg, int32_t level);
  // "level-<level + 1>_<yyyy-mm-dd>_<hh-mm-ss>[_<n>].jpg"; n from 2 for the same second.
  static std::string PhotoFileName(int32_t level, const engine::LocalDateTime& time, int duplicate);
};
