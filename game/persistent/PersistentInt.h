/*
 * Binds PersistentProperty to int32_t; the base class decides when the store is read or written.
 */
#pragma once
// A stored 32-bit integer (default 0 unless given).
#include <cstdint>

#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentInt : public PersistentProperty<int32_t> {
 public:
  explicit PersistentInt(std::string storeKey) : PersistentInt(std::move(storeKey), 0) {}
  PersistentInt(std::string storeKey, int32_t fallback)
      : PersistentProperty<int32_t>(std::move(storeKey)), defaultValue(fallback) {}

  // Has to be set before the first Value() call, because the loaded result is cached.
  int32_t defaultValue;

 protected:
  int32_t OnRetrieveValue() override;
  void OnSaveValue(const int32_t& newValue) override;
};

}  // namespace Quillon::Core
