#pragma once
// The publisher SDK, local implementation. Initialize() is followed a few frames later (2 unless a
// test says otherwise) by the loaded notification (success, remote-configuration error code) and two
// frames after that by the ready notification; both are raised by the engine's frame loop at the
// start of a frame, on the main thread. Calling Initialize again (the boot scene entered again from
// the developer panel) runs the same sequence again.
//
// Remote values are text: they come from <data dir>/remote.json (an object of key → number or
// string) and from --remote KEY=VALUE overrides, which win. A malformed file is reported as an error
// naming it and gives no remote values. GetRemoteInt reads a value written as a whole number ("3" or
// 3); anything else gives the default.
//
// Level started, completed and failed notifications are recorded in the analytics record
// (engine/platform/Analytics.h) as {"service":"publisher","event":"level_started"|"level_completed"|
// "level_failed","level":n}; the completion callback is then called at once.
//
// State lives in the current engine; only the notifications are class-wide.
#include <functional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class PublisherSdk {
 public:
  // Class-wide notifications.
  static Event<bool, int>& OnLoaded();  // success, remote-configuration error code (0 = none)
  static Event<>& OnReady();

  // Starts the SDK (reads remote.json again); loaded comes SetFramesUntilLoaded frames later (at
  // least one), ready two frames after that.
  static void Initialize();
  static bool IsInitialized();
  static bool IsReady();

  static int GetRemoteInt(const std::string& key, int defaultValue);
  static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
  static bool HasRemoteValue(const std::string& key);

  static void LevelStarted(int level, std::function<void()> onDone = nullptr);
  static void LevelCompleted(int level, std::function<void()> onDone = nullptr);
  static void LevelFailed(int level, std::function<void()> onDone = nullptr);

  // Remote values: the data directory's remote.json is read at Initialize, or at the first remote
  // read before it. LoadRemoteFile reads another file at once, replacing the file values; false when
  // it is missing or malformed (no file values then). Overrides win over any file and survive reloads.
  static bool LoadRemoteFile(const std::string& path);
  static void SetRemoteOverride(const std::string& key, const std::string& value);
  // Forgets file values and overrides (the file is not read again until Initialize or LoadRemoteFile).
  static void ClearRemoteValues();

  // Test hooks: how the SDK answers the next Initialize.
  static void SetLoadedResult(bool success, int errorCode);
  static void SetFramesUntilLoaded(int frames);
};

}  // namespace engine
