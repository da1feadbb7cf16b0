#pragma once
// Declaration macros for reflected types; the definitions come from ATELIER_REFLECT in a .cpp
// (engine/core/Reflection.h).

namespace engine {
class TypeInfo;
template <class T>
class TypeBuilder;
struct TypeDesc;
template <class T>
class RecordBuilder;
}  // namespace engine

// Inside a class derived from engine::Object (a component or data asset).
#define ATELIER_OBJECT(Type, Base)                                          \
 public:                                                                     \
  using Super = Base;                                                        \
  static const ::engine::TypeInfo& StaticType();                             \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
  static void ReflectType_(::engine::TypeBuilder<Type>& b);                  \
                                                                             \
 private:

// Inside a plain record (a struct serialised by the JSON utility and scene files).
#define ATELIER_RECORD(Type)                      \
  static const ::engine::TypeDesc& RecordType();  \
  static void ReflectRecord_(::engine::RecordBuilder<Type>& b);

// Beside a plain record whose own header stays free of the engine (the math types): declares the
// descriptor hook; define it with ATELIER_REFLECT_EXTERNAL_RECORD in a .cpp (same namespace).
#define ATELIER_EXTERNAL_RECORD(Type) const ::engine::TypeDesc& AtelierRecordDesc(Type*);

// Beside an enum, in its header (same namespace): declares the names hook; define it with
// ATELIER_REFLECT_ENUM in a .cpp (engine/core/Reflection.h).
#define ATELIER_ENUM(Enum) ::engine::TypeDesc AtelierEnumDesc(Enum*);
