#pragma once
// The attacker and victim value records that equipment options and buffs add
// up to, and the rule that folds an ability into them: X_IN adds to X, X_DE
// subtracts, X_IN_RATE and X_DE_RATE add +/-0.01 of the value to X_RATE.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "tables/gen/Enums.h"

namespace VORN {

struct sAttackerValue {
  float HP_REGEN = 0, HP_REGEN_RATE = 0, SP_REGEN = 0, SP_REGEN_RATE = 0, ATK = 0, ATK_RATE = 0, HIT = 0,
        HIT_RATE = 0, IDEF = 0, IDEF_RATE = 0, FIRE_ATK = 0, FIRE_ATK_RATE = 0, ICE_ATK = 0, ICE_ATK_RATE = 0,
        LIGHT_ATK = 0, LIGHT_ATK_RATE = 0, PSY_ATK = 0, PSY_ATK_RATE = 0, CRI = 0, CRI_RATE = 0, CRI_ATK = 0,
        CRI_ATK_RATE = 0, BOSS_ATK = 0, BOSS_ATK_RATE = 0, PVP_ATK = 0, PVP_ATK_RATE = 0, CC_HIT = 0,
        CC_HIT_RATE = 0;
};

struct sVictimValue {
  float DEF = 0, DEF_RATE = 0, EVA = 0, EVA_RATE = 0, IDEF_DEF = 0, IDEF_DEF_RATE = 0, BLK = 0, BLK_RATE = 0,
        FIRE_DEF = 0, FIRE_DEF_RATE = 0, ICE_DEF = 0, ICE_DEF_RATE = 0, LIGHT_DEF = 0, LIGHT_DEF_RATE = 0,
        PSY_DEF = 0, PSY_DEF_RATE = 0, CRI_RES = 0, CRI_RES_RATE = 0, BOSS_DEF = 0, BOSS_DEF_RATE = 0,
        PVP_DEF = 0, PVP_DEF_RATE = 0, CC_RES = 0, CC_RES_RATE = 0;
};

// The combat totals a hit is computed from: amounts, chances in percent and
// factors that are 1 without bonuses.
struct sAttackerTotalValue {
  float HP_REGEN = 0, SP_REGEN = 0, ATK = 0, HIT = 0, IDEF = 0, FIRE_ATK = 0, ICE_ATK = 0, LIGHT_ATK = 0,
        PSY_ATK = 0, CRI = 0, CRI_ATK = 0, BOSS_ATK = 0, PVP_ATK = 0, CC_HIT = 0;
};

struct sVictimTotalValue {
  float DEF = 0, EVA = 0, IDEF_DEF = 0, BLK = 0, FIRE_DEF = 0, ICE_DEF = 0, LIGHT_DEF = 0, PSY_DEF = 0,
        CRI_RES = 0, BOSS_DEF = 0, PVP_DEF = 0, CC_RES = 0;
};

struct sSkillAbilityValue;
class sBuffData;
class cBasePawnData;
namespace tbl {
struct cCharacterLevelTable_Record;
struct cSkillAbilityTable_Record;
}

class LocalSkillCaster {
 public:
  // A hero's cast and its stop when no game server is connected, and in the
  // arena: raised on the event bus as the server's echo would be, so the
  // caster plays it; no frame is sent.
  static void SendPkt_CastSpellSkill(int32_t castPawnId, int64_t skillIndex, int16_t skillLevel,
                                     const engine::Vector3& start, float startDir, const engine::Vector3& end,
                                     float endDir, int16_t motionNo, int16_t comboNo, int16_t comboUseCount,
                                     int32_t targetActorId);
  static void SendPkt_CastSpellSkillCancel(int32_t pawnId, int64_t skillIndex);
  // The hit of a cast resolved here as the server's result would be: each
  // living target with pawn data and no immunity loses 1 HP (no formula is
  // evaluated), takes the first combo's buffs, knock-back or grab and the
  // skill's heals; the contributions are booked and the caster's
  // conditional buffs may roll.
  static void SendPkt_CastSkill(int32_t castPawnId, int64_t skillIndex, int64_t skillLevel, int16_t comboNo,
                                int16_t comboUseCount, std::span<const int32_t> targetPawnIds);
  // The buff one ability value puts on a target, or the all-zero record
  // (buff id 0) when it makes none.
  static sBuffData GetBuffData(int32_t pawnId, int64_t skillIndex, int64_t abilityValueIndex);
  // The ticks (the first at once) and the end effect of each buff, on the
  // real-time clock of its end time. A buff's schedule stops when the buff
  // is removed or refreshed under its id, or the pawn data is no longer the
  // pawn's (a respawn under the same id has new data).
  static void ApplyBuff(int32_t attackerPawnId, const std::shared_ptr<cBasePawnData>& target,
                        std::span<const sBuffData> buffs, std::span<const int64_t> abilityValueIndexs);
  // Each buff leaves the pawn data at its end time (at once when that has
  // passed), after the effects of the same schedule due by then.
  static void ReservationBuffRemove(const std::shared_ptr<cBasePawnData>& data, std::span<const sBuffData> buffs);
  // One effect of a buff now: a debuff's damage or a buff's heal.
  static void CastBuffValue(int32_t attackerPawnId, const std::shared_ptr<cBasePawnData>& data, const sBuffData& buff,
                            std::span<const int64_t> abilityValueIndexs, const tbl::cSkillAbilityTable_Record& ability);
  // The local buff schedules still running (tests and diagnostics).
  static size_t PendingBuffTimers();

  // Damage operations: values only; a local hit is always 1. Zero
  // denominators from the tables give infinities or NaN as computed.
  static float GetStatValue(eCharacterStatType type, const cBasePawnData& data, const sAttackerTotalValue& attacker,
                            const sVictimTotalValue& victim);
  // Sub types TICK and DURATION_END store the value into the buff and give 0.
  static float GetCalculBuffAbilityValue(sBuffData& buff, cBasePawnData& attacker, cBasePawnData& victim,
                                         int32_t targetCount, bool isNormalAttack, bool isRateDamage);
  static float GetCalculDDAbilityValue(int64_t abilityValueIndex, cBasePawnData& attacker, cBasePawnData& victim);
  static float GetTargetDamage(int32_t pawnId, const sAttackerTotalValue& attacker, const sVictimTotalValue& victim);
  static float GetElementalDamege(int64_t abilityValueIndex);
  static float GetElementalRateDamege(int64_t abilityValueIndex, const sAttackerTotalValue& attacker,
                                      const sVictimTotalValue& victim);
  static bool IsAbilityValueCalcul(eNetAbilityOperationConditionType condition);
  static int32_t CalculDamage(int32_t attackerPawnId, int32_t victimPawnId, int64_t skillIndex, int64_t skillLevel,
                              int32_t targetCount);
  static int32_t GetDamage(int32_t attackerPawnId, int32_t victimPawnId, int64_t abilityValueIndex,
                           int32_t targetCount, bool isNormalAttack, bool isRateDamage);

  // Ids of the buffs a local cast creates: 1, 2, ... up to INT32_MAX, then 1
  // again. A clock-derived id collides within a tenth of a millisecond and
  // overflows after some sixty hours; nothing compares these with server ids.
  static int32_t NextBuffId();
  static void SetNextBuffIdForTests(int32_t next);

  // Types outside the record's families change nothing.
  static void AddAttackerAbilityValue(sAttackerValue& value, eNetAbilityType type, float v);
  static void AddVictimAbilityValue(sVictimValue& value, eNetAbilityType type, float v);
  // The totals of a hero from its level row, its equipment's main value, the
  // option and buff sums and its stance's passive abilities. The element
  // defences are left as passed in.
  static void IntegrateAttackerValue(sAttackerTotalValue& total, int32_t characterLv, float atkEquipItemValue,
                                     const tbl::cCharacterLevelTable_Record& level, const sAttackerValue& itemValue,
                                     const sAttackerValue& buffValue, std::span<const sSkillAbilityValue> stanceAbilityValues);
  // The constant rows the two integrations need and the tables lack, checked
  // once after every table change; a missing row counts as 0.
  static const std::vector<std::string>& MissingConstants();
  static void IntegrateVictimValue(sVictimTotalValue& total, int32_t characterLv, float defEquipItemValue,
                                   float blkEquipItemValue, const tbl::cCharacterLevelTable_Record& level,
                                   const sVictimValue& itemValue, const sVictimValue& buffValue,
                                   std::span<const sSkillAbilityValue> stanceAbilityValues);
};

}  // namespace VORN
