#pragma once
// The shape of an argument list a reader takes: which element types, in
// which order, which trailing groups may be left off, and which other lists
// it takes instead. A window declares the shape its Open reads, once, beside
// Open:
//
//   VORN_OPEN_SHAPE(UIPopup_Common_Cost,
//                   Args<std::shared_ptr<UIPopup_Common_Cost::SetupArgs>, Opt<std::string, std::string>>)
//
// and the window manager refuses an opening whose list has another shape.
//   Args<E...>      the list E...; a missing list and an empty list are both Args<>
//   Opt<E...>       a trailing group given whole or not at all
//   Rest<T>         any number of trailing elements of type T, last
//   OneOf<L...>     any of the lists L (each an Args)
//   Either<T...>    one element of any of the types T
//   Nullable<T>     a T or null (shared objects and engine objects take null anyway)
//   Anything        one element of any type, null too (a value handed on unread)
// An element type matches as Any::TryGet reads it: values by exact type,
// strings as std::string, engine objects and shared objects by is-a.
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/Any.h"
#include "engine/Object.h"

namespace engine {

struct TypeInfo;

// The readable name of a C++ type (std::string for the standard string).
std::string ReadableTypeName(const std::type_info& type);

namespace args {
template <class... E>
struct Args {};
template <class... E>
struct Opt {};
template <class T>
struct Rest {};
template <class... L>
struct OneOf {};
template <class... T>
struct Either {};
template <class T>
struct Nullable {};
struct Anything {};
}  // namespace args

class ArgShape {
 public:
  struct Element {
    bool (*accepts)(const Any&);
    std::string (*name)();
  };
  // One list: its elements and the lengths it may stop at (a trailing group
  // left off), shortest first.
  struct List {
    std::vector<Element> elements;
    std::vector<size_t> lengths;
    std::vector<Element> rest;  // one element: what may follow the longest length, any number of times
  };

  bool Accepts(const AnyArgs& args) const;
  // "[std::string, long]", alternatives joined by " or ", "[]" for none.
  std::string Describe() const;
  // The shape of a list as it stands: each element's boxed type.
  static std::string Describe(const AnyArgs& args);

  template <class... D>
  static ArgShape Of();

  const std::vector<List>& lists() const { return lists_; }

 private:
  std::vector<List> lists_;
};

// What each window class's Open reads, by class: one declaration per class,
// made at static initialisation by VORN_OPEN_SHAPE.
class OpenShapes {
 public:
  static void Declare(const TypeInfo& type, ArgShape shape);
  // The class's own declaration (not a base's), or nullptr.
  static const ArgShape* Find(const TypeInfo* type);
  // Classes declared twice: a fault the census reports.
  static std::vector<std::string> DeclaredTwice();
  // True, with an error logged that names the class and both shapes, when
  // the class declared a shape that `args` does not have: the opener must
  // then open nothing.
  static bool Refuses(const TypeInfo* type, const AnyArgs& args);
  // Refusals so far (a suite fails on any it did not ask for).
  static size_t RefusalCount() { return Refusals(); }
  // Told each refusal's line as it is logged (tests); empty to stop.
  static void SetRefusalHook(std::function<void(const std::string&)> hook);

 private:
  static size_t& Refusals();
};

struct OpenShapeDeclaration {
  OpenShapeDeclaration(const TypeInfo& type, ArgShape shape) { OpenShapes::Declare(type, std::move(shape)); }
};

namespace detail {

template <class T>
struct ShapeElement {
  static bool Accepts(const Any& a) {
    if constexpr (std::is_same_v<T, std::string>) {
      return a.type() == typeid(std::string);
    } else if constexpr (std::is_pointer_v<T> || IsAnyRef<T>::value) {
      // A destroyed object is still the opener's object: its class can no
      // longer be asked, and the reader finds none as it would for null.
      if (a.IsNull()) return true;
      if (a.type() != typeid(Object)) return false;
      Object* alive = nullptr;
      if (!a.TryGet(alive)) return true;
      T probe{};
      return a.TryGet(probe);
    } else if constexpr (IsShared<T>::value) {
      if (a.IsNull()) return true;
      T probe;
      return a.TryGet(probe);
    } else {
      return a.type() == typeid(T);
    }
  }
  static std::string Name() {
    if constexpr (IsShared<T>::value) {
      return "std::shared_ptr<" + ReadableTypeName(typeid(typename T::element_type)) + ">";
    } else {
      return ReadableTypeName(typeid(T));
    }
  }
  template <class U>
  struct IsShared : std::false_type {};
  template <class U>
  struct IsShared<std::shared_ptr<U>> : std::true_type {};
};

template <class T>
struct ShapeElement<args::Nullable<T>> {
  static bool Accepts(const Any& a) { return a.IsNull() || ShapeElement<T>::Accepts(a); }
  static std::string Name() { return ShapeElement<T>::Name() + " or null"; }
};

template <class... T>
struct ShapeElement<args::Either<T...>> {
  static bool Accepts(const Any& a) { return (ShapeElement<T>::Accepts(a) || ...); }
  static std::string Name() {
    std::string out;
    ((out += (out.empty() ? "" : " or ") + ShapeElement<T>::Name()), ...);
    return out;
  }
};

template <>
struct ShapeElement<args::Anything> {
  static bool Accepts(const Any&) { return true; }
  static std::string Name() { return "any"; }
};

template <class E>
struct ListPart {
  // One required element.
  static void Add(ArgShape::List& list) {
    if (!list.lengths.empty() || !list.rest.empty()) throw std::logic_error("an argument shape's required element follows an optional one");
    list.elements.push_back({&ShapeElement<E>::Accepts, &ShapeElement<E>::Name});
  }
};

template <class... E>
struct ListPart<args::Opt<E...>> {
  static void Add(ArgShape::List& list) {
    if (list.lengths.empty()) list.lengths.push_back(list.elements.size());
    (list.elements.push_back({&ShapeElement<E>::Accepts, &ShapeElement<E>::Name}), ...);
    list.lengths.push_back(list.elements.size());
  }
};

template <class T>
struct ListPart<args::Rest<T>> {
  static void Add(ArgShape::List& list) {
    if (list.lengths.empty()) list.lengths.push_back(list.elements.size());
    list.rest.push_back({&ShapeElement<T>::Accepts, &ShapeElement<T>::Name});
  }
};

template <class L>
struct ShapeList;
template <class... E>
struct ShapeList<args::Args<E...>> {
  static ArgShape::List Make() {
    ArgShape::List list;
    (ListPart<E>::Add(list), ...);
    if (list.lengths.empty()) list.lengths.push_back(list.elements.size());
    return list;
  }
};

template <class... D>
struct ShapeLists {
  // Element types given bare: one list of them.
  static std::vector<ArgShape::List> Make() { return {ShapeList<args::Args<D...>>::Make()}; }
};
template <class... E>
struct ShapeLists<args::Args<E...>> {
  static std::vector<ArgShape::List> Make() { return {ShapeList<args::Args<E...>>::Make()}; }
};
template <class... L>
struct ShapeLists<args::OneOf<L...>> {
  static std::vector<ArgShape::List> Make() { return {ShapeList<L>::Make()...}; }
};

}  // namespace detail

template <class... D>
ArgShape ArgShape::Of() {
  ArgShape shape;
  shape.lists_ = detail::ShapeLists<D...>::Make();
  return shape;
}

}  // namespace engine

namespace engine::detail {
struct NoShapeScope {};
// The class's own scope, where its Open's names are found (a final class's
// names are written in full).
template <class T>
using ShapeScope = std::conditional_t<std::is_final_v<T>, NoShapeScope, T>;
}  // namespace engine::detail

// In the source file beside the class's Open, in a namespace where the class
// is found; the shape's names are looked up in the class first.
#define VORN_OPEN_SHAPE(Class, ...)                                                                 \
  namespace vorn_open_shape_##Class {                                                               \
  using namespace ::engine::args;                                                                   \
  struct Scope : ::engine::detail::ShapeScope<Class> {                                              \
    static ::engine::ArgShape Shape() { return ::engine::ArgShape::Of<__VA_ARGS__>(); }             \
  };                                                                                                \
  static const ::engine::OpenShapeDeclaration declared{Class::StaticType(), Scope::Shape()};        \
  }
