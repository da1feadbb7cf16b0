#pragma once
// RectTransform: the transform of a UI object. Besides the pose it holds a rectangle placed against
// its parent's rectangle: anchors (normalised points of the parent's rect), a pivot (normalised
// point of its own rect), the anchored position (pivot relative to the anchor reference point) and
// the size delta (size beyond the anchors' span). Units are canvas units; the local pose follows
// the rectangle, so the object keeps working as a Transform (world positions of an overlay canvas
// are screen pixels).
//
// Objects get one through GameObject::ReplaceTransform<RectTransform>() (UI components do it
// themselves when added). Setting the pose through Transform (SetPosition, SetParent keeping the
// world pose …) moves the anchored position to match; SetParent without keeping the world pose
// keeps the anchored layout under the new parent.
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;

class RectTransform : public Transform {
  ATELIER_OBJECT(RectTransform, Transform)
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform();
  ~RectTransform() override;

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  // Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);

  // The rectangle in local space (canvas units; the pivot at the origin).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // World corners: bottom-left, top-left, top-right, bottom-right. For an overlay canvas, pixels.
  void GetWorldCorners(Vector3 corners[4]) const;
  void GetLocalCorners(Vector3 corners[4]) const;
  // Bounding box of the world corners: the area on screen in pixels.
  Rect screenRect() const;
  // The rectangle in the root canvas, in canvas units with the canvas's lower-left corner at 0, 0.
  Rect canvasRect() const;

  // Size along an axis, keeping the anchors (what a content-size fitter does).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors at one parent edge, placed `inset` from it, with a size (what layout groups do).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Brings the local pose of this rect and the rects below it in line with their fields after they
  // were written directly (scene loading, cloning). Getters and setters do it themselves.
  void ForceUpdateRectTransforms();
  // The same for this rect only (parents first: the UI update walks the tree in order).
  void SyncPose() const { Sync(); }

 protected:
  void Changed() override;
  void Awake() override;
  void OnEnable() override;

 private:
  // The parent's rect (empty at the origin when the parent has none).
  Rect ParentRect() const;
  Vector2 AnchorReference() const;
  void Sync() const;
  void ApplyAndPropagate();
  void PropagateToChildren();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100, 100};
  // What the last sync applied: tells a direct field write from a pose change through Transform.
  mutable Vector2 appliedAnchored_;
  mutable Vector2 appliedLocal_;
  mutable bool synced_ = false;
  mutable bool syncing_ = false;
};

// Screen-point helpers for UI code (screen pixels, overlay canvases).
namespace RectTransformUtility {
// The screen point in `rect`'s local space; false when the rect is degenerate.
bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2* localPoint);
bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
// Screen position of a world point of an overlay canvas.
inline Vector2 WorldToScreenPoint(Vector3 world) { return {world.x, world.y}; }
}  // namespace RectTransformUtility

// The object's rect transform, replacing a plain transform when needed (UI components call it).
RectTransform* EnsureRectTransform(GameObject* go);

}  // namespace engine
