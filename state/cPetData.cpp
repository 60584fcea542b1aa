#include "state/cPetData.h"

#include <algorithm>

#include "framework/MyDebug.h"
#include "runtime/Numbers.h"
#include "state/DataManager.h"
#include "state/StatFormulas.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

using detail::Row;
using TM = TableManager;

void cPetPawnData::Apply(int64_t petIndex, int32_t count) {
  _petIndex = petIndex;
  _overlapCnt = count;
  const auto r = Row(TM::petBasicTable(), petIndex);
  _petGrade = r ? r->PET_GRADE_TYPE : eNetGradeType{};
  SetBattlePower(petIndex);
}

void cPetPawnData::SetBattlePower(int64_t petIndex) {
  _battlePower = 0;
  const auto pet = Row(TM::petBasicTable(), petIndex);
  if (!pet) return;
  for (int64_t skill : {pet->PASSIVE_SKILL_INDEX_01, pet->PASSIVE_SKILL_INDEX_02, pet->SKILL_INDEX_01,
                        pet->SKILL_INDEX_02}) {
    if (skill == 0) continue;
    const auto level = Row(TM::skillLevelTable(), skill, int64_t{1});
    if (!level) continue;
    for (int64_t idx : {level->SKILL_ABILITYVALUE_INDEX_01, level->SKILL_ABILITYVALUE_INDEX_02,
                        level->SKILL_ABILITYVALUE_INDEX_03, level->SKILL_ABILITYVALUE_INDEX_04,
                        level->SKILL_ABILITYVALUE_INDEX_05}) {
      if (idx == 0) continue;
      const auto value = Row(TM::skillAbilityValueTable(), idx);
      if (!value) continue;
      const auto ability = Row(TM::skillAbilityTable(), value->SKILL_ABILITY_INDEX);
      if (!ability) continue;
      // The hero road's pairing: the stat whose family holds the ability type.
      const auto bp = Row(TM::battlePowerTable(), TM::Character::GetAbilityPairStatType(ability->ABILITY_TYPE));
      if (!bp) continue;
      _battlePower = runtime::WrapAdd(
          _battlePower, statroad::PetTerm(bp->BATTLEPOWER_MULTIPLICATION, static_cast<float>(value->ABILITY_TYPE_VALUE_01)));
    }
  }
}

void cPetData::Init() {
  _equipPetIdx = 0;
  _totalStat.Clear();
  _havePetDatas.Clear();
  _newPetIdxs.clear();
}

void cPetData::SetTotalStat() {
  _totalStat.Clear();
  if (_equipPetIdx == 0) return;
  const auto pet = Row(TM::petBasicTable(), _equipPetIdx);
  if (!pet) return;
  DataManager::AddSkillStat(_totalStat, true, pet->PASSIVE_SKILL_INDEX_01);
  DataManager::AddSkillStat(_totalStat, true, pet->PASSIVE_SKILL_INDEX_02);
}

void cPetData::SetEquipPetIndex(int64_t petIndex) {
  _equipPetIdx = petIndex;
  SetTotalStat();
}

void cPetData::ModifyPetData(bool add, int64_t petIndex, int32_t count) {
  std::shared_ptr<cPetPawnData>* have = _havePetDatas.Find(petIndex);
  if (add) {
    if (have) {
      (*have)->SetOverlapCnt(runtime::WrapAdd((*have)->OverlapCnt(), count));
      return;
    }
    _havePetDatas.Add(petIndex, std::make_shared<cPetPawnData>(petIndex, count));
    _newPetIdxs.push_back(petIndex);
    return;
  }
  if (!have) return;
  const int64_t left = static_cast<int64_t>((*have)->OverlapCnt()) - count;
  if (left < 0)
    MyDebug::LogErrorFormat("ModifyPetData : pet {0} count {1} below 0, kept at 0", {petIndex, left});
  (*have)->SetOverlapCnt(static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX)));
}

bool cPetData::CheckNewPet(int64_t petIndex) {
  const auto it = std::find(_newPetIdxs.begin(), _newPetIdxs.end(), petIndex);
  if (it == _newPetIdxs.end()) return false;
  _newPetIdxs.erase(it);
  return true;
}

bool cPetData::SortPetData(const cPetPawnData& a, const cPetPawnData& b) {
  if (a.BattlePower() != b.BattlePower()) return a.BattlePower() > b.BattlePower();
  if (a.PetGrade() != b.PetGrade()) return a.PetGrade() > b.PetGrade();
  return a.Index() > b.Index();
}

}  // namespace VORN
