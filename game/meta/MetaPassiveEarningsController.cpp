/*
 * Earns currency over time from the items bought and pays it out on request. Once OnMetaReady has
 * finished the setup, OnEnable credits the time away and Update runs the ticks; both raise a
 * stored balance up to MaxToCollect. OpenCollectPopup fixes the amount on offer, and
 * CollectPassiveEarnings pays it, doubled if a video was watched. The balance and the time stamp
 * are kept in SettingsKeys, so the time away can be worked out from the last stamp.
 */
#include "game/meta/MetaPassiveEarningsController.h"

#include <algorithm>  // Required for: std::clamp, std::min, std::max
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/CollectPassiveEarningPopup.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaPassiveWidgetFeedback.h"
#include "game/meta/QuillonSDK.h"
#include "game/meta/UiPopup.h"
#include "game/persistent/SettingsKeys.h"

namespace Quillon::Meta {

ATELIER_REFLECT(MetaPassiveEarningsController) {
  b.Field("passiveEarningsData", &MetaPassiveEarningsController::passiveEarningsData)
      .Field("metaController", &MetaPassiveEarningsController::metaController)
      .Field("metaPassiveWidgetFeedbackPrefab", &MetaPassiveEarningsController::metaPassiveWidgetFeedbackPrefab)
      .Field("currencyLabel", &MetaPassiveEarningsController::currencyLabel)
      .Field("maxFeedbackObject", &MetaPassiveEarningsController::maxFeedbackObject)
      .Field("buttonCollect", &MetaPassiveEarningsController::buttonCollect)
      .Method("OpenCollectPopup", &MetaPassiveEarningsController::OpenCollectPopup)
      .Method("CollectPassiveEarnings", &MetaPassiveEarningsController::CollectPassiveEarnings)
      .Method("TryCollectDoublePassiveEarnings", &MetaPassiveEarningsController::TryCollectDoublePassiveEarnings);
}

namespace {
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// Stored values have 32 bits, so sums are built in 64 bits and cut to the range 0 to 2147483647
// here instead of wrapping round.
int32_t ClampToStored(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, kInt32Max)); }
// Whole seconds since 1970-01-01 00:00 UTC, by the engine's wall clock (--clock starts it).
int64_t NowUtcSeconds() {
  // Rounds down for times before 1970 as well: -1 ms gives -((1 + 999) / 1000) = -1, where plain
  // division would give 0.
  const int64_t ms = engine::Clock::Now().unixMilliseconds;
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}
}  // namespace

// Works out the new balance and stamp without storing them. Example: balance 100, 6 per tick, cap
// 2160, last 1000, now 1025, ticks of 10 s and a maximum of 3600 s give 2 ticks, balance 112 and
// lastTime 1020. With now at 6000, only 3600 of the 5000 seconds count, the balance stops at 2160
// and lastTime becomes 6000.
PassiveCredit CreditTimeAway(int32_t balance, int64_t perTick, int32_t cap, int64_t last, int64_t now, int32_t tickSeconds,
                             int32_t maxTime) {
  PassiveCredit out{balance, last};
  if (last <= 0) {
    out.lastTime = now;  // first stamp: nothing was earned before
    return out;
  }
  // Also keeps a tick length of 0 out of the division below.
  if (tickSeconds <= 0 || now <= last) return out;
  const int64_t elapsed = now - last;
  const int64_t counted = std::min<int64_t>(elapsed, std::max(0, maxTime));
  const int64_t ticks = counted / tickSeconds;
  // A balance already above the cap is left as it is, not cut down. The stamp below moves even
  // when nothing is credited, so time spent without items is not paid for later.
  if (balance < cap && ticks > 0 && perTick > 0)
    out.balance = ClampToStored(std::min<int64_t>(static_cast<int64_t>(balance) + ticks * perTick, cap));
  // Time beyond the cap is gone; the part of a tick not credited yet stays owed.
  out.lastTime = elapsed > counted ? now : last + ticks * tickSeconds;
  return out;
}

void MetaPassiveEarningsController::Awake() {
  QuillonSDK::Api().AddOnReadyListener(this, [this] { OnMetaReady(); });
}

void MetaPassiveEarningsController::OnDestroy() {
  if (QuillonSDK* sdk = QuillonSDK::Find()) sdk->RemoveOnReadyListener(this);
  // The video callback captures this object, so no request may outlive it.
  _doubleVideo.Cancel();
}

Currency::CurrencyData* MetaPassiveEarningsController::TemporaryCash() const {
  const MetaController* c = metaController.get();
  const MetaData* data = c ? c->Data() : nullptr;
  return data ? data->PassiveEarningCurrency.get() : nullptr;
}

void MetaPassiveEarningsController::OnMetaReady() {
  if (_setup) return;
  if (!metaController) metaController = QuillonSDK::Api().metaController();
  if (MetaPassiveWidgetFeedback* prefab = metaPassiveWidgetFeedbackPrefab.get()) {
    engine::Transform* parent = prefab->transform()->parent();
    for (int i = 0; i < kPoolSize; ++i)
      if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), parent))
        _instantiatedMetaPassiveWidgets.emplace_back(copy->GetComponent<MetaPassiveWidgetFeedback>());
    // Switched off only after copying, so the copies are not taken from an inactive template.
    prefab->gameObject()->SetActive(false);
  }
  _setup = true;
  // An OnEnable that came before the setup returned at once, so it is repeated here. An inactive
  // component gets its turn when it is next enabled.
  if (isActiveAndEnabled()) OnEnable();
}

// ---- rates

int64_t MetaPassiveEarningsController::CurrencyIncreasePerTick() const {
  const MetaController* c = metaController.get();
  const PassiveEarningsData* tuning = passiveEarningsData.get();
  const MetaData* data = c ? c->Data() : nullptr;
  if (!data || !tuning || !c->persistence()) return 0;
  int64_t sum = 0;
  for (size_t i = 0; i < data->Rooms.size(); ++i) {
    if (!data->Rooms[i]) continue;
    const auto bought = static_cast<int64_t>(c->persistence()->GetAllUnlockedItemsInRoom(data->Rooms[i]->Id).size());
    sum += static_cast<int64_t>(i + 1) * bought * tuning->ValuePerTick;
  }
  return std::max<int64_t>(sum, 0);
}

int32_t MetaPassiveEarningsController::MaxToCollect() const {
  const PassiveEarningsData* tuning = passiveEarningsData.get();
  if (!tuning || tuning->TickRateInSeconds <= 0) return 0;
  // Multiplying first keeps part ticks in the cap: 6 per tick, 25 s and ticks of 10 s give 15,
  // where counting whole ticks first would give 12.
  return ClampToStored(CurrencyIncreasePerTick() * tuning->MaxTime / tuning->TickRateInSeconds);
}

int32_t MetaPassiveEarningsController::Balance() const { return SettingsKeys::kMetaPassiveEarningsCollectableCurrency.Get(); }

// Adds up to the cap: 2158 plus 6 with a cap of 2160 stores 2160. A balance at or above the cap is
// not touched.
void MetaPassiveEarningsController::Credit(int64_t credit) {
  const int64_t balance = Balance();
  const int64_t cap = MaxToCollect();
  if (credit <= 0 || balance >= cap) return;
  SettingsKeys::kMetaPassiveEarningsCollectableCurrency.Set(ClampToStored(std::min(balance + credit, cap)));
}

// ---- ticking

void MetaPassiveEarningsController::StoreNow() {
  SettingsKeys::kMetaPassiveEarningsLastTime.Set(ClampToStored(NowUtcSeconds()));
}

void MetaPassiveEarningsController::OnEnable() {
  // Both the engine and OnMetaReady call this; _running keeps the time away from being credited
  // twice.
  if (!_setup || _running) return;
  _running = true;
  _currentTime = 0;
  const PassiveEarningsData* tuning = passiveEarningsData.get();
  const int64_t now = NowUtcSeconds();
  // Missing tuning is passed as a tick length of 0, which credits nothing.
  const PassiveCredit credit = CreditTimeAway(Balance(), CurrencyIncreasePerTick(), MaxToCollect(),
                                              SettingsKeys::kMetaPassiveEarningsLastTime.Get(), now,
                                              tuning ? tuning->TickRateInSeconds : 0, tuning ? tuning->MaxTime : 0);
  SettingsKeys::kMetaPassiveEarningsCollectableCurrency.Set(credit.balance);
  SettingsKeys::kMetaPassiveEarningsLastTime.Set(ClampToStored(credit.lastTime));
  // A clock set back credits nothing and keeps the stamp, so the set-back time is not paid twice.
  RefreshMarkers(true);
}

void MetaPassiveEarningsController::OnDisable() {
  // Before the setup the time away has not been credited yet, and a new stamp would wipe it out.
  // OnApplicationQuit keeps the same rule.
  if (!_running) return;
  _running = false;
  StoreNow();
}

void MetaPassiveEarningsController::OnApplicationQuit() {
  if (_running) StoreNow();
}

void MetaPassiveEarningsController::Update() {
  if (!_running) return;
  const PassiveEarningsData* tuning = passiveEarningsData.get();
  _currentTime += engine::Time::deltaTime();
  if (tuning && tuning->TickRateInSeconds > 0 && _currentTime > static_cast<float>(tuning->TickRateInSeconds)) {
    // Back to 0 rather than down by one tick length, so a long frame brings one tick, not several.
    _currentTime = 0;
    Tick();
  }
  if (engine::TextLabel* label = currencyLabel.get()) label->SetText(std::to_string(Balance()));
}

void MetaPassiveEarningsController::Tick() {
  const int64_t perTick = CurrencyIncreasePerTick();
  if (perTick <= 0) return;
  Credit(perTick);
  // Stamping each paid tick means that, if the game ends abruptly, the next start does not pay for
  // it again.
  StoreNow();
  RefreshMarkers(false);
  if (buttonCollect) buttonCollect->SetActive(true);
  // Once the balance has reached the cap, no labels are shown.
  if (Balance() != MaxToCollect()) ShowLabels();
}

void MetaPassiveEarningsController::RefreshMarkers(bool collectShownWhenPositive) {
  if (maxFeedbackObject) maxFeedbackObject->SetActive(ShowMaxFeedback());
  if (collectShownWhenPositive && buttonCollect) buttonCollect->SetActive(Balance() > 0);
}

// ---- labels

void MetaPassiveEarningsController::ShowLabels() {
  MetaController* c = metaController.get();
  if (!c || !c->persistence() || !c->Data()) return;
  // The label shows the 1-based position of the opened room: index 1 gives 2, and an id that
  // matches no room gives -1 + 1 = 0.
  const int32_t amount = c->Data()->GetIndexCurrentRoom(c->CurrentOpenedRoomId) + 1;
  for (const std::string& id : c->persistence()->GetAllUnlockedItemsInRoom(c->CurrentOpenedRoomId)) {
    auto it = c->ItemsInRoom.find(id);
    if (it == c->ItemsInRoom.end() || !it->second) continue;
    for (const auto& label : _instantiatedMetaPassiveWidgets) {
      MetaPassiveWidgetFeedback* l = label.get();
      // Each item takes the first label that can animate; when none can, it goes without one for
      // this tick.
      if (!l || !l->CanAnimate()) continue;
      l->PassiveFeedbackFromItemMeta(it->second.get(), amount);
      break;
    }
  }
}

// ---- collecting

void MetaPassiveEarningsController::UpdateMoneyFromGame(int32_t coins) {
  engine::Log::Info("UpdateMoneyFromGame " + std::to_string(coins));
  if (Currency::CurrencyData* cash = TemporaryCash()) cash->ForceSet(coins);
}

void MetaPassiveEarningsController::OpenCollectPopup() {
  if (_collecting) return;
  gameObject()->SetActive(false);
  // The amount is fixed here; the popup shows it and the payout uses it, not the balance at the
  // time of collecting.
  _currentPopupValue = Balance();
  _collecting = true;
  engine::Log::Info("OpenCollectPopup" + std::to_string(_currentPopupValue));
  if (CollectPassiveEarningPopup* popup = CollectPassiveEarningPopup::Instance()) {
    popup->Setup(_currentPopupValue, this);
    popup->AddPopup();
  }
}

void MetaPassiveEarningsController::CollectPassiveEarnings() {
  // Once per opened popup: a second tap during the fade pays nothing.
  if (!_collecting) return;
  _collecting = false;
  _doubleVideo.Cancel();
  gameObject()->SetActive(true);
  const int32_t value = _currentPopupValue;
  if (Currency::CurrencyData* cash = TemporaryCash()) cash->Earn(value);
  SettingsKeys::kMetaPassiveEarningsCollectableCurrency.Set(0);
  if (maxFeedbackObject) maxFeedbackObject->SetActive(false);
  if (buttonCollect) buttonCollect->SetActive(false);
  UpdateMoneyToGame(value);
}

void MetaPassiveEarningsController::TryCollectDoublePassiveEarnings() {
  if (!_collecting) return;
  _doubleVideo.Ask(kDoublePlacement, [this](bool paid) {
    engine::Log::Info("EarnDoublePassiveEarnings");
    CollectPassiveEarningPopup* popup = CollectPassiveEarningPopup::Instance();
    // A paid video collects the doubled amount before the popup closes. Otherwise nothing is
    // collected here and the popup just closes.
    if (paid) EarnDoublePassiveEarnings();
    if (popup) popup->Close();
  });
}

// Pays nothing and leaves the stored balance alone, so the earnings can be offered again.
void MetaPassiveEarningsController::OnPopupClosed() {
  _collecting = false;
  _doubleVideo.Cancel();
  gameObject()->SetActive(true);
}

// Needs _collecting still set, or CollectPassiveEarnings would return without paying. Doubling in
// 64 bits lets 1500000000 stop at 2147483647 instead of overflowing.
void MetaPassiveEarningsController::EarnDoublePassiveEarnings() {
  _currentPopupValue = ClampToStored(static_cast<int64_t>(_currentPopupValue) * 2);
  CollectPassiveEarnings();
}

}  // namespace Quillon::Meta
