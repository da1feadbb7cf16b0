/*
 * Switches the model between avatars by one index that is used across parallel designer lists. A
 * list that is too short yields null through At, so the lists may differ in length. SwitchAvatar
 * stores the index last, and the skin type, hair, pose and makeup calls then work on the avatar it
 * names.
 */
#include "game/gameplay/CharacterAvatar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"

using engine::Material;
using engine::Ref;
using engine::SkinnedMeshRenderer;

ATELIER_REFLECT(CharacterAvatar) {
  b.Field("_body", &CharacterAvatar::_body)
      .Field("_heads", &CharacterAvatar::_heads)
      .Field("_eyes", &CharacterAvatar::_eyes)
      .Field("_hairs", &CharacterAvatar::_hairs)
      .Field("_skinMaterials", &CharacterAvatar::_skinMaterials)
      .Field("_skinNakedMaterials", &CharacterAvatar::_skinNakedMaterials)
      .Field("_headMaterials", &CharacterAvatar::_headMaterials)
      .Field("_eyeMaterials", &CharacterAvatar::_eyeMaterials)
      .Field("_eyebrowMaterials", &CharacterAvatar::_eyebrowMaterials)
      .Field("_hideHairs", &CharacterAvatar::_hideHairs)
      .Field("_currentIndex", &CharacterAvatar::_currentIndex);
}

namespace {

// An avatar index past a designer list reads as nothing rather than past the end.
template <class T>
T* At(const std::vector<Ref<T>>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

void SetSkin(SkinnedMeshRenderer* body, Material* skin) {
  if (!body) return;
  body->SetSharedMaterial(0, skin);
  body->SetSharedMaterial(1, skin);
}

void SetActive(SkinnedMeshRenderer* mesh, bool active) {
  if (mesh) mesh->gameObject()->SetActive(active);
}

}  // namespace

SkinnedMeshRenderer* CharacterAvatar::body() const { return _body.get(); }

SkinnedMeshRenderer* CharacterAvatar::head() const { return At(_heads, _currentIndex); }

// With 3 heads, 2 stays 2, while 3 and -1 become 0; 0 also comes back when there are no heads.
// SwitchAvatar does not apply this itself.
int CharacterAvatar::ValidIndex(int index) const {
  return index >= 0 && index < static_cast<int>(_heads.size()) ? index : 0;
}

void CharacterAvatar::SwitchAvatar(int index) {
  // Must run before _currentIndex changes, because head() still means the outgoing head here.
  // Switching to the same index turns that head off and on again.
  SetActive(head(), false);
  SkinnedMeshRenderer* newHead = At(_heads, index);
  SetActive(newHead, true);
  // A switch puts the dressed skin on, so naked skin has to be requested again afterwards through
  // SetSkinType.
  SetSkin(body(), At(_skinMaterials, index));
  if (newHead) {
    newHead->SetSharedMaterial(0, At(_headMaterials, index));
    newHead->SetSharedMaterial(3, At(_eyebrowMaterials, index));
  }
  // With _hideHairs set, the hair objects keep whatever active state they had; otherwise an index
  // without a hair mesh turns them all off.
  if (!_hideHairs)
    for (size_t i = 0; i < _hairs.size(); ++i) SetActive(_hairs[i].get(), static_cast<int>(i) == index);
  for (const Ref<SkinnedMeshRenderer>& eye : _eyes)
    if (eye) eye->SetSharedMaterial(0, At(_eyeMaterials, index));
  _currentIndex = index;
}

void CharacterAvatar::SetSkinType(int type) {
  SetSkin(body(), type == 1 ? At(_skinNakedMaterials, _currentIndex) : At(_skinMaterials, _currentIndex));
}

void CharacterAvatar::SetHairVisibility(bool visible) {
  for (size_t i = 0; i < _hairs.size(); ++i) SetActive(_hairs[i].get(), visible && static_cast<int>(i) == _currentIndex);
}

void CharacterAvatar::ResetPose() {
  SkinnedMeshRenderer* h = head();
  if (!h) return;
  for (int i = 0; i < h->blendShapeCount(); ++i) h->SetBlendShapeWeight(i, 0);
}

void CharacterAvatar::SetMakeup(engine::Texture* texture) {
  SkinnedMeshRenderer* h = head();
  if (!h) return;
  engine::MaterialPropertyBlock block;
  block.SetTexture("_AltTex", texture);
  h->SetPropertyBlock(block);
}
