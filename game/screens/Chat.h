#pragma once
// Chat: the live-stream chat beside the character. Comments under random viewer names appear at
// the bottom and move up line by line; emojis float up beside them. Its mood follows the play:
// after a good move the comments turn positive and come quicker for a while with a burst of
// positive emojis, after a wrong one they turn negative with negative emojis, otherwise they stay
// neutral. The character shows and hides the chat per step and sets its mood; the comment
// objects are pooled (none is made or destroyed after creation).
//
// Texts come from four resources of the content folder (ChatTexts): "namelist" (viewer names)
// and "FTPositive", "FTNeutral", "FTNegative" (comments per mood). Every comment shown is logged
// at info level ("Chat comment: name: text"), so a run's comments can be compared.
//
// The chat draws its texts and names from a generator of its own (the engine's xorshift128),
// seeded from the run's seed (`--seed`) and the scene's name: a run repeats with its seed, another
// seed gives other comments (the level's own random sequence is seeded per level by the leveling
// manager, whatever the seed), and the chat leaves the game's random sequence as it was.
//
// Sections: [creation] [stream] [mood and visibility] [pool]
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "game/screens/ChatMessage.h"
#include "game/screens/SpawnClock.h"

namespace engine {
class CanvasGroup;
}  // namespace engine
class EmojiEmitter;

class Chat : public engine::Component {
  ATELIER_OBJECT(Chat, engine::Component)
 public:
  using MessageType = ChatMessage::MessageType;

  static constexpr const char* kNameFile = "namelist";
  static constexpr const char* kPositiveFile = "FTPositive";
  static constexpr const char* kNeutralFile = "FTNeutral";
  static constexpr const char* kNegativeFile = "FTNegative";

  // Pools every comment object below it, neutral mood, reads the texts; finds its group.
  void Awake() override;
  void Update() override;

  // Shows (fading in, the positive emojis on) or hides (fading out, no emojis; the comments go
  // when the fade ends) the chat. Nothing happens when it already is so.
  void SetVisivility(bool visible);
  // A new mood: a comment of it on the next frame; Positive and Negative start a burst, with a
  // burst of the mood's emojis.
  void SetMessageType(MessageType type);

  // One comment of the type under a viewer name, the others one line up.
  void ShowMessage(MessageType type);
  // Every comment back to the pool, every emoji gone.
  void ClearMessages();
  // (Re)reads the four text resources.
  void ReadFiles();

  // The viewer name index after `previous` among `count` names: uniform over the names other than
  // `previous` with one draw of `random`; with one name, that name; -1 with none.
  static int NextNameIndex(int previous, int count, engine::RandomState& random);

  // The run's seed, which every chat created afterwards starts from (the program sets it from
  // `--seed`; 0 without).
  static void SetRunSeed(int seed) { s_runSeed = seed; }
  // The seed of a chat in the scene `sceneName` for the run's seed.
  static int StreamSeed(int runSeed, const std::string& sceneName);

  bool active() const { return _active; }
  MessageType messageType() const { return _messageType; }
  bool bursting() const { return _clock.bursting(); }
  float alpha() const;
  // The comments shown, oldest first.
  const std::vector<engine::Ref<ChatMessage>>& messages() const { return _messages; }
  size_t pooled() const { return _messagePool.size(); }

  std::vector<std::string> names, positives, neutrals, negatives;

  // ---- designer fields
  int _messageMaxCount = 5;         // lines a comment lives
  float _appearanceDuration = 0.3f;  // fade of the whole chat
  float _spawnDefaultInterval = 1.2f;
  float _spawnActiveInterval = 0.4f;
  float _activeDuration = 1.5f;  // a mood burst
  engine::Ref<EmojiEmitter> _emojiPositiveEmitter;
  engine::Ref<EmojiEmitter> _emojiNegativeEmitter;

 private:
  const std::vector<std::string>& Texts(MessageType type) const;
  ChatMessage* TakeFromPool();
  engine::Routine Fade(float target);

  static inline int s_runSeed = 0;

  bool _active = false;
  SpawnClock _clock;
  engine::RandomState _random;
  MessageType _messageType = MessageType::Neutral;
  int _oldMessageIndex = 0;
  std::vector<engine::Ref<ChatMessage>> _messages;
  std::deque<engine::Ref<ChatMessage>> _messagePool;
  engine::Ref<engine::CanvasGroup> _group;
  engine::RoutineHandle _fade;
  bool _warnedShortPool = false;
};
