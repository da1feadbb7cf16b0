// Atelier: the game's entry point. The engine's application runs the frame loop over the content
// folder; the game starts in the boot scene (build index 0), which loads the level of the stored
// progress.
#include "engine/app/Application.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/DeveloperOptions.h"

namespace {

bool StartGame(engine::AppContext&) {
  RegisterDeveloperOptions();
  return engine::SceneManager::LoadScene(0);
}

}  // namespace

int main(int argc, char** argv) {
  engine::GameHooks hooks;
  hooks.start = StartGame;
  return engine::RunApplication(argc, argv, hooks);
}
