#pragma once
// The counter of a framework currency (bricks in the meta interface): the currency's icon and its
// amount, kept up to date by the currency's notifications and by the icons of its fly animation,
// each of which adds its share as it lands; a pulse marks every change.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CurrencyData.h"
#include "game/economy/ScaleTween.h"

namespace Quillon::Currency {

class CurrencyFeedback;

class CurrencyWidget : public engine::Component {
  ATELIER_OBJECT(CurrencyWidget, engine::Component)
 public:
  // Runs at creation: the meta currency when asked, the icon, the amount and the subscriptions.
  void Setup();
  // An icon landed: label = label + value.
  void UpdateUI(int32_t value);
  // A forced change: label = value.
  void ForceUpdateUI(int32_t value);
  // The fly animation is over: label = Amount.
  void UpdateFinalUI();

  void Awake() override { Setup(); }
  void OnDestroy() override;

  // Designer fields.
  engine::Ref<CurrencyData> currencyData;
  engine::Ref<CurrencyFeedback> currencyFeedback;
  engine::Ref<engine::Image> currencyIcon;
  engine::Ref<ScaleTween> tween;
  engine::Ref<engine::TextLabel> currencyAmount;
  bool isMetaCurrency = true;

 private:
  void Pulse();
  void ShowAmount();
  void Unsubscribe();

  engine::Ref<CurrencyData> _subscribed;
  engine::Subscription _progress, _finished;
};

}  // namespace Quillon::Currency
