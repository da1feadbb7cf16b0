#pragma once
// ContentSizeFitter: sizes its rect to what its content would like (the layout group's or the
// graphic's preferred or minimum size), per axis, keeping the anchors. Applied on every layout
// update while enabled.
#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
ATELIER_ENUM(FitMode)

class ContentSizeFitter : public Component {
  ATELIER_OBJECT(ContentSizeFitter, Component)
 public:
  FitMode horizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode m) { horizontalFit_ = m; }
  FitMode verticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode m) { verticalFit_ = m; }

  // Sizes the rect now.
  void Fit();
  void Awake() override;

 private:
  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace engine
