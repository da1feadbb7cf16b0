#pragma once
// ModificationStatus: the floating rating label of a level ("Perfect", "Good", "Almost",
// "Too Far", "Wrong Color"). Each Show* writes the text, places the label one unit in front of the
// main camera towards the rated point and fires the label's animation trigger; the animation
// fades it. One per level scene; Character hides it at scene start and calls it for every result.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class Animator;
class ParticleSystem;
class TextMesh;
}  // namespace engine

class ModificationStatus : public engine::Component {
  ATELIER_OBJECT(ModificationStatus, engine::Component)
 public:
  ModificationStatus();
  ~ModificationStatus() override;

  // Finds the animator and the text among the children.
  void Awake() override;

  void ShowPerfect(engine::Vector3 position);
  void ShowGood(engine::Vector3 position);
  void ShowAlmost(engine::Vector3 position);
  void ShowTooFar(engine::Vector3 position);
  void ShowWrongColor(engine::Vector3 position);

  // Where the label goes for a point: one unit from the camera towards the point projected on the
  // depth-0 plane, a little lower (the point's own depth is not used).
  static engine::Vector3 LabelPosition(engine::Vector3 camera, engine::Vector3 point);

  // The text shown last (empty before the first rating).
  const std::string& text() const { return _shown; }

  // ---- designer fields
  std::vector<engine::Ref<engine::ParticleSystem>> _perfectEmitters;

 private:
  void FindParts();
  void Show(engine::Vector3 position);
  void Rate(const char* text, engine::Vector3 position, const char* trigger);

  engine::Ref<engine::Animator> _animator;  // triggers "perfect", "good", "tooFar"
  engine::Ref<engine::TextMesh> _text;
  std::string _shown;
};
