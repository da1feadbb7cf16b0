#pragma once
// A stored string (default empty unless given).
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentString : public PersistentProperty<std::string> {
 public:
  explicit PersistentString(std::string key) : PersistentString(std::move(key), std::string()) {}
  PersistentString(std::string key, std::string defaultValue)
      : PersistentProperty<std::string>(std::move(key)), defaultValue(std::move(defaultValue)) {}

  std::string defaultValue;

 protected:
  std::string OnRetrieveValue() override;
  void OnSaveValue(const std::string& newValue) override;
};

}  // namespace Quillon::Core
