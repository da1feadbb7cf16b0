#pragma once
// The application: reads the command line, opens the player's data (settings store, analytics),
// makes the engine, hands over to the game, runs the frame loop and quits the way a player closing
// the game would (OnApplicationQuit, the store saved). Shared by the window and headless runs.
#include <functional>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

namespace engine {

class Engine;

struct AppContext {
  const CommandLine& commandLine;
  std::string dataDir;
  std::string contentDir;
  bool headless = true;
  Engine* engine = nullptr;
  int exitCode = ExitCode::kSuccess;
};

// What the game plugs into the application.
struct GameHooks {
  // Registers the game's scenes and developer options and loads the first scene. False stops the
  // run with exit code 1.
  std::function<bool(AppContext&)> start;
  // After each frame (the autoplay bot, run summaries). Optional.
  std::function<void(AppContext&)> afterFrame;
  // Once the loop has ended, before the application quits. Optional.
  std::function<void(AppContext&)> finish;
  // The game's own checks of a content folder the engine found valid (--validate): one
  // "file: message" line per problem. Optional.
  std::function<std::vector<std::string>(const std::string& contentDir)> validate;
};

// Headless runs without --frames stop after this many frames (10 s of game time).
inline constexpr int kDefaultHeadlessFrames = 600;

int RunApplication(int argc, const char* const argv[], const GameHooks& hooks);

// The content folder beside the executable (build/content), or the one given.
std::string ResolveContentDir(const std::string& explicitDir, const char* argv0);

}  // namespace engine
