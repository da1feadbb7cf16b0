#pragma once
// One pose of the end-of-level pose panel (designer data, listed by EndScreenshot): the animator
// state the character plays, the cell's picture, the shop item that sells it (none: free) and the
// head blend shape raised to 100 with it (0: none).
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/TypeMacros.h"

namespace engine {
class Sprite;
}
class ItemObject;

struct AvatarPose {
  std::string name;  // the animator state of the avatar and its cloth rig
  engine::Ref<engine::Sprite> thumbnail;
  engine::Ref<ItemObject> item;
  int32_t faceBlendshape = 0;

  ATELIER_RECORD(AvatarPose)
};
