#pragma once
// A coin burst on the interface: copies of a coin scatter around this object, then fly one a
// frame to a target rectangle and vanish when they arrive, each optionally adding coins as it goes.
// At most kMaxCoins coins per burst. The list of coins is never emptied: a later burst's coins come
// after the earlier ones and fly longer (TranslateMinDuration + index × 0.01 s scaled by the time
// scale), and coins of earlier bursts still flying fly again. Without AddCoinOnDestroy the burst
// is only visual and its caller credits the coins.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"

class CoinsTranslateAnim : public engine::Component {
  ATELIER_OBJECT(CoinsTranslateAnim, engine::Component)
 public:
  static constexpr int kMaxCoins = 25;
  static constexpr float kFlightStepPerIndex = 0.01f;  // seconds a place further in the list adds

  // Nothing when the object is not active in the hierarchy.
  void PlayAnim(int amount);
  // How long the coin at `index` of the list flies.
  float FlightDuration(int index) const;

  void Awake() override;

  // Designer fields.
  engine::Ref<engine::GameObject> _coinImage;  // the template coin
  engine::Ref<engine::RectTransform> _endPos;  // where the coins go
  engine::Ref<engine::RectTransform> _endTargetPos;  // put on _endPos; its anchored position is the goal
  float ScatteringDuration = 0.3f;
  float TranslateMinDuration = 0.3f;
  bool AddCoinOnDestroy = false;
  int CurrencyPerCoin = 5;
  int RandomSpawnDistance = 150;  // scatter radius, canvas units

  // Every coin spawned by this burst, in spawn order (destroyed ones read null).
  std::vector<engine::Ref<engine::RectTransform>> rectTransforms;

 private:
  engine::Routine Fly();
  engine::Routine RemoveAfter(engine::Ref<engine::RectTransform> coin, float seconds);
  int Offset();

  engine::RandomState rdm;
};
