#pragma once
// The readers of outside bytes that the fuzzers drive, one entry each. Every libFuzzer program
// (fuzz/FuzzMain.cpp) runs one entry; the regression test (tests/fuzz) feeds every saved case under
// fuzz/regressions/<name>/ to its entry in the normal build, so a fixed crash stays fixed.
//
// An entry reads the bytes the way the game does and then checks what must hold whatever the bytes
// (a failure is logged naming the file, what is read back is what was written). It returns the
// first property that does not hold, empty when all do; a crash or a sanitizer report is a failure
// by itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace atelier::fuzz {

struct Target {
  const char* name;   // the program fuzz_<name>, the folders <name>/ of corpora and regressions
  const char* reads;  // what the bytes stand for, in a few words
  std::string (*run)(const std::uint8_t* data, size_t size);
};

// The table of every target, in the order tools/fuzz runs them.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// Where the scene target finds the game's content: $ATELIER_FUZZ_CONTENT, else the content folder
// of the build that compiled this library.
std::string ContentFolder();

// Lets the targets keep files of the game's own content once read (meshes) for the rest of the
// process. The fuzz programs turn it on; the tests, which change such files, leave it off.
void KeepContentFiles();
bool ContentFilesKept();

}  // namespace atelier::fuzz
