#pragma once
// The reader of one content file, shared by the files of the scene reader: SceneReader.cpp reads
// values, references, objects and prefab instances; PrefabOverrides.cpp applies the field overrides
// of prefab instances. Errors are kept with their place in the file and handed over in file order.
#include <algorithm>   // Required for: std::stable_sort
#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/scene/internal/Content.h"

namespace engine::scene_internal {

// A JSON value as an error message names it: "the number 3", "an array", "the string \"…\"".
std::string Describe(const Json& v);
inline std::string Quote(const std::string& s) { return "\"" + s + "\""; }

struct IdTable {
  std::unordered_map<std::string, Object*> objects;
  std::unordered_map<std::string, std::string> where;  // id → JSON path that declared it
  std::unordered_set<std::string> broken;              // declared, but its object could not be made
};

// One field step of an override path: a name or a list index.
struct PathStep {
  std::string name;
  long index = -1;
};

class FileReader {
 public:
  FileReader(std::string file, Errors& errors, bool localIds)
      : file_(std::move(file)), errors_(errors), localIds_(localIds) {}

  // ---- values
  bool ReadValue(const TypeDesc& type, void* value, const Json& v, const std::string& path);
  void ReadFields(const TypeInfo& type, Object* object, const Json& j, const std::string& path,
                  const std::set<std::string>& reserved);

  // ---- objects (first pass; the second is RunDeferred)
  GameObject* CreateObject(const Json& j, const std::string& path, Transform* parent, Scene* scene,
                           PrefabTemplate* detached, const std::string& defaultName);
  void RunDeferred() {
    for (size_t i = 0; i < deferred_.size(); ++i) {
      inDeferred_ = true;
      slot_ = deferred_[i].first;
      deferred_[i].second();
      inDeferred_ = false;
    }
    deferred_.clear();
  }
  // Hands the errors over, in file order.
  void Flush() {
    std::stable_sort(lines_.begin(), lines_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [key, line] : lines_) errors_.AddLine(std::move(line));
    lines_.clear();
  }

  IdTable ids;
  std::unordered_map<const GameObject*, std::string>* objectPaths = nullptr;  // filled when set
  // Levels of objects read so far at the deepest place, the root being level 1.
  int maxDepth() const { return maxDepth_; }

 private:
  using Key = std::pair<int, int>;
  Key NextKey() { return inDeferred_ ? Key{slot_, ++sub_} : Key{++position_, 0}; }
  void Error(const std::string& path, const std::string& message) {
    lines_.emplace_back(NextKey(), file_ + ": " + path + ": " + message);
  }
  // Errors of another file met here (an asset or prefab read on the way) stay with this place.
  void Adopt(const Errors& nested) {
    for (const std::string& line : nested.lines()) lines_.emplace_back(NextKey(), line);
  }
  void Defer(std::function<void()> fn) { deferred_.emplace_back(++position_, std::move(fn)); }

  bool ReadBool(const Json& v, const std::string& path, bool* out);
  bool ReadInt(const Json& v, const std::string& path, int* out);
  bool ReadString(const Json& v, const std::string& path, std::string* out);
  bool ReadFloat(const Json& v, const std::string& path, float* out);
  bool ReadFloats(const Json& v, const std::string& path, const char* const* names, size_t n, size_t minArray,
                  float* out, const char* form);
  bool ReadColor(const Json& v, const std::string& path, Color* out);
  bool ReadQuaternion(const Json& v, const std::string& path, Quaternion* out);
  bool ReadEnum(const TypeDesc& type, void* value, const Json& v, const std::string& path);
  bool ReadRef(const TypeDesc& type, void* value, const Json& v, const std::string& path);
  bool AssignRef(const TypeDesc& type, void* value, Object* target, const std::string& label, const std::string& path);
  bool ResolveId(const std::string& id, const std::string& path, Object** out);

  void RegisterId(const Json& j, const std::string& path, Object* object);
  void ReadObjectBasics(GameObject* go, const Json& j, const std::string& path);
  bool ReadObjectProperty(GameObject* go, const std::string& key, const Json& v, const std::string& path);
  bool PrepareTransform(GameObject* go, const Json& j, const std::string& path, const TypeInfo* keepType);
  void ReadTransform(Transform* t, const Json& j, const std::string& path);
  bool ReadTransformMember(Transform* t, const std::string& key, const Json& v, const std::string& path);
  void CreateComponent(GameObject* go, const Json& j, const std::string& path);
  void CreateMembers(GameObject* go, const Json& j, const std::string& path);
  GameObject* CreateInstance(const Json& j, const std::string& path, Transform* parent, Scene* scene);
  // Overrides of a prefab instance (PrefabOverrides.cpp).
  void ApplyOverride(GameObject* instance, const std::string& prefab, const std::map<std::string, Object*>& local,
                     const Json& ov, const std::string& path);
  bool ParseSteps(const std::string& text, std::vector<PathStep>* steps);
  bool Navigate(const std::vector<FieldInfo>& fields, void* self, const std::vector<PathStep>& steps, size_t first,
                const std::string& where, const std::string& path, const TypeDesc** type, void** value);

  std::string file_;
  Errors& errors_;
  bool localIds_;
  std::vector<std::pair<int, std::function<void()>>> deferred_;
  std::vector<std::pair<Key, std::string>> lines_;
  int position_ = 0, slot_ = 0, sub_ = 0;
  bool inDeferred_ = false;
  int depth_ = 1;  // level of the object being read
  int maxDepth_ = 1;
};

}  // namespace engine::scene_internal
