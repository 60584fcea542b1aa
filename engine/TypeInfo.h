#pragma once
// Class names and parent chains for engine-visible classes, in place of the
// reflection the game's code leans on: short class names as keys, is-a tests
// along the chain and name -> factory for classes opened by name.
//
//   class Foo : public engine::Behaviour {
//     VORN_ENGINE_TYPE(Foo, engine::Behaviour)
//    public: ...
//   };
// and, for classes created by name, VORN_REGISTER_TYPE(Foo) in one source
// file (or TypeRegistry::Register<Foo>() at start-up).
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

struct TypeInfo {
  const char* name;
  const TypeInfo* parent;

  // True when this is `other` or a class derived from it.
  bool IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->parent) {
      if (t == &other) return true;
    }
    return false;
  }
  // The chain from this class up to the root, this class first.
  std::vector<const TypeInfo*> Chain() const;
};

// Whether `a` is `b` or derived from it; false when either is missing.
inline bool IsKindOf(const TypeInfo* a, const TypeInfo* b) { return a && b && a->IsA(*b); }

class TypeRegistry {
 public:
  using Factory = Object* (*)();

  static void Register(const TypeInfo& type, Factory factory = nullptr);
  template <class T>
  static void Register() {
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                  std::is_base_of_v<Object, T>) {
      Register(T::StaticType(), [] { return static_cast<Object*>(new T()); });
    } else {
      Register(T::StaticType(), nullptr);
    }
  }
  // The registered class with this short name, or nullptr.
  static const TypeInfo* Find(std::string_view name);
  // A new object of the named class (caller owns it), or nullptr when the
  // class is unknown or has no factory. Components are made through
  // GameObject::AddComponent(const TypeInfo&) instead.
  static Factory FindFactory(std::string_view name);
  // Every registered class, by name.
  static std::vector<const TypeInfo*> All();
};

namespace detail {
template <class T>
struct TypeRegistrar {
  TypeRegistrar() { TypeRegistry::Register<T>(); }
};
}  // namespace detail

}  // namespace engine

#define VORN_ENGINE_TYPE_NAMED(Class, Parent, Name)                      \
 public:                                                                 \
  static const ::engine::TypeInfo& StaticType() {                        \
    static const ::engine::TypeInfo info{Name, &Parent::StaticType()};   \
    return info;                                                         \
  }                                                                      \
  const ::engine::TypeInfo& GetType() const override { return StaticType(); } \
                                                                         \
 private:

#define VORN_ENGINE_TYPE(Class, Parent) VORN_ENGINE_TYPE_NAMED(Class, Parent, #Class)

// The root of a class tree (no parent).
#define VORN_ENGINE_ROOT_TYPE(Class)                                     \
 public:                                                                 \
  static const ::engine::TypeInfo& StaticType() {                        \
    static const ::engine::TypeInfo info{#Class, nullptr};               \
    return info;                                                         \
  }                                                                      \
  virtual const ::engine::TypeInfo& GetType() const { return StaticType(); } \
                                                                         \
 private:

// Named by the class, not the line: several files share a unit in unity
// builds.
#define VORN_REGISTER_TYPE(Class) \
  static const ::engine::detail::TypeRegistrar<Class> vornTypeRegistrar_##Class{};
