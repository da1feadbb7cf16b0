/*
 * Holds the progress record's lookups and edits, all in memory with linear searches by id. Within
 * a room entry the two lists run in parallel: position i of UnlockedItemsDecoration belongs to
 * position i of UnlockedItems, and AddItem extends both together. Finishing a room takes two
 * steps: CompleteRoom sets NextRoomId, and a later Init makes it current.
 */
#include "game/meta/MetaPersistenceData.h"

#include <algorithm>  // Required for: std::find

#include "engine/core/Reflection.h"

namespace Quillon::Meta {

// The strings are the member names in the stored JSON; a renamed one would no longer match records
// already saved.
ATELIER_REFLECT_RECORD(RoomsPersistenceData) {
  b.Field("UnlockedItems", &RoomsPersistenceData::UnlockedItems)
      .Field("UnlockedItemsDecoration", &RoomsPersistenceData::UnlockedItemsDecoration)
      .Field("RoomdId", &RoomsPersistenceData::RoomdId);
}

ATELIER_REFLECT_RECORD(MetaPersistenceData) {
  b.Field("CurrentLayer", &MetaPersistenceData::CurrentLayer)
      .Field("CurrentRoom", &MetaPersistenceData::CurrentRoom)
      .Field("UnlockedRooms", &MetaPersistenceData::UnlockedRooms)
      .Field("CurrentRoomId", &MetaPersistenceData::CurrentRoomId)
      .Field("NextRoomId", &MetaPersistenceData::NextRoomId);
}

bool RoomsPersistenceData::Has(const std::string& itemId) const {
  return std::find(UnlockedItems.begin(), UnlockedItems.end(), itemId) != UnlockedItems.end();
}

RoomsPersistenceData* MetaPersistenceData::Room(const std::string& roomId) {
  for (RoomsPersistenceData& room : UnlockedRooms)
    if (room.RoomdId == roomId) return &room;
  return nullptr;
}

const RoomsPersistenceData* MetaPersistenceData::Room(const std::string& roomId) const {
  for (const RoomsPersistenceData& room : UnlockedRooms)
    if (room.RoomdId == roomId) return &room;
  return nullptr;
}

int32_t MetaPersistenceData::AddItem(const std::string& roomId, const std::string& itemId) {
  RoomsPersistenceData* room = Room(roomId);
  // emplace_back may move the whole list, so a pointer obtained from Room earlier must not be used
  // after this.
  if (!room) room = &UnlockedRooms.emplace_back(roomId);
  if (!room->Has(itemId)) {
    room->UnlockedItems.push_back(itemId);
    room->UnlockedItemsDecoration.push_back(0);
  }
  return static_cast<int32_t>(room->UnlockedItems.size());
}

void MetaPersistenceData::CompleteRoom(const std::string& nextRoomId) {
  // CurrentRoomId is left alone, so queries on the current room still see the finished one.
  NextRoomId = nextRoomId;
  CurrentLayer = 0;
  ++CurrentRoom;
}

int32_t MetaPersistenceData::GetTotalItemsUnlockedCurrentRoom() const {
  const RoomsPersistenceData* room = Room(CurrentRoomId);
  return room ? static_cast<int32_t>(room->UnlockedItems.size()) : 0;
}

std::vector<std::string> MetaPersistenceData::GetAllUnlockedItemsInRoom(const std::string& roomId) const {
  const RoomsPersistenceData* room = Room(roomId);
  return room ? room->UnlockedItems : std::vector<std::string>{};
}

void MetaPersistenceData::Init(const std::string& roomId) {
  // Returning early leaves a NextRoomId already set by CompleteRoom in place.
  if (CurrentRoomId == roomId) return;
  CurrentRoomId = roomId;
  NextRoomId = roomId;
}

void MetaPersistenceData::SetDecorationItem(const std::string& roomId, const std::string& itemId, int32_t index) {
  RoomsPersistenceData* room = Room(roomId);
  if (!room) return;
  auto it = std::find(room->UnlockedItems.begin(), room->UnlockedItems.end(), itemId);
  if (it == room->UnlockedItems.end()) return;
  const size_t at = static_cast<size_t>(it - room->UnlockedItems.begin());
  // A list too short for this position is filled with 0 up to the item count: items [Rug, Sofa]
  // with decorations [1] become [1, 0], and then Sofa's entry is set.
  if (room->UnlockedItemsDecoration.size() <= at) room->UnlockedItemsDecoration.resize(room->UnlockedItems.size(), 0);
  room->UnlockedItemsDecoration[at] = index;
}

int32_t MetaPersistenceData::GetDecorationItem(const std::string& roomId, const std::string& itemId) const {
  const RoomsPersistenceData* room = Room(roomId);
  if (!room) return 0;
  auto it = std::find(room->UnlockedItems.begin(), room->UnlockedItems.end(), itemId);
  if (it == room->UnlockedItems.end()) return 0;
  const size_t at = static_cast<size_t>(it - room->UnlockedItems.begin());
  // This const lookup cannot lengthen the list, so a missing position reads as 0.
  return at < room->UnlockedItemsDecoration.size() ? room->UnlockedItemsDecoration[at] : 0;
}

}  // namespace Quillon::Meta
