#include "game/state/CustomGameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/InventoryManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Player.h"

using BaseTemplate::Utils::GameState;

ATELIER_REFLECT(CustomGameManager) {
  b.Field("_forceMeshSelection", &CustomGameManager::_forceMeshSelection)
      .Field("_forceNoTayloring", &CustomGameManager::_forceNoTayloring)
      .Method("DoEndLevel", &CustomGameManager::DoEndLevel)
      .Method("FinishEndLevel", &CustomGameManager::FinishEndLevel);
}

// ---------------------------------------------------------------- life of a level

void CustomGameManager::Awake() {
  GameManager::Awake();
  _player = engine::FindObjectOfType<Player>();
  _environment = engine::FindObjectOfType<EnvironmentView>();
  if (SettingsKeys::kFirstLoad.Get() == 0) {
    SettingsKeys::kFirstLoad.Set(1);
    engine::PlayerPrefs::Save();
    SetCurrency(Currency() + kExtraMoneyAmount);
  }
}

Player* CustomGameManager::player() const { return _player.get(); }

void CustomGameManager::Start() {
  isGameOn = false;
  isGameEnding = false;
  isLoading = false;
  if (Character* character = engine::FindObjectOfType<Character>()) character->StartReal();
  if (EnvironmentView* environment = _environment.get()) environment->SetEnvironment();
  engine::Time::SetTargetFrameRate(60);
  if (isReplayingLevel) {
    // A replay skips the main menu.
    StartRoutine(EnterGameAtEndOfFrame());
  }
  // WAITS FOR CustomMainMenuView: otherwise, every sixth level, the main menu's avatar alert is offered.
  // WAITS FOR AvatarManagerUI: the alert is offered only while not every avatar is unlocked.
  engine::Analytics::Primary().Initialize();
  _interstitialsSetup = engine::PublisherSdk::GetRemoteInt(kInterstitialsSetupRemoteKey, 0);
}

engine::Routine CustomGameManager::EnterGameAtEndOfFrame() {
  co_await engine::EndOfFrame();
  if (GlobalStateManager* states = GSManager()) states->ChangeGameState(GameState::GAME);
}

void CustomGameManager::StartLevel() {
  GameManager::StartLevel();
  if (Character* character = engine::FindObjectOfType<Character>()) character->StartLevel();
  // WAITS FOR CustomAds: the store review is prepared at level indices 1 and 4 (never on a replay),
  // then an interstitial is preloaded.
}

void CustomGameManager::HandleRealLevelStart() {
  // WAITS FOR CustomAds: the ads preload an interstitial here.
}

void CustomGameManager::UnlockGame() { isGameOn = true; }

// Player calls this as it starts the camera back to its end position; it sets isGameEnding when the
// move is over.
void CustomGameManager::EndLevel() { isGameOn = false; }

void CustomGameManager::DoEndScreenshot() { Invoke("DoEndLevel", 0.1f); }

void CustomGameManager::DoEndLevel() {
  // WAITS FOR CustomSuccessView: its EndLevel (feed post, reward, reward display) runs here.
  Invoke("FinishEndLevel", 0.1f);
}

void CustomGameManager::FinishEndLevel() {
  // WAITS FOR CustomAds: the store review prepared at StartLevel is launched here (never on a replay).
  if (isReplayingLevel) SettingsKeys::kReplayedLevels.Set(SettingsKeys::kReplayedLevels.Get() + 1);
  if (GlobalStateManager* states = GSManager()) states->ChangeGameState(GameState::SUCCESS);
}

// ---------------------------------------------------------------- replay

void CustomGameManager::StartSelectedLevel(int32_t p_level) {
  engine::Analytics::Primary().Design("Replay:" + std::to_string(p_level + 1), 1);
  isReplayingLevel = true;
  launchedLevel = p_level;
  // Build index 0 is the boot scene: the level scenes are 1 .. S - 1.
  const int levelScenes = engine::SceneManager::sceneCountInBuildSettings() - 1;
  const int index = (levelScenes > 0 ? p_level % levelScenes : p_level) + 1;
  engine::SceneManager::LoadScene(index);
}

// ---------------------------------------------------------------- rewards

int32_t CustomGameManager::GetLevelReward() { return CurrentLevel() * 10 + 120; }

void CustomGameManager::GiveExtraMoney() { SetCurrency(Currency() + kExtraMoneyAmount); }

// ---------------------------------------------------------------- purchases

void CustomGameManager::BuyItemWithCoin(const ItemObject* item) {
  if (!item) return;
  SetCurrency(Currency() - item->price);
  InventoryManager::UnlockItem(item);
  engine::Analytics::Primary().Resource(engine::ResourceFlow::Sink, kCurrencyEventName,
                                        static_cast<float>(item->price), item->itemType, item->label);
}

void CustomGameManager::FreeItemWithRV(const ItemObject* item) { InventoryManager::UnlockItem(item); }

// ---------------------------------------------------------------- interstitial moments

std::optional<int> CustomGameManager::InterstitialDelayFor(InterstitialMoment moment, int32_t setup) {
  switch (moment) {
    case InterstitialMoment::ItemGroupSwitched:
      if (setup == 0) return -1;
      return std::nullopt;
    case InterstitialMoment::SelectionValidated:
      if (setup == 1) return 20;
      return std::nullopt;
    case InterstitialMoment::GameplayStepEnded:
      return setup == 3 ? 20 : -1;
    case InterstitialMoment::SuccessContinue:
      return setup == 2 ? 20 : -1;
    case InterstitialMoment::BeforeEndCapture:
      return -1;
  }
  return std::nullopt;
}

// WAITS FOR CustomAds: each of these asks the ads for InterstitialRequest(moment); until then no
// interstitial is shown.
bool CustomGameManager::PrepareEndCapture() { return false; }
bool CustomGameManager::LaunchNextLevel() { return false; }
void CustomGameManager::OnAccessorySwitched() {}
void CustomGameManager::OnGameplayEnd() {}
void CustomGameManager::OnValidatedSelection() {}
