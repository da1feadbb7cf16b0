/*
 * Shows the passive earnings on offer and passes the player's choice to the controller given in
 * Setup. Collect pays through that controller and then closes the popup. TryCollectDouble only
 * forwards the request and does not close the popup itself, while Update polls the controller's
 * video. Without a controller the buttons pay nothing.
 */
#include "game/meta/CollectPassiveEarningPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaPassiveEarningsController.h"
#include "game/meta/QuillonSDK.h"

namespace Quillon::Meta {

ATELIER_REFLECT(CollectPassiveEarningPopup) {
  b.Field("currencyIcons", &CollectPassiveEarningPopup::currencyIcons)
      .Field("currentAmountLabel", &CollectPassiveEarningPopup::currentAmountLabel)
      .Field("doubleAmountLabel", &CollectPassiveEarningPopup::doubleAmountLabel)
      .Method("Collect", &CollectPassiveEarningPopup::Collect)
      .Method("TryCollectDouble", &CollectPassiveEarningPopup::TryCollectDouble)
      .Method("Close", &CollectPassiveEarningPopup::Close);
}

void CollectPassiveEarningPopup::Awake() {
  s_instance = this;
  const MetaData* data = QuillonSDK::Api().metadata();
  Currency::CurrencyData* cash = data ? data->PassiveEarningCurrency.get() : nullptr;
  for (const auto& icon : currencyIcons)
    if (icon && cash) icon->SetSprite(cash->Icon.get());
}

void CollectPassiveEarningPopup::Update() {
  UiPopup::Update();
  if (MetaPassiveEarningsController* c = _metaPassiveEarningsController.get()) c->PollVideo();
}

void CollectPassiveEarningPopup::Setup(int32_t amount, MetaPassiveEarningsController* controller) {
  _metaPassiveEarningsController = controller;
  if (currentAmountLabel) currentAmountLabel->SetText(std::to_string(amount));
  // Widened to 64 bits before doubling: an amount of 1,500,000,000 gives 3,000,000,000, which an
  // int32_t cannot hold.
  if (doubleAmountLabel) doubleAmountLabel->SetText(std::to_string(static_cast<int64_t>(amount) * 2));
}

void CollectPassiveEarningPopup::Collect() {
  // Checked before paying, so a second tap during the fade-out cannot collect again.
  if (closing()) return;
  if (MetaPassiveEarningsController* c = _metaPassiveEarningsController.get()) c->CollectPassiveEarnings();
  Close();
}

void CollectPassiveEarningPopup::TryCollectDouble() {
  if (closing()) return;
  if (MetaPassiveEarningsController* c = _metaPassiveEarningsController.get()) c->TryCollectDoublePassiveEarnings();
}

void CollectPassiveEarningPopup::Close() {
  // Collect and the close button both end here; the check keeps OnPopupClosed to one call per
  // closing.
  if (closing()) return;
  UiPopup::Close();
  if (MetaPassiveEarningsController* c = _metaPassiveEarningsController.get()) c->OnPopupClosed();
}

}  // namespace Quillon::Meta
