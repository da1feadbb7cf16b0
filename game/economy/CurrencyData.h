#pragma once
// One framework currency (a data asset, `data/currencies/`): its id, icon and the amount of a
// player who never stored it, the live amount (read lazily once, then kept for the whole run) and
// the notifications of earning, spending and forced changes that its widgets and fly animations
// follow. The stored value is the JSON of CurrencyAmount under "Currency-" + Id; coins are not a
// framework currency (they are the game manager's "Currency").
//
// Every operation first reads the stored value when it has not been read yet (Init). A stored
// value that does not parse is logged with its key and gives the initial amount; it is only
// overwritten by the next Save.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/economy/CurrencyAmount.h"
#include "game/persistent/PersistentObject.h"

namespace engine {
class Sprite;
}

namespace Quillon::Currency {

class CurrencyData : public engine::Object {
  ATELIER_OBJECT(CurrencyData, engine::Object)
 public:
  CurrencyData();
  ~CurrencyData() override;

  int32_t Amount();
  const CurrencyAmount& currencyAmount();
  // "Currency-" + Id.
  std::string CurrencyPath() const;

  // Reads the stored amount (or the initial one; nothing is written) and raises OnInit.
  void Init();
  bool CanBuy(int32_t price);
  // EarnEvent(price) first, then the amount grows and is saved.
  void Earn(int32_t price);
  // Nothing at all when the player cannot pay; otherwise the amount drops, SpendEvent(price) is
  // raised and the amount is saved when `save`.
  void Buy(int32_t price, bool save);
  // The amount is set and saved, then UpdateUiEvent(amount).
  void ForceSet(int32_t amount);
  void Save();
  // The next use reads the stored value again (the meta facade asks it when the meta starts).
  void ClearInit() { _init = false; }
  bool initialized() const { return _init; }

  engine::Event<int32_t> EarnEvent;
  engine::Event<int32_t> SpendEvent;
  engine::Event<int32_t> UpdateUiEvent;
  engine::Event<> OnInit;

  // Designer fields.
  std::string Id;
  engine::Ref<engine::Sprite> Icon;
  int32_t initialCurrencyData = 100;

 private:
  void EnsureInit() {
    if (!_init) Init();
  }

  std::shared_ptr<CurrencyAmount> _currencyAmount;
  std::unique_ptr<Core::PersistentObject<CurrencyAmount>> _currencyPref;
  bool _init = false;
};

}  // namespace Quillon::Currency
