// The chat's rules: creation and its pool, the comment stream while shown, viewer names (never the
// same twice in a row, and sound with one name, a blank list or none), moods and their bursts,
// how long a comment lives, and the fades of the whole chat.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "tests/game/screens/ChatFixture.h"

namespace atelier::test {
namespace chat_rules {

using MessageType = ChatMessage::MessageType;

// Frames of a quarter second: every timer below lands on exact binary fractions.
constexpr float kFrame = 0.25f;

struct Stage {
  explicit Stage(const ChatOptions& options = {}) : world(kFrame), content(world), rig(MakeChat(world, content, options)) {}
  Chat* chat() const { return rig.chat; }
  // The viewer names of the "Chat comment: name: text" lines, in order.
  std::vector<std::string> LoggedNames() {
    std::vector<std::string> out;
    const std::string prefix = "Chat comment: ";
    for (const engine::LogCapture::Line& line : world.log().lines())
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text.substr(prefix.size(), line.text.find(':', prefix.size()) - prefix.size()));
    return out;
  }
  TestWorld world;
  scenetest::ContentFolder content;
  ChatRig rig;
};

std::string FirstLetter(const std::vector<std::string>& texts) { return texts.empty() ? "" : texts.back().substr(0, 1); }

// ---------------------------------------------------------------- creation and stream

TEST(ChatCreation, PoolsEveryCommentActiveOrNotAndStartsHiddenAndNeutral) {
  ChatOptions o;
  o.comments = 5;
  o.inactiveComments = 2;
  o.positives = "P1\r\nP2\r\n\r\nP3";
  Stage s(o);
  EXPECT_EQ(s.chat()->pooled(), 5u);
  for (ChatMessage* c : s.rig.comments) EXPECT_FALSE(c->gameObject()->activeSelf()) << c->gameObject()->name();
  EXPECT_TRUE(s.chat()->messages().empty());
  EXPECT_FALSE(s.chat()->active());
  EXPECT_EQ(s.chat()->messageType(), MessageType::Neutral);
  EXPECT_EQ(s.chat()->names, (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  EXPECT_EQ(s.chat()->positives, (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(s.chat()->negatives, (std::vector<std::string>{"B1", "B2"}));
}

TEST(ChatStream, ACommentEveryIntervalWhileShownNoneWhileHidden) {
  Stage s;
  s.world.Frames(8);
  EXPECT_TRUE(s.chat()->messages().empty()) << "hidden: no comment";
  s.chat()->SetVisivility(true);
  // The spawn timer starts at 0: a comment on the first frame, then one a second (4 frames).
  std::vector<size_t> shown;
  for (int i = 0; i < 9; ++i) {
    s.world.Frame();
    shown.push_back(s.chat()->messages().size());
  }
  EXPECT_EQ(shown, (std::vector<size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3}));
  EXPECT_EQ(s.LoggedNames().size(), 3u);
  EXPECT_EQ(FirstLetter(s.rig.Texts()), "N") << "neutral comments";
  EXPECT_EQ(s.chat()->pooled(), 2u);
}

// ---------------------------------------------------------------- names

TEST(ChatNames, ListsOfEverySizeGiveSoundNames) {
  struct Case {
    const char* label;
    std::string names;
    bool written;
    std::vector<std::string> shown;  // name labels of the four comments of 13 frames, oldest first
    bool error;
  };
  const std::vector<std::string> alternate = {"Bob:", "Ann:", "Bob:", "Ann:"};  // the first comment never takes the first name
  const Case cases[] = {
      {"two names take turns", "Ann\nBob\n", true, alternate, false},
      {"carriage returns are dropped", "Ann\r\nBob\r\n", true, alternate, false},
      {"blank lines are no names", "\n\nAnn\n  \n\nBob", true, alternate, false},
      {"one name repeats", "Solo\r\n", true, {"Solo:", "Solo:", "Solo:", "Solo:"}, false},
      {"a list of one blank line", "\n", true, {}, true},
      {"an empty list", "", true, {}, true},
      {"no list", "", false, {}, true},
  };
  for (const Case& c : cases) {
    ChatOptions o;
    o.names = c.names;
    o.writeNames = c.written;
    Stage s(o);
    s.chat()->SetVisivility(true);
    s.world.Frames(13);
    EXPECT_EQ(s.rig.Names(), c.shown) << c.label;
    EXPECT_EQ(s.world.log().Has(engine::LogLevel::Error, "text/namelist.txt"), c.error) << c.label << "\n" << s.world.log().Dump();
  }
}

TEST(ChatNames, SuccessiveCommentsNeverShareANameAndEveryNameComes) {
  ChatOptions o;
  o.names = "Ann\nBob\nCid\nDee\nEve\n";
  o.defaultInterval = 0;  // a comment every frame
  Stage s(o);
  s.chat()->SetVisivility(true);
  s.world.Frames(200);
  const std::vector<std::string> names = s.LoggedNames();
  ASSERT_EQ(names.size(), 200u);
  EXPECT_NE(names.front(), "Ann") << "never the first name first";
  for (size_t i = 1; i < names.size(); ++i) ASSERT_NE(names[i], names[i - 1]) << "comments " << i - 1 << " and " << i;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 5u);
}

TEST(ChatNames, TheNextNameIsDrawnUniformlyAmongTheOthers) {
  engine::RandomState random;
  random.Seed(11);
  constexpr int kCount = 4, kDraws = 4000;
  for (int previous = 0; previous < kCount; ++previous) {
    int hits[kCount] = {};
    for (int i = 0; i < kDraws; ++i) ++hits[Chat::NextNameIndex(previous, kCount, random)];
    EXPECT_EQ(hits[previous], 0);
    // Each of the three others about a third of the time.
    for (int other = 0; other < kCount; ++other)
      if (other != previous) {
        EXPECT_NEAR(hits[other], kDraws / 3, kDraws / 20) << previous << " -> " << other;
      }
  }
  // The edges: no names, one name, a previous index outside the list.
  EXPECT_EQ(Chat::NextNameIndex(0, 0, random), -1);
  EXPECT_EQ(Chat::NextNameIndex(0, 1, random), 0);
  EXPECT_EQ(Chat::NextNameIndex(3, 1, random), 0);
  for (int i = 0; i < 20; ++i) {
    const int next = Chat::NextNameIndex(7, 3, random);
    EXPECT_TRUE(next >= 0 && next < 3) << next;
  }
}

TEST(ChatNames, TheRunSeedAndTheSceneChooseTheStream) {
  EXPECT_EQ(Chat::StreamSeed(5, "Game 1"), Chat::StreamSeed(5, "Game 1"));
  EXPECT_NE(Chat::StreamSeed(5, "Game 1"), Chat::StreamSeed(6, "Game 1"));
  EXPECT_NE(Chat::StreamSeed(5, "Game 1"), Chat::StreamSeed(5, "Game 2"));
  // A chat leaves the game's own random sequence alone.
  ChatOptions o;
  o.defaultInterval = 0;
  Stage s(o);
  engine::Random::InitState(3);
  const uint32_t expected = [] {
    engine::RandomState r;
    r.Seed(3);
    return r.Next();
  }();
  s.chat()->SetVisivility(true);
  s.world.Frames(10);
  EXPECT_EQ(engine::Random::NextUInt(), expected);
}

// ---------------------------------------------------------------- moods

TEST(ChatMood, EachMoodItsCommentsAndItsEmojis) {
  struct Case {
    MessageType type;
    const char* letter;  // of the mood's texts
    bool burst;
    bool positiveOn, negativeOn;
    bool positiveBursts, negativeBursts;
  };
  const Case cases[] = {
      {MessageType::Positive, "P", true, true, false, true, false},
      {MessageType::Negative, "B", true, false, true, false, true},
      // A neutral mood plays the positive emojis' burst too, without a burst of comments.
      {MessageType::Neutral, "N", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    const int type = static_cast<int>(c.type);
    Stage s;
    s.chat()->SetVisivility(true);
    s.world.Frames(2);
    ASSERT_EQ(s.chat()->messages().size(), 1u);
    s.chat()->SetMessageType(c.type);
    s.world.Frame();
    ASSERT_EQ(s.chat()->messages().size(), 2u) << "a comment of the new mood on the next frame, mood " << type;
    EXPECT_EQ(FirstLetter(s.rig.Texts()), c.letter) << type;
    EXPECT_EQ(s.chat()->bursting(), c.burst) << type;
    EXPECT_EQ(s.rig.positive->active(), c.positiveOn) << type;
    EXPECT_EQ(s.rig.negative->active(), c.negativeOn) << type;
    EXPECT_EQ(s.rig.positive->bursting(), c.positiveBursts) << type;
    EXPECT_EQ(s.rig.negative->bursting(), c.negativeBursts) << type;
    // During a burst a comment comes every active interval (a frame), after it every second.
    s.world.Frame();
    EXPECT_EQ(s.chat()->messages().size(), c.burst ? 3u : 2u) << type;
  }
}

TEST(ChatMood, ABurstEndsWhenItsTimerReachesZeroLandingExactlyOnItToo) {
  struct Case {
    float duration;
    int frames;  // frames of a quarter second until the mood is neutral again
  };
  // 1 and 0.25 land exactly on 0 after 4 and 1 frames; 0.6 passes 0 in its third frame.
  const Case cases[] = {{1.0f, 4}, {0.25f, 1}, {0.6f, 3}, {0.1f, 1}};
  for (const Case& c : cases) {
    ChatOptions o;
    o.activeDuration = c.duration;
    Stage s(o);
    s.chat()->SetVisivility(true);
    s.world.Frame();
    s.chat()->SetMessageType(MessageType::Negative);
    s.world.Frames(c.frames - 1);
    EXPECT_EQ(s.chat()->messageType(), MessageType::Negative) << c.duration;
    s.world.Frame();
    EXPECT_EQ(s.chat()->messageType(), MessageType::Neutral) << c.duration;
    EXPECT_FALSE(s.chat()->bursting()) << c.duration;
    EXPECT_TRUE(s.rig.positive->active()) << c.duration;
    EXPECT_FALSE(s.rig.negative->active()) << c.duration;
    // One more comment at the burst's interval, neutral, then one a second again.
    const size_t logged = s.LoggedNames().size();
    s.world.Frame();
    EXPECT_EQ(s.LoggedNames().size(), logged + 1) << c.duration;
    EXPECT_EQ(FirstLetter(s.rig.Texts()), "N") << c.duration;
    s.world.Frames(3);
    EXPECT_EQ(s.LoggedNames().size(), logged + 1) << c.duration;
    s.world.Frame();
    EXPECT_EQ(s.LoggedNames().size(), logged + 2) << c.duration;
  }
}

TEST(ChatMood, ANewBurstBeforeTheEndStartsItsTimerOver) {
  Stage s;
  s.chat()->SetVisivility(true);
  s.chat()->SetMessageType(MessageType::Positive);
  s.world.Frames(3);
  s.chat()->SetMessageType(MessageType::Negative);
  s.world.Frames(3);
  EXPECT_EQ(s.chat()->messageType(), MessageType::Negative) << "a second after the first burst began";
  s.world.Frame();
  EXPECT_EQ(s.chat()->messageType(), MessageType::Neutral);
}

TEST(ChatMood, AMoodSetWhileHiddenWaitsForTheChat) {
  Stage s;
  s.chat()->SetMessageType(MessageType::Negative);
  EXPECT_FALSE(s.rig.negative->active()) << "the emitter takes the chat's hidden state";
  s.world.Frames(8);
  EXPECT_TRUE(s.chat()->messages().empty());
  s.chat()->SetVisivility(true);
  s.world.Frame();
  EXPECT_EQ(FirstLetter(s.rig.Texts()), "B");
  EXPECT_TRUE(s.rig.positive->active());
}

// ---------------------------------------------------------------- lines and the pool

TEST(ChatLines, ACommentLivesItsLinesThenGoesBackToThePool) {
  struct Case {
    int comments;
    int lives;      // lines the first comment is seen on
    bool warning;   // fewer comment objects than lines
  };
  // With as many objects as lines the oldest one is the one reused; with fewer, comments leave early.
  const Case cases[] = {{6, 4, false}, {4, 4, false}, {2, 2, true}};
  for (const Case& c : cases) {
    ChatOptions o;
    o.comments = c.comments;
    o.maxCount = 4;
    o.defaultInterval = 0;
    Stage s(o);
    const size_t objects = engine::FindObjectsOfType<ChatMessage>(true).size();
    s.chat()->SetVisivility(true);
    s.world.Frame();
    ASSERT_EQ(s.chat()->messages().size(), 1u);
    ChatMessage* first = s.chat()->messages().front().get();
    int lines = 1;
    while (lines < 10) {
      s.world.Frame();
      // Gone, or taken again for a newer comment (back on line 0).
      const auto& shown = s.chat()->messages();
      if (std::find(shown.begin(), shown.end(), engine::Ref<ChatMessage>(first)) == shown.end() ||
          first->currentLine() == 0)
        break;
      EXPECT_EQ(first->currentLine(), lines) << c.comments;
      ++lines;
    }
    EXPECT_EQ(lines, c.lives) << c.comments;
    EXPECT_LE(s.chat()->messages().size(), 4u);
    s.world.Frames(20);
    EXPECT_EQ(s.chat()->messages().size(), static_cast<size_t>(std::min(4, c.comments))) << c.comments;
    EXPECT_EQ(engine::FindObjectsOfType<ChatMessage>(true).size(), objects) << "nothing made or destroyed";
    EXPECT_EQ(s.world.log().Count(engine::LogLevel::Warning, "fewer comment objects"), c.warning ? 1 : 0) << c.comments;
  }
}

// ---------------------------------------------------------------- visibility and fades

TEST(ChatFade, ShowingAShownChatOrHidingAHiddenOneChangesNothing) {
  ChatOptions o;
  o.appearance = 1.0f;
  Stage s(o);
  s.world.Frame();
  s.rig.positive->SetActive(true);
  s.chat()->SetVisivility(false);
  EXPECT_TRUE(s.rig.positive->active()) << "the emitters are left alone";
  EXPECT_EQ(s.rig.group->alpha(), 0.0f);

  s.chat()->SetVisivility(true);
  s.world.Frame();
  ASSERT_FLOAT_EQ(s.rig.group->alpha(), 0.5f);
  s.rig.negative->SetActive(true);
  s.chat()->SetVisivility(true);
  EXPECT_TRUE(s.rig.negative->active());
  s.world.Frame();
  EXPECT_FLOAT_EQ(s.rig.group->alpha(), 0.75f) << "the fade goes on as it was";
}

TEST(ChatFade, AlphaMovesLinearlyAndTheCommentsAndEmojisGoAtTheEndOfAHide) {
  ChatOptions o;
  o.appearance = 1.0f;
  Stage s(o);
  s.world.Frame();  // the emitters start
  std::vector<float> alpha;
  s.chat()->SetVisivility(true);
  EXPECT_TRUE(s.rig.positive->active());
  alpha.push_back(s.rig.group->alpha());  // the first step comes with the call
  for (int i = 0; i < 4; ++i) {
    s.world.Frame();
    alpha.push_back(s.rig.group->alpha());
  }
  EXPECT_EQ(alpha, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f}));
  s.rig.positive->Play();
  s.world.Frames(4);
  ASSERT_GT(ChatRig::Particles(s.rig.positiveSystems), 0);
  ASSERT_FALSE(s.chat()->messages().empty());

  alpha.clear();
  s.chat()->SetVisivility(false);
  EXPECT_FALSE(s.rig.positive->active());
  EXPECT_FALSE(s.rig.negative->active());
  alpha.push_back(s.rig.group->alpha());
  for (int i = 0; i < 3; ++i) {
    s.world.Frame();
    alpha.push_back(s.rig.group->alpha());
    if (i < 2) {
      EXPECT_FALSE(s.chat()->messages().empty()) << "the comments stay while the chat fades";
    }
  }
  EXPECT_EQ(alpha, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  EXPECT_TRUE(s.chat()->messages().empty());
  EXPECT_EQ(s.chat()->pooled(), s.rig.comments.size());
  for (ChatMessage* c : s.rig.comments) EXPECT_FALSE(c->gameObject()->activeSelf());
  EXPECT_EQ(ChatRig::Particles(s.rig.positiveSystems), 0);
}

TEST(ChatFade, AShowDuringAHidesFadeKeepsTheComments) {
  ChatOptions o;
  o.appearance = 1.0f;
  Stage s(o);
  s.chat()->SetVisivility(true);
  s.world.Frames(6);
  ASSERT_EQ(s.chat()->messages().size(), 2u);
  const engine::Ref<ChatMessage> first = s.chat()->messages().front();
  s.chat()->SetVisivility(false);
  s.world.Frame();
  s.chat()->SetVisivility(true);  // from alpha 0.5 back up
  s.world.Frames(8);
  EXPECT_FLOAT_EQ(s.rig.group->alpha(), 1.0f);
  ASSERT_FALSE(s.chat()->messages().empty()) << "the hide's fade must not clear the shown chat";
  EXPECT_EQ(s.chat()->messages().front(), first);
  EXPECT_TRUE(first->gameObject()->activeSelf());
}

TEST(ChatFade, AFadeOfNoDurationAppliesAtOnce) {
  ChatOptions o;
  o.appearance = 0;
  Stage s(o);
  s.chat()->SetVisivility(true);
  EXPECT_EQ(s.rig.group->alpha(), 1.0f);
  s.world.Frames(2);
  ASSERT_FALSE(s.chat()->messages().empty());
  s.chat()->SetVisivility(false);
  EXPECT_EQ(s.rig.group->alpha(), 0.0f);
  EXPECT_TRUE(s.chat()->messages().empty());
}

}  // namespace chat_rules
}  // namespace atelier::test
