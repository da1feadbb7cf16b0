#pragma once
// Level scenes assembled in code for the flow tests: a build list (boot scene, then level scenes),
// each level scene holding a leveling manager with its tuning asset, the global state manager, a
// recording UI manager and the CustomGameManager, as a designer would lay them out.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Analytics.h"
#include "game/state/CustomGameManager.h"
#include "game/leveling/DemoLevelingManager.h"
#include "game/leveling/DemoLevelingVariables.h"
#include "game/views/EnvironmentView.h"
#include "game/state/GlobalStateManager.h"
#include "game/views/IUIManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

// Records what the game manager asks of the views ("Init", "ChangeView GAME false false" …) and,
// like the main menu, subscribes to OnLevelReady during Init.
class RecordingUIManager : public engine::Component, public BaseTemplate::Managers::IUIManager {
 public:
  void Init() override;
  void ChangeView(BaseTemplate::Utils::GameState state, bool showInstant, bool hideInstant) override;
  void HideCurrentView(bool isInstant) override;
  std::vector<std::string> calls;
};

// Clears the process-wide flags of the game manager and the ads (a previous test must not leak into
// the next).
void ResetGameFlags();
// Registers a boot scene and `levelScenes` level scenes ("scenes/Level 1.scene.json" …) whose
// builder is `buildLevel`; returns the build list.
std::vector<std::string> RegisterLevelScenes(int levelScenes, std::function<void()> buildLevel);

struct LevelSceneOptions {
  bool bonus = false;
  bool player = false;  // a Player object among the level's objects
  bool ads = false;     // an Ads object (CustomAds and the framework ad manager), as the level spine has
  BaseTemplate::Utils::GameState startState = BaseTemplate::Utils::GameState::MAIN_MENU;
};

class LevelScenes {
 public:
  // Registers the boot scene and `levelScenes` level scenes ("scenes/Level 1.scene.json" …).
  explicit LevelScenes(TestWorld& world, int levelScenes = 3);
  ~LevelScenes();

  // Loads a scene of the build list at once (outside a frame).
  void Load(int buildIndex);

  CustomGameManager* game() const;
  GlobalStateManager* states() const;
  RecordingUIManager* ui() const;
  BaseTemplate::Leveling::DemoLevelingManager* leveling() const;

  // Every recorded analytics line with this event name.
  static std::vector<std::string> Lines(const std::string& eventName);

  LevelSceneOptions options;
  std::unique_ptr<LevelPipelineScriptable> pipeline;
  std::unique_ptr<BaseTemplate::Leveling::DemoLevelingVariables> variables;
  std::vector<std::string> buildList;

 private:
  TestWorld& world_;
};

}  // namespace atelier::test
