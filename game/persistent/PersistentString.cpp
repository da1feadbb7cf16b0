/*
 * Connects the property to the store's string accessors, with defaultValue handed over for an
 * entry that is absent.
 */
#include "game/persistent/PersistentString.h"

#include "engine/data/SettingsStore.h"

namespace Quillon::Core {

std::string PersistentString::OnRetrieveValue() { return engine::PlayerPrefs::GetString(key, defaultValue); }
void PersistentString::OnSaveValue(const std::string& newValue) { engine::PlayerPrefs::SetString(key, newValue); }

}  // namespace Quillon::Core
