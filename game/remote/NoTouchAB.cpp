/*
 * Counts the seconds without input in Update and attempts an interstitial at the threshold.
 * Nothing is counted until StartTesting sets both the threshold and the flag.
 */
#include "game/remote/NoTouchAB.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/services/CustomAds.h"

ATELIER_REFLECT(NoTouchAB) {
  b.Field("_featureEnabled", &NoTouchAB::_featureEnabled)
      .Field("_allDisabled", &NoTouchAB::_allDisabled)
      .Field("_noTouchSeconds", &NoTouchAB::_noTouchSeconds)
      .Field("_noTouchABValue", &NoTouchAB::_noTouchABValue)
      .Method("StartTesting", &NoTouchAB::StartTesting)
      .Method("ResetTimer", &NoTouchAB::ResetTimer);
}

void NoTouchAB::StartTesting() {
  _noTouchABValue = 7;
  _startTesting = true;
}

void NoTouchAB::Update() {
  // Before the start the threshold is 0 by default, which the comparison below would meet on every
  // frame.
  if (!_startTesting) return;
  if (engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0)) _noTouchTimer = 0;
  _noTouchTimer += engine::Time::deltaTime();
  if (_noTouchTimer >= _noTouchABValue) ShowInterstitial();
}

void NoTouchAB::ShowInterstitial() {
  _noTouchTimer = 0;
  ++_attempts;
  // With none ready the ads load one and the next attempt comes after half the time.
  CustomAds* ads = CustomAds::Instance();
  // With a threshold of 7 the timer restarts at 3.5, leaving 3.5 s to go.
  if (!ads || !ads->ForceShowInterstitial()) _noTouchTimer = _noTouchABValue * 0.5f;
}
