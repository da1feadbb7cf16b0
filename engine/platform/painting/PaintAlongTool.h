#pragma once
// PaintAlongTool: paints under a tool held against a paintable (the iron on a crumpled garment).
// Every frame while enabled it casts a ray from `backDistance` behind the tool's position along
// `direction` (world space; default +z, from the camera into the stage) for `maxDistance`, and
// stamps where it meets a paintable, joined to last frame's stamp so a quick sweep leaves no gaps.
// Disabling it lifts the tool: the next stamp starts a fresh stroke.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/platform/painting/PaintBrush.h"
#include "engine/platform/painting/PaintConnector.h"

namespace engine {

class PaintAlongTool : public Component {
  ATELIER_OBJECT(PaintAlongTool, Component)
 public:
  PaintAlongTool();
  ~PaintAlongTool() override;

  PaintBrush& brush() { return brush_; }
  void SetBrush(const PaintBrush& b) { brush_ = b; }
  Vector3 direction() const { return direction_; }
  void SetDirection(Vector3 d) { direction_ = d; }
  float backDistance = 2.0f;
  float maxDistance = 4.0f;
  float pressure = 1.0f;
  int layerMask = Physics::kAllLayers;

  // One cast and stamp now, from the tool's current position; true when it hit a paintable.
  bool PaintNow();
  // Lifts the tool: the next stamp is not joined to the last.
  void Lift() { connector_.BreakJoins(this); }
  PaintConnector& connector() { return connector_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  PaintBrush brush_;
  Vector3 direction_ = Vector3::forward();
  PaintConnector connector_;
};

}  // namespace engine
