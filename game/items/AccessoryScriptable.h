#pragma once
// One wearable accessory, or one pattern for a garment, offered in the accessory step: what it
// switches on under its group's node of the avatar, the materials it puts on, the body shapes it
// sets and the garment meshes it shows or hides. Character applies it when it is picked.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"
#include "game/economy/ItemObject.h"

namespace engine {
class Material;
class Sprite;
class Texture;
}  // namespace engine

// A material set: the mesh it goes to (a child of the holder; empty = the holder itself; "Head" on
// the first set of a group without a related mesh = a make-up texture for the head).
struct AccessoryMaterial {
  std::string skinName;
  std::vector<engine::Ref<engine::Material>> materials;  // copied one by one into the slots
  engine::Ref<engine::Texture> texture;

  ATELIER_RECORD(AccessoryMaterial)
};

class AccessoryScriptable : public engine::Object {
  ATELIER_OBJECT(AccessoryScriptable, engine::Object)
 public:
  std::string displayName;
  std::string parentName;  // the holder under the group's node; empty for mesh/material-only items
  bool hideHairs = false;
  std::vector<std::string> childNames;
  std::vector<AccessoryMaterial> accessoryMaterials;
  engine::Ref<engine::Sprite> icon;
  bool hideRelated = false;  // a "None" entry in a group with a related mesh hides that mesh
  engine::Ref<ItemObject> itemObject;  // the shop item it is sold as; none = free and always available
  std::vector<int> blendshapeIndexesToActivate;
  std::vector<int> blendshapeIndexesToDeactivate;
  float extraOffsetY = 0;  // the character's height in shoes
  std::vector<std::string> meshesToActivate;
  std::vector<engine::Ref<engine::Material>> materialsToPutOnMeshes;
  std::vector<std::string> meshesToDeactivate;
};
