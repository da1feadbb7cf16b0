/*
 * Runs the purchase path of a room and the menu's ways into the meta. A marker keeps the item and
 * room object it was set up with, and a tap hands both through the current-room window to the item
 * popup. The popup then buys through the controller, offers a rewarded video when bricks are
 * short, or closes. Gallery entries turn a room's state into the controller call that opens it.
 * The menu widgets reach the meta through the SDK object and call it only once it reports ready.
 * Nearly all references are tested before use, so a layout may omit parts.
 */
#include "game/meta/MetaWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaAnalytics.h"
#include "game/meta/MetaDecoration.h"
#include "game/persistent/SettingsKeys.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/MetaWindows.h"
#include "game/meta/QuillonSDK.h"
#include "game/remote/ABTests.h"
#include "game/services/HapticManager.h"

namespace Quillon::Meta {

// The strings tie names to members. Changing one affects whatever looks the member up by name,
// even though the C++ still compiles.
ATELIER_REFLECT(MetaItemPlusWidget) {
  b.Field("plusButton", &MetaItemPlusWidget::plusButton)
      .Field("currentMetaWindow", &MetaItemPlusWidget::currentMetaWindow)
      .Field("handTutorial", &MetaItemPlusWidget::handTutorial)
      .Field("canvas", &MetaItemPlusWidget::canvas)
      .Method("OpenItemPopup", &MetaItemPlusWidget::OpenItemPopup);
}
ATELIER_REFLECT(MetaItemPopupWidget) {
  b.Field("title", &MetaItemPopupWidget::title)
      .Field("price", &MetaItemPopupWidget::price)
      .Field("icon", &MetaItemPopupWidget::icon)
      .Field("iconObject", &MetaItemPopupWidget::iconObject)
      .Field("currencyIcon", &MetaItemPopupWidget::currencyIcon)
      .Field("handTutorial", &MetaItemPopupWidget::handTutorial)
      .Field("playMorePopup", &MetaItemPopupWidget::playMorePopup)
      .Field("outOfBricksAmount", &MetaItemPopupWidget::outOfBricksAmount)
      .Field("metaItemDecorationPopup", &MetaItemPopupWidget::metaItemDecorationPopup)
      .Method("BuyItem", &MetaItemPopupWidget::BuyItem)
      .Method("TryGetOutOfBricksRV", &MetaItemPopupWidget::TryGetOutOfBricksRV)
      .Method("ClosePopup", &MetaItemPopupWidget::ClosePopup);
}
ATELIER_REFLECT(RoomWidget) {
  b.Field("lockedState", &RoomWidget::lockedState)
      .Field("currentState", &RoomWidget::currentState)
      .Field("completedState", &RoomWidget::completedState)
      .Field("roomIcon", &RoomWidget::roomIcon)
      .Field("roomProgress", &RoomWidget::roomProgress)
      .Field("roomTitle", &RoomWidget::roomTitle)
      .Field("roomProgressText", &RoomWidget::roomProgressText)
      .Method("Open", &RoomWidget::Open);
}
ATELIER_REFLECT(TutorialHandDemo) {
  b.Field("cityPopup", &TutorialHandDemo::cityPopup).Field("roomPopup", &TutorialHandDemo::roomPopup);
}
ATELIER_REFLECT(DemoPopup) {
  b.Method("Show", &DemoPopup::Show).Method("OpenMeta", &DemoPopup::OpenMeta).Method("Later", &DemoPopup::Later);
}
ATELIER_REFLECT(DemoRoomCompletedPopup) {
  b.Field("title", &DemoRoomCompletedPopup::title).Field("button", &DemoRoomCompletedPopup::button);
}
ATELIER_REFLECT(DemoMetaButton) {
  b.Field("cityIcon", &DemoMetaButton::cityIcon).Field("iconIndicator", &DemoMetaButton::iconIndicator).Method("Open", &DemoMetaButton::Open);
}

// The cast drops the fraction: 0.375 becomes 37.5 and shows as "37%", and 0.999 shows as "99%", so
// an unfinished room does not read as complete.
std::string PercentText(float fraction) { return std::to_string(static_cast<int>(fraction * 100)) + "%"; }

// ---- marker

void MetaItemPlusWidget::Setup(ItemMeta* itemObject, const ItemMetaData* item, bool isFirstItem, bool isFirstItemUnlocked,
                               int spareSlot) {
  // Both are stored before the null test, so a marker set up without an item also forgets the
  // previous one.
  _currentItem = itemObject;
  _currentItemData = item;
  if (!item) {
    gameObject()->SetActive(false);
    return;
  }
  // A new player can only buy the first item.
  if (engine::Button* button = plusButton.get()) button->SetInteractable(isFirstItem || isFirstItemUnlocked);
  // The hand points at the first item only until that item is bought.
  if (handTutorial) handTutorial->SetActive(isFirstItem && !isFirstItemUnlocked);
  // Viewport coordinates run from 0 to 1. Slot 0 gives x = 0.15 and slot 5 gives 0.85; the
  // remainder keeps higher slots within that span. This position stands unless an object and a
  // camera replace it below.
  engine::Vector3 v{0.15f + 0.14f * static_cast<float>(spareSlot % 6), kSpareRowY, 0};
  // The camera in the item's own scene is preferred, because the room is a separate scene from
  // this canvas and the pivot must be projected by the camera that draws it. The main camera is
  // the fallback.
  if (itemObject) {
    engine::Camera* camera = nullptr;
    if (engine::Scene* scene = itemObject->gameObject()->scene())
      for (engine::GameObject* root : scene->GetRootGameObjects())
        if ((camera = root->GetComponentInChildren<engine::Camera>(true))) break;
    if (!camera) camera = engine::Camera::main();
    if (camera) v = camera->WorldToViewportPoint(itemObject->Pivot());
  }
  // Viewport positions start at a corner, while the anchored position is measured from the centre,
  // so half the size is subtracted. On a 1000 wide canvas x = 0.15 gives 150 - 500 = -350, and x =
  // 0.5 gives 0.
  if (engine::RectTransform* area = canvas.get()) {
    const engine::Vector2 size = area->size();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
      rect->SetAnchoredPosition({v.x * size.x - size.x * 0.5f, v.y * size.y - size.y * 0.5f});
  }
  gameObject()->SetName("ItemPlus" + item->Id);
  gameObject()->SetActive(true);
}

// The window's call takes the item data first and the object second, the reverse of Setup. The
// object may be null for an item in a spare slot.
void MetaItemPlusWidget::OpenItemPopup() {
  if (handTutorial) handTutorial->SetActive(false);
  if (CurrentMetaWindow* window = currentMetaWindow.get()) window->OpenItemPopup(_currentItemData, _currentItem.get());
}

// ---- item popup

void MetaItemPopupWidget::Awake() {
  // The controller is fetched in the callback, not here. Passing this as the key lets OnDestroy
  // remove the listener, whose lambda holds a raw pointer to the widget.
  QuillonSDK::Api().AddOnReadyListener(this, [this] { OnMetaReady(); });
}

// Until this has run the controller reference is empty, so Setup keeps the hand hidden and BuyItem
// returns early. It also puts the popup into its closed state.
void MetaItemPopupWidget::OnMetaReady() {
  _metaController = FindMetaController(this);
  const MetaController* c = _metaController.get();
  const MetaData* data = c ? c->Data() : nullptr;
  if (data && data->MetaCurrency && currencyIcon) currencyIcon->SetSprite(data->MetaCurrency->Icon.get());
  gameObject()->SetActive(false);
  if (playMorePopup) playMorePopup->SetActive(false);
}

void MetaItemPopupWidget::OnDestroy() {
  // Find is tested for null, so teardown also works when there is no SDK object. The video
  // callback captures this too, hence the cancel.
  if (QuillonSDK* sdk = QuillonSDK::Find()) sdk->RemoveOnReadyListener(this);
  _bricksVideo.Cancel();
}

void MetaItemPopupWidget::Update() { _bricksVideo.Poll(); }

// Remembers the item for BuyItem and fills the texts. A null item hides the popup, and the
// out-of-bricks offer is reset each time so it does not carry over from another item.
void MetaItemPopupWidget::Setup(const ItemMetaData* item, ItemMeta* itemObject) {
  _currentItemData = item;
  _currentItemMeta = itemObject;
  if (playMorePopup) playMorePopup->SetActive(false);
  if (!item) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  MetaController* c = _metaController.get();
  if (handTutorial) handTutorial->SetActive(c && c->IsFirstItem(*item) && !c->IsFirstItemUnlocked());
  if (title) title->SetText(item->Title);
  if (price) price->SetText(std::to_string(item->Price));
  if (icon) icon->SetSprite(item->Icon.get());
  if (iconObject) iconObject->SetActive(item->Icon.get() != nullptr);
}

// Does nothing without an item, currency data or a visible popup. Too few bricks opens the offer
// and leaves the item selected, so the player can try again; otherwise the popup closes, whether
// or not the controller accepted the purchase.
void MetaItemPopupWidget::BuyItem() {
  MetaController* c = _metaController.get();
  const ItemMetaData* item = _currentItemData;
  const MetaData* data = c ? c->Data() : nullptr;
  Currency::CurrencyData* bricks = data ? data->MetaCurrency.get() : nullptr;
  if (!item || !bricks || !gameObject()->activeInHierarchy()) return;
  if (!bricks->CanBuy(item->Price)) {
    if (outOfBricksAmount) outOfBricksAmount->SetText("+" + std::to_string(data->MetaCurrencyPerLevel));
    if (playMorePopup) playMorePopup->SetActive(true);
    return;
  }
  ItemMeta* object = _currentItemMeta.get();
  const bool bought = c->BuyItem(*item, object);
  if (bought) {
    // Raised after the controller's purchase because the listener rebuilds the markers from the
    // items still locked.
    onItemBought.Invoke(object);
    HapticManager::PlayGoodHaptic();
    // In this variant the current-room window waits for the decoration popup's confirmation, if it
    // has one, before it refreshes the markers.
    if (ABTests::IsMetaDecoration())
      if (MetaItemDecorationPopup* decoration = metaItemDecorationPopup.get()) decoration->Setup(c, item, object);
  }
  ClosePopup();
}

void MetaItemPopupWidget::TryGetOutOfBricksRV() {
  if (playMorePopup) playMorePopup->SetActive(false);
  // The reward is given only when paid is true. The controller is read when the callback runs, not
  // when the video is requested.
  _bricksVideo.Ask(kOutOfBricksPlacement, [this](bool paid) {
    engine::Log::Info("GetBricks out of bricks rv");
    if (!paid) return;
    if (MetaController* c = _metaController.get()) c->EarnBricks(c->GetCurrencyEarningByLevel());
  });
}

// Clearing the item makes a later BuyItem a no-op until Setup is called again.
void MetaItemPopupWidget::ClosePopup() {
  _currentItemData = nullptr;
  _currentItemMeta = nullptr;
  if (playMorePopup) playMorePopup->SetActive(false);
  gameObject()->SetActive(false);
}

// ---- gallery entry

void RoomWidget::Setup(const RoomGalleryData& data) {
  state = data.State;
  // Without room data the id is empty and the icon and title keep their former content; state and
  // progress are still applied.
  _roomId = data.RoomData ? data.RoomData->Id : std::string();
  if (roomIcon && data.RoomData) roomIcon->SetSprite(data.RoomData->RoomCollectionIcon.get());
  if (roomTitle && data.RoomData) roomTitle->SetText(data.RoomData->Title);
  if (roomProgress) roomProgress->SetFillAmount(data.Progress);
  if (roomProgressText) roomProgressText->SetText(PercentText(data.Progress));
  if (lockedState) lockedState->SetActive(state == RoomGalleryState::Locked);
  if (currentState) currentState->SetActive(state == RoomGalleryState::Current);
  if (completedState) completedState->SetActive(state == RoomGalleryState::Completed);
}

// A locked room matches neither branch, so tapping it does nothing.
void RoomWidget::Open() {
  MetaController* c = FindMetaController(this);
  if (!c) return;
  if (state == RoomGalleryState::Current) c->OpenCurrentRoom();
  else if (state == RoomGalleryState::Completed) c->OpenCompletedRoom(_roomId);
}

// ---- menu button

void DemoMetaButton::OnEnable() {
  if (cityIcon) cityIcon->SetActive(ABTests::IsAnyMetaActive());
  // Sets the indicator at once instead of leaving an old state visible until the next frame.
  Update();
}

void DemoMetaButton::Update() {
  const MetaController* c = QuillonSDK::Api().ready() ? QuillonSDK::Api().metaController() : nullptr;
  if (iconIndicator) iconIndicator->SetActive(c && c->CanIBuyAnyObject());
}

void DemoMetaButton::Open() {
  if (QuillonSDK::Api().ready()) QuillonSDK::Api().OpenMeta();
}

// ---- tutorial hand, invitation, room completed

void TutorialHandDemo::Start() {
  if (ABTests::IsAnyMetaActive() && QuillonSDK::Api().ready())
    QuillonSDK::Api().AddOnMetaOpenListener(this, [this] {
      // The flag must be set before Refresh, which reads it back to decide whether to hide the
      // hand.
      SettingsKeys::kMetaTutorialCompleted.Set(1);
      Refresh();
    });
  Refresh();
}

void TutorialHandDemo::OnDestroy() {
  if (QuillonSDK* sdk = QuillonSDK::Find()) sdk->RemoveOnMetaOpenListener(this);
}

// Hiding is one-way: once show is false the whole object is switched off, and nothing in this
// class turns it on again.
void TutorialHandDemo::Refresh() {
  const bool show = ABTests::IsAnyMetaActive() && SettingsKeys::kMetaTutorialCompleted.Get() == 0;
  if (cityPopup) cityPopup->SetActive(show);
  if (!show) gameObject()->SetActive(false);
}

void DemoPopup::Show() {
  if (MetaAnalytics* analytics = MetaAnalytics::instance()) analytics->ShowPopup();
  gameObject()->SetActive(true);
}

// The popup closes even if the SDK is not ready and the meta cannot open.
void DemoPopup::OpenMeta() {
  if (MetaAnalytics* analytics = MetaAnalytics::instance()) analytics->OpenMetaFromPopup();
  if (QuillonSDK::Api().ready()) QuillonSDK::Api().OpenMeta();
  gameObject()->SetActive(false);
}

void DemoPopup::Later() {
  if (MetaAnalytics* analytics = MetaAnalytics::instance()) analytics->ClosePopup();
  gameObject()->SetActive(false);
}

void DemoRoomCompletedPopup::OnEnable() {
  // Outside the meta variants the panel keeps the texts it already has.
  if (!ABTests::IsAnyMetaActive()) return;
  if (title) title->SetText("CITY COMPLETED!");
  if (button) button->SetText("Go to next city!");
}

}  // namespace Quillon::Meta
