#pragma once
// Passive earnings: every bought item earns coins over time. While enabled (the meta interface is
// shown) the collectable balance grows by one tick's amount every TickRateInSeconds; when enabled
// again it is credited the whole ticks of the time away. The balance is capped at MaxToCollect and
// collected from a popup (doubled by a rewarded video); collected coins go to the game through
// OnPassiveEarningsReceived and fly on the mirror currency.
//
// Sound arithmetic: elapsed time is max(0, now − last) and capped at MaxTime before it is turned
// into ticks; sums are 64-bit and clamped to the stored 32-bit range; the balance never goes down
// except by collecting. The time stamp ("META_PASSIVE_EARNINGS_LAST_TIME") is the time up to which
// earnings were credited: it moves on with every tick and every credit, and is written when the
// controller is switched off or the application quits, so a killed game is never credited twice.
//
// Sections: [rates] [ticking] [collecting] [labels]
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/meta/MetaRewardedVideo.h"

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine
namespace Quillon::Currency {
class CurrencyData;
}

namespace Quillon::Meta {

class PassiveEarningsData;
class MetaController;
class MetaPassiveWidgetFeedback;
class ItemMeta;

// The credit for the time away, as pure arithmetic: the balance after it and the new time stamp.
struct PassiveCredit {
  int32_t balance = 0;
  int64_t lastTime = 0;
};
// Whole ticks of min(max(0, now − last), maxTime) at perTick each, added up to the cap (a balance
// at or above the cap stays as it is); the stamp keeps the part of a tick not yet credited. A
// first stamp (last <= 0) credits nothing; a clock set back credits nothing and keeps the stamp.
PassiveCredit CreditTimeAway(int32_t balance, int64_t perTick, int32_t cap, int64_t last, int64_t now, int32_t tickSeconds,
                             int32_t maxTime);

class MetaPassiveEarningsController : public engine::Component {
  ATELIER_OBJECT(MetaPassiveEarningsController, engine::Component)
 public:
  static constexpr int kPoolSize = 15;
  static constexpr const char* kDoublePlacement = "DoublePassiveEarnings";

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  // [rates]
  int64_t CurrencyIncreasePerTick() const;
  int32_t MaxToCollect() const;
  bool ShowMaxFeedback() const { return Balance() >= MaxToCollect(); }
  int32_t Balance() const;

  void UpdateMoneyFromGame(int32_t coins);
  // [collecting]
  void OpenCollectPopup();
  void CollectPassiveEarnings();
  void TryCollectDoublePassiveEarnings();
  void EarnDoublePassiveEarnings();
  void UpdateMoneyToGame(int32_t amount) { OnPassiveEarningsReceived.Invoke(amount); }
  int32_t currentPopupValue() const { return _currentPopupValue; }
  // The popup closed (collected or not): the controller runs again and no video stays pending.
  void OnPopupClosed();
  // Called every frame by the open popup while the controller is switched off.
  void PollVideo() { _doubleVideo.Poll(); }

  engine::Event<int32_t> OnPassiveEarningsReceived;

  // Designer fields.
  engine::Ref<PassiveEarningsData> passiveEarningsData;
  engine::Ref<MetaController> metaController;
  engine::Ref<MetaPassiveWidgetFeedback> metaPassiveWidgetFeedbackPrefab;
  engine::Ref<engine::TextLabel> currencyLabel;
  engine::Ref<engine::GameObject> maxFeedbackObject;
  engine::Ref<engine::GameObject> buttonCollect;

 private:
  void OnMetaReady();
  void Tick();
  // Adds `credit` to the balance up to the cap (never lowering it); stores it.
  void Credit(int64_t credit);
  void StoreNow();
  void ShowLabels();
  void RefreshMarkers(bool collectShownWhenPositive);

  std::vector<engine::Ref<MetaPassiveWidgetFeedback>> _instantiatedMetaPassiveWidgets;
  Currency::CurrencyData* TemporaryCash() const;
  float _currentTime = 0;
  int32_t _currentPopupValue = 0;
  bool _setup = false;
  bool _running = false;  // enabled after the pool exists: ticking, the stamp owed on switch-off
  bool _collecting = false;
  MetaRewardedVideo _doubleVideo;
};

}  // namespace Quillon::Meta
