#pragma once
// CachedCast<T>(p): dynamic_cast<T*>(p) for a downcast within one class tree, with the answer
// remembered per dynamic type. Whether an object of a given most-derived type is a T never
// changes, so after the first look a cast costs a typeid and a small table lookup instead of a
// walk over the class hierarchy (which compares type names). For the per-frame passes over every
// object and component (UI layout, drawing, pointer hits).
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {

// Answers per most-derived type, for one target type (one table per T and thread). Open
// addressing on the type_info address; a full table sends every new type to dynamic_cast.
class CastAnswers {
 public:
  // 1 or 0 once known, -1 when not (yet) in the table.
  int Find(const std::type_info* type) const {
    for (std::size_t i = Slot(type), n = 0; n < kSize; i = (i + 1) % kSize, ++n) {
      if (keys_[i] == type) return answers_[i];
      if (!keys_[i]) return -1;
    }
    return -1;
  }
  void Store(const std::type_info* type, bool answer) {
    for (std::size_t i = Slot(type), n = 0; n < kSize; i = (i + 1) % kSize, ++n)
      if (!keys_[i]) {
        keys_[i] = type;
        answers_[i] = answer ? 1 : 0;
        return;
      }
  }

 private:
  static constexpr std::size_t kSize = 512;  // room for every class the engine and game have, mostly empty
  static std::size_t Slot(const std::type_info* type) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) >> 4) % kSize);
  }
  const std::type_info* keys_[kSize] = {};
  signed char answers_[kSize] = {};
};

}  // namespace detail

template <class T, class From>
T* CachedCast(From* p) {
  static_assert(std::is_polymorphic_v<From> && std::is_base_of_v<std::remove_cv_t<From>, std::remove_cv_t<T>>,
                "a downcast within one class tree (cross casts need dynamic_cast)");
  if (!p) return nullptr;
  thread_local detail::CastAnswers answers;
  const std::type_info* type = &typeid(*p);
  switch (answers.Find(type)) {
    case 1: return static_cast<T*>(p);
    case 0: return nullptr;
    default: {
      T* t = dynamic_cast<T*>(p);
      answers.Store(type, t != nullptr);
      return t;
    }
  }
}

}  // namespace engine
