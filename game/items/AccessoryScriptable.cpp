/*
 * Describes an accessory and its material sets to the reflection system, pairing a text name with
 * each member. The header only forward-declares the material, sprite and texture types, so their
 * full headers are included here.
 */
#include "game/items/AccessoryScriptable.h"

#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

// Registered as a record, not an object: sets are held by value inside accessoryMaterials.
ATELIER_REFLECT_RECORD(AccessoryMaterial) {
  b.Field("skinName", &AccessoryMaterial::skinName)
      .Field("materials", &AccessoryMaterial::materials)
      .Field("texture", &AccessoryMaterial::texture);
}

// The names are plain strings, so renaming a member does not change them, and a new member stays
// unregistered until it is added here.
ATELIER_REFLECT(AccessoryScriptable) {
  b.Field("displayName", &AccessoryScriptable::displayName)
      .Field("parentName", &AccessoryScriptable::parentName)
      .Field("hideHairs", &AccessoryScriptable::hideHairs)
      .Field("childNames", &AccessoryScriptable::childNames)
      .Field("accessoryMaterials", &AccessoryScriptable::accessoryMaterials)
      .Field("icon", &AccessoryScriptable::icon)
      .Field("hideRelated", &AccessoryScriptable::hideRelated)
      .Field("itemObject", &AccessoryScriptable::itemObject)
      .Field("blendshapeIndexesToActivate", &AccessoryScriptable::blendshapeIndexesToActivate)
      .Field("blendshapeIndexesToDeactivate", &AccessoryScriptable::blendshapeIndexesToDeactivate)
      .Field("extraOffsetY", &AccessoryScriptable::extraOffsetY)
      .Field("meshesToActivate", &AccessoryScriptable::meshesToActivate)
      .Field("materialsToPutOnMeshes", &AccessoryScriptable::materialsToPutOnMeshes)
      .Field("meshesToDeactivate", &AccessoryScriptable::meshesToDeactivate);
}
