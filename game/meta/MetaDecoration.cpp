/*
 * Runs the colour choice for one room item. The popup gives its option widgets an index, a colour
 * and a lock flag, then listens to their Click event. A widget raises that event on a tap when it
 * is open, or once its video has paid, and the popup passes the choice to the item object and the
 * controller. Setup must come before any tap, because widgets and popup work from the values it
 * leaves in them.
 */
#include "game/meta/MetaDecoration.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/AdMediation.h"
#include "engine/ui/Image.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaController.h"
#include "game/services/HapticManager.h"

namespace Quillon::Meta {

ATELIER_REFLECT(MetaItemDecorationWidget) {
  b.Field("button", &MetaItemDecorationWidget::button)
      .Field("lockedObjects", &MetaItemDecorationWidget::lockedObjects)
      .Method("OnClick", &MetaItemDecorationWidget::OnClick)
      .Method("ShowRV", &MetaItemDecorationWidget::ShowRV);
}
ATELIER_REFLECT(MetaItemDecorationPopup) {
  b.Field("metaItemOptionsWidget", &MetaItemDecorationPopup::metaItemOptionsWidget)
      .Field("hideObjects", &MetaItemDecorationPopup::hideObjects)
      .Method("Confirm", &MetaItemDecorationPopup::Confirm);
}

// ---- one colour

void MetaItemDecorationWidget::Setup(int32_t index, engine::Color colour, bool locked) {
  _index = index;
  _color = colour;
  isLocked = locked;
  if (engine::Image* image = button.get()) image->SetColor(colour);
  for (const auto& o : lockedObjects)
    if (o) o->SetActive(locked);
  // Widgets are reused from item to item, so a request left over from the previous one must not
  // unlock this colour.
  _video.Cancel();
}

void MetaItemDecorationWidget::Update() { _video.Poll(); }
void MetaItemDecorationWidget::OnDisable() { _video.Cancel(); }

void MetaItemDecorationWidget::OnClick() {
  HapticManager::PlayColorSelectionHaptic();
  if (!isLocked) Click.Invoke(_index, _color);
}

void MetaItemDecorationWidget::ShowRV() {
  if (!isLocked || !engine::AdMediation::IsRewardedVideoAvailable()) return;
  _video.Ask(kPlacement, [this](bool paid) {
    if (paid) Unlock();
  });
}

// Unlocking also selects the colour, so the player need not tap again. The unlock lives only in
// this widget: the next Setup sets the lock anew.
void MetaItemDecorationWidget::Unlock() {
  isLocked = false;
  for (const auto& o : lockedObjects)
    if (o) o->SetActive(false);
  Click.Invoke(_index, _color);
}

// ---- the popup

void MetaItemDecorationPopup::Awake() { gameObject()->SetActive(false); }

void MetaItemDecorationPopup::Setup(MetaController* controller, const ItemMetaData* item, ItemMeta* itemObject) {
  _metaController = controller;
  _currentItemData = item;
  _currentItemMeta = itemObject;
  if (!item) return;
  for (const auto& o : hideObjects)
    if (o) o->SetActive(false);
  gameObject()->SetActive(true);
  // Without this, a second Setup before Confirm would leave two listeners on a widget and one tap
  // would call Click twice.
  StopListening();
  const size_t count = item->Colors.size();
  for (size_t i = 0; i < metaItemOptionsWidget.size(); ++i) {
    MetaItemDecorationWidget* w = metaItemOptionsWidget[i].get();
    if (!w) continue;
    // With 3 colours and 5 widgets, indexes 0 to 2 are shown, 2 is locked, and 3 and 4 are
    // switched off.
    w->gameObject()->SetActive(i < count);
    if (i >= count) continue;
    // The last colour needs a video.
    w->Setup(static_cast<int32_t>(i), item->Colors[i], i + 1 == count);
    w->Click.Add(this, [this](int32_t index, engine::Color colour) { Click(index, colour); });
  }
}

void MetaItemDecorationPopup::Click(int32_t index, engine::Color colour) {
  if (ItemMeta* item = _currentItemMeta.get()) item->UpdateDecoration(index, colour);
  if (MetaController* c = _metaController.get(); c && _currentItemData) c->SetDecorationItem(*_currentItemData, index);
}

void MetaItemDecorationPopup::StopListening() {
  for (const auto& w : metaItemOptionsWidget)
    if (w) w->Click.Remove(this);
}

void MetaItemDecorationPopup::Confirm() {
  HapticManager::PlayColorValidationHaptic();
  StopListening();
  gameObject()->SetActive(false);
  for (const auto& o : hideObjects)
    if (o) o->SetActive(true);
  // Raised last, so listeners find the popup closed and the hidden objects back.
  onItemDecorationConfirmed.Invoke(_currentItemMeta.get());
}

}  // namespace Quillon::Meta
