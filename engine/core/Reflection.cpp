/*
 * Holds the runtime side of reflection: lookups on type and value descriptors, the name registry
 * of engine classes, field-by-field copying, and the shared descriptors of the built-in value
 * types. Registrars created by the reflection macros fill the registry during static
 * initialization. Code then finds a TypeInfo by name and walks its fields, each pairing an address
 * function with a TypeDesc that knows how to copy the value.
 */
#include "engine/core/Reflection.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

const char* KindName(Kind k) {
  switch (k) {
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::String: return "string";
    case Kind::Vector2: return "Vector2";
    case Kind::Vector3: return "Vector3";
    case Kind::Vector4: return "Vector4";
    case Kind::Quaternion: return "Quaternion";
    case Kind::Color: return "Color";
    case Kind::Enum: return "enum";
    case Kind::Record: return "record";
    case Kind::List: return "list";
    case Kind::Ref: return "reference";
  }
  return "?";
}

const char* TypeDesc::EnumName(int value) const {
  // When two names share a value, the first one listed is returned.
  for (auto& [n, v] : enumerators)
    if (v == value) return n.c_str();
  return nullptr;
}

// Leaves `*value` untouched when the name is unknown.
bool TypeDesc::EnumValue(const std::string& n, int* value) const {
  for (auto& [en, v] : enumerators)
    if (en == n) {
      *value = v;
      return true;
    }
  return false;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const {
  // Starts at the type itself, so a type counts as its own subclass. Comparing addresses is enough
  // because each class has a single TypeInfo.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  for (const FieldInfo& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

bool TypeInfo::IsComponent() const { return IsSubclassOf(Component::StaticType()); }
bool TypeInfo::IsGameObject() const { return this == &GameObject::StaticType(); }
// Decided by exclusion: any class other than Object that is neither a component nor GameObject
// counts as an asset.
bool TypeInfo::IsAsset() const { return !IsComponent() && !IsGameObject() && this != &Object::StaticType(); }

namespace {
std::map<std::string, const TypeInfo*>& Registry() {
  // A local static exists from its first use, so registrars in other source files can run in any
  // order before main.
  static std::map<std::string, const TypeInfo*> registry;
  return registry;
}
}  // namespace

namespace Reflection {

const TypeInfo* FindType(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

// Stores only the address, so the info must outlive the registry. Registering a name again
// replaces the earlier entry.
void Register(const TypeInfo& info) { Registry()[info.name] = &info; }

std::vector<const TypeInfo*> AllTypes() {
  std::vector<const TypeInfo*> out;
  // The map is ordered, so types come out sorted by name.
  for (auto& [n, t] : Registry()) out.push_back(t);
  return out;
}

void CopyFields(const TypeInfo& type, Object* dst, const Object* src) {
  void* d = type.cast(dst);
  void* s = type.cast(const_cast<Object*>(src));
  // The cast gives null for an object that is not of this type, and then nothing is copied.
  if (!d || !s) return;
  // The list already includes inherited fields. Each is copied by assignment, so a copied Ref
  // still points at the source's target.
  for (const FieldInfo& f : type.fields) f.type->copy(f.Address(d), f.Address(s));
}

}  // namespace Reflection

namespace detail {

template <class T>
static TypeDesc* MakeBuiltin(Kind k, const char* n) {
  // Never freed, as fields keep pointers to it for the whole process. Only kind, name and copy are
  // set; the enum, list and ref functions stay null, so check the kind before calling them.
  auto* d = new TypeDesc();
  d->kind = k;
  d->name = n;
  d->copy = &CopyAssign<T>;
  return d;
}

const TypeDesc& BuiltinDesc(Kind k) {
  // All ten are built on the first call and shared afterwards, so each of these types has one
  // descriptor address.
  static const TypeDesc* b = MakeBuiltin<bool>(Kind::Bool, "bool");
  static const TypeDesc* i = MakeBuiltin<int>(Kind::Int, "int");
  static const TypeDesc* f = MakeBuiltin<float>(Kind::Float, "float");
  static const TypeDesc* db = MakeBuiltin<double>(Kind::Double, "double");
  static const TypeDesc* s = MakeBuiltin<std::string>(Kind::String, "string");
  static const TypeDesc* v2 = MakeBuiltin<Vector2>(Kind::Vector2, "Vector2");
  static const TypeDesc* v3 = MakeBuiltin<Vector3>(Kind::Vector3, "Vector3");
  static const TypeDesc* v4 = MakeBuiltin<Vector4>(Kind::Vector4, "Vector4");
  static const TypeDesc* q = MakeBuiltin<Quaternion>(Kind::Quaternion, "Quaternion");
  static const TypeDesc* c = MakeBuiltin<Color>(Kind::Color, "Color");
  switch (k) {
    case Kind::Bool: return *b;
    case Kind::Int: return *i;
    case Kind::Float: return *f;
    case Kind::Double: return *db;
    case Kind::String: return *s;
    case Kind::Vector2: return *v2;
    case Kind::Vector3: return *v3;
    case Kind::Vector4: return *v4;
    case Kind::Quaternion: return *q;
    case Kind::Color: return *c;
    // Enum, Record, List and Ref have no single descriptor; MakeDesc builds theirs per type and
    // does not ask for them here.
    default: return *i;
  }
}

}  // namespace detail
}  // namespace engine
