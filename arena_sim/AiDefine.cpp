/*
 * Holds the process-wide step length and the lookups between ability types, immunity bits and stat
 * names. The step values are mutable statics, so a change reaches every battle in the process.
 */
#include "arena_sim/AiDefine.h"

#include <cstring>

namespace AiArenaLib {

// The same step in two forms, integer ticks and a float; change them together. ResetForTests
// repeats both literals and has to follow a new default.
int64_t PlayTick::PLAY_TICK = 1000000;
float PlayTick::PLAY_TICK_FLOAT = 0.1f;

void PlayTick::ResetForTests() {
  PLAY_TICK = 1000000;
  PLAY_TICK_FLOAT = 0.1f;
}

// The bits are powers of two so that several immunities fit one mask: FROZEN (15005) gives 32.
// IMMUN and MEZ_IMMUN are not listed and give NONE.
int32_t MezImmunityBit(int32_t abilityType) {
  switch (abilityType) {
    case AbilityType::KNOCKBACK: return eNetMezImmunityType::KNOCKBACK;
    case AbilityType::KNOCKDOWN: return eNetMezImmunityType::KNOCKDOWN;
    case AbilityType::STUN: return eNetMezImmunityType::STUN;
    case AbilityType::TAUNT: return eNetMezImmunityType::TAUNT;
    case AbilityType::HOLD: return eNetMezImmunityType::HOLD;
    case AbilityType::FROZEN: return eNetMezImmunityType::FROZEN;
    case AbilityType::STONE: return eNetMezImmunityType::STONE;
    case AbilityType::SLEEP: return eNetMezImmunityType::SLEEP;
    case AbilityType::PARALYZED: return eNetMezImmunityType::PARALYZED;
    case AbilityType::FEAR: return eNetMezImmunityType::FEAR;
    case AbilityType::GRAB: return eNetMezImmunityType::GRAB;
    case AbilityType::TAMING: return eNetMezImmunityType::TAMING;
    default: return eNetMezImmunityType::NONE;
  }
}

namespace {
// Position is the stat index, so the order must match eNetStatType. A dropped name would shift
// those after it and leave a null at the end, which StatTypeByName would pass to strcmp.
const char* const kStatNames[eNetStatType::COUNT] = {
    "MHP", "MSP", "HP_REGEN", "SP_REGEN", "MSPD", "RSPD", "WSPD", "ATK", "HIT", "HIT_PROB", "IDEF_RATE",
    "FIRE_ATK_RATE", "ICE_ATK_RATE", "LIGHT_ATK_RATE", "PSY_ATK_RATE", "CRI", "CRI_PROB", "CRI_ATK_RATE",
    "ASPD", "COOL_TIME_RATE", "BOSS_ATK_RATE", "PVP_ATK_RATE", "CC_HIT_PROB", "DEF", "DEF_RATE", "EVA",
    "EVA_PROB", "IDEF_DEF_RATE", "BLK", "BLK_PROB", "FIRE_DEF_RATE", "ICE_DEF_RATE", "LIGHT_DEF_RATE",
    "PSY_DEF_RATE", "CRI_RES", "CRI_RES_PROB", "BOSS_DEF_RATE", "PVP_DEF_RATE", "CC_RES_PROB",
    "REFLECT_DMG_PROB", "REFLECT_DMG_RATE", "PVP_SKILL_DEF_PROB", "PVP_SKILL_DEF", "THORNS_DMG_PROB",
    "THORNS_DMG_RATE", "HP_HEAL", "SP_HEAL", "HP_HEAL_POTION_RATE", "SP_HEAL_POTION_RATE", "EXP_RATE",
    "MELEE_ATK", "RANGE_ATK", "MAGIC_ATK", "MELEE_DEF", "RANGE_DEF", "MAGIC_DEF", "CRI_ATK_RES", "BLK_DEF",
    "BLK_DEF_RATE", "IBLK_RATE", "CSPD", "IMMUN"};
}  // namespace

const char* StatTypeName(int statType) {
  return statType >= 0 && statType < eNetStatType::COUNT ? kStatNames[statType] : "";
}

// Exact, case-sensitive search: "MSPD" gives 4. The -1 for no match equals eNetStatType::NONE, and
// name must not be null.
int StatTypeByName(const char* name) {
  for (int i = 0; i < eNetStatType::COUNT; ++i)
    if (std::strcmp(kStatNames[i], name) == 0) return i;
  return -1;
}

}  // namespace AiArenaLib
