// The game's rules in `atelier --validate`: content that reads well but cannot be played.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/ContentDir.h"
#include "engine/scene/Validate.h"
#include "tests/support/TestWorld.h"

namespace {

// An output stream does not create missing folders, so they are made first. Binary mode writes the
// text byte for byte, and the temporary stream closes the file at the end of the statement, before
// validation reads it.
void Write(const std::string& file, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace

// The error must point at the offending object by its place in the file. "Light" comes first and
// "Character" second, hence the zero-based $.objects[1].
TEST(GameContentChecks, ALevelWithoutStepsIsAnErrorAtItsObject) {
  struct Case {
    const char* name;
    const char* steps;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"no steps", "[]",
       {"scenes/Level.scene.json: $.objects[1]: Character: the level has no steps (\"_gameplays\" is empty; a level "
        "needs at least its Accessory step)"}},
      {"one step", R"([{"action": "Accessory"}])", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    atelier::test::TestWorld w;
    const std::string dir = w.Path("content");
    Write(dir + "/build.json", R"(["scenes/Level.scene.json"])");
    Write(dir + "/scenes/Level.scene.json", std::string(R"({"objects": [{"name": "Light"}, {"name": "Character",
        "components": [{"type": "Character", "_gameplays": )") + c.steps + "}]}]}");
    // Compares the whole list, so the valid level must produce no error and the empty one exactly
    // one.
    EXPECT_EQ(engine::ValidateContent(dir), c.expected);
  }
}
