#pragma once
// A stored record, kept as the JSON text of the engine's JSON utility in one string entry. Records
// have reference semantics here (a shared handle): a missing or empty entry yields the
// defaultValue record itself (null unless given), so changes made to it are only stored once the
// value is written back.
//
//   PersistentObject<CurrencyAmount> amount("Currency-bricks", std::make_shared<CurrencyAmount>());
//   auto a = amount.Value(); a->amount += 5; amount.SetValue(a);
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/data/SettingsStore.h"
#include "game/persistent/PersistentProperty.h"

namespace Quillon::Core {

template <class T>
class PersistentObject : public PersistentProperty<std::shared_ptr<T>> {
  using Base = PersistentProperty<std::shared_ptr<T>>;

 public:
  explicit PersistentObject(std::string storeKey) : PersistentObject(std::move(storeKey), nullptr) {}
  PersistentObject(std::string storeKey, std::shared_ptr<T> fallback)
      : Base(std::move(storeKey)), defaultValue(std::move(fallback)) {}

  std::shared_ptr<T> defaultValue;

 protected:
  std::shared_ptr<T> OnRetrieveValue() override {
    std::string text = engine::PlayerPrefs::GetString(this->key, "");
    if (text.empty()) return defaultValue;
    auto parsed = std::make_shared<T>();
    std::string error;
    if (!engine::JsonUtility::FromJson(text, *parsed, &error)) {
      // A damaged entry must not stop the game: report it and carry on with the default.
      engine::Log::Error("Stored value \"" + this->key + "\" could not be read (" + error + "); using its default");
      return defaultValue;
    }
    return parsed;
  }
  void OnSaveValue(const std::shared_ptr<T>& newValue) override {
    engine::PlayerPrefs::SetString(this->key, newValue ? engine::JsonUtility::ToJson(*newValue) : std::string());
  }
};

}  // namespace Quillon::Core
