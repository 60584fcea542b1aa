// The collection indexes: rebuilt at every client-state reset, pruned while
// the player registers entries and as periods end.
#include <optional>
#include <string>
#include <vector>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Exceptions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/detail/Runs.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"

namespace VORN {

using detail::ForEachRow;

namespace {

// Whether a collection row is open at `now`, both ends included; none when
// its period does not read as dates (logged, naming the row).
std::optional<bool> IsOpen(const tbl::cCollectionBasicTable_Record& r, const runtime::DateTime& now) {
  // Rows without a period are open at once and their date texts are not read, so unreadable dates
  // there log nothing.
  if (!r.CHECK_PERIOD) return true;
  try {
    // Catching the failure here confines it to one row; otherwise a single bad date would end the
    // whole rebuild.
    return Arvelin::Extensions::ToDateTimeUtc(r.PERIOD_DATE_START) <= now &&
           now <= Arvelin::Extensions::ToDateTimeUtc(r.PERIOD_DATE_END);
  } catch (const runtime::Exception& e) {
    MyDebug::LogError("CollectionBasicTable COLLECTION_INDEX " + std::to_string(r.COLLECTION_INDEX) +
                      " has a period that is not a date (" + e.what() + "); row skipped");
    return std::nullopt;
  }
}

}  // namespace

// Starts both maps afresh, so entries removed since the last build come back if their rows are
// open.
void TableManager::SetCustomCollectionBasicTable() {
  auto& items = customBasicCollectionTableItem();
  auto& monsters = customBasicCollectionTableMonster();
  items.Clear();
  monsters.Clear();
  // Read once, so all rows are judged at the same instant.
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  // The item and monster pages walk their kind's rows as one run.
  detail::RunCheck<eCollectionType> kinds;
  ForEachRow(collectionBasicTable(), [&](const auto& r) {
    // Split stands first so that it sees every row: rows of other kinds are what separate two
    // runs. A second run is only logged, and its rows are still indexed below.
    if (kinds.Split(r->COLLECTION_TYPE) &&
        (r->COLLECTION_TYPE == eCollectionType::ITEM || r->COLLECTION_TYPE == eCollectionType::MONSTER)) {
      MyDebug::LogError("CollectionBasicTable COLLECTION_INDEX " + std::to_string(r->COLLECTION_INDEX) +
                        " starts a second run of its kind; the book's walks stop before it");
    }
    auto* map = r->COLLECTION_TYPE == eCollectionType::ITEM      ? &items
                : r->COLLECTION_TYPE == eCollectionType::MONSTER ? &monsters
                                                                 : nullptr;
    // The period is tested before the key is claimed. If two rows share a connect index and the
    // first has ended, the second open one is stored and no repeat is logged.
    if (!map || !IsOpen(*r, now).value_or(false)) return;
    if (!map->TryAdd(r->COLLECTION_CONNECT_INDEX, r)) {
      MyDebug::LogError("CollectionBasicTable COLLECTION_INDEX " + std::to_string(r->COLLECTION_INDEX) +
                        " repeats the open COLLECTION_CONNECT_INDEX " + std::to_string(r->COLLECTION_CONNECT_INDEX) +
                        "; the first row stays");
    }
  });
}

// Maps each item to the collection slots that ask for it, as pairs of collection index and slot
// key. A row naming two items is entered under both.
void TableManager::SetCustomItemCollectionTable() {
  auto& map = itemCollectionRecords();
  map.Clear();
  detail::RunCheck<int64_t> collections;
  ForEachRow(ItemCollectionTable(), [&](const auto& r) {
    if (collections.Split(r->ITEM_COLLECTION_INDEX)) {
      MyDebug::LogError("ItemCollectionTable ITEM_COLLECTION_INDEX " + std::to_string(r->ITEM_COLLECTION_INDEX) +
                        " has its slots in two runs; the slot walks stop after the first");
    }
    for (int64_t item : {r->ITEM_INDEX_01, r->ITEM_INDEX_02}) {
      // Zero or a negative index marks a column without an item.
      if (item <= 0) continue;
      // TryAdd leaves an existing list alone, so an item used by several slots gathers them all in
      // table order.
      map.TryAdd(item, {});
      map.At(item).emplace_back(r->ITEM_COLLECTION_INDEX, r->ITEM_COLLECTION_KEY);
    }
  });
}

// Here the lists hold the rows themselves, grouped by ITEM_INDEX; rows with an index below 1 are
// left out.
void TableManager::SetCustomMonsterCollectionTable() {
  auto& map = monsterCollectionRecords();
  map.Clear();
  ForEachRow(MonsterCollectionTable(), [&](const auto& r) {
    if (r->ITEM_INDEX < 1) return;
    map.TryAdd(r->ITEM_INDEX, {});
    map.At(r->ITEM_INDEX).push_back(r);
  });
}

// Undoes what SetCustomItemCollectionTable added for one row. Each column erases at most one pair,
// so a row naming the same item twice, which was entered twice, is removed completely. Calling it
// for a row already removed changes nothing.
void TableManager::RemoveItemCollectionRecord(const tbl::cItemCollectionTable_Record& record_) {
  auto& map = itemCollectionRecords();
  for (int64_t item : {record_.ITEM_INDEX_01, record_.ITEM_INDEX_02}) {
    if (item <= 0) continue;
    auto* pairs = map.Find(item);
    if (!pairs) continue;
    for (auto it = pairs->begin(); it != pairs->end(); ++it) {
      if (it->mainKey == record_.ITEM_COLLECTION_INDEX && it->subKey == record_.ITEM_COLLECTION_KEY) {
        pairs->erase(it);
        // The erase invalidates the iterator, so the loop must end here.
        break;
      }
    }
    // Empty lists are dropped, so after a removal a key still present means the item has a slot
    // left.
    if (pairs->empty()) map.Remove(item);
  }
}

// Only removes, and only from the item map: a row whose period opens later enters at the next
// SetCustomCollectionBasicTable.
void TableManager::UpdateBasicCollectionTableItemRecords() {
  auto& items = customBasicCollectionTableItem();
  const runtime::DateTime now = runtime::DateTime::UtcNow();
  // Keys are gathered first because the map must not change while it is being walked.
  std::vector<int64_t> ended;
  for (const auto& [key, record] : items) {
    if (record->CHECK_PERIOD && !IsOpen(*record, now).value_or(false)) ended.push_back(key);
  }
  for (int64_t key : ended) items.Remove(key);
}

}  // namespace VORN
