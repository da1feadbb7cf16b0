/*
 * Keeps one process-wide list of named callbacks and runs them on request. Register fills the list
 * at run time, while the ATELIER_DEVELOPMENT macro decides at build time whether it and Run do
 * anything.
 */
#include "engine/app/DevConsole.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine::DevConsole {

namespace {
// Built on first use, so it exists however early the first call comes.
std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

bool Available() {
#ifdef ATELIER_DEVELOPMENT
  return true;
#else
  return false;
#endif
}

void Register(const std::string& name, const std::string& description, std::function<void()> run) {
  if (!Available()) return;
  auto& r = Registry();
  auto it = std::find_if(r.begin(), r.end(), [&](const Command& c) { return c.name == name; });
  // A repeated name replaces the earlier entry in place, which keeps names unique and the order
  // stable.
  if (it != r.end()) *it = {name, description, std::move(run)};
  else r.push_back({name, description, std::move(run)});
}

bool Has(const std::string& name) {
  auto& r = Registry();
  return std::any_of(r.begin(), r.end(), [&](const Command& c) { return c.name == name; });
}

bool Run(const std::string& name) {
  if (!Available()) {
    Log::Error("Developer option \"" + name + "\" refused: developer options exist only in development builds");
    return false;
  }
  for (const Command& c : Registry())
    if (c.name == name) {
      c.run();
      return true;
    }
  Log::Error("Unknown developer option \"" + name + "\"");
  return false;
}

// Returns a copy, so changing it leaves the registry untouched.
std::vector<Command> Commands() { return Registry(); }
void Clear() { Registry().clear(); }

}  // namespace engine::DevConsole
