#pragma once
// The pioneer board: the step reached in each opened slot and the abilities
// all slots grant the family together (the stat road adds TotalStat).
#include <cstdint>

#include "framework/cData.h"
#include "runtime/Dictionary.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cPioneerData : public Arvelin::cData {
 public:
  static constexpr int32_t MaxLevel = 15;

  enum class STATE : int32_t { None = 0, CanOpen = 1, Opened = 2 };

  using StepMap = runtime::Dictionary<int64_t, int32_t>;
  using StatMap = runtime::Dictionary<int32_t, float>;

  // Adds or replaces the slot's step; the sums follow only when asked, so a
  // whole list can be taken in before one recomputation.
  void SetData(int64_t index, int32_t step, bool isUpdateTotalStat);
  // Rebuilds TotalStat from the rein row of each slot's current step.
  void UpdateTotalStat();
  STATE IsState(const tbl::cPioneerTable_Record& row) const;
  // The slot's step, 0 while it is not opened.
  int32_t GetLevel(const tbl::cPioneerTable_Record& row) const;
  void Clear();

  const StepMap& Data() const { return _data; }
  const StatMap& TotalStat() const { return _totalStat; }

 private:
  StepMap _data;
  StatMap _totalStat;
};

}  // namespace VORN
