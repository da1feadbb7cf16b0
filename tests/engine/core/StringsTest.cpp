// The shared string helpers: only ASCII letters change case, so file extensions and UTF-8 names
// compare as the game expects.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Strings.h"

namespace {

TEST(Strings, LowerChangesOnlyAsciiLetters) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"", ""},
      {".PNG", ".png"},
      {"Shoes_Red 2", "shoes_red 2"},
      {"already lower", "already lower"},
      {"@[`{", "@[`{"},                                // the neighbours of 'A'..'Z' and 'a'..'z'
      {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"},      // "Été" in UTF-8: its bytes above 127 stay
  };
  for (const Case& c : cases) EXPECT_EQ(engine::Lower(c.in), c.out) << "input \"" << c.in << "\"";
}

}  // namespace
