/*
 * Turns a described class into a ComponentType that the registry can create and fill by name.
 * Register walks the described public members of T and its bases at compile time, data members
 * first and member functions after them, and makes one ComponentField from each. FieldTypeOf picks
 * the kind of value, SetRange the integer limits, and FromValue turns the stored variant back into
 * the member's own type when a field is set. One function that is no setter keeps the whole type
 * from being registered.
 */
#pragma once
// ComponentRegistry::Register<T>() for a class described with Boost.Describe.
#include <limits>
#include <string>
#include <type_traits>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>
#include <boost/describe/modifiers.hpp>
#include <boost/mp11/algorithm.hpp>

#include "engine/GameObject.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {
namespace content_detail {

template <class A>
constexpr bool kFieldable = std::is_same_v<A, bool> || std::is_integral_v<A> || std::is_enum_v<A> ||
                            std::is_floating_point_v<A> || std::is_same_v<A, std::string> ||
                            std::is_same_v<A, Vector3>;

// The bool test comes first because std::is_integral_v<bool> is true, so the integer branch would
// claim it. The last branch can assume Vector3 only because the assertion lets nothing else
// through.
template <class A>
constexpr FieldType FieldTypeOf() {
  static_assert(kFieldable<A>, "a described field must be bool, an integer or enumeration, a float, "
                               "std::string or Vector3");
  if constexpr (std::is_same_v<A, bool>) {
    return FieldType::Bool;
  } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
    return FieldType::Int;
  } else if constexpr (std::is_floating_point_v<A>) {
    return FieldType::Float;
  } else if constexpr (std::is_same_v<A, std::string>) {
    return FieldType::String;
  } else {
    return FieldType::Vector3;
  }
}

// The variant must hold the alternative that FieldTypeOf<A> names, or std::get throws
// std::bad_variant_access. Integers are narrowed from int64_t without a check, so the limits from
// SetRange must be applied before a value gets here.
template <class A>
A FromValue(const FieldValue& v) {
  if constexpr (std::is_same_v<A, bool>) {
    return std::get<bool>(v);
  } else if constexpr (std::is_integral_v<A> || std::is_enum_v<A>) {
    return static_cast<A>(std::get<int64_t>(v));
  } else if constexpr (std::is_floating_point_v<A>) {
    return static_cast<A>(std::get<float>(v));
  } else {
    return std::get<A>(v);
  }
}

// A uint8_t gives 0 to 255 and an enumeration the limits of its underlying type. The maximum of a
// uint64_t does not fit int64_t, so it is capped at 9223372036854775807.
template <class A>
void SetRange(ComponentField& f) {
  if constexpr (FieldTypeOf<A>() == FieldType::Int && !std::is_same_v<A, bool>) {
    using I = typename std::conditional_t<std::is_enum_v<A>, std::underlying_type<A>, std::type_identity<A>>::type;
    f.intMin = static_cast<int64_t>(std::numeric_limits<I>::min());
    f.intMax = std::numeric_limits<I>::max() > static_cast<std::make_unsigned_t<int64_t>>(
                                                   std::numeric_limits<int64_t>::max())
                   ? std::numeric_limits<int64_t>::max()
                   : static_cast<int64_t>(std::numeric_limits<I>::max());
  }
}

template <class F>
struct SetterOf;
// Matches a member function of exactly one argument: SetName(const std::string&) gives
// std::string. Any other shape meets the undefined primary template and fails to compile.
template <class R, class C, class Arg>
struct SetterOf<R (C::*)(Arg)> {
  using Value = std::remove_cvref_t<Arg>;
};

// "SetRadius" -> "radius"; empty for a name that is no setter.
std::string FieldNameOfSetter(const char* name);
void LogNoSetter(const std::string& type, const char* function);

}  // namespace content_detail

template <class T>
bool ComponentRegistry::Register(std::string name) {
  namespace bd = boost::describe;
  ComponentType type;
  type.name = name.empty() ? std::string(T::StaticType().name) : std::move(name);
  type.add = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
  bool ok = true;
  boost::mp11::mp_for_each<bd::describe_members<T, bd::mod_public | bd::mod_inherited>>([&](auto D) {
    using Desc = decltype(D);
    using A = std::remove_cvref_t<decltype(std::declval<T&>().*Desc::pointer)>;
    ComponentField f;
    f.name = D.name;
    f.type = content_detail::FieldTypeOf<A>();
    content_detail::SetRange<A>(f);
    // The cast is unchecked: the component passed in must be a T, as type.add makes it.
    f.set = [](Component& c, const FieldValue& v) { static_cast<T&>(c).*Desc::pointer = content_detail::FromValue<A>(v); };
    type.fields.push_back(std::move(f));
  });
  boost::mp11::mp_for_each<bd::describe_members<T, bd::mod_public | bd::mod_inherited | bd::mod_function>>(
      [&](auto D) {
        using Desc = decltype(D);
        using A = typename content_detail::SetterOf<std::remove_cv_t<decltype(Desc::pointer)>>::Value;
        ComponentField f;
        f.name = content_detail::FieldNameOfSetter(Desc::name);
        if (f.name.empty()) {
          // The walk goes on after a bad name, so every misnamed function is logged in one run.
          ok = false;
          content_detail::LogNoSetter(type.name, Desc::name);
        }
        f.type = content_detail::FieldTypeOf<A>();
        content_detail::SetRange<A>(f);
        f.set = [](Component& c, const FieldValue& v) {
          (static_cast<T&>(c).*Desc::pointer)(content_detail::FromValue<A>(v));
        };
        type.fields.push_back(std::move(f));
      });
  return ok && Register(std::move(type));
}

}  // namespace engine
