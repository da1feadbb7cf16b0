#pragma once
// EndScreenshot: the pose panel of the end of a level. The HUD shows it once the character strikes
// its end pose; it makes one cell (EndScreenshotPose) per pose of its list, copying the container's
// first cell as needed, and refreshes them all whenever a pose is chosen. Its back button returns
// to the item panel: the character and the player controller hear OnBackClicked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/screens/AvatarPose.h"

namespace engine {
class Transform;
}
class EndScreenshotPose;

class EndScreenshot : public engine::Component {
  ATELIER_OBJECT(EndScreenshot, engine::Component)
 public:
  static constexpr const char* kCellNamePrefix = "Pose";  // a cell is named "Pose" + its pose's name
  using BackClicked = engine::Event<>;
  static inline BackClicked OnBackClicked;

  // Set up each time the panel is shown; while shown, a chosen pose refreshes every cell.
  void OnEnable() override;
  void OnDisable() override;

  // Makes the cells and gives the i-th cell the i-th pose (and the name "Pose" + the pose's name).
  // Cells beyond the poses are hidden.
  void Setup();
  // Bound to the back button: OnBackClicked, then the panel goes.
  void Back();

  // The cells under the container, in hierarchy order.
  std::vector<EndScreenshotPose*> Cells() const;

  // Designer fields.
  std::vector<AvatarPose> _poses;  // in display order
  engine::Ref<engine::Transform> _posePanel;  // the cells' container; holds at least one cell
};
