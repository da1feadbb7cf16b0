// The chat's text resources: one entry a line, written on any system, with no empty entry; the
// file of a resource, and the error naming it when it cannot be read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/screens/ChatTexts.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {
namespace chat_texts {

using Lines = std::vector<std::string>;

TEST(ChatTextsSplit, OneEntryALineWithoutEmptyOnes) {
  struct Case {
    std::string text;
    Lines entries;
  };
  const Case cases[] = {
      {"", {}},
      {"\n\n", {}},
      {"Ann\nBob", {"Ann", "Bob"}},
      {"Ann\r\nBob\r\n", {"Ann", "Bob"}},
      {"\r\n \t\r\nAnn\n\n", {"Ann"}},
      {" so chic ", {" so chic "}},             // only whole blank lines go; an entry keeps its spaces
      {"a\rb\n", {"a\rb"}},                      // a carriage return inside a line stays
      {"\xEF\xBB\xBFMia\n", {"Mia"}},            // a byte order mark is not part of the first entry
      {"J\xC3\xA9r\xC3\xB4me\n", {"J\xC3\xA9r\xC3\xB4me"}},  // UTF-8 as it is
  };
  for (const Case& c : cases) EXPECT_EQ(ChatTexts::Split(c.text), c.entries) << '"' << c.text << '"';
}

TEST(ChatTextsRead, AResourceIsAFileOfTheContentFolderAndAMissingOneIsNamed) {
  TestWorld world;
  scenetest::ContentFolder content(world);
  EXPECT_EQ(ChatTexts::ContentPath("namelist"), "text/namelist.txt");
  content.Write("text/FTNeutral.txt", "Hi\r\nHello\r\n");
  EXPECT_EQ(ChatTexts::Read("FTNeutral"), (Lines{"Hi", "Hello"}));
  EXPECT_FALSE(world.log().Has(engine::LogLevel::Error, "Chat"));
  EXPECT_EQ(ChatTexts::Read("FTNowhere"), Lines{});
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, "text/FTNowhere.txt")) << world.log().Dump();
  content.Write("text/FTBlank.txt", "\r\n\r\n");
  EXPECT_EQ(ChatTexts::Read("FTBlank"), Lines{});
  EXPECT_TRUE(world.log().Has(engine::LogLevel::Error, "text/FTBlank.txt has no entries")) << world.log().Dump();
}

}  // namespace chat_texts
}  // namespace atelier::test
