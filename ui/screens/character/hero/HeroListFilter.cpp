/*
 * Builds the hero lists for the selection screens: it filters owned heroes and table records,
 * sorts them and joins the parts. Owned heroes come from DataManager; heroes not owned are made
 * from table records as display heroes, so that both kinds pass through the same comparison. The
 * row functions sort each part by itself before joining, which keeps owned heroes ahead of the
 * others whatever the sort order. Battle powers are read as they stand during a sort, so any
 * refresh has to come before it.
 */
#include "ui/screens/character/hero/HeroListFilter.h"

#include <algorithm>
#include <unordered_set>

#include "runtime/IntroSort.h"
#include "shell/SystemSettingDocument.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "tables/TableManager.h"
#include "tables/gen/cCharLimitTable.h"
#include "tables/gen/cCharacterBasicTable.h"

namespace VORN {

// The NONE entry among the kinds is a switch for "any kind", as JopFilterComparer reads it, and
// therefore starts off while the real kinds start on.
cFilterOption::cFilterOption() {
  classificationFilterOptions.Add(eNetCharacterType::NORMAL, true);
  classificationFilterOptions.Add(eNetCharacterType::RECRUIT, true);
  classificationFilterOptions.Add(eNetCharacterType::COLLECT, true);
  classificationFilterOptions.Add(eNetCharacterType::NONE, false);
  jobFilterOptions.Add(eJobType::NONE, false);
  for (eJobType job : {eJobType::FIGHTER, eJobType::WIZARD, eJobType::SCOUT, eJobType::MUSKETEER, eJobType::WARLOCK})
    jobFilterOptions.Add(job, true);
}

void cFilterOption::ResetOptionValue() {
  includeOwnedCharacters = true;
  includeUnOwnedCharacters = true;
  levelOrder = true;
  battlePowerOrder = false;
  ascending = false;
  // The keys are gathered first so that the map is not written to while it is being walked.
  std::vector<eJobType> jobs;
  for (const auto& [job, on] : jobFilterOptions) jobs.push_back(job);
  for (eJobType job : jobs) jobFilterOptions.Set(job, true);
  for (eNetCharacterType kind : {eNetCharacterType::NORMAL, eNetCharacterType::RECRUIT, eNetCharacterType::COLLECT})
    classificationFilterOptions.Set(kind, true);
}

// A kind without an entry counts as switched off.
bool cFilterOption::Kind(eNetCharacterType kind) const {
  const bool* on = classificationFilterOptions.Find(kind);
  return on && *on;
}

bool cFilterOption::Job(eJobType job) const {
  const bool* on = jobFilterOptions.Find(job);
  return on && *on;
}

// Leaves sortType at its default; the scout list sets that field itself.
HeroSortInputs HeroSortInputs::From(const cFilterOption& option, bool useCharacterSort) {
  HeroSortInputs in;
  in.isCharNoneType = option.Kind(eNetCharacterType::NONE);
  in.orderType = option.OrderKind();
  in.ascending = option.ascending;
  in.useCharacterSort = useCharacterSort;
  return in;
}

// A three-way comparison: negative puts x first, positive puts y first. Both heroes are
// dereferenced by the callers, so empty pointers must be kept out of the sorted range.
int CompareHeroes(const cCharacterData& x, const cCharacterData& y, const HeroSortInputs& in) {
  const Utils::CharacterSortKey kx{x.Uid(), x.TableIndex(), x.Level(), x.BattlePower()};
  const Utils::CharacterSortKey ky{y.Uid(), y.TableIndex(), y.Level(), y.BattlePower()};
  return Utils::SortCharacterData(&kx, &ky, in.isCharNoneType, in.orderType, in.ascending, in.useCharacterSort,
                                  in.sortType);
}

namespace {

// Missing heroes to the end, out of the range the sort sees; returns the
// number of present ones.
size_t PartitionPresent(std::vector<HeroPtr>& heroes) {
  const auto end = std::stable_partition(heroes.begin(), heroes.end(), [](const HeroPtr& h) { return h != nullptr; });
  return static_cast<size_t>(end - heroes.begin());
}

// Gives an empty pointer when the table is not there or has no such row; OwnedHeroes then leaves
// the hero out.
std::shared_ptr<tbl::cCharacterBasicTable_Record> BasicRecord(int64_t index) {
  std::shared_ptr<tbl::cCharacterBasicTable_Record> row;
  if (const auto* t = TableManager::characterBasicTable()) t->TryGetRecord(tbl::cCharacterBasicTable_Key(index), row);
  return row;
}

bool IsInvisible(int64_t index) {
  const auto& hidden = SystemSettingDocument::INVISIBLE_CHARACTER_INDEX();
  return std::find(hidden.begin(), hidden.end(), index) != hidden.end();
}

template <class Fn>
void ForEachHeroRecord(Fn&& fn) {
  const auto* t = TableManager::characterBasicTable();
  if (!t || !t->Records()) return;
  for (const auto& e : *t->Records())
    if (e.value) fn(*e.value);
}

// The owned heroes whose record passes `keep`, in the owned map's order.
template <class Keep>
std::vector<HeroPtr> OwnedHeroes(DataManager& dm, Keep&& keep) {
  std::vector<HeroPtr> out;
  for (const auto& [uid, hero] : dm.HaveCharacterDatas()) {
    if (!hero) continue;
    const auto row = BasicRecord(hero->TableIndex());
    if (row && keep(*row)) out.push_back(hero);
  }
  return out;
}

std::vector<HeroPtr> NotOwnedHeroes(DataManager& dm, const cFilterOption& option, bool viewOnly) {
  std::vector<HeroPtr> out;
  // The owned heroes' table indexes, once for the walk over the table.
  std::unordered_set<int64_t> owned;
  for (const auto& [uid, hero] : dm.HaveCharacterDatas())
    if (hero) owned.insert(hero->TableIndex());
  ForEachHeroRecord([&](const tbl::cCharacterBasicTable_Record& r) {
    if (owned.count(r.CHARACTER_INDEX) || !JopFilterComparer(option, r)) return;
    if (viewOnly && (IsInvisible(r.CHARACTER_INDEX) || r.CHARACTER_VIEW_TYPE != eCharacterViewType::VIEW)) return;
    out.push_back(DisplayHero(r));
  });
  // The display heroes were only just made, so their powers are refreshed here, before the callers
  // sort by them.
  Utils::RefreshCharBattlePowers(&out, false);
  return out;
}

}  // namespace

void SortHeroes(std::vector<HeroPtr>& heroes, const HeroSortInputs& in) {
  // Only the first n entries are sorted. Empty pointers stay in the vector behind them, so its
  // size does not change.
  const size_t n = PartitionPresent(heroes);
  runtime::IntroSort(std::span<HeroPtr>(heroes.data(), n),
                     [&in](const HeroPtr& x, const HeroPtr& y) { return CompareHeroes(*x, *y, in); });
}

// Heroes named in `limits` go ahead of the rest, and the normal order applies within each group.
// With limits {5}, a hero of index 5 precedes one of index 3 even if the latter has the higher
// level, and `ascending` does not turn the groups round.
void SortHeroes(std::vector<HeroPtr>& heroes, const HeroSortInputs& in, const std::vector<int64_t>& limits) {
  if (limits.empty()) return SortHeroes(heroes, in);
  const size_t n = PartitionPresent(heroes);
  const auto limited = [&limits](const HeroPtr& h) {
    return std::find(limits.begin(), limits.end(), h->TableIndex()) != limits.end();
  };
  runtime::IntroSort(std::span<HeroPtr>(heroes.data(), n), [&](const HeroPtr& x, const HeroPtr& y) {
    const bool lx = limited(x), ly = limited(y);
    if (lx != ly) return lx ? -1 : 1;
    return CompareHeroes(*x, *y, in);
  });
}

// Kind and job must both pass. With NONE on, a NORMAL fighter passes although NORMAL is off, but
// the FIGHTER job still has to be on: jobs have no such switch.
bool JopFilterComparer(const cFilterOption& option, const tbl::cCharacterBasicTable_Record& record) {
  const bool kind = option.Kind(eNetCharacterType::NONE) || option.Kind(record.CHARACTER_TYPE);
  return kind && option.Job(record.JOB_TYPE);
}

// The second number counts the table's viewable heroes that are not on the hidden list, owned or
// not; the filter options play no part in either number.
std::string CharacterListCountLabel(DataManager& dm) {
  int32_t shown = 0;
  ForEachHeroRecord([&shown](const tbl::cCharacterBasicTable_Record& r) {
    if (r.CHARACTER_VIEW_TYPE == eCharacterViewType::VIEW && !IsInvisible(r.CHARACTER_INDEX)) ++shown;
  });
  return runtime::Format("{0} / {1}", {static_cast<int32_t>(dm.HaveCharacterDatas().Count()), shown});
}

// Uid 0 stands for a hero that is not owned; level and index come from the record.
HeroPtr DisplayHero(const tbl::cCharacterBasicTable_Record& record) {
  return cCharacterData::Make(0, record.CREATE_LV, record.CHARACTER_INDEX);
}

std::vector<HeroPtr> HorizontalHeroRows(eHeroListKind kind, const cFilterOption& option, DataManager& dm) {
  // The scout list ignores the filter options and the owned heroes: it holds just the records
  // DataManager reports as possible to scout, in the SCOUT order.
  if (kind == eHeroListKind::ScoutCharacter) {
    std::vector<HeroPtr> rows;
    ForEachHeroRecord([&](const tbl::cCharacterBasicTable_Record& r) {
      if (dm.IsPossibleScoutChar(r.CHARACTER_INDEX)) rows.push_back(DisplayHero(r));
    });
    HeroSortInputs in;
    in.isCharNoneType = true;
    in.sortType = eCharacterSortType::SCOUT;
    SortHeroes(rows, in);
    return rows;
  }
  const HeroSortInputs in = HeroSortInputs::From(option, true);
  // Must precede the sort below, which may order by battle power.
  dm.RefreshHaveAllCharBattlePower();
  std::vector<HeroPtr> rows;
  if (option.includeOwnedCharacters) {
    rows = OwnedHeroes(dm, [&option](const tbl::cCharacterBasicTable_Record& r) {
      return r.CHARACTER_VIEW_TYPE == eCharacterViewType::VIEW && JopFilterComparer(option, r);
    });
    SortHeroes(rows, in);
  }
  // Have is the one kind here that stops at owned heroes; the others add the rest if the option
  // allows it.
  if (kind != eHeroListKind::Have && option.includeUnOwnedCharacters) {
    std::vector<HeroPtr> others = NotOwnedHeroes(dm, option, true);
    SortHeroes(others, in);
    rows.insert(rows.end(), others.begin(), others.end());
  }
  return rows;
}

// Unlike the horizontal list, this one applies no view-type or hidden-list test and does not
// refresh the owned heroes' battle powers. `limits` moves owned heroes forward but removes none,
// and has no effect on the heroes not owned.
std::vector<HeroPtr> VerticalHeroRows(eHeroListKind kind, const cFilterOption& option, DataManager& dm,
                                      const std::vector<int64_t>& limits) {
  std::vector<HeroPtr> rows;
  if (option.includeOwnedCharacters) {
    rows = OwnedHeroes(dm, [&option](const tbl::cCharacterBasicTable_Record& r) { return JopFilterComparer(option, r); });
    SortHeroes(rows, HeroSortInputs::From(option, option.IsEquipCharacterSorting), limits);
  }
  // For these kinds the list ends with the owned heroes, even when the option asks for the others
  // too.
  const bool ownOnly = kind == eHeroListKind::Daily || kind == eHeroListKind::Have || kind == eHeroListKind::GuildBattle;
  if (!ownOnly && option.includeUnOwnedCharacters) {
    std::vector<HeroPtr> others = NotOwnedHeroes(dm, option, false);
    SortHeroes(others, HeroSortInputs::From(option, true));
    rows.insert(rows.end(), others.begin(), others.end());
  }
  return rows;
}

// Collects one unbroken run of rows and stops at the first row after it, so rows of the same limit
// must stand together in the table. With limits 1, 1, 2, 2, 3 and a request for 2, it takes two
// rows and stops at the 3. An index of 0 or less gives an empty list, which SortHeroes treats as
// no limit.
std::vector<int64_t> CharacterLimitIndexes(int64_t limitIndex) {
  std::vector<int64_t> out;
  const auto* t = TableManager::charLimitTable();
  if (limitIndex <= 0 || !t || !t->Records()) return out;
  for (const auto& e : *t->Records()) {
    if (!e.value) continue;
    if (e.value->CHAR_LIMIT_INDEX == limitIndex) {
      out.push_back(e.value->CHAR_INDEX);
    } else if (!out.empty()) {
      break;
    }
  }
  return out;
}

std::vector<HeroPtr> GuildBattleHeroRows(const cFilterOption& option, DataManager& dm, int32_t slot) {
  std::vector<HeroPtr> sorted =
      OwnedHeroes(dm, [&option](const tbl::cCharacterBasicTable_Record& r) { return JopFilterComparer(option, r); });
  SortHeroes(sorted, HeroSortInputs::From(option, option.IsEquipCharacterSorting));
  std::unordered_set<uint64_t> placed;
  for (const auto& deck : dm.GuildBattleDeckInfo()) {
    // The deck being edited is passed over, so its own heroes keep their sorted places.
    if (!deck || deck->Slot == slot) continue;
    for (const auto& info : deck->CharInfo)
      if (info) placed.insert(info->CharUid);
  }
  // Moves heroes placed in other decks to the end and keeps the sorted order within both groups,
  // which is why the partition has to be stable. Sorted A, B, C, D with B placed elsewhere becomes
  // A, C, D, B.
  std::stable_partition(sorted.begin(), sorted.end(),
                        [&placed](const HeroPtr& h) { return !h || !placed.count(h->Uid()); });
  return sorted;
}

}  // namespace VORN
