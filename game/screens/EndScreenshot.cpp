/*
 * Keeps the panel's cells in step with the list of poses. OnEnable runs Setup and then subscribes
 * to OnEndPoseSelected, and OnDisable ends the subscription, so the panel reacts to a choice only
 * while it is enabled. Cells added by copying stay under the container, so a later Setup reuses
 * them.
 */
#include "game/screens/EndScreenshot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "game/screens/EndScreenshotPose.h"

ATELIER_REFLECT(EndScreenshot) {
  b.Field("_poses", &EndScreenshot::_poses)
      .Field("_posePanel", &EndScreenshot::_posePanel)
      .Method("Back", &EndScreenshot::Back);
}

void EndScreenshot::OnEnable() {
  Setup();
  EndScreenshotPose::OnEndPoseSelected.Add(this, [this](const AvatarPose&) {
    // A cell that has not been given a pose by Setup has nothing to refresh.
    for (EndScreenshotPose* cell : Cells())
      if (cell->hasPose()) cell->UpdateCell();
  });
}

void EndScreenshot::OnDisable() { EndScreenshotPose::OnEndPoseSelected.Remove(this); }

std::vector<EndScreenshotPose*> EndScreenshot::Cells() const {
  engine::Transform* panel = _posePanel.get();
  if (!panel) return {};
  return panel->gameObject()->GetComponentsInChildren<EndScreenshotPose>(true);
}

void EndScreenshot::Setup() {
  engine::Transform* panel = _posePanel.get();
  if (!panel) return;
  panel->gameObject()->SetActive(true);
  if (panel->childCount() == 0) {
    engine::Log::Error("EndScreenshot '" + gameObject()->name() + "': the pose panel holds no cell to copy");
    return;
  }
  // Each copy becomes another child of the panel, which is what ends the loop: one cell and four
  // poses make three copies.
  while (panel->childCount() < static_cast<int>(_poses.size()))
    engine::Instantiate(panel->GetChild(0)->gameObject(), panel);
  const std::vector<EndScreenshotPose*> cells = Cells();
  for (size_t i = 0; i < cells.size(); ++i) {
    const bool posed = i < _poses.size();
    cells[i]->gameObject()->SetActive(posed);
    if (!posed) continue;
    // Named after their pose, so that scripts and tools can find them.
    cells[i]->gameObject()->SetName(kCellNamePrefix + _poses[i].name);
    cells[i]->Setup(_poses[i]);
  }
}

void EndScreenshot::Back() {
  // Raised first, so the listeners run while the panel is still active.
  OnBackClicked();
  gameObject()->SetActive(false);
}
