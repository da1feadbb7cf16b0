/*
 * Checks a content folder by loading it for real and collecting the errors the loaders report. The
 * build list is checked first, then the scene, prefab and asset files found on disk, in sorted
 * order. One Errors object is passed through the readers and gathers their lines, which are
 * finally returned without repeats. Scenes are built and unloaded one at a time inside a temporary
 * engine.
 */
#include "engine/scene/Validate.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/internal/Content.h"

namespace engine {

namespace {

using scene_internal::Errors;
using scene_internal::Json;

void CheckBuildList(Errors& errors) {
  scene_internal::ReadStatus status = scene_internal::ReadStatus::Ok;
  std::shared_ptr<Json> json = scene_internal::ReadJsonFile("build.json", errors, &status);
  // ReadJsonFile adds nothing for a missing file, so it is reported here. A malformed one has
  // already added its error, and the null check below just stops.
  if (status == scene_internal::ReadStatus::Missing) {
    errors.Add("build.json", "$", "missing file (the build list: scene paths, index 0 the boot scene)");
    return;
  }
  if (!json) return;
  if (!json->is_array()) {
    errors.Add("build.json", "$", "expected an array of scene paths");
    return;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < json->size(); ++i) {
    const Json& entry = (*json)[i];
    std::string at = scene_internal::Index("$", i);
    if (!entry.is_string()) {
      errors.Add("build.json", at, "expected a scene path, got " + entry.dump());
      continue;
    }
    std::string path = entry.get<std::string>();
    // Later checks use the normalized path, so "./a.scene.json" after "a.scene.json" counts as
    // listed twice, while messages quote the text as written. A path enters `seen` only after
    // passing the other checks, so a missing file listed twice is reported as missing at both
    // indices.
    std::string norm = scene_internal::NormalizeContentPath(path);
    if (norm.empty()) errors.Add("build.json", at, "\"" + path + "\" is not a path inside the content folder");
    else if (!norm.ends_with(".scene.json")) errors.Add("build.json", at, "\"" + path + "\" is not a scene file (*.scene.json)");
    else if (!scene_internal::ContentFileExists(norm)) errors.Add("build.json", at, "missing file \"" + path + "\"");
    else if (!seen.insert(norm).second) errors.Add("build.json", at, "\"" + path + "\" is listed twice");
  }
}

std::vector<std::string> ContentFiles(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(dir, std::filesystem::directory_options::follow_directory_symlink, ec);
  // The error_code overloads keep file system errors from being thrown.
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // generic_string gives forward slashes on all platforms, the form content paths use.
    std::string rel = std::filesystem::relative(it->path(), dir, ec).generic_string();
    if (rel.ends_with(".scene.json") || rel.ends_with(".prefab.json") || rel.ends_with(".asset.json")) out.push_back(rel);
  }
  // Directory iteration order is unspecified; sorting keeps the report order stable between runs.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> ValidateContent(const std::string& contentDir) {
  Errors errors;
  {
    // A scratch engine: what the check builds never meets the caller's objects.
    Engine scratch;
    // Must come before the first read: the readers below get paths relative to the content folder.
    ContentDir::SetCurrent(contentDir);
    std::error_code ec;
    if (!std::filesystem::is_directory(contentDir, ec)) {
      errors.Add(contentDir, "$", "content folder not found");
    } else {
      CheckBuildList(errors);
      for (const std::string& file : ContentFiles(contentDir)) {
        scene_internal::LoadStatus status = scene_internal::LoadStatus::Ok;
        std::string message;
        if (file.ends_with(".scene.json")) {
          scene_internal::ReadStatus rs = scene_internal::ReadStatus::Ok;
          std::shared_ptr<Json> json = scene_internal::ReadJsonFile(file, errors, &rs);
          // A malformed file has already added its error; go on with the next.
          if (!json) continue;
          Scene* scene = scratch.CreateScene(SceneManager::SceneNameFromPath(file), file);
          scene_internal::BuildSceneObjects(*json, file, scene, errors);
          scratch.UnloadScene(scene);
        } else if (file.ends_with(".prefab.json")) {
          scene_internal::LoadPrefabTemplate(file, errors, &status, &message);
          if (status == scene_internal::LoadStatus::Failed && !message.empty()) errors.Add(file, "$", message);
        } else {
          scene_internal::LoadAsset(file, errors, &status, &message);
        }
      }
    }
  }
  // A broken asset or prefab is met again by every file that names it: report it once.
  std::vector<std::string> out;
  // The set only tests for repeats; `out` keeps first-seen order, so lines A, B, A become A, B.
  std::set<std::string> seen;
  for (const std::string& line : errors.lines())
    if (seen.insert(line).second) out.push_back(line);
  return out;
}

}  // namespace engine
