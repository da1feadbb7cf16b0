/*
 * Builds the hooks that run the game: start readies the options, creates the bot when asked and
 * loads scene 0, afterFrame ticks the bot and finish closes it. They share bot_ through this;
 * without --autoplay it stays null and the last two return at once.
 */
#include "game/boot/GameProgram.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/meta/MetaValidation.h"
#include "game/remote/DeveloperOptions.h"
#include "game/screens/Chat.h"

GameProgram::GameProgram() = default;
GameProgram::~GameProgram() = default;

engine::GameHooks GameProgram::Hooks() {
  engine::GameHooks hooks;
  hooks.start = [this](engine::AppContext& ctx) {
    RegisterDeveloperOptions();
    Chat::SetRunSeed(ctx.commandLine.seed.value_or(0));
    if (ctx.commandLine.autoplay) {
      AutoplayBot::Options options;
      options.levels = *ctx.commandLine.autoplay;
      options.reportPath = ctx.commandLine.report;
      bot_ = std::make_unique<AutoplayBot>(options);
    }
    return engine::SceneManager::LoadScene(0);
  };
  hooks.afterFrame = [this](engine::AppContext& ctx) {
    if (!bot_) return;
    bot_->Tick();
    if (bot_->done()) ctx.engine->RequestQuit();
  };
  hooks.finish = [this](engine::AppContext& ctx) {
    if (!bot_) return;
    bot_->Finish();
    // The bot's code counts only if the run succeeded otherwise, so an earlier error is kept.
    if (ctx.exitCode == engine::ExitCode::kSuccess) ctx.exitCode = bot_->exitCode();
  };
  hooks.validate = Quillon::Meta::ValidateMetaContent;
  return hooks;
}
