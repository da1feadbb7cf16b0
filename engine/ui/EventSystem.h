#pragma once
// EventSystem: turns the frame's touches and mouse into UI events. Each frame, in the input phase
// after input is read, every pointer is hit-tested against the UI in drawing order (last drawn on
// top): graphics that take hits (raycastTarget), inside their masks, not under a canvas group that
// lets hits through. Presses, releases, clicks, drags and hovering go to the handler interfaces
// (EventHandlers.h). A press that turns into a drag (moved past the drag threshold) is not a click
// unless the same object takes both.
#include <vector>

#include "engine/ui/EventHandlers.h"

namespace engine {

namespace EventSystem {
// Whether the pointer is over UI that takes hits: any current touch, or without touches the mouse
// (which follows finger 0).
bool IsPointerOverGameObject();
// The same for one pointer: a finger id, or -1 for the mouse.
bool IsPointerOverGameObject(int pointerId);
// Every UI graphic under a screen point, topmost first.
std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

GameObject* currentSelectedGameObject();
// Deselects the previous object and selects this one (null: nothing).
void SetSelectedGameObject(GameObject* go);
// Pixels a press must move before it becomes a drag (default 10).
int pixelDragThreshold();
void SetPixelDragThreshold(int pixels);
// False switches pointer processing off (hit tests still answer).
bool enabled();
void SetEnabled(bool on);
}  // namespace EventSystem

}  // namespace engine
