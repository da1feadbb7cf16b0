#pragma once
// The stored meta progress: the current room and layer, the bought items per room with their
// decoration choices, and the room to play next. Kept under "MetaPersistenceData" as the compact
// JSON of the engine's JSON utility, members in the order declared here:
//   {"CurrentLayer":1,"CurrentRoom":0,"UnlockedRooms":[{"UnlockedItems":["Rug","Sofa"],
//    "UnlockedItemsDecoration":[0,2],"RoomdId":"Atelier"}],"CurrentRoomId":"Atelier","NextRoomId":"Atelier"}
// The record-level steps here change only the record; MetaPersistence saves it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/TypeMacros.h"

namespace Quillon::Meta {

// The bought items of one room, in purchase order, and the decoration index of each.
struct RoomsPersistenceData {
  std::vector<std::string> UnlockedItems;
  std::vector<int32_t> UnlockedItemsDecoration;
  std::string RoomdId;  // spelled so in the stored record

  RoomsPersistenceData() = default;
  explicit RoomsPersistenceData(std::string roomId) : RoomdId(std::move(roomId)) {}
  bool Has(const std::string& itemId) const;

  ATELIER_RECORD(RoomsPersistenceData)
};

struct MetaPersistenceData {
  int32_t CurrentLayer = 0;
  int32_t CurrentRoom = 0;
  std::vector<RoomsPersistenceData> UnlockedRooms;
  std::string CurrentRoomId;
  std::string NextRoomId;

  // The entry of a room, null when nothing was bought there.
  RoomsPersistenceData* Room(const std::string& roomId);
  const RoomsPersistenceData* Room(const std::string& roomId) const;
  // Appends the item to the room's entry (created at the end of the list when missing), with
  // decoration 0, unless it is there already; returns the room's bought count.
  int32_t AddItem(const std::string& roomId, const std::string& itemId);
  void CompleteLayer() { ++CurrentLayer; }
  // NextRoomId = next, layer 0, one more completed room.
  void CompleteRoom(const std::string& nextRoomId);
  int32_t GetTotalItemsUnlockedCurrentRoom() const;
  std::vector<std::string> GetAllUnlockedItemsInRoom(const std::string& roomId) const;
  void Init() { CurrentRoomId = NextRoomId; }
  // Both ids become roomId when the current one differs.
  void Init(const std::string& roomId);
  // Nothing when the item is not bought in that room.
  void SetDecorationItem(const std::string& roomId, const std::string& itemId, int32_t index);
  // 0 when the room has no entry or the item is not bought.
  int32_t GetDecorationItem(const std::string& roomId, const std::string& itemId) const;

  ATELIER_RECORD(MetaPersistenceData)
};

}  // namespace Quillon::Meta
