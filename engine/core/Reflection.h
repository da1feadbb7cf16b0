#pragma once
// Reflection of designer fields and named operations. Each reflected type lists its fields once
// (ATELIER_REFLECT in its .cpp); scene loading, cloning with reference remapping, the JSON utility
// and the developer inspector all read the same list.
//
// Sections: [value descriptors] [type info] [builders] [TypeOf] [definition macros]
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/MathReflection.h"  // descriptors of the math records
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// ---------------------------------------------------------------- [value descriptors]

enum class Kind { Bool, Int, Float, Double, String, Vector2, Vector3, Vector4, Quaternion, Color, Enum, Record, List, Ref };

const char* KindName(Kind k);

struct FieldInfo;

// Describes a value type: how to read, write and copy it through a void pointer.
struct TypeDesc {
  Kind kind = Kind::Int;
  std::string name;
  void (*copy)(void* dst, const void* src) = nullptr;

  // Enum: names with their values; read and written as int.
  std::vector<std::pair<std::string, int>> enumerators;
  int (*getEnum)(const void*) = nullptr;
  void (*setEnum)(void*, int) = nullptr;

  // Record: fields in declaration order.
  std::vector<FieldInfo> fields;

  // List (std::vector<E>).
  const TypeDesc* element = nullptr;
  size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, size_t) = nullptr;
  void* (*listAt)(void*, size_t) = nullptr;

  // Ref<T>: the class info of T when T is an engine class (null for an interface).
  const TypeInfo* refTarget = nullptr;
  Object* (*getRef)(const void*) = nullptr;
  // Sets the handle; false when the object is not of the handle's type.
  bool (*setRef)(void*, Object*) = nullptr;

  const char* EnumName(int value) const;   // null when unknown
  bool EnumValue(const std::string& name, int* value) const;
};

struct FieldInfo {
  std::string name;
  const TypeDesc* type = nullptr;
  // From the owner (the exact reflected type, as void*) to the field.
  std::function<void*(void*)> address;

  void* Address(void* owner) const { return address(owner); }
  const void* Address(const void* owner) const { return address(const_cast<void*>(owner)); }
};

// ---------------------------------------------------------------- [type info]

// Describes an engine class (components, data assets).
class TypeInfo {
 public:
  std::string name;
  const TypeInfo* base = nullptr;
  std::vector<FieldInfo> fields;  // inherited fields first, each in declaration order
  std::map<std::string, std::function<void(Object&)>> methods;  // named operations (Invoke)
  std::function<std::unique_ptr<Object>()> create;              // null for abstract types
  std::function<void*(Object*)> cast;                           // Object* to this exact type, as void*
  std::function<bool(const Object*)> isInstance;

  bool IsSubclassOf(const TypeInfo& other) const;
  const FieldInfo* FindField(const std::string& fieldName) const;
  bool IsComponent() const;
  bool IsAsset() const;
  bool IsGameObject() const;
};

namespace Reflection {
// Every registered engine class by name.
const TypeInfo* FindType(const std::string& name);
void Register(const TypeInfo& info);
std::vector<const TypeInfo*> AllTypes();
// Copies every reflected field from src to dst (same type).
void CopyFields(const TypeInfo& type, Object* dst, const Object* src);
}  // namespace Reflection

template <class T>
const TypeDesc& TypeOf();

// ---------------------------------------------------------------- [builders]

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F, class C>
  TypeBuilder& Field(const char* fieldName, F C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field must belong to the reflected type or a base");
    FieldInfo f;
    f.name = fieldName;
    f.type = &TypeOf<F>();
    f.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
    // A derived type may redeclare a base field's name: the later one wins.
    for (FieldInfo& existing : info_.fields)
      if (existing.name == f.name) {
        existing = std::move(f);
        return *this;
      }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(const char* methodName, void (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>, "method must belong to the reflected type or a base");
    info_.methods[methodName] = [fn](Object& o) {
      if (T* t = dynamic_cast<T*>(&o)) (t->*fn)();
    };
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeDesc& desc) : desc_(desc) {}
  template <class F, class C>
  RecordBuilder& Field(const char* fieldName, F C::*member) {
    FieldInfo f;
    f.name = fieldName;
    f.type = &TypeOf<F>();
    f.address = [member](void* owner) -> void* { return &(static_cast<T*>(owner)->*member); };
    desc_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  TypeDesc& desc_;
};

// Enumerators of a reflected enum; ATELIER_ENUM declares the hook.
template <class E>
class EnumBuilder {
 public:
  explicit EnumBuilder(TypeDesc& desc) : desc_(desc) {}
  EnumBuilder& Value(const char* n, E v) {
    desc_.enumerators.emplace_back(n, static_cast<int>(v));
    return *this;
  }

 private:
  TypeDesc& desc_;
};

namespace detail {

template <class T>
void CopyAssign(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

// The info of a class while its reflection is being built: a class may hold references to its own
// kind (directly or through another class), and its StaticType() is not ready yet at that point.
template <class T>
inline TypeInfo* g_typeBeingBuilt = nullptr;

template <class T>
TypeInfo* BuildTypeInfo(const char* typeName, const TypeInfo* base, void (*reflect)(TypeBuilder<T>&)) {
  auto* info = new TypeInfo();  // lives for the process, like the type itself
  info->name = typeName;
  info->base = base;
  if (base) {
    // Inherited fields are reached through the base's own cast, so any base layout works.
    for (const FieldInfo& bf : base->fields) {
      FieldInfo f = bf;
      f.address = [a = bf.address, base](void* p) -> void* {
        return a(base->cast(static_cast<Object*>(static_cast<T*>(p))));
      };
      info->fields.push_back(std::move(f));
    }
    info->methods = base->methods;
  }
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info->create = []() -> std::unique_ptr<Object> { return std::make_unique<T>(); };
  info->cast = [](Object* o) -> void* { return static_cast<void*>(dynamic_cast<T*>(o)); };
  info->isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
  TypeBuilder<T> b(*info);
  g_typeBeingBuilt<T> = info;
  reflect(b);
  g_typeBeingBuilt<T> = nullptr;
  return info;
}

struct TypeRegistrar {
  explicit TypeRegistrar(const TypeInfo& info) { Reflection::Register(info); }
};

// A record's descriptor, its fields listed by `fill`.
template <class T>
TypeDesc* BuildRecordDesc(const char* typeName, void (*fill)(RecordBuilder<T>&)) {
  auto* d = new TypeDesc();
  d->kind = Kind::Record;
  d->name = typeName;
  d->copy = &CopyAssign<T>;
  RecordBuilder<T> b(*d);
  fill(b);
  return d;
}
// The same for a record with its own ReflectRecord_ (ATELIER_RECORD).
template <class T>
TypeDesc* BuildRecordDesc(const char* typeName) {
  return BuildRecordDesc<T>(typeName, &T::ReflectRecord_);
}

template <class E>
int GetEnumValue(const void* p) {
  return static_cast<int>(*static_cast<const E*>(p));
}
template <class E>
void SetEnumValue(void* p, int v) {
  *static_cast<E*>(p) = static_cast<E>(v);
}

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};

const TypeDesc& BuiltinDesc(Kind k);

template <class T>
concept HasRecordType = requires { T::RecordType(); };
template <class T>
concept HasRecordHook = requires(T* t) { AtelierRecordDesc(t); };
template <class E>
concept HasEnumHook = requires(E* e) { AtelierEnumDesc(e); };

template <class T>
const TypeDesc& MakeDesc() {
  if constexpr (std::is_same_v<T, bool>) return BuiltinDesc(Kind::Bool);
  else if constexpr (std::is_same_v<T, int>) return BuiltinDesc(Kind::Int);
  else if constexpr (std::is_same_v<T, float>) return BuiltinDesc(Kind::Float);
  else if constexpr (std::is_same_v<T, double>) return BuiltinDesc(Kind::Double);
  else if constexpr (std::is_same_v<T, std::string>) return BuiltinDesc(Kind::String);
  else if constexpr (std::is_same_v<T, Vector2>) return BuiltinDesc(Kind::Vector2);
  else if constexpr (std::is_same_v<T, Vector3>) return BuiltinDesc(Kind::Vector3);
  else if constexpr (std::is_same_v<T, Vector4>) return BuiltinDesc(Kind::Vector4);
  else if constexpr (std::is_same_v<T, Quaternion>) return BuiltinDesc(Kind::Quaternion);
  else if constexpr (std::is_same_v<T, Color>) return BuiltinDesc(Kind::Color);
  else if constexpr (std::is_enum_v<T>) {
    static_assert(sizeof(T) == sizeof(int), "reflected enums are 32-bit");
    static const TypeDesc* d = [] {
      auto* nd = new TypeDesc();
      if constexpr (HasEnumHook<T>) {
        *nd = AtelierEnumDesc(static_cast<T*>(nullptr));
      } else {
        nd->name = "enum";
      }
      nd->kind = Kind::Enum;
      nd->copy = &CopyAssign<T>;
      nd->getEnum = &GetEnumValue<T>;
      nd->setEnum = &SetEnumValue<T>;
      return nd;
    }();
    return *d;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements: reflect a std::vector<int>");
    static const TypeDesc* d = [] {
      auto* nd = new TypeDesc();
      nd->kind = Kind::List;
      nd->element = &TypeOf<E>();
      nd->name = "list of " + nd->element->name;
      nd->copy = &CopyAssign<T>;
      nd->listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
      nd->listResize = [](void* p, size_t n) { static_cast<T*>(p)->resize(n); };
      nd->listAt = [](void* p, size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
      return nd;
    }();
    return *d;
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Target;
    static const TypeDesc* d = [] {
      auto* nd = new TypeDesc();
      nd->kind = Kind::Ref;
      nd->copy = &CopyAssign<T>;
      if constexpr (std::is_base_of_v<Object, U>) {
        const TypeInfo* building = g_typeBeingBuilt<U>;
        nd->refTarget = building ? building : &U::StaticType();
        nd->name = nd->refTarget->name;
      } else {
        nd->name = "interface";
      }
      nd->getRef = [](const void* p) -> Object* { return static_cast<const T*>(p)->object(); };
      nd->setRef = [](void* p, Object* o) -> bool {
        if (!o) {
          static_cast<T*>(p)->Reset();
          return true;
        }
        U* u = dynamic_cast<U*>(o);
        if (!u) return false;
        static_cast<T*>(p)->Reset(u);
        return true;
      };
      return nd;
    }();
    return *d;
  } else if constexpr (HasRecordType<T>) {
    return T::RecordType();
  } else if constexpr (HasRecordHook<T>) {
    return AtelierRecordDesc(static_cast<T*>(nullptr));
  } else {
    static_assert(sizeof(T) == 0, "type is not reflectable: add ATELIER_RECORD, ATELIER_ENUM or use a supported type");
  }
}

}  // namespace detail

template <class T>
const TypeDesc& TypeOf() {
  return detail::MakeDesc<T>();
}

}  // namespace engine

// ---------------------------------------------------------------- [definition macros]

// In a .cpp: defines StaticType() and registers the class by name.
//   ATELIER_REFLECT(GlobalStateManager) { b.Field("StartState", &GlobalStateManager::StartState); }
#define ATELIER_REFLECT(Type)                                                                       \
  const ::engine::TypeInfo& Type::StaticType() {                                                    \
    static const ::engine::TypeInfo* info =                                                         \
        ::engine::detail::BuildTypeInfo<Type>(#Type, &Type::Super::StaticType(), &Type::ReflectType_); \
    return *info;                                                                                   \
  }                                                                                                 \
  static const ::engine::detail::TypeRegistrar atelier_registrar_##Type{Type::StaticType()};        \
  void Type::ReflectType_([[maybe_unused]] ::engine::TypeBuilder<Type>& b)

// The same for a class whose name is not a plain identifier (a template instance): give a tag.
#define ATELIER_REFLECT_NAMED(Type, Tag, NameText)                                                   \
  template <>                                                                                       \
  const ::engine::TypeInfo& Type::StaticType() {                                                    \
    static const ::engine::TypeInfo* info =                                                         \
        ::engine::detail::BuildTypeInfo<Type>(NameText, &Type::Super::StaticType(), &Type::ReflectType_); \
    return *info;                                                                                   \
  }                                                                                                 \
  static const ::engine::detail::TypeRegistrar atelier_registrar_##Tag{Type::StaticType()};         \
  template <>                                                                                       \
  void Type::ReflectType_([[maybe_unused]] ::engine::TypeBuilder<Type>& b)

// In a .cpp: defines a record's descriptor.
//   ATELIER_REFLECT_RECORD(SceneReference) { b.Field("scenePath", &SceneReference::scenePath); }
#define ATELIER_REFLECT_RECORD(Type)                                                          \
  const ::engine::TypeDesc& Type::RecordType() {                                              \
    static const ::engine::TypeDesc* d = ::engine::detail::BuildRecordDesc<Type>(#Type);      \
    return *d;                                                                                \
  }                                                                                           \
  void Type::ReflectRecord_([[maybe_unused]] ::engine::RecordBuilder<Type>& b)

// In a .cpp (same namespace as the record): the fields of a record declared with
// ATELIER_EXTERNAL_RECORD.
//   ATELIER_REFLECT_EXTERNAL_RECORD(Rect) { b.Field("x", &Rect::x); ... }
#define ATELIER_REFLECT_EXTERNAL_RECORD(Type)                                                     \
  static void AtelierRecordFill_##Type(::engine::RecordBuilder<Type>& b);                         \
  const ::engine::TypeDesc& AtelierRecordDesc(Type*) {                                            \
    static const ::engine::TypeDesc* d = ::engine::detail::BuildRecordDesc<Type>(#Type, &AtelierRecordFill_##Type); \
    return *d;                                                                                    \
  }                                                                                               \
  static void AtelierRecordFill_##Type([[maybe_unused]] ::engine::RecordBuilder<Type>& b)

// Record defined entirely in a header (for templates): put inside the struct.
#define ATELIER_INLINE_RECORD(Type, NameText)                                                   \
  static const ::engine::TypeDesc& RecordType() {                                               \
    static const ::engine::TypeDesc* d = ::engine::detail::BuildRecordDesc<Type>(NameText);     \
    return *d;                                                                                  \
  }                                                                                             \
  static void ReflectRecord_(::engine::RecordBuilder<Type>& b)

// In a .cpp (same namespace as the enum):
//   ATELIER_REFLECT_ENUM(GameState) { e.Value("MAIN_MENU", GameState::MAIN_MENU); ... }
#define ATELIER_REFLECT_ENUM(Enum)                                       \
  static void AtelierEnumFill_##Enum(::engine::EnumBuilder<Enum>& e);    \
  ::engine::TypeDesc AtelierEnumDesc(Enum*) {                            \
    ::engine::TypeDesc d;                                                \
    d.name = #Enum;                                                      \
    ::engine::EnumBuilder<Enum> e(d);                                    \
    AtelierEnumFill_##Enum(e);                                           \
    return d;                                                            \
  }                                                                      \
  static void AtelierEnumFill_##Enum([[maybe_unused]] ::engine::EnumBuilder<Enum>& e)
