#pragma once
// Engine log: info, warning and error lines to stderr, optionally a file, and any number of sinks
// (tests attach a LogCapture). Process-wide: the log outlives any engine instance.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);

namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

// Opens (appends to) a log file; false with an error on stderr when it cannot be opened.
bool OpenFile(const std::string& path);
void CloseFile();
// Turns the stderr echo on or off (tests keep it quiet).
void SetEcho(bool on);
bool Echo();

using Sink = std::function<void(LogLevel, std::string_view)>;
int AddSink(Sink sink);
void RemoveSink(int id);
}  // namespace Log

// Collects log lines while alive; tests assert on them.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  // Number of lines whose text contains the fragment (at the given level, or any level).
  int Count(std::string_view fragment) const;
  int Count(LogLevel level, std::string_view fragment) const;
  bool Has(std::string_view fragment) const { return Count(fragment) > 0; }
  bool Has(LogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }
  void Clear() { lines_.clear(); }
  std::string Dump() const;

 private:
  int sink_ = -1;
  std::vector<Line> lines_;
};

}  // namespace engine
