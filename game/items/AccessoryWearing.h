#pragma once
// How an accessory goes on an avatar, shared by the level's accessory step (Character) and the
// shop preview (InventoryManager): the accessory's holder is switched on under its group's node of
// the avatar, with the holder's children and fresh copies of its materials, and the body and
// garment shapes it asks for are set. Both callers then place the model their own way.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/items/AccessoryScriptable.h"

namespace engine {
class Transform;
}

namespace AccessoryWearing {

// Marks an accessory as shoes when its asset name, lower-cased, contains it: the model is raised
// by its extraOffsetY.
inline constexpr const char* kShoesLowerName = "shoes";
// The first material set with this skin name carries a make-up texture for the head.
inline constexpr const char* kHeadSkin = "Head";
// Garments follow the body's heel pose through their shape of this name.
inline constexpr const char* kFeetShape = "Feets";

// A blend-shape weight as it was before the accessory set it.
struct ShapeWeight {
  engine::Ref<engine::SkinnedMeshRenderer> renderer;
  int index = -1;
  float weight = 0;
};

bool IsShoes(const AccessoryScriptable& accessory);

// Under `group` (the avatar's node named after the accessory's group), only the child named
// parentName stays active; its children are switched off except those named in childNames; the
// renderer of each material set (the holder, or its descendant named skinName) is switched on
// and given fresh copies of the set's materials. Every object switched on is appended to
// `switchedOn` when given.
void ShowHolder(engine::Transform* group, const AccessoryScriptable& accessory,
                std::vector<engine::Ref<engine::GameObject>>* switchedOn);

// blendshapeIndexesToActivate at 100 and blendshapeIndexesToDeactivate at 0 on the body; when
// either list is non-empty, the "Feets" shape of every garment under `clothRig` that has one at
// 100 (activate list non-empty) or 0. The weights as they were are appended to `before` when given.
void SetShapes(engine::SkinnedMeshRenderer* body, engine::GameObject* clothRig, const AccessoryScriptable& accessory,
               std::vector<ShapeWeight>* before);

// Puts back weights recorded by SetShapes, the latest change undone first.
void RestoreShapes(const std::vector<ShapeWeight>& before);

}  // namespace AccessoryWearing
