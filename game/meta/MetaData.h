#pragma once
// The designer-authored meta configuration (data assets under `data/meta/`): the rooms in play
// order, each with its items grouped in layers, the two framework currencies (bricks and the
// passive-earning mirror), the bricks per level and the passive-earnings tuning. Also the records
// handed to the gallery. Read by the progress store (MetaPersistence), the controller and the meta
// windows; nothing writes it at run time.
//
// Sections: [items] [rooms] [passive earnings] [configuration] [gallery records]
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "engine/math/Color.h"

namespace engine {
class Sprite;
}
namespace Quillon::Currency {
class CurrencyData;
}

namespace Quillon::Meta {

// [items] One item of a room: its layer, price in bricks, picture, id and decoration colours.
struct ItemMetaData {
  int32_t Layer = 0;
  int32_t Price = 0;
  engine::Ref<engine::Sprite> Icon;
  std::string Id;
  std::string Title;
  std::vector<engine::Color> Colors{engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1), engine::Color(1, 1, 1, 1)};

  ItemMetaData() = default;
  // Id and Title are the item id.
  ItemMetaData(std::string itemId, int32_t layer, int32_t cost);

  ATELIER_RECORD(ItemMetaData)
};

// Carried by each item object of a room scene; only itemId is read at run time.
struct ItemMetaRef {
  int32_t layer = 0;
  int32_t item = 0;
  std::string itemId;

  ATELIER_RECORD(ItemMetaRef)
};

// [rooms] One room ("city"): its id, title, scene and items. The id "CommingSoon" marks the
// placeholder placed last.
class RoomMetaData : public engine::Object {
  ATELIER_OBJECT(RoomMetaData, engine::Object)
 public:
  static constexpr const char* kComingSoonId = "CommingSoon";

  std::vector<const ItemMetaData*> GetItemsInLayer(int32_t layer) const;
  const ItemMetaData* GetItem(const std::string& itemId) const;
  // Items in layers 0 to `layer` together.
  int32_t CountUpToLayer(int32_t layer) const;
  int32_t MaxLayer() const;  // -1 without items
  // Authoring: orders the items by layer, ascending (stable).
  void SortItems();

  std::string Id;
  std::string Title;
  std::string ScenePath;
  engine::Ref<engine::Sprite> RoomCollectionIcon;
  std::vector<ItemMetaData> Items;
};

// [passive earnings] Tuning of the passive earnings.
class PassiveEarningsData : public engine::Object {
  ATELIER_OBJECT(PassiveEarningsData, engine::Object)
 public:
  int32_t MaxTime = 3600;
  int32_t ValuePerTick = 1;
  int32_t TickRateInSeconds = 10;
};

// [configuration] The meta configuration. A room id that matches no room makes the room queries
// give none, 0 or -1.
class MetaData : public engine::Object {
  ATELIER_OBJECT(MetaData, engine::Object)
 public:
  const RoomMetaData* GetRoomData(const std::string& roomId) const;
  const ItemMetaData* GetItemData(const std::string& roomId, const std::string& itemId) const;
  bool ExistsItemId(const std::string& roomId, const std::string& itemId) const;
  std::vector<const ItemMetaData*> GetItemsInLayer(const std::string& roomId, int32_t layer) const;
  int32_t GetTotalNumberOfElementsInCurrentLayer(const std::string& roomId, int32_t layer) const;
  int32_t GetTotalNumberOfElementsInCurrentRoom(const std::string& roomId) const;
  // Logs "GetRoomScenePath => " and the id.
  std::string GetRoomScenePath(const std::string& roomId) const;
  // The room after it; the last room (or an unknown one) yields its own id.
  std::string GetNextRoomId(const std::string& roomId) const;
  int32_t GetIndexCurrentRoom(const std::string& roomId) const;
  int32_t GetCurrencyEarningByLevel() const { return MetaCurrencyPerLevel; }
  // The first configured room's id, empty without rooms.
  std::string FirstRoomId() const;

  // Everything that would strand a player or break the store, one line per problem naming the
  // asset, room and item: no rooms, a missing room asset, duplicate room or item ids, an empty
  // room (other than the placeholder), a negative price or layer, an item without colours, a
  // room without a scene path. Gaps in layer numbers are allowed (the store skips empty layers).
  std::vector<std::string> Validate() const;

  bool Enabled = true;
  std::string Id;
  engine::Ref<Currency::CurrencyData> MetaCurrency;
  engine::Ref<Currency::CurrencyData> PassiveEarningCurrency;
  int32_t MetaCurrencyPerLevel = 200;
  std::vector<engine::Ref<RoomMetaData>> Rooms;
  engine::Ref<Meta::PassiveEarningsData> PassiveEarningsData;
};

// [gallery records]
enum class RoomGalleryState { Locked = 0, Current = 1, Completed = 2 };

struct RoomGalleryData {
  float Progress = 0;
  RoomGalleryState State = RoomGalleryState::Locked;
  const RoomMetaData* RoomData = nullptr;
  RoomGalleryData(float progress, RoomGalleryState state, const RoomMetaData* room)
      : Progress(progress), State(state), RoomData(room) {}
};

struct AllRoomsGalleryData {
  std::vector<RoomGalleryData> RoomsCollection;
  void AddRoomData(const RoomGalleryData& data) { RoomsCollection.push_back(data); }
};

}  // namespace Quillon::Meta
