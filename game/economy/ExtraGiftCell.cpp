/*
 * Displays one offered item by setting the sprite, tint and scale of a single image, and switches
 * its own game object on or off; ExtraGift reads that active state to choose which cells to
 * animate on a grant.
 */
#include "game/economy/ExtraGiftCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/economy/ItemObject.h"
#include "game/gameplay/AnimatorNames.h"

ATELIER_REFLECT(ExtraGiftCell) { b.Field("_sprite", &ExtraGiftCell::_sprite); }

void ExtraGiftCell::Setup(const ItemObject* item) {
  gameObject()->SetActive(true);
  engine::Image* image = _sprite.get();
  if (!image || !item) return;
  image->SetSprite(item->thumbnail.get());
  // Alpha above 0 marks an item that has a colour of its own. Both cases write colour and scale,
  // so a reused cell does not keep the previous item's tint or its 0.75 size.
  const bool tinted = item->color.a > 0;
  image->SetColor(tinted ? item->color : engine::Color::white());
  const float scale = tinted ? kColorScale : 1.0f;
  image->transform()->SetLocalScale({scale, scale, 1});
}

void ExtraGiftCell::Activate() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetBool(AnimatorNames::kSelected, true);
}

void ExtraGiftCell::Hide() { gameObject()->SetActive(false); }
