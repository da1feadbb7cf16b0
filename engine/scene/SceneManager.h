#pragma once
// Scene manager: the build list (scene paths in build order, index 0 the boot scene), loading by
// build index or path, single or additive, synchronous or asynchronous, unloading, the active scene.
// A scene comes from a registered builder (assembled in code) or from its scene file under the
// content folder (engine/scene/ContentDir.h). The build list is `content/build.json` unless code
// sets one.
//
// A scene is built with awakening suspended and awoken once all its objects exist. A single-mode
// load replaces every open scene except the objects that survive loads (DontDestroyOnLoad); it
// builds the new scene first, so a scene with errors is refused (every error logged, as
// "file: JSON path: message") and the game stays where it was.
//
// A synchronous load asked for during a frame happens at the end of that frame (the caller's code
// finishes first); outside a frame it happens at once. An asynchronous load reports progress over
// frames and activates when ready and allowed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  float progress = 0;          // 0..0.9 while loading, 1 when done
  bool isDone = false;
  bool allowSceneActivation = true;
  bool failed = false;
  Scene* scene = nullptr;      // the loaded scene once done
  Event<AsyncOperation*> completed;
};

// A builder fills a fresh scene with objects; it runs with awakening suspended, and the scene's
// objects are awoken together once it returns.
using SceneBuilder = std::function<void(Scene&)>;

namespace SceneManager {
// Replaces the build list of content/build.json for this engine.
void SetBuildList(std::vector<std::string> scenePaths);
const std::vector<std::string>& buildList();
int sceneCountInBuildSettings();
std::string GetScenePathByBuildIndex(int buildIndex);
int GetBuildIndexByScenePath(const std::string& pathOrName);  // -1 when not in the build list
// A scene's name: its file name without directory and extensions ("scenes/Game 16.scene.json" → "Game 16").
std::string SceneNameFromPath(const std::string& path);

void RegisterBuilder(const std::string& scenePath, SceneBuilder builder);

// False (with an error naming the scene) when the scene is unknown or its file is missing or not
// JSON. Other errors of the file refuse the load when it would happen: they are logged and the game
// stays where it was.
bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
bool LoadScene(const std::string& pathOrName, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& pathOrName, LoadSceneMode mode = LoadSceneMode::Single);
bool UnloadScene(Scene* scene);

// Builds a scene from scene-file text at once (tests, tools): `path` names it in messages and gives
// its name. Null when the text has errors (each logged, nothing kept).
Scene* LoadSceneFromJson(const std::string& text, const std::string& path = "scenes/Snippet.scene.json",
                         LoadSceneMode mode = LoadSceneMode::Additive);

Scene* GetActiveScene();
bool SetActiveScene(Scene* scene);
int sceneCount();
Scene* GetSceneAt(int index);

// Raised after a scene's objects were created and awoken.
Event<Scene*, LoadSceneMode>& sceneLoaded();
}  // namespace SceneManager

}  // namespace engine
