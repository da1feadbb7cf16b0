// A file written atomically is whole under its name or absent: never a half-written file, never a
// temporary file left behind.
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

using atelier::test::ReadFile;
using atelier::test::TestWorld;
using atelier::test::WriteFile;

TEST(Files, WritesTheBytesUnderTheNameAndLeavesNoTemporaryFile) {
  TestWorld world;
  const std::string path = world.Path("photo.jpg");
  WriteFile(path, "an older photo");
  const std::vector<std::uint8_t> bytes = {0xFF, 0xD8, 0xFF, 0x00, 0x42};
  std::string error;
  ASSERT_TRUE(engine::Files::WriteAtomically(path, bytes.data(), bytes.size(), &error)) << error;
  EXPECT_EQ(ReadFile(path), std::string(bytes.begin(), bytes.end()));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Files, AFileThatCannotBeWrittenIsAnErrorNamingIt) {
  TestWorld world;
  const std::string path = world.Path("no such folder/photo.jpg");
  const std::uint8_t byte = 1;
  std::string error;
  EXPECT_FALSE(engine::Files::WriteAtomically(path, &byte, 1, &error));
  EXPECT_EQ(error, "'" + path + "': cannot write the file");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
  // A folder in the way of the name: the temporary file is written, the rename fails and it goes.
  const std::string folder = world.Path("taken");
  std::filesystem::create_directories(folder + "/inside");
  EXPECT_FALSE(engine::Files::WriteAtomically(folder, &byte, 1, &error));
  EXPECT_EQ(error.rfind("'" + folder + "': cannot replace the file (", 0), 0u) << error;
  EXPECT_FALSE(std::filesystem::exists(folder + ".tmp"));
}
