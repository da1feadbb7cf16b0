// Atelier: the game's entry point. The engine's application runs the frame loop over the content
// folder; the game starts in the boot scene (build index 0), which loads the level of the stored
// progress. With --autoplay the bot plays after every frame and ends the run when it is done.
#include "engine/app/Application.h"
#include "game/boot/GameProgram.h"

int main(int argc, char** argv) {
  GameProgram program;
  return engine::RunApplication(argc, argv, program.Hooks());
}
