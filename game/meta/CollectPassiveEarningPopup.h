#pragma once
// The passive-earnings popup: the amount to collect and its double, a collect button and a
// double-by-video button. Collecting pays once; taps during the fade-out do nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/meta/UiPopup.h"

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace Quillon::Meta {

class MetaPassiveEarningsController;

class CollectPassiveEarningPopup : public UiPopup {
  ATELIER_OBJECT(CollectPassiveEarningPopup, UiPopup)
 public:
  static CollectPassiveEarningPopup* Instance() { return s_instance.get(); }

  void Awake() override;
  void Update() override;

  void Setup(int32_t amount, MetaPassiveEarningsController* controller);
  void Collect();
  void TryCollectDouble();
  void Close() override;

  std::vector<engine::Ref<engine::Image>> currencyIcons;
  engine::Ref<engine::TextLabel> currentAmountLabel;
  engine::Ref<engine::TextLabel> doubleAmountLabel;

 private:
  static inline engine::Ref<CollectPassiveEarningPopup> s_instance;
  engine::Ref<MetaPassiveEarningsController> _metaPassiveEarningsController;
};

}  // namespace Quillon::Meta
