#pragma once
// The content folder: the build list, scenes, prefabs, data assets and the files they name, found
// by their path under it ("scenes/Game 16.scene.json"). `--content DIR`, else `<exe dir>/content`.
// Set per engine (after creating it); set with no engine, it is the default of every later engine.
#include <string>

namespace engine::ContentDir {
// <directory of the running program>/content
std::string Default();
const std::string& Current();
void SetCurrent(const std::string& dir);
// The file of a content path ("data/levels.asset.json") inside the current content folder.
std::string File(const std::string& contentPath);
}  // namespace engine::ContentDir
