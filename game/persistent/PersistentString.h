/*
 * Binds PersistentProperty to std::string, leaving caching and the order of load and save to the
 * base class.
 */
#pragma once
// A stored string (default empty unless given).
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

class PersistentString : public PersistentProperty<std::string> {
 public:
  explicit PersistentString(std::string storeKey) : PersistentString(std::move(storeKey), std::string()) {}
  PersistentString(std::string storeKey, std::string fallback)
      : PersistentProperty<std::string>(std::move(storeKey)), defaultValue(std::move(fallback)) {}

  // Passed to the store at the first load; a change made after that is not seen by Value().
  std::string defaultValue;

 protected:
  std::string OnRetrieveValue() override;
  void OnSaveValue(const std::string& newValue) override;
};

}  // namespace Quillon::Core
