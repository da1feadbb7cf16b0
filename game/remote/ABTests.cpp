/*
 * Resolves the variant on first use and keeps it in class statics, with the default stored on the
 * device as the fallback for the remote read.
 */
#include "game/remote/ABTests.h"

#include "engine/platform/PublisherSdk.h"
#include "game/persistent/SettingsKeys.h"

int ABTests::GetVariant() {
  if (_currentVariable == -1) _currentVariable = engine::PublisherSdk::GetRemoteInt(Decoration, ABDefault());
  return _currentVariable;
}

int ABTests::ABDefault() {
  if (SettingsKeys::kDefaultAB.Exists()) _defaultAB = SettingsKeys::kDefaultAB.Get();
  return _defaultAB;
}

void ABTests::SetABDefault(int value) {
  SettingsKeys::kDefaultAB.Set(value);
  // Changes only the fallback: a variant already cached in _currentVariable stays.
  _defaultAB = value;
}

const char* ABTests::VariantName(int variant) {
  switch (variant) {
    case 1: return "CityMeta";
    case 2: return "CityMetaDecoration";
    default: return "Control";
  }
}

void ABTests::ResetForNewLaunch() {
  _currentVariable = -1;
  _defaultAB = 0;
}
