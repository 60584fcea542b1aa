#pragma once
// The attach kinds and dependant kinds of effects, apart from the effect
// entry so that the pawns can name them without the entry's includes.
#include <cstdint>
#include <string>

namespace VORN {

// The attach kind of an effect.
enum class eFxType : int32_t {
  NONE = -2, EFFECT = -1, ACTIVE = 0, ACTIVE_EFFECT_POINT_0 = 1, ACTIVE_PROJECTILE_EFFECT_POINT = 3,
  ACTIVE_BINDING_INDEX_1 = 4, ACTIVE_BINDING_INDEX_0 = 5, ACTIVE_TARGET = 6, ACTIVE_BARRACK_SELECT_01_INDEX_0 = 7,
  ACTIVE_BARRACK_SELECT_01_INDEX_1 = 8, ACTIVE_BARRACK_SELECT_02_INDEX_0 = 9, ACTIVE_BARRACK_SELECT_02_INDEX_1 = 10,
  ACTIVE_BARRACK_BARRACK_01_INDEX_0 = 11, ACTIVE_BARRACK_BARRACK_01_INDEX_1 = 12, ACTIVE_BAR = 13,
  ACTIVE_EFFECT_POINT_1 = 14, ACTIVE_BINDING_INDEX_2 = 15, ACTIVE_TARGET_HIT = 16, ACTIVE_BINDING_INDEX_3 = 17,
  ACTIVE_TARGET_BAR = 18, ACTIVE_TARGET_BACK = 19, UI_EFFECT = 1000000,
};

enum class eFxDependanceType : int32_t {
  NONE = 0, PROJECTILE = 1, TOGETHER = 2, TOGETHER_BINDING_INDEX_0 = 3, TOGETHER_BINDING_INDEX_1 = 4,
  PROJECTILE_BINDING_INDEX_0 = 5, PROJECTILE_BINDING_INDEX_1 = 6, TIMING_HIT_TARGET = 7, TIMING_ANIM_EVENT = 8,
  TOGETHER_BINDING_INDEX_2 = 9, TOGETHER_BINDING_INDEX_3 = 10, PROJECTILE_BINDING_INDEX_2 = 11,
  PROJECTILE_BINDING_INDEX_3 = 12,
};

// The attach kind a together dependant is played at: its binding point, or
// the given kind for the plain and the other kinds.
constexpr eFxType TogetherFxType(eFxDependanceType t, eFxType fixFxType) {
  switch (t) {
    case eFxDependanceType::TOGETHER_BINDING_INDEX_0: return eFxType::ACTIVE_BINDING_INDEX_0;
    case eFxDependanceType::TOGETHER_BINDING_INDEX_1: return eFxType::ACTIVE_BINDING_INDEX_1;
    case eFxDependanceType::TOGETHER_BINDING_INDEX_2: return eFxType::ACTIVE_BINDING_INDEX_2;
    case eFxDependanceType::TOGETHER_BINDING_INDEX_3: return eFxType::ACTIVE_BINDING_INDEX_3;
    default: return fixFxType;
  }
}

struct sFxDependanceData {
  eFxDependanceType _dependanceType = eFxDependanceType::NONE;
  std::string _fxName;
  float _createDelay = 0.0f;
  bool _isFixStartPos = false;
  bool _isInteraction = false;
};

}  // namespace VORN
