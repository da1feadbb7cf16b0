#pragma once
// A chat built in code, as the chat prefab lays it out: a canvas holding the chat (its group and
// its comment objects, each with a name and a text label) and two emoji emitters with particle
// systems; its four text resources written into the test's content folder.
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"
#include "game/screens/Chat.h"
#include "game/screens/ChatMessage.h"
#include "game/screens/EmojiEmitter.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

struct ChatOptions {
  int comments = 5;          // comment objects under the chat
  int inactiveComments = 0;  // of which the last ones start inactive
  int maxCount = 4;
  float appearance = 0.5f;
  float defaultInterval = 1.0f;
  float activeInterval = 0.25f;
  float activeDuration = 1.0f;
  float slide = 0.5f;  // each comment's animation
  float lineOffset = 60;
  engine::Vector2 start{-400, 0}, end{0, 0};
  // The resources' texts; a missing name list when `writeNames` is off.
  std::string names = "Ann\nBob\nCid\n";
  std::string positives = "P1\nP2\n";
  std::string neutrals = "N1\nN2\n";
  std::string negatives = "B1\nB2\n";
  bool writeNames = true;
  int systemsPerEmitter = 2;
  bool fitters = false;  // a content-size fitter on each comment
};

struct ChatRig {
  Chat* chat = nullptr;
  engine::CanvasGroup* group = nullptr;
  std::vector<ChatMessage*> comments;
  EmojiEmitter* positive = nullptr;
  EmojiEmitter* negative = nullptr;
  std::vector<engine::ParticleSystem*> positiveSystems, negativeSystems;

  // Particles alive on every system of an emitter.
  static int Particles(const std::vector<engine::ParticleSystem*>& systems);
  // Name labels of the comments shown, oldest first ("Ann:").
  std::vector<std::string> Names() const;
  // Text labels of the comments shown, oldest first.
  std::vector<std::string> Texts() const;
};

// Writes the resources and builds and awakens the chat (nothing has started yet).
ChatRig MakeChat(TestWorld& world, const scenetest::ContentFolder& content, const ChatOptions& options = {});

}  // namespace atelier::test
