#pragma once
// Developer console: named developer options (commands) that exist only in development builds.
// The game registers its options at start-up; the window reaches them from a key, the command line
// from --dev-option NAME.
#include <functional>
#include <string>
#include <vector>

namespace engine::DevConsole {

struct Command {
  std::string name;
  std::string description;
  std::function<void()> run;
};

// True in development builds; in a release build registering does nothing and Run refuses.
bool Available();
void Register(const std::string& name, const std::string& description, std::function<void()> run);
// Runs a command by name; false with an error in the log when unknown or unavailable.
bool Run(const std::string& name);
bool Has(const std::string& name);
std::vector<Command> Commands();
void Clear();

}  // namespace engine::DevConsole
