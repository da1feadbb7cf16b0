/*
 * Keeps one process-wide log state behind a mutex and fans each message out to stderr, an optional
 * file and the registered sinks. Info, Warning and Error all go through Write, which does the
 * output under the lock and then calls a copy of the sinks without it. LogCapture is such a sink:
 * it registers itself on construction, stores lines while alive and unregisters on destruction.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  bool echo = true;
  std::FILE* file = nullptr;
  int nextSink = 1;
  std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enum, which is then labelled as info.
  return "info";
}

namespace Log {

void Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::vector<std::pair<int, Sink>> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // A string_view need not end in a null character, so its length is passed through %.*s.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
    if (s.file) {
      std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), int(message.size()), message.data());
      // Flushing each line keeps it in the file even if the process dies right after.
      std::fflush(s.file);
    }
    sinks = s.sinks;
  }
  // The lock is released by now because the mutex is not recursive: a sink that logs, or adds or
  // removes sinks, would otherwise deadlock.
  for (auto& [id, sink] : sinks) sink(level, message);
}

void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }

bool OpenFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) {
    // Printed directly, since calling Error here would lock the mutex a second time. The file
    // stays null, so later writes just skip it.
    std::fprintf(stderr, "[error] cannot open log file '%s'\n", path.c_str());
    return false;
  }
  return true;
}

void CloseFile() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void SetEcho(bool on) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = on;
}

bool Echo() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.echo;
}

int AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Ids count up from 1 and are not reused after removal.
  int id = s.nextSink++;
  s.sinks.emplace_back(id, std::move(sink));
  return id;
}

void RemoveSink(int id) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [id](const auto& p) { return p.first == id; });
}

}  // namespace Log

LogCapture::LogCapture() {
  // The text is copied because the view is only good for the call. The lambda holds `this`, which
  // is why the class cannot be copied.
  sink_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

int LogCapture::Count(std::string_view fragment) const {
  int n = 0;
  for (const Line& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
  int n = 0;
  for (const Line& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

std::string LogCapture::Dump() const {
  std::string out;
  for (const Line& l : lines_) {
    out += "[";
    out += LogLevelName(l.level);
    out += "] ";
    out += l.text;
    out += "\n";
  }
  return out;
}

}  // namespace engine
