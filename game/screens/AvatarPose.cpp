/*
 * Registers the pose record's fields for reflection, each under its member name, which designer
 * data must match.
 */
#include "game/screens/AvatarPose.h"

#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "game/economy/ItemObject.h"

ATELIER_REFLECT_RECORD(AvatarPose) {
  b.Field("name", &AvatarPose::name)
      .Field("thumbnail", &AvatarPose::thumbnail)
      .Field("item", &AvatarPose::item)
      .Field("faceBlendshape", &AvatarPose::faceBlendshape);
}
