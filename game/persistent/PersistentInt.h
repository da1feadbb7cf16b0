#pragma once
// A stored 32-bit integer (default 0 unless given).
#include <cstdint>

#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentInt : public PersistentProperty<int32_t> {
 public:
  explicit PersistentInt(std::string key) : PersistentInt(std::move(key), 0) {}
  PersistentInt(std::string key, int32_t defaultValue)
      : PersistentProperty<int32_t>(std::move(key)), defaultValue(defaultValue) {}

  int32_t defaultValue;

 protected:
  int32_t OnRetrieveValue() override;
  void OnSaveValue(const int32_t& newValue) override;
};

}  // namespace Quillon::Core
