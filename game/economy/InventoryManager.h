#pragma once
// Every purchasable item of the game, whether the player owns it, and how it shows on the preview
// character. Ownership is a flag per item label in the settings store (label + "_unlocked" = 1),
// read and written by the shop, the game manager's purchases and the accessory step alike. The
// preview is the stage character of the menu: the shop opens it (SetupCharacter), puts items on it
// (ApplyItem), strips them (CleanAccessories), moves the camera to the spot of a category
// (UpdateCameraPosition) and gives the character back as it found it (Hide). One per level scene;
// reached as InventoryManager::Instance().
//
// Sections: [ownership] [queries] [preview]
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"
#include "game/economy/ItemObject.h"
#include "game/framework/MonoSingleton.h"
#include "game/items/AccessoryGroupScriptable.h"
#include "game/items/AccessoryWearing.h"

namespace engine {
class Animator;
class Renderer;
class Texture;
class Transform;
}  // namespace engine
class CharacterAvatar;

// Where the preview camera goes for a shop category: position and Euler angles (degrees).
struct CameraPosition {
  std::string name;
  engine::Vector3 position;
  engine::Vector3 angles;

  ATELIER_RECORD(CameraPosition)
};

class InventoryManager : public BaseTemplate::Behaviours::MonoSingleton<InventoryManager> {
  ATELIER_OBJECT(InventoryManager, engine::Component)
 public:
  static constexpr const char* kPoseType = "Pose";
  static constexpr const char* kShoesType = "Shoes";
  static constexpr const char* kTextureTypeLower = "texture";  // item types containing it put a pattern on
  static constexpr const char* kColorTypeLower = "color";      // item types containing it recolour the cloth
  static constexpr const char* kColorProperty = "_Color";
  static constexpr float kCrossFade = 0.5f;             // normalised transition into the pose or idle
  static constexpr float kCameraMoveDuration = 1.0f;  // seconds to a category's camera spot

  // ---- [ownership] The store's flag; no inventory needed in the scene.
  static bool ItemIsUnlocked(const ItemObject* item);
  static void UnlockItem(const ItemObject* item);

  // ---- [queries] Over galleryObjects (none = null).
  // The lowest-priced coin item not owned (price > 0); the earlier item wins a tie.
  ItemObject* GetCheapestItem() const;
  // The same among the items of `type`, with a uniformly random pick among those at the lowest price.
  ItemObject* GetCheapestItemByType(const std::string& type) const;
  // First item with that label; logs "InventoryManager : cant find item with name : " + name otherwise.
  ItemObject* GetItemByName(const std::string& name) const;
  // First coin item of `type` with price 0.
  ItemObject* GetDefaultItem(const std::string& type) const;
  // Index of the first win-screen item not owned; -1 when all are owned.
  int GetFirstWinScreenLockedItemIndex() const;

  // ---- [preview]
  // Shows the character and its cloth rig on the stored avatar, and notes how they look, where
  // they stand and where the camera is, for Hide to give them back.
  void SetupCharacter();
  // Takes the preview's items off and puts the character, its clothes and the camera back as
  // SetupCharacter found them.
  void Hide();
  // ApplyItem; logEvent is not used.
  void SelectItem(const ItemObject* item, bool logEvent);
  // Puts the item on the preview: its pose (or idle), the accessory of the groups that sells it,
  // the height of shoes, a pattern, a make-up or a colour.
  void ApplyItem(const ItemObject* item);
  // Strips the preview: clothes back to their own look, every object and shape of the last item
  // undone, the default shoes on when putDefaultShoes, no make-up, the character at its resting place.
  void CleanAccessories(bool putDefaultShoes);
  // Moves the camera to the spot named after the category over kCameraMoveDuration; no spot, no move.
  void UpdateCameraPosition(const std::string& category);

  void Start() override;

  // Objects switched on by the current preview.
  const std::vector<engine::Ref<engine::GameObject>>& accessoryObjects() const { return _accessoryObjects; }
  engine::Vector3 avatarDefaultPosition() const { return _avatarDefaultPosition; }

  // Designer fields.
  engine::Ref<CharacterAvatar> _avatar;  // the preview body
  engine::Ref<engine::Animator> _clothAnimator;  // the cloth rig
  engine::Ref<engine::Transform> _camera;  // the preview camera
  std::vector<engine::Ref<ItemObject>> winscreenUnlockableObjects;  // unlocked one by one by the success screen
  std::vector<engine::Ref<ItemObject>> galleryObjects;  // every shop item
  std::vector<engine::Ref<AccessoryGroupScriptable>> accessoryGroups;  // how an item goes on the preview
  engine::Ref<engine::GameObject> _defaultShoes;  // shown when no shoes item is worn
  engine::Ref<engine::Texture> _noMakeupTexture;
  std::vector<CameraPosition> _cameraPositions;

 private:
  // A cloth renderer's own look (materials and per-slot overrides) before the preview.
  struct ClothLook {
    engine::Ref<engine::Renderer> renderer;
    std::vector<engine::Ref<engine::Material>> materials;
    std::vector<engine::MaterialPropertyBlock> blocks;
  };

  std::vector<engine::Renderer*> ClothRenderers() const;
  engine::Transform* AvatarTransform() const;
  engine::Transform* RigTransform() const;
  void NoteRestingState();
  void PlaceAt(engine::Vector3 offset);

  std::vector<engine::Ref<engine::GameObject>> _accessoryObjects;
  std::vector<AccessoryWearing::ShapeWeight> _shapeWeights;  // set by the current preview
  engine::Vector3 _avatarDefaultPosition;
  engine::Vector3 _rigDefaultPosition;
  engine::Ref<engine::Animator> _avatarAnimator;
  std::vector<ClothLook> _clothLooks;
  bool _restingStateNoted = false;
  engine::Vector3 _cameraRestPosition;
  engine::Quaternion _cameraRestRotation;
  bool _cameraNoted = false;
};
