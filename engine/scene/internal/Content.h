#pragma once
// Reading of content files (scenes, prefabs, data assets) shared by the scene manager, the asset
// database and the validator. Every error reads "file: JSON path: message".
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // Required for: nlohmann::ordered_json

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine::scene_internal {

using Json = nlohmann::ordered_json;

class Errors {
 public:
  void Add(const std::string& file, const std::string& path, const std::string& message);
  void AddLine(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& lines() const { return lines_; }
  size_t count() const { return lines_.size(); }
  void LogAll() const;

 private:
  std::vector<std::string> lines_;
};

// ---------------------------------------------------------------- files

// A content path made canonical ("./a//b.json" → "a/b.json"); empty when it is absolute, empty or
// leaves the content folder.
std::string NormalizeContentPath(const std::string& path);
bool ContentFileExists(const std::string& contentPath);

enum class ReadStatus { Ok, Missing, Malformed };
// Reads and parses a content file. Malformed files add their error (at "$"); a missing one adds
// nothing (the place that names the file reports it).
std::shared_ptr<Json> ReadJsonFile(const std::string& contentPath, Errors& errors, ReadStatus* status);
std::shared_ptr<Json> ParseJsonText(const std::string& text, const std::string& file, Errors& errors);

// JSON paths: $.a.b[2]
std::string Member(const std::string& path, const std::string& key);
std::string Index(const std::string& path, size_t index);

// ---------------------------------------------------------------- building

// How deep objects may nest, counting the root as level 1 and the objects of prefab instances
// where they end up. Deeper objects are an error (a file cannot make the reader, the clone or the
// hierarchy's walks run out of stack).
inline constexpr int kMaxObjectDepth = 256;

// Prefab template: built once per path, in no scene, never awoken; instances are copies of it.
struct PrefabTemplate {
  std::unique_ptr<GameObject> root;
  std::map<std::string, Object*> ids;  // local ids, with "instance/inner" for nested prefab instances
  bool complete = false;
  int depth = 1;  // levels of objects, the root included
};

// Builds the objects of a scene file into `scene` (awakening is the caller's). With `objectPaths`,
// each object read from the file (a prefab instance's root for its objects) is listed with its
// JSON path.
void BuildSceneObjects(const Json& json, const std::string& file, Scene* scene, Errors& errors,
                       std::unordered_map<const GameObject*, std::string>* objectPaths = nullptr);
// Fills a prefab template from its file.
void BuildPrefabTemplate(const Json& json, const std::string& file, PrefabTemplate& out, Errors& errors);
// Reads the fields of a data asset file into `asset` (its "type" is already checked).
void ReadAssetFields(const Json& json, const std::string& file, Object* asset, Errors& errors);

// ---------------------------------------------------------------- asset database

enum class LoadStatus { Ok, BadPath, Missing, Failed };
// A data asset (or prefab root, or a file read by a registered loader), loaded once per path and
// shared; errors of the file go to `errors`, the caller reports where it was asked for.
Object* LoadAsset(const std::string& path, Errors& errors, LoadStatus* status, std::string* message);
// The asset as the wanted type: itself, or its registered conversion (made once and kept); the asset
// unchanged when neither fits (the caller reports the wrong kind).
Object* AssetAs(const std::string& path, Object* asset, const TypeInfo& type);
// A complete prefab template (for instances). A prefab that contains itself fails.
const PrefabTemplate* LoadPrefabTemplate(const std::string& path, Errors& errors, LoadStatus* status,
                                         std::string* message);

}  // namespace engine::scene_internal
