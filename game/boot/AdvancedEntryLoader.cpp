/*
 * Turns a level index into a scene path and, as a component of the boot scene, loads that scene.
 * The static GetScenePath overloads feed one another: stored progress gives an index, the pipeline
 * gives two scene lists, and the last overload picks from them. Bans are looked up in Remote on
 * every call, so the same index can map to another scene once the remote values change. At run
 * time the fetched notification, the time-out and a missing Remote all lead to Load, which asks
 * the mapping for a path and passes it to SceneManager.
 */
#include "game/boot/AdvancedEntryLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "game/boot/LevelPipelineScriptable.h"
#include "game/leveling/ILevelingManager.h"
#include "game/leveling/LevelingVariablesBase.h"
#include "game/remote/Remote.h"
#include "game/persistent/SettingsKeys.h"

namespace BaseTemplate {

ATELIER_REFLECT(AdvancedEntryLoader) {
  b.Field("_levelVariable", &AdvancedEntryLoader::_levelVariable)
      .Field("_loadOnRemoteFetched", &AdvancedEntryLoader::_loadOnRemoteFetched)
      .Field("_loadOnTimeOut", &AdvancedEntryLoader::_loadOnTimeOut)
      .Field("_maxLoadingDuration", &AdvancedEntryLoader::_maxLoadingDuration)
      .Field("_firstSceneIndex", &AdvancedEntryLoader::_firstSceneIndex);
}

// ---------------------------------------------------------------- level to scene

std::string AdvancedEntryLoader::GetScenePath(const LevelPipelineScriptable* vars) {
  return GetScenePath(vars, BaseTemplate::Leveling::StoredLevelIndex());
}

std::string AdvancedEntryLoader::GetScenePath(const LevelPipelineScriptable* vars, int levelIndex) {
  if (!vars) {
    engine::Log::Error("AdvancedEntryLoader : no level pipeline to map level " + std::to_string(levelIndex) +
                       " to a scene");
    return {};
  }
  return GetScenePath(vars->TutorialScenes, vars->LoopingScenes, levelIndex);
}

std::string AdvancedEntryLoader::GetScenePath(const std::vector<SceneReference>& TutorialScenes,
                                              const std::vector<SceneReference>& LoopingScenes, int lastLevel) {
  // Bans are applied before the sizes are taken, so the index counts only the scenes that remain.
  // With tutorials A, B, C and B banned, T is 2: index 1 gives C and index 2 already gives the
  // first looping scene.
  const std::vector<SceneReference> tutorial = RemoveBannedScenes(TutorialScenes);
  const std::vector<SceneReference> looping = RemoveBannedScenes(LoopingScenes);
  const int T = static_cast<int>(tutorial.size());
  const int L = static_cast<int>(looping.size());
  int index = lastLevel;
  if (index < 0) {
    // A stored progress below 0 has no scene; play the first level rather than index outside the lists.
    engine::Log::Error("AdvancedEntryLoader : level index " + std::to_string(index) + " is negative, loading level 0");
    index = 0;
  }
  const std::string current = std::to_string(index);
  if (index < T) {
    const std::string& path = tutorial[static_cast<size_t>(index)].ScenePath();
    engine::Log::Info("AdvancedEntryLoader : loading tutorial scene , current index :" + current +
                      ", TutorialScenes count : " + std::to_string(T) + ", " + path);
    return path;
  }
  // Has to precede the modulo below, which would divide by zero. Tutorial levels have returned by
  // now, so they work even with no looping scene.
  if (L == 0) {
    engine::Log::Error("AdvancedEntryLoader : no looping scene for level " + current +
                       " (the pipeline's LoopingScenes are empty or all banned)");
    return {};
  }
  // The first pass over the looping list. The modulo below would give the same scene here; the
  // separate branch only changes the log text.
  if (index < T + L) {
    const std::string& path = looping[static_cast<size_t>(index - T)].ScenePath();
    engine::Log::Info("AdvancedEntryLoader : loading Looping scene , current index :" + current +
                      ", LoopingScenes count : " + std::to_string(L) + ", " + path);
    return path;
  }
  // With T = 3 and L = 4, index 7 wraps to the first looping scene and index 9 gives (9 - 3) % 4 =
  // 2, the third.
  const std::string& path = looping[static_cast<size_t>((index - T) % L)].ScenePath();
  engine::Log::Info("AdvancedEntryLoader : loading Looping (With loop) scene , current index :" + current +
                    ", LoopingScenes count : " + std::to_string(L) + ", " + path);
  return path;
}

std::vector<SceneReference> AdvancedEntryLoader::RemoveBannedScenes(const std::vector<SceneReference>& list) {
  std::vector<SceneReference> kept;
  kept.reserve(list.size());
  for (const SceneReference& scene : list)
    if (!IsLevelBanned(scene.ScenePath())) kept.push_back(scene);
  return kept;
}

bool AdvancedEntryLoader::IsLevelBanned(const std::string& path) {
  Remote* remote = Remote::Instance();
  if (!remote) return false;
  const auto& values = remote->RemoteValues();
  auto value = [&values](const char* key) {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  // The added comma keeps the last name of one value apart from the first name of the other. A key
  // that is absent counts as empty text.
  const std::string joined = value(SettingsKeys::kBannedLevel1.key) + "," + value(SettingsKeys::kBannedLevel2.key);
  const std::string name = engine::SceneManager::SceneNameFromPath(path);
  size_t start = 0;
  while (true) {
    const size_t comma = joined.find(',', start);
    const std::string piece = joined.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Whole pieces are compared, exactly and untrimmed, so a ban on "Game 16" does not touch "Game
    // 1".
    if (piece == name) return true;
    if (comma == std::string::npos) return false;
    start = comma + 1;
  }
}

// ---------------------------------------------------------------- framework boot

void AdvancedEntryLoader::Awake() { m_SceneLoadTime = engine::Time::timeAsDouble(); }

void AdvancedEntryLoader::Start() {
  if (!_loadOnRemoteFetched) return;
  Remote* remote = Remote::Instance();
  if (!remote) {
    Load();
    return;
  }
  // Clears any earlier subscription, so a repeated Start leaves a single listener. It also resets
  // m_Remote, hence the assignment comes after it.
  UnsubscribeFromRemote();
  m_Remote = remote;
  // The callback captures this, so it must be removed under the same key before the component goes
  // away; OnDestroy does that.
  remote->OnRemoteFetched.Add(this, [this] { OnRemoteFetched(); });
}

void AdvancedEntryLoader::OnRemoteFetched() {
  engine::Log::Info("Advanced EntryLoader : loading (remote fetched");
  Load();
}

void AdvancedEntryLoader::UnsubscribeFromRemote() {
  // Goes through the remembered Remote, not the current instance, so the removal reaches the
  // object that was subscribed to. A second call finds null and does nothing.
  if (Remote* remote = m_Remote.get()) remote->OnRemoteFetched.Remove(this);
  m_Remote = nullptr;
}

LevelPipelineScriptable* AdvancedEntryLoader::Pipeline() const {
  Leveling::LevelingVariablesBase* vars = _levelVariable.get();
  LevelPipelineScriptable* pipeline = vars ? vars->LevelPipeline.get() : nullptr;
  if (!pipeline)
    engine::Log::Error("Advanced EntryLoader " + gameObject()->name() +
                       ": no level pipeline (_levelVariable is unset or has no LevelPipeline); nothing to load");
  return pipeline;
}

void AdvancedEntryLoader::Load() {
  LevelPipelineScriptable* vars = Pipeline();
  if (!vars) return;
  engine::Log::Info(std::string("Advanced EntryLoader : Load reload : ") + (vars->ReloadSameScene ? "True" : "False"));
  // This mode loads a fixed build index and skips the level mapping.
  if (vars->ReloadSameScene) {
    engine::SceneManager::LoadScene(_firstSceneIndex);
    return;
  }
  const std::string path = GetScenePath(vars);
  engine::Log::Info("Advanced EntryLoader : loading with scene name " + path);
  // Dropped before the scene is requested, so a later fetch cannot start another load.
  UnsubscribeFromRemote();
  // An empty path means the mapping has already logged why.
  if (!path.empty()) engine::SceneManager::LoadScene(path);
}

void AdvancedEntryLoader::FixedUpdate() {
  // Counted from Awake, not from program start: awake at 2 s with a limit of 5, the first fixed
  // step past 7 s calls Load.
  if (_loadOnTimeOut && engine::Time::timeAsDouble() - m_SceneLoadTime > _maxLoadingDuration) Load();
}

void AdvancedEntryLoader::OnDestroy() { UnsubscribeFromRemote(); }

}  // namespace BaseTemplate
