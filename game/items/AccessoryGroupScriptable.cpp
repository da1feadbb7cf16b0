/*
 * Ties a group's name, gallery category, accessory list and preselection flag to the reflection
 * system under their member names.
 */
#include "game/items/AccessoryGroupScriptable.h"

#include "engine/core/Reflection.h"

ATELIER_REFLECT(AccessoryGroupScriptable) {
  b.Field("groupName", &AccessoryGroupScriptable::groupName)
      .Field("galleryCategory", &AccessoryGroupScriptable::galleryCategory)
      .Field("accessories", &AccessoryGroupScriptable::accessories)
      .Field("isPreselected", &AccessoryGroupScriptable::isPreselected);
}
