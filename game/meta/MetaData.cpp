/*
 * Answers questions about the configured rooms and items by linear search over the lists. The
 * MetaData methods first resolve a room id with GetRoomData and then pass the question to that
 * room, with a neutral result (null, 0 or empty) for an unknown room. Room order matters: it
 * defines which room comes next. Returned item and room pointers refer to the configuration
 * itself, so they are borrowed and not for the caller to delete. Validate gathers the mistakes in
 * the data as readable texts.
 */
#include "game/meta/MetaData.h"

#include <algorithm>  // Required for: std::stable_sort
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "game/economy/CurrencyData.h"

namespace Quillon::Meta {

// The strings are the field names seen by reflection, so renaming one also affects data stored
// under the old name.
ATELIER_REFLECT_RECORD(ItemMetaData) {
  b.Field("Layer", &ItemMetaData::Layer)
      .Field("Price", &ItemMetaData::Price)
      .Field("Icon", &ItemMetaData::Icon)
      .Field("Id", &ItemMetaData::Id)
      .Field("Title", &ItemMetaData::Title)
      .Field("Colors", &ItemMetaData::Colors);
}

ATELIER_REFLECT_RECORD(ItemMetaRef) {
  b.Field("layer", &ItemMetaRef::layer).Field("item", &ItemMetaRef::item).Field("itemId", &ItemMetaRef::itemId);
}

ATELIER_REFLECT(RoomMetaData) {
  b.Field("Id", &RoomMetaData::Id)
      .Field("Title", &RoomMetaData::Title)
      .Field("ScenePath", &RoomMetaData::ScenePath)
      .Field("RoomCollectionIcon", &RoomMetaData::RoomCollectionIcon)
      .Field("Items", &RoomMetaData::Items);
}

ATELIER_REFLECT(PassiveEarningsData) {
  b.Field("MaxTime", &PassiveEarningsData::MaxTime)
      .Field("ValuePerTick", &PassiveEarningsData::ValuePerTick)
      .Field("TickRateInSeconds", &PassiveEarningsData::TickRateInSeconds);
}

ATELIER_REFLECT(MetaData) {
  b.Field("Enabled", &MetaData::Enabled)
      .Field("Id", &MetaData::Id)
      .Field("MetaCurrency", &MetaData::MetaCurrency)
      .Field("PassiveEarningCurrency", &MetaData::PassiveEarningCurrency)
      .Field("MetaCurrencyPerLevel", &MetaData::MetaCurrencyPerLevel)
      .Field("Rooms", &MetaData::Rooms)
      .Field("PassiveEarningsData", &MetaData::PassiveEarningsData);
}

// The id doubles as the title. Members are initialised in declaration order, so Id must stay
// declared before Title; otherwise Id would copy a string that has already been moved from.
ItemMetaData::ItemMetaData(std::string itemId, int32_t layer, int32_t cost)
    : Layer(layer), Price(cost), Id(itemId), Title(std::move(itemId)) {}

// ---- rooms

std::vector<const ItemMetaData*> RoomMetaData::GetItemsInLayer(int32_t layer) const {
  std::vector<const ItemMetaData*> out;
  for (const ItemMetaData& item : Items)
    if (item.Layer == layer) out.push_back(&item);
  return out;
}

// If an id occurs twice, the first item wins.
const ItemMetaData* RoomMetaData::GetItem(const std::string& itemId) const {
  for (const ItemMetaData& item : Items)
    if (item.Id == itemId) return &item;
  return nullptr;
}

// Counts cumulatively, not just the given layer: with items in layers 0, 0, 1 and 2, layer 1 gives
// 3. Items with a negative layer are left out.
int32_t RoomMetaData::CountUpToLayer(int32_t layer) const {
  int32_t n = 0;
  for (const ItemMetaData& item : Items)
    if (item.Layer >= 0 && item.Layer <= layer) ++n;
  return n;
}

int32_t RoomMetaData::MaxLayer() const {
  // Remains -1 for a room without items, so such a room can be told from one whose top layer is 0.
  int32_t top = -1;
  for (const ItemMetaData& item : Items) top = std::max(top, item.Layer);
  return top;
}

void RoomMetaData::SortItems() {
  // The stable sort keeps the configured order inside a layer: A(1), B(0), C(1) becomes B, A, C.
  std::stable_sort(Items.begin(), Items.end(), [](const ItemMetaData& a, const ItemMetaData& b) { return a.Layer < b.Layer; });
}

// ---- configuration

const RoomMetaData* MetaData::GetRoomData(const std::string& roomId) const {
  for (const auto& room : Rooms)
    if (room && room->Id == roomId) return room.get();
  return nullptr;
}

const ItemMetaData* MetaData::GetItemData(const std::string& roomId, const std::string& itemId) const {
  const RoomMetaData* room = GetRoomData(roomId);
  return room ? room->GetItem(itemId) : nullptr;
}

bool MetaData::ExistsItemId(const std::string& roomId, const std::string& itemId) const {
  return GetItemData(roomId, itemId) != nullptr;
}

std::vector<const ItemMetaData*> MetaData::GetItemsInLayer(const std::string& roomId, int32_t layer) const {
  const RoomMetaData* room = GetRoomData(roomId);
  return room ? room->GetItemsInLayer(layer) : std::vector<const ItemMetaData*>{};
}

int32_t MetaData::GetTotalNumberOfElementsInCurrentLayer(const std::string& roomId, int32_t layer) const {
  const RoomMetaData* room = GetRoomData(roomId);
  return room ? room->CountUpToLayer(layer) : 0;
}

int32_t MetaData::GetTotalNumberOfElementsInCurrentRoom(const std::string& roomId) const {
  const RoomMetaData* room = GetRoomData(roomId);
  return room ? static_cast<int32_t>(room->Items.size()) : 0;
}

// An unknown room gives an empty path, the same as a room with no ScenePath, and the controller's
// loading code has to handle both.
std::string MetaData::GetRoomScenePath(const std::string& roomId) const {
  engine::Log::Info("GetRoomScenePath => " + roomId);
  const RoomMetaData* room = GetRoomData(roomId);
  return room ? room->ScenePath : std::string();
}

std::string MetaData::GetNextRoomId(const std::string& roomId) const {
  const int32_t index = GetIndexCurrentRoom(roomId);
  // Returns the given id unchanged when there is nowhere to go: unknown room, last room, or an
  // unset next entry. With rooms A, B and C, A gives B, while C gives C, so callers can't take a
  // returned id as proof of a new room.
  if (index < 0 || index + 1 >= static_cast<int32_t>(Rooms.size()) || !Rooms[index + 1]) return roomId;
  return Rooms[index + 1]->Id;
}

// Unset entries are skipped but still count towards the index, so the result can be used directly
// on Rooms. -1 means not found.
int32_t MetaData::GetIndexCurrentRoom(const std::string& roomId) const {
  for (size_t i = 0; i < Rooms.size(); ++i)
    if (Rooms[i] && Rooms[i]->Id == roomId) return static_cast<int32_t>(i);
  return -1;
}

std::string MetaData::FirstRoomId() const { return !Rooms.empty() && Rooms.front() ? Rooms.front()->Id : std::string(); }

// Collects every problem instead of stopping at the first, so one run shows them all; an empty
// result means none of these checks failed.
std::vector<std::string> MetaData::Validate() const {
  std::vector<std::string> errors;
  const std::string where = "meta configuration \"" + Id + "\"";
  if (Rooms.empty()) errors.push_back(where + ": no rooms");
  if (!MetaCurrency) errors.push_back(where + ": MetaCurrency is not set");
  if (!PassiveEarningCurrency) errors.push_back(where + ": PassiveEarningCurrency is not set");
  std::set<std::string> roomIds;
  for (size_t i = 0; i < Rooms.size(); ++i) {
    const RoomMetaData* room = Rooms[i].get();
    if (!room) {
      errors.push_back(where + ": Rooms[" + std::to_string(i) + "] is not set");
      // Nothing further can be checked on an unset entry, and the lines below would dereference
      // null.
      continue;
    }
    const std::string roomWhere = where + ": room \"" + room->Id + "\"";
    if (room->Id.empty()) errors.push_back(where + ": Rooms[" + std::to_string(i) + "] has no Id");
    // insert reports false in its second value when the id is already in the set, so the second
    // room with an id is the one reported.
    if (!roomIds.insert(room->Id).second) errors.push_back(roomWhere + ": the id is used twice");
    // The placeholder room needs neither scene nor items, so it leaves here, after the id checks
    // that apply to it as well.
    if (room->Id == RoomMetaData::kComingSoonId) continue;
    if (room->ScenePath.empty()) errors.push_back(roomWhere + ": no ScenePath");
    if (room->Items.empty()) errors.push_back(roomWhere + ": no items (the room could never be completed)");
    // Created anew for each room, because item ids need to be unique only within their room.
    std::set<std::string> itemIds;
    for (const ItemMetaData& item : room->Items) {
      const std::string itemWhere = roomWhere + ": item \"" + item.Id + "\"";
      if (item.Id.empty()) errors.push_back(roomWhere + ": an item has no Id");
      if (!itemIds.insert(item.Id).second) errors.push_back(itemWhere + ": the id is used twice");
      if (item.Layer < 0) errors.push_back(itemWhere + ": negative Layer");
      if (item.Price < 0) errors.push_back(itemWhere + ": negative Price");
      if (item.Colors.empty()) errors.push_back(itemWhere + ": no Colors");
    }
  }
  return errors;
}

}  // namespace Quillon::Meta
