/*
 * Fades single popups out and shows queued ones in turn. AddPopup appends a popup to the manager's
 * queue; the manager's Update shows the front entry when none is current, and that entry stays
 * queued while it is shown. Close raises onClose, through which the manager removes the entry and
 * frees the slot, so the next popup can appear while the old one is still fading.
 */
#include "game/meta/UiPopup.h"

#include <algorithm>  // Required for: std::find_if

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"

namespace Quillon::Meta {

ATELIER_REFLECT(UiPopup) {
  b.Field("canvasGroup", &UiPopup::canvasGroup)
      .Field("hideSpeed", &UiPopup::hideSpeed)
      .Field("onShow", &UiPopup::onShowCalls)
      .Field("onClose", &UiPopup::onCloseCalls)
      .Method("Show", &UiPopup::Show)
      .Method("Close", &UiPopup::Close)
      .Method("AddPopup", &UiPopup::AddPopup);
}

void UiPopup::Show() {
  // Together with the flag below this cancels a running fade, so a popup shown again starts
  // opaque.
  if (engine::CanvasGroup* group = canvasGroup.get()) group->SetAlpha(1);
  hide = false;
  gameObject()->SetActive(true);
  onShow.Invoke(this);
  engine::InvokeCalls(onShowCalls, gameObject()->name());
}

void UiPopup::Close() {
  // Repeated calls raise onClose only once until Show resets the flag.
  if (hide) return;
  hide = true;
  onClose.Invoke(this);
  engine::InvokeCalls(onCloseCalls, gameObject()->name());
}

void UiPopup::AddPopup() {
  if (PopupManager* manager = PopupManager::instance()) manager->AddPopupToQueue(this);
}

void UiPopup::Update() {
  if (!hide) return;
  engine::CanvasGroup* group = canvasGroup.get();
  // At hideSpeed 10 a frame of 0.02 s takes 0.2 off the alpha, so the fade lasts about five
  // frames. Without a canvas group the value is 0 and the object goes off at the first update.
  const float alpha = group ? group->alpha() - engine::Time::deltaTime() * hideSpeed : 0.0f;
  if (group) group->SetAlpha(alpha);
  if (alpha <= 0) gameObject()->SetActive(false);
}

ATELIER_REFLECT(PopupManager) {}

void PopupManager::Awake() {
  s_instance = this;
  for (UiPopup* popup : gameObject()->GetComponentsInChildren<UiPopup>(true)) {
    popups.emplace_back(popup);
    // Lasts only until Start, where HideAll switches the popups off again.
    popup->gameObject()->SetActive(true);
    popup->onClose.Add(this, [this](UiPopup* p) { OnPopupClosed(p); });
  }
}

void PopupManager::Start() {
  HideAll();
  currentPopup = nullptr;
}

void PopupManager::OnDestroy() {
  for (const auto& popup : popups)
    if (UiPopup* p = popup.get()) p->onClose.Remove(this);
}

void PopupManager::Update() {
  // Entries whose popup is gone leave first, so front() below is a live one.
  std::erase_if(popupQueue, [](const engine::Ref<UiPopup>& p) { return !p; });
  if (currentPopup || popupQueue.empty()) return;
  ShowPopup(popupQueue.front().get());
}

void PopupManager::AddPopupToQueue(UiPopup* popup) {
  if (popup) popupQueue.emplace_back(popup);
}

void PopupManager::ShowPopup(UiPopup* popup) {
  if (!popup || currentPopup.get() == popup) return;
  currentPopup = popup;
  popup->Show();
}

void PopupManager::HideAll() {
  for (const auto& popup : popups)
    if (UiPopup* p = popup.get()) p->gameObject()->SetActive(false);
}

void PopupManager::OnPopupClosed(UiPopup* popup) {
  // The entry of the popup that closed goes, not merely the first one queued.
  auto it = std::find_if(popupQueue.begin(), popupQueue.end(), [popup](const engine::Ref<UiPopup>& p) { return p.get() == popup; });
  // A popup shown directly through ShowPopup may have no entry in the queue.
  if (it != popupQueue.end()) popupQueue.erase(it);
  if (currentPopup.get() == popup) currentPopup = nullptr;
}

}  // namespace Quillon::Meta
