#pragma once
// The daily bonus panel of the main menu: once a calendar day it offers 200 coins, or 600 after a
// rewarded video. At the start of the scene it compares the local day of the engine clock with the
// day stored under "DailyReward" (yyyymmdd): the very first start only stores the day; a later day
// shows the panel and stores it; the same day, or a day before the stored one (a clock set back),
// shows nothing and writes nothing.
//
// A claim credits the coins at once (a scene change cannot lose them; the coin counters count up
// to show them) with a coin burst, and the panel closes 2.5 s later. The video button is usable
// while ads are active and a video is available; otherwise a spinner turns in its place. A video
// that is not completed pays the plain 200; a video that cannot be shown leaves both claims open.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/persistent/SettingsKeys.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine
class CoinsTranslateAnim;

class DailyBonus : public engine::Component {
  ATELIER_OBJECT(DailyBonus, engine::Component)
 public:
  static constexpr const char* kDailyRewardText = SettingsKeys::kDailyReward.key;
  static constexpr int32_t kDailyRewardMoneyAmount = 200;
  static constexpr float kDailyRewardMultiplier = 3.0f;
  static constexpr int kPlainBurstCoins = 60;
  static constexpr int kBonusBurstCoins = 30;
  static constexpr float kCloseDelay = 2.5f;         // seconds from a claim to the panel off
  static constexpr float kSpinnerDegreesPerSecond = -180.0f;

  // What the start found.
  enum class Check { FirstStart, NewDay, SameDay, ClockBehind };
  // The start's decision for the stored day `stored` (0 = never) and the day `today` (yyyymmdd).
  static Check Decide(int32_t stored, int32_t today);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // Bound to the buttons.
  void ClaimDailyReward();
  void ClaimDailyRewardWithBonus();
  // Credits _reward to Currency (at the claim).
  void IncreaseCoinAmount();
  // Timed step: the panel off.
  void Close();

  // The video button usable (with its icon) or the spinner in its place.
  void SetVideoUsable(bool usable);

  bool shown() const;
  bool locked() const { return _locked; }
  int32_t reward() const { return _reward; }

  // Designer fields.
  engine::Ref<engine::Button> _extraButton;
  engine::Ref<engine::GameObject> _loadingWheel;
  engine::Ref<engine::GameObject> _rvIcon;
  engine::Ref<CoinsTranslateAnim> _rewardAnim;
  engine::Ref<CoinsTranslateAnim> _extraRewardAnim;

 private:
  void CheckDay();
  void Claim(CoinsTranslateAnim* burst, int coins);

  int32_t _reward = 0;
  bool _locked = false;
  bool _waitingVideo = false;  // the bonus video was asked for and has not ended
  engine::Ref<engine::CanvasGroup> _group;
};
