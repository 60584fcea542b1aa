#pragma once
// Ref<T>: the weak handle by which code outside the engine refers to engine
// objects. It tests equal to null once its object is destroyed (the engine's
// null test), while IsNullReference() tells whether it was ever set (the
// plain reference test). Copying a Ref never allocates.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/Object.h"
#include "runtime/Exceptions.h"

namespace engine {

// Thrown when a destroyed or never-set Ref is dereferenced.
class MissingReferenceError : public runtime::InvalidOperationException {
 public:
  using runtime::InvalidOperationException::InvalidOperationException;
  ~MissingReferenceError() override;
};
[[noreturn]] void ThrowMissingReference(bool neverSet);

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* ptr) {           // NOLINT(google-explicit-constructor)
    if (ptr) {
      const Object* obj = ptr;
      ptr_ = ptr;
      slot_ = obj->slot_;
      gen_ = obj->gen_;
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other)  // NOLINT(google-explicit-constructor)
      : ptr_(other.ptr_), slot_(other.slot_), gen_(other.gen_) {}

  // Alive and not destroyed.
  bool IsAlive() const { return ptr_ && detail::g_objectGenerations[slot_] == gen_; }
  explicit operator bool() const { return IsAlive(); }
  // The plain reference test: true only when the handle was never set.
  bool IsNullReference() const { return ptr_ == nullptr; }

  // The object, or nullptr when destroyed or never set.
  T* Get() const { return IsAlive() ? ptr_ : nullptr; }
  // Throws engine::MissingReferenceError when the object is gone.
  T* operator->() const {
    if (!IsAlive()) ThrowMissingReference(ptr_ == nullptr);
    return ptr_;
  }
  T& operator*() const { return *operator->(); }

  // This Ref as a U (dynamic cast); null when the object is not a U.
  template <class U>
  Ref<U> As() const {
    T* p = Get();
    return Ref<U>(p ? dynamic_cast<U*>(p) : nullptr);
  }

  void Reset() { *this = Ref(); }

  // Two Refs are equal when both are null by the engine's test or both refer
  // to the same live object.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    const bool a = IsAlive(), b = other.IsAlive();
    if (!a || !b) return a == b;
    return static_cast<const Object*>(ptr_) == static_cast<const Object*>(other.ptr_);
  }
  bool operator==(std::nullptr_t) const { return !IsAlive(); }
  bool operator==(const T* p) const { return *this == Ref<const T>(p); }

  // Identity for map keys; unlike ==, it stays distinct after the object dies.
  uint64_t Key() const { return (static_cast<uint64_t>(slot_) << 32) | gen_; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t gen_ = 0;
};

// The engine's null test for a raw pointer: null or destroyed.
inline bool IsNull(const Object* obj) { return obj == nullptr || obj->IsDestroyed(); }
template <class T>
inline bool IsNull(const Ref<T>& ref) { return !ref.IsAlive(); }

}  // namespace engine

