// Reading scene, prefab and data asset files into objects.
//
// A file is read in two passes: first every object and component is created (so local ids are all
// known), then fields, transforms and prefab overrides are read, references resolved against the
// ids. Nothing is awoken here. Errors never stop the reading: every one is collected, so a designer
// sees all of them at once, in the order of the file (the second pass's errors are put back where
// their part of the file is). The overrides of prefab instances are applied in PrefabOverrides.cpp.
//
// Sections: [values] [references] [objects] [prefab instances] [entry points]
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/internal/Clone.h"
#include "engine/scene/internal/FileReader.h"

namespace engine::scene_internal {

namespace {

// ReadFields skips these because CreateComponent handles them; a component field with one of these
// names cannot be set from the component's JSON.
const std::set<std::string> kComponentKeys = {"type", "id", "enabled"};
const std::set<std::string> kAssetKeys = {"type"};
// The keys an object may have; others are reported as unknown. "prefab" is not among them because
// CreateObject hands such an object to CreateInstance before this check.
const std::set<std::string> kObjectKeys = {"id", "name", "active", "layer", "tag", "transform", "components", "children"};
// An instance takes the keys of an object plus "prefab" and "overrides".
const std::set<std::string> kInstanceKeys = {"prefab", "id",         "name",     "active",    "layer",
                                             "tag",    "transform", "overrides", "components", "children"};

}  // namespace

std::string Describe(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "the number " + v.dump();
    case Json::value_t::string: {
      // The dump includes its quotes. A text of 50 plain letters dumps to 52 characters, of which
      // the first 37 are shown, followed by three dots and a closing quote.
      std::string s = v.dump();
      return "the string " + (s.size() > 40 ? s.substr(0, 37) + "...\"" : s);
    }
    case Json::value_t::array: return "an array";
    case Json::value_t::object: return "an object";
    default: return "a value";
  }
}

// ---------------------------------------------------------------- [values]

bool FileReader::ReadBool(const Json& v, const std::string& path, bool* out) {
  // Nothing is converted: 0, 1 and "true" are refused. On failure the output stays untouched, so a
  // field keeps the value it had.
  if (!v.is_boolean()) {
    Error(path, "expected true or false, got " + Describe(v));
    return false;
  }
  *out = v.get<bool>();
  return true;
}

bool FileReader::ReadInt(const Json& v, const std::string& path, int* out) {
  // Going through a double lets 3 and 3.0 both pass as the integer 3. Signed and unsigned values
  // are fetched by their own type, so a huge unsigned one does not turn negative before the range
  // check.
  double d = 0;
  if (v.is_number_unsigned()) d = static_cast<double>(v.get<uint64_t>());
  else if (v.is_number_integer()) d = static_cast<double>(v.get<int64_t>());
  else if (v.is_number_float()) d = v.get<double>();
  else {
    Error(path, "expected an integer, got " + Describe(v));
    return false;
  }
  // Refuses a fraction such as 3.5 instead of cutting it to 3.
  if (d != std::floor(d)) {
    Error(path, "expected an integer, got " + Describe(v));
    return false;
  }
  // Must come before the cast, because converting a double outside the range of int is undefined.
  // 2147483647 passes, 2147483648 is reported.
  if (d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX)) {
    Error(path, "integer out of range (32-bit): " + v.dump());
    return false;
  }
  *out = static_cast<int>(d);
  return true;
}

bool FileReader::ReadString(const Json& v, const std::string& path, std::string* out) {
  if (!v.is_string()) {
    Error(path, "expected a string, got " + Describe(v));
    return false;
  }
  *out = v.get<std::string>();
  return true;
}

// A number that fits a float: a larger one would be read as infinity.
bool FileReader::ReadFloat(const Json& v, const std::string& path, float* out) {
  if (!v.is_number()) {
    Error(path, "expected a number, got " + Describe(v));
    return false;
  }
  const double d = v.get<double>();
  // Compared as a double, before narrowing: 1e39 is refused, since the largest float is about
  // 3.4e38.
  if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
    Error(path, "number " + v.dump() + " is out of the range of a float");
    return false;
  }
  *out = static_cast<float>(d);
  return true;
}

// n numbers as an array (at least minArray of them) or as an object of named members (any subset).
bool FileReader::ReadFloats(const Json& v, const std::string& path, const char* const* names, size_t n,
                            size_t minArray, float* out, const char* form) {
  if (v.is_array()) {
    // ReadColor passes n 4 and minArray 3, so three or four numbers fit. Slots of out beyond the
    // array keep what the caller put there.
    if (v.size() < minArray || v.size() > n) {
      std::string count = minArray == n ? std::to_string(n) : std::to_string(minArray) + " or " + std::to_string(n);
      Error(path, "expected " + count + " numbers, got " + std::to_string(v.size()));
      return false;
    }
    // A bad element does not end the loop, so each one is reported. Out may then be partly
    // written, which is why the callers pass a scratch array and copy it only on success.
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i)
      if (!ReadFloat(v[i], Index(path, i), &out[i])) ok = false;
    return ok;
  }
  if (v.is_object()) {
    bool ok = true;
    for (auto it = v.begin(); it != v.end(); ++it) {
      // The position of the key among the names is also its slot in out; k reaching n means that
      // no name matched.
      size_t k = 0;
      while (k < n && it.key() != names[k]) ++k;
      if (k == n) {
        Error(Member(path, it.key()), std::string("unknown field (expected ") + form + ")");
        ok = false;
      } else if (!ReadFloat(it.value(), Member(path, it.key()), &out[k])) {
        ok = false;
      }
    }
    return ok;
  }
  Error(path, std::string("expected ") + form + ", got " + Describe(v));
  return false;
}

bool FileReader::ReadColor(const Json& v, const std::string& path, Color* out) {
  static const char* const kNames[] = {"r", "g", "b", "a"};
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // Length and digits are checked in full before std::stoi, which throws on text without digits
    // and stops quietly at a bad second digit.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; hex && i < s.size(); ++i) hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
    if (!hex) {
      Error(path, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(v));
      return false;
    }
    // Alpha starts at 1, so the six-digit form is opaque. The loop takes the pairs after the "#":
    // "#FF8000" gives 255, 128 and 0, divided by 255 about 1, 0.502 and 0.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) c[i] = static_cast<float>(std::stoi(s.substr(1 + i * 2, 2), nullptr, 16)) / 255.0f;
    *out = Color(c[0], c[1], c[2], c[3]);
    return true;
  }
  // The object form keeps what it does not name, so {"a": 0.5} changes only the alpha. An array of
  // three numbers means alpha 1, whatever it was before.
  float c[4] = {out->r, out->g, out->b, v.is_array() ? 1.0f : out->a};
  if (!ReadFloats(v, path, kNames, 4, 3, c, "[r, g, b, a], {\"r\": …, \"g\": …, \"b\": …, \"a\": …} or \"#RRGGBBAA\""))
    return false;
  *out = Color(c[0], c[1], c[2], c[3]);
  return true;
}

bool FileReader::ReadQuaternion(const Json& v, const std::string& path, Quaternion* out) {
  static const char* const kNames[] = {"x", "y", "z", "w"};
  static const char* const kEuler[] = {"x", "y", "z"};
  if (v.is_object() && v.contains("euler")) {
    // Angles next to x, y, z or w would describe two rotations at once, so "euler" has to stand
    // alone.
    if (v.size() != 1) {
      Error(path, "a rotation given by \"euler\" has no other member");
      return false;
    }
    float e[3] = {0, 0, 0};
    if (!ReadFloats(v["euler"], Member(path, "euler"), kEuler, 3, 3, e, "[x, y, z] in degrees")) return false;
    *out = Quaternion::Euler(e[0], e[1], e[2]);
    return true;
  }
  // Starts from the current value, so the object form may name some members only; the array form
  // needs all four.
  float q[4] = {out->x, out->y, out->z, out->w};
  if (!ReadFloats(v, path, kNames, 4, 4, q, "[x, y, z, w], {\"x\": …, \"y\": …, \"z\": …, \"w\": …} or {\"euler\": [x, y, z]}"))
    return false;
  *out = Quaternion(q[0], q[1], q[2], q[3]);
  return true;
}

bool FileReader::ReadEnum(const TypeDesc& type, void* value, const Json& v, const std::string& path) {
  if (v.is_string()) {
    int n = 0;
    // Names are looked up as the type declares them; on a miss the message lists each of them, so
    // the designer can pick one.
    if (!type.EnumValue(v.get<std::string>(), &n)) {
      std::string names;
      for (auto& [name, val] : type.enumerators) names += (names.empty() ? "" : ", ") + name;
      Error(path, "unknown value " + v.dump() + " of " + type.name + " (expected one of " + names + ", or a number)");
      return false;
    }
    type.setEnum(value, n);
    return true;
  }
  // A number goes through ReadInt, so it must be whole and fit 32 bits; it is stored without being
  // compared with the enumerators.
  if (v.is_number()) {
    int n = 0;
    if (!ReadInt(v, path, &n)) return false;
    type.setEnum(value, n);
    return true;
  }
  Error(path, "expected a name of " + type.name + " or a number, got " + Describe(v));
  return false;
}

// Picks the reader by the reflected kind. The value must point at an object of just that type,
// since it is cast without a check. Records and lists call back into this method with a longer
// path, so an error names the innermost spot.
bool FileReader::ReadValue(const TypeDesc& type, void* value, const Json& v, const std::string& path) {
  static const char* const kXyzw[] = {"x", "y", "z", "w"};
  switch (type.kind) {
    case Kind::Bool: return ReadBool(v, path, static_cast<bool*>(value));
    case Kind::Int: return ReadInt(v, path, static_cast<int*>(value));
    case Kind::Float: return ReadFloat(v, path, static_cast<float*>(value));
    // Has no range check like ReadFloat's, because the target is as wide as the number that is
    // read.
    case Kind::Double:
      if (!v.is_number()) {
        Error(path, "expected a number, got " + Describe(v));
        return false;
      }
      *static_cast<double*>(value) = v.get<double>();
      return true;
    case Kind::String: return ReadString(v, path, static_cast<std::string*>(value));
    case Kind::Vector2: {
      auto* p = static_cast<Vector2*>(value);
      // The vector kinds start from the current value: with (1, 2), {"y": 5} gives (1, 5), while
      // an array must give every number.
      float f[2] = {p->x, p->y};
      if (!ReadFloats(v, path, kXyzw, 2, 2, f, "[x, y] or {\"x\": …, \"y\": …}")) return false;
      *p = Vector2(f[0], f[1]);
      return true;
    }
    case Kind::Vector3: {
      auto* p = static_cast<Vector3*>(value);
      float f[3] = {p->x, p->y, p->z};
      if (!ReadFloats(v, path, kXyzw, 3, 3, f, "[x, y, z] or {\"x\": …, \"y\": …, \"z\": …}")) return false;
      *p = Vector3(f[0], f[1], f[2]);
      return true;
    }
    case Kind::Vector4: {
      auto* p = static_cast<Vector4*>(value);
      float f[4] = {p->x, p->y, p->z, p->w};
      if (!ReadFloats(v, path, kXyzw, 4, 4, f, "[x, y, z, w] or {\"x\": …, \"y\": …, \"z\": …, \"w\": …}")) return false;
      *p = Vector4(f[0], f[1], f[2], f[3]);
      return true;
    }
    case Kind::Quaternion: return ReadQuaternion(v, path, static_cast<Quaternion*>(value));
    case Kind::Color: return ReadColor(v, path, static_cast<Color*>(value));
    case Kind::Enum: return ReadEnum(type, value, v, path);
    case Kind::Record: {
      if (!v.is_object()) {
        Error(path, "expected an object (a " + type.name + "), got " + Describe(v));
        return false;
      }
      bool ok = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : type.fields)
          if (f.name == it.key()) field = &f;
        if (!field) {
          Error(Member(path, it.key()), "unknown field");
          ok = false;
          continue;
        }
        // ReadValue stands before "&& ok" on purpose: the other way round, the first failure would
        // keep the later members from being read and reported.
        ok = ReadValue(*field->type, field->Address(value), it.value(), Member(path, it.key())) && ok;
      }
      return ok;
    }
    case Kind::List: {
      if (!v.is_array()) {
        Error(path, "expected an array (a " + type.name + "), got " + Describe(v));
        return false;
      }
      // Sized first so that each index has a slot to read into. An element that fails keeps its
      // slot, so the later ones hold the same index as in the file.
      type.listResize(value, v.size());
      bool ok = true;
      for (size_t i = 0; i < v.size(); ++i) ok = ReadValue(*type.element, type.listAt(value, i), v[i], Index(path, i)) && ok;
      return ok;
    }
    case Kind::Ref: return ReadRef(type, value, v, path);
  }
  return false;
}

// Writes straight into the object: a bad field is reported and passed over, the others still take
// effect. Reserved keys are left to the caller.
void FileReader::ReadFields(const TypeInfo& type, Object* object, const Json& j, const std::string& path,
                            const std::set<std::string>& reserved) {
  // Field addresses are worked out from this pointer, not from the Object pointer. When the cast
  // gives null, nothing is read.
  void* self = type.cast(object);
  if (!self) return;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (reserved.count(it.key())) continue;
    const FieldInfo* f = type.FindField(it.key());
    if (!f) {
      Error(Member(path, it.key()), "unknown field");
      continue;
    }
    ReadValue(*f->type, f->Address(self), it.value(), Member(path, it.key()));
  }
}

// ---------------------------------------------------------------- [references]

bool FileReader::ResolveId(const std::string& id, const std::string& path, Object** out) {
  *out = nullptr;
  // The map also holds the "instance/inner" names added by CreateInstance. It is complete only
  // after the first pass, so references have to be read in deferred work.
  auto it = ids.objects.find(id);
  if (it != ids.objects.end()) {
    *out = it->second;
    return true;
  }
  // An id whose object failed (or "instance/inner" of a failed prefab instance) was reported already.
  if (ids.broken.count(id) || ids.broken.count(id.substr(0, id.find('/')))) return false;
  // Broken ids have returned above without a message, so one failed object does not bring an error
  // for each reference to it. For "hero/gun" that test looks at "hero"; without a slash it looks
  // at the whole id.
  Error(path, "dangling reference " + Quote(id) + ": no object or component with this id in the file");
  return false;
}

// Tries the target itself, then its components or its object, and reports a wrong kind only when
// none fits. The label is the text from the file and serves the messages only.
bool FileReader::AssignRef(const TypeDesc& type, void* value, Object* target, const std::string& label,
                           const std::string& path) {
  if (type.setRef(value, target)) return true;
  // An object stands for its first component of the wanted kind, a component for its object.
  if (auto* go = dynamic_cast<GameObject*>(target)) {
    // The first component that setRef accepts wins. To reach a second one of the same kind, the
    // file has to give that component its own id.
    for (auto& c : go->components())
      if (type.setRef(value, c.get())) return true;
    Error(path, "wrong kind: " + Quote(label) + " is an object without a " +
                    (type.refTarget ? type.refTarget->name : std::string("component of the field's interface type")));
    return false;
  }
  // The reverse case: a field that wants an object accepts the id of one of its components.
  if (auto* c = dynamic_cast<Component*>(target); c && c->gameObject() && type.setRef(value, c->gameObject())) return true;
  Error(path, "wrong kind: " + Quote(label) + " is a " + target->GetType().name + ", the field takes a " +
                  (type.refTarget ? type.refTarget->name : std::string("value of the field's interface type")));
  return false;
}

bool FileReader::ReadRef(const TypeDesc& type, void* value, const Json& v, const std::string& path) {
  if (v.is_null()) {
    // An explicit null clears the field, also where the default or a prefab had set it.
    type.setRef(value, nullptr);
    return true;
  }
  // With exactly one member, begin() below is the key that decides the kind of reference.
  if (!v.is_object() || v.size() != 1) {
    Error(path, "expected null, {\"ref\": \"id\"}, {\"asset\": \"path\"} or {\"prefab\": \"path\"}, got " + Describe(v));
    return false;
  }
  const std::string key = v.begin().key();
  const std::string at = Member(path, key);
  if (key != "ref" && key != "asset" && key != "prefab") {
    Error(at, "unknown reference (expected \"ref\", \"asset\" or \"prefab\")");
    return false;
  }
  std::string text;
  if (!ReadString(v.begin().value(), at, &text)) return false;
  Object* target = nullptr;
  if (key == "ref") {
    // An id means something only in a file that creates objects; elsewhere there is nothing to
    // look it up in.
    if (!localIds_) {
      Error(at, "local references only work inside scene and prefab files; name an asset with {\"asset\": \"path\"}");
      return false;
    }
    if (!ResolveId(text, at, &target)) return false;
  } else {
    if (key == "prefab" && !text.ends_with(".prefab.json")) {
      Error(at, Quote(text) + " is not a prefab file (*.prefab.json)");
      return false;
    }
    LoadStatus status = LoadStatus::Ok;
    std::string message;
    // Errors from inside the loaded file are collected apart and handed over by Adopt; the error
    // below adds the place that asked for the file.
    Errors nested;
    target = LoadAsset(text, nested, &status, &message);
    Adopt(nested);
    // If AssetAs gives null, the status is still the one from LoadAsset, so a file that loaded but
    // does not suit the field ends in the default message below.
    if (target && type.refTarget) target = AssetAs(text, target, *type.refTarget);
    if (!target) {
      switch (status) {
        case LoadStatus::BadPath: Error(at, Quote(text) + " is not a path inside the content folder"); break;
        case LoadStatus::Missing: Error(at, "missing file " + Quote(text)); break;
        default: Error(at, Quote(text) + " couldn't be loaded" + (message.empty() ? "" : ": " + message)); break;
      }
      return false;
    }
  }
  return AssignRef(type, value, target, text, path);
}

// ---------------------------------------------------------------- [objects]

void FileReader::RegisterId(const Json& j, const std::string& path, Object* object) {
  // An id is optional; an object without one simply cannot be referred to.
  auto it = j.find("id");
  if (it == j.end()) return;
  std::string id;
  std::string at = Member(path, "id");
  if (!ReadString(*it, at, &id)) return;
  // The slash is kept for names inside prefab instances, such as "hero/gun", so an id written in
  // the file may not contain it.
  if (id.empty() || id.find('/') != std::string::npos) {
    Error(at, "an id is a non-empty name without \"/\"");
    return;
  }
  // The first owner keeps the id, and references go on resolving to it.
  if (auto w = ids.where.find(id); w != ids.where.end()) {
    Error(at, "duplicate id " + Quote(id) + " (first at " + w->second + ")");
    return;
  }
  // The place is noted for broken ids too, so a second use of one is still reported as a
  // duplicate.
  ids.where[id] = path;
  // A null object means that its creation failed: the id is marked broken, and ResolveId then
  // fails on it without a further message.
  if (object) ids.objects[id] = object;
  else ids.broken.insert(id);
}

// Shared by objects and instances. On a bad value the object keeps what it had.
bool FileReader::ReadObjectProperty(GameObject* go, const std::string& key, const Json& v, const std::string& path) {
  if (key == "name") {
    std::string s;
    if (!ReadString(v, path, &s)) return false;
    go->SetName(s);
  } else if (key == "active") {
    bool b = true;
    if (!ReadBool(v, path, &b)) return false;
    go->SetActive(b);
  } else if (key == "layer") {
    int layer = 0;
    if (!ReadInt(v, path, &layer)) return false;
    if (layer < 0 || layer > 31) {
      Error(path, "a layer is 0 to 31, got " + v.dump());
      return false;
    }
    go->SetLayer(layer);
  } else if (key == "tag") {
    std::string s;
    if (!ReadString(v, path, &s)) return false;
    go->SetTag(s);
  } else {
    // An unknown key gives false without an error, unlike a bad value, so telling the user about
    // it is up to the caller.
    return false;
  }
  return true;
}

void FileReader::ReadObjectBasics(GameObject* go, const Json& j, const std::string& path) {
  // The name is left out because it is handled apart: CreateObject needs it to create the object,
  // and CreateInstance sets it over the prefab's name.
  for (const char* key : {"active", "layer", "tag"})
    if (auto it = j.find(key); it != j.end()) ReadObjectProperty(go, key, *it, Member(path, key));
}

// The transform type (first pass); its members are read with the fields.
bool FileReader::PrepareTransform(GameObject* go, const Json& j, const std::string& path, const TypeInfo* keepType) {
  if (!j.is_object()) {
    Error(path, "expected an object with position, rotation, scale (and the fields of its type), got " + Describe(j));
    return false;
  }
  auto it = j.find("type");
  // Without a type the object keeps the transform it has; true tells the caller to defer the
  // reading of the members.
  if (it == j.end()) return true;
  std::string name;
  std::string at = Member(path, "type");
  if (!ReadString(*it, at, &name)) return false;
  // For an instance, naming the type that the prefab already has is accepted, any other is an
  // error, and the transform is not replaced.
  if (keepType) {
    if (name != keepType->name) {
      Error(at, "an instance keeps its prefab's transform type " + Quote(keepType->name));
      return false;
    }
    return true;
  }
  const TypeInfo* type = Reflection::FindType(name);
  if (!type) {
    Error(at, "unknown type " + Quote(name));
    return false;
  }
  if (!type->IsSubclassOf(Transform::StaticType())) {
    Error(at, Quote(name) + " is not a transform type");
    return false;
  }
  if (!type->create) {
    Error(at, Quote(name) + " cannot be created (abstract, or no default constructor)");
    return false;
  }
  // Has to happen in the first pass, before CreateMembers passes go->transform() to the children
  // as their parent.
  go->ReplaceTransform(*type);
  return true;
}

bool FileReader::ReadTransformMember(Transform* t, const std::string& key, const Json& v, const std::string& path) {
  if (key == "position") {
    // Starts from the current position, so {"y": 5} on (1, 2, 3) gives (1, 5, 3).
    Vector3 p = t->localPosition();
    if (!ReadValue(TypeOf<Vector3>(), &p, v, path)) return false;
    t->SetLocalPosition(p);
  } else if (key == "rotation") {
    // The object form may name a single angle and so needs the current ones; the array form
    // overwrites all three, so zeros will do as a start.
    Vector3 e = v.is_object() ? t->localEulerAngles() : Vector3();
    if (!ReadValue(TypeOf<Vector3>(), &e, v, path)) return false;
    t->SetLocalEulerAngles(e);
  } else if (key == "scale") {
    Vector3 s = t->localScale();
    if (!ReadValue(TypeOf<Vector3>(), &s, v, path)) return false;
    t->SetLocalScale(s);
  } else {
    // Other keys are looked up as fields of the transform's actual type, so a derived transform
    // can have its own.
    const TypeInfo& type = t->GetType();
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      Error(path, "unknown field");
      return false;
    }
    return ReadValue(*f->type, f->Address(type.cast(t)), v, path);
  }
  return true;
}

void FileReader::ReadTransform(Transform* t, const Json& j, const std::string& path) {
  // The type was dealt with by PrepareTransform. A member that fails is reported and the rest are
  // still read.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "type") ReadTransformMember(t, it.key(), it.value(), Member(path, it.key()));
}

void FileReader::CreateComponent(GameObject* go, const Json& j, const std::string& path) {
  if (!j.is_object()) {
    Error(path, "expected a component ({\"type\": …, fields…}), got " + Describe(j));
    return;
  }
  // Marks the id of a failed component as broken so that references to it stay quiet. A non-string
  // id is passed over, which avoids a second error about the same component.
  auto broken = [&] {
    if (auto it = j.find("id"); it != j.end() && it->is_string()) RegisterId(j, path, nullptr);
  };
  auto it = j.find("type");
  if (it == j.end()) {
    Error(path, "missing \"type\"");
    broken();
    return;
  }
  std::string name;
  if (!ReadString(*it, Member(path, "type"), &name)) {
    broken();
    return;
  }
  const TypeInfo* type = Reflection::FindType(name);
  // Holds the first reason that applies; the tests build on each other, as a null type must be
  // ruled out before it is asked anything.
  std::string problem;
  if (!type) problem = "unknown type " + Quote(name);
  else if (type->IsSubclassOf(Transform::StaticType()))
    problem = Quote(name) + " is a transform: give it as the object's \"transform\": {\"type\": " + Quote(name) + "}";
  else if (!type->IsComponent()) problem = Quote(name) + " is not a component";
  else if (!type->create) problem = Quote(name) + " cannot be created (abstract, or no default constructor)";
  Component* c = problem.empty() ? go->AddComponent(*type) : nullptr;
  if (!c) {
    if (!problem.empty()) Error(Member(path, "type"), problem);
    broken();
    return;
  }
  // Registered before any field is read, so that objects earlier in the file can refer to this
  // component.
  RegisterId(j, path, c);
  if (auto e = j.find("enabled"); e != j.end()) {
    bool enabled = true;
    if (ReadBool(*e, Member(path, "enabled"), &enabled)) c->SetEnabled(enabled);
  }
  // Held as a Ref because the fields are read later; if the component is gone by then, get() gives
  // null and the step is skipped.
  Ref<Component> keep(c);
  // The JSON is captured by reference, so the document must outlive RunDeferred; the path is
  // copied because the caller's string is a temporary.
  Defer([this, keep, type, &j, path] {
    if (Component* live = keep.get()) ReadFields(*type, live, j, path, kComponentKeys);
  });
}

// Components and children of an object or an instance (appended to the instance's own).
void FileReader::CreateMembers(GameObject* go, const Json& j, const std::string& path) {
  if (auto it = j.find("components"); it != j.end()) {
    std::string at = Member(path, "components");
    if (!it->is_array()) Error(at, "expected an array of components, got " + Describe(*it));
    else
      for (size_t i = 0; i < it->size(); ++i) CreateComponent(go, (*it)[i], Index(at, i));
  }
  if (auto it = j.find("children"); it != j.end()) {
    std::string at = Member(path, "children");
    if (!it->is_array()) {
      Error(at, "expected an array of objects, got " + Describe(*it));
    } else if (!it->empty() && depth_ >= kMaxObjectDepth) {
      // Tested before going down, so the limit also bounds the recursion. An empty array adds no
      // level and passes.
      Error(at, "objects nest deeper than " + std::to_string(kMaxObjectDepth) +
                    " levels, the most a scene or prefab may hold; these children are left out (flatten the hierarchy)");
    } else {
      // Raised for the children and lowered after the loop, so siblings of this object see the
      // same depth. The deepest level reached is kept in maxDepth_ for the prefab template.
      ++depth_;
      maxDepth_ = std::max(maxDepth_, depth_);
      // The children get a parent and no scene, and CreateObject then attaches them through the
      // parent.
      for (size_t i = 0; i < it->size(); ++i) CreateObject((*it)[i], Index(at, i), go->transform(), nullptr, nullptr, "GameObject");
      --depth_;
    }
  }
}

// Creates one object with its members, in one of three places: as the root of a detached template,
// under a parent, or as a root of the scene. Null means that it failed and was reported; the
// caller goes on with the next object.
GameObject* FileReader::CreateObject(const Json& j, const std::string& path, Transform* parent, Scene* scene,
                                     PrefabTemplate* detached, const std::string& defaultName) {
  if (!j.is_object()) {
    Error(path, "expected an object, got " + Describe(j));
    return nullptr;
  }
  if (j.contains("prefab")) {
    // Detached is passed only for the root of a prefab file, so instances deeper in the prefab are
    // still allowed.
    if (detached) {
      Error(Member(path, "prefab"), "the root of a prefab cannot be a prefab instance; put the instance under a root object");
      return nullptr;
    }
    return CreateInstance(j, path, parent, scene);
  }
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kObjectKeys.count(it.key())) Error(Member(path, it.key()), "unknown field");
  // A missing or wrong name leaves the default: "GameObject" in scenes and for children, the
  // file's short name for the root of a prefab.
  std::string name = defaultName;
  if (auto it = j.find("name"); it != j.end()) ReadString(*it, Member(path, "name"), &name);

  GameObject* go = nullptr;
  if (detached) {
    // The template owns this root through a unique_ptr, and it is put in no scene.
    detached->root = std::make_unique<GameObject>();
    go = detached->root.get();
    go->SetName(name);
  } else if (parent) {
    go = GameObject::Create(name, parent);
  } else {
    go = GameObject::CreateInScene(name, scene);
  }
  // The object's id is registered before those of its components and children, so in a clash
  // between them the object keeps it.
  RegisterId(j, path, go);
  if (objectPaths) (*objectPaths)[go] = path;
  ReadObjectBasics(go, j, path);
  if (auto it = j.find("transform"); it != j.end()) {
    std::string at = Member(path, "transform");
    if (PrepareTransform(go, *it, at, nullptr)) {
      Ref<GameObject> keep(go);
      // Only the members wait for the second pass, since fields of a transform type may refer to
      // ids further down. The JSON is again captured by reference.
      Defer([this, keep, &t = *it, at] {
        if (GameObject* live = keep.get()) ReadTransform(live->transform(), t, at);
      });
    }
  }
  // Comes after PrepareTransform, so the children hang on the final transform and not on one that
  // gets replaced.
  CreateMembers(go, j, path);
  return go;
}

// ---------------------------------------------------------------- [prefab instances]

GameObject* FileReader::CreateInstance(const Json& j, const std::string& path, Transform* parent, Scene* scene) {
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!kInstanceKeys.count(it.key())) Error(Member(path, it.key()), "unknown field");
  std::string at = Member(path, "prefab");
  std::string prefab;
  const PrefabTemplate* tmpl = nullptr;
  // Indexing a const JSON object needs the key to exist; CreateObject comes here only after
  // finding "prefab".
  if (ReadString(j["prefab"], at, &prefab)) {
    LoadStatus status = LoadStatus::Ok;
    std::string message;
    if (!prefab.ends_with(".prefab.json")) {
      Error(at, Quote(prefab) + " is not a prefab file (*.prefab.json)");
    } else {
      Errors nested;
      tmpl = LoadPrefabTemplate(prefab, nested, &status, &message);
      Adopt(nested);
      if (!tmpl) {
        switch (status) {
          case LoadStatus::BadPath: Error(at, Quote(prefab) + " is not a path inside the content folder"); break;
          case LoadStatus::Missing: Error(at, "missing file " + Quote(prefab)); break;
          default: Error(at, Quote(prefab) + " couldn't be loaded" + (message.empty() ? "" : ": " + message)); break;
        }
      }
    }
  }
  // The root of the template stands on the current level itself, hence the minus 1: a template of
  // 3 levels placed at depth 5 reaches level 7.
  if (tmpl && depth_ - 1 + tmpl->depth > kMaxObjectDepth) {
    Error(at, Quote(prefab) + " holds " + std::to_string(tmpl->depth) + " levels of objects: here they would nest deeper than " +
                  std::to_string(kMaxObjectDepth) + " levels, the most a scene or prefab may hold; the instance is left out");
    tmpl = nullptr;
  }
  // The id becomes broken, which also silences references to "id/inner" names. Overrides,
  // components and children of the failed instance are not read.
  if (!tmpl) {
    if (auto it = j.find("id"); it != j.end() && it->is_string()) RegisterId(j, path, nullptr);
    return nullptr;
  }
  // The levels inside the prefab count as well, so a prefab that contains this one reports its
  // full depth.
  maxDepth_ = std::max(maxDepth_, depth_ - 1 + tmpl->depth);

  // CloneTree fills this with original and copy, which is how the ids of the template are carried
  // over to the new objects.
  ObjectMap map;
  CloneOptions options;
  options.parent = parent;
  options.scene = scene;
  options.cloneSuffix = false;
  GameObject* go = CloneTree(tmpl->root.get(), options, &map);
  if (objectPaths) (*objectPaths)[go] = path;
  // The prefab's own ids, now naming the copies.
  std::map<std::string, Object*> local;
  // Ids whose original has no copy in the map are left out.
  for (auto& [id, original] : tmpl->ids)
    if (auto m = map.find(original); m != map.end()) local[id] = m->second;
  RegisterId(j, path, go);
  if (auto it = j.find("id"); it != j.end() && it->is_string() && ids.objects.count(it->get<std::string>())) {
    // The id "gun" inside the instance "hero" becomes "hero/gun". Nested instances add up in the
    // same way, as the ids of a template may already contain a slash.
    std::string prefix = it->get<std::string>() + "/";
    for (auto& [id, object] : local) {
      ids.objects[prefix + id] = object;
      ids.where[prefix + id] = path;
    }
  }
  if (auto it = j.find("name"); it != j.end()) ReadObjectProperty(go, "name", *it, Member(path, "name"));
  // What the instance gives replaces the values copied from the prefab; keys it does not give stay
  // as the prefab had them.
  ReadObjectBasics(go, j, path);

  Ref<GameObject> keep(go);
  if (auto it = j.find("transform"); it != j.end()) {
    std::string tat = Member(path, "transform");
    // The type of the copy is passed as the one to keep, so this call checks the JSON but does not
    // replace the transform.
    if (PrepareTransform(go, *it, tat, &go->transform()->GetType()))
      Defer([this, keep, &t = *it, tat] {
        if (GameObject* live = keep.get()) ReadTransform(live->transform(), t, tat);
      });
  }
  if (auto it = j.find("overrides"); it != j.end()) {
    std::string oat = Member(path, "overrides");
    if (!it->is_array()) {
      Error(oat, "expected an array of {\"path\": …, \"value\": …}, got " + Describe(*it));
    } else {
      // Waits until all ids are known, since an override may hold a reference. The id map and the
      // prefab path are copied into the function because they are locals here; the list stays in
      // the document.
      Defer([this, keep, prefab, local, &list = *it, oat] {
        GameObject* live = keep.get();
        if (!live) return;
        for (size_t i = 0; i < list.size(); ++i) ApplyOverride(live, prefab, local, list[i], Index(oat, i));
      });
    }
  }
  // Works on the finished copy, so further components and children join those from the prefab.
  CreateMembers(go, j, path);
  return go;
}

namespace {

// Takes the components of the whole tree out of the engine, going down through the children; the
// objects themselves stay as they are.
void UnregisterTree(GameObject* go, Engine& e) {
  for (auto& c : go->components()) e.UnregisterComponent(c.get());
  for (int i = 0; i < go->ChildCount(); ++i) UnregisterTree(go->ChildAt(i), e);
}

}  // namespace

// ---------------------------------------------------------------- [entry points]

void BuildSceneObjects(const Json& json, const std::string& file, Scene* scene, Errors& errors,
                       std::unordered_map<const GameObject*, std::string>* objectPaths) {
  FileReader reader(file, errors, true);
  reader.objectPaths = objectPaths;
  if (!json.is_object()) {
    errors.Add(file, "$", "expected an object {\"objects\": […]}, got " + Describe(json));
    return;
  }
  // Unknown keys are reported, but the objects are still read, so the designer sees their errors
  // in the same run.
  for (auto it = json.begin(); it != json.end(); ++it)
    if (it.key() != "objects") errors.Add(file, Member("$", it.key()), "unknown field");
  auto objects = json.find("objects");
  if (objects == json.end() || !objects->is_array()) {
    errors.Add(file, objects == json.end() ? "$" : "$.objects",
               objects == json.end() ? "missing \"objects\"" : "expected an array of objects, got " + Describe(*objects));
    return;
  }
  Engine& e = Engine::Current();
  // The early returns above come before this line, so suspending and resuming stay paired. Under
  // Activate awakening is already suspended, and this pair is nested in that one.
  e.SuspendAwake();
  // Roots get the scene and no parent. A failed one returns null, which is ignored here because
  // its error is already recorded.
  for (size_t i = 0; i < objects->size(); ++i)
    reader.CreateObject((*objects)[i], Index("$.objects", i), nullptr, scene, nullptr, "GameObject");
  // Must follow the loop: an object may refer to one that comes later in the array, and its id is
  // known only now.
  reader.RunDeferred();
  // Comes last, when both passes have added their errors.
  reader.Flush();
  e.ResumeAwake();
}

// Builds the tree that CreateInstance copies from. When the root itself fails, out.root stays
// empty and the errors tell why.
void BuildPrefabTemplate(const Json& json, const std::string& file, PrefabTemplate& out, Errors& errors) {
  FileReader reader(file, errors, true);
  Engine& e = Engine::Current();
  e.SuspendAwake();
  // The whole file is one object. Passing out makes it the detached root, named after the file
  // unless it has a name of its own.
  reader.CreateObject(json, "$", nullptr, nullptr, &out, SceneManager::SceneNameFromPath(file));
  reader.RunDeferred();
  reader.Flush();
  e.ResumeAwake();
  // Read after the tree is built; CreateInstance uses it to refuse a copy that would nest too
  // deep.
  out.depth = reader.maxDepth();
  // Includes the "instance/inner" ids of nested prefabs, so they can be reached from the scene as
  // well. The pointers refer to objects in the template's own tree.
  for (auto& [id, object] : reader.ids.objects) out.ids[id] = object;
  // A template takes no part in the frame (updates, quit notifications): only its copies do.
  if (out.root) UnregisterTree(out.root.get(), e);
}

// Needs a single pass, because an asset creates no objects and has no ids to wait for. The fields
// are those of the asset's actual type, and "type" is skipped as reserved.
void ReadAssetFields(const Json& json, const std::string& file, Object* asset, Errors& errors) {
  FileReader reader(file, errors, false);
  reader.ReadFields(asset->GetType(), asset, json, "$", kAssetKeys);
  reader.Flush();
}

}  // namespace engine::scene_internal
