#pragma once
// The content folder: the build list, scenes, prefabs, data assets and the files they name, found
// by their path under it ("scenes/Game 16.scene.json"). `--content DIR`, else `<exe dir>/content`,
// the folder the build assembles: a copy of the source content/ plus the generated files.
// Set per engine (after creating it); set with no engine, it is the default of every later engine.
//
// The generated files (under meshes/, sprites/ and sounds/) are never in the source folder: a folder that
// lacks one uses the assembled folder's, so the source content/ runs and validates as it is. Only
// those folders stand in; a scene, prefab or asset missing from the folder stays missing.
#include <string>

namespace engine::ContentDir {
// <directory of the running program>/content
std::string Default();
const std::string& Current();
void SetCurrent(const std::string& dir);
// Where generated files missing from the current folder come from: Default() unless set.
const std::string& Assembled();
void SetAssembled(const std::string& dir);
// Whether a content path is one the build generates (meshes/…, sprites/…, sounds/…).
bool IsGenerated(const std::string& contentPath);
// The file of a content path ("data/levels.asset.json") inside the current content folder (for a
// generated path the current folder lacks, the assembled folder's copy when it has one).
std::string File(const std::string& contentPath);
}  // namespace engine::ContentDir
