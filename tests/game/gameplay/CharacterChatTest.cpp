// The character's calls of the chat: shown for the adjust and iron steps (on the very first level
// only once its first objective is done), hidden for resizing, the accessories, the end of the
// adjust garments and of the ironing and the ending; the mood after every result.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/game/gameplay/CharacterToolsFixture.h"
#include "tests/game/screens/ChatFixture.h"

namespace atelier::test {
namespace character_chat {

using engine::Vector3;
using MessageType = ChatMessage::MessageType;

// With no fade the group's alpha is exactly 1 or 0 one frame after a step change, so a test can
// compare it without a tolerance.
ChatOptions Quick() {
  ChatOptions o;
  o.appearance = 0;  // the visibility shows at once
  return o;
}

// Level 0 is the one on which the chat waits for the first objective, so tests that expect it
// right after the intro pass 1.
CharacterSceneOptions Level(int level, std::vector<GameplayAction> steps = {GameplayAction::Adjust, GameplayAction::Accessory}) {
  CharacterSceneOptions o;
  o.level = level;
  o.steps = std::move(steps);
  return o;
}

TEST(CharacterChat, ShownForAdjustAndIroningHiddenForResizeAccessoriesAndTheEnding) {
  // The intro leaves the index at 0, so the first three calls in the table below reach steps 1 to
  // 3 and the fourth makes it 4, past the last of the four steps, which starts the ending.
  CharacterScene s(Level(1, {GameplayAction::Adjust, GameplayAction::Resize, GameplayAction::Smooth, GameplayAction::Accessory}));
  ChatRig chat = MakeChat(s.world, s.content, Quick());
  s.world.Frame();
  EXPECT_FALSE(chat.chat->active()) << "the menu";
  s.PlayThroughIntro();
  EXPECT_TRUE(chat.chat->active()) << "Adjust";
  struct Step {
    const char* label;
    std::function<void(Character&)> act;
    bool shown;
  };
  // The rows share one scene and build on each other: each moves on from the step the row before
  // it left, so they can't be reordered or run alone.
  const Step steps[] = {
      {"Resize", [](Character& c) { c.HandleNextGameplay(); }, false},
      {"Smooth", [](Character& c) { c.HandleNextGameplay(); }, true},
      {"Accessory", [](Character& c) { c.HandleNextGameplay(); }, false},
      {"past the last step: the ending", [](Character& c) { c.HandleNextGameplay(); }, false},
  };
  for (const Step& step : steps) {
    step.act(*s.character);
    s.world.Frame();
    EXPECT_EQ(chat.chat->active(), step.shown) << step.label;
    EXPECT_EQ(chat.group->alpha(), step.shown ? 1.0f : 0.0f) << step.label;
  }
}

TEST(CharacterChat, TheEndingHidesAShownChat) {
  CharacterScene s(Level(1));
  ChatRig chat = MakeChat(s.world, s.content, Quick());
  s.world.Frame();
  s.PlayThroughIntro();
  ASSERT_TRUE(chat.chat->active());
  // Called straight from the Adjust step and checked with no frame in between, so the ending
  // itself has to hide the chat, not a later update.
  s.character->LaunchEnding();
  EXPECT_FALSE(chat.chat->active());
}

TEST(CharacterChat, OnTheVeryFirstLevelTheChatWaitsForTheFirstObjective) {
  CharacterScene s(Level(0));
  ChatRig chat = MakeChat(s.world, s.content, Quick());
  s.world.Frame();
  s.PlayThroughIntro();
  EXPECT_FALSE(chat.chat->active());
  // A first argument of 0 is a result too far off. It sets the mood even while the chat is hidden,
  // and the chat stays hidden because nothing is done yet.
  s.character->HandleAdjustObjectiveWrong(0, {});
  EXPECT_FALSE(chat.chat->active()) << "a wrong drop does not show it";
  EXPECT_EQ(chat.chat->messageType(), MessageType::Negative);
  s.character->HandleAdjustObjectiveDone({});
  EXPECT_TRUE(chat.chat->active()) << "the first objective done shows it at once";
  s.world.Seconds(0.3f);
  EXPECT_EQ(chat.chat->messageType(), MessageType::Positive);
  EXPECT_FALSE(chat.Texts().empty());
}

TEST(CharacterChat, EachAdjustResultSetsItsMood) {
  struct Case {
    const char* label;
    std::function<void(Character&)> act;
    float wait;
    MessageType mood;
  };
  // A wait of 0 reads the mood straight after the call, with no frame run. The two done rows stand
  // on either side of the quarter-second delay, at 0.2 s and 0.3 s; the almost row waits as well,
  // to show that no late mood follows.
  const Case cases[] = {
      {"too far", [](Character& c) { c.HandleAdjustObjectiveWrong(0, {}); }, 0, MessageType::Negative},
      {"almost", [](Character& c) { c.HandleAdjustObjectiveWrong(1, {}); }, 0.3f, MessageType::Neutral},
      {"done, before its rating", [](Character& c) { c.HandleAdjustObjectiveDone({}); }, 0.2f, MessageType::Neutral},
      {"done", [](Character& c) { c.HandleAdjustObjectiveDone({}); }, 0.3f, MessageType::Positive},
      {"forced wrong", [](Character& c) { c.ForceWrongAdjustModification(); }, 0, MessageType::Negative},
  };
  for (const Case& c : cases) {
    CharacterScene s(Level(1));
    ChatRig chat = MakeChat(s.world, s.content, Quick());
    s.world.Frame();
    s.PlayThroughIntro();
    c.act(*s.character);
    if (c.wait > 0) s.world.Seconds(c.wait);
    EXPECT_EQ(chat.chat->messageType(), c.mood) << c.label;
    EXPECT_EQ(chat.chat->bursting(), c.mood != MessageType::Neutral) << c.label;
  }
}

TEST(CharacterChat, TheLastAdjustGarmentDoneHidesTheChatBeforeTheCelebration) {
  CharacterScene s(Level(1));
  ChatRig chat = MakeChat(s.world, s.content, Quick());
  s.world.Frame();
  s.game->SetInterstitialsSetup(3);  // 3 s of celebration before the next step
  s.PlayThroughIntro();
  // This scene has no adjust garment, so one call counts as the last. The hide comes about half a
  // second later, between the checks at 0.4 s and 0.6 s. The 3 s celebration still holds back the
  // next step then, so the step change can't be what hides the chat.
  s.character->HandleAdjustObjectivesDone();
  s.world.Seconds(0.4f);
  EXPECT_TRUE(chat.chat->active());
  s.world.Seconds(0.2f);
  EXPECT_FALSE(chat.chat->active());
  EXPECT_EQ(s.character->gameplayIndex(), 0) << "still the Adjust step";
}

TEST(CharacterChat, IroningTurnsItPositiveAndTheLastGarmentHidesIt) {
  ToolsScene t;
  ChatRig chat = MakeChat(t.s.world, t.s.content, Quick());
  Character* c = t.s.character;
  t.s.world.Frame();
  t.EnterSmoothStep();
  ASSERT_TRUE(chat.chat->active());
  t.s.world.Seconds(0.6f);
  c->HandleSmoothDone(Vector3(0, 1, -3));
  EXPECT_EQ(chat.chat->messageType(), MessageType::Positive);
  t.s.world.Seconds(2.05f);
  EXPECT_TRUE(chat.chat->active()) << "a garment is left to iron";
  t.s.world.Seconds(0.6f);
  c->HandleSmoothDone(Vector3(0.5f, 1.2f, -3));
  // The same wait as after the first garment, where the chat stayed: the difference is that no
  // garment is left to iron now.
  t.s.world.Seconds(2.05f);
  EXPECT_FALSE(chat.chat->active());
}

}  // namespace character_chat
}  // namespace atelier::test
