/*
 * Binds PersistentProperty to float; the base class does the caching and calls the overrides.
 */
#pragma once
// A stored 32-bit float (default 0 unless given).
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentFloat : public PersistentProperty<float> {
 public:
  explicit PersistentFloat(std::string storeKey) : PersistentFloat(std::move(storeKey), 0.0f) {}
  PersistentFloat(std::string storeKey, float fallback)
      : PersistentProperty<float>(std::move(storeKey)), defaultValue(fallback) {}

  // Used at the first load only; changing it later does not alter the cached value.
  float defaultValue;

 protected:
  float OnRetrieveValue() override;
  void OnSaveValue(const float& newValue) override;
};

}  // namespace Quillon::Core
