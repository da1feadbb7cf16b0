#pragma once
// One level of the gallery (a designer data asset, in play order): its world page, its theme, its
// pictures and whether it is a bonus level that a rewarded video unlocks.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class GalleryLevelScriptable : public engine::Object {
  ATELIER_OBJECT(GalleryLevelScriptable, engine::Object)
 public:
  int worldIndex = 0;
  std::string theme;
  engine::Ref<engine::Sprite> thumbnailLocked;
  engine::Ref<engine::Sprite> thumbnailUnlocked;
  bool isBonus = false;
};
