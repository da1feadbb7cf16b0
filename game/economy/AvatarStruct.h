#pragma once
// One avatar of the main menu's chooser (AvatarManagerUI): its thumbnail and the shop item that
// owns it (none: always owned). Its place in the chooser's list is the avatar index, the index of
// the character's heads, hairs and skins (CharacterAvatar).
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "game/economy/ItemObject.h"

namespace engine {
class Sprite;
}

struct AvatarStruct {
  engine::Ref<engine::Sprite> thumbnail;
  engine::Ref<ItemObject> item;  // null: free
  ATELIER_RECORD(AvatarStruct)
};
