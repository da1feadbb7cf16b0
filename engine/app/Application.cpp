#include "engine/app/Application.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/app/DevConsole.h"
#include "engine/app/Headless.h"
#include "engine/app/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataDir.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/InputEvents.h"
#include "engine/input/Screen.h"
#include "engine/platform/AdMediation.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Clock.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/platform/StoreReview.h"
#include "engine/render/RenderBackend.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/Validate.h"

namespace engine {

namespace {

// " (generated meshes and sprites from DIR)" when a content folder is not the assembled one: a
// source folder holds no generated files, they come from there (ContentDir::File).
std::string GeneratedFrom(const std::string& contentDir) {
  std::error_code ec;
  const std::string& assembled = ContentDir::Assembled();
  if (!std::filesystem::is_directory(contentDir, ec) || std::filesystem::equivalent(contentDir, assembled, ec)) return {};
  return " (generated meshes and sprites from " + assembled + ")";
}

// The error for the first --dev-option the game did not register (empty when all are known). A
// release build has none and refuses each one when it runs, with an error in the log.
std::string UnknownDevOption(const std::vector<std::string>& names) {
  if (!DevConsole::Available()) return {};
  for (const std::string& name : names) {
    if (DevConsole::Has(name)) continue;
    std::string known;
    for (const DevConsole::Command& c : DevConsole::Commands()) known += (known.empty() ? "" : ", ") + c.name;
    return "unknown developer option '" + name + "' (known: " + (known.empty() ? "none" : known) + ")";
  }
  return {};
}

}  // namespace

std::string ResolveContentDir(const std::string& explicitDir, const char* argv0) {
  if (!explicitDir.empty()) return explicitDir;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) exe = std::filesystem::absolute(argv0 ? argv0 : "atelier", ec);
  return (exe.parent_path() / "content").string();
}

int RunApplication(int argc, const char* const argv[], const GameHooks& hooks) {
  CommandLine cmd = CommandLine::Parse(argc, argv);
  if (cmd.help) {
    std::printf("%s", CommandLine::Usage().c_str());
    return ExitCode::kSuccess;
  }
  if (!cmd.ok()) {
    std::fprintf(stderr, "atelier: %s\n\n%s", cmd.error.c_str(), CommandLine::Usage().c_str());
    return ExitCode::kBadArguments;
  }
  if (!cmd.logFile.empty() && !Log::OpenFile(cmd.logFile)) {
    std::fprintf(stderr, "atelier: --log-file: cannot write '%s'\n", cmd.logFile.c_str());
    return ExitCode::kCannotRun;
  }

  AppContext ctx{cmd, "", "", true, nullptr, ExitCode::kSuccess};
  ctx.contentDir = ResolveContentDir(cmd.contentDir, argc > 0 ? argv[0] : nullptr);
  if (cmd.validate) {
    std::vector<std::string> errors = ValidateContent(ctx.contentDir);
    if (errors.empty() && hooks.validate) errors = hooks.validate(ctx.contentDir);
    for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    const std::string from = GeneratedFrom(ctx.contentDir);
    if (!errors.empty()) {
      std::fprintf(stderr, "atelier: %zu content error(s) in %s%s\n", errors.size(), ctx.contentDir.c_str(),
                   from.c_str());
      return ExitCode::kInvalidContent;
    }
    std::printf("content OK: %s%s\n", ctx.contentDir.c_str(), from.c_str());
    return ExitCode::kSuccess;
  }
  if (std::error_code ec; !std::filesystem::is_directory(ctx.contentDir, ec)) {
    std::fprintf(stderr, "atelier: content folder not found: '%s'\n", ctx.contentDir.c_str());
    return ExitCode::kCannotRun;
  }
  // Without a display there is no window to open: the run is headless.
  ctx.headless = cmd.headless || !HasDisplay();
  if (!cmd.headless && ctx.headless) Log::Info("no display (DISPLAY, WAYLAND_DISPLAY): running headless");

  ctx.dataDir = DataDir::Resolve(cmd.dataDir);
  if (!DataDir::Ensure(ctx.dataDir)) {
    std::fprintf(stderr, "atelier: cannot create the data directory '%s'\n", ctx.dataDir.c_str());
    return ExitCode::kCannotRun;
  }
  DataDir::SetCurrent(ctx.dataDir);

  int exitCode = ExitCode::kSuccess;
  {
    // Outlives the engine: the GL backend's objects go before the window and context.
    std::unique_ptr<FrontEnd> frontEnd;
    Engine::Config config;
    config.fixedFrameTime = ctx.headless ? 1.0f / 60.0f : 0.0f;
    Engine engine(config);
    ctx.engine = &engine;
    ContentDir::SetCurrent(ctx.contentDir);
    FrontEndOptions view;
    if (cmd.size) view.width = cmd.size->width, view.height = cmd.size->height;
    Screen::SetSize(view.width, view.height);
    if (!ctx.headless) {
      std::string error;
      frontEnd = OpenWindow(view, &error);
      if (!frontEnd) {
        Log::Warning("window: cannot open one (" + error + "); running headless");
        ctx.headless = true;
        engine.SetFixedFrameTime(1.0f / 60.0f);
      }
    }
    if (!frontEnd) frontEnd = OpenHeadless(view);
    // Headless, nobody watches the frames: only the last one is drawn, to be written out.
    if (ctx.headless) Rendering::SetAutoRender(false);
    // Ads and the review prompt: on screen in the window, where the player ends them unless --ads
    // says how; headless, the policy (complete by default) ends them unseen.
    AdMediation::SetOverlayEnabled(!ctx.headless);
    AdMediation::SetPolicy(ctx.headless ? cmd.ads.value_or(AdsPolicy::Complete) : cmd.ads);
    StoreReview::SetModalEnabled(!ctx.headless);
    // Sound is heard in the window; headless the null device records what would have played.
    Audio::Init();
    if (!ctx.headless) Audio::OpenDevice();
    if (cmd.seed) Random::InitState(*cmd.seed);
    if (cmd.clock) {
      Clock::Start(*cmd.clock);
      Log::Info("clock: starts at " + Clock::Format(*cmd.clock) + " and moves with the frames");
    }

    std::unique_ptr<SettingsStore> store = SettingsStore::Open(DataDir::File("settings.db"));
    PlayerPrefs::SetStore(store.get());
    for (const RemoteOverride& r : cmd.remotes) PublisherSdk::SetRemoteOverride(r.key, r.value);

    bool started = !hooks.start || hooks.start(ctx);
    // The game registers its developer options at start: only then can a name be checked.
    if (std::string unknown = UnknownDevOption(cmd.devOptions); started && !unknown.empty()) {
      std::fprintf(stderr, "atelier: %s\n\n%s", unknown.c_str(), CommandLine::Usage().c_str());
      exitCode = ExitCode::kBadArguments;
      started = false;
    }
    if (started && !cmd.script.empty() && !InputEvents::PlayScriptFile(cmd.script)) {
      std::fprintf(stderr, "atelier: --script: '%s' cannot be played (see the errors above)\n", cmd.script.c_str());
      exitCode = ExitCode::kBadArguments;
      started = false;
    }
    if (!started) {
      if (exitCode == ExitCode::kSuccess) exitCode = ExitCode::kCannotRun;
    } else {
      for (const std::string& option : cmd.devOptions) DevConsole::Run(option);
      // A window runs until it is closed (or for --frames); a headless run for a fixed count,
      // unless the autoplay bot plays: it ends the run itself.
      const bool endless = (!ctx.headless || cmd.autoplay) && !cmd.frames;
      const int frames = cmd.frames.value_or(kDefaultHeadlessFrames);
      for (int i = 0; (endless || i < frames) && !engine.quitRequested(); ++i) {
        frontEnd->PollEvents();
        if (engine.quitRequested()) break;
        engine.Step();
        if (hooks.afterFrame) hooks.afterFrame(ctx);
        frontEnd->Present();
      }
      if (hooks.finish) hooks.finish(ctx);
      exitCode = ctx.exitCode;
      // A script tap that found no object (or several) stopped the run; the log names the step.
      if (!InputEvents::scriptError().empty() && exitCode == ExitCode::kSuccess) exitCode = ExitCode::kPlayFailed;
      // A headless run always leaves its last frame behind (in the data directory unless told).
      std::string shot = cmd.screenshot;
      if (shot.empty() && ctx.headless) shot = DataDir::File("last-frame.png");
      if (!shot.empty()) {
        if (ctx.headless) {
          engine.RunPhase(FramePhase::Layout);  // what the last frame's end changed in the UI
          Rendering::RenderFrame();
        }
        if (frontEnd->SaveScreenshot(shot)) {
          if (ctx.headless) std::printf("atelier: wrote the last frame to %s\n", shot.c_str());
        } else if (exitCode == ExitCode::kSuccess) {
          exitCode = ExitCode::kCannotRun;
        }
      }
    }

    // The player closes the game.
    engine.ApplicationQuit();
    PlayerPrefs::Save();
    engine.Shutdown();
    PlayerPrefs::SetStore(nullptr);
    store.reset();
  }
  Log::CloseFile();
  return exitCode;
}

}  // namespace engine
