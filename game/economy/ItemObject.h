#pragma once
// One item of the shop (a data asset, `data/items/`): its unique label, its kind and shop category,
// its price in coins (0 = free) and how it is obtained, and the pictures of its cell. Whether the
// player owns it is a flag per label in the settings store (InventoryManager). Accessories and
// colour swatches name the item they are sold as (`itemObject`).
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/economy/BuyingType.h"

namespace engine {
class Sprite;
}

class ItemObject : public engine::Object {
  ATELIER_OBJECT(ItemObject, engine::Object)
 public:
  std::string label;  // unique; the key of its ownership flag, the animation state of a pose
  // Matched by the preview: "Pose", "Shoes", and kinds containing "texture" or "color".
  std::string itemType;
  // The shop tab and the preview camera spot ("Colors", "Poses" and "Shoes" have rules of their own).
  std::string galleryCategory;
  int32_t price = 0;
  engine::Ref<engine::GameObject> mesh;  // a template of the item's model (designer data)
  engine::Ref<engine::Sprite> thumbnail;
  // Tints the cell picture when its alpha is above 0; the colour a colour item puts on the cloth.
  engine::Color color = engine::Color::clear();
  BuyingType buyingType = BuyingType::Currency;
  bool selectedByDefault = false;  // worn by the preview when its tab opens; its cell goes first
};
