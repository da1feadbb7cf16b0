/*
 * Keeps the player's room, layer, items and decorations in one in-memory record and mirrors it to
 * the settings store as JSON. Construction loads the record, fits it to the configuration, moves
 * to the next room if one is due and settles the layer. After that BuyItem and SetDecorationItem
 * change the record and save it, while the queries combine it with the configuration. A completed
 * room stays current until the next Init, so CurrentRoomId and NextRoomId can differ in between.
 */
#include "game/meta/MetaPersistence.h"

#include <algorithm>  // Required for: std::clamp
#include <set>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "game/persistent/SettingsKeys.h"

namespace Quillon::Meta {

// Init has to come before SettleLayers: a record saved right after a room was completed holds
// layer 0 with the finished room still current, and settling first would run the layer up on the
// old room's items. The configuration is held by pointer and must outlive this object.
MetaPersistence::MetaPersistence(const MetaData* metaData) : _metaData(metaData) {
  Load();
  _data.Init();
  CheckIfNewRoomsAreAvailable(metaData);
  SettleLayers(nullptr);
}

MetaPersistenceData MetaPersistence::DefaultRecord() const {
  MetaPersistenceData record;
  record.CurrentRoomId = record.NextRoomId = _metaData ? _metaData->FirstRoomId() : std::string();
  return record;
}

void MetaPersistence::Load() {
  const std::string text = SettingsKeys::kMetaPersistenceData.Get();
  // The default is in place before parsing, and parsing fills a separate record, so a text that
  // fails half way leaves _data at the first room. An empty entry keeps the default without saving
  // it.
  _data = DefaultRecord();
  if (text.empty()) return;
  MetaPersistenceData parsed;
  std::string error;
  std::vector<std::string> repairs;
  if (!engine::JsonUtility::FromJson(text, parsed, &error)) {
    repairs.push_back("it does not parse (" + error + "); starting from the first room");
  } else {
    repairs = Repair(parsed);
    _data = std::move(parsed);
  }
  if (repairs.empty()) return;
  for (const std::string& r : repairs) engine::Log::Warning("MetaPersistenceData: " + r);
  // The text as it was read is stored before SaveData overwrites the main entry with the repaired
  // record.
  SettingsKeys::kMetaPersistenceDataDamaged.Set(text);
  engine::Log::Warning("MetaPersistenceData: the stored text is kept under \"" +
                       std::string(SettingsKeys::kMetaPersistenceDataDamaged.key) + "\"");
  SaveData();
}

std::vector<std::string> MetaPersistence::Repair(MetaPersistenceData& record) const {
  std::vector<std::string> changes;
  if (!_metaData) return changes;
  std::vector<RoomsPersistenceData> kept;
  std::set<std::string> seenRooms;
  for (RoomsPersistenceData& room : record.UnlockedRooms) {
    const RoomMetaData* config = _metaData->GetRoomData(room.RoomdId);
    if (!config) {
      changes.push_back("room \"" + room.RoomdId + "\" is no longer configured; its entry is dropped");
      continue;
    }
    if (!seenRooms.insert(room.RoomdId).second) {
      changes.push_back("room \"" + room.RoomdId + "\" has two entries; the second is dropped");
      continue;
    }
    // Fitted first so that index i below is valid in both lists: three items with decorations [2]
    // become [2, 0, 0].
    if (room.UnlockedItemsDecoration.size() != room.UnlockedItems.size()) {
      changes.push_back("room \"" + room.RoomdId + "\": " + std::to_string(room.UnlockedItemsDecoration.size()) +
                        " decorations for " + std::to_string(room.UnlockedItems.size()) + " items; fitted");
      room.UnlockedItemsDecoration.resize(room.UnlockedItems.size(), 0);
    }
    // The entry is rebuilt item by item, which keeps ids and decorations paired when one in the
    // middle is dropped. A room that loses all its items stays as an empty entry.
    RoomsPersistenceData fitted(room.RoomdId);
    for (size_t i = 0; i < room.UnlockedItems.size(); ++i) {
      const std::string& id = room.UnlockedItems[i];
      const ItemMetaData* item = config->GetItem(id);
      if (!item) {
        changes.push_back("room \"" + room.RoomdId + "\" has no item \"" + id + "\" any more; dropped");
        continue;
      }
      if (fitted.Has(id)) {
        changes.push_back("room \"" + room.RoomdId + "\": item \"" + id + "\" is listed twice; once kept");
        continue;
      }
      int32_t decoration = room.UnlockedItemsDecoration[i];
      if (decoration < 0 || decoration >= static_cast<int32_t>(item->Colors.size())) {
        changes.push_back("room \"" + room.RoomdId + "\": item \"" + id + "\" has decoration " +
                          std::to_string(decoration) + " of " + std::to_string(item->Colors.size()) + " colours; 0 used");
        decoration = 0;
      }
      fitted.UnlockedItems.push_back(id);
      fitted.UnlockedItemsDecoration.push_back(decoration);
    }
    kept.push_back(std::move(fitted));
  }
  record.UnlockedRooms = std::move(kept);

  const int32_t roomCount = static_cast<int32_t>(_metaData->Rooms.size());
  // The ids are mended before the index, because the index repair looks NextRoomId up. CurrentRoom
  // may itself be out of range here, hence the clamp: 7 with three rooms gives 2. The inner max
  // keeps the upper bound from falling below 0 when there are no rooms.
  for (std::string* id : {&record.CurrentRoomId, &record.NextRoomId}) {
    if (_metaData->GetRoomData(*id)) continue;
    // The room of that index when it still exists, else the first room.
    const int32_t at = std::clamp(record.CurrentRoom, 0, std::max(0, roomCount - 1));
    const std::string replacement = roomCount > 0 && _metaData->Rooms[at] ? _metaData->Rooms[at]->Id : _metaData->FirstRoomId();
    changes.push_back("room \"" + *id + "\" is no longer configured; \"" + replacement + "\" used");
    *id = replacement;
  }
  if (record.CurrentRoom < 0 || record.CurrentRoom >= std::max(1, roomCount)) {
    const int32_t at = std::max(0, _metaData->GetIndexCurrentRoom(record.NextRoomId));
    changes.push_back("CurrentRoom " + std::to_string(record.CurrentRoom) + " is out of range; " + std::to_string(at) + " used");
    record.CurrentRoom = at;
  }
  if (record.CurrentLayer < 0) {
    changes.push_back("CurrentLayer " + std::to_string(record.CurrentLayer) + " is negative; 0 used");
    record.CurrentLayer = 0;
  }
  return changes;
}

void MetaPersistence::PersistandeDataInit() {
  _data.Init();
  SettleLayers(nullptr);
}

// Lets a player who is in the coming-soon room move into a room added since. With CurrentRoom 2
// and three rooms, 2 + 1 >= 3 returns at once; with four rooms, Rooms[2] becomes both current and
// next.
void MetaPersistence::CheckIfNewRoomsAreAvailable(const MetaData* metaData) {
  if (!metaData || _data.CurrentRoomId != RoomMetaData::kComingSoonId) return;
  if (_data.CurrentRoom + 1 >= static_cast<int32_t>(metaData->Rooms.size())) return;
  const RoomMetaData* room = metaData->Rooms[_data.CurrentRoom].get();
  if (room) _data.Init(room->Id);
}

void MetaPersistence::SettleLayers(const LayerCompleted& onLayerCompleted) {
  const RoomMetaData* room = _metaData ? _metaData->GetRoomData(_data.CurrentRoomId) : nullptr;
  if (!room) return;
  const int32_t bought = _data.GetTotalItemsUnlockedCurrentRoom();
  const int32_t last = room->MaxLayer();
  // With thresholds 2, 2 and 5 for layers 0 to 2, the second item moves the layer from 0 to 2 and
  // the fifth moves it to 3, one past the last, where the first test stops the loop. The callback
  // gets the layer just entered, not the one completed.
  while (_data.CurrentLayer <= last && bought >= room->CountUpToLayer(_data.CurrentLayer)) {
    _data.CompleteLayer();
    if (onLayerCompleted) onLayerCompleted(_data.CurrentRoomId, _data.CurrentLayer);
  }
}

bool MetaPersistence::BuyItem(const std::string& itemId, const ItemUnlocked& onItemUnlocked,
                              const LayerCompleted& onLayerCompleted, const RoomCompleted& onRoomCompleted) {
  const std::string room = _data.CurrentRoomId;
  const RoomMetaData* config = _metaData ? _metaData->GetRoomData(room) : nullptr;
  if (!config || !config->GetItem(itemId)) {
    engine::Log::Warning("ITEM: " + itemId + " NOT FOUND IN ROOM: " + room);
    SaveData();
    return false;
  }
  if (IsUnlocked(room, itemId)) {
    SaveData();
    return false;
  }
  const int32_t n = _data.AddItem(room, itemId);
  if (onItemUnlocked) onItemUnlocked(room, n);
  // Layers settle before CompleteRoom resets the layer to 0; the other way round they would be
  // counted again from 0, since CurrentRoomId still names this room. The save comes last, so one
  // write holds the item, layer and room changes, and the callbacks run before it.
  SettleLayers(onLayerCompleted);
  if (n >= static_cast<int32_t>(config->Items.size())) {
    _data.CompleteRoom(_metaData->GetNextRoomId(room));
    if (onRoomCompleted) onRoomCompleted(room);
  }
  SaveData();
  return true;
}

void MetaPersistence::SaveData() { SettingsKeys::kMetaPersistenceData.Set(engine::JsonUtility::ToJson(_data)); }

std::vector<std::string> MetaPersistence::GetAllUnlockedItemsInRoom(const std::string& roomId) const {
  return _data.GetAllUnlockedItemsInRoom(roomId);
}

bool MetaPersistence::IsUnlocked(const std::string& roomId, const std::string& itemId) const {
  const RoomsPersistenceData* room = _data.Room(roomId);
  return room && room->Has(itemId);
}

std::vector<const ItemMetaData*> MetaPersistence::GetAllLockedItemsInCurrentLayer(const std::string& roomId) const {
  std::vector<const ItemMetaData*> out;
  if (!_metaData) return out;
  // The layer is that of the current room, even when roomId names another.
  for (const ItemMetaData* item : _metaData->GetItemsInLayer(roomId, _data.CurrentLayer))
    if (!IsUnlocked(roomId, item->Id)) out.push_back(item);
  return out;
}

bool MetaPersistence::CanIBuyAnyObject(int32_t amount) const {
  for (const ItemMetaData* item : GetAllLockedItemsInCurrentLayer())
    if (item->Price <= amount) return true;
  return false;
}

int32_t MetaPersistence::GetTotalNumberOfElementsInCurrentLayer() const {
  return _metaData ? _metaData->GetTotalNumberOfElementsInCurrentLayer(_data.CurrentRoomId, _data.CurrentLayer) : 0;
}

// A fraction from 0 to 1, not a percentage: 3 of 8 items give 0.375. A total of 0 counts as
// complete, which also avoids dividing by zero.
float MetaPersistence::GetPercentageOfCompletedRoom(const std::string& roomId) const {
  const int32_t total = _metaData ? _metaData->GetTotalNumberOfElementsInCurrentRoom(roomId) : 0;
  if (total <= 0) return 1.0f;
  const auto bought = static_cast<float>(_data.GetAllUnlockedItemsInRoom(roomId).size());
  return std::clamp(bought / static_cast<float>(total), 0.0f, 1.0f);
}

std::string MetaPersistence::GetRoomTitle(const std::string& roomId) const {
  const RoomMetaData* room = _metaData ? _metaData->GetRoomData(roomId) : nullptr;
  return room ? room->Title : std::string();
}

int32_t MetaPersistence::GetRoomIndex(const std::string& roomId) const {
  return _metaData ? _metaData->GetIndexCurrentRoom(roomId) : -1;
}

std::string MetaPersistence::GetRoomScenePath(const std::string& roomId) const {
  return _metaData ? _metaData->GetRoomScenePath(roomId) : std::string();
}

// Picks the first layer-0 item in list order, whatever its price; the pointer refers into the
// configuration.
const ItemMetaData* MetaPersistence::FirstItem() const {
  if (!_metaData || _metaData->Rooms.empty() || !_metaData->Rooms.front()) return nullptr;
  for (const ItemMetaData& item : _metaData->Rooms.front()->Items)
    if (item.Layer == 0) return &item;
  return nullptr;
}

bool MetaPersistence::IsFirstItem(const ItemMetaData& item) const {
  const ItemMetaData* first = FirstItem();
  return first && first->Id == item.Id;
}

bool MetaPersistence::IsFirstItemUnlocked() const {
  const ItemMetaData* first = FirstItem();
  return first && IsUnlocked(_metaData->FirstRoomId(), first->Id);
}

// The index is stored as given, so the caller must pass one the item has a colour for; Repair
// turns an index out of range into 0 on the next load.
void MetaPersistence::SetDecorationItem(const std::string& itemId, int32_t index) {
  if (!IsUnlocked(_data.CurrentRoomId, itemId)) return;
  _data.SetDecorationItem(_data.CurrentRoomId, itemId, index);
  SaveData();
}

int32_t MetaPersistence::GetDecorationItem(const std::string& itemId) const {
  return _data.GetDecorationItem(_data.CurrentRoomId, itemId);
}

}  // namespace Quillon::Meta
