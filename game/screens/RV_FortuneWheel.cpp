/*
 * Swings an arrow across the wheel's sectors and turns its angle into a coin amount. Init takes
 * the level reward and starts the swing; from then on Update keeps reward_multiplicated in step
 * with the arrow. ShowRV freezes the arrow and asks for the video, whose reward comes back through
 * CustomAds::OnRewardValidated to Validated, while CancelWheel takes the plain reward. Both
 * endings hand over to CustomSuccessView, and each shuts the other out. ShowRV, CancelWheel and
 * Validated do nothing before Init.
 */
#include "game/screens/RV_FortuneWheel.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "game/screens/CustomSuccessView.h"
#include "game/services/CustomAds.h"
#include "game/state/CustomGameManager.h"

ATELIER_REFLECT(RV_FortuneWheel) {
  b.Field("rotationDuration", &RV_FortuneWheel::rotationDuration)
      .Field("multiplicator_1", &RV_FortuneWheel::multiplicator_1)
      .Field("multiplicator_2", &RV_FortuneWheel::multiplicator_2)
      .Field("multiplicator_3", &RV_FortuneWheel::multiplicator_3)
      .Field("multiplicator_4", &RV_FortuneWheel::multiplicator_4)
      .Field("arrow", &RV_FortuneWheel::arrow)
      .Field("rvRewardText", &RV_FortuneWheel::rvRewardText)
      .Field("regRewardText", &RV_FortuneWheel::regRewardText)
      .Field("delayedButton", &RV_FortuneWheel::delayedButton)
      .Field("_rewardAnim", &RV_FortuneWheel::_rewardAnim)
      .Field("_rewardExtraAnim", &RV_FortuneWheel::_rewardExtraAnim)
      .Method("ShowRV", &RV_FortuneWheel::ShowRV)
      .Method("CancelWheel", &RV_FortuneWheel::CancelWheel)
      .Method("StopRotation", &RV_FortuneWheel::StopRotation);
}

using RVType = CustomAds::RVType;

namespace {

// The arrow's local z angle, signed (-180, 180].
float SignedZ(const engine::Transform* t) {
  // The swing tweens start from this value: 275 becomes 275 - 360 = -85, so the leg to +85 passes
  // through 0 and not through 180.
  float z = std::fmod(t->localEulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z <= -180.0f) z += 360.0f;
  return z;
}

}  // namespace

int RV_FortuneWheel::MultiplierAt(float z) const {
  z = std::fmod(z, 360.0f);
  if (z < 0) z += 360.0f;
  // The swing covers only 0..85 and 275..360, so 200 merely parts the two sides. The tests below
  // run from the highest bound down and depend on that order: -50 becomes 310, fails > 336, passes
  // > 292 and gives multiplicator_3. An angle of exactly 36 still gives multiplicator_2.
  if (z < 200.0f) return z > 36.0f ? multiplicator_1 : multiplicator_2;
  if (z > 336.0f) return multiplicator_2;
  if (z > 292.0f) return multiplicator_3;
  return multiplicator_4;
}

void RV_FortuneWheel::OnEnable() {
  // The handler captures a plain this, so OnDisable has to remove it. The event carries other
  // video types too, hence the test.
  CustomAds::OnRewardValidated.Add(this, [this](RVType type) {
    if (type == RVType::SUCCESS_WHEEL) Validated();
  });
}

void RV_FortuneWheel::OnDisable() { CustomAds::OnRewardValidated.Remove(this); }

void RV_FortuneWheel::Init() {
  customSuccessView.Reset(GetComponentInParent<CustomSuccessView>());
  // The level reward as the success screen took it at the end of the level (before the success moved
  // the level on); the game manager's when the screen has none yet.
  CustomSuccessView* view = customSuccessView.get();
  if (view && view->reward() > 0) reward = view->reward();
  else if (auto* game = dynamic_cast<CustomGameManager*>(GameManager::Instance())) reward = game->GetLevelReward();
  if (engine::TextLabel* label = regRewardText.get()) label->SetText(std::to_string(reward));
  _initialized = true;
  // Ends a swing left from an earlier Init, so that two sequences never drive the same arrow.
  StopRotation();
  if (!_rewardExtraClaimed) StartSwing();
  if (engine::GameObject* button = delayedButton.get()) {
    button->SetActive(false);
    engine::Ref<engine::GameObject> ref(button);
    // The full scale is read before the delay; the pop then grows from 0.8 of it back to it.
    const engine::Vector3 scale = button->transform()->localScale();
    engine::Tween::DelayedCall(kNoThanksDelay, [ref, scale] {
      engine::GameObject* b = ref.get();
      if (!b) return;
      b->SetActive(true);
      engine::Tween::Scale(b->transform(), scale, kNoThanksPop).From(scale * 0.8f).SetEase(engine::Ease::OutBounce);
    }).SetTarget(this);
  }
}

void RV_FortuneWheel::StartSwing() {
  engine::RectTransform* a = arrow.get();
  if (!a) return;
  auto getter = [a] { return SignedZ(a); };
  auto setter = [a](float z) { a->SetLocalEulerAngles({0, 0, z}); };
  arrowSequence = engine::Sequence::Create()
                      .Append(engine::Tween::To(getter, setter, kSwingAngle, rotationDuration).SetEase(engine::Ease::Linear))
                      .Append(engine::Tween::To(getter, setter, -kSwingAngle, rotationDuration).SetEase(engine::Ease::Linear))
                      .SetTarget(a)
                      .OnComplete([self = engine::Ref<RV_FortuneWheel>(this)] {
                        // Each round is a new sequence that starts from where the arrow stands.
                        // The Ref keeps a destroyed wheel from being called.
                        if (RV_FortuneWheel* wheel = self.get()) wheel->StartSwing();
                      });
}

void RV_FortuneWheel::StopRotation() { arrowSequence.Kill(); }

void RV_FortuneWheel::Update() {
  if (!_initialized) return;
  // With a reward of 50 and the arrow at 310°, the default multiplier 4 gives 200.
  if (engine::RectTransform* a = arrow.get()) reward_multiplicated = reward * MultiplierAt(a->localEulerAngles().z);
  if (engine::TextLabel* label = rvRewardText.get()) {
    std::string text = std::to_string(reward_multiplicated);
    if (label->text() != text) label->SetText(std::move(text));
  }
}

void RV_FortuneWheel::ShowRV() {
  if (!_initialized || _rewardSimple || _rewardExtraClaimed) return;
  // Set before the request, so a second press cannot ask for another video meanwhile. CancelWheel
  // does not test this flag and stays open until the reward arrives.
  _rewardExtraClaimed = true;
  StopRotation();
  CustomAds* ads = CustomAds::Instance();
  if (!ads) {
    engine::Log::Error("RV_FortuneWheel: the level scene has no CustomAds (the Ads object of the level spine)");
    return;
  }
  if (ads->ShowRV(RVType::SUCCESS_WHEEL)) return;
  // No video to show: the wheel swings on and its video can be asked for again.
  _rewardExtraClaimed = false;
  StartSwing();
}

void RV_FortuneWheel::Validated() {
  if (!_initialized || _rewardSimple || _validated) return;
  _validated = true;
  StopRotation();
  // Must follow StopRotation and precede OnWheelValidated, which is given this amount.
  Update();  // the amount of the arrow as it stands
  engine::Analytics::Primary().Design(kDesignEvent, 1);
  if (CoinsTranslateAnim* burst = _rewardExtraAnim.get()) burst->PlayAnim(kValidatedCoins);
  if (CustomSuccessView* view = customSuccessView.get()) view->OnWheelValidated(reward_multiplicated);
}

void RV_FortuneWheel::CancelWheel() {
  if (!_initialized || _rewardSimple || _validated) return;
  _rewardSimple = true;
  if (CoinsTranslateAnim* burst = _rewardAnim.get()) burst->PlayAnim(kCanceledCoins);
  if (CustomSuccessView* view = customSuccessView.get()) view->OnWheelCanceled();
}
