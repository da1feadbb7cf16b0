/*
 * Supplies the timed pieces that end screens combine: fades kept in a list owned by the caller,
 * and routines that wait, count labels up and then stamp or credit. Only FadeIn adds to that list,
 * so completing it leaves the counts and the stamp alone. The routines take their references by
 * value, because they go on after the caller has returned.
 */
#include "game/views/EndScreenAnimations.h"

#include <string>

#include "engine/core/Transform.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/persistent/SettingsKeys.h"
#include "game/state/GameManager.h"

namespace BaseTemplate::UI::EndScreen {

using engine::Tween;

void RestartShow(std::vector<Tween>& tweens, std::initializer_list<engine::CanvasGroup*> groups) {
  // Killing comes first, so no old fade can raise an alpha again after it is set to 0.
  for (Tween& tween : tweens) tween.Kill();
  tweens.clear();
  for (engine::CanvasGroup* group : groups)
    if (group) group->SetAlpha(0);
}

void CompleteAll(const std::vector<Tween>& tweens) {
  // Adding to the vector being looped over could invalidate its iterators. Tweens added by a
  // completion are not completed in this pass.
  std::vector<Tween> running = tweens;  // a completion may add to the list
  for (Tween& tween : running) tween.Complete();
}

Tween FadeIn(std::vector<Tween>& tweens, engine::CanvasGroup* group, float delay, float duration) {
  if (!group) return {};
  Tween fade = Tween::Fade(group, 1, duration).SetDelay(delay);
  tweens.push_back(fade);
  return fade;
}

engine::Routine CountLabels(std::vector<engine::Ref<engine::TextLabel>> labels, int value, float seconds) {
  // For value 200 over 0.9 s the labels show 0, 11, 22 and so on. With seconds at 0 the loop is
  // skipped, so nothing is divided by zero.
  for (float t = 0; t < seconds; t += kCountStep) {
    const std::string text = std::to_string(static_cast<int>(t / seconds * static_cast<float>(value)));
    for (auto& label : labels)
      if (label) label->SetText(text);
    co_await engine::Seconds(kCountStep);
  }
  // The last step stays short of the full value, so the exact number is written here.
  for (auto& label : labels)
    if (label) label->SetText(std::to_string(value));
}

engine::Routine CountScore(std::vector<engine::Ref<engine::TextLabel>> labels, engine::Ref<engine::TextLabel> best,
                           engine::Ref<engine::GameObject> stamp, engine::Vector3 stampScale, int score, float delay,
                           float seconds) {
  if (best) best->SetText("BEST SCORE: " + std::to_string(SettingsKeys::kHighscore.Get()));
  if (stamp) stamp->SetActive(false);
  co_await engine::Seconds(delay);
  co_await CountLabels(labels, score, seconds);
  co_await engine::Seconds(0.3f);
  // The stored high score is compared only now, so a new record must be saved before this point.
  // Equalling the old record also stamps.
  if (SettingsKeys::kHighscore.Get() == score) StampBestScore(stamp.get(), stampScale);
}

engine::Routine CountAndCreditReward(engine::Ref<engine::TextLabel> label, engine::Ref<CoinsTranslateAnim> burst,
                                     float delay, float seconds) {
  co_await engine::Seconds(delay);
  // Reward is read after the delay, so a value set during the wait still counts.
  GameManager* game = GameManager::Instance();
  const int reward = game ? game->Reward() : 0;
  std::vector<engine::Ref<engine::TextLabel>> labels(1, label);
  co_await CountLabels(labels, reward, seconds);
  if (CoinsTranslateAnim* coins = burst.get()) coins->PlayAnim(reward);
  co_await engine::Seconds(kCreditDelay);
  // The manager is fetched again because it may have gone during the waits.
  game = GameManager::Instance();
  if (game && reward != 0) game->SetCurrency(game->Currency() + reward);
}

void StampBestScore(engine::GameObject* stamp, engine::Vector3 base) {
  if (!stamp) return;
  stamp->SetActive(true);
  engine::Transform* t = stamp->transform();
  t->SetLocalScale(base * 1.3f);
  engine::Sequence::Create()
      .Append(Tween::Scale(t, base * 0.95f, 0.4f))
      .Append(Tween::Scale(t, base, 0.5f))
      .AppendCallback([t, base] {
        // The pulse is a sequence of its own because looping the outer one would replay the
        // entrance too.
        engine::Sequence::Create()
            .Append(Tween::Scale(t, base * 0.95f, 0.7f))
            .Append(Tween::Scale(t, base, 0.7f))
            .SetLoops(-1)
            .SetTarget(t);
      })
      .SetTarget(t);
}

}  // namespace BaseTemplate::UI::EndScreen
