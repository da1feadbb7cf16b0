#pragma once
// Canvas: the root of a UI tree, drawn over the 3D view. A root canvas lays out a reference canvas
// (1080 × 1920 unless set) scaled to the screen: its rect transform takes the screen's size in
// canvas units, sits at the screen's centre and scales canvas units to pixels, so the world
// positions of its UI are screen pixels. Canvases draw in sortingOrder (then hierarchy order); a
// nested canvas with overrideSorting draws its subtree with its own order.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
  ATELIER_OBJECT(Canvas, Component)
 public:
  Canvas();
  ~Canvas() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int v) { sortingOrder_ = v; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool v) { overrideSorting_ = v; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 v);
  // 0 scales by the width ratio, 1 by the height ratio, between them a logarithmic blend.
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float v);

  RectTransform* rectTransform() const;
  // No active canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // Pixels per canvas unit (of the root canvas).
  float scaleFactor() const;
  // Screen pixels per canvas unit for a reference resolution and a screen size.
  static float ComputeScaleFactor(Vector2 reference, Vector2 screen, float match);

  // Updates every canvas now: screen scaling, rect transforms, layouts.
  static void ForceUpdateCanvases();

  // Root canvas: fits its rect transform to the current screen.
  void ApplyScreenSize();

  void Awake() override;
  void OnEnable() override;

 private:
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Vector2 referenceResolution_{1080, 1920};
  float matchWidthOrHeight_ = 0;
};

}  // namespace engine
