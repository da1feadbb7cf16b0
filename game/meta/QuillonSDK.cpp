/*
 * Builds the meta layer from prefabs and forwards the game's requests to it. Initialize creates
 * the event relay, then checks the meta template, instantiates it, looks up the loader and
 * controllers in the new object, resets the currencies and last of all tells the ready listeners.
 * Opening and earning calls first pass through Controller, which yields null until that chain has
 * run to its end, so an absent or disabled configuration leaves them without effect.
 */
#include "game/meta/QuillonSDK.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/AssetDatabase.h"
#include "engine/scene/Instantiate.h"
#include "game/economy/CurrencyData.h"
#include "game/meta/MetaController.h"
#include "game/meta/MetaLoader.h"
#include "game/meta/MetaPassiveEarningsController.h"
#include "game/meta/QuillonOrvelEvents.h"

namespace Quillon {

QuillonSDK& QuillonSDK::Api() { return engine::Engine::Current().Module<QuillonSDK>(); }

// The result is null without a current engine, so callers have to test it.
QuillonSDK* QuillonSDK::Find() {
  engine::Engine* engine = engine::Engine::TryCurrent();
  return engine ? engine->FindModule<QuillonSDK>() : nullptr;
}

void QuillonSDK::Initialize() {
  if (_initialized) return;
  InitializeOrvelEvents();
  InitializeMeta();
  // Set even when InitializeMeta gave up early: initialized() can be true while ready() is false,
  // and a later Initialize does not try again.
  _initialized = true;
}

void QuillonSDK::InitializeOrvelEvents() {
  engine::GameObject* resource = engine::AssetDatabase::LoadPrefab(kOrvelEventsResource);
  // Without the prefab the handle stays null and the meta set-up still goes on.
  if (!resource) return;
  engine::GameObject* relay = engine::Instantiate(resource, engine::Vector3{0, 0, 0}, engine::Quaternion::identity());
  _orvelEvents = relay ? relay->GetComponent<Core::QuillonOrvelEvents>() : nullptr;
}

void QuillonSDK::InitializeMeta() {
  engine::GameObject* resource = engine::AssetDatabase::LoadPrefab(kMetaLoaderResource);
  Meta::MetaLoader* templateLoader = resource ? resource->GetComponent<Meta::MetaLoader>() : nullptr;
  // Only the first entry of MetaDatas counts. It is read from the template, so a disabled meta
  // instantiates nothing.
  const Meta::MetaData* data = templateLoader && !templateLoader->MetaDatas.empty() ? templateLoader->MetaDatas.front().get() : nullptr;
  if (!data || !data->Enabled) {
    engine::Log::Warning("No enabled MetaData object: the game runs without meta");
    return;
  }
  // Problems are logged as errors but do not stop the set-up.
  for (const std::string& problem : data->Validate()) engine::Log::Error(problem);
  engine::GameObject* root = engine::Instantiate(resource, engine::Vector3{0, 0, 0}, engine::Quaternion::identity());
  _metaLoader = root ? root->GetComponent<Meta::MetaLoader>() : nullptr;
  if (!_metaLoader) return;
  // From here on the data is that of the instantiated loader, not of the template checked above.
  _metadata = _metaLoader->MetaData();
  // Returning here leaves _ready false although _metaLoader is already set.
  if (!_metadata) return;
  engine::Log::Info("Found an enabled MetaData object with ID: " + _metadata->Id);
  // A failed lookup of either controller does not stop the set-up; the handles are tested again
  // where they are used.
  _metaController = root->GetComponentInChildren<Meta::MetaController>(true);
  _passiveEarningsController = root->GetComponentInChildren<Meta::MetaPassiveEarningsController>(true);
  InitializeCurrencies();
  // Set before the event is raised, so a listener can already use the operations of this class.
  _ready = true;
  _onReady.Invoke();
}

void QuillonSDK::InitializeCurrencies() {
  if (!_metadata) return;
  if (auto* bricks = _metadata->MetaCurrency.get()) bricks->ClearInit();
  if (auto* cash = _metadata->PassiveEarningCurrency.get()) cash->ClearInit();
}

// Once the meta is ready the action runs inside this call and is not stored; before that it waits
// for the Invoke in InitializeMeta. An empty function is ignored.
void QuillonSDK::AddOnReadyListener(const void* owner, std::function<void()> action) {
  if (!action) return;
  if (_ready) {
    action();
    return;
  }
  _onReady.Add(owner, std::move(action));
}

void QuillonSDK::RemoveOnReadyListener(const void* owner) { _onReady.Remove(owner); }

Meta::MetaController* QuillonSDK::Controller(const char* operation) const {
  // Null either because the set-up did not finish or because there is no controller; both give the
  // same warning.
  Meta::MetaController* controller = _ready ? _metaController.get() : nullptr;
  if (!controller) engine::Log::Warning(std::string("QuillonSDK.") + operation + ": the meta is not set up");
  return controller;
}

void QuillonSDK::OpenMeta() {
  // The controller serves only as the readiness test here; the loader does the opening.
  if (Controller("OpenMeta") && _metaLoader) _metaLoader->OpenCurrentRoom();
}

void QuillonSDK::OpenGallery() {
  if (Controller("OpenGallery") && _metaLoader) _metaLoader->OpenGallery();
}

void QuillonSDK::EarnBricksAfterLevelComplete() {
  if (Meta::MetaController* controller = Controller("EarnBricksAfterLevelComplete"))
    controller->EarnBricks(controller->GetCurrencyEarningByLevel());
}

void QuillonSDK::UpdateMetaCash(int32_t currentMoney) {
  if (!Controller("UpdateMetaCash")) return;
  // Absent passive earnings are skipped without a warning, since Controller vouches only for the
  // meta controller.
  if (Meta::MetaPassiveEarningsController* passive = _passiveEarningsController.get()) passive->UpdateMoneyFromGame(currentMoney);
}

// Generates an add and a remove method for one controller event: (MetaOpen, Action) gives
// AddOnMetaOpenListener and RemoveOnMetaOpenListener, both working on c->OnMetaOpen. Adding warns
// and drops the action while the meta is not set up; removing asks the handle directly and stays
// silent, so an owner may call it even if its add was dropped.
#define ATELIER_META_LISTENERS_(Name, Signature)                                          \
  void QuillonSDK::AddOn##Name##Listener(const void* owner, Signature action) {           \
    if (Meta::MetaController* c = Controller("AddOn" #Name "Listener"))                   \
      c->On##Name.Add(owner, std::move(action));                                          \
  }                                                                                       \
  void QuillonSDK::RemoveOn##Name##Listener(const void* owner) {                          \
    if (Meta::MetaController* c = _metaController.get()) c->On##Name.Remove(owner);       \
  }
ATELIER_META_LISTENERS_(MetaOpen, Action)
ATELIER_META_LISTENERS_(MetaClose, Action)
ATELIER_META_LISTENERS_(GalleryOpen, Action)
ATELIER_META_LISTENERS_(GalleryClose, Action)
ATELIER_META_LISTENERS_(ItemUnlocked, std::function<void(const std::string&, int32_t)>)
ATELIER_META_LISTENERS_(LayerCompleted, std::function<void(const std::string&, int32_t)>)
ATELIER_META_LISTENERS_(RoomCompleted, std::function<void(const std::string&)>)
#undef ATELIER_META_LISTENERS_

void QuillonSDK::AddOnPassiveEarningsReceived(const void* owner, std::function<void(int32_t)> action) {
  // An action refused here is not kept for later, so subscribe once the meta is ready.
  if (!Controller("AddOnPassiveEarningsReceived")) return;
  if (Meta::MetaPassiveEarningsController* passive = _passiveEarningsController.get())
    passive->OnPassiveEarningsReceived.Add(owner, std::move(action));
}

void QuillonSDK::RemoveOnPassiveEarningsReceived(const void* owner) {
  if (Meta::MetaPassiveEarningsController* passive = _passiveEarningsController.get())
    passive->OnPassiveEarningsReceived.Remove(owner);
}

}  // namespace Quillon
