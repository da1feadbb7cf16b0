// A file written atomically is whole under its name or absent: never a half-written file, never a
// temporary file left behind. A stream's rest is read whole, seekable or not.
#include "engine/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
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

namespace {
// A stream that cannot seek (a pipe's): every seek fails.
struct NoSeekBuf : std::stringbuf {
  using std::stringbuf::stringbuf;
  pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override { return pos_type(-1); }
  pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }
};
}  // namespace

TEST(Files, ReadsTheRestOfAStreamFromWhereItStands) {
  TestWorld world;
  std::string content(70000, '\0');
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  WriteFile(world.Path("mesh.glb"), content);
  auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };

  std::ifstream whole(world.Path("mesh.glb"), std::ios::binary);
  EXPECT_EQ(engine::Files::ReadRest(whole), bytes(content));
  std::ifstream part(world.Path("mesh.glb"), std::ios::binary);
  part.seekg(5);
  EXPECT_EQ(engine::Files::ReadRest(part), bytes(content.substr(5)));
  NoSeekBuf pipe(content);
  std::istream piped(&pipe);
  EXPECT_EQ(engine::Files::ReadRest(piped), bytes(content));
  std::ifstream empty(world.Path("none.glb"), std::ios::binary);
  EXPECT_TRUE(engine::Files::ReadRest(empty).empty());
}
