/*
 * Keeps the flag as an integer entry and reads back anything other than 0 as true.
 */
#include "game/persistent/PersistentBool.h"

#include "engine/data/SettingsStore.h"

namespace Quillon::Core {

bool PersistentBool::OnRetrieveValue() { return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) != 0; }
void PersistentBool::OnSaveValue(const bool& newValue) { engine::PlayerPrefs::SetInt(key, newValue ? 1 : 0); }

}  // namespace Quillon::Core
