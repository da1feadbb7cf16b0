#pragma once
// The success screen's fortune wheel, shown instead of the ×3 offer when the remote value
// "FortuneWheel" is on: an arrow swings endlessly between +85° and -85° over four sectors, and the
// level reward times the sector's multiplier is what a rewarded video ("claim_wheel") pays. The
// video button freezes the arrow (and the amount with it) and asks for the video; the no-thanks
// button, which comes up after 2 s, takes the plain reward. Either way the success screen credits
// the coins and goes on. The wheel pays once.
//
// Sectors by the arrow's local z angle in [0, 360): 36°..85° multiplicator_1, -24°..36°
// multiplicator_2, -68°..-24° multiplicator_3, -85°..-68° multiplicator_4.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CoinsTranslateAnim.h"

class CustomSuccessView;

class RV_FortuneWheel : public engine::Component {
  ATELIER_OBJECT(RV_FortuneWheel, engine::Component)
 public:
  static constexpr float kSwingAngle = 85.0f;
  static constexpr float kNoThanksDelay = 2.0f;
  static constexpr float kNoThanksPop = 0.35f;
  static constexpr int kValidatedCoins = 60;
  static constexpr int kCanceledCoins = 30;
  static constexpr const char* kDesignEvent = "Success:BuyingRV:Wheel";

  // The multiplier of the sector under an arrow at local z angle `z` (degrees, any turn).
  int MultiplierAt(float z) const;

  // The reward of the level, the swing, and the no-thanks button after kNoThanksDelay.
  void Init();
  // The video button: freezes the arrow and asks for the wheel's video (once it is shown; with no
  // video available the arrow swings on).
  void ShowRV();
  // The no-thanks button: the plain reward (once).
  void CancelWheel();
  void StopRotation();

  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  bool claimed() const { return _rewardExtraClaimed; }
  bool canceled() const { return _rewardSimple; }

  // Designer fields.
  float rotationDuration = 0.6f;  // seconds per half swing
  int32_t multiplicator_1 = 2;
  int32_t multiplicator_2 = 3;
  int32_t multiplicator_3 = 4;
  int32_t multiplicator_4 = 5;
  engine::Ref<engine::RectTransform> arrow;
  engine::Ref<engine::TextLabel> rvRewardText;
  engine::Ref<engine::TextLabel> regRewardText;
  engine::Ref<engine::GameObject> delayedButton;  // the no-thanks button
  engine::Ref<CoinsTranslateAnim> _rewardAnim;
  engine::Ref<CoinsTranslateAnim> _rewardExtraAnim;

  // Run-time.
  int32_t reward = 0;
  int32_t reward_multiplicated = 0;

 private:
  void Validated();
  void StartSwing();

  engine::Sequence arrowSequence;
  engine::Ref<CustomSuccessView> customSuccessView;
  bool _initialized = false;
  bool _rewardExtraClaimed = false;
  bool _rewardSimple = false;
  bool _validated = false;
};
