/*
 * Keeps two lazily built views of the records whose view type is VIEW: a dictionary of their
 * indices, and a flat list drawn from that dictionary. Reading the table from bytes drops both,
 * and the next request builds them again.
 */
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "tables/gen/cCharacterBasicTable.h"

namespace VORN {

void cCharacterBasicTable::InitDefaultCharacterIndexTable() {
  auto index = std::make_unique<runtime::Dictionary<int64_t, int64_t>>();
  if (Records())
    for (const auto& entry : *Records())
      if (entry.value->CHARACTER_VIEW_TYPE == eCharacterViewType::VIEW)
        index->TryAdd(entry.value->CHARACTER_INDEX, entry.value->CHARACTER_INDEX);
  MyDebug::Log(runtime::Format("cCharacterBasicTable.InitDefaultCharacterIndexTable() >> Record count: {0}",
                               {index->Count()}));
  // Stored only once it is filled, replacing any earlier index as a whole.
  _defaultCharacterIndexTable = std::move(index);
}

const std::vector<int64_t>& cCharacterBasicTable::DefaultCharacterIndecies() {
  // The reference handed out points into this cached list, so it must not be kept across
  // Deserializes.
  if (_defaultCharacterIndecies) return *_defaultCharacterIndecies;
  if (!_defaultCharacterIndexTable || _defaultCharacterIndexTable->Count() == 0) InitDefaultCharacterIndexTable();
  auto list = std::make_unique<std::vector<int64_t>>();
  for (const auto& entry : *_defaultCharacterIndexTable) list->push_back(entry.value);
  _defaultCharacterIndecies = std::move(list);
  return *_defaultCharacterIndecies;
}

int64_t cCharacterBasicTable::GetDefaultCharacterIndexFromGroupIndex(int64_t groupIndex) {
  if (!_defaultCharacterIndexTable) InitDefaultCharacterIndexTable();
  return _defaultCharacterIndexTable->At(groupIndex);
}

void cCharacterBasicTable::Deserializes(runtime::BinaryReader& reader) {
  // Dropped before the read, so that neither view outlives the rows it was built from.
  _defaultCharacterIndexTable.reset();
  _defaultCharacterIndecies.reset();
  DeserializesSection(reader);
}

}  // namespace VORN
