#pragma once
// The A/B variant of the meta layer: read once per process from the remote value "Decoration",
// defaulting to the forced variant stored on the device ("DefaultAB", developer options).
//   0 "Control": no meta layer; 1 "CityMeta": meta rooms; 2 "CityMetaDecoration": rooms with decoration.
#include <string>

class ABTests {
 public:
  static constexpr const char* NoTouchISKey = "NoTouchIS";
  static constexpr const char* InterstitialsSetup = "InterstitialsSetup";
  static constexpr const char* Meta = "NewMeta";
  static constexpr const char* Decoration = "Decoration";

  // First call reads the remote value; later calls return it for the rest of the process.
  static int GetVariant();
  // The stored "DefaultAB" when present (cached), else the cached value (0 at start).
  static int ABDefault();
  static void SetABDefault(int value);

  static bool IsCityMeta() { return GetVariant() == 1; }
  static bool IsMetaDecoration() { return GetVariant() == 2; }
  static bool IsAnyMetaActive() {
    int v = GetVariant();
    return v == 1 || v == 2;
  }
  // The variant's name as sent to analytics.
  static const char* VariantName(int variant);

  // The cache belongs to one process; a test that plays a fresh launch starts from scratch.
  static void ResetForNewLaunch();

 private:
  static inline int _currentVariable = -1;
  static inline int _defaultAB = 0;
};
