/*
 * Holds the rules of the collection book: which groups are open, which are complete and what
 * abilities they add up to. A BookState carries the player's side as callbacks, and
 * ClientBookState builds the one backed by DataManager. HaveBuffList joins the parts: it filters
 * groups by period, finds what is reached and merges the rewards through AddAbility, reading hero
 * growth totals from DataManager directly. Other functions order groups and pets or format ratios
 * and bookmarks. For monsters, SelectRegisterAll reads the shared lists of open levels that
 * ApplyMonsterRegistration trims.
 */
#include "ui/screens/collection/CollectionRules.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "state/cCollectionData.h"
#include "state/cInventoryData.h"
#include "state/cPetData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cHeroCollectionTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cPetCollectionTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN::collection {

namespace {

using TM = TableManager;
// Upper end of the grade loops below, which cast each integer from NORMAL up to this value, so a
// grade ranked above it would be skipped.
constexpr eNetGradeType kHighestGrade = eNetGradeType::MYTHIC;

bool Contains(const std::vector<int64_t>& v, int64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Works for any row type with the two ability pairs; a pair set to NONE is dropped by AddAbility.
template <class R>
void AddBoth(AbilitySums& sums, const R& row) {
  AddAbility(sums, row.ABILITY_TYPE_01, static_cast<int64_t>(row.ABILITY_VALUE_01));
  AddAbility(sums, row.ABILITY_TYPE_02, static_cast<int64_t>(row.ABILITY_VALUE_02));
}

void AddAll(AbilitySums& into, const AbilitySums& from) {
  for (const auto& [type, value] : from) AddAbility(into, type, value);
}

// Returns null for an unknown growth index. MonsterComplete takes that as complete, while the
// other callers take it as nothing to count or add.
const runtime::Dictionary<int64_t, std::shared_ptr<tbl::cMonsterGrowTable_Record>>* GrowRowsOf(int64_t growIndex) {
  return TM::customMonsterGrowTable().Find(growIndex);
}

}  // namespace

// --- Groups -------------------------------------------------------------------

bool IsValidGroup(const BasicRecord& row, runtime::DateTime now) {
  // Groups without a period check are open at all times, and their date columns aren't even
  // parsed.
  if (!row.CHECK_PERIOD) return true;
  try {
    const auto start = Arvelin::Extensions::ToDateTimeUtc(row.PERIOD_DATE_START.view());
    const auto end = Arvelin::Extensions::ToDateTimeUtc(row.PERIOD_DATE_END.view());
    // Both ends are inclusive, so a group is open at the exact tick of its start and of its end.
    return start.Ticks() <= now.Ticks() && now.Ticks() <= end.Ticks();
  } catch (const std::exception& e) {
    // An unreadable date closes just this group; letting the exception out would abort the whole
    // scan in ValidGroups.
    MyDebug::LogErrorFormat("Collection {0} : unreadable period ({1})", {row.COLLECTION_INDEX, std::string(e.what())});
    return false;
  }
}

// NONE stands for every type here. Null rows are left out, which lets HaveBuffList dereference the
// result without checks.
std::vector<BasicPtr> ValidGroups(eCollectionType kind, runtime::DateTime now) {
  std::vector<BasicPtr> out;
  detail::ForEachRow(TM::collectionBasicTable(), [&](const BasicPtr& r) {
    if (r && (kind == eCollectionType::NONE || r->COLLECTION_TYPE == kind) && IsValidGroup(*r, now)) out.push_back(r);
  });
  return out;
}

// Builds a state backed by DataManager. The callbacks look it up on each call and so see later
// changes, but registeredItemCollections is copied once; build a new state after an item
// collection is registered.
BookState ClientBookState() {
  BookState s;
  s.ownsHero = [](int64_t characterIndex) {
    std::shared_ptr<cCharacterData> hero;
    DataManager* dm = DataManager::inst();
    return dm && dm->TryGetCharacterData(characterIndex, hero) && hero;
  };
  s.isItemComplete = [](int64_t itemCollection) {
    DataManager* dm = DataManager::inst();
    return dm && dm->CollectionData().IsCompleteItemCollection(itemCollection);
  };
  s.petCount = [](eNetGradeType grade) {
    int32_t n = 0;
    DataManager* dm = DataManager::inst();
    if (!dm) return n;
    for (const auto& [index, pet] : dm->PetData().HavePetDatas()) {
      if (!pet) continue;
      // A pet without a grade fits no ladder, so it is logged and left out. The grade loops call
      // this once per grade, so one such pet is logged each time.
      if (pet->PetGrade() == eNetGradeType::NONE) {
        MyDebug::LogErrorFormat("Not Have Pet Grade Type // PetIdx : {0}, PetGrade : {1}",
                                {index, static_cast<int32_t>(pet->PetGrade())});
        continue;
      }
      if (pet->PetGrade() == grade) ++n;
    }
    return n;
  };
  s.monsterLevelSum = [](int64_t connect) {
    DataManager* dm = DataManager::inst();
    return dm ? LevelSum(dm->CollectionData().MonsterCollectionRegisterItems().Find(connect)) : 0;
  };
  if (DataManager* dm = DataManager::inst()) {
    for (const auto& [index, flag] : dm->CollectionData().ItemCollectionRegistedItems())
      s.registeredItemCollections.push_back(index);
  }
  return s;
}

std::vector<int64_t> HeroIndexesOf(int64_t heroCollectionIndex) {
  std::vector<int64_t> out;
  detail::ForEachRow(TM::heroCollectionTable(), [&](const std::shared_ptr<tbl::cHeroCollectionTable_Record>& r) {
    if (r && r->HERO_COLLECTION_INDEX == heroCollectionIndex) out.push_back(r->HERO_INDEX);
  });
  return out;
}

// nullopt selects the rows of all pet collections. Table order is kept, and the grade runs and
// ladders built from the result depend on it.
std::vector<PetRow> PetRowsOf(std::optional<int64_t> petCollectionIndex) {
  std::vector<PetRow> out;
  detail::ForEachRow(TM::PetCollectionTable(), [&](const PetRow& r) {
    if (r && (!petCollectionIndex || r->PET_COLLECTION_INDEX == *petCollectionIndex)) out.push_back(r);
  });
  return out;
}

namespace {

// A group with no hero rows counts as held, because nothing fails the loop. A missing ownsHero
// callback fails at the first hero.
bool HoldsEveryHero(int64_t heroCollectionIndex, const BookState& state) {
  for (int64_t hero : HeroIndexesOf(heroCollectionIndex))
    if (!state.ownsHero || !state.ownsHero(hero)) return false;
  return true;
}

// The sum has to reach every threshold: with rows at 10, 20 and 30, a sum of 25 fails on 30. A
// group without growth rows is complete.
bool MonsterComplete(const BasicRecord& row, const BookState& state) {
  const int64_t sum = state.monsterLevelSum ? state.monsterLevelSum(row.COLLECTION_CONNECT_INDEX) : 0;
  const auto* grow = GrowRowsOf(row.GROW_INDEX);
  if (!grow) return true;
  for (const auto& [key, g] : *grow)
    if (g && sum < g->MONSTER_LEVEL_VALUE) return false;
  return true;
}

}  // namespace

// The result has two meanings: hero, item and monster groups give 1 or -1, while a pet group gives
// the number of finished grades, which can be 0. Test for above 0 to ask whether anything is
// complete.
int32_t CompleteGroupCnt(const BasicRecord& row, const BookState& state) {
  switch (row.COLLECTION_TYPE) {
    case eCollectionType::HERO: return HoldsEveryHero(row.COLLECTION_CONNECT_INDEX, state) ? 1 : -1;
    case eCollectionType::ITEM:
      return state.isItemComplete && state.isItemComplete(row.COLLECTION_CONNECT_INDEX) ? 1 : -1;
    case eCollectionType::PET: {
      const auto rows = PetRowsOf(row.COLLECTION_CONNECT_INDEX);
      int32_t complete = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        // Only the last row of each unbroken grade run is tested, as that grade's final goal.
        // Goals of 5 and 10 for one grade and 3 for the next, with 12 and 2 pets held, give 1.
        // Rows of a grade must be adjacent, or the grade can count more than once.
        const bool lastOfRun = i + 1 == rows.size() || rows[i + 1]->PET_GRADE != rows[i]->PET_GRADE;
        if (!lastOfRun) continue;
        const int32_t held = state.petCount ? state.petCount(rows[i]->PET_GRADE) : 0;
        if (held >= rows[i]->COLLECTION_VALUE) ++complete;
      }
      return complete;
    }
    case eCollectionType::MONSTER: return MonsterComplete(row, state) ? 1 : -1;
    default: return -1;
  }
}

// What the numbers are depends on kind: connect indexes for heroes and items, PET_COLLECTION_KEY
// values for pets. MONSTER and NONE give an empty list.
std::vector<int64_t> CompleteGroupList(eCollectionType kind, const std::vector<BasicPtr>& rows, const BookState& state) {
  std::vector<int64_t> out;
  switch (kind) {
    case eCollectionType::HERO:
      for (const auto& r : rows)
        if (r && HoldsEveryHero(r->COLLECTION_CONNECT_INDEX, state)) out.push_back(r->COLLECTION_CONNECT_INDEX);
      break;
    case eCollectionType::ITEM:
      // Walks the registered collections and not rows, so a period filter applied to rows has no
      // effect here; HaveBuffList matches the result against its valid rows afterwards.
      for (int64_t index : state.registeredItemCollections)
        if (state.isItemComplete && state.isItemComplete(index)) out.push_back(index);
      break;
    case eCollectionType::PET: {
      const auto all = PetRowsOf(std::nullopt);
      for (int32_t g = static_cast<int32_t>(eNetGradeType::NORMAL); g <= static_cast<int32_t>(kHighestGrade); ++g) {
        const auto grade = static_cast<eNetGradeType>(g);
        const Ladder ladder = PetLadder(all, grade, state.petCount ? state.petCount(grade) : 0);
        out.insert(out.end(), ladder.reachedKeys.begin(), ladder.reachedKeys.end());
      }
      break;
    }
    default: break;
  }
  return out;
}

// Adds up the final goal of each grade run: rows of 5 and 10 for one grade and 3 for the next
// total 13, not 18. Null rows are accepted, and a null ends the run before it.
int64_t PetTotal(const std::vector<PetRow>& rows) {
  int64_t total = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) continue;
    const bool lastOfRun = i + 1 == rows.size() || !rows[i + 1] || rows[i + 1]->PET_GRADE != rows[i]->PET_GRADE;
    if (lastOfRun) total += rows[i]->COLLECTION_VALUE;
  }
  return total;
}

// Collects the steps of one grade that count reaches. Goals of 5, 10 and 15 with 12 pets yield the
// first two keys and the sum of both rows' abilities.
Ladder PetLadder(const std::vector<PetRow>& rows, eNetGradeType grade, int32_t count) {
  Ladder out;
  for (const auto& r : rows) {
    if (!r || r->PET_GRADE != grade) continue;
    // Stopping at the first missed goal relies on goals rising in table order within a grade; a
    // smaller goal placed later would be passed over.
    if (count < r->COLLECTION_VALUE) break;
    out.reachedKeys.push_back(r->PET_COLLECTION_KEY);
    AddBoth(out.sums, *r);
  }
  return out;
}

// Merges by type, so several rewards of one type become a single total. NONE marks an unused pair
// and must not become an entry.
void AddAbility(AbilitySums& sums, eNetAbilityType type, int64_t value) {
  if (type == eNetAbilityType::NONE) return;
  if (int64_t* v = sums.Find(type)) {
    *v += value;
  } else {
    sums.Add(type, value);
  }
}

AbilitySums HaveBuffList(eCollectionType kind, const BookState& state, runtime::DateTime now) {
  AbilitySums sums;
  // NONE recurses once per listed type and merges the results, so a new collection type has to be
  // added to this list as well as to the switch.
  if (kind == eCollectionType::NONE) {
    for (auto k : {eCollectionType::HERO, eCollectionType::ITEM, eCollectionType::PET, eCollectionType::MONSTER})
      AddAll(sums, HaveBuffList(k, state, now));
    return sums;
  }
  const auto rows = ValidGroups(kind, now);
  DataManager* dm = DataManager::inst();
  switch (kind) {
    case eCollectionType::HERO: {
      for (int64_t connect : CompleteGroupList(kind, rows, state)) {
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const BasicPtr& r) { return r->COLLECTION_CONNECT_INDEX == connect; });
        if (it == rows.end() || !dm) continue;
        const int64_t grow = (*it)->GROW_INDEX;
        const auto totals = HeroTotals(dm->CollectionData(), grow);
        detail::ForEachRow(TM::heroGrowTable(), [&](const HeroGrowRow& g) {
          if (!g || g->HERO_GROW_INDEX != grow) return;
          const auto type = static_cast<int32_t>(g->GROW_TYPE);
          // GROW_TYPE is used as an index into the four totals, so values outside 0 to 3 must be
          // dropped before the lookup.
          if (type < 0 || type > 3) return;
          // Each reached threshold pays, not just the highest: at a total of 25, rows at 10 and 20
          // both add their abilities.
          if (totals[static_cast<size_t>(type)] >= g->GROW_VALUE) AddBoth(sums, *g);
        });
      }
      break;
    }
    case eCollectionType::ITEM:
      for (int64_t connect : CompleteGroupList(kind, rows, state)) {
        const auto it = std::find_if(rows.begin(), rows.end(),
                                     [&](const BasicPtr& r) { return r->COLLECTION_CONNECT_INDEX == connect; });
        // Completed item collections whose group is outside its period are missing from rows and
        // add nothing.
        if (it != rows.end()) AddBoth(sums, **it);
      }
      break;
    case eCollectionType::PET: {
      const auto all = PetRowsOf(std::nullopt);
      for (int32_t g = static_cast<int32_t>(eNetGradeType::NORMAL); g <= static_cast<int32_t>(kHighestGrade); ++g) {
        const auto grade = static_cast<eNetGradeType>(g);
        AddAll(sums, PetLadder(all, grade, state.petCount ? state.petCount(grade) : 0).sums);
      }
      break;
    }
    case eCollectionType::MONSTER:
      for (const auto& r : rows) {
        const int64_t sum = state.monsterLevelSum ? state.monsterLevelSum(r->COLLECTION_CONNECT_INDEX) : 0;
        const auto* grow = GrowRowsOf(r->GROW_INDEX);
        if (!grow) continue;
        // Partial growth counts: a reached threshold adds its abilities without asking whether the
        // whole group is complete.
        for (const auto& [key, g] : *grow)
          if (g && sum >= g->MONSTER_LEVEL_VALUE) AddBoth(sums, *g);
      }
      break;
    default: break;
  }
  return sums;
}

// A zero denominator gives 0, so an empty total shows an empty gauge and not NaN or infinity.
float Ratio(double numerator, double denominator) {
  if (denominator == 0.0) return 0.0f;
  return static_cast<float>(numerator / denominator);
}

std::string GaugeText(float ratio) {
  return runtime::Format("{0:F2}", {static_cast<double>(ratio * 100.0f)}) + "%";
}

// --- Bookmarks ----------------------------------------------------------------

bool BookmarksChanged(const std::optional<std::vector<int64_t>>& before, const std::vector<int64_t>& now) {
  // Without an earlier list there is nothing to compare with, so the answer is unchanged.
  if (!before) return false;
  std::vector<int64_t> unique;
  for (int64_t v : now)
    if (!Contains(unique, v)) unique.push_back(v);
  // Order and repeats in now don't matter: 1, 2 before and 2, 1, 1 now is unchanged. Equal sizes
  // plus each new index found in before prove the sets equal, provided before has no repeats.
  if (unique.size() != before->size()) return true;
  for (int64_t v : unique)
    if (!Contains(*before, v)) return true;
  return false;
}

// Keeps first-seen order and drops repeats: 3, 1, 3 gives "3,1". An empty list gives an empty
// string.
std::string JoinBookmarks(const std::vector<int64_t>& indexes) {
  std::vector<int64_t> unique;
  for (int64_t v : indexes)
    if (!Contains(unique, v)) unique.push_back(v);
  std::string out;
  for (size_t i = 0; i < unique.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(unique[i]);
  }
  return out;
}

// --- Monster trophies -----------------------------------------------------------

int64_t LevelSum(const runtime::Dictionary<int64_t, uint8_t>* levels) {
  int64_t s = 0;
  if (levels)
    for (const auto& [item, lv] : *levels) s += lv;
  return s;
}

// Counts thresholds at or below the sum: rows at 10, 20 and 30 with a sum of 25 give level 2.
int32_t GrowthLevel(int64_t growIndex, int64_t levelSum) {
  const auto* grow = GrowRowsOf(growIndex);
  int32_t n = 0;
  if (grow)
    for (const auto& [key, g] : *grow)
      if (g && g->MONSTER_LEVEL_VALUE <= levelSum) ++n;
  return n;
}

// Stock left after paying for next and for the rows of the same item directly below it; negative
// means not enough. With a cost of 3 for next and 2 for the row below, a stock of 4 drops to 1,
// then to -1.
int64_t StockAfter(const tbl::cMonsterCollectionTable_Record& next, int64_t stock) {
  for (int64_t k = next.MONSTER_COLLECTION_KEY; k > 0; --k) {
    const auto r = detail::Row(TM::MonsterCollectionTable(), next.MONSTER_COLLECTION_INDEX, k);
    if (!r || r->ITEM_INDEX != next.ITEM_INDEX) break;
    // Amounts come from the table: keep the walk from wrapping.
    if (stock < INT64_MIN + r->MONSTER_ITEM_VALUE) return -1;
    stock -= r->MONSTER_ITEM_VALUE;
    if (stock < 0) return stock;
  }
  return stock;
}

// Picks items whose next level the stock covers, with the regions they belong to. The front of
// each open list is taken as the next level, and ApplyMonsterRegistration erases without
// reordering. stockOf is called without a check, so it must be set.
RegisterAllPick SelectRegisterAll(const std::function<int64_t(int64_t)>& stockOf) {
  RegisterAllPick pick;
  for (const auto& [item, list] : TM::monsterCollectionRecords()) {
    if (list.empty() || !list.front()) continue;
    const int64_t stock = stockOf(item);
    if (stock < 1) continue;
    const auto& next = *list.front();
    if (StockAfter(next, stock) < 0) continue;
    if (!Contains(pick.items, item)) pick.items.push_back(item);
    if (!Contains(pick.regions, next.MONSTER_COLLECTION_INDEX)) pick.regions.push_back(next.MONSTER_COLLECTION_INDEX);
  }
  return pick;
}

// Regions with something to register come first, then those with the smaller order value; ties
// keep their incoming order. Entries must not be null.
void OrderRegions(std::vector<BasicPtr>& regions, const std::function<bool(const BasicRecord&)>& hasRegistrable) {
  std::vector<std::pair<bool, BasicPtr>> keyed;
  keyed.reserve(regions.size());
  // The predicate runs once per region up front, so its answer can't change between comparisons
  // and upset the sort.
  for (auto& r : regions) keyed.emplace_back(hasRegistrable(*r), r);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first;
    return a.second->COLLECTION_ORDER_VALUE < b.second->COLLECTION_ORDER_VALUE;
  });
  for (size_t i = 0; i < regions.size(); ++i) regions[i] = keyed[i].second;
}

// Adds the abilities gained between two growth levels. before is exclusive and after inclusive:
// going from 2 to 4 adds keys 3 and 4, and equal levels add nothing.
void AddGrowthRise(runtime::Dictionary<eNetAbilityType, int32_t>& sums, int64_t growIndex, int32_t before,
                   int32_t after) {
  const auto* grow = GrowRowsOf(growIndex);
  if (!grow) return;
  const auto add = [&sums](eNetAbilityType type, int64_t value) {
    if (type == eNetAbilityType::NONE) return;
    // The popups carry 32-bit values: the table's 64-bit ones are truncated.
    const auto v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
    // The sum is done unsigned because it may wrap, and signed overflow would be undefined.
    if (int32_t* s = sums.Find(type)) {
      *s = static_cast<int32_t>(static_cast<uint32_t>(*s) + static_cast<uint32_t>(v));
    } else {
      sums.Add(type, v);
    }
  };
  for (const auto& [key, g] : *grow) {
    if (!g || g->MONSTER_GROW_KEY <= before || g->MONSTER_GROW_KEY > after) continue;
    add(g->ABILITY_TYPE_01, g->ABILITY_VALUE_01);
    add(g->ABILITY_TYPE_02, g->ABILITY_VALUE_02);
  }
}

// Applies one monster registration to the client data: raises the item's level in the region, then
// removes the levels now reached from the shared open list. The trim uses the level just stored,
// so it has to come second.
void ApplyMonsterRegistration(cCollectionData& data, int64_t connectIndex, int64_t itemIndex, uint8_t levelBefore,
                              const std::vector<MonsterRow>& tabRows) {
  auto& registered = data.MonsterCollectionRegisterItems();
  if (!registered.ContainsKey(connectIndex)) {
    runtime::Dictionary<int64_t, uint8_t> levels;
    // A new region starts with the items of its level 1 rows at 0, so items not yet registered
    // have an entry too.
    for (const auto& r : tabRows)
      if (r && r->MONSTER_COLLECTION_LEVEL == 1 && !levels.ContainsKey(r->ITEM_INDEX)) levels.Add(r->ITEM_INDEX, 0);
    registered.Add(connectIndex, std::move(levels));
  }
  auto& levels = registered.At(connectIndex);
  // Stays at 255, where adding one would wrap the byte back to 0.
  const uint8_t wanted = levelBefore == UINT8_MAX ? levelBefore : static_cast<uint8_t>(levelBefore + 1);
  // A stored level is never lowered: with levelBefore 2 but 4 already stored, 4 stays. Repeating
  // the call with the same levelBefore leaves the level as it is.
  if (uint8_t* lv = levels.Find(itemIndex)) {
    *lv = std::max(*lv, wanted);
  } else {
    levels.Add(itemIndex, wanted);
  }
  const uint8_t level = levels.At(itemIndex);
  auto& open = TM::monsterCollectionRecords();
  if (auto* list = open.Find(itemIndex)) {
    list->erase(std::remove_if(list->begin(), list->end(),
                               [level](const MonsterRow& r) { return !r || r->MONSTER_COLLECTION_LEVEL <= level; }),
                list->end());
    // An item with no open levels loses its entry, so don't use list after this point.
    if (list->empty()) open.Remove(itemIndex);
  }
}

// --- Hero groups ------------------------------------------------------------------

int CompareHeroGroups(const BasicRecord& a, const BasicRecord& b) {
  // Negative puts a first. The larger order value wins, opposite to OrderRegions, and the lower
  // index settles ties.
  if (a.COLLECTION_ORDER_VALUE != b.COLLECTION_ORDER_VALUE) return a.COLLECTION_ORDER_VALUE > b.COLLECTION_ORDER_VALUE ? -1 : 1;
  if (a.COLLECTION_INDEX != b.COLLECTION_INDEX) return a.COLLECTION_INDEX < b.COLLECTION_INDEX ? -1 : 1;
  return 0;
}

// Groups holding a newly acquired hero go first, then the base order applies. Acquired values of 0
// or less are skipped without a table lookup.
int CompareHeroGroups(const std::vector<int64_t>& acquired, const BasicRecord& a, const BasicRecord& b) {
  const auto hasNew = [&acquired](const BasicRecord& r) {
    for (int64_t h : acquired)
      if (h > 0 && detail::Row(TM::heroCollectionTable(), r.COLLECTION_CONNECT_INDEX, h)) return true;
    return false;
  };
  const bool na = hasNew(a), nb = hasNew(b);
  if (na != nb) return na ? -1 : 1;
  return CompareHeroGroups(a, b);
}

// Groups with an alarm go first. One raised flag of the four is enough, and a group without an
// entry counts as having none.
int CompareHeroGroups(const runtime::Dictionary<int64_t, std::array<bool, 4>>& alarms, const BasicRecord& a,
                      const BasicRecord& b) {
  const auto hasAlarm = [&alarms](const BasicRecord& r) {
    const auto* flags = alarms.Find(r.COLLECTION_CONNECT_INDEX);
    return flags && std::any_of(flags->begin(), flags->end(), [](bool f) { return f; });
  };
  const bool aa = hasAlarm(a), ab = hasAlarm(b);
  if (aa != ab) return aa ? -1 : 1;
  return CompareHeroGroups(a, b);
}

// Measures growth as met thresholds over all thresholds. With 5 level rows and 3 skill rows the
// denominator is 8, and 6 met give 0.75. An unknown growth index returns the default progress.
GrowthProgress HeroGrowthProgress(int64_t growIndex, const std::array<int32_t, 4>& totals) {
  GrowthProgress p;
  const auto* entry = TM::customHeroGrowTable().Find(growIndex);
  if (!entry) return p;
  const auto* level = entry->Find(static_cast<int32_t>(eHeroGrowType::LEVEL));
  // Level rows seed the denominator, so the loop must not add their size again; a missing level
  // list counts as 1.
  p.denominator = level ? static_cast<int32_t>(level->size()) : 1;
  for (int32_t type = 0; type < 4; ++type) {
    const auto* rows = entry->Find(type);
    if (!rows) continue;
    if (type != static_cast<int32_t>(eHeroGrowType::LEVEL)) p.denominator += static_cast<int32_t>(rows->size());
    for (const auto& g : *rows)
      if (g && g->GROW_VALUE <= totals[static_cast<size_t>(type)]) ++p.met;
  }
  p.ratio = Ratio(p.met, p.denominator);
  return p;
}

// Rounds down, so 0.996 shows 99% and not 100%.
std::string PercentText(float ratio) {
  const float percent = ratio * 100.0f;
  return runtime::Format("{0}%", {static_cast<int32_t>(std::floor(percent))});
}

// The order level, skill, costume, artifact must match the numeric GROW_TYPE values, because
// HaveBuffList and HeroGrowthProgress use the type as an index. Missing entries read as 0.
std::array<int32_t, 4> HeroTotals(cCollectionData& data, int64_t growIndex) {
  const auto read = [growIndex](runtime::Dictionary<int64_t, int32_t>& m) {
    const int32_t* v = m.Find(growIndex);
    return v ? *v : 0;
  };
  return {read(data.HeroTotalGrowLvValues()), read(data.HeroTotalGrowSkillLvValues()),
          read(data.HeroTotalCostumeCnts()), read(data.HeroArtifactTotalScores())};
}

// Adds the levels of skills that sit in the slots of unlocked stances. A level 3 skill used by two
// such stances counts in both, giving 6.
int32_t StanceSkillLevelSum(const cCharacterData& hero) {
  int32_t sum = 0;
  for (const auto& stance : hero.StanceDatas()) {
    if (!stance || stance->IsLock()) continue;
    const auto row = detail::Row(TM::stanceBasicTable(), stance->TableIndex());
    if (!row) continue;
    const std::array<int64_t, 4> slots{row->SKILL_INDEX_01, row->SKILL_INDEX_02, row->SKILL_INDEX_03, row->SKILL_INDEX_04};
    for (const auto& [index, skill] : hero.SkillDatas()) {
      if (!skill) continue;
      const auto& level = skill->SkillLevelTableRecord();
      // A skill whose current level needs a higher character level than the hero has adds nothing,
      // not a reduced level.
      if (!level || level->REQUIRE_CHARACTER_LEVEL > hero.Level()) continue;
      for (int64_t slot : slots)
        if (slot == skill->TableIndex()) sum = static_cast<int32_t>(static_cast<uint32_t>(sum) + static_cast<uint32_t>(skill->Level()));
    }
  }
  return sum;
}

// Returns the first unbroken run of matching rows. Matches after a gap are left out, so the table
// must keep the rows of one growth index and type together.
std::vector<HeroGrowRow> GetHeroGrowRecords(int64_t growIndex, eHeroGrowType type) {
  std::vector<HeroGrowRow> out;
  bool done = false;
  detail::ForEachRow(TM::heroGrowTable(), [&](const HeroGrowRow& g) {
    if (done || !g) return;
    if (g->HERO_GROW_INDEX == growIndex && g->GROW_TYPE == type) {
      out.push_back(g);
    } else if (!out.empty()) {
      done = true;
    }
  });
  return out;
}

CardCostumes CardCostumeCount(int64_t characterIndex, const std::function<bool(int64_t)>& owns) {
  CardCostumes c;
  bool clothes = false, weapon = false, done = false;
  detail::ForEachRow(TM::costumeBasicTable(), [&](const std::shared_ptr<tbl::cCostumeBasicTable_Record>& r) {
    if (done || !r) return;
    if (r->CHARACTER_INDEX != characterIndex) {
      // Another character's row ends the count only once both clothes and a weapon were seen;
      // until then the scan goes on looking for them.
      done = clothes && weapon;
      return;
    }
    if (r->COSTUME_TYPE != eNetCostumeType::CLOTHES && r->COSTUME_TYPE != eNetCostumeType::WEAPON) return;
    (r->COSTUME_TYPE == eNetCostumeType::CLOTHES ? clothes : weapon) = true;
    ++c.total;
    if (owns && owns(r->COSTUME_INDEX)) ++c.owned;
  });
  // Two costumes are taken off both counts: 5 rows with 3 owned give a total of 3 and 1 owned.
  c.total -= 2;
  c.owned -= 2;
  return c;
}

// --- Pets --------------------------------------------------------------------------

int ComparePets(const PetOrderKey& a, const PetOrderKey& b) {
  // Owned pets come first. Past this line both pets are owned or neither is, so the two grades
  // compared come from the same source.
  if (a.owned != b.owned) return a.owned ? -1 : 1;
  const eNetGradeType ga = a.owned ? a.ownedGrade : a.tableGrade;
  const eNetGradeType gb = b.owned ? b.ownedGrade : b.tableGrade;
  // The higher grade goes first, then the lower index, which keeps the order of equal grades
  // repeatable.
  if (ga != gb) return ga > gb ? -1 : 1;
  if (a.petIndex != b.petIndex) return a.petIndex < b.petIndex ? -1 : 1;
  return 0;
}

}  // namespace VORN::collection
