/*
 * Answers ownership and price questions from the item lists and the settings store, and dresses a
 * preview character without losing its original look. The preview works from a snapshot:
 * NoteRestingState records positions, materials and property blocks, ApplyItem first returns to
 * that snapshot through CleanAccessories and then adds one item, and Hide returns to it a last
 * time. Objects and shapes changed by an item are collected in _accessoryObjects and _shapeWeights
 * so the next clean can undo them. SetupCharacter takes a new snapshot, so it should run on an
 * undressed character.
 */
#include "game/economy/InventoryManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "game/gameplay/AnimatorNames.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/persistent/SettingsKeys.h"

using engine::Ref;
using engine::Vector3;

ATELIER_REFLECT_RECORD(CameraPosition) {
  b.Field("name", &CameraPosition::name).Field("position", &CameraPosition::position).Field("angles", &CameraPosition::angles);
}

ATELIER_REFLECT(InventoryManager) {
  b.Field("_avatar", &InventoryManager::_avatar)
      .Field("_clothAnimator", &InventoryManager::_clothAnimator)
      .Field("_camera", &InventoryManager::_camera)
      .Field("winscreenUnlockableObjects", &InventoryManager::winscreenUnlockableObjects)
      .Field("galleryObjects", &InventoryManager::galleryObjects)
      .Field("accessoryGroups", &InventoryManager::accessoryGroups)
      .Field("_defaultShoes", &InventoryManager::_defaultShoes)
      .Field("_noMakeupTexture", &InventoryManager::_noMakeupTexture)
      .Field("_cameraPositions", &InventoryManager::_cameraPositions);
}

namespace {

// Only the text is lowered, so lowerPart must already be in lower case or it can never match.
bool Contains(const std::string& text, const char* lowerPart) {
  return engine::Lower(text).find(lowerPart) != std::string::npos;
}

// A coin item on sale: not owned, price above 0.
bool OnSale(const ItemObject& item) {
  return item.buyingType == BuyingType::Currency && item.price > 0 && !InventoryManager::ItemIsUnlocked(&item);
}

}  // namespace

// ---------------------------------------------------------------- [ownership]

bool InventoryManager::ItemIsUnlocked(const ItemObject* item) {
  // A null item counts as not owned, which GetFirstWinScreenLockedItemIndex inherits: an empty
  // slot in its list is reported as locked.
  return item && SettingsKeys::kItemUnlocked.Get(item->label) == 1;
}

void InventoryManager::UnlockItem(const ItemObject* item) {
  if (item) SettingsKeys::kItemUnlocked.Set(item->label, 1);
}

// ---------------------------------------------------------------- [queries]

ItemObject* InventoryManager::GetCheapestItem() const {
  ItemObject* cheapest = nullptr;
  for (const Ref<ItemObject>& ref : galleryObjects)
    if (ItemObject* item = ref.get(); item && OnSale(*item) && (!cheapest || item->price < cheapest->price))
      cheapest = item;
  return cheapest;
}

ItemObject* InventoryManager::GetCheapestItemByType(const std::string& type) const {
  // Holds the items tied at the lowest price so far. Prices 300, 200, 200, 500 leave the two at
  // 200: the first 200 clears the 300, the second joins it and the 500 is skipped. The random
  // index is then 0 or 1.
  std::vector<ItemObject*> cheapest;
  for (const Ref<ItemObject>& ref : galleryObjects) {
    ItemObject* item = ref.get();
    if (!item || item->itemType != type || !OnSale(*item)) continue;
    if (!cheapest.empty() && item->price > cheapest.front()->price) continue;
    if (!cheapest.empty() && item->price < cheapest.front()->price) cheapest.clear();
    cheapest.push_back(item);
  }
  if (cheapest.empty()) return nullptr;
  return cheapest[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cheapest.size())))];
}

ItemObject* InventoryManager::GetItemByName(const std::string& name) const {
  for (const Ref<ItemObject>& ref : galleryObjects)
    if (ItemObject* item = ref.get(); item && item->label == name) return item;
  engine::Log::Warning("InventoryManager : cant find item with name : " + name);
  return nullptr;
}

// Price 0 is what marks a default item; OnSale demands a price above 0, so such an item is never
// returned by the cheapest-item queries.
ItemObject* InventoryManager::GetDefaultItem(const std::string& type) const {
  for (const Ref<ItemObject>& ref : galleryObjects)
    if (ItemObject* item = ref.get();
        item && item->itemType == type && item->price == 0 && item->buyingType == BuyingType::Currency)
      return item;
  return nullptr;
}

int InventoryManager::GetFirstWinScreenLockedItemIndex() const {
  for (size_t i = 0; i < winscreenUnlockableObjects.size(); ++i)
    if (!ItemIsUnlocked(winscreenUnlockableObjects[i].get())) return static_cast<int>(i);
  return -1;
}

// ---------------------------------------------------------------- [preview]

void InventoryManager::Start() { _accessoryObjects.clear(); }

engine::Transform* InventoryManager::AvatarTransform() const { return _avatar ? _avatar->transform() : nullptr; }
engine::Transform* InventoryManager::RigTransform() const {
  return _clothAnimator ? _clothAnimator->transform() : nullptr;
}

std::vector<engine::Renderer*> InventoryManager::ClothRenderers() const {
  std::vector<engine::Renderer*> out;
  if (_clothAnimator)
    for (engine::SkinnedMeshRenderer* r : _clothAnimator->gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
      out.push_back(r);
  return out;
}

// How the character stands and looks now: where CleanAccessories and Hide bring it back to.
void InventoryManager::NoteRestingState() {
  if (engine::Transform* avatar = AvatarTransform()) _avatarDefaultPosition = avatar->position();
  if (engine::Transform* rig = RigTransform()) _rigDefaultPosition = rig->position();
  if (_avatar && !_avatarAnimator) _avatarAnimator = _avatar->GetComponent<engine::Animator>();
  _clothLooks.clear();
  for (engine::Renderer* r : ClothRenderers()) {
    ClothLook look{Ref<engine::Renderer>(r), r->sharedMaterials(), {}};
    // One block per material slot plus a last one for the renderer as a whole. With two materials,
    // blocks 0 and 1 belong to the slots and block 2 to the renderer; CleanAccessories relies on
    // this layout and on there being at least one block.
    look.blocks.resize(static_cast<size_t>(r->materialCount()) + 1);
    r->GetPropertyBlock(look.blocks.back());
    for (int slot = 0; slot < r->materialCount(); ++slot) r->GetPropertyBlock(look.blocks[static_cast<size_t>(slot)], slot);
    _clothLooks.push_back(std::move(look));
  }
  _restingStateNoted = true;
}

// Offsets are measured from the noted positions, not the current ones, so repeated calls do not
// add up and a zero offset returns both transforms to rest. Body and cloth rig move together to
// stay aligned.
void InventoryManager::PlaceAt(Vector3 offset) {
  if (engine::Transform* avatar = AvatarTransform()) avatar->SetPosition(_avatarDefaultPosition + offset);
  if (engine::Transform* rig = RigTransform()) rig->SetPosition(_rigDefaultPosition + offset);
}

void InventoryManager::SetupCharacter() {
  if (_avatar) {
    _avatar->gameObject()->SetActive(true);
    // The stored avatar is switched in before the snapshot, so the resting state describes the
    // character that will actually be dressed.
    _avatar->SwitchAvatar(_avatar->StoredIndex());
  }
  if (_clothAnimator) _clothAnimator->gameObject()->SetActive(true);
  NoteRestingState();
  if (engine::Transform* camera = _camera.get()) {
    _cameraRestPosition = camera->position();
    _cameraRestRotation = camera->rotation();
    _cameraNoted = true;
  }
}

void InventoryManager::Hide() {
  // Without this test, CleanAccessories would take a snapshot of a character that was never
  // previewed. Passing false leaves the default shoes as they are.
  if (_restingStateNoted) CleanAccessories(false);
  if (engine::Transform* camera = _camera.get(); camera && _cameraNoted) {
    // A camera move still running would carry on after the reset and pull the camera away from its
    // resting place.
    engine::Tween::Kill(camera);
    camera->SetPositionAndRotation(_cameraRestPosition, _cameraRestRotation);
  }
  // Makes a second Hide leave the camera alone until SetupCharacter notes a new resting place.
  _cameraNoted = false;
}

void InventoryManager::SelectItem(const ItemObject* item, [[maybe_unused]] bool logEvent) { ApplyItem(item); }

void InventoryManager::ApplyItem(const ItemObject* item) {
  if (!item) return;
  if (!_restingStateNoted) NoteRestingState();
  // Items do not accumulate: the previous one is removed before this one goes on. Shoes are the
  // one type for which the default pair is not switched on.
  CleanAccessories(item->itemType != kShoesType);

  // The pose of a pose item, the idle stance otherwise.
  const char* state = item->itemType == kPoseType ? item->label.c_str() : AnimatorNames::kIdle;
  for (engine::Animator* animator : {_avatarAnimator.get(), _clothAnimator.get()})
    if (animator) animator->CrossFade(state, kCrossFade);

  // The accessory that sells the item: the first of each group, the last group's winning.
  const AccessoryScriptable* worn = nullptr;
  engine::Transform* avatar = AvatarTransform();
  engine::SkinnedMeshRenderer* body = _avatar ? _avatar->body() : nullptr;
  engine::GameObject* rig = _clothAnimator ? _clothAnimator->gameObject() : nullptr;
  // The search takes at most one accessory per group, but every group with a match shows its
  // holder and sets its shapes. Only worn is overwritten, so height, pattern and make-up come from
  // the last matching group.
  for (const Ref<AccessoryGroupScriptable>& groupRef : accessoryGroups) {
    const AccessoryGroupScriptable* group = groupRef.get();
    if (!group) continue;
    const AccessoryScriptable* accessory = nullptr;
    for (const Ref<AccessoryScriptable>& a : group->accessories)
      if (a && a->itemObject.get() == item) {
        accessory = a.get();
        break;
      }
    if (!accessory) continue;
    worn = accessory;
    if (!accessory->parentName.empty())
      AccessoryWearing::ShowHolder(avatar ? avatar->Find(group->groupName) : nullptr, *accessory, &_accessoryObjects);
    AccessoryWearing::SetShapes(body, rig, *accessory, &_shapeWeights);
  }

  if (worn) {
    // Anything but shoes gets a zero offset. Shoes with an extraOffsetY of 0.1 raise body and rig
    // by 0.1 above their resting height.
    PlaceAt(Vector3(0, AccessoryWearing::IsShoes(*worn) ? worn->extraOffsetY : 0.0f, 0));
    const std::vector<AccessoryMaterial>& sets = worn->accessoryMaterials;
    // An item type containing "texture" puts the first material of the first set on slot 0 of each
    // cloth renderer and leaves other slots alone. Such an item never reaches the make-up branch,
    // even when its set names the head skin.
    if (Contains(item->itemType, kTextureTypeLower)) {
      engine::Material* pattern = !sets.empty() && !sets.front().materials.empty() ? sets.front().materials.front().get() : nullptr;
      if (pattern)
        for (engine::Renderer* r : ClothRenderers()) r->SetSharedMaterial(0, pattern);
    } else if (!sets.empty() && sets.front().skinName == AccessoryWearing::kHeadSkin && _avatar) {
      _avatar->SetMakeup(sets.front().texture.get());
    }
  }
  // Stands outside the accessory block because the colour comes from the item itself, so a colour
  // item works even when no group sells it.
  if (Contains(item->itemType, kColorTypeLower)) {
    for (engine::Renderer* r : ClothRenderers())
      for (int slot = 0; slot < r->materialCount(); ++slot) {
        engine::MaterialPropertyBlock block;
        // The slot's current overrides are read first, so setting the colour keeps its other
        // properties. The override sits on the renderer and leaves the shared material untouched
        // for its other users.
        r->GetPropertyBlock(block, slot);
        block.SetColor(kColorProperty, item->color);
        r->SetPropertyBlock(block, slot);
      }
  }
}

void InventoryManager::CleanAccessories(bool putDefaultShoes) {
  if (!_restingStateNoted) NoteRestingState();
  for (const ClothLook& look : _clothLooks) {
    engine::Renderer* r = look.renderer.get();
    if (!r) continue;
    // Materials go back first, then all overrides are cleared so that a preview colour cannot
    // survive, then the noted ones are written: the renderer-wide block from the end of the list
    // and the slot blocks before it.
    r->SetSharedMaterials(look.materials);
    r->ClearPropertyBlocks();
    r->SetPropertyBlock(look.blocks.back());
    for (size_t slot = 0; slot + 1 < look.blocks.size(); ++slot) r->SetPropertyBlock(look.blocks[slot], static_cast<int>(slot));
  }
  for (const Ref<engine::GameObject>& object : _accessoryObjects)
    if (engine::GameObject* o = object.get()) o->SetActive(false);
  _accessoryObjects.clear();
  // The recorded weights are needed for the restore, so the list is emptied only afterwards;
  // keeping them would replay old values at the next clean.
  AccessoryWearing::RestoreShapes(_shapeWeights);
  _shapeWeights.clear();
  // Comes after the loop that switches preview objects off, so the default pair ends up visible
  // even if it was among them.
  if (putDefaultShoes && _defaultShoes) _defaultShoes->SetActive(true);
  if (_avatar) _avatar->SetMakeup(_noMakeupTexture.get());
  PlaceAt(Vector3());
}

void InventoryManager::UpdateCameraPosition(const std::string& category) {
  engine::Transform* camera = _camera.get();
  if (!camera) return;
  for (const CameraPosition& spot : _cameraPositions) {
    if (spot.name != category) continue;
    // Stops a move towards an earlier category before starting the new one, so two tweens do not
    // compete for the camera. It has to precede Move and Rotate, which act on the same target and
    // run side by side. The first spot with a matching name wins.
    engine::Tween::Kill(camera);
    engine::Tween::Move(camera, spot.position, kCameraMoveDuration);
    engine::Tween::Rotate(camera, spot.angles, kCameraMoveDuration);
    return;
  }
}
