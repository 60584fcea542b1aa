/*
 * Groups the set effect records by SET_INDEX beside the base table's own store, so one lookup
 * returns all the rows of a set in the order they were added. Clear and Deserializes must empty
 * the groups too, or old rows would remain in them.
 */
#include "tables/gen/cItemSetEffectTable.h"

namespace VORN {

void cItemSetEffectTable::AddRecord(const RecordPtr& record_) {
  Base::AddRecord(record_);
  Record& r = *record_;
  const std::pair<eNetAbilityType, int64_t> pairs[] = {{r.SET_ABILITY_TYPE_01, r.SET_ABILITY_VALUE_01},
                                                       {r.SET_ABILITY_TYPE_02, r.SET_ABILITY_VALUE_02},
                                                       {r.SET_ABILITY_TYPE_03, r.SET_ABILITY_VALUE_03}};
  // A slot is left out only when both its type and its value are zero.
  for (const auto& [type, value] : pairs)
    if (type != eNetAbilityType{} || value != 0) r.AbilityList.emplace_back(type, value);
  auto* list = _dic.Find(r.SET_INDEX);
  if (!list) {
    _dic.Add(r.SET_INDEX, std::vector<RecordPtr>());
    list = _dic.Find(r.SET_INDEX);
  }
  list->push_back(record_);
}

bool cItemSetEffectTable::TryGetRecord(int64_t setIndex_, std::vector<RecordPtr>& records_) const {
  const auto* list = _dic.Find(setIndex_);
  if (!list) {
    // A miss also empties the caller's vector.
    records_.clear();
    return false;
  }
  records_ = *list;
  return true;
}

void cItemSetEffectTable::Clear() {
  Base::Clear();
  _dic.Clear();
}

void cItemSetEffectTable::Deserializes(runtime::BinaryReader& reader) {
  _dic.Clear();
  DeserializesSection(reader);
}

}  // namespace VORN
