/*
 * Follows each touch from press to lift and turns its positions into stamps through the camera.
 * Update matches the frame's touches to last frame's fingers by id, calls HandleFingerUpdate and
 * then HandleFingerUp for those that end, and keeps the rest for the next frame. Both handlers
 * build the same owner key from the finger id, which lets the connector join a finger's stamps and
 * drop the join at the lift.
 */
#include "engine/platform/painting/PaintHitScreenBase.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/painting/PaintStates.h"
#include "engine/platform/painting/PaintableMesh.h"
#include "engine/render/Camera.h"

namespace engine {

ATELIER_REFLECT(PaintHitScreenBase) {
  b.Field("brush", &PaintHitScreenBase::brush_)
      .Field("camera", &PaintHitScreenBase::camera_)
      .Field("layerMask", &PaintHitScreenBase::layerMask_)
      .Field("keyPressed", &PaintHitScreenBase::keyPressed)
      .Field("showPreview", &PaintHitScreenBase::showPreview)
      .Field("storeStates", &PaintHitScreenBase::storeStates)
      .Field("useHover", &PaintHitScreenBase::useHover);
}

PaintHitScreenBase::PaintHitScreenBase() = default;
PaintHitScreenBase::~PaintHitScreenBase() = default;

Camera* PaintHitScreenBase::camera() const {
  if (Camera* c = camera_.get()) return c;
  return Camera::main();
}

void PaintHitScreenBase::SetCamera(Camera* c) { camera_.Reset(c); }

float PaintHitScreenBase::ScreenScaleFactor() {
  const int h = Screen::height();
  // On a screen 960 pixels high the factor is 2, so a spacing of 50 reference pixels is 25 screen
  // pixels. A height of 0 gives 1, which avoids the division.
  return h > 0 ? 1920.0f / static_cast<float>(h) : 1.0f;
}

bool PaintHitScreenBase::PaintAt(PaintConnector& connector, Vector2 screenNew, Vector2 /*screenOld*/, bool preview,
                                 float pressure, const void* owner) {
  Camera* cam = camera();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay(screenNew);
  // Set on every call, so this component's mask overrides whatever the passed connector held.
  connector.layerMask = layerMask_;
  if (preview) {
    PaintableMesh* target = nullptr;
    RaycastHit hit;
    bool found = connector.Cast(ray, &hit, &target) && target;
    previewHit_ = found ? hit : RaycastHit{};
    previewPaintable_.Reset(found ? target : nullptr);
    return found;
  }
  // Counts stamps laid, not texels changed: painting over an already full area still returns true.
  return connector.Paint(ray, brush_, owner, pressure) > 0;
}

void PaintHitScreenBase::HandleFingerUpdate(const PaintFinger& finger, bool down, bool /*up*/) {
  if (finger.hover() && !keyPressed) {
    if (showPreview) PaintAt(connector_, finger.screenPosition, finger.lastScreenPosition, true, 0.0f, nullptr);
    return;
  }
  // Must come before the stamp below, so that the stored state holds the masks as they were before
  // the press.
  if (down && storeStates) PaintStates::StoreStates();
  // The finger's slot in fingers_ moves as others lift: its id keys its join.
  const void* owner = reinterpret_cast<const void*>(static_cast<std::intptr_t>(finger.index + 2));
  // Adding 2 maps hover (-1) to 1 and finger 0 to 2. The key is thus never null for these ids,
  // which Paint would take as a painter without joins.
  PaintAt(connector_, finger.screenPosition, finger.lastScreenPosition, false, finger.pressure, owner);
}

void PaintHitScreenBase::HandleFingerUp(const PaintFinger& finger) {
  connector_.BreakJoins(reinterpret_cast<const void*>(static_cast<std::intptr_t>(finger.index + 2)));
}

// With the list empty, a touch already held when the component is enabled is reported as a new
// press.
void PaintHitScreenBase::OnEnable() {
  fingers_.clear();
  connector_.ResetConnections();
}

void PaintHitScreenBase::OnDisable() { ReleaseFingers(); }

void PaintHitScreenBase::ReleaseFingers() {
  std::vector<PaintFinger> lifted;
  // The list is emptied first, so an override of HandleFingerUp sees no fingers left and cannot
  // disturb the loop.
  lifted.swap(fingers_);
  for (const PaintFinger& f : lifted) HandleFingerUp(f);
}

void PaintHitScreenBase::Update() {
  connector_.Update();

  // Fingers seen this frame, in the order they went down; fingers that vanished without an end
  // (input reset) are lifted too.
  std::vector<PaintFinger> current;
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch t = Input::GetTouch(i);
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const PaintFinger& f) { return f.index == t.fingerId; });
    PaintFinger f;
    const bool down = it == fingers_.end();
    if (down) {
      f.index = t.fingerId;
      f.lastScreenPosition = t.position;
    } else {
      f = *it;
      // Taken before screenPosition is overwritten below; the other way round every move would
      // have length 0.
      f.lastScreenPosition = f.screenPosition;
      ++f.age;
    }
    f.screenPosition = t.position;
    const bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    // An ending touch still gets its update, so its last position is painted before the join is
    // broken. A tap that begins and ends within one frame arrives with both down and up set.
    HandleFingerUpdate(f, down, up);
    if (up) HandleFingerUp(f);
    else current.push_back(f);
  }
  for (const PaintFinger& old : fingers_) {
    if (old.hover()) continue;
    bool seen = std::any_of(current.begin(), current.end(), [&](const PaintFinger& f) { return f.index == old.index; });
    bool endedNow = false;
    // A touch that ended this frame is missing from current but was already lifted above; without
    // this check it would be lifted twice.
    for (int i = 0; i < count && !endedNow; ++i) endedNow = Input::GetTouch(i).fingerId == old.index;
    if (!seen && !endedNow) HandleFingerUp(old);
  }

  // The hover pseudo-finger: the mouse while no finger or button is down.
  if (useHover && count == 0 && !Input::GetMouseButton(0)) {
    const Vector3 m = Input::mousePosition();
    auto it = std::find_if(fingers_.begin(), fingers_.end(), [](const PaintFinger& f) { return f.hover(); });
    PaintFinger f;
    f.index = PaintFinger::kHover;  // full pressure when keyPressed lets it paint; previews pass 0
    const bool down = it == fingers_.end();
    f.lastScreenPosition = down ? Vector2(m.x, m.y) : it->screenPosition;
    f.age = down ? 0 : it->age + 1;
    f.screenPosition = Vector2(m.x, m.y);
    HandleFingerUpdate(f, down, false);
    current.push_back(f);
  }
  // Replaced only now, so during the handlers fingers() still gives the previous frame's list.
  fingers_ = std::move(current);
}

}  // namespace engine
