/*
 * Decides where the player's data lives and builds file paths inside that directory. Resolve
 * computes a location without touching the disk, and Ensure creates it. Current and SetCurrent
 * share the directory kept in the module's state, and File builds on whatever Current returns at
 * that moment.
 */
#include "engine/data/DataDir.h"

#include <pwd.h>     // Required for: getpwuid_r() when HOME is not set
#include <unistd.h>  // Required for: getuid()

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/internal/DataModule.h"

namespace engine::DataDir {

namespace {

// An empty HOME counts as unset; the user database is asked next, and the working directory is the
// last resort.
std::string HomeDir() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  // Backs the strings that pw points to, so it must live until pw_dir has been copied into the
  // result.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  // getpwuid_r also returns 0 when the user has no entry; found is then null.
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir) return found->pw_dir;
  return ".";
}

}  // namespace

std::string Resolve(const std::string& explicitDir) {
  if (!explicitDir.empty()) return explicitDir;
  // XDG: an empty or relative value is to be ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/atelier";
  return HomeDir() + "/.local/share/atelier";
}

bool Ensure(const std::string& dir) {
  std::error_code ec;
  if (std::filesystem::is_directory(dir, ec)) return true;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    Log::Error("data directory '" + dir + "' cannot be created: " +
               (ec ? ec.message() : std::string("a file of that name is in the way")));
    return false;
  }
  return true;
}

const std::string& Current() {
  data_internal::DataState* s = data_internal::EngineState();
  if (s && s->dataDirSet) return s->dataDir;
  data_internal::DataState& fallback = data_internal::Fallback();
  // Resolved on first use and then kept, so later changes to the environment have no effect on it.
  if (!fallback.dataDirSet) {
    fallback.dataDir = Resolve("");
    fallback.dataDirSet = true;
  }
  return fallback.dataDir;
}

void SetCurrent(const std::string& dir) {
  data_internal::DataState& s = data_internal::WritableState();
  s.dataDir = dir;
  s.dataDirSet = true;
}

std::string File(const std::string& name) {
  const std::string& dir = Current();
  // An empty directory yields the bare name, and an existing trailing slash is not doubled.
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace engine::DataDir
