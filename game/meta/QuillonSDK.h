#pragma once
// The one entry into the meta layer. Initialize() (called by the boot in the meta variants)
// creates the lifecycle relay and the meta root from their templates; the root survives scene
// loads and holds the loader, the controller, the passive earnings and the meta interface. The
// main menu opens the rooms and the gallery through it, the success screen earns bricks.
//
// One instance per engine (Api()), so each launch starts clean. Every operation other than
// Initialize and AddOnReadyListener needs a set-up meta; without one it logs a warning and does
// nothing. A ready listener added after the meta is set up is called at once.
#include <cstdint>
#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Quillon::Core {
class QuillonOrvelEvents;
}

namespace Quillon::Meta {
class MetaLoader;
class MetaData;
class MetaController;
class MetaPassiveEarningsController;
}  // namespace Quillon::Meta

namespace Quillon {

class QuillonSDK : public engine::EngineModule {
 public:
  static constexpr const char* kOrvelEventsResource = "prefabs/meta/QuillonOrvelEvents.prefab.json";
  static constexpr const char* kMetaLoaderResource = "prefabs/meta/MetaLoader.prefab.json";

  static QuillonSDK& Api();
  // The instance of the current engine if it was made (for shutdown paths); never creates one.
  static QuillonSDK* Find();

  void Initialize();
  void InitializeOrvelEvents();
  void InitializeMeta();
  void InitializeCurrencies();
  void AddOnReadyListener(const void* owner, std::function<void()> action);
  void RemoveOnReadyListener(const void* owner);
  bool initialized() const { return _initialized; }
  // The meta was set up (an enabled configuration was found).
  bool ready() const { return _ready; }

  void OpenMeta();
  void OpenGallery();
  // Earns MetaCurrencyPerLevel bricks (called once per completed level by the success screen).
  void EarnBricksAfterLevelComplete();
  void UpdateMetaCash(int32_t currentMoney);

  using Action = std::function<void()>;
  void AddOnMetaOpenListener(const void* owner, Action action);
  void RemoveOnMetaOpenListener(const void* owner);
  void AddOnMetaCloseListener(const void* owner, Action action);
  void RemoveOnMetaCloseListener(const void* owner);
  void AddOnGalleryOpenListener(const void* owner, Action action);
  void RemoveOnGalleryOpenListener(const void* owner);
  void AddOnGalleryCloseListener(const void* owner, Action action);
  void RemoveOnGalleryCloseListener(const void* owner);
  void AddOnItemUnlockedListener(const void* owner, std::function<void(const std::string&, int32_t)> action);
  void RemoveOnItemUnlockedListener(const void* owner);
  void AddOnLayerCompletedListener(const void* owner, std::function<void(const std::string&, int32_t)> action);
  void RemoveOnLayerCompletedListener(const void* owner);
  void AddOnRoomCompletedListener(const void* owner, std::function<void(const std::string&)> action);
  void RemoveOnRoomCompletedListener(const void* owner);
  void AddOnPassiveEarningsReceived(const void* owner, std::function<void(int32_t)> action);
  void RemoveOnPassiveEarningsReceived(const void* owner);

  Meta::MetaLoader* metaLoader() const { return _metaLoader.get(); }
  Meta::MetaController* metaController() const { return _metaController.get(); }
  Meta::MetaPassiveEarningsController* passiveEarningsController() const { return _passiveEarningsController.get(); }
  const Meta::MetaData* metadata() const { return _metadata; }
  Core::QuillonOrvelEvents* OrvelEvents() const { return _orvelEvents.get(); }

 private:
  // Null (with a warning naming the operation) while the meta is not set up.
  Meta::MetaController* Controller(const char* operation) const;

  engine::Event<> _onReady;
  bool _initialized = false;
  bool _ready = false;
  engine::Ref<Meta::MetaLoader> _metaLoader;
  const Meta::MetaData* _metadata = nullptr;
  engine::Ref<Meta::MetaController> _metaController;
  engine::Ref<Meta::MetaPassiveEarningsController> _passiveEarningsController;
  engine::Ref<Core::QuillonOrvelEvents> _orvelEvents;
};

}  // namespace Quillon
