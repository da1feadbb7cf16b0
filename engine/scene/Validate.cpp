#include "engine/scene/Validate.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/internal/Content.h"
#include "engine/scene/internal/FileReader.h"

namespace engine {

namespace {

using scene_internal::Errors;
using scene_internal::Json;

using FileCheck = std::function<std::vector<std::string>(const std::string&)>;
using ComponentCheck = std::function<std::string(const Component&)>;

std::map<std::string, FileCheck>& FileChecks() {
  static std::map<std::string, FileCheck> checks;
  return checks;
}
std::vector<std::pair<const TypeInfo*, ComponentCheck>>& ComponentChecks() {
  static std::vector<std::pair<const TypeInfo*, ComponentCheck>> checks;
  return checks;
}

// The registered rules over every component of a built scene, reported where its object was read.
void CheckComponents(Scene* scene, const std::string& file,
                     const std::unordered_map<const GameObject*, std::string>& paths, Errors& errors) {
  if (ComponentChecks().empty()) return;
  std::vector<GameObject*> stack = scene->GetRootGameObjects();
  while (!stack.empty()) {
    GameObject* go = stack.back();
    stack.pop_back();
    for (int i = 0; i < go->ChildCount(); ++i) stack.push_back(go->ChildAt(i));
    for (const auto& c : go->components())
      for (const auto& [type, check] : ComponentChecks()) {
        if (!c->GetType().IsSubclassOf(*type)) continue;
        std::string problem = check(*c);
        if (problem.empty()) continue;
        // An object made by a prefab instance is reported at the instance.
        std::string at = "$";
        for (Transform* t = go->transform(); t; t = t->parent())
          if (auto p = paths.find(t->gameObject()); p != paths.end()) {
            at = p->second;
            break;
          }
        errors.Add(file, at, c->GetType().name + ": " + problem);
      }
  }
}

void CheckBuildList(Errors& errors) {
  scene_internal::ReadStatus status = scene_internal::ReadStatus::Ok;
  std::shared_ptr<Json> json = scene_internal::ReadJsonFile("build.json", errors, &status);
  if (status == scene_internal::ReadStatus::Missing) {
    errors.Add("build.json", "$", "missing file (the build list: scene paths, index 0 the boot scene)");
    return;
  }
  if (!json) return;
  if (!json->is_array()) {
    errors.Add("build.json", "$", "expected an array of scene paths");
    return;
  }
  if (json->empty()) {
    errors.Add("build.json", "$", "the build list is empty (it needs the boot scene at index 0)");
    return;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < json->size(); ++i) {
    const Json& entry = (*json)[i];
    std::string at = scene_internal::Index("$", i);
    if (!entry.is_string()) {
      // Arrays and objects are described, never printed: one could nest thousands deep.
      errors.Add("build.json", at,
                 "expected a scene path, got " + (entry.is_structured() ? scene_internal::Describe(entry) : entry.dump()));
      continue;
    }
    std::string path = entry.get<std::string>();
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
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string rel = std::filesystem::relative(it->path(), dir, ec).generic_string();
    if (rel.ends_with(".scene.json") || rel.ends_with(".prefab.json") || rel.ends_with(".asset.json")) out.push_back(rel);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> ValidateContent(const std::string& contentDir) {
  Errors errors;
  {
    // A scratch engine: what the check builds never meets the caller's objects.
    Engine scratch;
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
          if (!json) continue;
          Scene* scene = scratch.CreateScene(SceneManager::SceneNameFromPath(file), file);
          std::unordered_map<const GameObject*, std::string> paths;
          scene_internal::BuildSceneObjects(*json, file, scene, errors, &paths);
          CheckComponents(scene, file, paths, errors);
          scratch.UnloadScene(scene);
        } else if (file.ends_with(".prefab.json")) {
          scene_internal::LoadPrefabTemplate(file, errors, &status, &message);
          if (status == scene_internal::LoadStatus::Failed && !message.empty()) errors.Add(file, "$", message);
        } else {
          scene_internal::LoadAsset(file, errors, &status, &message);
        }
      }
      for (const auto& [contentPath, check] : FileChecks()) {
        std::error_code fec;
        const std::string full = ContentDir::File(contentPath);
        if (!std::filesystem::exists(full, fec)) continue;
        for (std::string& line : check(full)) errors.AddLine(std::move(line));
      }
    }
  }
  // A broken asset or prefab is met again by every file that names it: report it once.
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const std::string& line : errors.lines())
    if (seen.insert(line).second) out.push_back(line);
  return out;
}

void RegisterContentFileCheck(const std::string& contentPath, FileCheck check) { FileChecks()[contentPath] = std::move(check); }

void RegisterComponentCheck(const TypeInfo& type, ComponentCheck check) {
  ComponentChecks().emplace_back(&type, std::move(check));
}

}  // namespace engine
