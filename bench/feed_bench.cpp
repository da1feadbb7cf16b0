// Loading the photo feed of the game's content with 60 posts (1080 × 1080 photos kept as base64 JPEG
// in the settings store) on a 1080 × 1920 screen, side by side with libjpeg-turbo's djpeg decoding
// the same 60 JPEG files, one process per file as a tool would. Target: the feed load within
// 1.3 × djpeg. The feed decodes its pictures at the size of a cell on screen (half size here); the
// full-size decode of the same records in process, and the reading of the records alone, show
// where the time goes.
#include <benchmark/benchmark.h>
#include <spawn.h>     // Required for: posix_spawnp (djpeg, as a separate program)
#include <stdlib.h>    // Required for: mkdtemp()
#include <sys/wait.h>  // Required for: waitpid()

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Base64.h"
#include "engine/data/DataDir.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/screens/FeedStore.h"
#include "game/screens/Instagram.h"

extern char** environ;

namespace {

constexpr int kPosts = 60;
constexpr int kSide = 1080;

// The build's content folder: the benches live in <build>/bench, the content in <build>/content.
std::string ContentFolder() {
  return (std::filesystem::path(engine::ContentDir::Default()).parent_path().parent_path() / "content").string();
}

// A photo-like picture: a lit backdrop, a figure of toon-shaded shapes, a woven cloth pattern and a
// little grain, shifted and tinted per post so no two are alike.
std::unique_ptr<engine::Texture> Photo(int index) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(kSide) * kSide * 4);
  const float shift = 0.07f * static_cast<float>(index % 9) - 0.3f;
  uint32_t grain = 2463534242u + static_cast<uint32_t>(index) * 977u;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const float u = static_cast<float>(x) / kSide - 0.5f - shift * 0.3f, v = static_cast<float>(y) / kSide - 0.5f;
      float r = 0.96f - 0.1f * v, g = 0.86f - 0.12f * v, b = 0.9f - 0.05f * v;
      const float head = std::hypot(u / 0.08f, (v - 0.3f) / 0.1f);
      const float body = std::hypot(u / 0.16f, (v + 0.02f) / 0.22f);
      const float skirt = std::fabs(u) * 1.4f - (0.6f + v) * 0.45f;
      if (skirt < 0 && v < -0.1f && v > -0.38f) {
        const float weave = 0.5f + 0.5f * std::sin(x * 0.35f) * std::sin(y * 0.35f);
        const float tone = u > 0.05f ? 0.75f : 1.0f;
        r = (0.2f + 0.1f * weave) * tone, g = (0.35f + 0.08f * weave) * tone, b = (0.7f + 0.1f * weave + 0.1f * shift) * tone;
      } else if (body < 1) {
        const float tone = body > 0.8f ? 0.8f : 1.0f;
        r = 0.97f * tone, g = (0.7f + 0.2f * shift) * tone, b = 0.75f * tone;
      } else if (head < 1) {
        const float tone = u > 0.03f ? 0.82f : 1.0f;
        r = 0.96f * tone, g = 0.82f * tone, b = 0.74f * tone;
        if (v > 0.33f) r = 0.25f, g = 0.15f, b = 0.1f;  // hair
      }
      grain ^= grain << 13, grain ^= grain >> 17, grain ^= grain << 5;
      const float n = (static_cast<float>(grain & 255u) / 255.0f - 0.5f) * 0.03f;
      std::uint8_t* p = &rgba[(static_cast<size_t>(y) * kSide + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::clamp(r + n, 0.0f, 1.0f) * 255);
      p[1] = static_cast<std::uint8_t>(std::clamp(g + n, 0.0f, 1.0f) * 255);
      p[2] = static_cast<std::uint8_t>(std::clamp(b + n, 0.0f, 1.0f) * 255);
      p[3] = 255;
    }
  auto t = std::make_unique<engine::Texture>();
  t->SetPixels(kSide, kSide, std::move(rgba));
  t->SetFormat(engine::TextureFormat::RGB24);
  return t;
}

// An engine, a settings store holding 60 posts, and the same photos as JPEG files.
class FeedData {
 public:
  FeedData() {
    engine::Log::SetEcho(false);
    engine::Engine::Config config;
    config.fixedFrameTime = 1.0f / 60.0f;
    engine_ = std::make_unique<engine::Engine>(config);
    std::string tmpl = (std::filesystem::temp_directory_path() / "atelier-bench-XXXXXX").string();
    dir_ = mkdtemp(tmpl.data()) ? tmpl : "/tmp";
    engine::DataDir::SetCurrent(dir_);
    store_ = engine::SettingsStore::Open(dir_ + "/settings.db");
    engine::PlayerPrefs::SetStore(store_.get());
    engine::ContentDir::SetCurrent(ContentFolder());
    engine::Screen::SetSize(kSide, 1920);
    std::filesystem::create_directories(dir_ + "/jpeg");
    for (int i = 0; i < kPosts; ++i) {
      std::vector<std::uint8_t> jpeg = FeedStore::EncodePhoto(*Photo(i), nullptr);
      bytes_ += jpeg.size();
      const std::string file = dir_ + "/jpeg/" + std::to_string(i) + ".jpg";
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
      files_.push_back(file);
      FeedStore::Append({i, engine::Base64::Encode(jpeg), 100 * (i + 1)});
    }
  }
  ~FeedData() {
    engine::PlayerPrefs::SetStore(nullptr);
    store_.reset();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  engine::Engine& engine() { return *engine_; }
  const std::vector<std::string>& files() const { return files_; }
  double meanJpegKiB() const { return static_cast<double>(bytes_) / kPosts / 1024.0; }

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::string dir_;
  std::vector<std::string> files_;
  size_t bytes_ = 0;
};

FeedData& Data() {
  static FeedData data;
  return data;
}

constexpr const char* kFeedScene = R"({"objects": [{"name": "UI", "transform": {"type": "RectTransform"},
  "components": [{"type": "Canvas"}], "children": [{"prefab": "prefabs/ui/Instagram.prefab.json"}]}]})";
constexpr const char* kEmptyScene = R"({"objects": []})";

// The feed screen of the game's content, loaded and started: it reads and shows the 60 posts.
void BM_FeedLoad60Posts(benchmark::State& state) {
  FeedData& data = Data();
  for (auto _ : state) {
    engine::SceneManager::LoadSceneFromJson(kFeedScene, "scenes/Feed.scene.json", engine::LoadSceneMode::Single);
    data.engine().Step();  // the feed starts: its posts are loaded
    state.PauseTiming();
    Instagram* feed = engine::FindObjectOfType<Instagram>();
    if (!feed || feed->cells().size() < static_cast<size_t>(kPosts)) state.SkipWithError("the feed did not show its posts");
    engine::SceneManager::LoadSceneFromJson(kEmptyScene, "scenes/Empty.scene.json", engine::LoadSceneMode::Single);
    data.engine().Step();
    state.ResumeTiming();
  }
  state.counters["posts"] = kPosts;
  state.counters["jpeg_KiB"] = data.meanJpegKiB();
}
BENCHMARK(BM_FeedLoad60Posts)->Unit(benchmark::kMillisecond)->UseRealTime();

// djpeg on the same 60 photos, one run per file, the picture thrown away.
void BM_Djpeg60Files(benchmark::State& state) {
  FeedData& data = Data();
  for (auto _ : state) {
    for (const std::string& file : data.files()) {
      const char* argv[] = {"djpeg", "-outfile", "/dev/null", file.c_str(), nullptr};
      pid_t pid = 0;
      if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        state.SkipWithError("djpeg cannot be run: install libjpeg-turbo-progs (tools/bootstrap does)");
        return;
      }
      int status = 0;
      waitpid(pid, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        state.SkipWithError("djpeg failed on a photo");
        return;
      }
    }
  }
  state.counters["posts"] = kPosts;
}
BENCHMARK(BM_Djpeg60Files)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoder alone, in process, at full size: the 60 stored records to textures (base64 and JPEG).
void BM_DecodeStored60Posts(benchmark::State& state) {
  Data();
  std::vector<FeedStore::StoredPost> posts = FeedStore::Load();
  for (auto _ : state) {
    for (const FeedStore::StoredPost& p : posts) {
      engine::Texture t;
      if (!p.post || !FeedStore::DecodePhoto(*p.post, &t, nullptr)) state.SkipWithError("a record does not decode");
      benchmark::DoNotOptimize(t.pixels().data());
    }
  }
  state.counters["posts"] = kPosts;
}
BENCHMARK(BM_DecodeStored60Posts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The part of the load before the pictures: the 60 records read from the store and parsed.
void BM_ReadStored60Posts(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    std::vector<FeedStore::StoredPost> posts = FeedStore::Load();
    benchmark::DoNotOptimize(posts.data());
  }
  state.counters["posts"] = kPosts;
}
BENCHMARK(BM_ReadStored60Posts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
