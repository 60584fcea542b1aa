/*
 * Translates condition values into the enumerations for job, gender, keyword, attack and character
 * type. Some conversions name each member in a switch; the others go through InRange, which shifts
 * a contiguous block of condition numbers onto the target's numbers. A value outside a
 * conversion's block is logged as an error and gives that target's NONE.
 */
#include "framework/MyDebug.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cConditionTypeTable.h"
#include "tables/gen/cTradeShipConditionTypeTable.h"

namespace VORN {

namespace {

template <class E>
void NotFound(const char* what, E condition) {
  MyDebug::LogError(std::string("Not Found Condition ") + what + " Type : " + EnumText(condition));
}

// The condition's value less `offset` when it lies in [first, last], else
// the log line and `none`.
template <class R, class E>
R InRange(E condition, int32_t first, int32_t last, int32_t offset, const char* what, R none) {
  // Works on the bare numbers, both ends included, so the members of a block must keep the same
  // order in both enumerations. Inserting a condition in the middle of a block shifts the results
  // after it.
  const auto v = static_cast<int32_t>(condition);
  if (v >= first && v <= last) return static_cast<R>(v - offset);
  NotFound(what, condition);
  return none;
}

}  // namespace

eJobType cConditionTypeTable::ConvertConditionToJobType(eExpeditionConditionType type) {
  switch (type) {
    case eExpeditionConditionType::FIGHTER: return eJobType::FIGHTER;
    case eExpeditionConditionType::MUSKETEER: return eJobType::MUSKETEER;
    case eExpeditionConditionType::WIZARD: return eJobType::WIZARD;
    case eExpeditionConditionType::WARLOCK: return eJobType::WARLOCK;
    case eExpeditionConditionType::SCOUT: return eJobType::SCOUT;
    default: NotFound("Character", type); return eJobType::NONE;
  }
}

eGenderType cConditionTypeTable::ConvertConditionToGenderType(eExpeditionConditionType type) {
  switch (type) {
    case eExpeditionConditionType::MALE: return eGenderType::MALE;
    case eExpeditionConditionType::FEMALE: return eGenderType::FEMALE;
    default: NotFound("Character", type); return eGenderType::NONE;
  }
}

eNetKeyWord1 cConditionTypeTable::ConvertConditionToKeyword1(eExpeditionConditionType type) {
  // 7 gives 1 and 20 gives 14.
  return InRange(type, 7, 20, 6, "Character", eNetKeyWord1::NONE);
}
eNetKeyWord2 cConditionTypeTable::ConvertConditionToKeyword2(eExpeditionConditionType type) {
  // 21 gives 1 and 31 gives 11.
  return InRange(type, 21, 31, 20, "Character", eNetKeyWord2::NONE);
}
eNetKeyWord3 cConditionTypeTable::ConvertConditionToKeyword3(eExpeditionConditionType type) {
  // 32 gives 1 and 61 gives 30.
  return InRange(type, 32, 61, 31, "Character", eNetKeyWord3::NONE);
}
eNetKeyWord4 cConditionTypeTable::ConvertConditionToKeyword4(eExpeditionConditionType type) {
  // 62 gives 1 and 80 gives 19; 81 belongs neither here nor to the character types.
  return InRange(type, 62, 80, 61, "Character", eNetKeyWord4::NONE);
}

eAttackType cConditionTypeTable::ConvertConditionToAttackType(eExpeditionConditionType type) {
  switch (type) {
    case eExpeditionConditionType::MELEE: return eAttackType::MELEE;
    case eExpeditionConditionType::MAGIC: return eAttackType::MAGIC;
    case eExpeditionConditionType::RANGE: return eAttackType::RANGE;
    default: NotFound("Attack", type); return eAttackType::NONE;
  }
}

eNetCharacterType cConditionTypeTable::ConvertConditionToCharacterType(eExpeditionConditionType type) {
  // The offset equals the first value, so this block starts at 0: 82 gives 0 and 84 gives 2.
  return InRange(type, 82, 84, 82, "Character", eNetCharacterType::NONE);
}

eJobType cTradeShipConditionTypeTable::ConvertConditionToJobType(eGuildTradeConditionType type) {
  // Offset 0: the job numbers 1 to 5 are the same in both enumerations.
  return InRange(type, 1, 5, 0, "Character", eJobType::NONE);
}
eAttackType cTradeShipConditionTypeTable::ConvertConditionToAttackType(eGuildTradeConditionType type) {
  // 6 gives 1 and 8 gives 3.
  return InRange(type, 6, 8, 5, "Attack", eAttackType::NONE);
}
eNetCharacterType cTradeShipConditionTypeTable::ConvertConditionToCharacterType(eGuildTradeConditionType type) {
  // Counts from 0 as well: 10 gives 0 and 12 gives 2.
  return InRange(type, 10, 12, 10, "Character", eNetCharacterType::NONE);
}

}  // namespace VORN
