/*
 * Turns the controller's events into analytics design events. Awake finds the controller below the
 * topmost parent and subscribes to its events, and OnDestroy undoes this with the same listener
 * key. The popup methods need no controller and send their fixed paths directly, and every path
 * goes out through SendMetaEvent.
 */
#include "game/meta/MetaAnalytics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Analytics.h"
#include "game/meta/MetaController.h"

namespace Quillon::Meta {

ATELIER_REFLECT(MetaAnalytics) {}

namespace {
void SendMetaEvent(const std::string& path) { engine::Analytics::Primary().Design(path); }
}  // namespace

// For example, room "Garden" with count 3 gives "META:Garden:UNLOCK:3".
std::string MetaAnalytics::UnlockEvent(const std::string& roomId, int count) {
  return "META:" + roomId + ":UNLOCK:" + std::to_string(count);
}
std::string MetaAnalytics::LayerEvent(const std::string& roomId, int layer) {
  return "META:" + roomId + ":LAYER:" + std::to_string(layer);
}
std::string MetaAnalytics::CompleteEvent(const std::string& roomId) { return "META:" + roomId + ":COMPLETE"; }

void MetaAnalytics::Awake() {
  s_instance = this;
  // Under the meta root, beside the controller.
  engine::GameObject* root = gameObject();
  while (root->ParentObject()) root = root->ParentObject();
  _controller = root->GetComponentInChildren<MetaController>(true);
  MetaController* c = _controller.get();
  // Without a controller nothing is subscribed, but the instance is already set, so the popup
  // events still work.
  if (!c) return;
  // The lambdas capture nothing; `this` serves as the listener key that OnDestroy passes to
  // Remove.
  c->OnMetaOpen.Add(this, [] { SendMetaEvent(kOpen); });
  c->OnMetaClose.Add(this, [] { SendMetaEvent(kClose); });
  c->OnItemUnlocked.Add(this, [](const std::string& room, int32_t n) { SendMetaEvent(UnlockEvent(room, n)); });
  c->OnLayerCompleted.Add(this, [](const std::string& room, int32_t layer) { SendMetaEvent(LayerEvent(room, layer)); });
  c->OnRoomCompleted.Add(this, [](const std::string& room) { SendMetaEvent(CompleteEvent(room)); });
}

void MetaAnalytics::OnDestroy() {
  // The controller may be destroyed first, so the reference is checked before unsubscribing.
  if (MetaController* c = _controller.get()) {
    c->OnMetaOpen.Remove(this);
    c->OnMetaClose.Remove(this);
    c->OnItemUnlocked.Remove(this);
    c->OnLayerCompleted.Remove(this);
    c->OnRoomCompleted.Remove(this);
  }
}

void MetaAnalytics::ShowPopup() { SendMetaEvent(kShowPopup); }
void MetaAnalytics::ClosePopup() { SendMetaEvent(kClosePopup); }
void MetaAnalytics::OpenMetaFromPopup() { SendMetaEvent(kOpenMetaFromPopup); }

}  // namespace Quillon::Meta
