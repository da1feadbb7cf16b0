/*
 * Keeps a live amount apart from the stored record and raises events around its changes.
 * Operations pass through EnsureInit, which loads the record on first use or after ClearInit. They
 * then work on the live copy, and Save hands it to the persistent object; Buy leaves that to its
 * caller's flag.
 */
#include "game/economy/CurrencyData.h"

#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/render/Sprite.h"
#include "game/persistent/SettingsKeys.h"

namespace Quillon::Currency {

ATELIER_REFLECT_RECORD(CurrencyAmount) { b.Field("Amount", &CurrencyAmount::Amount).Field("Id", &CurrencyAmount::Id); }

ATELIER_REFLECT(CurrencyData) {
  b.Field("Id", &CurrencyData::Id).Field("Icon", &CurrencyData::Icon).Field("initialCurrencyData", &CurrencyData::initialCurrencyData);
}

CurrencyData::CurrencyData() = default;
CurrencyData::~CurrencyData() = default;

std::string CurrencyData::CurrencyPath() const { return SettingsKeys::kFrameworkCurrency.Key(Id); }

void CurrencyData::Init() {
  _currencyPref = std::make_unique<Core::PersistentObject<CurrencyAmount>>(
      CurrencyPath(), std::make_shared<CurrencyAmount>(Id, initialCurrencyData));
  // The default record is not written: a player who never earned keeps no entry.
  _currencyAmount = std::make_shared<CurrencyAmount>(*_currencyPref->Value());
  // Set before OnInit is raised, so a listener that asks for Amount does not start Init again.
  _init = true;
  OnInit.Invoke();
}

int32_t CurrencyData::Amount() {
  EnsureInit();
  return _currencyAmount->Amount;
}

const CurrencyAmount& CurrencyData::currencyAmount() {
  EnsureInit();
  return *_currencyAmount;
}

bool CurrencyData::CanBuy(int32_t price) { return Amount() >= price; }

void CurrencyData::Earn(int32_t price) {
  EnsureInit();
  EarnEvent.Invoke(price);
  _currencyAmount->Amount = engine::Mathf::AddClamped(_currencyAmount->Amount, price);
  Save();
}

void CurrencyData::Buy(int32_t price, bool save) {
  if (!CanBuy(price)) return;
  // Lowered before SpendEvent, so a listener such as CurrencyWidget reads the new amount: 100 less
  // a price of 30 shows 70.
  _currencyAmount->Amount = engine::Mathf::SubtractClamped(_currencyAmount->Amount, price);
  SpendEvent.Invoke(price);
  if (save) Save();
}

void CurrencyData::ForceSet(int32_t amount) {
  EnsureInit();
  _currencyAmount->Amount = amount;
  Save();
  UpdateUiEvent.Invoke(amount);
}

void CurrencyData::Save() {
  EnsureInit();
  // Stores a fresh copy, so a Buy without saving leaves the stored record alone until the next
  // Save.
  _currencyPref->SetValue(std::make_shared<CurrencyAmount>(*_currencyAmount));
}

}  // namespace Quillon::Currency
