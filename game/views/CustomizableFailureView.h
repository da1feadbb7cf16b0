#pragma once
// The framework's configurable failure screen, shown when the game enters FAILURE (the UI manager
// has no failure slot: it listens to the state changes itself). A header with the level's fail
// word and a shaking emoji, then optional score, reward and rewarded-video groups, fade in one
// after another; continue (the button, or the timed continue) plays the same level again, once
// the header is nearly opaque, or at once when the header is not shown.
//
// The reward is credited in one write when its coins have flown; the coin counters count the
// shown amount up to it. Every fade the show starts is kept in showTweens for the skip catcher.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/state/GameState.h"
#include "game/views/FailureView.h"

class CoinsTranslateAnim;

namespace BaseTemplate::UI {

class CustomizableFailureView : public FailureView {
  ATELIER_OBJECT(CustomizableFailureView, FailureView)
 public:
  static constexpr float kHeaderGateAlpha = 0.9f;  // the header must be this visible to continue
  static constexpr float kShakeStep = 0.2f;
  static constexpr float kShakeHold = 1.0f;
  static constexpr float kScoreCountSeconds = 1.0f;
  static constexpr float kRewardCountSeconds = 0.9f;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void Show(bool _IsInstant) override;
  // The continue button and the timed continue.
  void OnContinueButton() override;
  // Bound to the skip-animations catcher: every show fade jumps to its end.
  void CompleteShowTweens();
  void DisableSkipCollider();
  void ChangeShowVariables(bool header, bool score, bool reward, bool rv);

  // The fail word and the emoji of level L: index L mod their counts.
  static int PickIndex(int level, int count);
  bool ContinueAccepted() const;
  const std::vector<engine::Tween>& ShowTweens() const { return showTweens; }

  // Designer fields, in the designer's order.
  engine::Ref<engine::TextLabel> _levelLabel;
  std::string _levelCompletedPrefix = "LEVEL ";
  std::string _levelCompletedSufix = " FAILED";

  bool _showHeaderGroup = true;
  engine::Ref<engine::CanvasGroup> _HeaderGroup;
  float _headerGroupDelayBefore = 2.0f;
  float _headerGroupApparitionDuration = 0.5f;
  engine::Ref<engine::Image> _failMessageImage;
  std::vector<engine::Ref<engine::Sprite>> _failWords;
  engine::Ref<engine::Image> _emojiImage;
  std::vector<engine::Ref<engine::Sprite>> _emojis;

  engine::Ref<engine::CanvasGroup> _continueButtonGroup;
  float _continueGroupDelayBefore = 2.0f;  // not used by the show
  float _continueGroupApparitionDuration = 0.5f;
  engine::Ref<engine::GameObject> _skipAnimationsCollider;

  bool _showScoreGroup = false;
  engine::Ref<engine::CanvasGroup> _scoreGroup;
  float _scoreGroupDelayBefore = 2.0f;
  float _scoreGroupApparitionDuration = 0.5f;
  std::vector<engine::Ref<engine::TextLabel>> _scoreTexts;
  engine::Ref<engine::TextLabel> _bestScoreText;
  engine::Ref<engine::GameObject> _bestScoreStamp;

  bool _showRewardGroup = false;
  engine::Ref<engine::CanvasGroup> _RewardGroup;
  float _RewardGroupDelayBefore = 2.0f;
  float _RewardGroupApparitionDuration = 0.5f;
  engine::Ref<engine::TextLabel> _rewardText;
  engine::Ref<CoinsTranslateAnim> _coinsTranslateAnim;

  bool _showRVGroup = false;
  engine::Ref<engine::CanvasGroup> _RVGroup;
  float _RVGroupDelayBefore = 2.0f;  // not used by the show
  float _RVGroupApparitionDuration = 0.5f;
  engine::Ref<engine::CanvasGroup> _delayedRVGroup;
  float _delayedRV_Delay = 0.5f;

 private:
  void HandleStateChanged(Utils::GameState state);
  void Shake(float delay);

  std::vector<engine::Tween> showTweens;
  engine::Vector3 _failMessageScale{1, 1, 1};
  engine::Vector3 _bestScoreStampScale{1, 1, 1};
};

}  // namespace BaseTemplate::UI
