#pragma once
// Ref<T>: a weak handle to an engine object (or to an interface an object implements). It reads null
// once the object is destroyed; "is it set" and "is it alive" are the same question.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) { Reset(p); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) {
    Reset(o.get());
  }

  T* get() const { return life_ && life_->object ? ptr_ : nullptr; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref is null or its object was destroyed; test it before use");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  // The engine object behind the handle (null when gone).
  Object* object() const { return life_ ? life_->object : nullptr; }

  void Reset(T* p = nullptr) {
    ptr_ = p;
    life_.reset();
    if (!p) return;
    Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, T>)
      o = static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    else
      o = dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(p));
    if (o) life_ = o->life();
    else ptr_ = nullptr;
  }

  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<detail::Life> life_;
};

// Whether an object is alive. The pointer must still point at the object's memory (a destroyed
// object's memory is freed at once): keep a Ref<T> to ask about an object across frames.
inline bool IsAlive(const Object* o) { return o && o->life() && o->life()->object; }

}  // namespace engine
