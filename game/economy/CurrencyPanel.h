#pragma once
// A coin counter: shows the game manager's coins, counting towards a new amount over about twenty
// frames (CoinCounter). CoinTranslationTarget is where coin bursts aim.
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CoinCounter.h"

class CurrencyPanel : public CoinCounter {
  ATELIER_OBJECT(CurrencyPanel, CoinCounter)
 public:
  void Update() override { Count(animDuration, true); }

  // Designer fields.
  engine::Ref<engine::RectTransform> CoinTranslationTarget;
  float animDuration = 1;  // divisor of a count's step
};
