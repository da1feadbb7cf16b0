#pragma once
// A stored bool, kept as an integer entry 1 / 0 (default false unless given).
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentBool : public PersistentProperty<bool> {
 public:
  explicit PersistentBool(std::string key) : PersistentBool(std::move(key), false) {}
  PersistentBool(std::string key, bool defaultValue)
      : PersistentProperty<bool>(std::move(key)), defaultValue(defaultValue) {}

  bool defaultValue;

 protected:
  bool OnRetrieveValue() override;
  void OnSaveValue(const bool& newValue) override;
};

}  // namespace Quillon::Core
