/*
 * Runs the meta's flow from an open request to a usable room. Initialize subscribes to the
 * channels and creates the progress store; a raised channel then picks the room, opens the loading
 * window and requests the room scene. OnSceneLoaded completes that request by indexing the item
 * objects and showing the bought ones, after which IsRoomReady can report true. Two room ids are
 * in play: CurrentOpenedRoomId is the room on view, possibly an older completed one, while
 * purchases go by the store's current room.
 */
#include "game/meta/MetaController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/ItemMeta.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/MetaWindows.h"

namespace Quillon::Meta {

// Just the four designer references are registered; the runtime state is set up by Initialize and
// the handlers.
ATELIER_REFLECT(MetaController) {
  b.Field("MetaUIController", &MetaController::metaUIController)
      .Field("OpenMetaEvent", &MetaController::OpenMetaEvent)
      .Field("OpenGameEvent", &MetaController::OpenGameEvent)
      .Field("OpenGalleryEvent", &MetaController::OpenGalleryEvent);
}

MetaController::MetaController() = default;
MetaController::~MetaController() = default;

// Mirrors the subscriptions of Initialize. Those lambdas capture `this`, so one left behind would
// call into a destroyed controller.
void MetaController::OnDestroy() {
  if (OpenMetaEvent) OpenMetaEvent->OnEventRaised.Remove(this);
  if (OpenGalleryEvent) OpenGalleryEvent->OnEventRaised.Remove(this);
  if (OpenGameEvent) OpenGameEvent->OnEventRaised.Remove(this);
  engine::SceneManager::sceneLoaded().Remove(this);
}

// Must run before anything that uses _metaPersistence, because that pointer is null until here and
// the methods below don't check it.
void MetaController::Initialize(MetaLoader* loader) {
  // Set first, because Data() reads the configuration through the loader and the store is built
  // from it below.
  _metaLoader = loader;
  if (OpenMetaEvent) OpenMetaEvent->OnEventRaised.Add(this, [this] { OnOpenCurrentRoom(); });
  if (OpenGalleryEvent) OpenGalleryEvent->OnEventRaised.Add(this, [this] { OnOpenGallery(); });
  if (OpenGameEvent) OpenGameEvent->OnEventRaised.Add(this, [this] { OnOpenGame(); });
  engine::SceneManager::sceneLoaded().Add(this, [this](engine::Scene* scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
  _state = MetaState::Game;
  _metaPersistence = std::make_unique<MetaPersistence>(Data());
  CurrentOpenedRoomId = _metaPersistence->CurrentRoomId();
}

// Asks the loader on each call instead of keeping a pointer, and gives null once the loader is
// gone or before Initialize.
const MetaData* MetaController::Data() const {
  MetaLoader* loader = _metaLoader.get();
  return loader ? loader->MetaData() : nullptr;
}

// Goes through the channel and not straight to OnOpenCurrentRoom, so other listeners of the
// channel hear the request too. Without a channel nothing happens.
void MetaController::OpenCurrentRoom() {
  if (OpenMetaEvent) OpenMetaEvent->RaiseEvent();
}

void MetaController::OpenGallery() {
  if (OpenGalleryEvent) OpenGalleryEvent->RaiseEvent();
}

// ---- channels

void MetaController::ShowRoomAfterLoading(bool completedRoomView) {
  MetaUIController* ui = metaUIController.get();
  if (!ui) return;
  // The window gets two callbacks: what to show afterwards, and the test for whether the room is
  // ready. The first looks the UI up again because it may have been destroyed by the time it is
  // called.
  ui->OpenLoading([this, completedRoomView] {
    if (MetaUIController* u = metaUIController.get()) completedRoomView ? u->OpenCompletedRoom() : u->OpenCurrentRoom();
  }, [this] { return IsRoomReady(); });
}

void MetaController::OnOpenCurrentRoom() {
  _state = MetaState::Meta;
  // The room on view may have been a completed one, so the id is taken from the store again.
  CurrentOpenedRoomId = _metaPersistence->CurrentRoomId();
  // The loading window is opened before the scene is requested.
  ShowRoomAfterLoading(false);
  InstantiateRoom(_metaPersistence->GetRoomScenePath(CurrentOpenedRoomId));
  OnMetaOpen.Invoke();
}

void MetaController::OnOpenGallery() {
  _state = MetaState::Gallery;
  OnGalleryOpen.Invoke();
  if (MetaUIController* ui = metaUIController.get()) ui->OpenGallery();
}

void MetaController::OnOpenGame() {
  // The close events depend on the state being left, so they must be raised before _state changes.
  // If the state is already Game, neither is raised.
  if (_state == MetaState::Gallery) OnGalleryClose.Invoke();
  if (_state == MetaState::Meta) OnMetaClose.Invoke();
  _state = MetaState::Game;
}

// ---- room scenes

void MetaController::InstantiateRoom(const std::string& scenePath) {
  engine::Engine& engine = engine::Engine::Current();
  if (engine::Scene* loaded = engine.FindScene(scenePath); loaded && loaded->path() == scenePath) {
    engine::SceneManager::SetActiveScene(loaded);
  } else if (_loadedCurrentSceneRoom == scenePath) {
    // That scene is gone (a level load replaced every scene).
    _loadedCurrentSceneRoom.clear();
    // Forgetting the path as well as the pointer lets the comparison below fail, so the room is
    // loaded again instead of being taken as present.
    _loadedRoomScene = nullptr;
  }
  if (scenePath == _loadedCurrentSceneRoom) return;
  // The raw pointer may outlive its scene, so the engine is asked before it is used.
  if (_loadedRoomScene && engine.IsSceneAlive(_loadedRoomScene)) {
    // Hides the old room at once, however long the unload takes.
    for (engine::GameObject* root : _loadedRoomScene->GetRootGameObjects()) root->SetActive(false);
    engine::SceneManager::UnloadScene(_loadedRoomScene);
  }
  _loadedRoomScene = nullptr;
  // Cleared before the new load so that IsRoomReady stays false until OnSceneLoaded has indexed
  // the new items.
  _itemsLoaded = false;
  ItemsInRoom.clear();
  if (scenePath.empty()) {
    engine::Log::Error("META: room \"" + CurrentOpenedRoomId + "\" has no scene path");
    return;
  }
  engine::SceneManager::LoadSceneAsync(scenePath, engine::LoadSceneMode::Additive);
  // OnSceneLoaded compares against this path to recognise the requested scene.
  _loadedCurrentSceneRoom = scenePath;
}

// Hears of every scene load, levels included, and ignores all but the room scene last requested,
// which must also belong to a configured room.
void MetaController::OnSceneLoaded(engine::Scene* scene) {
  const MetaData* data = Data();
  if (!scene || !data || scene->path() != _loadedCurrentSceneRoom) return;
  bool configured = false;
  for (const auto& room : data->Rooms) configured = configured || (room && room->ScenePath == scene->path());
  if (!configured) return;
  _loadedRoomScene = scene;
  ItemsInRoom.clear();
  for (engine::GameObject* root : scene->GetRootGameObjects()) {
    // Items are looked for on the root objects alone; an ItemMeta deeper in the hierarchy is not
    // found.
    ItemMeta* item = root->GetComponent<ItemMeta>();
    if (!item) continue;
    const std::string& id = item->itemMetaRef.itemId;
    // The first object with an id keeps it; later ones are reported and left out of the index.
    if (ItemsInRoom.count(id)) {
      engine::Log::Warning("FOUND DUPLICATED ITEM IDS IN THE ROOM SCENE " + id);
      continue;
    }
    ItemsInRoom[id] = item;
  }
  // A configured item without an object still gets a marker (at the window's spare row), so it can
  // be bought; the scene is reported so that a designer adds the object.
  if (const RoomMetaData* room = data->GetRoomData(CurrentOpenedRoomId)) {
    // Checks both directions: configured items without an object, then objects whose id the room
    // doesn't know. Both are just logged, and the room still opens.
    for (const ItemMetaData& item : room->Items)
      if (!ItemsInRoom.count(item.Id))
        engine::Log::Error("META: room scene \"" + scene->path() + "\" has no object for item \"" + item.Id + "\"");
    for (const auto& [id, object] : ItemsInRoom)
      if (!room->GetItem(id)) engine::Log::Warning("META: room scene \"" + scene->path() + "\" has an object for unknown item \"" + id + "\"");
  }
  // Set before the event, so listeners of OnItemsLoaded already find the room ready.
  _itemsLoaded = true;
  OnItemsLoaded.Invoke();
  // Restores what was bought earlier, without animation and with the stored decoration. Ids that
  // the store knows but the configuration or the scene lacks are skipped.
  for (const std::string& id : _metaPersistence->GetAllUnlockedItemsInRoom(CurrentOpenedRoomId)) {
    const ItemMetaData* item = data->GetItemData(CurrentOpenedRoomId, id);
    auto it = ItemsInRoom.find(id);
    if (!item || it == ItemsInRoom.end() || !it->second) continue;
    it->second->InstantActivate(_metaPersistence->data().GetDecorationItem(CurrentOpenedRoomId, id), *item);
  }
}

bool MetaController::IsRoomReady() const {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return _itemsLoaded && _loadedRoomScene && engine && engine->IsSceneAlive(_loadedRoomScene);
}

// ---- buying

bool MetaController::BuyItem(const ItemMetaData& itemData) {
  const MetaData* data = Data();
  Currency::CurrencyData* bricks = data ? data->MetaCurrency.get() : nullptr;
  const std::string room = _metaPersistence->CurrentRoomId();
  // The item is looked up again by id, so price and layer come from the configuration and not from
  // the caller's copy. An item of a completed room on view is refused here unless the current room
  // has the same id.
  const ItemMetaData* item = data ? data->GetItemData(room, itemData.Id) : nullptr;
  if (!item || !bricks) {
    engine::Log::Warning("ITEM: " + itemData.Id + " NOT FOUND IN ROOM: " + room);
    return false;
  }
  if (_metaPersistence->IsUnlocked(room, item->Id)) return false;
  if (item->Layer != _metaPersistence->CurrentLayer()) {
    engine::Log::Warning("META: item \"" + item->Id + "\" is not in the current layer");
    return false;
  }
  if (!bricks->CanBuy(item->Price)) return false;
  bricks->Buy(item->Price, true);
  // The store gets callbacks that forward to this controller's events, which is how the analytics
  // reporter learns of unlocks and completions.
  _metaPersistence->BuyItem(
      item->Id, [this](const std::string& r, int32_t n) { OnItemUnlocked.Invoke(r, n); },
      [this](const std::string& r, int32_t layer) { OnLayerCompleted.Invoke(r, layer); },
      [this](const std::string& r) { OnRoomCompleted.Invoke(r); });
  return true;
}

bool MetaController::BuyItem(const ItemMetaData& itemData, ItemMeta* itemObject) {
  if (!BuyItem(itemData)) return false;
  // Reached only after a successful purchase. A null object is allowed: the item is bought, just
  // without an animation.
  if (itemObject) itemObject->ActivateWithAnimation();
  return true;
}

void MetaController::EarnBricks(int32_t amount) {
  const MetaData* data = Data();
  if (Currency::CurrencyData* bricks = data ? data->MetaCurrency.get() : nullptr) bricks->Earn(amount);
}

void MetaController::SetDecorationItem(const ItemMetaData& itemData, int32_t index) {
  _metaPersistence->SetDecorationItem(itemData.Id, index);
}

int32_t MetaController::GetDecorationItem(const std::string& itemId) const { return _metaPersistence->GetDecorationItem(itemId); }

// ---- rooms

void MetaController::GoToNextRoom() {
  _metaPersistence->PersistandeDataInit();
  CurrentOpenedRoomId = _metaPersistence->NextRoomId();
  ShowRoomAfterLoading(false);
  InstantiateRoom(_metaPersistence->GetRoomScenePath(CurrentOpenedRoomId));
}

void MetaController::OpenCompletedRoom(const std::string& roomId) {
  // Moves only the view; purchases still go by the store's current room.
  CurrentOpenedRoomId = roomId;
  ShowRoomAfterLoading(true);
  InstantiateRoom(_metaPersistence->GetRoomScenePath(roomId));
}

bool MetaController::HasNextRoom() const {
  const MetaData* data = Data();
  if (!data) return false;
  const int32_t index = data->GetIndexCurrentRoom(CurrentOpenedRoomId);
  // With three rooms, indexes 0 and 1 have a next room and 2 has none; an unknown room has index
  // -1 and gives false. The size is made signed before subtracting, so an empty list gives -1 and
  // doesn't wrap.
  return index >= 0 && index < static_cast<int32_t>(data->Rooms.size()) - 1;
}

AllRoomsGalleryData MetaController::GetRoomsCollectionData() const {
  AllRoomsGalleryData all;
  const MetaData* data = Data();
  if (!data) return all;
  // Rooms are classed by their position relative to the current one. With four rooms and current
  // index 1, room 0 is Completed at 1.0, room 1 is Current with its real share, and rooms 2 and 3
  // are Locked at 0. If the current id is unknown, the index is -1 and every room counts as
  // Locked.
  const int32_t current = data->GetIndexCurrentRoom(_metaPersistence->CurrentRoomId());
  for (size_t i = 0; i < data->Rooms.size(); ++i) {
    const RoomMetaData* room = data->Rooms[i].get();
    if (!room) continue;
    const auto at = static_cast<int32_t>(i);
    if (at < current) all.AddRoomData({1.0f, RoomGalleryState::Completed, room});
    else if (at == current) all.AddRoomData({_metaPersistence->GetPercentageOfCompletedRoom(), RoomGalleryState::Current, room});
    else all.AddRoomData({0.0f, RoomGalleryState::Locked, room});
  }
  return all;
}

// Follows the room on view, so a completed room that was reopened reports its own progress.
float MetaController::CurrentProgression() const { return _metaPersistence->GetPercentageOfCompletedRoom(CurrentOpenedRoomId); }

std::string MetaController::CurrentRoomTitle() const { return _metaPersistence->GetRoomTitle(CurrentOpenedRoomId); }

bool MetaController::CanIBuyAnyObject() const {
  const MetaData* data = Data();
  Currency::CurrencyData* bricks = data ? data->MetaCurrency.get() : nullptr;
  return bricks && _metaPersistence->CanIBuyAnyObject(bricks->Amount());
}

int32_t MetaController::GetCurrencyEarningByLevel() const {
  const MetaData* data = Data();
  return data ? data->GetCurrencyEarningByLevel() : 0;
}

// Passes the room on view, while GetAllLockedItemsInCurrentLayer leaves the choice of room to the
// store.
std::vector<const ItemMetaData*> MetaController::GetAllLockedItemsInLayer() const {
  return _metaPersistence->GetAllLockedItemsInCurrentLayer(CurrentOpenedRoomId);
}
std::vector<const ItemMetaData*> MetaController::GetAllLockedItemsInCurrentLayer() const {
  return _metaPersistence->GetAllLockedItemsInCurrentLayer();
}
std::vector<std::string> MetaController::GetAllUnlockedItemsInCurrentRoom() const {
  return _metaPersistence->GetAllUnlockedItemsInRoom();
}
std::vector<std::string> MetaController::GetAllUnlockedItemsInRoom(const std::string& roomId) const {
  return _metaPersistence->GetAllUnlockedItemsInRoom(roomId);
}
int32_t MetaController::GetTotalNumberOfElementsInCurrentLayer() const {
  return _metaPersistence->GetTotalNumberOfElementsInCurrentLayer();
}
bool MetaController::IsFirstItem(const ItemMetaData& item) const { return _metaPersistence->IsFirstItem(item); }
bool MetaController::IsFirstItemUnlocked() const { return _metaPersistence->IsFirstItemUnlocked(); }

// Searches the store's current room, not the one on view, and gives null for an id that room
// lacks.
const ItemMetaData* MetaController::GetItemMetaDataById(const std::string& itemId) const {
  const MetaData* data = Data();
  return data ? data->GetItemData(_metaPersistence->CurrentRoomId(), itemId) : nullptr;
}

int32_t MetaController::GetCurrentRoomIndex() const {
  const MetaData* data = Data();
  return data ? data->GetIndexCurrentRoom(CurrentOpenedRoomId) : -1;
}

}  // namespace Quillon::Meta
