/*
 * Keeps a label in step with a currency through two routes. Spending and forced changes come from
 * the currency's own events and are shown at once, while an earning is added share by share as the
 * feedback's icons land. When the flights end, the label is set from Amount again, which settles
 * any difference. Setup makes the subscriptions and Unsubscribe drops those to the currency and
 * the feedback.
 */
#include "game/economy/CurrencyWidget.h"

#include <charconv>  // Required for: std::from_chars

#include "engine/core/Reflection.h"
#include "game/meta/MetaController.h"
#include "game/meta/QuillonSDK.h"
#include "engine/render/Sprite.h"
#include "game/economy/CurrencyFeedback.h"

namespace Quillon::Currency {

ATELIER_REFLECT(CurrencyWidget) {
  b.Field("currencyData", &CurrencyWidget::currencyData)
      .Field("currencyFeedback", &CurrencyWidget::currencyFeedback)
      .Field("currencyIcon", &CurrencyWidget::currencyIcon)
      .Field("tween", &CurrencyWidget::tween)
      .Field("currencyAmount", &CurrencyWidget::currencyAmount)
      .Field("isMetaCurrency", &CurrencyWidget::isMetaCurrency);
}

void CurrencyWidget::Setup() {
  if (isMetaCurrency)
    if (Meta::MetaController* meta = QuillonSDK::Api().metaController(); meta && meta->Data() && meta->Data()->MetaCurrency)
      currencyData = meta->Data()->MetaCurrency.get();
  // Dropped before subscribing again, so a repeated Setup does not leave handlers on a currency
  // that has since been replaced.
  Unsubscribe();
  CurrencyData* data = currencyData.get();
  if (data) {
    if (engine::Image* icon = currencyIcon.get()) icon->SetSprite(data->Icon.get());
    ShowAmount();
    // The label does not move on the earning itself; it rises when the icons land.
    data->EarnEvent.Add(this, [](int32_t) {});
    data->UpdateUiEvent.Add(this, [this](int32_t amount) { ForceUpdateUI(amount); });
    // Buy lowers the amount before raising this event, so ShowAmount already reads what is left.
    data->SpendEvent.Add(this, [this](int32_t) { ShowAmount(); });
    _subscribed = data;
  }
  if (CurrencyFeedback* feedback = currencyFeedback.get()) {
    _progress = feedback->OnCurrencyProgressEvent.Subscribe([this](int32_t value) { UpdateUI(value); });
    _finished = feedback->OnMovementFinishedEvent.Subscribe([this] { UpdateFinalUI(); });
  }
  // Removing first keeps a repeated Setup from adding a second ready listener.
  QuillonSDK::Api().RemoveOnReadyListener(this);
  QuillonSDK::Api().AddOnReadyListener(this, [this] { ShowAmount(); });
}

void CurrencyWidget::Unsubscribe() {
  if (CurrencyData* data = _subscribed.get()) {
    data->EarnEvent.Remove(this);
    data->UpdateUiEvent.Remove(this);
    data->SpendEvent.Remove(this);
  }
  _subscribed = nullptr;
  _progress.Reset();
  _finished.Reset();
}

void CurrencyWidget::OnDestroy() {
  Unsubscribe();
  if (QuillonSDK* sdk = QuillonSDK::Find()) sdk->RemoveOnReadyListener(this);
}

void CurrencyWidget::Pulse() {
  if (ScaleTween* pulse = tween.get()) pulse->Restart();
}

void CurrencyWidget::ShowAmount() {
  // Amount loads the stored value if it has not been read yet, so the label can be filled before
  // anything else has used the currency.
  if (engine::TextLabel* label = currencyAmount.get(); label && currencyData)
    label->SetText(std::to_string(currencyData->Amount()));
}

void CurrencyWidget::UpdateUI(int32_t value) {
  Pulse();
  engine::TextLabel* label = currencyAmount.get();
  if (!label) return;
  // The label holds a plain integer: the widget is its only writer.
  int32_t shown = 0;
  const std::string& text = label->text();
  // A label that does not start with a number leaves shown at 0. With "120" and a share of 15 the
  // label becomes "135".
  std::from_chars(text.data(), text.data() + text.size(), shown);
  label->SetText(std::to_string(shown + value));
}

void CurrencyWidget::ForceUpdateUI(int32_t value) {
  Pulse();
  if (engine::TextLabel* label = currencyAmount.get()) label->SetText(std::to_string(value));
}

void CurrencyWidget::UpdateFinalUI() {
  Pulse();
  ShowAmount();
}

}  // namespace Quillon::Currency
