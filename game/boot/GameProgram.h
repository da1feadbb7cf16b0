#pragma once
// The game's hooks into the engine's application (engine::RunApplication): the developer options
// and the chat's run seed at start, the boot scene, and with --autoplay the bot after every frame,
// which ends the run when it is done. The program (game/Main.cpp) runs them as they are; the
// figures program (bench/game_figures) wraps them with its clocks.
#include <memory>

#include "engine/app/Application.h"
#include "game/bot/AutoplayBot.h"

class GameProgram {
 public:
  GameProgram();
  ~GameProgram();
  GameProgram(const GameProgram&) = delete;
  GameProgram& operator=(const GameProgram&) = delete;

  // Valid while this program lives.
  engine::GameHooks Hooks();
  // The bot of an --autoplay run once started (null otherwise).
  AutoplayBot* bot() const { return bot_.get(); }

 private:
  std::unique_ptr<AutoplayBot> bot_;
};
