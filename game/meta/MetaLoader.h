#pragma once
// The meta root's loader: it survives scene loads, holds the configurations, and opens the meta over
// the game without leaving it: the game scenes' top-level objects (and objectsToDisableOnMeta) are
// recorded and switched off, the meta interface and the room scene come back as they were left;
// going back restores exactly what was recorded and switches the meta side off.
//
// The meta interface starts hidden: its state is recorded and switched off when the root starts
// (its children have been created by then), so the first opening brings it up.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/meta/MetaData.h"
#include "game/meta/MetaEventChannels.h"
#include "game/meta/SceneExtension.h"

namespace engine {
class Scene;
}

namespace Quillon::Meta {

class MetaController;

enum class SceneState { None = 0, Meta = 1, Game = 2 };

class MetaLoader : public engine::Component {
  ATELIER_OBJECT(MetaLoader, engine::Component)
 public:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The cached configuration; when not yet set and a meta variant is active, the first of MetaDatas.
  const Meta::MetaData* MetaData();
  void OpenCurrentRoom();
  void OpenGallery();
  void LoadMeta();
  void LoadGame();
  SceneState currentState() const { return _currentState; }
  engine::Scene* room() const;

  // Designer fields.
  engine::Ref<MetaController> metaController;
  std::vector<engine::Ref<Meta::MetaData>> MetaDatas;
  std::vector<engine::Ref<engine::GameObject>> objectsToDisableOnMeta;
  engine::Ref<OpenMetaEventChannelSO> OpenMetaEvent;
  engine::Ref<OpenGameEventChannelSO> OpenGameEvent;
  engine::Ref<OpenGalleryEventChannelSO> OpenGalleryEvent;

 private:
  void OnSceneLoaded(engine::Scene* scene);
  bool IsRoomScene(const engine::Scene* scene);

  std::vector<engine::Scene*> _gameScenes;  // checked with IsSceneAlive before use
  std::vector<ActiveSnapshot> _gameSceneListState;
  ActiveSnapshot _metaObjectState;
  ActiveSnapshot _roomSceneState;
  engine::Scene* _room = nullptr;
  engine::Scene* _previousActiveScene = nullptr;
  SceneState _currentState = SceneState::None;
  const Meta::MetaData* _metaData = nullptr;
};

}  // namespace Quillon::Meta
