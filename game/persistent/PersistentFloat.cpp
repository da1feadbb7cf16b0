/*
 * Connects the property to the store's float accessors, with defaultValue as the answer for an
 * absent entry.
 */
#include "game/persistent/PersistentFloat.h"

#include "engine/data/SettingsStore.h"

namespace Quillon::Core {

float PersistentFloat::OnRetrieveValue() { return engine::PlayerPrefs::GetFloat(key, defaultValue); }
void PersistentFloat::OnSaveValue(const float& newValue) { engine::PlayerPrefs::SetFloat(key, newValue); }

}  // namespace Quillon::Core
