/*
 * Registers the item's data fields and the two BuyingType values by name with the reflection
 * layer; it holds no behaviour, and a member that is not listed here is not reflected.
 */
#include "game/economy/ItemObject.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"

ATELIER_REFLECT_ENUM(BuyingType) { e.Value("Currency", BuyingType::Currency).Value("RV", BuyingType::RV); }

ATELIER_REFLECT(ItemObject) {
  b.Field("label", &ItemObject::label)
      .Field("itemType", &ItemObject::itemType)
      .Field("galleryCategory", &ItemObject::galleryCategory)
      .Field("price", &ItemObject::price)
      .Field("mesh", &ItemObject::mesh)
      .Field("thumbnail", &ItemObject::thumbnail)
      .Field("color", &ItemObject::color)
      .Field("buyingType", &ItemObject::buyingType)
      .Field("selectedByDefault", &ItemObject::selectedByDefault);
}
