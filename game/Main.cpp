// Atelier: the game's entry point. The engine's application runs the frame loop over the content
// folder; the game starts in the boot scene (build index 0), which loads the level of the stored
// progress. With --autoplay the bot plays after every frame and ends the run when it is done.
#include <memory>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/meta/MetaValidation.h"
#include "game/remote/DeveloperOptions.h"
#include "game/screens/Chat.h"

int main(int argc, char** argv) {
  std::unique_ptr<AutoplayBot> bot;
  engine::GameHooks hooks;
  hooks.start = [&bot](engine::AppContext& ctx) {
    RegisterDeveloperOptions();
    Chat::SetRunSeed(ctx.commandLine.seed.value_or(0));
    if (ctx.commandLine.autoplay) {
      AutoplayBot::Options options;
      options.levels = *ctx.commandLine.autoplay;
      options.reportPath = ctx.commandLine.report;
      bot = std::make_unique<AutoplayBot>(options);
    }
    return engine::SceneManager::LoadScene(0);
  };
  hooks.afterFrame = [&bot](engine::AppContext& ctx) {
    if (!bot) return;
    bot->Tick();
    if (bot->done()) ctx.engine->RequestQuit();
  };
  hooks.finish = [&bot](engine::AppContext& ctx) {
    if (!bot) return;
    bot->Finish();
    if (ctx.exitCode == engine::ExitCode::kSuccess) ctx.exitCode = bot->exitCode();
  };
  hooks.validate = Quillon::Meta::ValidateMetaContent;
  return engine::RunApplication(argc, argv, hooks);
}
