#pragma once
// Runs the built game as a child process (tests of the whole program).
#include <string>
#include <vector>

namespace atelier::test {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Runs build/atelier with the arguments and waits for it.
ProgramResult RunAtelier(const std::vector<std::string>& args);
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& text);

}  // namespace atelier::test
