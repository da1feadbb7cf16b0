// Atelier: the game's entry point. The engine's application runs the frame loop; the game plugs in
// its scenes here.
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/CustomGameManager.h"
#include "game/flow/DeveloperOptions.h"
#include "game/flow/DemoLevelingManager.h"
#include "game/flow/GlobalStateManager.h"

namespace {

constexpr const char* kCodeLevelScene = "scenes/Level.code";

// A level scene assembled in code: the spine of a level (leveling manager, state manager, game
// manager), for runs without scene files.
void BuildCodeLevel(engine::Scene& scene) {
  using engine::GameObject;
  GameObject::CreateInScene("LevelingManager", &scene)->AddComponent<BaseTemplate::Leveling::DemoLevelingManager>();
  GameObject::CreateInScene("GlobalStateManager", &scene)->AddComponent<GlobalStateManager>();
  GameObject::CreateInScene("GameManager", &scene)->AddComponent<CustomGameManager>();
}

bool StartGame(engine::AppContext&) {
  RegisterDeveloperOptions();
  engine::SceneManager::RegisterBuilder(kCodeLevelScene, BuildCodeLevel);
  engine::SceneManager::SetBuildList({kCodeLevelScene});
  return engine::SceneManager::LoadScene(0);
}

}  // namespace

int main(int argc, char** argv) {
  engine::GameHooks hooks;
  hooks.start = StartGame;
  return engine::RunApplication(argc, argv, hooks);
}
