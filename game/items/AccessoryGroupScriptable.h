#pragma once
// One group of accessories (or patterns) of the accessory step; its name is also the avatar node
// under which the group's holders live.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/items/AccessoryScriptable.h"

class AccessoryGroupScriptable : public engine::Object {
  ATELIER_OBJECT(AccessoryGroupScriptable, engine::Object)
 public:
  std::string groupName;
  std::string galleryCategory;  // where a choice in this group is remembered
  std::vector<engine::Ref<AccessoryScriptable>> accessories;
  bool isPreselected = false;
};
