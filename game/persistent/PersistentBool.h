#pragma once
// A stored bool, kept as an integer entry 1 / 0 (default false unless given).
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentBool : public PersistentProperty<bool> {
 public:
  explicit PersistentBool(std::string storeKey) : PersistentBool(std::move(storeKey), false) {}
  PersistentBool(std::string storeKey, bool fallback)
      : PersistentProperty<bool>(std::move(storeKey)), defaultValue(fallback) {}

  bool defaultValue;

 protected:
  bool OnRetrieveValue() override;
  void OnSaveValue(const bool& newValue) override;
};

}  // namespace Quillon::Core
