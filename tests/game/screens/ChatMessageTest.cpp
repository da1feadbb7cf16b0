// One comment line: its texts, the slide in from the start position along x only, the slides up
// line by line until it has lived its lines, the content-size fitting held back for the frame it
// appears in, and slides of no duration.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "tests/game/screens/ChatFixture.h"

namespace atelier::test {
namespace chat_line {

using engine::Vector2;

struct Line {
  explicit Line(ChatOptions o) : world(0.125f), content(world), rig(MakeChat(world, content, o)) {
    comment = rig.comments.front();
  }
  Vector2 at() const { return static_cast<engine::RectTransform*>(comment->transform())->anchoredPosition(); }
  // Positions after each of `frames` frames.
  std::vector<Vector2> Track(int frames) {
    std::vector<Vector2> out;
    for (int i = 0; i < frames; ++i) {
      world.Frame();
      out.push_back(at());
    }
    return out;
  }
  TestWorld world;
  scenetest::ContentFolder content;
  ChatRig rig;
  ChatMessage* comment = nullptr;
};

ChatOptions Slow() {
  ChatOptions o;
  o.start = {-400, 12};
  o.end = {0, 0};
  o.slide = 0.5f;  // four frames of an eighth of a second
  o.lineOffset = 60;
  o.fitters = true;
  return o;
}

TEST(ChatMessageLine, AppearsWithItsTextsAndSlidesInAlongXFromTheEndOfTheFrame) {
  Line l(Slow());
  l.comment->Appear("Ann", "Love it");
  EXPECT_TRUE(l.comment->gameObject()->activeSelf());
  EXPECT_EQ(l.comment->_name->text(), "Ann:");
  EXPECT_EQ(l.comment->_text->text(), "Love it");
  EXPECT_EQ(l.comment->currentLine(), 0);
  EXPECT_EQ(l.at(), Vector2(-400, 12));
  // The first step at the end of the next frame, a quarter of the way each frame; y stays at the
  // start's until the slide ends on the end position.
  EXPECT_EQ(l.Track(5), (std::vector<Vector2>{{-300, 12}, {-200, 12}, {-100, 12}, {0, 0}, {0, 0}}));
}

TEST(ChatMessageLine, TheFittingWaitsForTheEndOfTheFrameItAppearsIn) {
  Line l(Slow());
  auto* fitter = l.comment->GetComponent<engine::ContentSizeFitter>();
  ASSERT_NE(fitter, nullptr);
  l.comment->Appear("Ann", "Love it");
  EXPECT_FALSE(fitter->enabled());
  l.world.Frame();
  EXPECT_TRUE(fitter->enabled());
  // A newer comment before that end of frame puts the fitting back on too.
  l.comment->Appear("Bob", "Hi");
  l.comment->SwitchLine(4);
  EXPECT_TRUE(fitter->enabled());
}

TEST(ChatMessageLine, MovesUpALineForEachNewerCommentUntilItHasLivedItsLines) {
  Line l(Slow());
  l.comment->Appear("Ann", "Love it");
  l.Track(4);
  ASSERT_EQ(l.at(), Vector2(0, 0));
  ASSERT_TRUE(l.comment->SwitchLine(4));
  EXPECT_EQ(l.comment->currentLine(), 1);
  // Both axes linear from where it is to line 1, the first step at once.
  EXPECT_EQ(l.at(), Vector2(0, 15));
  EXPECT_EQ(l.Track(4), (std::vector<Vector2>{{0, 30}, {0, 45}, {0, 60}, {0, 60}}));
  // A switch in the middle of a slide starts from where the comment is.
  ASSERT_TRUE(l.comment->SwitchLine(4));
  l.world.Frame();
  ASSERT_TRUE(l.comment->SwitchLine(4));
  const Vector2 from = l.at();
  l.Track(3);
  EXPECT_EQ(l.at(), Vector2(0, 180));
  EXPECT_GT(from.y, 60.0f);
  EXPECT_LT(from.y, 180.0f);
  // The fourth newer comment: it leaves.
  EXPECT_FALSE(l.comment->SwitchLine(4));
  EXPECT_FALSE(l.comment->gameObject()->activeSelf());
}

TEST(ChatMessageLine, SlidesOfNoDurationApplyAtOnce) {
  ChatOptions o = Slow();
  o.slide = 0;
  Line l(o);
  l.comment->Appear("Ann", "Love it");
  EXPECT_EQ(l.at(), Vector2(0, 0));
  EXPECT_TRUE(l.comment->SwitchLine(3));
  EXPECT_EQ(l.at(), Vector2(0, 60));
  l.world.Frame();
  EXPECT_EQ(l.at(), Vector2(0, 60));
}

}  // namespace chat_line
}  // namespace atelier::test
