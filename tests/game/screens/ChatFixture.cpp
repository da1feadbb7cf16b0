/*
 * Builds a working chat without a prefab and reads back what it shows. MakeChat writes the text
 * resources, assembles the objects while awakening is suspended, sets their fields from the
 * options and only then awakens the trees, so components first run with their settings and
 * references in place. The returned rig holds plain pointers to the parts, and its readers go
 * through the chat's current messages, so they follow the live state.
 */
#include "tests/game/screens/ChatFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace atelier::test {

int ChatRig::Particles(const std::vector<engine::ParticleSystem*>& systems) {
  int n = 0;
  for (const engine::ParticleSystem* s : systems) n += s->particleCount();
  return n;
}

std::vector<std::string> ChatRig::Names() const {
  std::vector<std::string> out;
  for (const engine::Ref<ChatMessage>& m : chat->messages()) out.push_back(m->_name->text());
  return out;
}

std::vector<std::string> ChatRig::Texts() const {
  std::vector<std::string> out;
  for (const engine::Ref<ChatMessage>& m : chat->messages()) out.push_back(m->_text->text());
  return out;
}

namespace {

// Appends the new particle systems to the caller's list, in creation order. Call it while
// awakening is suspended, since the fields are set after the components are added.
EmojiEmitter* MakeEmitter(TestWorld& world, const char* name, const ChatOptions& o,
                          std::vector<engine::ParticleSystem*>* systems) {
  engine::GameObject* go = world.Object(name);
  auto* emitter = go->AddComponent<EmojiEmitter>();
  emitter->_spawnDefaultInterval = 0.5f;
  emitter->_spawnActiveInterval = 0.125f;
  emitter->_activeDuration = 0.5f;
  for (int i = 0; i < o.systemsPerEmitter; ++i) {
    auto* ps = engine::GameObject::Create("Emoji " + std::to_string(i), go->transform())->AddComponent<engine::ParticleSystem>();
    ps->main().playOnAwake = false;
    // Ten seconds outlast a fade test's short run, so a particle count of zero after a hide comes
    // from clearing, not from expiry.
    ps->main().startLifetime = engine::ParticleRange(10.0f);
    // With emission and play on awake both off, a system gives no particles by itself.
    ps->emission().enabled = false;
    systems->push_back(ps);
  }
  return emitter;
}

}  // namespace

// The texts must be on disk before the awakening below, because the chat's lists are already
// filled when this returns.
ChatRig MakeChat(TestWorld& world, const scenetest::ContentFolder& content, const ChatOptions& o) {
  if (o.writeNames) content.Write("text/namelist.txt", o.names);
  content.Write("text/FTPositive.txt", o.positives);
  content.Write("text/FTNeutral.txt", o.neutrals);
  content.Write("text/FTNegative.txt", o.negatives);

  engine::Engine& e = world.engine();
  e.SuspendAwake();
  ChatRig rig;
  engine::GameObject* canvas = world.Object("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("Chat", canvas->transform());
  engine::EnsureRectTransform(go);
  rig.group = go->AddComponent<engine::CanvasGroup>();
  rig.group->SetAlpha(0);
  for (int i = 0; i < o.comments; ++i) {
    engine::GameObject* line = engine::GameObject::Create("Comment " + std::to_string(i), go->transform());
    engine::EnsureRectTransform(line);
    auto* comment = line->AddComponent<ChatMessage>();
    comment->_startPosition = o.start;
    comment->_endPosition = o.end;
    comment->_lineOffset = o.lineOffset;
    comment->_animationDuration = o.slide;
    comment->_name = engine::GameObject::Create("Name", line->transform())->AddComponent<engine::Text>();
    comment->_text = engine::GameObject::Create("Text", line->transform())->AddComponent<engine::Text>();
    if (o.fitters) line->AddComponent<engine::ContentSizeFitter>()->SetHorizontalFit(engine::FitMode::PreferredSize);
    // Counts from the end: with 5 comments and 2 inactive, indices 3 and 4 are switched off; with
    // 0 none is.
    if (i >= o.comments - o.inactiveComments) line->SetActive(false);
    rig.comments.push_back(comment);
  }
  rig.positive = MakeEmitter(world, "Positive emojis", o, &rig.positiveSystems);
  rig.negative = MakeEmitter(world, "Negative emojis", o, &rig.negativeSystems);
  rig.chat = go->AddComponent<Chat>();
  rig.chat->_messageMaxCount = o.maxCount;
  rig.chat->_appearanceDuration = o.appearance;
  rig.chat->_spawnDefaultInterval = o.defaultInterval;
  rig.chat->_spawnActiveInterval = o.activeInterval;
  rig.chat->_activeDuration = o.activeDuration;
  rig.chat->_emojiPositiveEmitter = rig.positive;
  rig.chat->_emojiNegativeEmitter = rig.negative;
  e.ResumeAwake();
  // The emitters are not children of the canvas, so each tree is awakened separately, the chat's
  // first.
  for (engine::GameObject* root : {canvas, rig.positive->gameObject(), rig.negative->gameObject()}) e.AwakeTree(root);
  return rig;
}

}  // namespace atelier::test
