#pragma once
// The framework's configurable success screen: groups that fade in one after another on timers
// (score, nice words, reward, rewarded video, continue), the level label, the win particles and
// haptics, an optional second panel (the progressive unlock, or an alternative screen such as the
// bonus-level offer) that the first continue brings up, and the framework's own reward and score
// counts. The game's success screen (CustomSuccessView) derives from it and runs the real reward.
//
// Every fade and delay that Show starts is kept in showTweens; the full-screen skip catcher
// (CompleteShowTweens) jumps them all to their end. Continue presses closer than kContinueGate
// seconds (unscaled) are one press.
//
// Sections of the .cpp: [set-up] [show] [continue and second panel] [framework counts]
// [particles, haptics, sound]
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AudioSource.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/views/SuccessView.h"

class AlternativeSecondWinScreen;
class CoinsTranslateAnim;
class RV_FortuneWheel;
class WinScreenUnlock;

namespace BaseTemplate::UI {

class CustomizableSuccesView : public SuccessView {
  ATELIER_OBJECT(CustomizableSuccesView, SuccessView)
 public:
  enum class ScoreType { Text = 0, Stars = 1 };

  static constexpr float kContinueGate = 0.1f;       // unscaled seconds between accepted continues
  static constexpr float kMessageGateAlpha = 0.9f;   // the message group must be this visible to continue
  static constexpr float kSecondPanelFade = 0.6f;
  static constexpr float kRewardCountSeconds = 0.9f;
  static constexpr float kScoreCountSeconds = 1.2f;
  static constexpr float kStarSoundInterval = 0.26f;
  static constexpr int kMaxHaptics = 9;
  static constexpr float kHapticInterval = 0.1f;
  static constexpr const char* kStampTrigger = "Stamp";
  static constexpr const char* kBonusLevelLabel = "BONUS LEVEL COMPLETED";

  void Awake() override;
  void Show(bool _IsInstant) override;
  // The configurable continue: the second panel first when there is one, then the base's continue
  // once the message group is visible (or not used).
  void OnContinueButton() override;

  // Bound to the skip-animations catcher: every show fade and delay jumps to its end.
  void CompleteShowTweens();
  void DisableSkipCollider();
  // The nice-words image shows the word of the level (CurrentLevel mod the number of words).
  void ShowNiceWords();
  void ChangeShowVariables(bool message, bool score, bool reward, bool rv, ScoreType scoreT);
  // The framework wheel's buttons: the wheel's multiplied reward (rv) or Reward, a coin burst, the
  // credit 0.5 s later, then continue.
  virtual void GetFortuneWheelButtonsReward(bool rv);
  virtual void PlayParticles();
  // The framework reward count, after `delay` seconds (Reward is 0 in the game's own flow).
  virtual void PlayRewardAnimationWithDelay(float delay);
  virtual void PlayFortuneWheelCoinAnimation(bool rv);
  virtual void UseAlternativeSecondScreen(AlternativeSecondWinScreen* screen);
  // Delayed calls by name: one light haptic of the celebration (at most kMaxHaptics), one star sound.
  void Haptic();
  void StarSound();
  // One star lands: the view's star sound while "sound_on" is 1.
  virtual void PlayStarSound();

  // The index of the next progressive-unlock object (-1: none, or no unlock block).
  int NextUnlockIndex() const;
  // The bonus offer when it is due at this level, else null (the own second panel shows).
  AlternativeSecondWinScreen* OfferedAlternative() const;
  bool IsSecondPanelShown() const { return secondPanelShown; }
  AlternativeSecondWinScreen* alternativeSecondWinScreen() const { return _alternativeSecondWinScreen.get(); }
  const std::vector<engine::Tween>& ShowTweens() const { return showTweens; }

  // Designer fields, in the designer's order.
  bool _playParticles = false;
  float _particlesDelay = 0;
  std::vector<engine::Ref<engine::ParticleSystem>> _winParticles;

  engine::Ref<engine::TextLabel> _levelCompletedLabel;
  std::string _levelCompletedPrefix = "LEVEL ";
  std::string _levelCompletedSufix = " COMPLETED";

  engine::Ref<engine::CanvasGroup> _continueButtonGroup;
  float _continueGroupDelayBefore = 2.0f;
  float _continueGroupApparitionDuration = 0.5f;
  engine::Ref<engine::GameObject> _skipAnimationsCollider;

  bool _showSecondPanel = false;
  engine::Ref<engine::CanvasGroup> _firstPanelGroup;
  engine::Ref<engine::CanvasGroup> _secondPanelGroup;
  engine::Ref<WinScreenUnlock> _winScreenUnlock;
  bool secondPanelShown = false;
  engine::Ref<engine::CanvasGroup> _delayedRVGroup_panel2;
  float _delayedRV_Delay_panel2 = 1.5f;
  engine::Ref<engine::GameObject> _haloObject;

  bool _showScoreGroup = false;
  engine::Ref<engine::CanvasGroup> _scoreGroup;
  ScoreType _scoreType = ScoreType::Text;
  float _scoreGroupDelayBefore = 2.0f;
  float _scoreGroupApparitionDuration = 0.5f;
  engine::Ref<engine::GameObject> _scoreTextModule;
  std::vector<engine::Ref<engine::TextLabel>> _scoreTexts;
  engine::Ref<engine::TextLabel> _bestScoreText;
  engine::Ref<engine::GameObject> _bestScoreStamp;
  engine::Ref<engine::GameObject> _scoreStarsModule;  // with the animator of the stars
  std::vector<engine::Ref<engine::GameObject>> _stars;
  engine::Ref<engine::AudioSource> _startSound;

  bool _showMessageGroup = false;
  bool _triggerNiceWordsFromCode = false;
  engine::Ref<engine::CanvasGroup> _messageGroup;
  float _messageGroupDelayBefore = 2.0f;
  float _messageGroupApparitionDuration = 0.5f;
  engine::Ref<engine::Image> _niceMessageImage;
  engine::Ref<engine::Image> _victoryImage;
  std::vector<engine::Ref<engine::Sprite>> _niceWords;

  bool _showRewardGroup = false;
  bool _showFortuneWheel = false;
  engine::Ref<engine::CanvasGroup> _RewardGroup;
  float _RewardGroupDelayBefore = 2.0f;
  float _RewardGroupApparitionDuration = 0.5f;
  engine::Ref<engine::TextLabel> _rewardText;
  engine::Ref<engine::GameObject> _regularRewardGroup;
  engine::Ref<RV_FortuneWheel> _fortuneWheel;
  engine::Ref<CoinsTranslateAnim> _coinsTranslateAnim;
  engine::Ref<CoinsTranslateAnim> _regularCoinsTranslateAnim;
  engine::Ref<CoinsTranslateAnim> _rvCoinsTranslateAnim;

  bool _showRVGroup = false;
  engine::Ref<engine::CanvasGroup> _RVGroup;
  float _RVGroupDelayBefore = 2.0f;
  float _RVGroupApparitionDuration = 0.5f;
  engine::Ref<engine::CanvasGroup> _delayedRVGroup;
  float _delayedRV_Delay = 0.5f;

 protected:
  // A fade of `group` to alpha 1 over `duration` after `delay`, kept in showTweens.
  engine::Tween FadeIn(engine::CanvasGroup* group, float delay, float duration);
  void ShowSecondPanel();

  int _hapticCount = 0;
  std::vector<engine::Tween> showTweens;
  float _lastContinueClick = -1000.0f;
  int _remainingStartSoundToPlay = 0;
  engine::Ref<AlternativeSecondWinScreen> _alternativeSecondWinScreen;

 private:
  engine::Routine WheelButtonsReward(int amount);
  engine::Routine StarsScore(float delay);
  void ScaleNiceMessage(float delay);

  engine::Vector3 _niceMessageScale{1, 1, 1};
  engine::Vector3 _bestScoreStampScale{1, 1, 1};
};

}  // namespace BaseTemplate::UI
