/*
 * Keeps the feed as numbered JSON records plus a count, and turns photos into JPEG bytes, base64
 * text and files. Load reads the records below the count, closes gaps in the store and then
 * decodes what remains; Append adds at the end. Photos are decoded separately through DecodePhoto,
 * so listing the posts does not touch the pictures. The order of writes to the store matters in
 * both Load and Append, because the count decides which records exist.
 */
#include "game/screens/FeedStore.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/DataDir.h"
#include "engine/data/Json.h"
#include "engine/data/SettingsStore.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "game/persistent/SettingsKeys.h"

int32_t FeedStore::Count() { return std::max<int32_t>(0, SettingsKeys::kInstagramPostAmount.Get()); }

std::vector<FeedStore::StoredPost> FeedStore::Load() {
  const int32_t count = Count();
  // Records present, in order, with the index they are stored under.
  struct Present {
    int32_t stored;
    std::string json;
  };
  std::vector<Present> present;
  std::vector<std::string> missing;
  for (int32_t i = 0; i < count; ++i) {
    std::string json = SettingsKeys::kInstagramPost.Get(i);
    if (json.empty()) missing.push_back(SettingsKeys::kInstagramPost.Key(i));
    else present.push_back({i, std::move(json)});
  }
  if (!missing.empty()) {
    // Close the gaps: every record moves down to its place among those that remain, the count
    // follows, and only then do the keys above it go (a crash half-way loses no photo).
    const int32_t kept = static_cast<int32_t>(present.size());
    // With a count of 4 and record 1 missing, record 2 is written to 1 and record 3 to 2, the
    // count becomes 3 and key 3 is deleted. Going upwards, a write lands only on a missing record
    // or on one already copied lower, so an interruption leaves a duplicate at worst.
    for (int32_t j = 0; j < kept; ++j)
      if (present[j].stored != j) SettingsKeys::kInstagramPost.Set(j, present[j].json);
    SettingsKeys::kInstagramPostAmount.Set(kept);
    for (int32_t j = kept; j < count; ++j) engine::PlayerPrefs::DeleteKey(SettingsKeys::kInstagramPost.Key(j));
    std::string names;
    for (const std::string& key : missing) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    engine::Log::Warning("Feed: " + names + (missing.size() == 1 ? " is" : " are") + " missing below \"" +
                         SettingsKeys::kInstagramPostAmount.key + "\" = " + std::to_string(count) +
                         "; the posts above move down to close the gap (" + std::to_string(kept) +
                         " posts now); no other stored value is touched");
  }
  std::vector<StoredPost> out;
  out.reserve(present.size());
  for (size_t j = 0; j < present.size(); ++j) {
    StoredPost s;
    s.index = static_cast<int32_t>(j);
    s.key = SettingsKeys::kInstagramPost.Key(s.index);
    PostData post;
    // A record that fails to decode still takes its place in the result, with `error` set and no
    // post, so positions in the list match the stored indexes.
    if (DecodePost(present[j].json, &post, &s.error)) s.post = std::move(post);
    out.push_back(std::move(s));
  }
  return out;
}

void FeedStore::Write(int32_t index, const PostData& post) {
  SettingsKeys::kInstagramPost.Set(index, engine::JsonUtility::ToJson(post));
}

int32_t FeedStore::Append(const PostData& post) {
  const int32_t index = Count();
  Write(index, post);
  // The count goes last: if the record were written but not the count, the next Append would
  // simply reuse the index, whereas a count written first could point at a missing record.
  SettingsKeys::kInstagramPostAmount.Set(index + 1);
  return index;
}

bool FeedStore::DecodePost(const std::string& json, PostData* out, std::string* error) {
  std::string why;
  if (engine::JsonUtility::FromJson(json, *out, &why)) return true;
  if (error) *error = "JSON: " + why;
  return false;
}

bool FeedStore::DecodePhoto(const PostData& post, engine::Texture* out, std::string* error, int minSide,
                            std::vector<uint8_t>* keep) {
  std::vector<uint8_t> jpeg;
  std::string why;
  if (!engine::Base64::Decode(post.data, &jpeg, &why)) {
    if (error) *error = why;
    return false;
  }
  if (!engine::ImageCodec::DecodeJpeg(jpeg.data(), jpeg.size(), out, error, minSide)) return false;
  // The bytes are handed over only once the picture has decoded; after a failure `keep` is
  // unchanged.
  if (keep) *keep = std::move(jpeg);
  return true;
}

std::vector<uint8_t> FeedStore::EncodePhoto(const engine::Texture& photo, std::string* error) {
  return engine::ImageCodec::EncodeJpeg(photo, kJpegQuality, error);
}

std::string FeedStore::PhotoFileName(int32_t level, const engine::LocalDateTime& t, int duplicate) {
  char name[96];
  std::snprintf(name, sizeof name, "level-%d_%04d-%02d-%02d_%02d-%02d-%02d", level + 1, t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  std::string out = name;
  // The first photo of a second has no suffix. Level 2 with duplicate 2 gives a name that starts
  // with "level-3_" and ends with "_2.jpg".
  if (duplicate > 1) out += "_" + std::to_string(duplicate);
  return out + ".jpg";
}

std::string FeedStore::ExportPhoto(const std::vector<uint8_t>& jpeg, int32_t level) {
  namespace fs = std::filesystem;
  const std::string dir = engine::DataDir::File(kPhotosFolder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    engine::Log::Error("Feed: cannot make the photos folder '" + dir + "' (" + ec.message() +
                       "); the photo stays in the feed only");
    return {};
  }
  // Read once, so all the names tried below share one second and differ only in their suffix.
  const engine::LocalDateTime now = engine::Clock::LocalNow();
  std::string path;
  for (int duplicate = 1;; ++duplicate) {
    path = (fs::path(dir) / PhotoFileName(level, now, duplicate)).string();
    // If the check itself fails, exists returns false and the loop ends; a folder that cannot be
    // used is then reported by the write.
    if (!fs::exists(path, ec)) break;
  }
  std::string error;
  if (!engine::Files::WriteAtomically(path, jpeg.data(), jpeg.size(), &error)) {
    engine::Log::Error("Feed: cannot write the photo " + error + "; the photo stays in the feed only");
    return {};
  }
  engine::Log::Info("Feed: wrote the photo of level " + std::to_string(level + 1) + " to " + path);
  return path;
}
