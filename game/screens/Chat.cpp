/*
 * Runs the comment stream and its mood. While the chat is visible, Update advances the spawn
 * clock; a spawn takes a comment object, gives it a drawn text and name, and moves the older
 * comments up a line. SetMessageType changes the mood and can start a burst, at whose end Update
 * returns to neutral. Comment objects move between _messagePool and _messages, which stays ordered
 * oldest first. Awake has to come before the first comment, since it fills the pool, seeds the
 * generator and reads the texts.
 */
#include "game/screens/Chat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/ChatTexts.h"
#include "game/screens/EmojiEmitter.h"

using MessageType = ChatMessage::MessageType;

ATELIER_REFLECT(Chat) {
  b.Field("_messageMaxCount", &Chat::_messageMaxCount)
      .Field("_appearanceDuration", &Chat::_appearanceDuration)
      .Field("_spawnDefaultInterval", &Chat::_spawnDefaultInterval)
      .Field("_spawnActiveInterval", &Chat::_spawnActiveInterval)
      .Field("_activeDuration", &Chat::_activeDuration)
      .Field("_emojiPositiveEmitter", &Chat::_emojiPositiveEmitter)
      .Field("_emojiNegativeEmitter", &Chat::_emojiNegativeEmitter);
}

// ---------------------------------------------------------------- [creation]

void Chat::Awake() {
  _group = GetComponent<engine::CanvasGroup>();
  _messages.clear();
  _messagePool.clear();
  for (ChatMessage* message : gameObject()->GetComponentsInChildren<ChatMessage>(true)) {
    // Pooling it would deactivate the chat's own object on the next line, and with it the chat.
    if (message->gameObject() == gameObject()) {
      engine::Log::Error("Chat \"" + gameObject()->name() +
                         "\": a ChatMessage on the chat's own object is not a comment; put comments on children");
      continue;
    }
    message->gameObject()->SetActive(false);
    _messagePool.emplace_back(message);
  }
  _messageType = MessageType::Neutral;
  const engine::Scene* scene = gameObject()->scene();
  _random.Seed(StreamSeed(s_runSeed, scene ? scene->name() : std::string()));
  ReadFiles();
}

int Chat::StreamSeed(int runSeed, const std::string& sceneName) {
  // FNV-1a over the name, mixed with the run's seed by a large odd multiplier.
  uint32_t hash = 2166136261u;
  // The unsigned char matters for names outside ASCII: a signed char would be sign-extended and
  // give another hash.
  for (unsigned char ch : sceneName) hash = (hash ^ ch) * 16777619u;
  // Multiplying by an odd number modulo 2^32 maps different seeds to different products, so two
  // run seeds never share a stream seed in the same scene. With run seed 0 the result is the plain
  // name hash.
  return static_cast<int>(hash ^ (static_cast<uint32_t>(runSeed) * 2654435761u));
}

void Chat::ReadFiles() {
  names = ChatTexts::Read(kNameFile);
  positives = ChatTexts::Read(kPositiveFile);
  neutrals = ChatTexts::Read(kNeutralFile);
  negatives = ChatTexts::Read(kNegativeFile);
}

// ---------------------------------------------------------------- [stream]

void Chat::Update() {
  // The clock stands still while the chat is hidden, so a spawn or burst requested then waits
  // until it is shown.
  if (!_active) return;
  const SpawnClock::Tick tick = _clock.Advance(engine::Time::deltaTime(), _spawnDefaultInterval, _spawnActiveInterval);
  // Comes before the burst's end is handled, so a comment spawned on that same tick still has the
  // burst's mood.
  if (tick.spawn) ShowMessage(_messageType);
  if (tick.burstEnded) {
    _messageType = MessageType::Neutral;
    if (EmojiEmitter* positive = _emojiPositiveEmitter.get()) positive->SetActive(true);
    if (EmojiEmitter* negative = _emojiNegativeEmitter.get()) negative->SetActive(false);
  }
}

const std::vector<std::string>& Chat::Texts(MessageType type) const {
  switch (type) {
    case MessageType::Positive:
      return positives;
    case MessageType::Negative:
      return negatives;
    case MessageType::Neutral:
      break;
  }
  return neutrals;
}

namespace {

// Uniform in [0, count) from `random`; 0 for a count below 2.
int Draw(engine::RandomState& random, int count) {
  // A count below 2 takes nothing from the generator and also avoids a modulo by zero.
  return count < 2 ? 0 : static_cast<int>(random.Next() % static_cast<uint32_t>(count));
}

}  // namespace

int Chat::NextNameIndex(int previous, int count, engine::RandomState& random) {
  if (count <= 0) return -1;
  if (count == 1) return 0;
  // There is no valid previous name to avoid, so the draw covers the whole list.
  if (previous < 0 || previous >= count) return Draw(random, count);
  // One of the count - 1 other names: the draw skips over the previous one.
  const int drawn = Draw(random, count - 1);
  // With previous 2 and count 5 the draw is 0 to 3: 0 and 1 stay, 2 and 3 become 3 and 4, and 2
  // cannot come up.
  return drawn >= previous ? drawn + 1 : drawn;
}

void Chat::ShowMessage(MessageType type) {
  const std::vector<std::string>& texts = Texts(type);
  // An empty list was reported when it was read: no comment then.
  if (names.empty() || texts.empty()) return;
  // Taken before the draws, so a chat without comment objects leaves its generator untouched. An
  // object reclaimed from _messages has also left that list before the loop below moves the others
  // up.
  ChatMessage* comment = TakeFromPool();
  if (!comment) return;
  // The text is drawn before the name; swapping the two draws would change the comments a given
  // seed produces.
  const std::string& text = texts[static_cast<size_t>(Draw(_random, static_cast<int>(texts.size())))];
  _oldMessageIndex = NextNameIndex(_oldMessageIndex, static_cast<int>(names.size()), _random);
  const std::string& name = names[static_cast<size_t>(_oldMessageIndex)];
  comment->Appear(name, text);
  engine::Log::Info("Chat comment: " + name + ": " + text);

  std::vector<engine::Ref<ChatMessage>> kept;
  kept.reserve(_messages.size() + 1);
  for (const engine::Ref<ChatMessage>& shown : _messages) {
    if (!shown) continue;
    if (shown->SwitchLine(_messageMaxCount))
      kept.push_back(shown);
    else
      _messagePool.push_back(shown);
  }
  kept.emplace_back(comment);
  _messages = std::move(kept);
}

// ---------------------------------------------------------------- [mood and visibility]

void Chat::SetMessageType(MessageType type) {
  _messageType = type;
  _clock.SpawnNow();
  if (type != MessageType::Neutral) _clock.StartBurst(_activeDuration);
  // Neutral shares the positive emitter: only Negative swaps the two.
  EmojiEmitter* mood = (type == MessageType::Negative ? _emojiNegativeEmitter : _emojiPositiveEmitter).get();
  EmojiEmitter* other = (type == MessageType::Negative ? _emojiPositiveEmitter : _emojiNegativeEmitter).get();
  if (mood) {
    mood->SetActive(_active);
    mood->Play();
  }
  // The comparison with `mood` covers both fields naming one emitter, which would otherwise be
  // switched off right after it was started.
  if (_active && other && other != mood) other->SetActive(false);
}

void Chat::SetVisivility(bool visible) {
  if (_active == visible) return;
  _active = visible;
  if (EmojiEmitter* positive = _emojiPositiveEmitter.get()) positive->SetActive(visible);
  if (!visible)
    if (EmojiEmitter* negative = _emojiNegativeEmitter.get()) negative->SetActive(false);
  // One fade at a time: a show during a hide's fade takes over from its alpha, and the comments
  // stay (only a hide that fades to the end clears them).
  StopRoutine(_fade);
  _fade = StartRoutine(Fade(visible ? 1.0f : 0.0f));
}

engine::Routine Chat::Fade(float target) {
  const float from = alpha();
  float t = 0;
  while (true) {
    t = AdvanceProgress(t, engine::Time::deltaTime(), _appearanceDuration);
    // Leaves before the Lerp, so the last value set is the exact target below and not an
    // interpolated one.
    if (t >= 1) break;
    if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(engine::Mathf::Lerp(from, target, t));
    co_await engine::NextFrame();
  }
  if (engine::CanvasGroup* group = _group.get()) group->SetAlpha(target);
  // The exact comparison holds because SetVisivility passes the literals 0 and 1. A fade stopped
  // halfway never gets here.
  if (target == 0) ClearMessages();
}

float Chat::alpha() const {
  if (const engine::CanvasGroup* group = _group.get()) return group->alpha();
  // Without a canvas group the visibility flag stands in for the alpha.
  return _active ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- [pool]

ChatMessage* Chat::TakeFromPool() {
  while (!_messagePool.empty()) {
    // Objects leave at the front and return at the back, so the pool is used in rotation; null
    // references are dropped on the way.
    engine::Ref<ChatMessage> free = _messagePool.front();
    _messagePool.pop_front();
    if (free) return free.get();
  }
  // All in use: the oldest comment is the one that leaves with this new one when the pool holds
  // _messageMaxCount objects; with fewer, comments leave before their last line.
  while (!_messages.empty()) {
    engine::Ref<ChatMessage> oldest = _messages.front();
    _messages.erase(_messages.begin());
    if (!oldest) continue;
    if (oldest->currentLine() + 1 < _messageMaxCount && !_warnedShortPool) {
      _warnedShortPool = true;
      engine::Log::Warning("Chat \"" + gameObject()->name() + "\": fewer comment objects than _messageMaxCount (" +
                           std::to_string(_messageMaxCount) + "): comments leave before their last line");
    }
    return oldest.get();
  }
  // Reached only when neither list holds a live object; ShowMessage then shows nothing.
  return nullptr;
}

// Returns comments directly, without SwitchLine, whatever line they are on. The last name index is
// kept, so the next comment still avoids that name.
void Chat::ClearMessages() {
  for (const engine::Ref<ChatMessage>& shown : _messages) {
    if (!shown) continue;
    shown->gameObject()->SetActive(false);
    _messagePool.push_back(shown);
  }
  _messages.clear();
  if (EmojiEmitter* positive = _emojiPositiveEmitter.get()) positive->ClearParticles();
  if (EmojiEmitter* negative = _emojiNegativeEmitter.get()) negative->ClearParticles();
}
