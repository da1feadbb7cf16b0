/*
 * Casts a ray through the tool each frame and hands it to the connector, which does the painting
 * and joins the stamps.
 */
#include "engine/platform/painting/PaintAlongTool.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

ATELIER_REFLECT(PaintAlongTool) {
  b.Field("brush", &PaintAlongTool::brush_)
      .Field("direction", &PaintAlongTool::direction_)
      .Field("backDistance", &PaintAlongTool::backDistance)
      .Field("maxDistance", &PaintAlongTool::maxDistance)
      .Field("pressure", &PaintAlongTool::pressure)
      .Field("layerMask", &PaintAlongTool::layerMask);
}

PaintAlongTool::PaintAlongTool() = default;
PaintAlongTool::~PaintAlongTool() = default;

bool PaintAlongTool::PaintNow() {
  Vector3 dir = direction_.normalized();
  // A zero direction gives no ray, so nothing is painted.
  if (dir.sqrMagnitude() < 1e-10f) return false;
  connector_.maxDistance = maxDistance;
  connector_.layerMask = layerMask;
  // With the defaults and a tool at z = 0, the ray runs from z = -2 to z = 2, so it also meets a
  // surface slightly behind the tool.
  const Ray ray(transform()->position() - dir * backDistance, dir);
  return connector_.Paint(ray, brush_, this, pressure) > 0;
}

void PaintAlongTool::OnEnable() { connector_.ResetConnections(); }
void PaintAlongTool::OnDisable() { connector_.ResetConnections(); }

void PaintAlongTool::Update() {
  connector_.Update();
  PaintNow();
}

}  // namespace engine
