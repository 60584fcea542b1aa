#pragma once
// Small types the pawns share with the layers that show them: the side a
// floating number, warning or target line is coloured for, and the kind of
// floating number. The pawn state and kind live with the pawn records
// (state/cBasePawnData.h).
#include <cstdint>

#include "state/cBasePawnData.h"

namespace VORN {

enum class eTeamTags : int32_t { None = 0, BlueTeam = 1, RedTeam = 2, Max = 3 };

enum class eFloatingType : int32_t {
  COMMON = 0,
  COMMON_CRITICAL = 1,
  SKILL = 2,
  SKILL_CRITICAL = 3,
  HP_HEAL = 4,
  SP_HEAL = 5,
  SHARE = 6,
  REINFORCE_HEAL = 7,
};

}  // namespace VORN
