#pragma once
// Per-engine state of the data folder: the settings store the game reaches through PlayerPrefs and
// the data directory of the run. Without a current engine the process-wide fallback is used.
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class SettingsStore;

namespace data_internal {

struct DataState {
  SettingsStore* store = nullptr;
  bool storeSet = false;  // SetStore was called (null included): the fallback no longer applies
  std::string dataDir;
  bool dataDirSet = false;
};

class DataModule : public EngineModule {
 public:
  DataState state;
};

// State to read: the current engine's when it has set the value, else the fallback.
DataState& Fallback();
inline DataState* EngineState() {
  Engine* engine = Engine::TryCurrent();
  if (!engine) return nullptr;
  DataModule* m = engine->FindModule<DataModule>();
  return m ? &m->state : nullptr;
}
// State to write: the current engine's (created on first use), else the fallback.
inline DataState& WritableState() {
  Engine* engine = Engine::TryCurrent();
  return engine ? engine->Module<DataModule>().state : Fallback();
}

}  // namespace data_internal
}  // namespace engine
