#pragma once
// The family's pets: the owned pets with their counts and battle power, the
// equipped pet and the stats its two passive skills give.
#include <cstdint>
#include <memory>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "tables/gen/Enums.h"
#include "runtime/Dictionary.h"
#include "state/ContentModels.h"

namespace VORN {

class cPetPawnData {
 public:
  cPetPawnData(int64_t petIndex, int32_t count) { Apply(petIndex, count); }
  void Apply(int64_t petIndex, int32_t count);
  // Each ability of the four skills at level 1, weighted by the battle-power
  // row of the stat that ability type pairs with.
  void SetBattlePower(int64_t petIndex);
  uint64_t FamilyUid() const { return _familyUid; }
  int64_t Index() const { return _petIndex; }
  int32_t OverlapCnt() const { return _overlapCnt; }
  void SetOverlapCnt(int32_t v) { _overlapCnt = v; }
  int32_t BattlePower() const { return _battlePower; }
  void SetBattlePower(int32_t v) { _battlePower = v; }
  eNetGradeType PetGrade() const { return _petGrade; }

 private:
  uint64_t _familyUid = 0;
  int64_t _petIndex = 0;
  int32_t _overlapCnt = 0;
  int32_t _battlePower = 0;
  eNetGradeType _petGrade{};
};

class cPetData {
 public:
  void Init();
  void SetTotalStat();
  void SetEquipPetIndex(int64_t petIndex);
  // A removal never takes a count below 0.
  void ModifyPetData(bool add, int64_t petIndex, int32_t count);
  bool CheckNewPet(int64_t petIndex);
  // Higher battle power, then higher grade, then higher index first.
  static bool SortPetData(const cPetPawnData& a, const cPetPawnData& b);

  int64_t EquipPetIdx() const { return _equipPetIdx; }
  const StatTotals& TotalStat() const { return _totalStat; }
  runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>>& HavePetDatas() { return _havePetDatas; }
  const std::vector<int64_t>& NewPetIdxs() const { return _newPetIdxs; }

 private:
  int64_t _equipPetIdx = 0;
  runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>> _havePetDatas;
  std::vector<int64_t> _newPetIdxs;
  StatTotals _totalStat;
};

}  // namespace VORN
