#pragma once
// The meta progress store: the running configuration, the live MetaPersistenceData and its entry
// "MetaPersistenceData" in the settings store. Created by the controller; every purchase and every
// decoration change writes the record back whole.
//
// A stored record that does not parse, or that no longer fits the configuration (rooms that are
// gone, items a room no longer has, decoration lists of the wrong length, decoration indexes
// beyond an item's colours, a current room that is not configured), is logged; its text is kept
// under "MetaPersistenceDataDamaged" and the default or the repaired record is used and saved.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/meta/MetaData.h"
#include "game/meta/MetaPersistenceData.h"

namespace Quillon::Meta {

class MetaPersistence {
 public:
  using ItemUnlocked = std::function<void(const std::string& roomId, int32_t boughtCount)>;
  using LayerCompleted = std::function<void(const std::string& roomId, int32_t newLayer)>;
  using RoomCompleted = std::function<void(const std::string& roomId)>;

  explicit MetaPersistence(const MetaData* metaData);

  int32_t CurrentRoomIndex() const { return _data.CurrentRoom; }
  int32_t CurrentLayer() const { return _data.CurrentLayer; }
  const std::string& CurrentRoomId() const { return _data.CurrentRoomId; }
  const std::string& NextRoomId() const { return _data.NextRoomId; }
  const MetaPersistenceData& data() const { return _data; }

  // CurrentRoomId = NextRoomId (moves on once the current room is complete).
  void PersistandeDataInit();
  void CheckIfNewRoomsAreAvailable(const MetaData* metaData);
  // Unlocks an item of the current room and raises the notifications (each may be empty): the
  // item, then every layer whose threshold is met (empty layers are passed over), then the room.
  // An unknown item warns and changes nothing; an item bought already changes and raises nothing.
  // Saves. True when the item was newly bought.
  bool BuyItem(const std::string& itemId, const ItemUnlocked& onItemUnlocked, const LayerCompleted& onLayerCompleted,
               const RoomCompleted& onRoomCompleted);
  void SaveData();

  std::vector<std::string> GetAllUnlockedItemsInRoom() const { return GetAllUnlockedItemsInRoom(_data.CurrentRoomId); }
  std::vector<std::string> GetAllUnlockedItemsInRoom(const std::string& roomId) const;
  std::vector<const ItemMetaData*> GetAllLockedItemsInCurrentLayer() const {
    return GetAllLockedItemsInCurrentLayer(_data.CurrentRoomId);
  }
  std::vector<const ItemMetaData*> GetAllLockedItemsInCurrentLayer(const std::string& roomId) const;
  bool IsUnlocked(const std::string& roomId, const std::string& itemId) const;
  bool CanIBuyAnyObject(int32_t amount) const;
  int32_t GetTotalNumberOfElementsInCurrentLayer() const;
  float GetPercentageOfCompletedRoom() const { return GetPercentageOfCompletedRoom(_data.CurrentRoomId); }
  float GetPercentageOfCompletedRoom(const std::string& roomId) const;
  std::string GetRoomTitle(const std::string& roomId) const;
  int32_t GetRoomIndex(const std::string& roomId) const;
  std::string GetCurrentRoomScenePath() const { return GetRoomScenePath(_data.CurrentRoomId); }
  std::string GetNextRoomScenePath() const { return GetRoomScenePath(_data.NextRoomId); }
  std::string GetRoomScenePath(const std::string& roomId) const;
  bool IsFirstItem(const ItemMetaData& item) const;
  bool IsFirstItemUnlocked() const;
  void SetDecorationItem(const std::string& itemId, int32_t index);
  int32_t GetDecorationItem(const std::string& itemId) const;

 private:
  MetaPersistenceData DefaultRecord() const;
  void Load();
  // Fits a parsed record to the configuration; returns a description of every change.
  std::vector<std::string> Repair(MetaPersistenceData& record) const;
  // Advances CurrentLayer while its threshold is met (at most past the room's last layer).
  void SettleLayers(const LayerCompleted& onLayerCompleted);
  const ItemMetaData* FirstItem() const;

  const MetaData* _metaData;
  MetaPersistenceData _data;
};

}  // namespace Quillon::Meta
