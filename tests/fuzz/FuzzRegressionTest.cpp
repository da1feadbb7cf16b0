// The fuzz targets (fuzz/FuzzTargets.h) in the normal build: every input they once failed on, kept
// under fuzz/regressions/<target>/, and every checked-in seed under fuzz/seeds/<target>/ is read
// again and must hold the target's properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {
namespace fs = std::filesystem;

// Replays every file under `folder`/<target>/ through its target; the number of files read.
int ReplayFolder(const std::string& folder) {
  int files = 0;
  std::error_code ec;
  for (const auto& sub : fs::directory_iterator(folder, ec)) {
    if (!sub.is_directory()) continue;
    const std::string name = sub.path().filename().string();
    const atelier::fuzz::Target* target = atelier::fuzz::FindTarget(name);
    EXPECT_NE(target, nullptr) << sub.path() << " names no fuzz target";
    if (!target) continue;
    std::vector<fs::path> inputs;
    for (const auto& f : fs::directory_iterator(sub.path()))
      if (f.is_regular_file()) inputs.push_back(f.path());
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs) {
      std::ifstream in(input, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(target->run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "") << input;
      ++files;
    }
  }
  return files;
}
}  // namespace

TEST(FuzzRegressions, EverySavedFailureReadsCleanly) {
  EXPECT_GT(ReplayFolder(ATELIER_FUZZ_DIR "/regressions"), 0);
}

TEST(FuzzRegressions, EveryCheckedInSeedReadsCleanly) {
  EXPECT_GT(ReplayFolder(ATELIER_FUZZ_DIR "/seeds"), 0);
}

TEST(FuzzRegressions, EveryTargetHasAProgramAndAName) {
  std::ifstream in(ATELIER_FUZZ_DIR "/CMakeLists.txt");
  const std::string cmake((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const atelier::fuzz::Target& t : atelier::fuzz::Targets()) {
    EXPECT_EQ(atelier::fuzz::FindTarget(t.name), &t);
    const bool listed = cmake.find(std::string(" ") + t.name + " ") != std::string::npos ||
                        cmake.find(std::string(" ") + t.name + ")") != std::string::npos;
    EXPECT_TRUE(listed) << t.name << " has no program in fuzz/CMakeLists.txt";
  }
}
