#pragma once
// An enumeration value as the runtime writes it: the member's name, or the
// decimal digits of a value without one.
#include <cstdint>
#include <string>
#include <type_traits>

#include "tables/gen/Enums.h"

namespace VORN {

template <class E>
  requires std::is_enum_v<E>
std::string EnumText(E value) {
  const auto v = static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value));
  for (const EnumMemberInfo& m : EnumInfo<E>::Members())
    if (m.value == v) return std::string(m.name);
  return std::to_string(v);
}

}  // namespace VORN
