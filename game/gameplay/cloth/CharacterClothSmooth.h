#pragma once
// CharacterClothSmooth: a garment to iron in a Smooth step. The crumpled look is an overlay mesh
// (`_renderer`) laid over the clean garment (`_clothRenderer`); the iron paints the overlay away
// through the painting service, and the channel counter of the overlay's mask reports the crumples
// left as text. Once that share is at or below `_targetValue` the garment is smooth: OnSmoothDone
// is raised and the overlay and this marker are hidden for the rest of the level.
//
// The component sits on the marker object, whose pose is also the camera placement for the
// garment. Character drives it (SetupCamera, Activate, ShowOutline, SetOutline); the colouring of
// the same garment hands it the start colour (SetBlock). The counter is bound through `_counter`
// (or found on the overlay's object); HandleClearCompletion is its handler.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class MaterialPropertyBlock;
class MeshCollider;
class Outline;
class PaintableMesh;
class PaintChannelCounter;
class SkinnedMeshRenderer;
}  // namespace engine

class CharacterClothSmooth : public engine::Component {
  ATELIER_OBJECT(CharacterClothSmooth, engine::Component)
 public:
  CharacterClothSmooth();
  ~CharacterClothSmooth() override;

  // Raised once, with the marker's world position, when the garment becomes smooth.
  engine::Event<engine::Vector3> OnSmoothDone;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Moves the camera onto the marker's pose over 1 s; returns the marker's position.
  engine::Vector3 SetupCamera(engine::GameObject* camera);
  // Painting on, a collider baked from the overlay's current shape for the iron's ray.
  void Activate();
  void ShowOutline();
  void SetOutline(bool enable);
  void Hide();
  // The overlay takes the garment's colour (only a block whose "_Color" is visible).
  void SetBlock(const engine::MaterialPropertyBlock& block);
  // The counter's text: the whole percentage of crumples left.
  void HandleClearCompletion(const std::string& text);

  engine::Vector3 point() const;
  bool active() const { return _active; }

  // ---- designer fields
  engine::Ref<engine::SkinnedMeshRenderer> _renderer;       // the crumpled overlay
  engine::Ref<engine::SkinnedMeshRenderer> _clothRenderer;  // the clean garment (outline), optional
  int _targetValue = 0;                                     // crumples left (percent) that count as smooth
  engine::Ref<engine::PaintChannelCounter> _counter;        // null: the one on the overlay's object

 private:
  void Complete();

  bool _active = false;
  engine::Ref<engine::PaintableMesh> _paintable;
  engine::Ref<engine::Outline> _outline;
  engine::Ref<engine::MeshCollider> _collider;
  engine::Subscription _counterSubscription;
  // The counter's previous report (-1: none yet); a drop from above the target straight to 0
  // must still complete the garment.
  int _lastReported = -1;
  // _targetValue, capped by the level's tuning when ironing began.
  float _levelTargetValue = 0;
};
