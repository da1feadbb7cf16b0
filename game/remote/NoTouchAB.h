#pragma once
// The no-touch interstitial experiment: once started, an interstitial is attempted after every
// `_noTouchABValue` seconds without a touch, and half that time after an attempt that found no ad
// ready.
#include "engine/core/Component.h"

class NoTouchAB : public engine::Component {
  ATELIER_OBJECT(NoTouchAB, engine::Component)
 public:
  static constexpr const char* NoTouchTimer = "NoTouchTimer";

  void Update() override;

  // Bound to a designer event: starts the experiment with 7 s.
  void StartTesting();
  void ResetTimer() { _noTouchTimer = 0; }

  bool FeatureEnabled() const { return _featureEnabled; }
  bool AllDisabled() const { return _allDisabled; }
  float NoTouchSeconds() const { return _noTouchABValue; }
  float timer() const { return _noTouchTimer; }
  int attempts() const { return _attempts; }

  bool _featureEnabled = false;
  bool _allDisabled = false;
  int _noTouchSeconds = 0;
  float _time = 0;
  bool _initialized = false;
  float _noTouchTimer = 0;
  float _noTouchABValue = 0;
  bool _startTesting = false;

 private:
  void ShowInterstitial();
  int _attempts = 0;
};
