// The game's figures from one real run: the program's own hooks (GameProgram) under a few clocks,
// with the same command line as atelier (`game_figures --headless --autoplay 13 --data DIR`).
//
//   cold start: from main() to the end of the first frame that shows the main menu (its
//     "LEVEL : " label), headless. Target: at most 300 ms.
//   level load: from the success screen's continue (its log line, in the frame of the tap) to the
//     end of the first frame of the next level scene, one per level played. Target: at most 50 ms.
//   autoplay speed: game seconds (fixed 1/60 s frames) per wall second of the frame loop, with the
//     backend the run drew with (offscreen GL, or null where no GL context can be made). Target
//     with the null backend: at least 50 times real time.
//   peak memory: the process's max RSS at the end. Target for 13 levels: at most 300 MB.
//
// Lines start with "figure:" (bench/figures reads them); the bot's own lines come as in atelier.
// Without --autoplay the run ends at the first menu frame (a cold start alone). The content is the
// build's (build/content) unless --content says otherwise.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/TextLabel.h"
#include "bench/support/LevelScene.h"
#include "game/boot/GameProgram.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kContinueLine = "Succes view : Continue !False";
constexpr float kFrameSeconds = 1.0f / 60.0f;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The main menu is on screen: its level label is shown.
bool MenuShown() {
  for (engine::TextLabel* text : engine::FindObjectsOfType<engine::TextLabel>())
    if (text->text().rfind("LEVEL : ", 0) == 0 && text->isActiveAndEnabled()) return true;
  return false;
}

std::string ActiveSceneName() {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->name() : std::string("?");
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Figures {
  Clock::time_point mainEntered;
  Clock::time_point loopStarted;
  bool menuSeen = false;
  long frames = 0;
  long singleLoads = 0;  // scene loads that replaced the open scenes
  // The continue in flight: when it was logged and the scene loads seen by then.
  bool continuing = false;
  Clock::time_point continueAt;
  long loadsAtContinue = 0;
  std::string fromScene;
  std::vector<double> loads;
  engine::Subscription loaded;
};

}  // namespace

int main(int argc, char** argv) {
  Figures f;
  f.mainEntered = Clock::now();
  auto given = [&](std::string_view option) {
    for (int i = 1; i < argc; ++i)
      if (std::string_view(argv[i]).rfind(option, 0) == 0) return true;
    return false;
  };
  const bool autoplay = given("--autoplay");
  // The program lives in <build>/bench, the content in <build>/content.
  const std::string content = bench::LevelContentDir();
  engine::ContentDir::SetAssembled(content);
  std::vector<const char*> args(argv, argv + argc);
  if (!given("--content")) args.insert(args.begin() + 1, {"--content", content.c_str()});

  const int sink = engine::Log::AddSink([&f](engine::LogLevel, std::string_view line) {
    if (line != kContinueLine) return;
    f.continuing = true;
    f.continueAt = Clock::now();
    f.loadsAtContinue = f.singleLoads;
    f.fromScene = ActiveSceneName();
  });

  GameProgram program;
  engine::GameHooks hooks = program.Hooks();
  auto start = hooks.start;
  hooks.start = [&f, start](engine::AppContext& ctx) {
    f.loaded = engine::SceneManager::sceneLoaded().Subscribe([&f](engine::Scene*, engine::LoadSceneMode mode) {
      if (mode == engine::LoadSceneMode::Single) ++f.singleLoads;
    });
    const bool ok = start(ctx);
    f.loopStarted = Clock::now();
    return ok;
  };
  auto afterFrame = hooks.afterFrame;
  hooks.afterFrame = [&f, afterFrame, autoplay](engine::AppContext& ctx) {
    const Clock::time_point now = Clock::now();
    ++f.frames;
    if (!f.menuSeen && MenuShown()) {
      f.menuSeen = true;
      std::printf("figure: cold start %.1f ms (first menu frame, frame %ld, in %s)\n", Ms(now - f.mainEntered),
                  f.frames, ActiveSceneName().c_str());
      if (!autoplay) ctx.engine->RequestQuit();
    }
    if (f.continuing && f.singleLoads > f.loadsAtContinue) {
      f.continuing = false;
      f.loads.push_back(Ms(now - f.continueAt));
      std::printf("figure: level load %.2f ms (%s to %s)\n", f.loads.back(), f.fromScene.c_str(),
                  ActiveSceneName().c_str());
    }
    afterFrame(ctx);
  };
  auto finish = hooks.finish;
  hooks.finish = [&f, finish](engine::AppContext& ctx) {
    const double wall = std::chrono::duration<double>(Clock::now() - f.loopStarted).count();
    finish(ctx);
    const double game = static_cast<double>(f.frames) * kFrameSeconds;
    std::printf("figure: backend %s\n", engine::Rendering::backend().name());
    std::printf("figure: autoplay speed %.1f x real time (%.1f s of game time in %.2f s, %ld frames, %.3f ms a frame)\n",
                wall > 0 ? game / wall : 0.0, game, wall, f.frames, f.frames ? wall * 1000.0 / static_cast<double>(f.frames) : 0.0);
    if (!f.loads.empty())
      std::printf("figure: level loads %zu, median %.2f ms, max %.2f ms\n", f.loads.size(), Median(f.loads),
                  *std::max_element(f.loads.begin(), f.loads.end()));
  };

  const int code = engine::RunApplication(static_cast<int>(args.size()), args.data(), hooks);
  engine::Log::RemoveSink(sink);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("figure: peak memory %.1f MB (max RSS)\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return code;
}
