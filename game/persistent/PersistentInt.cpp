/*
 * Connects the property to the store's integer accessors, with defaultValue as the answer for an
 * absent entry.
 */
#include "game/persistent/PersistentInt.h"

#include "engine/data/SettingsStore.h"

namespace Quillon::Core {

int32_t PersistentInt::OnRetrieveValue() { return engine::PlayerPrefs::GetInt(key, defaultValue); }
void PersistentInt::OnSaveValue(const int32_t& newValue) { engine::PlayerPrefs::SetInt(key, newValue); }

}  // namespace Quillon::Core
