#pragma once
// The application's command line (docs/command-line.md): every option in one table that both the
// parser and Usage() read. Parsing never exits or prints; the caller prints the error and the usage
// and exits with ExitCode::kBadArguments.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdMediation.h"  // Required for: AdsPolicy
#include "engine/platform/Clock.h"        // Required for: ClockTime

namespace engine {

namespace ExitCode {
constexpr int kSuccess = 0;
constexpr int kCannotRun = 1;       // the data folder, the content folder, a report, log or screenshot file
constexpr int kBadArguments = 2;    // printed with the usage
constexpr int kInvalidContent = 3;  // printed with every content error
// The run did not play as asked: a stuck autoplay bot, a script tap on a missing or ambiguous object.
constexpr int kPlayFailed = 3;
}  // namespace ExitCode

// How ads end (--ads): AdsPolicy of the ad mediation.
const char* AdsPolicyName(AdsPolicy policy);

struct RemoteOverride {
  std::string key;
  std::string value;
  bool operator==(const RemoteOverride&) const = default;
};

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

struct CommandLine {
  bool headless = false;                // --headless
  std::string dataDir;                  // --data DIR; empty: the default data directory
  std::string contentDir;               // --content DIR; empty: the built-in content folder
  std::optional<int> frames;            // --frames N (N >= 0): stop after N frames
  std::optional<int> autoplay;          // --autoplay LEVELS (>= 1)
  std::optional<int> seed;              // --seed N
  std::vector<RemoteOverride> remotes;  // --remote KEY=VALUE, in order (a later one wins)
  std::optional<AdsPolicy> ads;         // --ads POLICY
  std::string screenshot;               // --screenshot FILE
  std::optional<WindowSize> size;       // --size WxH
  std::string logFile;                  // --log-file FILE
  bool validate = false;                // --validate
  std::string script;                   // --script FILE
  std::string report;                   // --report FILE
  std::vector<std::string> devOptions;  // --dev-option NAME, in order
  std::optional<ClockTime> clock;       // --clock ISO-8601-TIME: the wall clock starts there
  bool help = false;                    // --help (wins over any error)

  // Empty when every argument was understood; otherwise names the argument at fault.
  std::string error;
  bool ok() const { return error.empty(); }

  // argv[0] is the program name.
  static CommandLine Parse(int argc, const char* const argv[]);
  // The arguments without the program name.
  static CommandLine Parse(const std::vector<std::string>& args);
  static std::string Usage(const std::string& program = "atelier");
};

}  // namespace engine
