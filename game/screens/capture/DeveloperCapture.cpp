/*
 * Runs one of three capture tools on the loaded level when a developer console option asks for it.
 * Request creates an object that survives scene loads; its Start launches Run, which waits for the
 * level, calls the chosen tool and destroys the object. The item and level tools finish within one
 * call on a scratch rig, while the thumbnail tool is a routine of its own that Run waits for.
 */
#include "game/screens/capture/DeveloperCapture.h"

#include <set>
#include <vector>

#include "engine/app/DevConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "game/economy/InventoryManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/screens/capture/ItemsScreenshotsTaker.h"
#include "game/screens/capture/ThumbnailTaker.h"
#include "game/screens/capture/TriggerCapture.h"
#include "game/state/GameManager.h"

ATELIER_REFLECT(DeveloperCapture) {}

using engine::GameObject;
using engine::Transform;

namespace {

// An object's active flag and layer, and its subtree's layers, to give back after a capture.
struct Kept {
  GameObject* object;
  bool active;
  int layer;
};

// The whole subtree is recorded because ItemsScreenshotsTaker changes the layer at every depth,
// although it switches only the direct children on and off.
void KeepBelow(GameObject* go, std::vector<Kept>& kept) {
  kept.push_back({go, go->activeSelf(), go->layer()});
  for (int i = 0; i < go->transform()->childCount(); ++i) KeepBelow(go->transform()->GetChild(i)->gameObject(), kept);
}

// A scratch object carrying the two tools for one capture.
GameObject* MakeRig(const std::string& name) {
  GameObject* rig = engine::GameObject::Create(name);
  // ItemsScreenshotsTaker moves the items to the layer of its own object, so this layer must match
  // the mask TakeItemThumbnails gives to TriggerCapture.
  rig->SetLayer(DeveloperCapture::kCaptureLayer);
  return rig;
}

}  // namespace

void DeveloperCapture::Request(Tool tool) {
  GameObject* go = GameObject::CreateInScene("DeveloperCapture", engine::Engine::Current().dontDestroyOnLoadScene());
  // The tool is set after AddComponent returns; that is early enough because Run reads it only
  // after the settle frames.
  go->AddComponent<DeveloperCapture>()->_tool = tool;
}

void DeveloperCapture::RegisterOptions() {
  using engine::DevConsole::Register;
  Register("ItemsScreenshots", "once the level is ready, a transparent thumbnail of each accessory holder into ItemsThumbnails/",
           [] { Request(Tool::Items); });
  Register("LevelScreenshot", "once the level is ready, a transparent picture of the main camera's view into ItemsThumbnails/",
           [] { Request(Tool::Level); });
  Register("Thumbnail", "once the level is ready, the screen into Thumbnails/Thumbnail.png",
           [] { Request(Tool::Thumbnail); });
}

void DeveloperCapture::Start() { StartRoutine(Run()); }

engine::Routine DeveloperCapture::Run() {
  co_await engine::Until([] {
    // Looked up again on each check, since the manager may not exist yet when the option is
    // chosen.
    GameManager* game = GameManager::Instance();
    return game && game->IsLevelSetup;
  });
  for (int i = 0; i < kSettleFrames; ++i) co_await engine::NextFrame();
  switch (_tool) {
    case Tool::Items:
      TakeItemThumbnails();
      break;
    case Tool::Level:
      TakeLevelScreenshot();
      break;
    case Tool::Thumbnail: {
      auto* taker = gameObject()->AddComponent<ThumbnailTaker>();
      taker->TakeScreenshots();
      // The taker sits on this object, so the Destroy below has to wait until its routine is over.
      co_await engine::Until([taker] { return !taker->running(); });
      break;
    }
  }
  engine::Object::Destroy(gameObject());
}

void DeveloperCapture::TakeItemThumbnails() {
  Character* character = engine::Engine::Current().FindObjectOfType<Character>();
  InventoryManager* inventory = InventoryManager::Instance();
  engine::Camera* camera = engine::Camera::main();
  CharacterAvatar* avatar = character ? character->avatar() : nullptr;
  if (!avatar || !inventory || !camera) {
    engine::Log::Warning("ItemsScreenshots: the level has no character with an inventory, or no main camera");
    return;
  }
  Transform* view = camera->transform();
  // Copies, not references: the view is moved for each group and put back from these.
  const engine::Vector3 position = view->position();
  const engine::Quaternion rotation = view->rotation();
  GameObject* rig = MakeRig("ItemsScreenshots");
  auto* trigger = rig->AddComponent<TriggerCapture>();
  // Layer 31 is the sign bit of the int32_t mask, so the mask reads as a negative number but still
  // selects exactly one layer.
  trigger->screenshotLayer = 1 << kCaptureLayer;
  auto* taker = rig->AddComponent<ItemsScreenshotsTaker>();
  std::set<Transform*> taken;  // several groups may share the avatar's node
  for (const engine::Ref<AccessoryGroupScriptable>& group : inventory->accessoryGroups) {
    if (!group) continue;
    Transform* holders = avatar->transform()->Find(group->groupName);
    if (!holders || !taken.insert(holders).second) continue;
    std::vector<Kept> kept;
    // Must come before the taker runs, which overwrites both layers and active flags.
    for (int i = 0; i < holders->childCount(); ++i) KeepBelow(holders->GetChild(i)->gameObject(), kept);
    // With no matching spot the camera stays at its original view; with several, the last one
    // wins.
    for (const CameraPosition& spot : inventory->_cameraPositions)
      if (spot.name == group->galleryCategory) view->SetPositionAndRotation(spot.position, engine::Quaternion::Euler(spot.angles));
    taker->itemsParent = holders;
    taker->TakeScreenshots();
    // The taker leaves each child active and on the capture layer, so items that were hidden
    // before would stay visible without this.
    for (const Kept& k : kept) {
      k.object->SetLayer(k.layer);
      k.object->SetActive(k.active);
    }
    view->SetPositionAndRotation(position, rotation);
  }
  engine::Object::DestroyImmediate(rig);
}

void DeveloperCapture::TakeLevelScreenshot() {
  Character* character = engine::Engine::Current().FindObjectOfType<Character>();
  engine::Camera* camera = engine::Camera::main();
  if (!character || !camera) {
    engine::Log::Warning("LevelScreenshot: the level has no character or no main camera");
    return;
  }
  GameObject* rig = MakeRig("LevelScreenshot");
  auto* trigger = rig->AddComponent<TriggerCapture>();
  // With the camera's own mask, the mask swap in TriggerCapture changes nothing and the level is
  // drawn with its usual layers.
  trigger->screenshotLayer = camera->cullingMask();
  trigger->UseSimple = true;
  trigger->TakeNewScreenshot(character->ldName());
  engine::Object::DestroyImmediate(rig);
}
