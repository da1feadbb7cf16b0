// Capturing a 1080 × 1080 frame and encoding it as JPEG, beside libjpeg-turbo's own encoder on the
// same pixels, in one run. The frame: the real level "Game 1", posed at its end, as the success
// screen's capture camera sees it (drawn off screen through the offscreen GL path).
//   BM_CaptureAndJpeg    the drawn frame read back into a picture (Capture::ReadTarget, as the
//                        photo does) and encoded by the engine (quality 75)
//   BM_CjpegSamePixels   the `cjpeg` program (Debian's libjpeg-turbo-progs) on the same pixels as
//                        a PPM file, at the same quality: start, read, encode, write
//   BM_PhotoAndJpeg      the whole photo of the end of a level (EndLevel::Screenshot: the frame
//                        drawn into a fresh target, read back, shown) and its JPEG; the software
//                        rasteriser's drawing is most of it
// The run ends with the ratios to cjpeg. Target: BM_CaptureAndJpeg at most 1.3 × cjpeg.
//
// ATELIER_BENCH_PHOTO=FILE keeps the photo, to look at what was measured. ATELIER_BENCH_PICTURES=DIR
// also keeps, before the measures, the screen of the end pose with its panel (DIR/pose.png, a pose
// bought with the welcome coins) and the success screen's photo once its likes are counted
// (DIR/capture.png): the pictures of docs/. Skipped (with a message) where no GL context can be
// made or `cjpeg` is missing.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/LevelScene.h"
#include "engine/core/Engine.h"
#include "engine/render/Capture.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/render/gl/GlContext.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/screens/EndLevel.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/screens/CustomGameView.h"
#include "game/screens/EndScreenshot.h"
#include "game/screens/EndScreenshotPose.h"
#include "game/bot/AutoplayBot.h"
#include "game/gameplay/GameplayAction.h"

extern char** environ;

namespace {

constexpr int kPhotoSize = 1080;
constexpr int kQuality = 75;

// The level posed at its end, its photo frame made 1080 × 1080, drawn by the GL backend.
struct PosedLevel {
  std::unique_ptr<bench::LevelScene> scene;
  EndLevel* endLevel = nullptr;
  std::string error;

  PosedLevel() {
    // Played by the bot up to its accessory step on the null backend, then drawn.
    scene = std::make_unique<bench::LevelScene>("capture_bench", [] { engine::UISystem::InstallFontMeasurer(); });
    if (!scene->error().empty()) {
      error = scene->error();
      return;
    }
    AutoplayBot::Options quiet;
    quiet.print = false;
    AutoplayBot bot(quiet);
    if (!scene->PlayUntil(bot, [&] { return bench::InStep(scene->character(), GameplayAction::Accessory); }, "the accessory step")) {
      error = scene->error();
      return;
    }
    std::shared_ptr<engine::GlContext> context =
        engine::GlContext::Open(engine::GlContext::Kind::Offscreen, bench::kLevelWidth, bench::kLevelHeight, "bench", &error);
    if (!context) {
      error = "no OpenGL context: " + error;
      return;
    }
    engine::Rendering::SetBackend(std::make_unique<engine::GlBackend>(context));
    // FINISH validates the items and ends the level: the camera's move to the end, the end pose.
    Character* character = scene->character();
    CustomGameView::Find()->OnFinishButton();
    scene->Frames(150);
    if (const char* dir = std::getenv("ATELIER_BENCH_PICTURES")) {
      KeepPictures(dir);
    } else {
      character->HandleEndPoseSelected(AvatarPose{"Wave", {}, {}, 1});
      scene->Frames(40);
    }
    endLevel = engine::FindObjectOfType<EndLevel>(true);
    if (!endLevel || !character->isPosing()) {
      error = "the level did not reach its end pose";
      return;
    }
    // The photo alone is measured: no post for the feed (its own bench measures that).
    endLevel->_instagram = nullptr;
    auto* frame = dynamic_cast<engine::RectTransform*>(endLevel->_screenshot->transform());
    frame->SetSizeDelta({kPhotoSize, kPhotoSize});
    // The photo once, to put the capture camera in place; then its frame drawn into a target.
    endLevel->Screenshot();
    engine::Camera* camera = endLevel->_camera.get();
    camera->SetTargetTexture(&target);
    camera->Render();
    camera->SetTargetTexture(nullptr);
  }

  engine::RenderTexture target{kPhotoSize, kPhotoSize, 24};

 private:
  void SaveScreen(const std::string& path) {
    engine::Rendering::RenderFrame();
    if (std::unique_ptr<engine::Texture> screen = engine::Capture::ReadScreen()) engine::ImageCodec::WriteTextureFile(*screen, path);
  }
  // The pose bought and struck, the shutter (the success screen takes the photo, the feed flies it
  // in), and its likes counted; the level then stands at its end for the measures.
  void KeepPictures(const std::string& dir) {
    for (EndScreenshotPose* cell : engine::FindObjectOfType<EndScreenshot>(true)->Cells())
      if (cell->pose().name == "Victory") cell->Select();
    scene->Frames(40);
    SaveScreen(dir + "/pose.png");
    CustomGameView::Find()->TakeEndScreenshot();
    scene->Frames(225);
    SaveScreen(dir + "/capture.png");
  }
};

PosedLevel& Level() {
  static PosedLevel level;
  return level;
}

// The photo as a binary PPM (rows from the top), the input cjpeg reads.
bool WritePpm(const engine::Texture& photo, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << photo.width() << " " << photo.height() << "\n255\n";
  const std::vector<std::uint8_t>& px = photo.pixels();
  std::vector<char> row(static_cast<size_t>(photo.width()) * 3);
  for (int y = photo.height() - 1; y >= 0; --y) {
    for (int x = 0; x < photo.width(); ++x)
      for (int c = 0; c < 3; ++c) row[static_cast<size_t>(x) * 3 + c] = static_cast<char>(px[(static_cast<size_t>(y) * photo.width() + x) * 4 + c]);
    out.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(out);
}

// Runs a program to its end; its exit code, or -1 when it cannot start.
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_CaptureAndJpeg(benchmark::State& state) {
  PosedLevel& level = Level();
  if (!level.error.empty()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::unique_ptr<engine::Texture> picture = engine::Capture::ReadTarget(level.target, engine::TextureFormat::RGB24);
    std::vector<std::uint8_t> jpeg = picture->EncodeToJPG(kQuality);
    bytes = jpeg.size();
    benchmark::DoNotOptimize(jpeg.data());
  }
  state.counters["jpeg KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_CaptureAndJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CjpegSamePixels(benchmark::State& state) {
  PosedLevel& level = Level();
  if (!level.error.empty()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  std::unique_ptr<engine::Texture> frame = engine::Capture::ReadTarget(level.target, engine::TextureFormat::RGB24);
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  const std::string ppm = (dir / "atelier-capture-bench.ppm").string();
  const std::string jpg = (dir / "atelier-capture-bench.jpg").string();
  if (!frame || !WritePpm(*frame, ppm)) {
    state.SkipWithError("cannot write the photo as PPM");
    return;
  }
  const std::vector<std::string> command{"cjpeg", "-quality", std::to_string(kQuality), "-outfile", jpg, ppm};
  if (Run(command) != 0) {
    state.SkipWithError("cjpeg is not there (Debian's libjpeg-turbo-progs)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Run(command));
  std::error_code ec;
  state.counters["jpeg KiB"] = static_cast<double>(std::filesystem::file_size(jpg, ec)) / 1024.0;
  std::filesystem::remove(ppm, ec);
  std::filesystem::remove(jpg, ec);
}
BENCHMARK(BM_CjpegSamePixels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PhotoAndJpeg(benchmark::State& state) {
  PosedLevel& level = Level();
  if (!level.error.empty()) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  for (auto _ : state) {
    level.endLevel->Screenshot();
    benchmark::DoNotOptimize(level.endLevel->photo()->EncodeToJPG(kQuality).data());
  }
  if (const char* path = std::getenv("ATELIER_BENCH_PHOTO")) engine::ImageCodec::WriteTextureFile(*level.endLevel->photo(), path);
}
BENCHMARK(BM_PhotoAndJpeg)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's mean real time to print their ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Each run's time, or its median over repetitions.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_type == Run::RT_Iteration) times[run.run_name.str()] = run.GetAdjustedRealTime();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") times[run.run_name.str()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto time = [&](const char* name) {
    const auto found = reporter.times.find(std::string(name) + "/real_time");
    return found == reporter.times.end() ? 0.0 : found->second;
  };
  const double cjpeg = time("BM_CjpegSamePixels");
  if (cjpeg > 0 && time("BM_CaptureAndJpeg") > 0)
    std::printf("capture + JPEG / cjpeg on the same pixels: %.2f x (target <= 1.3 x)\n", time("BM_CaptureAndJpeg") / cjpeg);
  if (cjpeg > 0 && time("BM_PhotoAndJpeg") > 0)
    std::printf("whole photo (drawn, read, shown) + JPEG / cjpeg: %.2f x\n", time("BM_PhotoAndJpeg") / cjpeg);
  benchmark::Shutdown();
  return 0;
}
