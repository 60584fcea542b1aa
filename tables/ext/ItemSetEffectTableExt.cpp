#include "tables/gen/cItemSetEffectTable.h"

namespace VORN {

void cItemSetEffectTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  if (!record_) return;
  Record& r = *record_;
  r.AbilityList = {{r.SET_ABILITY_TYPE_01, r.SET_ABILITY_VALUE_01},
                   {r.SET_ABILITY_TYPE_02, r.SET_ABILITY_VALUE_02},
                   {r.SET_ABILITY_TYPE_03, r.SET_ABILITY_VALUE_03}};
}

bool cItemSetEffectTable::TryGetRecord(int64_t setIndex_, std::vector<RecordPtr>& records_) const {
  records_.clear();
  if (Records())
    for (const auto& entry : *Records())
      if (entry.value && entry.value->SET_INDEX == setIndex_) records_.push_back(entry.value);
  return !records_.empty();
}

}  // namespace VORN
