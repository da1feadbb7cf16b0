/*
 * Builds and plays the failure screen as a chain of delayed fades. Entering FAILURE calls Show,
 * which restarts the animation list, then walks through the enabled groups while a running delay
 * pushes each later one back. The fades and the first shake go into showTweens, which
 * CompleteShowTweens finishes early; the score and reward counts run as routines beside them. A
 * continue request passes through ContinueAccepted before the base class acts on it.
 */
#include "game/views/CustomizableFailureView.h"

#include <string>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/framework/ActiveSwitch.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/HapticManager.h"
#include "game/state/GameManager.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/EndScreenAnimations.h"
#include "game/views/ViewReflection.h"

namespace BaseTemplate::UI {

using Behaviours::SetActive;
using engine::CanvasGroup;
using engine::Tween;

ATELIER_REFLECT(CustomizableFailureView) {
  using V = CustomizableFailureView;
  b.Field("_levelLabel", &V::_levelLabel)
      .Field("_levelCompletedPrefix", &V::_levelCompletedPrefix)
      .Field("_levelCompletedSufix", &V::_levelCompletedSufix)
      .Field("_showHeaderGroup", &V::_showHeaderGroup)
      .Field("_HeaderGroup", &V::_HeaderGroup)
      .Field("_headerGroupDelayBefore", &V::_headerGroupDelayBefore)
      .Field("_headerGroupApparitionDuration", &V::_headerGroupApparitionDuration)
      .Field("_failMessageImage", &V::_failMessageImage)
      .Field("_failWords", &V::_failWords)
      .Field("_emojiImage", &V::_emojiImage)
      .Field("_emojis", &V::_emojis)
      .Field("_continueButtonGroup", &V::_continueButtonGroup)
      .Field("_continueGroupDelayBefore", &V::_continueGroupDelayBefore)
      .Field("_continueGroupApparitionDuration", &V::_continueGroupApparitionDuration)
      .Field("_skipAnimationsCollider", &V::_skipAnimationsCollider)
      .Field("_showScoreGroup", &V::_showScoreGroup)
      .Field("_scoreGroup", &V::_scoreGroup)
      .Field("_scoreGroupDelayBefore", &V::_scoreGroupDelayBefore)
      .Field("_scoreGroupApparitionDuration", &V::_scoreGroupApparitionDuration)
      .Field("_scoreTexts", &V::_scoreTexts)
      .Field("_bestScoreText", &V::_bestScoreText)
      .Field("_bestScoreStamp", &V::_bestScoreStamp)
      .Field("_showRewardGroup", &V::_showRewardGroup)
      .Field("_RewardGroup", &V::_RewardGroup)
      .Field("_RewardGroupDelayBefore", &V::_RewardGroupDelayBefore)
      .Field("_RewardGroupApparitionDuration", &V::_RewardGroupApparitionDuration)
      .Field("_rewardText", &V::_rewardText)
      .Field("_coinsTranslateAnim", &V::_coinsTranslateAnim)
      .Field("_showRVGroup", &V::_showRVGroup)
      .Field("_RVGroup", &V::_RVGroup)
      .Field("_RVGroupDelayBefore", &V::_RVGroupDelayBefore)
      .Field("_RVGroupApparitionDuration", &V::_RVGroupApparitionDuration)
      .Field("_delayedRVGroup", &V::_delayedRVGroup)
      .Field("_delayedRV_Delay", &V::_delayedRV_Delay)
      .Method("CompleteShowTweens", &V::CompleteShowTweens)
      .Method("DisableSkipCollider", &V::DisableSkipCollider);
}

// Wraps the level into the list: level 7 with 3 entries gives 1, and level -1 gives (-1 + 3) % 3 =
// 2, since % keeps the sign in C++. An empty list gives -1, which callers must test before
// indexing.
int CustomizableFailureView::PickIndex(int level, int count) {
  if (count <= 0) return -1;
  return ((level % count) + count) % count;
}

// Nothing else sets the failure screen up (the UI manager has no slot for it): it starts hidden.
void CustomizableFailureView::Awake() {
  FailureView::Awake();
  Init();
  // The authored scales are kept once, before any animation. Reading them in Show could pick up a
  // scale left halfway through an earlier pop.
  if (engine::Image* image = _failMessageImage.get()) _failMessageScale = image->transform()->localScale();
  if (engine::GameObject* stamp = _bestScoreStamp.get()) _bestScoreStampScale = stamp->transform()->localScale();
}

void CustomizableFailureView::OnEnable() {
  // Paired with the removal in OnDisable: the event is static and the handler captures this, so
  // the subscription lasts only while the view is enabled.
  GlobalStateManager::OnGameStateChanged.Add(this, [this](Utils::GameState state) { HandleStateChanged(state); });
}

void CustomizableFailureView::OnDisable() { GlobalStateManager::OnGameStateChanged.Remove(this); }

void CustomizableFailureView::HandleStateChanged(Utils::GameState state) {
  if (state == Utils::GameState::FAILURE) Show(false);
}

void CustomizableFailureView::ChangeShowVariables(bool header, bool score, bool reward, bool rv) {
  _showHeaderGroup = header;
  _showScoreGroup = score;
  _showRewardGroup = reward;
  _showRVGroup = rv;
}

// ---------------------------------------------------------------- show

void CustomizableFailureView::Shake(float delay) {
  engine::Image* emoji = _emojiImage.get();
  if (!emoji) return;
  engine::Transform* t = emoji->transform();
  // Appends one round of shaking: five turns of 0.2 s that swing out and settle at 0, then a 1 s
  // hold, 2 s in all.
  auto legs = [t](engine::Sequence s) {
    for (float z : {10.0f, -10.0f, 7.0f, -7.0f, 0.0f}) s.Append(Tween::LocalRotate(t, {0, 0, z}, kShakeStep));
    s.AppendInterval(kShakeHold);
    return s;
  };
  // Copied to a local so that the completion callback does not read the view's field later.
  const float pause = _headerGroupDelayBefore;
  // The first round waits for the header's delay, and its completion starts an endless one. Each
  // endless round begins with the pause, so with the default 2 s it repeats every 4 s.
  engine::Sequence first = legs(engine::Sequence::Create().AppendInterval(delay)).SetTarget(t).OnComplete([t, legs, pause] {
    legs(engine::Sequence::Create().AppendInterval(pause)).SetLoops(-1).SetTarget(t);
  });
  // Only the first round is listed. The endless one has no end to jump to, so it stays out of
  // showTweens.
  showTweens.push_back(first);
}

void CustomizableFailureView::Show(bool _IsInstant) {
  EndScreen::RestartShow(showTweens, {_continueButtonGroup.get(), _HeaderGroup.get(), _scoreGroup.get(), _RewardGroup.get(),
                                       _RVGroup.get(), _delayedRVGroup.get()});
  GameManager* game = Manager();
  // Read once and used for the fail word, the emoji and the label, so all three agree. It is 0
  // when there is no game manager.
  const int level = game ? game->CurrentLevel() : 0;
  HapticManager::Play(engine::HapticPattern::Success);

  // Seconds from the start of the show, accumulated by the enabled groups. With the default delays
  // the header fades at 2, the score at 4 and the reward at 6; with the header off, the score
  // starts at 2.
  float delay = 0;
  if (_showHeaderGroup) {
    SetActive(_HeaderGroup, true);
    delay = _headerGroupDelayBefore;
    EndScreen::FadeIn(showTweens, _HeaderGroup.get(), delay, _headerGroupApparitionDuration);
    if (engine::Image* word = _failMessageImage.get()) {
      const int i = PickIndex(level, static_cast<int>(_failWords.size()));
      // With no words configured the image keeps the sprite it already has.
      if (i >= 0) word->SetSprite(_failWords[static_cast<size_t>(i)].get());
      engine::Transform* t = word->transform();
      const engine::Vector3 base = _failMessageScale;
      // The pop waits for the header's fade to begin, jumps to 1.2 times the authored size and
      // shrinks back in 0.3 s. The transform and scale are captured by value, so the callback does
      // not touch the view.
      showTweens.push_back(engine::Sequence::Create()
                               .AppendInterval(delay)
                               .AppendCallback([t, base] { t->SetLocalScale(base * 1.2f); })
                               .Append(Tween::Scale(t, base, 0.3f))
                               .SetTarget(t));
    }
    if (engine::Image* emoji = _emojiImage.get()) {
      const int i = PickIndex(level, static_cast<int>(_emojis.size()));
      if (i >= 0) emoji->SetSprite(_emojis[static_cast<size_t>(i)].get());
    }
    Shake(delay);
  }

  if (_showScoreGroup) {
    SetActive(_scoreGroup, true);
    delay += _scoreGroupDelayBefore;
    EndScreen::FadeIn(showTweens, _scoreGroup.get(), delay, _scoreGroupApparitionDuration);
    GameManager* scored = Manager();
    // The count gets the same delay as the fade, so both start from the same point of the show. It
    // runs as a routine and is not an entry of showTweens.
    StartRoutine(EndScreen::CountScore(_scoreTexts, _bestScoreText, _bestScoreStamp, _bestScoreStampScale,
                                       scored ? scored->Score() : 0, delay, kScoreCountSeconds));
  }

  if (_showRewardGroup) {
    SetActive(_RewardGroup, true);
    delay += _RewardGroupDelayBefore;
    EndScreen::FadeIn(showTweens, _RewardGroup.get(), delay, _RewardGroupApparitionDuration);
    // Like the score, the count shares its group's delay and runs outside showTweens.
    StartRoutine(EndScreen::CountAndCreditReward(_rewardText, _coinsTranslateAnim, delay, kRewardCountSeconds));
  }

  if (_showRVGroup) {
    SetActive(_RVGroup, true);
    // This group fades in at once, whatever the running delay; only the second one waits. With
    // header, score and reward on at their defaults, that one starts at 6 + 0.5 = 6.5 s.
    Tween rv = EndScreen::FadeIn(showTweens, _RVGroup.get(), 0, _RVGroupApparitionDuration);
    // The callback is attached only to a live tween. When it completes, the skip catcher is
    // switched off, even if later groups are still waiting.
    if (rv.IsActive()) rv.OnComplete([this] { DisableSkipCollider(); });
    EndScreen::FadeIn(showTweens, _delayedRVGroup.get(), delay + _delayedRV_Delay, _RVGroupApparitionDuration);
  } else {
    // The button appears without delay, but its presses are ignored until ContinueAccepted lets
    // them through. This branch runs only when the rewarded-video group is off.
    SetActive(_continueButtonGroup, true);
    Tween fade = EndScreen::FadeIn(showTweens, _continueButtonGroup.get(), 0, _continueGroupApparitionDuration);
    if (fade.IsActive()) fade.OnComplete([this] { DisableSkipCollider(); });
    SetActive(_RVGroup, false);
  }

  FailureView::Show(_IsInstant);
  // The level is 0-based, so level 4 reads "LEVEL 5 FAILED" with the default texts.
  if (engine::TextLabel* label = _levelLabel.get())
    label->SetText(_levelCompletedPrefix + std::to_string(level + 1) + _levelCompletedSufix);
}

void CustomizableFailureView::CompleteShowTweens() {
  // The catcher goes first, so it no longer covers the screen once the animations have been
  // finished.
  DisableSkipCollider();
  EndScreen::CompleteAll(showTweens);
}

void CustomizableFailureView::DisableSkipCollider() { SetActive(_skipAnimationsCollider, false); }

// ---------------------------------------------------------------- continue

bool CustomizableFailureView::ContinueAccepted() const {
  // Without the header there is nothing to wait for.
  if (!_showHeaderGroup) return true;
  // A header that is enabled but not assigned cannot fade in, so it does not block continuing.
  const CanvasGroup* header = _HeaderGroup.get();
  return !header || header->alpha() > kHeaderGateAlpha;
}

void CustomizableFailureView::OnContinueButton() {
  // An early request is dropped, not queued: the player has to press again once the header is
  // visible enough.
  if (!ContinueAccepted()) return;
  FailureView::OnContinueButton();
}

}  // namespace BaseTemplate::UI
