#pragma once
// The framework's boot-scene loader and the level-to-scene mapping. A level index picks a tutorial
// scene first (once each, in order), then the looping scenes forever; scenes banned by the remote
// values ("banned_lvl1", "banned_lvl2" of Remote) are left out and the later levels move up.
//
// The framework loads the level scene when Remote reports its values (or at once without a Remote)
// and, failing that, after _maxLoadingDuration seconds. The game's boot (CustomEntryLoader)
// replaces that path: it waits for the publisher SDK instead.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/boot/SceneReference.h"

class LevelPipelineScriptable;

namespace BaseTemplate {

class Remote;
namespace Leveling {
class LevelingVariablesBase;
}

class AdvancedEntryLoader : public engine::Component {
  ATELIER_OBJECT(AdvancedEntryLoader, engine::Component)
 public:
  // The scene of the stored progress ("LEVEL_ID").
  static std::string GetScenePath(const LevelPipelineScriptable* vars);
  static std::string GetScenePath(const LevelPipelineScriptable* vars, int levelIndex);
  // The core mapping, over the lists minus their banned scenes. Empty (with an error) when there is
  // no scene for the index: the looping list must not be empty.
  static std::string GetScenePath(const std::vector<SceneReference>& TutorialScenes,
                                  const std::vector<SceneReference>& LoopingScenes, int lastLevel);
  // The scenes that are not banned, in the same order.
  static std::vector<SceneReference> RemoveBannedScenes(const std::vector<SceneReference>& list);
  // Whether the scene's name ("Game 16" for "scenes/Game 16.scene.json") is one of the banned
  // levels; never without a Remote.
  static bool IsLevelBanned(const std::string& path);

  void Awake() override;
  // The framework start step: Load at once without a Remote, else when Remote has fetched.
  void Start() override;
  virtual void Load();
  // The loading time-out.
  void FixedUpdate() override;
  void OnDestroy() override;

  // Designer fields.
  engine::Ref<Leveling::LevelingVariablesBase> _levelVariable;
  bool _loadOnRemoteFetched = true;
  bool _loadOnTimeOut = true;
  float _maxLoadingDuration = 5.0f;  // seconds after the scene loaded
  int _firstSceneIndex = 1;

 protected:
  // The pipeline of _levelVariable; null (with an error naming the object) when unset.
  LevelPipelineScriptable* Pipeline() const;
  // Stops listening to Remote's fetched notification.
  void UnsubscribeFromRemote();

 private:
  void OnRemoteFetched();

  engine::Ref<Remote> m_Remote;  // the Remote whose fetched notification Load listens to
  double m_SceneLoadTime = 0;
};

}  // namespace BaseTemplate
