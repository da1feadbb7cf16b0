#pragma once
// The publisher SDK, local implementation: Initialize() is followed a few frames later by the
// loaded notification (success, remote-configuration error code) and then the ready notification,
// all on the main thread. Remote integer and string values come from <data dir>/remote.json (an
// object of key → number or string) and from --remote KEY=VALUE (the command line wins). Level
// started, completed and failed notifications are recorded as analytics lines
// {"service":"publisher","event":"level_started"|"level_completed"|"level_failed","level":n}.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace engine {

class PublisherSdk {
 public:
  // Class-wide notifications.
  static Event<bool, int>& OnLoaded();  // success, remote-configuration error code (0 = none)
  static Event<>& OnReady();

  // Starts the SDK; loaded comes `loadedAfterFrames` frames later, ready two frames after that.
  static void Initialize();
  static bool IsInitialized();
  static bool IsReady();

  static int GetRemoteInt(const std::string& key, int defaultValue);
  static std::string GetRemoteString(const std::string& key, const std::string& defaultValue);
  static bool HasRemoteValue(const std::string& key);

  static void LevelStarted(int level, std::function<void()> onDone = nullptr);
  static void LevelCompleted(int level, std::function<void()> onDone = nullptr);
  static void LevelFailed(int level, std::function<void()> onDone = nullptr);

  // Remote values: the file is read at Initialize (or at once by LoadRemoteFile); overrides win.
  static bool LoadRemoteFile(const std::string& path);
  static void SetRemoteOverride(const std::string& key, const std::string& value);
  static void ClearRemoteValues();
  // Test hooks: how the SDK answers.
  static void SetLoadedResult(bool success, int errorCode);
  static void SetFramesUntilLoaded(int frames);
};

}  // namespace engine
