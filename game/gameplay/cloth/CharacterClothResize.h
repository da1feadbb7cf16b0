#pragma once
// CharacterClothResize: a garment that grows or shrinks in a Resize step. While the finger is held
// the gauge fills and UpdateSize drives the size shapes of `_renderer` (and the opposite weight on
// `_additionalRenderers`), the corrective shapes along their curves, and past full size the
// too-far shapes on the garment and the body. Stateless: the shapes follow each call.
//
// The component sits on the marker object whose pose is the camera placement. Character asks it
// for the gauge's sprite and target and calls SetupCamera, SetupBody and UpdateSize.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Sprite;
}  // namespace engine

class CharacterClothResize : public engine::Component {
  ATELIER_OBJECT(CharacterClothResize, engine::Component)
 public:
  static constexpr float kPerfectMaxBlendOffset = 10;

  CharacterClothResize();
  ~CharacterClothResize() override;

  engine::Sprite* gaugeSprite() const { return _gaugeSprite.get(); }
  // Target size in percent of the gauge's double range (100: the garment's full size).
  float target() const { return _target; }

  // Moves the camera onto the marker's pose over 1 s.
  void SetupCamera(engine::GameObject* camera);
  // Kept only when there are body too-far shapes.
  void SetupBody(engine::SkinnedMeshRenderer* body);
  // percent = 1 - the gauge's fill. True when the size is within kPerfectMaxBlendOffset of the
  // target with no more oversize than that.
  bool UpdateSize(float percent);
  // Puts the garment (and the given body) at the target size at once.
  void ForceEndBlend(engine::SkinnedMeshRenderer* body);

  engine::SkinnedMeshRenderer* body() const { return _bodyRenderer.get(); }

  // ---- designer fields
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;
  std::vector<engine::Ref<engine::SkinnedMeshRenderer>> _additionalRenderers;
  std::vector<int> _blendshapeIndexes;
  std::vector<int> _blendshapeCorrectionIndexes;
  std::vector<engine::AnimationCurve> _blendshapeCorrectionCurves;  // one per correction shape
  std::vector<int> _blendshapeTooFarIndexes;
  std::vector<int> _blendshapeBodyTooFarIndexes;
  std::vector<float> _blendshapeBodyTooFarValues;  // caps of the too-far weight, in order
  engine::Ref<engine::Sprite> _gaugeSprite;
  float _target = 100;

 private:
  engine::Ref<engine::SkinnedMeshRenderer> _bodyRenderer;
};
