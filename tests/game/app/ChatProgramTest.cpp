// The chat of the whole program, as the bot plays the first level: it comes with the first
// "Perfect" and greets it with a burst of positive comments under ever-changing names; a run
// repeats its comments with its seed, and another seed shows others.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "game/screens/ChatTexts.h"
#include "tests/support/RunProgram.h"

namespace atelier::test {
namespace chat_program {

struct Comment {
  std::string name, text;
  bool operator==(const Comment&) const = default;
};

// The "Chat comment: name: text" lines of a run of the first level with `seed`.
std::vector<Comment> PlayFirstLevel(int seed) {
  TempDir d;
  const ProgramResult r = RunAtelier({"--headless", "--data", d.path, "--autoplay", "1", "--seed", std::to_string(seed)});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Tutorial 1 step 1 Adjust: Perfect"), std::string::npos) << r.output;
  std::vector<Comment> comments;
  std::istringstream lines(r.output);
  const std::string marker = "Chat comment: ";
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(marker);
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + marker.size());
    const size_t colon = rest.find(": ");
    if (colon == std::string::npos) continue;
    comments.push_back({rest.substr(0, colon), rest.substr(colon + 2)});
  }
  return comments;
}

std::vector<std::string> Entries(const std::string& resource) {
  return ChatTexts::Split(ReadFile(GameContentDir() + "/" + ChatTexts::ContentPath(resource)));
}

bool Holds(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

TEST(ChatProgram, ARunRepeatsItsCommentsWithItsSeedAndAnotherSeedShowsOthers) {
  const std::vector<Comment> first = PlayFirstLevel(7);
  ASSERT_GE(first.size(), 5u);
  EXPECT_EQ(PlayFirstLevel(7), first);
  EXPECT_NE(PlayFirstLevel(8), first);

  const std::vector<std::string> names = Entries("namelist");
  const std::vector<std::string> positives = Entries("FTPositive");
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(Holds(names, first[i].name)) << first[i].name;
    if (i > 0) {
      EXPECT_NE(first[i].name, first[i - 1].name) << "comments " << i - 1 << " and " << i;
    }
  }
  // The chat shows with the first objective done (a comment of the neutral stream at once), and the
  // rating a quarter second later brings the positive burst.
  size_t longestPositiveRun = 0, run = 0;
  for (const Comment& c : first) {
    run = Holds(positives, c.text) ? run + 1 : 0;
    longestPositiveRun = std::max(longestPositiveRun, run);
  }
  EXPECT_GE(longestPositiveRun, 3u);
}

}  // namespace chat_program
}  // namespace atelier::test
