#pragma once
// The model's interchangeable bodies and heads: one head, hair and set of skin, head, eye and
// eyebrow materials per avatar, the body and eye meshes shared. Driven by Character (saved avatar,
// naked skin, end pose face) and by the shop and menu mannequin.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Material;
class SkinnedMeshRenderer;
class Texture;
}  // namespace engine

class CharacterAvatar : public engine::Component {
  ATELIER_OBJECT(CharacterAvatar, engine::Component)
 public:
  engine::SkinnedMeshRenderer* body() const;
  // The head of the avatar shown (null when the index is outside the heads).
  engine::SkinnedMeshRenderer* head() const;
  int currentIndex() const { return _currentIndex; }

  void SwitchAvatar(int index);
  // index when the avatar has a head of that index, else 0 (a stored index from a longer list).
  int ValidIndex(int index) const;
  // 1 = naked skin on body slots 0 and 1, anything else the dressed skin.
  void SetSkinType(int type);
  void SetHairVisibility(bool visible);
  // The current head's blend shapes back to 0.
  void ResetPose();
  // "_AltTex" of the current head (all slots) through a fresh override block.
  void SetMakeup(engine::Texture* texture);

  engine::Ref<engine::SkinnedMeshRenderer> _body;  // slots 0 and 1 carry the skin
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _heads;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _eyes;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _hairs;
  std::vector<engine::Ref<engine::Material>> _skinMaterials;
  std::vector<engine::Ref<engine::Material>> _skinNakedMaterials;
  std::vector<engine::Ref<engine::Material>> _headMaterials;
  std::vector<engine::Ref<engine::Material>> _eyeMaterials;
  std::vector<engine::Ref<engine::Material>> _eyebrowMaterials;
  bool _hideHairs = false;  // hair meshes are never switched
  int _currentIndex = 0;
};
