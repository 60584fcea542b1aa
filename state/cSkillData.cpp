/*
 * Ties a skill to its table rows, its stored player settings and the checks made before it is
 * used. The uid of the weakly linked hero and the skill's table index form the ConfigManager keys:
 * the hero constructor reads the settings through them, and the setters store each change at once.
 */
#include "state/cSkillData.h"

#include "engine/Time.h"
#include "messages/common/Records_records.h"
#include "runtime/Format.h"
#include "shell/ConfigManager.h"
#include "shell/CooltimeManager.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

using detail::Row;
using Cat = eConfigCategoryType;

cSkillData::cSkillData(const std::shared_ptr<cCharacterData>& hero, const NetPacket::sNetSkillBaseT& s)
    : _tableIndex(s.Idx), _lv(s.Level), _linkCharacterData(hero), _hasLink(hero != nullptr) {
  if (auto r = Row(TableManager::skillBasicTable(), _tableIndex)) _skillBasicTableRecord = std::move(r);
  if (auto r = Row(TableManager::skillLevelTable(), _tableIndex, static_cast<int64_t>(_lv)))
    _skillLevelTableRecord = std::move(r);
  // The keys need the hero link and _tableIndex, both already set by the initializer list. A
  // setting never stored reads as 0: no automatic use, and order type First.
  _isAutoUse = ConfigManager::GetInt(Cat::USER, GetAutoReservationConfigKey(), 0) == 1;
  _skillOrderType = static_cast<eSkillOrderType>(ConfigManager::GetInt(Cat::USER, GetSkillOrderTypeKey(), 0));
  _skillPvpOrderType = static_cast<eSkillOrderType>(ConfigManager::GetInt(Cat::PVP, GetPVPSkillOrderTypeKey(), 0));
}

// The automatic-use flag is reset in memory only; order types, use count, forced lock and hero
// link carry over to the new skill.
void cSkillData::Apply(int64_t tableIndex, int16_t lv) {
  _tableIndex = tableIndex;
  _lv = lv;
  _isAutoUse = false;
  if (auto r = Row(TableManager::skillBasicTable(), _tableIndex)) _skillBasicTableRecord = std::move(r);
  if (auto r = Row(TableManager::skillLevelTable(), _tableIndex, static_cast<int64_t>(_lv)))
    _skillLevelTableRecord = std::move(r);
}

std::string cSkillData::KeyOf(const char* prefix) const {
  if (!_hasLink) return {};
  const auto hero = _linkCharacterData.lock();
  if (!hero) return {};
  // Hero 12 and skill 345 with the prefix SKILL_ORDER_TYPE_ give SKILL_ORDER_TYPE_12_345. The
  // prefix becomes part of the format string, so it must hold no braces.
  return runtime::Format(std::string(prefix) + "{0}_{1}", {hero->Uid(), _tableIndex});
}

std::string cSkillData::GetAutoReservationConfigKey() const { return KeyOf("SKILL_AUTO_RESERVATION_"); }
std::string cSkillData::GetSkillOrderTypeKey() const { return KeyOf("SKILL_ORDER_TYPE_"); }
std::string cSkillData::GetPVPSkillOrderTypeKey() const { return KeyOf("PVP_SKILL_ORDER_TYPE_"); }

void cSkillData::SetSkillAutoUse(bool v) {
  _isAutoUse = v;
  ConfigManager::SetInt(Cat::USER, GetAutoReservationConfigKey(), v ? 1 : 0);
}

void cSkillData::SetSkillOrderType(eSkillOrderType t) {
  _skillOrderType = t;
  ConfigManager::SetInt(Cat::USER, GetSkillOrderTypeKey(), static_cast<int32_t>(t));
}

void cSkillData::SetPVPSkillOrderType(int32_t t) {
  _skillPvpOrderType = static_cast<eSkillOrderType>(t);
  ConfigManager::SetInt(Cat::PVP, GetPVPSkillOrderTypeKey(), t);
}

bool cSkillData::IsUseSkill(uint64_t charUid, int32_t curSp, int32_t curCharLv) const {
  if (IsForceSkillLock()) return false;
  if (CooltimeManager::HasCooltime(eCooltimeType::USE_SKILL, runtime::Format("{0}_{1}", {charUid, _tableIndex})))
    return false;
  if (!DataManager::inst()->HasSkillUseTarget(_tableIndex, _lv, false)) return false;
  if (!_skillLevelTableRecord) return false;
  // The cost must lie strictly below the current SP: a cost of 30 fails at 30 SP and passes at 31.
  // The level may equal the requirement.
  return _skillLevelTableRecord->SPEND_SP < curSp &&
         static_cast<int64_t>(curCharLv) >= _skillLevelTableRecord->REQUIRE_CHARACTER_LEVEL;
}

bool cSkillData::IsSkillLock() const {
  const auto hero = _linkCharacterData.lock();
  // Only a level 1 skill can show as locked; without a hero or a level row the answer is false.
  if (!hero || _lv != 1 || !_skillLevelTableRecord) return false;
  return static_cast<int64_t>(hero->Level()) < _skillLevelTableRecord->REQUIRE_CHARACTER_LEVEL;
}

bool cSkillData::IsForceSkillLock() const { return _skillForceLockEndTime > engine::Time::realtimeSinceStartup(); }

// A second call while locked counts two seconds from now; the locks do not add up.
void cSkillData::ForceSkillLock() { _skillForceLockEndTime = engine::Time::realtimeSinceStartup() + 2.0f; }

cStanceData::cStanceData(const NetPacket::sNetStanceInfoT& s) : _tableIndex(s.StanceIdx), _isLock(s.IsLock) {}

}  // namespace VORN
