#pragma once
// The game's own level flow on top of GameManager: the welcome gift, the scene start (environment,
// replay straight into GAME), the end of a level (screenshot → success screen → SUCCESS), replays
// of older levels from the photo feed, rewards, and the moments at which interstitials may show.
// One per level scene; reached as GameManager::Instance().
//
// The process-wide flags survive scene loads:
//   isGameOn          end of the level intro → all objectives done (gates touch input)
//   isGameEnding      end-of-level camera move done → next level scene starts
//   isReplayingLevel  StartSelectedLevel → success screen continue of the replayed level
//
// Coin purchases spend Currency and unlock the item in the inventory. The rewarded-video entry
// points ask the scene's CustomAds for a video of their type; the grant comes later through
// CustomAds::OnRewardValidated.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/views/EnvironmentView.h"
#include "game/state/GameManager.h"
#include "game/state/InterstitialMoment.h"
#include "game/persistent/SettingsKeys.h"
#include "game/services/CustomAds.h"

class ItemObject;
class Player;

class CustomGameManager : public GameManager {
  ATELIER_OBJECT(CustomGameManager, GameManager)
 public:
  static constexpr const char* kFirstLoad = SettingsKeys::kFirstLoad.key;
  static constexpr const char* kNickname = SettingsKeys::kNickname.key;
  static constexpr const char* kReplayedLevels = SettingsKeys::kReplayedLevels.key;
  static constexpr float kExtraRewardMultiplier = 3.0f;
  static constexpr int32_t kExtraMoneyAmount = 200;
  static constexpr int32_t kMoneyOnEndLevel = 100;  // declared for the screens; the level reward does not use it
  static constexpr const char* kAvatarPopupAlertLastLevel = SettingsKeys::kAvatarPopupAlertLastLevel.key;
  static constexpr int32_t kAvatarPopupAlertFrequency = 6;
  // The currency name of the analytics resource events of coin purchases.
  static constexpr const char* kCurrencyEventName = "Currency";
  // Remote value (publisher SDK) choosing the interstitial moments.
  static constexpr const char* kInterstitialsSetupRemoteKey = "InterstitialsSetup";

  static inline bool isGameOn = false;
  static inline bool isGameEnding = false;
  static inline bool isReplayingLevel = false;
  static inline int32_t launchedLevel = 0;  // the level index being replayed
  static inline bool isLoading = false;

  void Awake() override;
  void Start() override;
  void StartLevel() override;
  // Notes the stored progress before the success moves it on (a replay gives it back).
  void HandleSuccess() override;

  // Replays an older level (a photo feed post): loads its scene; the stored progress is untouched.
  void StartSelectedLevel(int32_t p_level);
  // The success screen's continue: after a replay, the stored progress goes back to what it was
  // before the replay's success and the replay ends. Nothing otherwise.
  void EndReplay();
  // Level intro started / ended.
  void HandleRealLevelStart();
  void UnlockGame();
  // All objectives done.
  using GameManager::EndLevel;
  void EndLevel();
  // The end screenshot was taken: the success screen after 0.1 s ("DoEndLevel"), SUCCESS 0.1 s
  // later ("FinishEndLevel").
  void DoEndScreenshot();
  void DoEndLevel();
  void FinishEndLevel();

  // CurrentLevel × 10 + 120, read before the success increments the level.
  int32_t GetLevelReward();
  // Currency += kExtraMoneyAmount.
  void GiveExtraMoney();
  // Coin purchases, one operation under three names (accessory, colour and avatar cells; the
  // shop; pose cells): Currency -= price, the item unlocked, and a resource sink of "Currency"
  // with the price, the item's type and label. The caller makes sure beforehand that the player
  // can pay; nothing clamps.
  void BuyItemWithCoin(const ItemObject* item);
  void BuyItemWithCoinFromShop(const ItemObject* item) { BuyItemWithCoin(item); }
  void BuyPoseWithCoin(const ItemObject* item) { BuyItemWithCoin(item); }
  // Unlocks granted by rewarded videos (their handlers call these): the item only.
  void FreeItemWithRV(const ItemObject* item);
  void FreeItemWithRVFromShop(const ItemObject* item) { FreeItemWithRV(item); }
  void FreeItemWithRVFromInGameShop(const ItemObject* item) { FreeItemWithRV(item); }
  void BuyItemWithRV(const ItemObject* item) { FreeItemWithRV(item); }
  void FreePoseWithRVFromInGame(const ItemObject* item) { FreeItemWithRV(item); }

  // Rewarded videos; each returns whether a video is shown (false when none is available).
  bool AskExtraReward();
  bool AskExtraMoneyFromCurrency();
  bool AskExtraMoneyFromShop();
  bool AskExtraMoneyFromInGameShop();
  bool AskGift();
  bool AskFreeItemFromShop();
  bool AskFreeItemFromInGameShop();
  bool AskFreePoseFromInGame();
  bool AskFreeAvatar();

  // Interstitial moments; each returns whether an interstitial was shown.
  bool PrepareEndCapture();
  bool LaunchNextLevel();
  void OnAccessorySwitched();
  void OnGameplayEnd();
  void OnValidatedSelection();
  // The minimum seconds since the previous interstitial to ask for at this moment (-1 = the remote
  // timer), or nothing when this setup shows none then.
  static std::optional<int> InterstitialDelayFor(InterstitialMoment moment, int32_t setup);
  std::optional<int> InterstitialRequest(InterstitialMoment moment) const {
    return InterstitialDelayFor(moment, _interstitialsSetup);
  }
  int32_t InterstitialsSetup() const { return _interstitialsSetup; }
  void SetInterstitialsSetup(int32_t setup) { _interstitialsSetup = setup; }
  bool IsRatingAvailable() const { return _isRatingAvailable; }
  // The scene's Player, found at creation (null when the scene has none).
  Player* player() const;

  // Designer fields (no behaviour).
  bool _forceMeshSelection = false;
  bool _forceNoTayloring = false;

 private:
  engine::Routine EnterGameAtEndOfFrame();
  // Every sixth level (indices 5, 11 …), once per level index, while an avatar is still locked:
  // the main menu's avatar alert.
  void OfferAvatarAlert();
  bool AskRV(CustomAds::RVType type, const char* operation);
  bool ShowInterstitialAt(InterstitialMoment moment);

  engine::Ref<Player> _player;
  engine::Ref<EnvironmentView> _environment;
  bool _isRatingAvailable = false;  // a store review was prepared this level
  std::optional<int32_t> _levelBeforeSuccess;
  int32_t _interstitialsSetup = 0;
};
