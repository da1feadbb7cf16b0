// The stored level index, read with a check of its range.
#include <string>

#include "engine/core/Log.h"
#include "game/leveling/ILevelingManager.h"
#include "game/persistent/SettingsKeys.h"

namespace BaseTemplate::Leveling {

int StoredLevelIndex() {
  const int stored = SettingsKeys::kLevelId.Get();
  if (stored <= kLastLevelIndex) return stored;
  std::string message = "Stored value \"";
  message += SettingsKeys::kLevelId.key;
  message += "\" = " + std::to_string(stored);
  message += " is beyond the last level index " + std::to_string(kLastLevelIndex) + "; using level index 0";
  engine::Log::Error(message);
  return 0;
}

}  // namespace BaseTemplate::Leveling
