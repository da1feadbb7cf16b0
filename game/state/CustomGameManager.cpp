/*
 * Drives a level scene from its start to its success and carries a replay across the scene load
 * between them. StartSelectedLevel sets the static replay flag and loads a scene, whose own
 * manager reads the flag in Start and goes straight into the game. The end of a level is a chain
 * of delayed calls, from DoEndScreenshot through DoEndLevel to FinishEndLevel, which requests
 * SUCCESS. HandleSuccess then notes the progress that EndReplay puts back. Ads, reviews and
 * purchases hang off these steps, and a scene without CustomAds still plays through.
 */
#include "game/state/CustomGameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsStore.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/PublisherSdk.h"
#include "engine/scene/SceneManager.h"
#include "game/economy/AvatarManagerUI.h"
#include "game/economy/InventoryManager.h"
#include "game/gameplay/Character.h"
#include "game/gameplay/Player.h"
#include "game/screens/CustomMainMenuView.h"
#include "game/screens/CustomSuccessView.h"

using BaseTemplate::Utils::GameState;

// The two method names must match the strings passed to Invoke in DoEndScreenshot and DoEndLevel;
// rename them together.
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
    // The gift and its flag in one transaction: a crash in between neither loses the coins nor
    // gives them twice.
    engine::PlayerPrefs::Transaction([this] {
      SettingsKeys::kFirstLoad.Set(1);
      SetCurrency(engine::Mathf::AddClamped(Currency(), kExtraMoneyAmount));
    });
    engine::PlayerPrefs::Save();
  }
}

Player* CustomGameManager::player() const { return _player.get(); }

void CustomGameManager::Start() {
  // These flags are static and outlive the previous scene, so each level scene clears them here.
  // isReplayingLevel is left alone, because it is how StartSelectedLevel tells this scene to skip
  // the menu.
  isGameOn = false;
  isGameEnding = false;
  isLoading = false;
  if (Character* character = engine::FindObjectOfType<Character>()) character->StartReal();
  if (EnvironmentView* environment = _environment.get()) environment->SetEnvironment();
  engine::Time::SetTargetFrameRate(60);
  if (isReplayingLevel) {
    // A replay skips the main menu.
    StartRoutine(EnterGameAtEndOfFrame());
  } else {
    OfferAvatarAlert();
  }
  engine::Analytics::Primary().Initialize();
  // The setup is 0 until this line runs, so an interstitial moment before it is judged by setup 0.
  _interstitialsSetup = engine::PublisherSdk::GetRemoteInt(kInterstitialsSetupRemoteKey, 0);
}

void CustomGameManager::OfferAvatarAlert() {
  const int32_t level = CurrentLevel();
  // With a frequency of 6, level index 11 passes (11 % 6 = 5) while 12 gives 0 and returns.
  if (level <= 0 || level % kAvatarPopupAlertFrequency != kAvatarPopupAlertFrequency - 1) return;
  // The mark only moves upwards: after an alert at index 11, neither a restart of 11 nor a return
  // to 5 shows it again.
  if (SettingsKeys::kAvatarPopupAlertLastLevel.Get() >= level) return;
  CustomMainMenuView* menu = CustomMainMenuView::Find();
  AvatarManagerUI* avatars = menu ? menu->avatarManager() : nullptr;
  if (!menu || !avatars || avatars->AreAllItemsUnlocked()) return;
  menu->DisplayAvatarAlert();
  // Recorded only once the alert has been displayed, so a start without a menu leaves this level's
  // alert open for a later start.
  SettingsKeys::kAvatarPopupAlertLastLevel.Set(level);
}

engine::Routine CustomGameManager::EnterGameAtEndOfFrame() {
  co_await engine::EndOfFrame();
  // The state manager is looked up after the wait rather than before it, so the routine holds no
  // pointer across the frame.
  if (GlobalStateManager* states = GSManager()) states->ChangeGameState(GameState::GAME);
}

void CustomGameManager::StartLevel() {
  GameManager::StartLevel();
  if (Character* character = engine::FindObjectOfType<Character>()) character->StartLevel();
  CustomAds* ads = CustomAds::Instance();
  if (!ads) return;
  // The store review is prepared on the second and fifth levels, launched at their end.
  if (!isReplayingLevel && (CurrentLevel() == 1 || CurrentLevel() == 4)) {
    ads->DoRequestReview();
    // Remembers that a review was prepared, so that FinishEndLevel launches none without its
    // preparation. The levels tested above are zero-based indices.
    _isRatingAvailable = true;
  }
  ads->LoadInterstitial();
}

void CustomGameManager::HandleRealLevelStart() {
  if (CustomAds* ads = CustomAds::Instance()) ads->LoadInterstitial();
}

void CustomGameManager::UnlockGame() { isGameOn = true; }

// Player calls this as it starts the camera back to its end position; it sets isGameEnding when the
// move is over.
void CustomGameManager::EndLevel() { isGameOn = false; }

void CustomGameManager::DoEndScreenshot() { Invoke("DoEndLevel", 0.1f); }

void CustomGameManager::DoEndLevel() {
  // The success screen's end of the level: the photo and its post, the reward and its display.
  if (auto* view = engine::FindObjectOfType<CustomSuccessView>()) view->EndLevel();
  // Scheduled even when the scene has no success screen, so the level still reaches SUCCESS.
  Invoke("FinishEndLevel", 0.1f);
}

void CustomGameManager::FinishEndLevel() {
  CustomAds* ads = CustomAds::Instance();
  if (ads && !isReplayingLevel && _isRatingAvailable) {
    ads->DoLaunchReview();
    // Cleared after the launch, so a second call in the same scene does not launch the review
    // again.
    _isRatingAvailable = false;
  }
  // Counted before the state change, while the replay flag is still set; EndReplay clears that
  // flag later.
  if (isReplayingLevel) SettingsKeys::kReplayedLevels.Set(SettingsKeys::kReplayedLevels.Get() + 1);
  if (GlobalStateManager* states = GSManager()) states->ChangeGameState(GameState::SUCCESS);
}

void CustomGameManager::HandleSuccess() {
  // Must precede the base call, which moves the level on. In a replay with stored level 7, 7 is
  // noted here, the success makes it 8, and EndReplay restores 7.
  _levelBeforeSuccess = CurrentLevel();
  GameManager::HandleSuccess();
}

// ---------------------------------------------------------------- replay

void CustomGameManager::StartSelectedLevel(int32_t p_level) {
  engine::Analytics::Primary().Design("Replay:" + std::to_string(p_level + 1), 1);
  // Both statics are set before the load, because the next scene's manager reads the flag in its
  // Start.
  isReplayingLevel = true;
  launchedLevel = p_level;
  // Build index 0 is the boot scene: the level scenes are 1 .. S - 1.
  const int levelScenes = engine::SceneManager::sceneCountInBuildSettings() - 1;
  // Levels beyond the number of level scenes wrap round. With 11 scenes in the build, 10 are level
  // scenes, so level index 23 gives 23 % 10 + 1 = 4. The check on levelScenes avoids a division by
  // zero when the build holds only the boot scene.
  const int index = (levelScenes > 0 ? p_level % levelScenes : p_level) + 1;
  engine::Log::Info("Replay of level " + std::to_string(p_level + 1) + ": " + engine::SceneManager::GetScenePathByBuildIndex(index));
  engine::SceneManager::LoadScene(index);
}

// The success took the level one on (or, for a bonus or gallery level, left it): the progress
// before it is put back, so a replay never changes it.
void CustomGameManager::EndReplay() {
  if (!isReplayingLevel) return;
  // The noted level belongs to this instance, so EndReplay has to run on the manager that handled
  // the success, before the next scene loads. It is empty when the replay never reached success,
  // and then there is nothing to restore.
  if (_levelBeforeSuccess && CurrentLevel() != *_levelBeforeSuccess) SetCurrentLevel(*_levelBeforeSuccess);
  isReplayingLevel = false;
}

// ---------------------------------------------------------------- rewards

int32_t CustomGameManager::GetLevelReward() {
  // Widened to 64 bits before the multiplication, so a huge level index is clamped instead of
  // overflowing. Level index 7 gives 7 * 10 + 120 = 190.
  return engine::Mathf::ClampToInt32(static_cast<int64_t>(CurrentLevel()) * 10 + 120);
}

void CustomGameManager::GiveExtraMoney() { SetCurrency(engine::Mathf::AddClamped(Currency(), kExtraMoneyAmount)); }

// ---------------------------------------------------------------- purchases

void CustomGameManager::BuyItemWithCoin(const ItemObject* item) {
  if (!item) return;
  // The coins and the item in one transaction: a crash in between neither takes the coins without
  // the item nor gives the item for nothing.
  engine::PlayerPrefs::Transaction([&] {
    SetCurrency(engine::Mathf::SubtractClamped(Currency(), item->price));
    InventoryManager::UnlockItem(item);
  });
  // Sent after the transaction, so the analytics call is no part of the stored purchase.
  engine::Analytics::Primary().Resource(engine::ResourceFlow::Sink, kCurrencyEventName,
                                        static_cast<float>(item->price), item->itemType, item->label);
}

// Unlike a coin purchase, this touches no currency and sends no resource event.
void CustomGameManager::FreeItemWithRV(const ItemObject* item) { InventoryManager::UnlockItem(item); }

// ---------------------------------------------------------------- interstitial moments

std::optional<int> CustomGameManager::InterstitialDelayFor(InterstitialMoment moment, int32_t setup) {
  // An empty result means no request at all, while -1 is a real request. Setup 0 allows the item
  // group switch, setup 1 allows the validated selection with 20 seconds, setup 2 puts 20 seconds
  // on the success continue and setup 3 on the end of a gameplay step. The capture moment is -1 in
  // every setup.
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

bool CustomGameManager::ShowInterstitialAt(InterstitialMoment moment) {
  const std::optional<int> delay = InterstitialRequest(moment);
  CustomAds* ads = CustomAds::Instance();
  // Tests whether a delay is present, not its value, so -1 still goes through. The ads are asked
  // only when the moment is allowed and the scene has a CustomAds.
  return delay && ads && ads->ShowInterstitial(*delay);
}

// The first two of these five entry points hand the result to their caller; the other three drop
// it, so their callers cannot tell whether an ad was shown.
bool CustomGameManager::PrepareEndCapture() { return ShowInterstitialAt(InterstitialMoment::BeforeEndCapture); }
bool CustomGameManager::LaunchNextLevel() { return ShowInterstitialAt(InterstitialMoment::SuccessContinue); }
void CustomGameManager::OnAccessorySwitched() { ShowInterstitialAt(InterstitialMoment::ItemGroupSwitched); }
void CustomGameManager::OnGameplayEnd() { ShowInterstitialAt(InterstitialMoment::GameplayStepEnded); }
void CustomGameManager::OnValidatedSelection() { ShowInterstitialAt(InterstitialMoment::SelectionValidated); }

// ---------------------------------------------------------------- rewarded videos

bool CustomGameManager::AskRV(CustomAds::RVType type, const char* operation) {
  CustomAds* ads = CustomAds::Instance();
  if (!ads) {
    // The operation name serves this message alone; the video type is what reaches CustomAds.
    engine::Log::Error(std::string("CustomGameManager.") + operation +
                       ": the level scene has no CustomAds (add the Ads object of the level spine prefab)");
    return false;
  }
  return ads->ShowRV(type);
}

// Each of these entry points passes a type of its own, so the place that asked stays
// distinguishable after the request. Keep the name string equal to the method's name, or the error
// log will point to the wrong caller.
bool CustomGameManager::AskExtraReward() { return AskRV(CustomAds::RVType::SUCCESS, "AskExtraReward"); }
bool CustomGameManager::AskExtraMoneyFromCurrency() {
  return AskRV(CustomAds::RVType::PLUS_EXTRA_MONEY, "AskExtraMoneyFromCurrency");
}
bool CustomGameManager::AskExtraMoneyFromShop() {
  return AskRV(CustomAds::RVType::SHOP_EXTRA_MONEY, "AskExtraMoneyFromShop");
}
bool CustomGameManager::AskExtraMoneyFromInGameShop() {
  return AskRV(CustomAds::RVType::INGAME_SHOP_EXTRA_MONEY, "AskExtraMoneyFromInGameShop");
}
bool CustomGameManager::AskGift() { return AskRV(CustomAds::RVType::GIFT, "AskGift"); }
bool CustomGameManager::AskFreeItemFromShop() {
  return AskRV(CustomAds::RVType::SHOP_FREE_ACCESSORY, "AskFreeItemFromShop");
}
bool CustomGameManager::AskFreeItemFromInGameShop() {
  return AskRV(CustomAds::RVType::INGAME_SHOP_FREE_ACCESSORY, "AskFreeItemFromInGameShop");
}
bool CustomGameManager::AskFreePoseFromInGame() {
  return AskRV(CustomAds::RVType::INGAME_FREE_POSE, "AskFreePoseFromInGame");
}
bool CustomGameManager::AskFreeAvatar() { return AskRV(CustomAds::RVType::FREE_AVATAR, "AskFreeAvatar"); }
