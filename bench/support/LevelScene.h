#pragma once
// The real level "Game 1" for the benchmarks: a fresh engine with fixed 1/60 s frames, a temporary
// data directory, a quiet log and the build's content, played by the autoplay bot to a chosen
// moment. The level always starts on the null backend; a drawing case swaps its backend in once the
// moment is reached, so drawn and undrawn twins run the very same frames.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataDir.h"
#include "engine/data/SettingsStore.h"
#include "engine/input/Screen.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "game/bot/AutoplayBot.h"
#include "game/state/CustomGameManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/PlayerHands.h"
#include "game/gameplay/cloth/CharacterClothAdjust.h"
#include "game/gameplay/cloth/CharacterClothAdjustObjective.h"

namespace bench {

inline constexpr const char* kLevelScene = "scenes/Game 1.scene.json";
inline constexpr int kLevelWidth = 540;
inline constexpr int kLevelHeight = 960;
inline constexpr float kLevelSetupSeconds = 240.0f;  // game time the bot gets to reach a moment

// The build's content folder: the benches live in <build>/bench, the content in <build>/content.
inline std::string LevelContentDir() {
  return (std::filesystem::path(engine::ContentDir::Default()).parent_path().parent_path() / "content").string();
}

inline bool InStep(Character* c, GameplayAction action) {
  return c && CustomGameManager::isGameOn && c->currentGameplay() && c->currentGameplay()->action == action;
}

// The adjust garment of the current step (the character's garments in the order it runs them).
inline CharacterClothAdjust* CurrentAdjustCloth(Character* c) {
  if (!c || c->actionIndex() < 0) return nullptr;
  std::vector<CharacterClothAdjust*> all = c->gameObject()->GetComponentsInChildren<CharacterClothAdjust>(true);
  return c->actionIndex() < static_cast<int>(all.size()) ? all[static_cast<size_t>(c->actionIndex())] : nullptr;
}

inline bool AnyDragging(const CharacterClothAdjust& cloth) {
  for (const auto& o : cloth.objectives())
    if (o && o->modificationActive()) return true;
  return false;
}

// The first still active objective of the garment.
inline CharacterClothAdjustObjective* NextObjective(const CharacterClothAdjust& cloth) {
  for (const auto& o : cloth.objectives())
    if (o && o->active()) return o.get();
  return nullptr;
}

class LevelScene {
 public:
  // `beforeLoad` runs once the engine is there, before the scene loads (a text measurer, say).
  explicit LevelScene(const char* who, const std::function<void()>& beforeLoad = {}) : who_(who) {
    engine::Log::SetEcho(false);
    log_ = std::make_unique<engine::LogCapture>();
    engine::Engine::Config config;
    config.fixedFrameTime = 1.0f / 60.0f;
    engine_ = std::make_unique<engine::Engine>(config);
    std::string tmpl = (std::filesystem::temp_directory_path() / "atelier-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      Fail("could not make a temporary data directory " + tmpl);
      return;
    }
    dir_ = tmpl;
    engine::DataDir::SetCurrent(dir_);
    store_ = engine::SettingsStore::Open(dir_ + "/settings.db");
    engine::PlayerPrefs::SetStore(store_.get());
    engine::ContentDir::SetCurrent(LevelContentDir());
    engine::Screen::SetSize(kLevelWidth, kLevelHeight);
    CustomGameManager::isGameOn = false;
    if (beforeLoad) beforeLoad();
    if (!engine::SceneManager::LoadScene(kLevelScene)) Fail(std::string("could not load ") + kLevelScene);
  }
  ~LevelScene() {
    engine::PlayerPrefs::SetStore(nullptr);
    store_.reset();
    engine_.reset();
    log_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  LevelScene(const LevelScene&) = delete;
  LevelScene& operator=(const LevelScene&) = delete;

  void Frame() { engine_->Step(); }
  void Frames(int n) { engine_->RunFrames(n); }

  // Frames with the bot playing until `reached` holds; false (and the reason) past the set-up time.
  bool PlayUntil(AutoplayBot& bot, const std::function<bool()>& reached, const char* what) {
    for (int i = 0; i < static_cast<int>(kLevelSetupSeconds * 60.0f); ++i) {
      Frame();
      // Looked at before the bot's turn, so the bot has queued nothing after what was seen.
      if (reached()) return true;
      bot.Tick();
      if (bot.done()) break;
    }
    bot.Finish();
    Fail(std::string("never reached ") + what + (bot.stuck() ? " (bot: " + bot.report().stuck + ")" : ""));
    return false;
  }

  void Fail(const std::string& reason) {
    if (!error_.empty()) return;
    error_ = reason;
    std::fprintf(stderr, "%s: %s\n%s\n", who_, reason.c_str(), log_->Dump().c_str());
  }
  const std::string& error() const { return error_; }

  Character* character() const { return engine::FindObjectOfType<Character>(); }
  PlayerHands* hands() const {
    Player* p = engine::FindObjectOfType<Player>();
    return p ? p->hands() : nullptr;
  }

 private:
  const char* who_;
  std::string dir_;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::string error_;
};

}  // namespace bench
