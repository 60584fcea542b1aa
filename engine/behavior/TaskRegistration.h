/*
 * Turns a C++ class into the plain runtime record that the registry keeps. Register<T> reads kind,
 * size, alignment and hooks from the type, then CollectFields walks its described members and
 * MakeField picks a FieldKind and a setter for each. RegisterVariable builds the shorter record of
 * a variable kind, with a factory in place of fields. Both end in Add or AddVariable, whose answer
 * they return, so a refused name shows up only as false.
 */
#pragma once
// TaskRegistry::Register<T>: a task type's fields come from its Boost.Describe
// description (BOOST_DESCRIBE_CLASS inside the class, listing the fields an
// asset may set, and its bases). Fields of described bases are included; a
// derived task describes itself (with its bases) to inherit them.
//
// Field types: bool, integers, float, double, std::string, enumerations (by
// enumerator name when described with BOOST_DESCRIBE_ENUM, else by value) and
// std::shared_ptr<V> or V* of a shared-variable kind V (bound by variable
// name). A V* is as good as the instance: the instance holds the variable.
#include <limits>
#include <new>
#include <type_traits>

#include <boost/describe/bases.hpp>
#include <boost/describe/enumerators.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/behavior/TaskRegistry.h"

namespace engine::behavior {

namespace detail {

// True for a shared_ptr or raw pointer to SharedVariable<> or a class derived from it; other
// pointers fall through to the static_assert in MakeField.
template <class M>
struct IsVariableField : std::false_type {};
template <class V>
struct IsVariableField<std::shared_ptr<V>> : std::is_base_of<SharedVariable<>, V> {};
template <class V>
struct IsVariableField<V*> : std::is_base_of<SharedVariable<>, V> {};

// Depends on a template parameter so that the static_assert using it fires only when MakeField is
// instantiated for such a member; a plain false could fail every build.
template <class>
inline constexpr bool kUnsupportedField = false;

template <class M>
void DescribeRange(FieldInfo& f) {
  using L = std::numeric_limits<M>;
  f.minValue = static_cast<int64_t>(L::min());
  // The maximum of a 64-bit unsigned type does not fit int64_t and would be cast to -1, below the
  // minimum of 0, so the range is cut at 2^63 - 1. A uint8_t takes the other branch and gets 0 to
  // 255.
  if constexpr (std::is_unsigned_v<M> && sizeof(M) >= sizeof(int64_t)) {
    f.maxValue = std::numeric_limits<int64_t>::max();
  } else {
    f.maxValue = static_cast<int64_t>(L::max());
  }
}

// T is the registered task and D describes one member, perhaps of a base of T. The setters cast
// the Task down to T unchecked, so they may only be called on a T. They capture nothing, which
// lets the unary plus turn each into the plain function pointer that FieldInfo::set holds.
template <class T, class D>
FieldInfo MakeField() {
  using M = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<T&>().*D::pointer)>>;
  FieldInfo f;
  f.name = D::name;
  // Must come before the integral branch: bool is an integral type too and would be taken for an
  // Int.
  if constexpr (std::is_same_v<M, bool>) {
    f.kind = FieldKind::Bool;
    f.set = +[](Task& t, const FieldValue& v, const SharedVariablePtr&) { static_cast<T&>(t).*D::pointer = v.b; };
  } else if constexpr (std::is_enum_v<M>) {
    using U = std::underlying_type_t<M>;
    f.kind = FieldKind::Enum;
    if constexpr (boost::describe::has_describe_enumerators<M>::value) {
      // With enumerators listed, minValue and maxValue stay 0 and say nothing about the enum.
      boost::mp11::mp_for_each<boost::describe::describe_enumerators<M>>(
          [&](auto e) { f.enumerators.emplace_back(e.name, static_cast<int64_t>(static_cast<U>(e.value))); });
    } else {
      DescribeRange<U>(f);
    }
    f.set = +[](Task& t, const FieldValue& v, const SharedVariablePtr&) {
      static_cast<T&>(t).*D::pointer = static_cast<M>(static_cast<U>(v.i));
    };
  } else if constexpr (std::is_integral_v<M>) {
    f.kind = FieldKind::Int;
    DescribeRange<M>(f);
    f.set = +[](Task& t, const FieldValue& v, const SharedVariablePtr&) {
      static_cast<T&>(t).*D::pointer = static_cast<M>(v.i);
    };
  } else if constexpr (std::is_floating_point_v<M>) {
    f.kind = FieldKind::Float;
    // FieldValue carries a double, which the setter below narrows; the flag tells a checker that
    // the value has to fit a float.
    f.singlePrecision = std::is_same_v<M, float>;
    f.set = +[](Task& t, const FieldValue& v, const SharedVariablePtr&) {
      static_cast<T&>(t).*D::pointer = static_cast<M>(v.d);
    };
  } else if constexpr (std::is_same_v<M, std::string>) {
    f.kind = FieldKind::String;
    f.set = +[](Task& t, const FieldValue& v, const SharedVariablePtr&) { static_cast<T&>(t).*D::pointer = v.s; };
  } else if constexpr (IsVariableField<M>::value) {
    f.kind = FieldKind::Variable;
    if constexpr (std::is_pointer_v<M>) {
      // A variable of another kind, or none, casts to nullptr, so the field is cleared rather than
      // left as it was. The raw pointer owns nothing and is valid only while something else holds
      // the variable.
      f.set = +[](Task& t, const FieldValue&, const SharedVariablePtr& var) {
        static_cast<T&>(t).*D::pointer = dynamic_cast<M>(var.get());
      };
    } else {
      f.set = +[](Task& t, const FieldValue&, const SharedVariablePtr& var) {
        // The cast pointer shares ownership with var, and is empty when the kinds differ.
        static_cast<T&>(t).*D::pointer = std::dynamic_pointer_cast<typename M::element_type>(var);
      };
    }
  } else {
    static_assert(kUnsupportedField<M>, "a described task field has a type a tree asset cannot set");
  }
  return f;
}

// T's own described fields, then those of its described bases.
template <class T, class C>
void CollectFields(std::vector<FieldInfo>& out) {
  // A class without a description ends the walk: it adds no fields, and its own bases are not
  // visited even if they are described.
  if constexpr (boost::describe::has_describe_members<C>::value) {
    using namespace boost::describe;
    // The modifiers leave out inherited members, which the recursion below fetches. A class's own
    // fields go in before those of its bases, and FindField returns the first match, so a derived
    // field hides a base field of the same name.
    boost::mp11::mp_for_each<describe_members<C, mod_public | mod_protected | mod_private>>(
        [&](auto d) { out.push_back(MakeField<T, decltype(d)>()); });
    boost::mp11::mp_for_each<describe_bases<C, mod_any_access>>(
        [&](auto b) { CollectFields<T, typename decltype(b)::type>(out); });
  }
}

}  // namespace detail

template <class T>
bool TaskRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Task, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>,
                "a registered task is a default-constructible task class");
  TaskType type;
  type.name = std::move(name);
  type.id = &typeid(T);
  if constexpr (std::is_base_of_v<Composite, T>) {
    type.kind = TaskKind::Composite;
  } else if constexpr (std::is_base_of_v<Conditional, T>) {
    type.kind = TaskKind::Conditional;
  } else {
    static_assert(std::is_base_of_v<Action, T>, "a task derives from Action, Conditional or Composite");
    type.kind = TaskKind::Action;
  }
  type.size = sizeof(T);
  type.align = alignof(T);
  // The caller provides memory of at least type.size bytes aligned to type.align, and ends the
  // task by calling its destructor, not with delete.
  type.construct = +[](void* where) -> Task* { return new (where) T(); };
  // &T::OnStart names the class that declares the hook T runs.
  type.startsNothing = std::is_same_v<decltype(&T::OnStart), void (Task::*)()>;
  // For Sequence, OnStart is still Task's, so startsNothing is true, but Composite declares OnEnd,
  // so endsNothing is false and the child index does get reset.
  type.endsNothing = std::is_same_v<decltype(&T::OnEnd), void (Task::*)()>;
  type.plainSequence = std::is_same_v<T, Sequence>;
  type.plainSelector = std::is_same_v<T, Selector>;
  detail::CollectFields<T, T>(type.fields);
  return Add(std::move(type));
}

template <class V>
bool TaskRegistry::RegisterVariable(std::string name) {
  static_assert(std::is_base_of_v<SharedVariable<>, V> && std::is_default_constructible_v<V>,
                "a variable kind is a default-constructible shared variable");
  VariableType type;
  type.name = std::move(name);
  type.id = &typeid(V);
  // Each call makes a new variable, so trees made from one asset need not share values.
  type.make = +[]() -> SharedVariablePtr { return std::make_shared<V>(); };
  // A kind that inherits FetchAhead from SharedVariable<> yields that class's member pointer type
  // and gets false; an override in V or in a class between them gives true.
  type.fetchesAhead = !std::is_same_v<decltype(&V::FetchAhead), void (SharedVariable<>::*)() const>;
  return AddVariable(std::move(type));
}

}  // namespace engine::behavior
