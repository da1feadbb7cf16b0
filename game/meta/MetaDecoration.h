#pragma once
// Decoration (variant 2): after a purchase the decoration popup offers the item's colours; every
// click applies the colour to the item and stores the choice at once; the last colour is locked
// until a rewarded video pays out, for the option that asked for it only; confirming closes.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/meta/MetaData.h"
#include "game/meta/MetaRewardedVideo.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace Quillon::Meta {

class ItemMeta;
class MetaController;

class MetaItemDecorationWidget : public engine::Component {
  ATELIER_OBJECT(MetaItemDecorationWidget, engine::Component)
 public:
  static constexpr const char* kPlacement = "DecorationColorRV";

  void Update() override;
  void OnDisable() override;
  void Setup(int32_t index, engine::Color colour, bool locked);
  void OnClick();
  void ShowRV();
  bool locked() const { return isLocked; }

  engine::Ref<engine::Image> button;
  std::vector<engine::Ref<engine::GameObject>> lockedObjects;
  bool isLocked = false;
  engine::Event<int32_t, engine::Color> Click;

 private:
  void Unlock();
  int32_t _index = 0;
  engine::Color _color = engine::Color(1, 1, 1, 1);
  MetaRewardedVideo _video;
};

class MetaItemDecorationPopup : public engine::Component {
  ATELIER_OBJECT(MetaItemDecorationPopup, engine::Component)
 public:
  void Awake() override;
  void Setup(MetaController* controller, const ItemMetaData* item, ItemMeta* itemObject);
  void Click(int32_t index, engine::Color colour);
  void Confirm();

  std::vector<engine::Ref<MetaItemDecorationWidget>> metaItemOptionsWidget;
  std::vector<engine::Ref<engine::GameObject>> hideObjects;
  engine::Event<ItemMeta*> onItemDecorationConfirmed;

 private:
  void StopListening();
  engine::Ref<MetaController> _metaController;
  const ItemMetaData* _currentItemData = nullptr;
  engine::Ref<ItemMeta> _currentItemMeta;
};

}  // namespace Quillon::Meta
