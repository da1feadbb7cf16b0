/*
 * Fills the map of remote strings when the instance awakes. A duplicate destroys its own game
 * object and returns before it is made persistent or gets any values.
 */
#include "game/remote/Remote.h"

#include "engine/core/Reflection.h"
#include "engine/data/SettingsStore.h"
#include "game/persistent/SettingsKeys.h"

namespace BaseTemplate {

ATELIER_REFLECT(Remote) {
  b.Field("_isFetched", &Remote::_isFetched)
      .Field("_keysToFetch", &Remote::_keysToFetch)
      .Field("_initializeGA", &Remote::_initializeGA);
}

void Remote::Awake() {
  Remote* instance = Instance();
  if (instance && instance != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
  _remotes[SettingsKeys::kBannedLevel1.key] = "None";
  _remotes[SettingsKeys::kBannedLevel2.key] = "None";
  // Has to follow the "None" entries: for a key in both places the later write wins.
  if (SettingsKeys::kFetchedOnce.Get() == 1)
    for (const std::string& key : _keysToFetch) _remotes[key] = engine::PlayerPrefs::GetString(key, "");
}

}  // namespace BaseTemplate
