#pragma once
// The player's data directory: --data DIR, else $XDG_DATA_HOME/atelier, else ~/.local/share/atelier.
// It holds settings.db, analytics.jsonl, notifications.json and exported photos.
#include <string>

namespace engine::DataDir {
// Resolves the directory (explicit wins) without creating it.
std::string Resolve(const std::string& explicitDir);
// Creates the directory (and parents); false with an error in the log naming it.
bool Ensure(const std::string& dir);
// The data directory of this run (set by the application or the test world; the current engine's
// when it has one, else the process's; the default location when none was set).
const std::string& Current();
void SetCurrent(const std::string& dir);
// A file inside the current data directory.
std::string File(const std::string& name);
}  // namespace engine::DataDir
