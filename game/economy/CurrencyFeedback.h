#pragma once
// Icons of a framework currency that fly from a start point into its counter when the currency is
// earned, each carrying a share of the amount. The copies of the icon are made once at creation
// and reused: an animation only takes the copies that are idle, so animations may overlap.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "game/economy/CurrencyData.h"

namespace engine {
class Transform;
}

namespace Quillon::Currency {

class CurrencyWidget;

class CurrencyFeedback : public engine::Component {
  ATELIER_OBJECT(CurrencyFeedback, engine::Component)
 public:
  static constexpr float kTravelTime = 0.4f;   // seconds of one flight
  static constexpr float kDepartures = 0.6f;   // seconds over which the icons leave
  static constexpr float kFinishCheck = 0.5f;  // seconds between checks for flights still going

  // Runs at creation: the meta currency when asked, the icon, the subscriptions and the copies.
  void Setup();
  // Flies up to iconQuantity idle icons (no more than totalMoney) sharing totalMoney; icon 0 also
  // carries the remainder. OnMovementFinishedEvent once no icon flies any more.
  void Animate(int iconQuantity, int32_t totalMoney);
  // The test control: Animate(10, 10).
  void Animate1() { Animate(10, 10); }
  // The share each of `icons` icons carries out of totalMoney, in departure order.
  static std::vector<int32_t> Shares(int icons, int32_t totalMoney);

  void Awake() override { Setup(); }
  void OnDestroy() override;

  engine::Event<int32_t> OnCurrencyProgressEvent;  // one icon landed, with its share
  engine::Event<> OnMovementFinishedEvent;         // every icon landed

  // Designer fields.
  int initialValue = 16;  // copies made at creation
  std::vector<engine::Ref<engine::Transform>> currencyIconObjects;
  engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  engine::Ref<CurrencyData> currencyData;
  engine::Ref<CurrencyWidget> widget;
  engine::Ref<engine::Image> currencyIconPrefab;
  engine::Ref<engine::Transform> fromTarget;
  bool isMetaCurrency = true;

 private:
  engine::Routine AnimateRoutine(int iconQuantity, int32_t totalMoney);
  engine::Routine FlyCurrencyAnimation(engine::Ref<engine::Transform> icon, engine::Ref<engine::Transform> from,
                                       engine::Ref<engine::Transform> to, float time, int32_t increaseValue);
  bool AnyIconFlying() const;

  engine::Ref<CurrencyData> _subscribed;
};

}  // namespace Quillon::Currency
