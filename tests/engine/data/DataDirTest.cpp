/*
 * Checks how the data directory is chosen, created and made current. The choice depends on
 * environment variables, so a scoped helper sets them and puts the old values back afterwards.
 * Creation and the current directory are tested inside a test world, which supplies a directory of
 * its own and a log to search.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/data/DataDir.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using atelier::test::TestWorld;

namespace {

// Sets (or clears) an environment variable for one scope.
class EnvVar {
 public:
  // Copies the old value, because the pointer from getenv may become invalid once the variable is
  // changed. Only the pointer to the name is kept, so the name must outlive the object; the
  // callers pass literals.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
  }
  // A variable that did not exist before is removed again and not left empty, so the absence of a
  // value is restored too.
  ~EnvVar() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace

TEST(DataDir, ResolvesExplicitThenXdgThenHome) {
  struct Case {
    const char* name;
    std::string explicitDir;
    std::optional<std::string> xdg;
    std::string expected;
  };
  const Case cases[] = {
      {"explicit wins", "/tmp/mine", "/xdg", "/tmp/mine"},
      {"xdg", "", "/xdg/data", "/xdg/data/atelier"},
      {"no xdg", "", std::nullopt, "/home/player/.local/share/atelier"},
      {"empty xdg", "", "", "/home/player/.local/share/atelier"},
      {"relative xdg ignored", "", "rel/data", "/home/player/.local/share/atelier"},
  };
  EnvVar home("HOME", "/home/player");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lives for one pass of the loop, so each case starts from the same environment. A case with
    // nullopt clears the variable, which differs from setting it to an empty string.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_EQ(DataDir::Resolve(c.explicitDir), c.expected);
  }
}

TEST(DataDir, EnsureCreatesTheDirectoryOrSaysWhyNot) {
  TestWorld world;
  const std::string nested = world.Path("a/b/c");
  EXPECT_TRUE(DataDir::Ensure(nested));
  EXPECT_TRUE(std::filesystem::is_directory(nested));
  EXPECT_TRUE(DataDir::Ensure(nested));  // already there
  // Makes a regular file, and no directory can be created below one. The temporary stream closes
  // at the end of the statement, so the file exists before Ensure runs.
  std::ofstream(world.Path("file")) << "x";
  const std::string blocked = world.Path("file/sub");
  EXPECT_FALSE(DataDir::Ensure(blocked));
  EXPECT_TRUE(world.log().Has(LogLevel::Error, blocked));
}

TEST(DataDir, TheTestWorldIsTheCurrentDataDirectory) {
  TestWorld world;
  EXPECT_EQ(DataDir::Current(), world.dir());
  EXPECT_EQ(DataDir::File("settings.db"), world.Path("settings.db"));
  EXPECT_EQ(world.store().path(), DataDir::File("settings.db"));
  // File builds its path from the current directory at each call, so the change shows in the next
  // one.
  DataDir::SetCurrent(world.Path("other"));
  EXPECT_EQ(DataDir::File("analytics.jsonl"), world.Path("other/analytics.jsonl"));
}
