/*
 * Maps each opened pioneer slot to its step and derives the summed abilities from that map.
 * SetData stores steps, and UpdateTotalStat must run after the last of them for the sums to match.
 * A slot's presence in the map is what marks it as opened.
 */
#include "state/models/cPioneerData.h"

#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/models/ModelTables.h"
#include "tables/TableManager.h"
#include "tables/gen/cPioneerReinTable.h"
#include "tables/gen/cPioneerTable.h"

namespace VORN {

void cPioneerData::SetData(int64_t index, int32_t step, bool isUpdateTotalStat) {
  _data.Set(index, step);
  if (isUpdateTotalStat) UpdateTotalStat();
}

void cPioneerData::UpdateTotalStat() {
  // Sums start from nothing, so raising a slot from step 3 to 4 counts row 4 alone and not rows 3
  // and 4 together.
  _totalStat.Clear();
  const cPioneerReinTable* rein = TableManager::pioneerReinTable();
  for (const auto& [index, step] : _data) {
    // A step without its row still counts as opened; it grants nothing.
    const auto row = models::Row(rein, index, step);
    if (!row) continue;
    const std::pair<eNetAbilityType, int64_t> abilities[] = {
        {row->MAIN_ABILITY_TYPE, row->MAIN_ABILITY_VALUE},
        {row->REIN_ABILITY_TYPE_01, row->REIN_ABILITY_VALUE_01},
        {row->REIN_ABILITY_TYPE_02, row->REIN_ABILITY_VALUE_02},
        {row->REIN_ABILITY_TYPE_03, row->REIN_ABILITY_VALUE_03},
        {row->REIN_ABILITY_TYPE_04, row->REIN_ABILITY_VALUE_04},
        {row->REIN_ABILITY_TYPE_05, row->REIN_ABILITY_VALUE_05},
    };
    for (const auto& [type, value] : abilities) Utils::AddStat(_totalStat, true, type, static_cast<float>(value));
  }
}

cPioneerData::STATE cPioneerData::IsState(const tbl::cPioneerTable_Record& row) const {
  // Tested before the requirement, so an opened slot stays Opened even if its condition no longer
  // holds.
  if (_data.ContainsKey(row.PIONEER_INDEX)) return STATE::Opened;
  const DataManager* dm = DataManager::inst();
  if (!dm) return STATE::None;
  switch (row.REQUIRE_TYPE) {
    case ePioneerRequireType::CHAR:
      return dm->HasCharacter(row.REQUIRE_VALUE) ? STATE::CanOpen : STATE::None;
    case ePioneerRequireType::QUEST:
      return dm->IsHasClearQuest(row.REQUIRE_VALUE) ? STATE::CanOpen : STATE::None;
  }
  // A requirement type without a case above can't be opened.
  return STATE::None;
}

int32_t cPioneerData::GetLevel(const tbl::cPioneerTable_Record& row) const {
  const int32_t* step = _data.Find(row.PIONEER_INDEX);
  return step ? *step : 0;
}

void cPioneerData::Clear() {
  _data.Clear();
  _totalStat.Clear();
}

}  // namespace VORN
