/*
 * Switches between the meta's windows and fills each one when it is shown. The window manager
 * shows one kind and hides the rest, and its show event tells the UI controller which window is
 * current. A room load passes through the loading window, which holds a completion action until
 * its conditions are met and then runs it once. The current-room window keeps a pool of markers
 * and refills it after items load, after a purchase or confirmed decoration, and on every show.
 * Gallery and room view read their data from the same controller at the moment they are shown.
 */
#include "game/meta/MetaWindows.h"

#include <algorithm>  // Required for: std::reverse

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaDecoration.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/MetaWidgets.h"
#include "game/meta/QuillonSDK.h"
#include "game/remote/ABTests.h"

namespace Quillon::Meta {

ATELIER_REFLECT(UiWindow) {}
ATELIER_REFLECT(EmptyWindow) {}
ATELIER_REFLECT(WindowManager) {}
ATELIER_REFLECT(MetaUIController) {
  b.Field("hoverUI", &MetaUIController::hoverUI)
      .Field("metaWindowManager", &MetaUIController::metaWindowManager)
      .Method("GoBackToGame", &MetaUIController::GoBackToGame)
      .Method("OpenGallery", &MetaUIController::OpenGallery);
}
ATELIER_REFLECT(LoadingWindow) { b.Field("MinTimeLoading", &LoadingWindow::MinTimeLoading); }
// ShowRoomCompleted has to stay listed under this exact name, since ShowLockedItems schedules it
// by string.
ATELIER_REFLECT(CurrentMetaWindow) {
  b.Field("roomCompleteFeedback", &CurrentMetaWindow::roomCompleteFeedback)
      .Field("backButton", &CurrentMetaWindow::backButton)
      .Field("maxLockedItems", &CurrentMetaWindow::maxLockedItems)
      .Field("metaItemPlusWidgetPrefab", &CurrentMetaWindow::metaItemPlusWidgetPrefab)
      .Field("metaItemPopupWidget", &CurrentMetaWindow::metaItemPopupWidget)
      .Field("metaItemDecorationPopup", &CurrentMetaWindow::metaItemDecorationPopup)
      .Field("progression", &CurrentMetaWindow::progression)
      .Field("progressionText", &CurrentMetaWindow::progressionText)
      .Field("titleLabel", &CurrentMetaWindow::titleLabel)
      .Method("LoadNextRoom", &CurrentMetaWindow::LoadNextRoom)
      .Method("GoBackToGame", &CurrentMetaWindow::GoBackToGame)
      .Method("OpenGallery", &CurrentMetaWindow::OpenGallery)
      .Method("ShowRoomCompleted", &CurrentMetaWindow::ShowRoomCompleted);
}
ATELIER_REFLECT(GalleryMetaWindow) {
  b.Field("cityRoomWidgetPrefab", &GalleryMetaWindow::cityRoomWidgetPrefab)
      .Field("newRoomWidgetPrefab", &GalleryMetaWindow::newRoomWidgetPrefab)
      .Field("spacer", &GalleryMetaWindow::spacer)
      .Method("GoBackToGame", &GalleryMetaWindow::GoBackToGame);
}
ATELIER_REFLECT(RoomViewWindow) { b.Method("OpenCollections", &RoomViewWindow::OpenCollections); }

// Asks the SDK first. If it has no controller, climbs from the given component to the topmost
// parent and searches down from there, so the result can still be null and callers test it. The
// argument itself must not be null.
MetaController* FindMetaController(const engine::Component* from) {
  if (MetaController* c = QuillonSDK::Api().metaController()) return c;
  const engine::GameObject* root = from->gameObject();
  while (root->ParentObject()) root = root->ParentObject();
  return root->GetComponentInChildren<MetaController>(true);
}

// ---- window manager

void WindowManager::Awake() {
  // The list is built once, so windows added to the hierarchy later are not switched.
  for (UiWindow* w : gameObject()->GetComponentsInChildren<UiWindow>(true)) uiWindows.emplace_back(w);
}

// The loop does not stop at the first match, because the remaining windows still have to be
// hidden. If no window has the requested kind, all are hidden and the result is null.
UiWindow* WindowManager::ShowWindow(const engine::TypeInfo& kind) {
  UiWindow* shown = nullptr;
  for (const auto& ref : uiWindows) {
    UiWindow* w = ref.get();
    if (!w) continue;
    // Type records are compared by address, so only the exact class matches: asking for UiWindow
    // would not show a LoadingWindow. This also makes the template's static_cast valid.
    if (&w->GetType() == &kind) {
      w->Show();
      onShow.Invoke(w);
      if (!shown) shown = w;
    } else {
      w->Hide();
      onHide.Invoke(w);
    }
  }
  return shown;
}

// ---- switcher

void MetaUIController::Awake() {
  // Every switch goes through this event, so the current window and the hover UI stay in step even
  // when ShowWindow is called on the manager directly.
  if (WindowManager* m = metaWindowManager.get())
    m->onShow.Add(this, [this](UiWindow* w) {
      _currentWindow = w;
      const bool hover = dynamic_cast<GalleryMetaWindow*>(w) || dynamic_cast<CurrentMetaWindow*>(w);
      if (hoverUI) hoverUI->SetActive(hover);
    });
}

void MetaUIController::Start() {
  // A window may already have been opened before Start, for example by OpenLoading; the empty
  // window must not replace it.
  if (!_currentWindow)
    if (WindowManager* m = metaWindowManager.get()) m->ShowWindow<EmptyWindow>();
}

void MetaUIController::OnDestroy() {
  if (WindowManager* m = metaWindowManager.get()) m->onShow.Remove(this);
}

void MetaUIController::OpenLoading(std::function<void()> action, std::function<bool()> ready) {
  // Showing the window also finds it. Without a manager or a loading window the action is not run.
  if (WindowManager* m = metaWindowManager.get())
    if (LoadingWindow* loading = m->ShowWindow<LoadingWindow>()) loading->Restart(std::move(action), std::move(ready));
}

void MetaUIController::OpenCurrentRoom() {
  if (WindowManager* m = metaWindowManager.get()) m->ShowWindow<CurrentMetaWindow>();
}
void MetaUIController::OpenGallery() {
  if (WindowManager* m = metaWindowManager.get()) m->ShowWindow<GalleryMetaWindow>();
}
void MetaUIController::OpenCompletedRoom() {
  if (WindowManager* m = metaWindowManager.get()) m->ShowWindow<RoomViewWindow>();
}

void MetaUIController::GoBackToGame() {
  if (MetaLoader* loader = QuillonSDK::Api().metaLoader()) loader->LoadGame();
}

// ---- loading

void LoadingWindow::Restart(std::function<void()> action, std::function<bool()> ready) {
  // Replaces any action still waiting and clears the finished flag, which makes Update count again
  // from zero.
  _action = std::move(action);
  _ready = std::move(ready);
  _time = 0;
  _timePassed = false;
}

void LoadingWindow::Update() {
  if (_timePassed) return;
  // With a minimum of 1 second and frames of 0.4 seconds, the time goes 0.4, 0.8, 1.2 and the
  // third frame passes. From then on ready is asked every frame until it returns true; an empty
  // ready counts as true.
  if (_time < MinTimeLoading) _time += engine::Time::deltaTime();
  // The room scene may arrive before or after the minimum time: both must be there.
  if (_time < MinTimeLoading || (_ready && !_ready())) return;
  // The state is settled before any callback runs. A listener or the action may call Restart, and
  // nothing after that overwrites the new load.
  _timePassed = true;
  std::function<void()> action = std::move(_action);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  _action = nullptr;
  FinishLoading.Invoke();
  if (action) action();
}

// ---- current room

void CurrentMetaWindow::Awake() {
  _metaController = FindMetaController(this);
  if (MetaController* c = _metaController.get()) c->OnItemsLoaded.Add(this, [this] { Init(); });
  // With decorations the markers follow once the colour is confirmed.
  MetaItemDecorationPopup* decoration = metaItemDecorationPopup.get();
  // Only one of the two events is used, otherwise markers would return while the colour is still
  // being chosen. Without a decoration popup the purchase event serves in that variant too.
  if (ABTests::IsMetaDecoration() && decoration)
    decoration->onItemDecorationConfirmed.Add(this, [this](ItemMeta*) { ShowLockedItems(); });
  else if (MetaItemPopupWidget* popup = metaItemPopupWidget.get())
    popup->onItemBought.Add(this, [this](ItemMeta*) { ShowLockedItems(); });
  if (roomCompleteFeedback) roomCompleteFeedback->SetActive(false);
}

void CurrentMetaWindow::OnDestroy() {
  // Awake does not record which popup it subscribed to, so the listener is removed from both.
  if (MetaController* c = _metaController.get()) c->OnItemsLoaded.Remove(this);
  if (MetaItemPopupWidget* popup = metaItemPopupWidget.get()) popup->onItemBought.Remove(this);
  if (MetaItemDecorationPopup* decoration = metaItemDecorationPopup.get()) decoration->onItemDecorationConfirmed.Remove(this);
}

// The base call comes first because ShowLockedItems schedules the completion panel only while this
// object is active. Closing the popup drops an item left selected earlier.
void CurrentMetaWindow::Show() {
  UiWindow::Show();
  if (roomCompleteFeedback) roomCompleteFeedback->SetActive(false);
  if (MetaItemPopupWidget* popup = metaItemPopupWidget.get()) popup->ClosePopup();
  ShowLockedItems();
}

// Runs whenever the controller reports loaded items. The loop only tops up the pool: with a
// maximum of 8 the first run makes 8 markers and later runs make none.
void CurrentMetaWindow::Init() {
  MetaItemPlusWidget* prefab = metaItemPlusWidgetPrefab.get();
  if (prefab) {
    // Switched off before copying, so the copies start hidden too.
    prefab->gameObject()->SetActive(false);
    while (static_cast<int>(_metaItemPlusWidgetsInstantiated.size()) < maxLockedItems) {
      engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), prefab->transform()->parent());
      // A failed copy does not grow the pool, so without this exit the loop would never end.
      if (!copy) break;
      copy->SetName("ItemPlus" + std::to_string(_metaItemPlusWidgetsInstantiated.size()));
      _metaItemPlusWidgetsInstantiated.emplace_back(copy->GetComponent<MetaItemPlusWidget>());
    }
  }
  ShowLockedItems();
  if (MetaController* c = _metaController.get(); c && titleLabel) titleLabel->SetText(c->CurrentRoomTitle());
  UpdateProgress();
}

// Hides all markers first and then assigns locked items from the front, so markers left over from
// a longer list stay hidden. Items beyond the pool size get no marker until others are bought.
void CurrentMetaWindow::ShowLockedItems() {
  MetaController* c = _metaController.get();
  for (const auto& marker : _metaItemPlusWidgetsInstantiated)
    if (marker) marker->gameObject()->SetActive(false);
  if (!c) return;
  const std::vector<const ItemMetaData*> locked = c->GetAllLockedItemsInLayer();
  const bool firstUnlocked = c->IsFirstItemUnlocked();
  int spare = 0;
  for (size_t i = 0; i < locked.size() && i < _metaItemPlusWidgetsInstantiated.size(); ++i) {
    MetaItemPlusWidget* marker = _metaItemPlusWidgetsInstantiated[i].get();
    if (!marker) continue;
    auto it = c->ItemsInRoom.find(locked[i]->Id);
    ItemMeta* object = it != c->ItemsInRoom.end() ? it->second.get() : nullptr;
    // The spare counter advances only for items without a room object. If the first item has an
    // object and the next two have none, those two get slots 0 and 1.
    marker->Setup(object, locked[i], c->IsFirstItem(*locked[i]), firstUnlocked, object ? 0 : spare++);
  }
  // There is no way back from this window until the first item has been bought.
  if (backButton) backButton->SetActive(firstUnlocked);
  UpdateProgress();
  if (titleLabel) titleLabel->SetText(c->CurrentRoomTitle());
  // The panel follows one second later, and only if another room exists. The active test matters
  // because Init can call this while another window is showing.
  if (locked.empty() && c->HasNextRoom() && gameObject()->activeInHierarchy()) Invoke("ShowRoomCompleted", 1.0f);
}

void CurrentMetaWindow::ShowRoomCompleted() {
  if (roomCompleteFeedback) roomCompleteFeedback->SetActive(true);
}

// The bar takes the exact fraction, while the text shows it cut to whole percent.
void CurrentMetaWindow::UpdateProgress() {
  MetaController* c = _metaController.get();
  if (!c) return;
  const float fraction = c->CurrentProgression();
  if (progression) progression->SetFillAmount(fraction);
  if (progressionText) progressionText->SetText(PercentText(fraction));
}

void CurrentMetaWindow::LoadNextRoom() {
  if (MetaController* c = _metaController.get()) c->GoToNextRoom();
  if (roomCompleteFeedback) roomCompleteFeedback->SetActive(false);
}

void CurrentMetaWindow::OpenItemPopup(const ItemMetaData* item, ItemMeta* itemObject) {
  if (MetaItemPopupWidget* popup = metaItemPopupWidget.get()) popup->Setup(item, itemObject);
}

void CurrentMetaWindow::GoBackToGame() {
  if (MetaLoader* loader = QuillonSDK::Api().metaLoader()) loader->LoadGame();
}

void CurrentMetaWindow::OpenGallery() {
  if (MetaLoader* loader = QuillonSDK::Api().metaLoader()) loader->OpenGallery();
}

// ---- gallery

void GalleryMetaWindow::Awake() {
  _metaController = FindMetaController(this);
  if (RoomWidget* prefab = cityRoomWidgetPrefab.get()) {
    // The entries are created once, and Show decides how many are visible. Unlike the marker pool,
    // the prefab is hidden only after it has been copied.
    for (int i = 0; i < kMaxRooms; ++i)
      if (engine::GameObject* copy = engine::Instantiate(prefab->gameObject(), prefab->transform()->parent())) {
        copy->SetName("Room" + std::to_string(i));
        instantiatedRoomWidgets.emplace_back(copy->GetComponent<RoomWidget>());
      }
    prefab->gameObject()->SetActive(false);
  }
  if (newRoomWidgetPrefab) newRoomWidgetPrefab->SetActive(false);
  if (engine::GameObject* s = spacer.get()) {
    // The copy is taken while the spacer is still active, so it stays visible when the original is
    // hidden.
    engine::Instantiate(s, s->transform()->parent());
    s->SetActive(false);
  }
}

void GalleryMetaWindow::Show() {
  UiWindow::Show();
  MetaController* c = _metaController.get();
  if (!c) return;
  AllRoomsGalleryData all = c->GetRoomsCollectionData();
  // Turns the controller's order round so its last room comes first: rooms 1, 2, 3 fill entries 0,
  // 1, 2 as 3, 2, 1. Only the local list is reversed.
  std::reverse(all.RoomsCollection.begin(), all.RoomsCollection.end());
  for (size_t i = 0; i < instantiatedRoomWidgets.size(); ++i) {
    RoomWidget* w = instantiatedRoomWidgets[i].get();
    if (!w) continue;
    const bool shown = i < all.RoomsCollection.size();
    // Entries past the end of the list are switched off; with 3 rooms, entries 3 to 9 are hidden.
    w->gameObject()->SetActive(shown);
    if (shown) w->Setup(all.RoomsCollection[i]);
  }
}

void GalleryMetaWindow::GoBackToGame() {
  if (MetaLoader* loader = QuillonSDK::Api().metaLoader()) loader->LoadGame();
}

// ---- room view

void RoomViewWindow::Awake() { _metaController = FindMetaController(this); }

void RoomViewWindow::Show() {
  UiWindow::Show();
  MetaController* c = _metaController.get();
  if (!c) return;
  // Reads the opened room's id and the loaded item objects, so both must be set before this window
  // is shown. Unlocked ids without an object in the scene are skipped.
  for (const std::string& id : c->GetAllUnlockedItemsInRoom(c->CurrentOpenedRoomId)) {
    auto it = c->ItemsInRoom.find(id);
    if (it != c->ItemsInRoom.end() && it->second) it->second->InstantActivate();
  }
}

void RoomViewWindow::OpenCollections() {
  if (MetaController* c = _metaController.get()) c->OpenGallery();
}

}  // namespace Quillon::Meta
