/*
 * Loads content files at most once per engine and hands out raw pointers to the shared results. A
 * public load goes through LoadLogged to LoadAsset or LoadPrefabTemplate, which normalise the
 * path, look it up in the current engine's AssetModule and otherwise read the file. New entries
 * are listed before their content is read, so files can refer to each other. Nested loads share
 * one Begin/End bracket, and the outermost End decides whether the whole group stays. A typed load
 * adds AssetAs, which may swap in a converted object. Loaders and conversions sit in process-wide
 * maps, outside any engine.
 */
#include "engine/scene/AssetDatabase.h"

#include <map>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/ContentDir.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/internal/Content.h"

namespace engine {
namespace scene_internal {

namespace {

std::map<std::string, AssetDatabase::Loader>& Loaders() {
  static std::map<std::string, AssetDatabase::Loader> loaders;  // by extension, like the type registry
  return loaders;
}

std::map<std::pair<std::string, std::string>, AssetDatabase::Conversion>& Conversions() {
  static std::map<std::pair<std::string, std::string>, AssetDatabase::Conversion> conversions;  // (from, to)
  return conversions;
}

// Everything one engine loaded. A load that names more files is one transaction: when any of its
// files has an error, everything it created is dropped again (nothing half-read stays shared).
class AssetModule : public EngineModule {
 public:
  // Owns the assets under their normalised path, and converted objects under path, newline and
  // type name. Pointers handed out stay valid until the entry is erased or the module goes.
  std::map<std::string, std::unique_ptr<Object>> assets;
  std::map<std::string, std::unique_ptr<PrefabTemplate>> prefabs;
  std::set<std::string> building;  // prefabs being built (an instance of one of them is a cycle)

  // How many loads are nested right now; `errorsAtStart` belongs to the outermost one.
  int depth = 0;
  size_t errorsAtStart = 0;
  // Keys added since the outermost Begin, which End erases again on failure.
  std::vector<std::string> newAssets, newPrefabs;

  ~AssetModule() override {
    // Templates first: their fields may name assets.
    prefabs.clear();
    assets.clear();
  }

  void Begin(const Errors& errors) {
    // The error list may already hold lines from earlier work, so the count is remembered and
    // compared instead of being tested against zero.
    if (depth++ == 0) errorsAtStart = errors.count();
  }
  // True when the load may keep what it made (always inside an outer load: that one decides).
  bool End(const Errors& errors) {
    // If asset A names B, B's End brings depth from 2 to 1 and returns true even when B added an
    // error. A's End then sees the changed count and drops both.
    if (--depth > 0) return true;
    bool ok = errors.count() == errorsAtStart;
    if (!ok) {
      for (const std::string& p : newPrefabs) prefabs.erase(p);
      for (const std::string& p : newAssets) assets.erase(p);
    }
    newAssets.clear();
    newPrefabs.clear();
    return ok;
  }
};

AssetModule& M() { return Engine::Current().Module<AssetModule>(); }

// The longest matching ending wins: with "gz" and "tar.gz" registered, "a.tar.gz" gets the second
// (length 6 over 2). The pointer refers into the static map, whose entries do not move when others
// are added.
const AssetDatabase::Loader* FindLoader(const std::string& path) {
  const AssetDatabase::Loader* best = nullptr;
  size_t bestLength = 0;
  for (auto& [ext, loader] : Loaders())
    if (path.ends_with("." + ext) && ext.size() >= bestLength) {
      best = &loader;
      bestLength = ext.size();
    }
  return best;
}

Object* CreateDataAsset(const std::string& path, const Json& json, Errors& errors, AssetModule& m) {
  if (!json.is_object()) {
    errors.Add(path, "$", "expected an object {\"type\": …, fields…}");
    return nullptr;
  }
  auto it = json.find("type");
  if (it == json.end()) {
    errors.Add(path, "$", "missing \"type\"");
    return nullptr;
  }
  if (!it->is_string()) {
    errors.Add(path, "$.type", "expected a string, got " + it->dump());
    return nullptr;
  }
  std::string name = it->get<std::string>();
  const TypeInfo* type = Reflection::FindType(name);
  std::string problem;
  if (!type) problem = "unknown type \"" + name + "\"";
  else if (!type->IsAsset()) problem = "\"" + name + "\" is not a data asset type";
  else if (!type->create) problem = "\"" + name + "\" cannot be created (abstract, or no default constructor)";
  if (!problem.empty()) {
    errors.Add(path, "$.type", problem);
    return nullptr;
  }
  std::unique_ptr<Object> object = type->create();
  object->SetName(SceneManager::SceneNameFromPath(path));
  Object* raw = object.get();
  // Listed before its fields are read: assets may name each other in a ring.
  m.assets[path] = std::move(object);
  // Noted at once, so that End can erase the entry if reading the fields adds an error.
  m.newAssets.push_back(path);
  // Field errors land only in `errors`; the object is returned all the same, and the End in
  // LoadAsset turns them into a failed load.
  ReadAssetFields(json, path, raw, errors);
  return raw;
}

}  // namespace

Object* LoadAsset(const std::string& path, Errors& errors, LoadStatus* status, std::string* message) {
  *status = LoadStatus::Ok;
  AssetModule& m = M();
  std::string norm = NormalizeContentPath(path);
  if (norm.empty()) {
    *status = LoadStatus::BadPath;
    return nullptr;
  }
  // The entry may still be having its fields read, when a ring of assets leads back here. The
  // caller gets a valid pointer but must not count on the fields yet.
  if (auto it = m.assets.find(norm); it != m.assets.end()) return it->second.get();
  if (norm.ends_with(".prefab.json")) {
    // A reference to a prefab: its root, even while the prefab is being built (it may name itself).
    if (auto it = m.prefabs.find(norm); it != m.prefabs.end() && it->second->root) return it->second->root.get();
    const PrefabTemplate* t = LoadPrefabTemplate(norm, errors, status, message);
    return t ? t->root.get() : nullptr;
  }
  if (!ContentFileExists(norm)) {
    *status = LoadStatus::Missing;
    return nullptr;
  }
  // Data assets never go to a loader, even if one is registered for "json".
  const AssetDatabase::Loader* loader = norm.ends_with(".asset.json") ? nullptr : FindLoader(norm);
  if (!norm.ends_with(".asset.json") && !loader) {
    *status = LoadStatus::Failed;
    *message = "no loader reads files like this one (data assets end in .asset.json)";
    return nullptr;
  }
  // Comes after the early returns, so that each Begin is matched by exactly one End.
  m.Begin(errors);
  Object* result = nullptr;
  if (loader) {
    std::string error;
    std::unique_ptr<Object> object = (*loader)(ContentDir::File(norm), &error);
    if (!object) {
      errors.Add(norm, "$", error.empty() ? "couldn't be read" : error);
    } else {
      object->SetName(SceneManager::SceneNameFromPath(norm));
      result = object.get();
      m.assets[norm] = std::move(object);
      m.newAssets.push_back(norm);
    }
  } else {
    ReadStatus rs = ReadStatus::Ok;
    std::shared_ptr<Json> json = ReadJsonFile(norm, errors, &rs);
    if (json) result = CreateDataAsset(norm, *json, errors, m);
  }
  // End stands first because it has to run whatever `result` is. The null test also covers a file
  // that vanished after the existence check, for which ReadJsonFile adds no error line.
  if (!m.End(errors) || !result) {
    *status = LoadStatus::Failed;
    return nullptr;
  }
  return result;
}

// Gives the asset itself when it already fits or no conversion leads to `type`; LoadAs then
// reports the mismatch.
Object* AssetAs(const std::string& path, Object* asset, const TypeInfo& type) {
  if (!asset || type.isInstance(asset)) return asset;
  auto& conversions = Conversions();
  // Walks from the asset's own type up through its bases, so a conversion registered for a base
  // also serves derived types, and the nearest one is used.
  for (const TypeInfo* from = &asset->GetType(); from; from = from->base) {
    auto c = conversions.find({from->name, type.name});
    if (c == conversions.end()) continue;
    AssetModule& m = M();
    // Kept beside the asset under a key no content path has; dropped with it when a load fails.
    const std::string key = NormalizeContentPath(path) + "\n" + type.name;
    if (auto it = m.assets.find(key); it != m.assets.end()) return it->second.get();
    std::unique_ptr<Object> made = c->second(*asset);
    if (!made || !type.isInstance(made.get())) return asset;
    made->SetName(asset->name());
    Object* raw = made.get();
    m.assets[key] = std::move(made);
    // Outside a load there is nothing to undo, and a key left in the list would be erased by the
    // next load that fails.
    if (m.depth > 0) m.newAssets.push_back(key);
    return raw;
  }
  return asset;
}

const PrefabTemplate* LoadPrefabTemplate(const std::string& path, Errors& errors, LoadStatus* status,
                                         std::string* message) {
  *status = LoadStatus::Ok;
  AssetModule& m = M();
  std::string norm = NormalizeContentPath(path);
  if (norm.empty()) {
    *status = LoadStatus::BadPath;
    return nullptr;
  }
  // Must precede the cache lookup: a template is already in `prefabs` while it is being built, and
  // an instance of it would be copied half-made.
  if (m.building.count(norm)) {
    *status = LoadStatus::Failed;
    *message = "it contains an instance of itself";
    return nullptr;
  }
  if (auto it = m.prefabs.find(norm); it != m.prefabs.end()) return it->second.get();
  if (!ContentFileExists(norm)) {
    *status = LoadStatus::Missing;
    return nullptr;
  }
  m.Begin(errors);
  ReadStatus rs = ReadStatus::Ok;
  std::shared_ptr<Json> json = ReadJsonFile(norm, errors, &rs);
  PrefabTemplate* raw = nullptr;
  if (json) {
    auto t = std::make_unique<PrefabTemplate>();
    raw = t.get();
    // Stored before the build, so that LoadAsset can find the root of a prefab that refers to
    // itself. `raw` stays valid because the map holds the template by pointer.
    m.prefabs[norm] = std::move(t);
    m.newPrefabs.push_back(norm);
    m.building.insert(norm);
    BuildPrefabTemplate(*json, norm, *raw, errors);
    m.building.erase(norm);
    raw->complete = true;
  }
  bool ok = m.End(errors);  // may drop `raw`
  // `raw->root` may be read only after `ok` has been seen to be true, since a failed End has
  // deleted the template.
  if (!ok || !raw || !raw->root) {
    *status = LoadStatus::Failed;
    return nullptr;
  }
  return raw;
}

}  // namespace scene_internal

namespace AssetDatabase {

namespace {

Object* LoadLogged(const std::string& path, bool prefab) {
  scene_internal::Errors errors;
  scene_internal::LoadStatus status = scene_internal::LoadStatus::Ok;
  std::string message;
  Object* result = nullptr;
  if (prefab) {
    const scene_internal::PrefabTemplate* t = scene_internal::LoadPrefabTemplate(path, errors, &status, &message);
    result = t ? t->root.get() : nullptr;
  } else {
    result = scene_internal::LoadAsset(path, errors, &status, &message);
  }
  errors.LogAll();
  if (!result) {
    // The status is judged first; `message` counts only when the path was good and the file was
    // there.
    std::string why = status == scene_internal::LoadStatus::BadPath  ? "it is not a path inside the content folder"
                      : status == scene_internal::LoadStatus::Missing ? "missing file " + ContentDir::File(path)
                      : message.empty()                              ? "it has errors"
                                                                     : message;
    Log::Error("Asset \"" + path + "\" couldn't be loaded: " + why);
  }
  return result;
}

}  // namespace

Object* Load(const std::string& path) { return LoadLogged(path, false); }

GameObject* LoadPrefab(const std::string& path) {
  if (!path.ends_with(".prefab.json")) {
    Log::Error("Asset \"" + path + "\" couldn't be loaded as a prefab: not a prefab file (*.prefab.json)");
    return nullptr;
  }
  return static_cast<GameObject*>(LoadLogged(path, true));
}

// Never starts a load. A path that cannot be normalised becomes the empty key and gives false. An
// asset counts as soon as it is listed, a prefab only once its build is over.
bool IsLoaded(const std::string& path) {
  auto& m = scene_internal::M();
  std::string norm = scene_internal::NormalizeContentPath(path);
  auto p = m.prefabs.find(norm);
  return m.assets.count(norm) > 0 || (p != m.prefabs.end() && p->second->complete && !m.building.count(norm));
}

// A second registration for the same pair replaces the first, but objects already converted stay
// cached.
void RegisterConversion(const std::string& fromType, const std::string& toType, Conversion conversion) {
  scene_internal::Conversions()[{fromType, toType}] = std::move(conversion);
}

void RegisterLoader(const std::string& extension, Loader loader) {
  // ".png" and "png" end up as the same key; FindLoader puts the dot back when matching.
  std::string ext = !extension.empty() && extension[0] == '.' ? extension.substr(1) : extension;
  scene_internal::Loaders()[ext] = std::move(loader);
}

namespace detail {

Object* LoadAs(const std::string& path, const TypeInfo& type) {
  Object* o = scene_internal::AssetAs(path, Load(path), type);
  // A null result passes without another message, because LoadLogged has already given the reason.
  if (o && !type.isInstance(o)) {
    Log::Error("Asset \"" + path + "\" is a " + o->GetType().name + ", not a " + type.name);
    return nullptr;
  }
  return o;
}

}  // namespace detail
}  // namespace AssetDatabase
}  // namespace engine
