#pragma once
// The game's coin counter (main menu, level, shop): the counting label of CoinCounter, plus the
// extra-money panel that its "+" button opens, where a rewarded video pays 200 coins with a burst.
// OnPopupActivity tells the level's character when the panel opens or closes over it.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinCounter.h"
#include "game/economy/CoinsTranslateAnim.h"

class CustomCurrencyPanel : public CoinCounter {
  ATELIER_OBJECT(CustomCurrencyPanel, CoinCounter)
 public:
  static constexpr int kRewardCoins = 20;            // coins of the reward burst
  static constexpr float kCreditDelay = 0.5f;        // seconds from the burst to the credit
  static constexpr float kEarnedLabelSeconds = 3.0f;  // the "earned" label shows this long

  static inline engine::Event<bool> OnPopupActivity;  // true: the panel opened

  void Update() override { Count(_animDuration, false); }
  void OnEnable() override;
  void OnDisable() override;

  // Bound to the controls.
  void ShowExtraMoneyPanel();
  void CloseExtraMoneyPanel();
  void AskExtraMoney();
  // The extra-money video was watched: while the panel is open, the earned label, a burst, the
  // coins after kCreditDelay and the video button back after kEarnedLabelSeconds.
  void OnExtraMoneyRewarded();
  // Timed steps: +200 coins; the earned label away and the video button back.
  void IncreaseCoinAmount();
  void HideExtraMoneyEarned();

  // Designer fields.
  engine::Ref<engine::RectTransform> _coinTranslationTarget;
  float _animDuration = 1;
  engine::Ref<engine::GameObject> _extraMoneyButton;
  engine::Ref<engine::GameObject> _extraMoneyPanel;
  engine::Ref<engine::GameObject> _extraMoneyRVButton;
  engine::Ref<engine::GameObject> _extraMoneyEarned;
  engine::Ref<CoinsTranslateAnim> _rewardAnim;
};
