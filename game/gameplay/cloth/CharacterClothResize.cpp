/*
 * Turns a gauge reading into blend shape weights for a garment, its additional meshes and, past
 * full size, the body. SetupBody has to supply the body before UpdateSize can shape it, while
 * ForceEndBlend takes its own body argument and works from the target instead of the gauge.
 */
#include "game/gameplay/cloth/CharacterClothResize.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"

using engine::Ref;
using engine::SkinnedMeshRenderer;

ATELIER_REFLECT(CharacterClothResize) {
  b.Field("_renderer", &CharacterClothResize::_renderer)
      .Field("_additionalRenderers", &CharacterClothResize::_additionalRenderers)
      .Field("_blendshapeIndexes", &CharacterClothResize::_blendshapeIndexes)
      .Field("_blendshapeCorrectionIndexes", &CharacterClothResize::_blendshapeCorrectionIndexes)
      .Field("_blendshapeCorrectionCurves", &CharacterClothResize::_blendshapeCorrectionCurves)
      .Field("_blendshapeTooFarIndexes", &CharacterClothResize::_blendshapeTooFarIndexes)
      .Field("_blendshapeBodyTooFarIndexes", &CharacterClothResize::_blendshapeBodyTooFarIndexes)
      .Field("_blendshapeBodyTooFarValues", &CharacterClothResize::_blendshapeBodyTooFarValues)
      .Field("_gaugeSprite", &CharacterClothResize::_gaugeSprite)
      .Field("_target", &CharacterClothResize::_target);
}

CharacterClothResize::CharacterClothResize() = default;
CharacterClothResize::~CharacterClothResize() = default;

namespace {

// Null renderers are skipped here, so callers can pass unset references or a missing body
// unchecked.
void SetWeight(SkinnedMeshRenderer* renderer, int shape, float weight) {
  if (renderer) renderer->SetBlendShapeWeight(shape, weight);
}

}  // namespace

void CharacterClothResize::SetupCamera(engine::GameObject* camera) {
  if (!camera) return;
  engine::Transform* marker = transform();
  engine::Tween::Move(camera->transform(), marker->position(), 1.0f);
  engine::Tween::Rotate(camera->transform(), marker->eulerAngles(), 1.0f);
}

// With no body shapes listed the reference is left as it was, and UpdateSize skips the body while
// it is null.
void CharacterClothResize::SetupBody(SkinnedMeshRenderer* body) {
  if (!_blendshapeBodyTooFarIndexes.empty()) _bodyRenderer = body;
}

bool CharacterClothResize::UpdateSize(float percent) {
  // The excess has to be split off before p is capped, or it would be lost. Percent 0.75 gives p
  // 50 and oversize 0; percent 0.4 gives 120, which becomes p 100 and oversize 20.
  float p = (100.0f - percent * 100.0f) * 2.0f;
  float oversize = p > 100.0f ? p - 100.0f : 0.0f;
  p = std::min(p, 100.0f);

  SkinnedMeshRenderer* main = _renderer.get();
  for (int shape : _blendshapeIndexes) {
    // The two sides run opposite ways: at p 30 the main mesh gets 70 and the additional ones 30.
    SetWeight(main, shape, 100.0f - p);
    for (const Ref<SkinnedMeshRenderer>& extra : _additionalRenderers) SetWeight(extra.get(), shape, p);
  }

  for (size_t i = 0; i < _blendshapeCorrectionIndexes.size() && i < _blendshapeCorrectionCurves.size(); ++i) {
    // The curve is read at the capped p, so corrections stop changing past full size. The loop
    // ends at the shorter list.
    const float weight = _blendshapeCorrectionCurves[i].Evaluate(p);
    SetWeight(main, _blendshapeCorrectionIndexes[i], weight);
    for (const Ref<SkinnedMeshRenderer>& extra : _additionalRenderers)
      SetWeight(extra.get(), _blendshapeCorrectionIndexes[i], weight);
  }

  SkinnedMeshRenderer* body = _bodyRenderer.get();
  // With oversize 20 and caps 15 then 30, the first two shapes both get 15. Shapes beyond the cap
  // list keep the last narrowed value.
  for (size_t i = 0; i < _blendshapeTooFarIndexes.size(); ++i) {
    // The caps narrow as they go: a later shape never exceeds an earlier cap.
    if (oversize > 0 && i < _blendshapeBodyTooFarValues.size()) oversize = std::min(oversize, _blendshapeBodyTooFarValues[i]);
    SetWeight(main, _blendshapeTooFarIndexes[i], oversize);
    for (const Ref<SkinnedMeshRenderer>& extra : _additionalRenderers)
      SetWeight(extra.get(), _blendshapeTooFarIndexes[i], oversize);
    // Rewritten on each pass, so the body ends with the last weight; without garment too-far
    // shapes it is not touched.
    if (body)
      for (int shape : _blendshapeBodyTooFarIndexes) SetWeight(body, shape, oversize);
  }

  // For target 100 without caps, percent 0.5 gives p 100 and oversize 0, so true. Percent 0.6
  // gives p 80, too small, and 0.4 leaves oversize 20, too large.
  return oversize < kPerfectMaxBlendOffset && p >= _target - kPerfectMaxBlendOffset;
}

void CharacterClothResize::ForceEndBlend(SkinnedMeshRenderer* body) {
  const float size = std::min(_target, 100.0f);
  for (int shape : _blendshapeIndexes) SetWeight(_renderer.get(), shape, size);
  if (_target <= 100.0f) return;
  const float oversize = _target - 100.0f;
  for (int shape : _blendshapeTooFarIndexes) SetWeight(_renderer.get(), shape, oversize);
  for (int shape : _blendshapeBodyTooFarIndexes) SetWeight(body, shape, oversize);
}
