/*
 * Drives the success screen from its first fade to the continue press. Show adds up the groups'
 * delays, keeps each fade in showTweens and starts the score and reward counts as routines with
 * timers of their own, which CompleteShowTweens does not shorten. The skip catcher stays until the
 * rewarded-video or continue fade ends, a wheel takes over, or the player uses it.
 * OnContinueButton first brings up the second panel if one is wanted, and after that passes to
 * SuccessView. Rewards reach the game manager's currency inside routines, a moment after the coins
 * fly.
 */
#include "game/views/CustomizableSuccesView.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "game/economy/CoinsTranslateAnim.h"
#include "game/framework/ActiveSwitch.h"
#include "game/persistent/SettingsKeys.h"
#include "game/screens/AlternativeSecondWinScreen.h"
#include "game/screens/RV_FortuneWheel.h"
#include "game/screens/WinScreenUnlock.h"
#include "game/services/HapticManager.h"
#include "game/views/EndScreenAnimations.h"
#include "game/state/GameManager.h"
#include "game/views/ViewReflection.h"

namespace BaseTemplate::UI {

using Behaviours::SetActive;
using engine::CanvasGroup;
using engine::Tween;

::engine::TypeDesc AtelierEnumDesc(CustomizableSuccesView::ScoreType*) {
  ::engine::TypeDesc d;
  d.name = "ScoreType";
  ::engine::EnumBuilder<CustomizableSuccesView::ScoreType> e(d);
  e.Value("Text", CustomizableSuccesView::ScoreType::Text).Value("Stars", CustomizableSuccesView::ScoreType::Stars);
  return d;
}

ATELIER_REFLECT(CustomizableSuccesView) {
  using V = CustomizableSuccesView;
  // Invoke, InvokeRepeating and CancelInvoke pass PlayParticles, Haptic and StarSound as strings,
  // which have to match the names registered here; rename them together.
  b.Field("_playParticles", &V::_playParticles)
      .Field("_particlesDelay", &V::_particlesDelay)
      .Field("_winParticles", &V::_winParticles)
      .Field("_levelCompletedLabel", &V::_levelCompletedLabel)
      .Field("_levelCompletedPrefix", &V::_levelCompletedPrefix)
      .Field("_levelCompletedSufix", &V::_levelCompletedSufix)
      .Field("_continueButtonGroup", &V::_continueButtonGroup)
      .Field("_continueGroupDelayBefore", &V::_continueGroupDelayBefore)
      .Field("_continueGroupApparitionDuration", &V::_continueGroupApparitionDuration)
      .Field("_skipAnimationsCollider", &V::_skipAnimationsCollider)
      .Field("_showSecondPanel", &V::_showSecondPanel)
      .Field("_firstPanelGroup", &V::_firstPanelGroup)
      .Field("_secondPanelGroup", &V::_secondPanelGroup)
      .Field("_winScreenUnlock", &V::_winScreenUnlock)
      .Field("_delayedRVGroup_panel2", &V::_delayedRVGroup_panel2)
      .Field("_delayedRV_Delay_panel2", &V::_delayedRV_Delay_panel2)
      .Field("_haloObject", &V::_haloObject)
      .Field("_showScoreGroup", &V::_showScoreGroup)
      .Field("_scoreGroup", &V::_scoreGroup)
      .Field("_scoreType", &V::_scoreType)
      .Field("_scoreGroupDelayBefore", &V::_scoreGroupDelayBefore)
      .Field("_scoreGroupApparitionDuration", &V::_scoreGroupApparitionDuration)
      .Field("_scoreTextModule", &V::_scoreTextModule)
      .Field("_scoreTexts", &V::_scoreTexts)
      .Field("_bestScoreText", &V::_bestScoreText)
      .Field("_bestScoreStamp", &V::_bestScoreStamp)
      .Field("_scoreStarsModule", &V::_scoreStarsModule)
      .Field("_stars", &V::_stars)
      .Field("_startSound", &V::_startSound)
      .Field("_showMessageGroup", &V::_showMessageGroup)
      .Field("_triggerNiceWordsFromCode", &V::_triggerNiceWordsFromCode)
      .Field("_messageGroup", &V::_messageGroup)
      .Field("_messageGroupDelayBefore", &V::_messageGroupDelayBefore)
      .Field("_messageGroupApparitionDuration", &V::_messageGroupApparitionDuration)
      .Field("_niceMessageImage", &V::_niceMessageImage)
      .Field("_victoryImage", &V::_victoryImage)
      .Field("_niceWords", &V::_niceWords)
      .Field("_showRewardGroup", &V::_showRewardGroup)
      .Field("_showFortuneWheel", &V::_showFortuneWheel)
      .Field("_RewardGroup", &V::_RewardGroup)
      .Field("_RewardGroupDelayBefore", &V::_RewardGroupDelayBefore)
      .Field("_RewardGroupApparitionDuration", &V::_RewardGroupApparitionDuration)
      .Field("_rewardText", &V::_rewardText)
      .Field("_regularRewardGroup", &V::_regularRewardGroup)
      .Field("_fortuneWheel", &V::_fortuneWheel)
      .Field("_coinsTranslateAnim", &V::_coinsTranslateAnim)
      .Field("_regularCoinsTranslateAnim", &V::_regularCoinsTranslateAnim)
      .Field("_rvCoinsTranslateAnim", &V::_rvCoinsTranslateAnim)
      .Field("_showRVGroup", &V::_showRVGroup)
      .Field("_RVGroup", &V::_RVGroup)
      .Field("_RVGroupDelayBefore", &V::_RVGroupDelayBefore)
      .Field("_RVGroupApparitionDuration", &V::_RVGroupApparitionDuration)
      .Field("_delayedRVGroup", &V::_delayedRVGroup)
      .Field("_delayedRV_Delay", &V::_delayedRV_Delay)
      .Method("CompleteShowTweens", &V::CompleteShowTweens)
      .Method("DisableSkipCollider", &V::DisableSkipCollider)
      .Method("ShowNiceWords", &V::ShowNiceWords)
      .Method("PlayParticles", &V::PlayParticles)
      .Method("Haptic", &V::Haptic)
      .Method("StarSound", &V::StarSound);
}

namespace {

void SetGroupAlpha(const engine::Ref<CanvasGroup>& group, float alpha) {
  if (CanvasGroup* g = group.get()) g->SetAlpha(alpha);
}

}  // namespace

// ---------------------------------------------------------------- [set-up]

void CustomizableSuccesView::Awake() {
  SuccessView::Awake();
  if (engine::Image* image = _niceMessageImage.get()) {
    // The resting scale is read once, before any pop has run. Read at show time, it could be a
    // value from the middle of a pop, and repeated shows would drift in size.
    _niceMessageScale = image->transform()->localScale();
    // Words chosen by code start from an empty image.
    if (_triggerNiceWordsFromCode) image->SetSprite(nullptr);
  }
  if (engine::GameObject* stamp = _bestScoreStamp.get()) _bestScoreStampScale = stamp->transform()->localScale();
}

// Only stores the choices, and Show reads them to build its timeline, so call this before Show.
// The message flag also decides at once whether OnContinueButton waits for the message group.
void CustomizableSuccesView::ChangeShowVariables(bool message, bool score, bool reward, bool rv, ScoreType scoreT) {
  _showMessageGroup = message;
  _showScoreGroup = score;
  _showRewardGroup = reward;
  _showRVGroup = rv;
  _scoreType = scoreT;
}

// Set the screen before Show: with no unlock object left and no offer, Show clears
// _showSecondPanel, and a screen given later would not turn it back on.
void CustomizableSuccesView::UseAlternativeSecondScreen(AlternativeSecondWinScreen* screen) {
  _alternativeSecondWinScreen.Reset(screen);
}

// The offer is asked for again on each call, so the answer in ShowSecondPanel can differ from the
// one Show got.
AlternativeSecondWinScreen* CustomizableSuccesView::OfferedAlternative() const {
  AlternativeSecondWinScreen* alternative = _alternativeSecondWinScreen.get();
  return alternative && alternative->IsOfferedNow() ? alternative : nullptr;
}

int CustomizableSuccesView::NextUnlockIndex() const {
  WinScreenUnlock* unlock = _winScreenUnlock.get();
  return unlock ? unlock->GetNextObjectIndex() : -1;
}

// ---------------------------------------------------------------- [show]

Tween CustomizableSuccesView::FadeIn(CanvasGroup* group, float delay, float duration) {
  return EndScreen::FadeIn(showTweens, group, delay, duration);
}

void CustomizableSuccesView::ScaleNiceMessage(float delay) {
  engine::Image* image = _niceMessageImage.get();
  if (!image) return;
  engine::Transform* t = image->transform();
  const engine::Vector3 base = _niceMessageScale;
  // After the delay the image jumps to 1.2 times its resting scale, shrinks to 0.95 in 0.3 s and
  // settles at 1 in another 0.15 s. The sequence goes into showTweens, so skipping also ends the
  // pop.
  engine::Sequence pop = engine::Sequence::Create()
                             .AppendInterval(delay)
                             .AppendCallback([t, base] { t->SetLocalScale(base * 1.2f); })
                             .Append(Tween::Scale(t, base * 0.95f, 0.3f))
                             .Append(Tween::Scale(t, base, 0.15f))
                             .SetTarget(t);
  showTweens.push_back(pop);
}

void CustomizableSuccesView::Show(bool _IsInstant) {
  // Old fades must stop before new ones are added, or both would write the same alpha. A message
  // group at alpha 0 also keeps OnContinueButton from leaving until its fade is nearly done.
  EndScreen::RestartShow(showTweens, {_continueButtonGroup.get(), _messageGroup.get(), _scoreGroup.get(), _RewardGroup.get(),
                                       _RVGroup.get(), _delayedRVGroup.get()});
  if (!OfferedAlternative() && NextUnlockIndex() == -1) _showSecondPanel = false;
  HapticManager::Play(engine::HapticPattern::Success);

  // Delays are counted from the start of Show and add up over the groups in use. With the defaults
  // and all groups on, score starts at 2 s, message at 4 s, reward at 6 s, rewarded video at 8 s
  // and its delayed group at 8.5 s. A group that is off adds nothing, so later ones move forward.
  float delay = 0;
  if (_showScoreGroup) {
    SetActive(_scoreGroup, true);
    delay = _scoreGroupDelayBefore;
    FadeIn(_scoreGroup.get(), delay, _scoreGroupApparitionDuration);
  } else {
    SetActive(_scoreGroup, false);
  }

  if (_showMessageGroup) {
    SetActive(_messageGroup, true);
    delay += _messageGroupDelayBefore;
    FadeIn(_messageGroup.get(), delay, _messageGroupApparitionDuration);
    ScaleNiceMessage(delay);
    // The victory image only appears when no score group is shown with the message.
    if (engine::Image* victory = _victoryImage.get()) victory->SetEnabled(!_showScoreGroup);
  }

  if (_showRewardGroup) {
    SetActive(_RewardGroup, true);
    delay += _RewardGroupDelayBefore;
    FadeIn(_RewardGroup.get(), delay, _RewardGroupApparitionDuration);
    // With the wheel nothing is credited here; the amount depends on the button and goes through
    // GetFortuneWheelButtonsReward. The regular reward counts and credits itself, starting
    // together with its group's fade.
    if (_showFortuneWheel) {
      SetActive(_fortuneWheel, true);
      SetActive(_regularRewardGroup, false);
      if (RV_FortuneWheel* wheel = _fortuneWheel.get()) wheel->Init();
    } else {
      SetActive(_fortuneWheel, false);
      SetActive(_regularRewardGroup, true);
      PlayRewardAnimationWithDelay(delay);
    }
  } else {
    SetActive(_RewardGroup, false);
  }

  if (_showRVGroup) {
    SetActive(_RVGroup, true);
    const float rvDelay = delay + _RVGroupDelayBefore;
    Tween rv = FadeIn(_RVGroup.get(), rvDelay, _RVGroupApparitionDuration);
    // FadeIn returns an empty tween when the group is missing, so the callback is attached only to
    // a real fade.
    if (rv.IsActive()) rv.OnComplete([this] { DisableSkipCollider(); });
    FadeIn(_delayedRVGroup.get(), rvDelay + _delayedRV_Delay, _RVGroupApparitionDuration);
  } else {
    // The wheel flow needs no continue button, since WheelButtonsReward continues by itself after
    // the credit. The skip catcher goes at once so that it does not lie over the wheel.
    if (_showRewardGroup && _showFortuneWheel) {
      SetActive(_continueButtonGroup, false);
      DisableSkipCollider();
    } else {
      SetActive(_continueButtonGroup, true);
      Tween fade = FadeIn(_continueButtonGroup.get(), delay + _continueGroupDelayBefore, _continueGroupApparitionDuration);
      if (fade.IsActive()) fade.OnComplete([this] { DisableSkipCollider(); });
    }
    SetActive(_RVGroup, false);
  }

  // Both score routines wait _scoreGroupDelayBefore, the same delay as the score group's fade, so
  // the count or stamp begins as the group starts to appear.
  if (_scoreType == ScoreType::Stars) {
    SetActive(_scoreStarsModule, true);
    SetActive(_scoreTextModule, false);
    StartRoutine(StarsScore(_scoreGroupDelayBefore));
  } else {
    SetActive(_scoreTextModule, true);
    GameManager* game = Manager();
    StartRoutine(EndScreen::CountScore(_scoreTexts, _bestScoreText, _bestScoreStamp, _bestScoreStampScale,
                                       game ? game->Score() : 0, _scoreGroupDelayBefore, kScoreCountSeconds));
  }

  SuccessView::Show(_IsInstant);
  if (_playParticles) Invoke("PlayParticles", _particlesDelay);

  GameManager* game = Manager();
  if (engine::TextLabel* label = _levelCompletedLabel.get()) {
    // With the default prefix and suffix, level 12 reads "LEVEL 12 COMPLETED"; a bonus level has
    // no number.
    if (game && game->IsBonusLevel()) label->SetText(kBonusLevelLabel);
    else label->SetText(_levelCompletedPrefix + std::to_string(game ? game->CurrentLevel() : 0) + _levelCompletedSufix);
  }

  engine::Image* words = _niceMessageImage.get();
  // An Image without a sprite is hidden through zero alpha until ShowNiceWords is called and sets
  // both the word and white. If a word is already there, it is refreshed for the current level.
  if (_triggerNiceWordsFromCode && words && !words->sprite()) words->SetColor(engine::Color(1, 1, 1, 0));
  else ShowNiceWords();

  SetActive(_firstPanelGroup, true);
  SetActive(_secondPanelGroup, false);
  HapticManager::Play(engine::HapticPattern::Success);
}

void CustomizableSuccesView::ShowNiceWords() {
  engine::Image* image = _niceMessageImage.get();
  if (!image || _niceWords.empty()) return;
  GameManager* game = Manager();
  const int level = game ? game->CurrentLevel() : 0;
  const int count = static_cast<int>(_niceWords.size());
  // Adding count before the second modulo keeps the index in range for negative levels too: with 3
  // words, level 7 gives 1, and level -1 gives -1, then 2.
  image->SetSprite(_niceWords[static_cast<size_t>(((level % count) + count) % count)].get());
  image->SetColor(engine::Color::white());
}

void CustomizableSuccesView::CompleteShowTweens() {
  // Removed directly, not left to the fades' callbacks, because the list may hold no fade that
  // carries one.
  DisableSkipCollider();
  EndScreen::CompleteAll(showTweens);
}

void CustomizableSuccesView::DisableSkipCollider() { SetActive(_skipAnimationsCollider, false); }

// ---------------------------------------------------------------- [continue and second panel]

void CustomizableSuccesView::OnContinueButton() {
  CancelInvoke("OnContinueButton");
  const float now = engine::Time::unscaledTime();
  // Only accepted presses move the time stamp: after one at 5.00 s, a press at 5.05 s is dropped
  // and one at 5.12 s passes. The start value of -1000 lets the first press through.
  if (now - _lastContinueClick < kContinueGate) return;
  _lastContinueClick = now;
  if (_showSecondPanel && !secondPanelShown) {
    ShowSecondPanel();
    return;
  }
  CanvasGroup* message = _messageGroup.get();
  // Only the base's continue waits for the message; opening the second panel does not. A press
  // that comes too early is ignored, not queued, so the player has to press again.
  if (!_showMessageGroup || !message || message->alpha() > kMessageGateAlpha) SuccessView::OnContinueButton();
}

void CustomizableSuccesView::ShowSecondPanel() {
  SetActive(_firstPanelGroup, false);
  // Set before either branch, so the next accepted continue goes on to the base whichever panel
  // was opened.
  secondPanelShown = true;
  SetGroupAlpha(_secondPanelGroup, 0);
  if (AlternativeSecondWinScreen* alternative = OfferedAlternative()) {
    SetActive(_secondPanelGroup, false);
    // The own panel is switched off and made non-interactive so that it cannot take input meant
    // for the alternative screen.
    if (CanvasGroup* second = _secondPanelGroup.get()) second->SetInteractable(false);
    alternative->Show();
    return;
  }
  SetActive(_secondPanelGroup, true);
  // These two fades are not added to showTweens, so CompleteShowTweens has no effect on them.
  if (CanvasGroup* second = _secondPanelGroup.get()) Tween::Fade(second, 1, kSecondPanelFade);
  if (CanvasGroup* delayed = _delayedRVGroup_panel2.get()) {
    delayed->SetAlpha(0);
    Tween::Fade(delayed, 1, _RVGroupApparitionDuration).SetDelay(_delayedRV_Delay_panel2);
  }
  if (WinScreenUnlock* unlock = _winScreenUnlock.get()) unlock->Setup();
}

// ---------------------------------------------------------------- [framework counts]

void CustomizableSuccesView::PlayRewardAnimationWithDelay(float delay) {
  // With the default delays and all groups on, the count starts at 6 s, the coins burst at about
  // 6.9 s and the credit follows at about 7.4 s.
  StartRoutine(EndScreen::CountAndCreditReward(_rewardText, _coinsTranslateAnim, delay, kRewardCountSeconds));
}

// Only the burst is played here. The amount is worked out as in GetFortuneWheelButtonsReward, so
// keep the two in step or the coins shown will differ from those credited.
void CustomizableSuccesView::PlayFortuneWheelCoinAnimation(bool rv) {
  RV_FortuneWheel* wheel = _fortuneWheel.get();
  GameManager* game = Manager();
  const int amount = rv ? (wheel ? wheel->reward_multiplicated : 0) : (game ? game->Reward() : 0);
  CoinsTranslateAnim* burst = rv ? _rvCoinsTranslateAnim.get() : _regularCoinsTranslateAnim.get();
  if (burst) burst->PlayAnim(amount);
}

void CustomizableSuccesView::GetFortuneWheelButtonsReward(bool rv) {
  RV_FortuneWheel* wheel = _fortuneWheel.get();
  GameManager* game = Manager();
  // The amount is fixed at the press and handed to the routine, so a later change of the wheel or
  // of Reward does not alter the credit.
  const int amount = rv ? (wheel ? wheel->reward_multiplicated : 0) : (game ? game->Reward() : 0);
  PlayFortuneWheelCoinAnimation(rv);
  StartRoutine(WheelButtonsReward(amount));
}

engine::Routine CustomizableSuccesView::WheelButtonsReward(int amount) {
  co_await engine::Seconds(EndScreen::kCreditDelay);
  // Currency is read after the wait, so coins earned during it are kept. The credit comes before
  // OnContinueButton, which may move on from this screen.
  if (GameManager* game = Manager()) game->SetCurrency(game->Currency() + amount);
  OnContinueButton();
}

engine::Routine CustomizableSuccesView::StarsScore(float delay) {
  GameManager* game = Manager();
  const int score = game ? game->Score() : 0;
  // Star i needs a score of at least i + 1: with score 2 and three stars, the first two are active
  // and the third is hidden. This is set before the wait, ahead of the animator's trigger.
  for (size_t i = 0; i < _stars.size(); ++i) SetActive(_stars[i], score >= static_cast<int>(i) + 1);
  co_await engine::Seconds(delay);
  if (engine::GameObject* module = _scoreStarsModule.get())
    if (auto* animator = module->GetComponent<engine::Animator>()) animator->SetTrigger(kStampTrigger);
  if (score > 0) {
    // The score is the number of sounds still to play; a score of 3 sounds at 0, 0.26 and 0.52 s
    // after the trigger.
    _remainingStartSoundToPlay = score;
    StarSound();
  }
}

// ---------------------------------------------------------------- [particles, haptics, sound]

void CustomizableSuccesView::PlayParticles() {
  for (auto& particles : _winParticles)
    if (engine::ParticleSystem* p = particles.get()) p->Play();
  // The celebration's ripple of light haptics.
  _hapticCount = 0;
  // The first haptic is due at once and the rest 0.1 s apart, so nine of them span about 0.8 s.
  // Haptic ends the repetition itself.
  InvokeRepeating("Haptic", 0, kHapticInterval);
}

void CustomizableSuccesView::Haptic() {
  // Checked on every tick, so turning haptics off in the middle of the ripple ends it at the next
  // one.
  if (!HapticManager::HapticsOn() || _hapticCount >= kMaxHaptics) {
    CancelInvoke("Haptic");
    _hapticCount = 0;
    return;
  }
  HapticManager::Play(engine::HapticPattern::LightImpact);
  // Cancelling right on the ninth haptic avoids an extra tick just to find the limit reached.
  if (++_hapticCount >= kMaxHaptics) {
    CancelInvoke("Haptic");
    _hapticCount = 0;
  }
}

// Each call plays one sound and schedules the next only while some remain, so the chain ends by
// itself. PlayStarSound is virtual, and a derived view can change the sound without touching the
// timing.
void CustomizableSuccesView::StarSound() {
  if (_remainingStartSoundToPlay <= 0) return;
  --_remainingStartSoundToPlay;
  PlayStarSound();
  if (_remainingStartSoundToPlay > 0) Invoke("StarSound", kStarSoundInterval);
}

void CustomizableSuccesView::PlayStarSound() {
  // The setting is read for each star, so muting midway silences the remaining ones while the
  // count still runs down.
  if (SettingsKeys::kSoundOn.Get() == 1)
    if (engine::AudioSource* sound = _startSound.get()) sound->Play();
}

}  // namespace BaseTemplate::UI
