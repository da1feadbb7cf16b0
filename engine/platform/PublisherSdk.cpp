/*
 * Plays out the publisher SDK's start sequence, remote values and level events without a network.
 * Initialize arms a countdown, and the module's hook steps it down in each Input phase, raising
 * the loaded and then the ready notification. Remote reads share one lookup that loads remote.json
 * when nothing has been read yet and puts overrides before file values. The state is held by a
 * module of the current engine, so an engine must exist before these calls, while the two events
 * are static and outlive any one engine.
 */
#include "engine/platform/PublisherSdk.h"

#include <algorithm>
#include <charconv>  // Required for: std::from_chars (remote integers)
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataDir.h"
#include "engine/data/Json.h"
#include "engine/platform/internal/AnalyticsRecord.h"

namespace engine {

using OrderedJson = nlohmann::ordered_json;

namespace {

constexpr int kFramesFromLoadedToReady = 2;

// Per-engine state of the SDK; its frame hook delivers the notifications.
class PublisherModule : public EngineModule {
 public:
  bool initialized = false;
  bool ready = false;
  int loadedIn = 0;  // frames left until the loaded notification; 0 = none pending
  int readyIn = 0;   // frames left until the ready notification; 0 = none pending
  // The result reported by the loaded notification. It is kept between runs, so it applies to
  // later Initialize calls too until it is set again.
  bool loadedSuccess = true;
  int errorCode = 0;
  int framesUntilLoaded = 2;

  bool fileRead = false;  // remote.json (or another file) has been read, or values were cleared
  std::map<std::string, std::string> fileValues;
  std::map<std::string, std::string> overrides;

  // With framesUntilLoaded at 2, the first Input phase after Initialize counts 2 to 1, the second
  // reaches 0 and raises loaded, the third counts readyIn from 2 to 1, and the fourth raises
  // ready.
  void OnPhase(FramePhase phase) override {
    if (phase != FramePhase::Input) return;
    if (loadedIn > 0) {
      if (--loadedIn > 0) return;
      // Armed before the handlers run: if one calls Initialize, its reset of readyIn stands and
      // the sequence starts over cleanly.
      readyIn = kFramesFromLoadedToReady;
      bool success = loadedSuccess;
      int code = errorCode;
      Log::Info(std::string("Publisher SDK loaded (") + (success ? "success" : "failure") + ", error code " +
                std::to_string(code) + ")");
      PublisherSdk::OnLoaded().Invoke(success, code);
      // Leaves readyIn alone in this frame; counting it down at once would bring ready one frame
      // early.
      return;
    }
    if (readyIn > 0 && --readyIn == 0) {
      // Set before the notification, so a handler that asks IsReady() gets true.
      ready = true;
      Log::Info("Publisher SDK ready");
      PublisherSdk::OnReady().Invoke();
    }
  }
};

// There is nowhere to keep state without an engine, so this logs the reason and ends the process.
PublisherModule& PublisherState() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) {
    Log::Error("PublisherSdk used without an engine: create the engine before the SDK");
    std::abort();
  }
  return engine->Module<PublisherModule>();
}

// Reads `path` into the file values. Missing: no values, no message (no remote configuration).
bool ReadRemoteFile(PublisherModule& m, const std::string& path) {
  // Set before any check, so a missing or malformed file is not tried again at each lookup. The
  // old values go too, so none survive a failed read.
  m.fileRead = true;
  m.fileValues.clear();
  std::error_code ec;
  // With the error code, exists reports trouble as false instead of throwing, and the file then
  // counts as missing.
  if (path.empty() || !std::filesystem::exists(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // Tests the file stream, so a file that did not open stops here. An empty file passes and is
  // reported as malformed by the parser.
  if (!in) {
    Log::Error("remote values file '" + path + "' cannot be read; no remote values are used");
    return false;
  }
  OrderedJson json;
  try {
    json = OrderedJson::parse(text.str());
  } catch (const OrderedJson::parse_error& e) {
    Log::Error("remote values file '" + path + "' is malformed (" + e.what() + "); no remote values are used");
    return false;
  }
  if (!json.is_object()) {
    Log::Error("remote values file '" + path +
               "' is malformed: it must hold a JSON object of key to number or string; no remote values are used");
    return false;
  }
  for (const auto& [key, value] : json.items()) {
    // Numbers are kept as text as well, so one lookup serves both kinds. A value of another type,
    // such as true or null, is logged and skipped, and the rest of the file still counts.
    if (value.is_string()) m.fileValues[key] = value.get<std::string>();
    else if (value.is_number()) m.fileValues[key] = JsonUtility::Dump(value);
    else
      Log::Error("remote values file '" + path + "': $." + key + " is neither a number nor a string; ignored");
  }
  return true;
}

// An empty path stands for no data directory; ReadRemoteFile treats it as a missing file.
std::string DefaultRemoteFile() {
  if (DataDir::Current().empty()) return {};
  return DataDir::File("remote.json");
}

// Null means the key is in neither map. The pointer leads into the module's maps, so use or copy
// the text before values are reloaded, overridden or cleared.
const std::string* FindValue(const std::string& key) {
  PublisherModule& m = PublisherState();
  if (!m.fileRead) ReadRemoteFile(m, DefaultRemoteFile());
  if (auto it = m.overrides.find(key); it != m.overrides.end()) return &it->second;
  if (auto it = m.fileValues.find(key); it != m.fileValues.end()) return &it->second;
  return nullptr;
}

void RecordLevel(const char* event, int level, const std::function<void()>& onDone) {
  OrderedJson line = OrderedJson::object();
  line["service"] = "publisher";
  line["event"] = event;
  line["level"] = level;
  platform_internal::RecordAnalyticsLine("publisher", event, line);
  if (onDone) onDone();
}

}  // namespace

// Created on first use and shared by all engines, so handlers are not tied to the engine that was
// current when they subscribed.
Event<bool, int>& PublisherSdk::OnLoaded() {
  static Event<bool, int> event;
  return event;
}

Event<>& PublisherSdk::OnReady() {
  static Event<> event;
  return event;
}

void PublisherSdk::Initialize() {
  PublisherModule& m = PublisherState();
  m.initialized = true;
  m.ready = false;
  m.readyIn = 0;
  // At least 1, because 0 means that nothing is pending and the loaded notification would never
  // come.
  m.loadedIn = std::max(1, m.framesUntilLoaded);
  ReadRemoteFile(m, DefaultRemoteFile());
}

bool PublisherSdk::IsInitialized() { return PublisherState().initialized; }
bool PublisherSdk::IsReady() { return PublisherState().ready; }

// The whole text must be one integer that fits: "12" gives 12, while "12.5", "+3", " 3" and a
// number too large for int log a warning and give the default. A missing key gives the default
// silently.
int PublisherSdk::GetRemoteInt(const std::string& key, int defaultValue) {
  const std::string* text = FindValue(key);
  if (!text) return defaultValue;
  int value = 0;
  const char* begin = text->data();
  const char* end = begin + text->size();
  auto [ptr, ec] = std::from_chars(begin, end, value);
  if (ec != std::errc() || ptr != end) {
    Log::Warning("remote value \"" + key + "\" is not a whole number (\"" + *text + "\"); using the default " +
                 std::to_string(defaultValue));
    return defaultValue;
  }
  return value;
}

// A value that is present but empty is returned as it is; the default is for missing keys only.
std::string PublisherSdk::GetRemoteString(const std::string& key, const std::string& defaultValue) {
  const std::string* text = FindValue(key);
  return text ? *text : defaultValue;
}

bool PublisherSdk::HasRemoteValue(const std::string& key) { return FindValue(key) != nullptr; }

void PublisherSdk::LevelStarted(int level, std::function<void()> onDone) { RecordLevel("level_started", level, onDone); }
void PublisherSdk::LevelCompleted(int level, std::function<void()> onDone) {
  RecordLevel("level_completed", level, onDone);
}
void PublisherSdk::LevelFailed(int level, std::function<void()> onDone) { RecordLevel("level_failed", level, onDone); }

// The values last until the next Initialize, which reads remote.json over them.
bool PublisherSdk::LoadRemoteFile(const std::string& path) { return ReadRemoteFile(PublisherState(), path); }

void PublisherSdk::SetRemoteOverride(const std::string& key, const std::string& value) { PublisherState().overrides[key] = value; }

void PublisherSdk::ClearRemoteValues() {
  PublisherModule& m = PublisherState();
  m.fileValues.clear();
  m.overrides.clear();
  // Marks the file as read, or the next lookup would bring the values of remote.json back.
  m.fileRead = true;
}

// Read when the loaded notification is raised, so a call made during the countdown still changes
// its result.
void PublisherSdk::SetLoadedResult(bool success, int errorCode) {
  PublisherModule& m = PublisherState();
  m.loadedSuccess = success;
  m.errorCode = errorCode;
}

// Read by Initialize only; a countdown already running keeps its length.
void PublisherSdk::SetFramesUntilLoaded(int frames) { PublisherState().framesUntilLoaded = frames; }

}  // namespace engine
