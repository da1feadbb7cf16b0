#pragma once
// PaintHitScreenBase: paints where the player's finger is on the screen. It is also the painting
// service's input manager: every frame it reads the touches and calls HandleFingerUpdate for each
// finger (and for the hover pseudo-finger, the mouse with no button held, when useHover is set),
// then HandleFingerUp when a finger lifts. Game components derive from it to decide when and where
// along a stroke a stamp goes; on its own it lays one joined stamp per finger and frame.
//
// PaintAt is the screen-hit step: screen point → camera ray (the set camera, else the main one) →
// the paintable's MeshCollider → texture coordinate → stamp, through a connector that joins the
// stamps of one owner. A preview stamp changes no mask: it records where the brush would land
// (previewHit) for a renderer to show.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/painting/PaintBrush.h"
#include "engine/platform/painting/PaintConnector.h"

namespace engine {

class Camera;
class PaintableMesh;

// One finger as the painters see it.
struct PaintFinger {
  static constexpr int kHover = -1;
  int index = 0;  // the touch's finger id; kHover for the hover pseudo-finger
  Vector2 screenPosition;
  Vector2 lastScreenPosition;  // at the previous update (the press position on the first)
  float pressure = 1.0f;
  int age = 0;  // updates since the press

  bool hover() const { return index == kHover; }
  // A point on the move since the previous update: t = 0 the previous position, 1 the current.
  Vector2 GetSmoothScreenPosition(float t) const {
    return lastScreenPosition + (screenPosition - lastScreenPosition) * t;
  }
  // Length in pixels of the move since the previous update.
  float smoothScreenPositionDelta() const { return (screenPosition - lastScreenPosition).magnitude(); }
};

class PaintHitScreenBase : public Component {
  ATELIER_OBJECT(PaintHitScreenBase, Component)
 public:
  PaintHitScreenBase();
  ~PaintHitScreenBase() override;

  PaintBrush& brush() { return brush_; }
  void SetBrush(const PaintBrush& b) { brush_ = b; }
  // Null: the main camera.
  Camera* camera() const;
  void SetCamera(Camera* c);
  int layerMask() const { return layerMask_; }
  void SetLayerMask(int mask) { layerMask_ = mask; }

  // Options: the hover pseudo-finger paints too (keyPressed), shows previews (showPreview); the
  // undo states are stored before the first stamp of each press (storeStates); hover fingers are
  // reported at all (useHover).
  bool keyPressed = false;
  bool showPreview = false;
  bool storeStates = false;
  bool useHover = false;

  // Paints at `screenNew` through `connector` (its hit cache and joins); `screenOld` is the point
  // the stroke comes from (the drawing direction; round brushes ignore it). True when a paintable
  // was hit.
  bool PaintAt(PaintConnector& connector, Vector2 screenNew, Vector2 screenOld, bool preview, float pressure,
               const void* owner);
  // The last preview: where it hit, and on which paintable (null when it missed).
  const RaycastHit& previewHit() const { return previewHit_; }
  PaintableMesh* previewPaintable() const { return previewPaintable_.get(); }

  // Every frame for each finger; `down` on its first update, `up` on its last.
  virtual void HandleFingerUpdate(const PaintFinger& finger, bool down, bool up);
  virtual void HandleFingerUp(const PaintFinger& finger);

  const std::vector<PaintFinger>& fingers() const { return fingers_; }
  // Reference-canvas pixels (1920 high) per screen pixel: spacings set for the reference canvas
  // are divided by it to get screen pixels.
  static float ScreenScaleFactor();

  PaintConnector& connector() { return connector_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  PaintBrush brush_;

 private:
  void ReleaseFingers();

  Ref<Camera> camera_;
  int layerMask_ = Physics::kDefaultRaycastLayers;
  std::vector<PaintFinger> fingers_;
  PaintConnector connector_;
  RaycastHit previewHit_;
  Ref<PaintableMesh> previewPaintable_;
};

}  // namespace engine
