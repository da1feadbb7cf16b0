#pragma once
// The developer options of the remote configuration and A/B tests, as commands of the developer
// console (development builds only): the interstitial setups, the mid-level interstitial modes and
// the forced A/B variants, a rewarded video on request, the level won or failed at once, and the
// authoring capture tools.

// Registers every option with the developer console; does nothing in a release build.
void RegisterDeveloperOptions();
