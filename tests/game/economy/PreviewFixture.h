#pragma once
// The shop preview assembled in code: a character with its avatar (a body with the "Feets" and
// "Slim" shapes, an animator with Idle and a pose), the avatar's group nodes with their holders
// (hats: a straw hat with a band and a beret; shoes: heels and the default flats), a cloth rig
// with a skirt, a camera, and the inventory that knows the items and their accessory groups.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/economy/InventoryManager.h"
#include "game/economy/ItemObject.h"
#include "game/gameplay/CharacterAvatar.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/AccessoryScriptable.h"
#include "tests/engine/scene/ContentFolder.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

// An item asset made in code.
std::unique_ptr<ItemObject> MakeItem(const std::string& label, const std::string& itemType,
                                     const std::string& category, int price, BuyingType kind = BuyingType::Currency);

class PreviewStage {
 public:
  static constexpr int kFeets = 0;  // body and skirt shape
  static constexpr int kSlim = 1;   // body shape

  PreviewStage();

  TestWorld world;
  scenetest::ContentFolder content{world};

  // Items: a hat, a beret, shoes, a pose, a colour and a pattern.
  std::unique_ptr<ItemObject> strawHat, beret, redShoes, wave, mint, stripes;
  // Their accessories: StrawHat (holder "StrawHat", child "Band", its material set on "Brim"),
  // Beret, RedShoes (holder "Heels", Feets on, Slim off, 0.08 high), StripesPattern.
  std::unique_ptr<AccessoryScriptable> strawHatAccessory, beretAccessory, shoesAccessory, stripesAccessory;
  std::unique_ptr<AccessoryGroupScriptable> hats, shoes, patterns;

  engine::Material* skirtMaterial = nullptr;
  engine::Material* strawMaterial = nullptr;
  engine::Material* stripesMaterial = nullptr;

  engine::GameObject* character = nullptr;
  CharacterAvatar* avatar = nullptr;
  engine::Animator* avatarAnimator = nullptr;
  engine::SkinnedMeshRenderer* body = nullptr;
  engine::GameObject* hatsNode = nullptr;
  engine::GameObject* strawHatHolder = nullptr;
  engine::GameObject* band = nullptr;
  engine::GameObject* ribbon = nullptr;  // a child of the straw hat that it does not name
  engine::SkinnedMeshRenderer* brim = nullptr;
  engine::GameObject* beretHolder = nullptr;
  engine::GameObject* heelsHolder = nullptr;
  engine::GameObject* flatsHolder = nullptr;  // the default shoes
  engine::Animator* rig = nullptr;
  engine::SkinnedMeshRenderer* skirt = nullptr;
  engine::GameObject* camera = nullptr;
  InventoryManager* inventory = nullptr;
};

}  // namespace atelier::test
