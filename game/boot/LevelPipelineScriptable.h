#pragma once
// The level pipeline: which scene plays for a level number. Tutorial scenes come first, once, in
// order; then the looping scenes repeat forever; bonus scenes are offered on the side. The boot
// loader and the success screen's continue map the stored progress through it.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/boot/SceneReference.h"

class LevelPipelineScriptable : public engine::Object {
  ATELIER_OBJECT(LevelPipelineScriptable, engine::Object)
 public:
  // The first bonus scene at or after `index` not yet played; else the first one not yet played;
  // else (all played) the one at index mod count. Empty when there are no bonus scenes.
  std::string GetBonusScenePath(int index) const;
  // The position chosen by the same rule (0 when the list is empty).
  int GetBonusSceneIndex(int index) const;
  // True for an empty list.
  bool AreAllBonusScenesPlayed() const;
  bool IsBonusScenePlayed(const SceneReference& scene) const;

  bool ReloadSameScene = true;
  std::vector<SceneReference> TutorialScenes;
  std::vector<SceneReference> LoopingScenes;
  std::vector<SceneReference> BonusScenes;
  int BonusSceneOccurenceStep = 7;
};
