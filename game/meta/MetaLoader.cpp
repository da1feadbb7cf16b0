/*
 * Switches between the running game and the meta by turning objects on and off while their scenes
 * stay loaded. LoadMeta and LoadGame mirror each other: each records one side before disabling it
 * and recovers the other from its snapshot. _currentState stops the same switch from running twice
 * in a row, which would record objects that are already off. Room scenes are picked up as they
 * load and become the active scene.
 */
#include "game/meta/MetaLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/meta/MetaController.h"
#include "game/remote/ABTests.h"

namespace Quillon::Meta {

ATELIER_REFLECT(MetaLoader) {
  b.Field("MetaController", &MetaLoader::metaController)
      .Field("MetaDatas", &MetaLoader::MetaDatas)
      .Field("objectsToDisableOnMeta", &MetaLoader::objectsToDisableOnMeta)
      .Field("OpenMetaEvent", &MetaLoader::OpenMetaEvent)
      .Field("OpenGameEvent", &MetaLoader::OpenGameEvent)
      .Field("OpenGalleryEvent", &MetaLoader::OpenGalleryEvent);
}

namespace {
// Scene pointers are kept across loads and may outlive their scene, so they go through this test
// first. Without a current engine no scene counts as alive.
bool Alive(const engine::Scene* scene) {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return scene && engine && engine->IsSceneAlive(scene);
}
}  // namespace

void MetaLoader::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  engine::SceneManager::sceneLoaded().Add(this, [this](engine::Scene* scene, engine::LoadSceneMode) { OnSceneLoaded(scene); });
  // The scene listener is already in place, so a room loaded from here on is noticed.
  if (MetaController* controller = metaController.get()) controller->Initialize(this);
}

void MetaLoader::Start() {
  // The children have run their creation step by now; the meta interface waits hidden.
  if (_currentState != SceneState::None) return;
  _metaObjectState = SceneExtension::SaveObjectChildrenState(transform());
  SceneExtension::DisableObjectChildrenState(transform());
}

void MetaLoader::OnDestroy() { engine::SceneManager::sceneLoaded().Remove(this); }

const MetaData* MetaLoader::MetaData() {
  // A miss is not cached, so a variant that becomes active later is still picked up.
  if (!_metaData && ABTests::IsAnyMetaActive() && !MetaDatas.empty()) _metaData = MetaDatas.front().get();
  return _metaData;
}

engine::Scene* MetaLoader::room() const { return Alive(_room) ? _room : nullptr; }

void MetaLoader::OpenCurrentRoom() {
  if (OpenMetaEvent) OpenMetaEvent->RaiseEvent();
  LoadMeta();
}

void MetaLoader::OpenGallery() {
  if (OpenGalleryEvent) OpenGalleryEvent->RaiseEvent();
  LoadMeta();
}

bool MetaLoader::IsRoomScene(const engine::Scene* scene) {
  // The type is qualified because the method of the same name hides it inside this class.
  const Meta::MetaData* data = MetaData();
  if (!scene || !data) return false;
  for (const auto& room : data->Rooms)
    if (room && room->ScenePath == scene->path()) return true;
  return false;
}

void MetaLoader::LoadMeta() {
  if (_currentState == SceneState::Meta) return;
  _currentState = SceneState::Meta;
  // Scenes gone since the last opening (a level load) have nothing left to restore.
  for (size_t i = _gameScenes.size(); i-- > 0;) {
    if (Alive(_gameScenes[i])) continue;
    _gameScenes.erase(_gameScenes.begin() + static_cast<std::ptrdiff_t>(i));
    _gameSceneListState.erase(_gameSceneListState.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (engine::Scene* scene : engine::Engine::Current().loadedScenes()) {
    // The room keeps its own snapshot in _roomSceneState.
    if (IsRoomScene(scene)) continue;
    _gameScenes.push_back(scene);
    _gameSceneListState.push_back(SceneExtension::SaveState(scene));
    SceneExtension::Disable(scene);
  }
  for (const auto& object : objectsToDisableOnMeta) {
    engine::GameObject* go = object.get();
    if (!go) continue;
    // A snapshot that already holds the object keeps its value, since Disable may have switched
    // the object off by now.
    for (ActiveSnapshot& snapshot : _gameSceneListState)
      if (!SceneExtension::Holds(snapshot, go)) snapshot.emplace_back(go, go->activeSelf());
    go->SetActive(false);
  }
  SceneExtension::RecoverObjectChildrenState(transform(), _metaObjectState);
  SceneExtension::Recover(room(), _roomSceneState);
}

void MetaLoader::LoadGame() {
  if (_currentState == SceneState::Game) return;
  _currentState = SceneState::Game;
  if (OpenGameEvent) OpenGameEvent->RaiseEvent();
  for (size_t i = 0; i < _gameScenes.size(); ++i) SceneExtension::Recover(_gameScenes[i], _gameSceneListState[i]);
  // Recorded before the switch-off; the other way round, everything would come back inactive.
  _metaObjectState = SceneExtension::SaveObjectChildrenState(transform());
  SceneExtension::DisableObjectChildrenState(transform());
  _roomSceneState = SceneExtension::SaveState(room());
  SceneExtension::Disable(room());
  if (Alive(_previousActiveScene)) engine::SceneManager::SetActiveScene(_previousActiveScene);
}

void MetaLoader::OnSceneLoaded(engine::Scene* scene) {
  if (!IsRoomScene(scene)) return;
  _room = scene;
  // The old snapshot belongs to the room loaded before and must not be applied to this one.
  _roomSceneState.clear();
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  if (active != scene) _previousActiveScene = active;
  engine::SceneManager::SetActiveScene(scene);
}

}  // namespace Quillon::Meta
