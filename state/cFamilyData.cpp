/*
 * Stores the family's ability presets and turns the active one into a stat total, resolving its
 * three lists through the ability tables. The total is a cached result, so it has to be rebuilt
 * after the active preset number or that preset's contents change. Formation levels are looked up
 * separately.
 */
#include "state/cFamilyData.h"

#include "messages/common/ContentRecords_records.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cSkillAbilityTable.h"

namespace VORN {

using detail::Row;
using TM = TableManager;

// Fills the gaps in the record passed in, which is then shared with the caller, not copied. A
// preset with the same number is replaced.
void cFamilyData::SetFamilyAbilityInfo(const std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>& preset) {
  if (!preset) return;
  for (auto* list : {&preset->AttackList, &preset->DefenseList, &preset->UtilityList})
    if (list->IsNull()) list->AssignEmpty();
  // Number 3 gives the key UI_FAMILY_ABILITY_PRESET_03.
  if (!preset->PresetName || preset->PresetName->empty())
    preset->PresetName = TM::GetLocalizeString("UI_FAMILY_ABILITY_PRESET_" + runtime::ToString(preset->PresetNum, "00"));
  abilityPresetInfos.Set(preset->PresetNum, preset);
}

void cFamilyData::UpdateAbilityPresetInfo(const std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT>& preset) {
  SetFamilyAbilityInfo(preset);
  UpdateAbilityStat();
}

// Clearing first means an active number without a stored preset leaves an empty total, not the
// previous one.
void cFamilyData::UpdateAbilityStat() {
  totalAbilityStat.Clear();
  std::shared_ptr<NetPacket::sNetFamilyAbilityPresetInfoT> preset;
  if (!abilityPresetInfos.TryGetValue(abilityPresetNum, preset) || !preset) return;
  AddStat(preset->AttackList);
  AddStat(preset->DefenseList);
  AddStat(preset->UtilityList);
}

// Adds on top of the current total. The stat type comes from the skill row and the amount from the
// row for that ability and level; an entry missing any of its rows adds nothing.
void cFamilyData::AddStat(const NetPacket::NetList<std::shared_ptr<NetPacket::sNetFamilyAbilityInfoT>>& list) {
  for (const auto& entry : list.Items()) {
    if (!entry) continue;
    const auto ability = Row(TM::familyAbilityTable(), entry->FamilyAbilityIdx);
    if (!ability) continue;
    const auto lv = Row(TM::familyAbilityLevelTable(), entry->FamilyAbilityIdx, static_cast<int64_t>(entry->Level));
    if (!lv) continue;
    const auto skill = Row(TM::skillAbilityTable(), ability->SKILL_ABILITY_INDEX);
    if (!skill) continue;
    DataManager::AddStat(totalAbilityStat, true, skill->ABILITY_TYPE, static_cast<float>(lv->ABILITY_TYPE_VALUE));
  }
}

int32_t cFormationData::CurFormationLevel(int64_t formationIndex) const {
  std::shared_ptr<NetPacket::sNetFormationInfoT> info;
  if (!_formationInfos.TryGetValue(formationIndex, info) || !info) return 1;
  return info->FormationLevel;
}

}  // namespace VORN
