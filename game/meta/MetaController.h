#pragma once
// The meta controller (under the meta root): links the room scene's item objects to the progress
// store, buys items with bricks, completes layers and rooms and tells its listeners, and drives the
// meta windows through the window switcher. The loader initialises it; the facade, the windows and
// the analytics reporter find it.
//
// Buying is guarded here: the item must be in the current room, still locked, in the current
// layer and affordable; the bricks are spent first, then the item is unlocked. A second purchase
// of the same item charges and completes nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "game/meta/MetaData.h"
#include "game/meta/MetaEventChannels.h"
#include "game/meta/MetaPersistence.h"

namespace Quillon::Meta {

class MetaLoader;
class MetaUIController;
class ItemMeta;

enum class MetaState { Meta = 0, Gallery = 1, Game = 2 };

class MetaController : public engine::Component {
  ATELIER_OBJECT(MetaController, engine::Component)
 public:
  MetaController();
  ~MetaController() override;
  void OnDestroy() override;

  void Initialize(MetaLoader* loader);
  const MetaData* Data() const;
  MetaPersistence* persistence() const { return _metaPersistence.get(); }
  MetaState state() const { return _state; }

  void OpenCurrentRoom();
  void OpenGallery();
  // False (nothing spent, nothing unlocked) when the guard above refuses.
  bool BuyItem(const ItemMetaData& itemData);
  // The same, then the item object's unlock animation.
  bool BuyItem(const ItemMetaData& itemData, ItemMeta* itemObject);
  void SetDecorationItem(const ItemMetaData& itemData, int32_t index);
  int32_t GetDecorationItem(const std::string& itemId) const;
  void GoToNextRoom();
  void OpenCompletedRoom(const std::string& roomId);
  bool HasNextRoom() const;
  AllRoomsGalleryData GetRoomsCollectionData() const;
  float CurrentProgression() const;
  std::string CurrentRoomTitle() const;
  bool CanIBuyAnyObject() const;
  int32_t GetCurrencyEarningByLevel() const;
  std::vector<const ItemMetaData*> GetAllLockedItemsInLayer() const;
  std::vector<const ItemMetaData*> GetAllLockedItemsInCurrentLayer() const;
  std::vector<std::string> GetAllUnlockedItemsInCurrentRoom() const;
  std::vector<std::string> GetAllUnlockedItemsInRoom(const std::string& roomId) const;
  int32_t GetTotalNumberOfElementsInCurrentLayer() const;
  bool IsFirstItem(const ItemMetaData& item) const;
  bool IsFirstItemUnlocked() const;
  const ItemMetaData* GetItemMetaDataById(const std::string& itemId) const;
  int32_t GetCurrentRoomIndex() const;
  // The loaded room scene holds its items and the store's room is the one shown.
  bool IsRoomReady() const;
  // Earns the bricks of one completed level (the facade's EarnBricksAfterLevelComplete).
  void EarnBricks(int32_t amount);

  engine::Event<> OnMetaOpen, OnMetaClose, OnGalleryOpen, OnGalleryClose, OnItemsLoaded;
  engine::Event<const std::string&, int32_t> OnItemUnlocked;
  engine::Event<const std::string&, int32_t> OnLayerCompleted;
  engine::Event<const std::string&> OnRoomCompleted;

  std::map<std::string, engine::Ref<ItemMeta>> ItemsInRoom;
  std::string CurrentOpenedRoomId;

  // Designer fields.
  engine::Ref<MetaUIController> metaUIController;
  engine::Ref<OpenMetaEventChannelSO> OpenMetaEvent;
  engine::Ref<OpenGameEventChannelSO> OpenGameEvent;
  engine::Ref<OpenGalleryEventChannelSO> OpenGalleryEvent;

 private:
  void OnOpenCurrentRoom();
  void OnOpenGallery();
  void OnOpenGame();
  void OnSceneLoaded(engine::Scene* scene);
  void InstantiateRoom(const std::string& scenePath);
  void ShowRoomAfterLoading(bool completedRoomView);

  engine::Ref<MetaLoader> _metaLoader;
  std::unique_ptr<MetaPersistence> _metaPersistence;
  MetaState _state = MetaState::Game;
  std::string _loadedCurrentSceneRoom;
  engine::Scene* _loadedRoomScene = nullptr;  // checked with IsSceneAlive before use
  bool _itemsLoaded = false;
};

}  // namespace Quillon::Meta
