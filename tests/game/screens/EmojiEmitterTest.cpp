// An emoji emitter: one emoji a default interval while switched on (the first a default interval
// after its start), a burst at the active interval, the emojis taking turns among its pictures,
// and clearing.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/screens/ChatFixture.h"

namespace atelier::test {
namespace chat_emojis {

// The fixture's emitters: default interval 0.5 s, active 0.125 s, bursts of 0.5 s; frames of an
// eighth of a second.
struct Emojis {
  Emojis() : world(0.125f), content(world), rig(MakeChat(world, content)) {}
  // Frames (1-based) in which an emoji came, over `frames` frames.
  std::vector<int> EmittedIn(int frames) {
    std::vector<int> out;
    for (int i = 1; i <= frames; ++i) {
      const int before = ChatRig::Particles(rig.positiveSystems);
      world.Frame();
      if (ChatRig::Particles(rig.positiveSystems) > before) out.push_back(i);
    }
    return out;
  }
  TestWorld world;
  scenetest::ContentFolder content;
  ChatRig rig;
};

TEST(EmojiEmitterTiming, SwitchedOnOneEveryDefaultIntervalFromItsStart) {
  Emojis e;
  e.rig.positive->SetActive(true);
  EXPECT_EQ(e.EmittedIn(12), (std::vector<int>{4, 8, 12}));
  e.rig.positive->SetActive(false);
  EXPECT_EQ(e.EmittedIn(12), (std::vector<int>{}));
}

TEST(EmojiEmitterTiming, ABurstEmitsAtTheActiveIntervalUntilItEnds) {
  Emojis e;
  e.world.Frame();  // started
  e.rig.positive->SetActive(true);
  e.rig.positive->Play();
  EXPECT_TRUE(e.rig.positive->bursting());
  // The burst's four frames and the one its last interval leads to, then back to every 0.5 s.
  EXPECT_EQ(e.EmittedIn(13), (std::vector<int>{1, 2, 3, 4, 5, 9, 13}));
  EXPECT_FALSE(e.rig.positive->bursting());
  // Switched off, a burst emits nothing.
  e.rig.negative->Play();
  e.world.Frames(4);
  EXPECT_EQ(ChatRig::Particles(e.rig.negativeSystems), 0);
}

TEST(EmojiEmitterPictures, EmojisTakeTurnsAmongTheSystemsThatCanShowThem) {
  Emojis e;
  const std::vector<engine::ParticleSystem*>& systems = e.rig.positiveSystems;
  ASSERT_EQ(systems.size(), 2u);
  for (int i = 0; i < 3; ++i) e.rig.positive->Emit();
  EXPECT_EQ(systems[0]->particleCount(), 2);
  EXPECT_EQ(systems[1]->particleCount(), 1);
  systems[0]->gameObject()->SetActive(false);
  for (int i = 0; i < 3; ++i) e.rig.positive->Emit();
  EXPECT_EQ(systems[1]->particleCount(), 4) << "an inactive picture is passed over";
  e.rig.positive->ClearParticles();
  EXPECT_EQ(ChatRig::Particles(systems), 0);
}

}  // namespace chat_emojis
}  // namespace atelier::test
