#pragma once
// The moments of a level at which an interstitial may be asked for.
enum class InterstitialMoment {
  ItemGroupSwitched,   // OnAccessorySwitched
  SelectionValidated,  // OnValidatedSelection
  GameplayStepEnded,   // OnGameplayEnd: a step other than the last
  SuccessContinue,     // LaunchNextLevel
  BeforeEndCapture,    // PrepareEndCapture
};
