#pragma once
// The built game: runs it as a child process (tests of the whole program) and names its content
// folder (tests of the game's own content).
#include <optional>
#include <string>
#include <vector>

namespace atelier::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs build/atelier with the arguments and waits for it; in `workingDir` when one is given.
ProgramResult RunAtelier(const std::vector<std::string>& args, const std::string& workingDir = {});
// Runs another program of the build (build/soak …) the same way.
ProgramResult RunProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& workingDir = {});
// The built game's content folder (build/content, beside the program).
std::string GameContentDir();
// Whether `text` (a program's output, a file) holds `fragment`.
bool Has(const std::string& text, const std::string& fragment);
std::string ReadFile(const std::string& path);
// The line the autoplay bot printed at the end of level `number` (1-based: "autoplay: level 2
// (index 1) …"), without its newline; empty when there is none.
std::string AutoplayLevelLine(const std::string& output, int number);
// Whether that line names `scene` with `steps` steps and the level ended in SUCCESS.
bool AutoplayLevelSucceeded(const std::string& output, int number, const std::string& scene, int steps);
// Integer stored under `key` in a settings.db, read as an outside tool would; -1 when absent.
int StoredInt(const std::string& db, const std::string& key);
// String stored under `key`; nothing when absent.
std::optional<std::string> StoredString(const std::string& db, const std::string& key);
// Stores an integer under `key` as an outside tool would (docs/settings-database.md), making the
// database and its table when they are not there yet; false when it cannot.
bool StoreInt(const std::string& db, const std::string& key, int value);
bool StoreString(const std::string& db, const std::string& key, const std::string& value);
// Every key of a settings.db, in key order.
std::vector<std::string> StoredKeys(const std::string& db);
// A fresh temporary directory removed when it goes out of scope.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path;
};
void WriteFile(const std::string& path, const std::string& text);
// Plays `script` (an input script's JSON) headless for `frames` frames on the data folder
// <dir>/data, the script kept as <dir>/script.json.
ProgramResult RunScripted(const TempDir& dir, const std::string& script, int frames);

}  // namespace atelier::test
