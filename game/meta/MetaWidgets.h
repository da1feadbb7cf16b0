#pragma once
// The widgets of the meta windows: the plus marker over a buyable item, the item popup with its
// out-of-bricks offer, a gallery entry, and the menu's meta button.
//
// Sections: [marker] [item popup] [gallery entry] [menu button]
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/meta/MetaData.h"
#include "game/meta/MetaRewardedVideo.h"

namespace engine {
class Button;
class GameObject;
class Image;
class TextLabel;
class RectTransform;
}  // namespace engine

namespace Quillon::Meta {

class CurrentMetaWindow;
class ItemMeta;
class MetaItemDecorationPopup;
class MetaController;

// [marker]
class MetaItemPlusWidget : public engine::Component {
  ATELIER_OBJECT(MetaItemPlusWidget, engine::Component)
 public:
  // Spare slots for items without an object in the room scene: a row near the bottom.
  static constexpr float kSpareRowY = 0.22f;

  // Without an item object the marker sits in spare slot `spareSlot` so the item can still be bought.
  void Setup(ItemMeta* itemObject, const ItemMetaData* item, bool isFirstItem, bool isFirstItemUnlocked, int spareSlot = 0);
  void OpenItemPopup();

  engine::Ref<engine::Button> plusButton;
  engine::Ref<CurrentMetaWindow> currentMetaWindow;
  engine::Ref<engine::GameObject> handTutorial;
  engine::Ref<engine::RectTransform> canvas;

 private:
  engine::Ref<ItemMeta> _currentItem;
  const ItemMetaData* _currentItemData = nullptr;
};

// [item popup]
class MetaItemPopupWidget : public engine::Component {
  ATELIER_OBJECT(MetaItemPopupWidget, engine::Component)
 public:
  static constexpr const char* kOutOfBricksPlacement = "OutOfBricksRV";

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Setup(const ItemMetaData* item, ItemMeta* itemObject);
  void BuyItem();
  void TryGetOutOfBricksRV();
  void ClosePopup();

  engine::Ref<engine::TextLabel> title;
  engine::Ref<engine::TextLabel> price;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::GameObject> iconObject;
  engine::Ref<engine::Image> currencyIcon;
  engine::Ref<engine::GameObject> handTutorial;
  engine::Ref<engine::GameObject> playMorePopup;
  engine::Ref<engine::TextLabel> outOfBricksAmount;
  engine::Ref<MetaItemDecorationPopup> metaItemDecorationPopup;
  engine::Event<ItemMeta*> onItemBought;

 private:
  void OnMetaReady();
  engine::Ref<MetaController> _metaController;
  engine::Ref<ItemMeta> _currentItemMeta;
  const ItemMetaData* _currentItemData = nullptr;
  MetaRewardedVideo _bricksVideo;
};

// [gallery entry]
class RoomWidget : public engine::Component {
  ATELIER_OBJECT(RoomWidget, engine::Component)
 public:
  void Setup(const RoomGalleryData& data);
  void Open();

  engine::Ref<engine::GameObject> lockedState, currentState, completedState;
  engine::Ref<engine::Image> roomIcon;
  engine::Ref<engine::Image> roomProgress;
  engine::Ref<engine::TextLabel> roomTitle;
  engine::Ref<engine::TextLabel> roomProgressText;
  RoomGalleryState state = RoomGalleryState::Locked;

 private:
  std::string _roomId;
};

// [menu button] The meta button of the game's menu: shown in the meta variants, with an
// indicator while something can be bought; it opens the current room.
class DemoMetaButton : public engine::Component {
  ATELIER_OBJECT(DemoMetaButton, engine::Component)
 public:
  void OnEnable() override;
  void Update() override;
  void Open();

  engine::Ref<engine::GameObject> cityIcon;
  engine::Ref<engine::GameObject> iconIndicator;
};

// The tutorial hand over the menu's rooms button: shown until the meta has been opened once
// ("META_TUTORIAL_COMPLETED").
class TutorialHandDemo : public engine::Component {
  ATELIER_OBJECT(TutorialHandDemo, engine::Component)
 public:
  void Start() override;
  void OnDestroy() override;
  engine::Ref<engine::GameObject> cityPopup;
  engine::Ref<engine::GameObject> roomPopup;

 private:
  void Refresh();
};

// The invitation to the meta.
class DemoPopup : public engine::Component {
  ATELIER_OBJECT(DemoPopup, engine::Component)
 public:
  void Show();
  void OpenMeta();
  void Later();
};

// The room-completed panel's texts in the meta variants.
class DemoRoomCompletedPopup : public engine::Component {
  ATELIER_OBJECT(DemoRoomCompletedPopup, engine::Component)
 public:
  void OnEnable() override;
  engine::Ref<engine::TextLabel> title;
  engine::Ref<engine::TextLabel> button;
};

// "{0}%" of a 0..1 fraction, truncated.
std::string PercentText(float fraction);

}  // namespace Quillon::Meta
