#pragma once
// Typed wrapper over one settings-store entry. The first read loads the value from the store and
// caches it; later reads return the cache (changes other code makes under the same key are not
// seen). A write updates the cache and the store at once but does not mark the wrapper as read:
// the first read after it reloads from the store, which then holds the written value. Nothing here
// flushes the store.
#include <string>
#include <utility>

namespace Quillon::Core {

template <class T>
class PersistentProperty {
 public:
  explicit PersistentProperty(std::string storeKey) : key(std::move(storeKey)), initialized(false), value() {}
  virtual ~PersistentProperty() = default;

  const T& Value() {
    if (!initialized) {
      value = OnRetrieveValue();
      initialized = true;
    }
    return value;
  }
  void SetValue(T newValue) {
    value = std::move(newValue);
    OnSaveValue(value);
  }

  const std::string& Key() const { return key; }
  bool IsInitialized() const { return initialized; }

 protected:
  virtual T OnRetrieveValue() = 0;
  virtual void OnSaveValue(const T& newValue) = 0;

  std::string key;
  bool initialized;
  T value;
};

}  // namespace Quillon::Core
