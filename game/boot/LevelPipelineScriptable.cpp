/*
 * Chooses a bonus scene from the stored played flags, keyed by scene path. Nothing here writes a
 * flag, so the same index gives the same scene until a flag changes.
 */
#include "game/boot/LevelPipelineScriptable.h"

#include "engine/core/Reflection.h"
#include "game/persistent/SettingsKeys.h"

ATELIER_REFLECT(LevelPipelineScriptable) {
  b.Field("ReloadSameScene", &LevelPipelineScriptable::ReloadSameScene)
      .Field("TutorialScenes", &LevelPipelineScriptable::TutorialScenes)
      .Field("LoopingScenes", &LevelPipelineScriptable::LoopingScenes)
      .Field("BonusScenes", &LevelPipelineScriptable::BonusScenes)
      .Field("BonusSceneOccurenceStep", &LevelPipelineScriptable::BonusSceneOccurenceStep);
}

bool LevelPipelineScriptable::IsBonusScenePlayed(const SceneReference& scene) const {
  return SettingsKeys::kBonusScenePlayed.Get(scene.ScenePath()) == 1;
}

int LevelPipelineScriptable::GetBonusSceneIndex(int index) const {
  const int count = static_cast<int>(BonusScenes.size());
  if (count == 0) return 0;
  // A negative start is raised to 0; a start past the end skips this loop and leaves the search to
  // the next one.
  for (int i = index < 0 ? 0 : index; i < count; ++i)
    if (!IsBonusScenePlayed(BonusScenes[static_cast<size_t>(i)])) return i;
  for (int i = 0; i < count; ++i)
    if (!IsBonusScenePlayed(BonusScenes[static_cast<size_t>(i)])) return i;
  // The remainder takes the sign of index, hence the second step: with 3 scenes, -1 gives -1, then
  // 2, then 2.
  return ((index % count) + count) % count;
}

std::string LevelPipelineScriptable::GetBonusScenePath(int index) const {
  if (BonusScenes.empty()) return {};
  return BonusScenes[static_cast<size_t>(GetBonusSceneIndex(index))].ScenePath();
}

bool LevelPipelineScriptable::AreAllBonusScenesPlayed() const {
  for (const SceneReference& scene : BonusScenes)
    if (!IsBonusScenePlayed(scene)) return false;
  return true;
}
