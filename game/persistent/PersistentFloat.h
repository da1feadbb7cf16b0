#pragma once
// A stored 32-bit float (default 0 unless given).
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentFloat : public PersistentProperty<float> {
 public:
  explicit PersistentFloat(std::string key) : PersistentFloat(std::move(key), 0.0f) {}
  PersistentFloat(std::string key, float defaultValue)
      : PersistentProperty<float>(std::move(key)), defaultValue(defaultValue) {}

  float defaultValue;

 protected:
  float OnRetrieveValue() override;
  void OnSaveValue(const float& newValue) override;
};

}  // namespace Quillon::Core
