/*
 * Takes a picture of each child of itemsParent by showing it while its siblings are hidden; the
 * TriggerCapture on the same object renders and writes. The run is synchronous and leaves the
 * children active and on this object's layer, so a caller that needs their former state records it
 * first, as DeveloperCapture does.
 */
#include "game/screens/capture/ItemsScreenshotsTaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/screens/capture/TriggerCapture.h"

ATELIER_REFLECT(ItemsScreenshotsTaker) { b.Field("itemsParent", &ItemsScreenshotsTaker::itemsParent); }

namespace {

// An item's renderers may sit below it: the whole item goes on the layer.
void SetLayerBelow(engine::GameObject* go, int layer) {
  go->SetLayer(layer);
  engine::Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) SetLayerBelow(t->GetChild(i)->gameObject(), layer);
}

}  // namespace

std::vector<std::string> ItemsScreenshotsTaker::TakeScreenshots() {
  engine::Transform* parent = itemsParent.get();
  TriggerCapture* capture = GetComponent<TriggerCapture>();
  if (!parent || !capture) {
    engine::Log::Error("ItemsScreenshotsTaker '" + gameObject()->name() + "': " +
                       (parent ? "no TriggerCapture beside it" : "no itemsParent") + "; no thumbnails");
    return {};
  }
  std::vector<engine::GameObject*> items;
  for (int i = 0; i < parent->childCount(); ++i) items.push_back(parent->GetChild(i)->gameObject());
  // Everything is hidden before the first capture, or the first picture would also show the later
  // items.
  for (engine::GameObject* item : items) {
    SetLayerBelow(item, gameObject()->layer());
    item->SetActive(false);
  }
  std::vector<std::string> written;
  for (engine::GameObject* item : items) {
    item->SetActive(true);
    std::string path = capture->TakeNewScreenshot(item->name());
    // A failed capture adds no entry, so positions in the result need not match child indices.
    if (!path.empty()) written.push_back(std::move(path));
    item->SetActive(false);
  }
  for (engine::GameObject* item : items) item->SetActive(true);
  return written;
}
