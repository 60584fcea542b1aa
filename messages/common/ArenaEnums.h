#pragma once

// Client enumerations that arena records carry as plain numbers.

#include <cstdint>

namespace VORN {

// A hero's arena skill order, carried as SkillPriority (ubyte).
enum class eSkillOrderType : uint8_t {
  First = 0,
  Second = 1,
  Third = 2,
  None = 3,  // the battle does not use the skill
};

}  // namespace VORN
