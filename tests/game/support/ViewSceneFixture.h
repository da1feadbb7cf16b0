#pragma once
// Level scenes with real views, assembled in code as a designer lays them out: the leveling
// manager, the state manager, the UI manager, a canvas holding the main menu (title, level label,
// a play area over the centre of the screen), the game view, the success view (with its continue
// button) and the failure view, then the game manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LabelText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/state/CustomGameManager.h"
#include "game/leveling/DemoLevelingManager.h"
#include "game/leveling/DemoLevelingVariables.h"
#include "game/views/FailureView.h"
#include "game/views/GameView.h"
#include "game/state/GlobalStateManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/views/MainMenuView.h"
#include "game/views/MainMenuViewLabel.h"
#include "game/views/SuccessView.h"
#include "game/views/TitleDisplayMode.h"
#include "game/views/UIManager.h"
#include "tests/support/TestWorld.h"

namespace atelier::test {

// Runs a test's code inside a frame (during Update), where scene loads wait for the frame's end as
// they do in the game.
class FrameHook : public engine::Component {
 public:
  void Update() override {
    if (!action) return;
    auto run = std::move(action);
    action = nullptr;
    run();
  }
  std::function<void()> action;
};

struct ViewSceneOptions {
  bool bonus = false;
  BaseTemplate::Utils::GameState startState = BaseTemplate::Utils::GameState::MAIN_MENU;
  bool labelMenu = false;  // MainMenuViewLabel with LabelText labels instead of MainMenuView
  BaseTemplate::UI::TitleDisplayMode titleDisplay = BaseTemplate::UI::TitleDisplayMode::TEXT;
  bool withSuccessView = true;
  bool withGameView = true;  // off: `extra` adds the game's own (the HUD)
  bool successTimed = false;
  bool failureTimed = false;
  // Adds more objects to each level scene (under the canvas), before the game manager.
  std::function<void(engine::Transform* canvas)> extra;
};

class ViewScenes {
 public:
  // Registers the boot scene and `levelScenes` level scenes ("scenes/Level 1.scene.json" …).
  explicit ViewScenes(TestWorld& world, int levelScenes = 3);
  ~ViewScenes();

  // Loads a scene of the build list at once (outside a frame).
  void Load(int buildIndex);

  CustomGameManager* game() const;
  GlobalStateManager* states() const;
  BaseTemplate::Managers::UIManager* ui() const;
  BaseTemplate::UI::MainMenuView* menu() const;
  BaseTemplate::UI::MainMenuViewLabel* labelMenu() const;
  BaseTemplate::UI::GameView* gameView() const;
  BaseTemplate::UI::SuccessView* success() const;
  BaseTemplate::UI::FailureView* failure() const;
  FrameHook* hook() const;
  // The text of the main menu's level label (either variant).
  std::string levelLabel() const;
  int activeBuildIndex() const;

  // A UI object under `parent` placed from the centre of its parent (canvas units).
  static engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 position,
                                     engine::Vector2 size);
  // The same stretched over its whole parent.
  static engine::RectTransform* FullRect(const std::string& name, engine::Transform* parent);

  // Screen pixels of the screen's centre and of the success view's continue button.
  static engine::Vector2 CenterPx();
  static engine::Vector2 ContinuePx();
  // Presses and releases the screen at a pixel (two frames).
  void Tap(engine::Vector2 px);

  ViewSceneOptions options;
  std::unique_ptr<LevelPipelineScriptable> pipeline;
  std::unique_ptr<BaseTemplate::Leveling::DemoLevelingVariables> variables;
  std::vector<std::string> buildList;

 private:
  void Build();
  TestWorld& world_;
};

}  // namespace atelier::test
