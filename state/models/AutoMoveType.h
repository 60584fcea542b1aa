#pragma once
// How an auto-move treats its goal. It sits below the world so a map point
// can say how it is reached; the world manager names it as its own.
#include <cstdint>

namespace VORN::automove {

enum class AUTO_MOVE_TYPE : int32_t {
  None = 0,
  QUEST_TALK = 1,
  QUEST_HUNT = 2,
  QUEST_GATHER = 3,
  Shop = 4,
  NoneTarget = 5,
  NormalPvP = 6,
  MonsterTargeting = 7,
};

}  // namespace VORN::automove
