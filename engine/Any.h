#pragma once
// A boxed value for untyped argument lists. Null is a value of its own
// (distinct from an empty list, which is an empty std::vector<Any>; a missing
// list is std::optional<std::vector<Any>>{}). Value types (numbers, bools,
// enums, structs) match only their exact type: a boxed int64_t is not an
// int. Strings match std::string. Engine objects match by is-a
// (Get<Ref<T>>, Get<T*>); shared plain objects (std::shared_ptr<T>) too.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Ref.h"

namespace engine {

namespace detail {
template <class T>
struct IsAnyRef : std::false_type {};
template <class T>
struct IsAnyRef<Ref<T>> : std::true_type {};
}  // namespace detail

class Any {
 public:
  Any() = default;
  Any(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Any(const char* text) : Any(text ? Any(std::string(text)) : Any()) {}  // NOLINT
  Any(std::string_view text) : Any(std::string(text)) {}  // NOLINT
  Any(std::string text)  // NOLINT
      : kind_(Kind::String), type_(&typeid(std::string)), box_(std::make_shared<std::string>(std::move(text))) {}
  template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
  Any(T* object) {  // NOLINT
    if (object) {
      kind_ = Kind::Object;
      type_ = &typeid(Object);
      object_ = Ref<Object>(object);
    }
  }
  // Taken for every Ref, temporary or not: the forwarding constructor below
  // would otherwise box a non-const Ref as a plain value no reader finds.
  template <class T>
  Any(const Ref<T>& object) {  // NOLINT
    if (!object.IsNullReference()) {
      kind_ = Kind::Object;
      type_ = &typeid(Object);
      object_ = object;
    }
  }
  template <class T>
  Any(std::shared_ptr<T> shared) {  // NOLINT
    if (shared) {
      kind_ = Kind::Shared;
      type_ = &typeid(T);
      thrower_ = &Throw<T>;
      box_ = std::const_pointer_cast<void>(std::static_pointer_cast<const void>(shared));
    }
  }
  template <class T, class D = std::decay_t<T>,
            class = std::enable_if_t<!std::is_same_v<D, Any> && !std::is_pointer_v<D> &&
                                     !std::is_same_v<D, std::string> && !std::is_same_v<D, std::nullptr_t> &&
                                     !detail::IsAnyRef<D>::value>>
  Any(T&& value)  // NOLINT
      : kind_(Kind::Value), type_(&typeid(D)), box_(std::make_shared<D>(std::forward<T>(value))) {}

  bool IsNull() const { return kind_ == Kind::Null; }
  // The boxed type (Object for engine objects); typeid(void) for null.
  const std::type_info& type() const { return type_ ? *type_ : typeid(void); }

  template <class T>
  bool TryGet(T& out) const;
  template <class T>
  bool Is() const {
    T probe{};
    return TryGet(probe);
  }
  // The value as T, or `fallback` when it is null or another type.
  template <class T>
  T GetOr(T fallback) const {
    T out{};
    return TryGet(out) ? out : fallback;
  }

 private:
  enum class Kind { Null, Value, String, Object, Shared };
  template <class T>
  [[noreturn]] static void Throw(void* p) {
    throw static_cast<T*>(p);
  }
  template <class T>
  struct IsRef : std::false_type {};
  template <class T>
  struct IsRef<Ref<T>> : std::true_type {
    using Element = T;
  };
  template <class T>
  struct IsShared : std::false_type {};
  template <class T>
  struct IsShared<std::shared_ptr<T>> : std::true_type {
    using Element = T;
  };

  Kind kind_ = Kind::Null;
  const std::type_info* type_ = nullptr;
  std::shared_ptr<void> box_;
  Ref<Object> object_;
  void (*thrower_)(void*) = nullptr;
};

template <class T>
bool Any::TryGet(T& out) const {
  if constexpr (std::is_same_v<T, std::string>) {
    if (kind_ != Kind::String) return false;
    out = *static_cast<const std::string*>(box_.get());
    return true;
  } else if constexpr (IsRef<T>::value) {
    using U = typename IsRef<T>::Element;
    if (kind_ != Kind::Object) return false;
    Object* obj = object_.Get();
    if (!obj) return false;  // destroyed: its class can no longer be asked
    U* u = dynamic_cast<U*>(obj);
    if (!u) return false;
    out = T(u);
    return true;
  } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
    using U = std::remove_pointer_t<T>;
    if (kind_ != Kind::Object) return false;
    Object* obj = object_.Get();
    U* u = obj ? dynamic_cast<U*>(obj) : nullptr;
    if (!u) return false;
    out = u;
    return true;
  } else if constexpr (IsShared<T>::value) {
    using U = typename IsShared<T>::Element;
    if (kind_ != Kind::Shared) return false;
    if (*type_ == typeid(U)) {
      out = std::static_pointer_cast<U>(box_);
      return true;
    }
    try {
      thrower_(box_.get());
    } catch (U* p) {
      out = std::shared_ptr<U>(box_, p);
      return true;
    } catch (...) {
    }
    return false;
  } else {
    if (kind_ != Kind::Value || *type_ != typeid(T)) return false;
    out = *static_cast<const T*>(box_.get());
    return true;
  }
}

using AnyList = std::vector<Any>;
// An argument list that may be missing (null) or empty.
using AnyArgs = std::optional<AnyList>;

}  // namespace engine
