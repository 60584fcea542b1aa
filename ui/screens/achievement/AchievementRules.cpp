/*
 * Turns table records and a group's progress into the decisions the achievement windows show: the
 * step a row stands for, the row order, which rewards are ready and how a reward list is split
 * into icons. Steps count from 1 while stored counters are read from index 0, hence the step minus
 * 1 in the lookups. The functions keep no state of their own, so callers pass in the records and a
 * way to look up progress.
 */
#include "ui/screens/achievement/AchievementRules.h"

#include <algorithm>

#include "messages/common/ItemRecords_records.h"
#include "shell/Consts.h"
#include "tables/gen/cAchievementDetailTable.h"

namespace VORN::achievement {

namespace {

DetailPtr StepRecord(const std::vector<DetailPtr>& steps, int32_t step) {
  for (const auto& d : steps)
    if (d && d->ACHIEVEMENT_STEP == step) return d;
  return nullptr;
}

// The group's ratio as a float, as the search compares it: a zero target
// counts as reached by any positive counter.
bool RatioReachesOne(int32_t counter, int32_t target) {
  if (target == 0) return counter > 0;
  // Both operands round to 24 significant bits: 16777216 of 16777217 gives 1.0 here, while the
  // integer compare in ReachedTarget would not count it as reached.
  return static_cast<float>(counter) / static_cast<float>(target) >= 1.0f;
}

int ByGroupDescending(const Detail& x, const Detail& y) {
  if (x.ACHIEVEMENT_GROUP_INDEX == y.ACHIEVEMENT_GROUP_INDEX) return 0;
  return x.ACHIEVEMENT_GROUP_INDEX > y.ACHIEVEMENT_GROUP_INDEX ? -1 : 1;
}

}  // namespace

// The current step moves past the last one after the final reward: with 5 steps, a current step of
// 6 is finished and 5 is not.
bool IsFinished(const DataManager::cAchievementData& p) { return p.AllStep() < p.CurStep(); }

bool ReachedTarget(const Detail& d, const DataManager::cAchievementData& p) {
  return p.GetValue(d.ACHIEVEMENT_STEP - 1) >= d.TARGET_COUNT;
}

DetailPtr ShownStep(const std::vector<DetailPtr>& steps, const Progress& p) {
  if (!p) return StepRecord(steps, 1);
  // Steps are taken as numbered from 1 to count without gaps, so a finished group of 5 with
  // current step 6 falls back to record 5.
  const auto count = static_cast<int32_t>(steps.size());
  return StepRecord(steps, p->CurStep() < count ? p->CurStep() : count);
}

int CompareItems(const Detail& x, const Progress& px, const Detail& y, const Progress& py) {
  if (px && py) {
    const bool fx = IsFinished(*px), fy = IsFinished(*py);
    if (fx != fy) return fx ? 1 : -1;
    const bool rx = px->GetValue(-1) >= x.TARGET_COUNT, ry = py->GetValue(-1) >= y.TARGET_COUNT;
    if (rx != ry) return rx ? -1 : 1;
  } else if (px) {
    return IsFinished(*px) ? 1 : -1;
  } else if (py) {
    return IsFinished(*py) ? -1 : 1;
  }
  return ByGroupDescending(x, y);
}

void SortList(std::vector<DetailPtr>& rows, const ProgressOf& progressOf) {
  std::stable_sort(rows.begin(), rows.end(), [&](const DetailPtr& a, const DetailPtr& b) {
    return CompareItems(*a, progressOf(a->ACHIEVEMENT_GROUP_INDEX), *b, progressOf(b->ACHIEVEMENT_GROUP_INDEX)) < 0;
  });
}

bool HasReceivable(const std::vector<DetailPtr>& steps, const Progress& p) {
  // Past the last step nothing is left to receive, and without progress there is no counter to
  // test.
  if (!p || p->CurStep() > static_cast<int32_t>(steps.size())) return false;
  const DetailPtr d = StepRecord(steps, p->CurStep());
  return d && ReachedTarget(*d, *p);
}

bool PreMarks(const std::vector<DetailPtr>& steps, const DataManager::cAchievementData& p) {
  const DetailPtr d = StepRecord(steps, std::min(p.CurStep(), p.AllStep()));
  return d && p.GetValue(-1) > d->TARGET_COUNT;
}

std::optional<size_t> FindReceivableRow(const std::vector<DetailPtr>& rows, const ProgressOf& progressOf) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const Progress p = progressOf(rows[i]->ACHIEVEMENT_GROUP_INDEX);
    if (p && !IsFinished(*p) && RatioReachesOne(p->GetValue(rows[i]->ACHIEVEMENT_STEP - 1), rows[i]->TARGET_COUNT))
      return i;
  }
  return std::nullopt;
}

void SortDetailSteps(std::vector<DetailPtr>& steps, const Progress& p) {
  const int32_t cur = p ? p->CurStep() : 0;
  std::stable_sort(steps.begin(), steps.end(), [cur](const DetailPtr& a, const DetailPtr& b) {
    const bool da = a->ACHIEVEMENT_STEP < cur, db = b->ACHIEVEMENT_STEP < cur;
    // A done step yields to one that is not: with current step 3 of 5 the order is 3, 4, 5, 1, 2.
    // Without progress cur is 0, no step counts as done and the steps stay ascending.
    if (da != db) return db;
    return a->ACHIEVEMENT_STEP < b->ACHIEVEMENT_STEP;
  });
}

const char* RomanNumeralStrKey(int32_t step) {
  static constexpr const char* kKeys[] = {
      Consts::ICON_ROMAN_NUMERAL_TEN_STRKEY, Consts::ICON_ROMAN_NUMERAL_ONE_STRKEY,
      Consts::ICON_ROMAN_NUMERAL_TWO_STRKEY, Consts::ICON_ROMAN_NUMERAL_THR_STRKEY,
      Consts::ICON_ROMAN_NUMERAL_FOR_STRKEY, Consts::ICON_ROMAN_NUMERAL_FIV_STRKEY,
      Consts::ICON_ROMAN_NUMERAL_SIX_STRKEY, Consts::ICON_ROMAN_NUMERAL_SVN_STRKEY,
      Consts::ICON_ROMAN_NUMERAL_EGT_STRKEY, Consts::ICON_ROMAN_NUMERAL_NIE_STRKEY};
  // Steps 3, 13 and 23 share a numeral, and 10, 20 and 30 take entry 0, the ten; NumeralTint tells
  // the tens apart.
  int32_t r = step % 10;
  if (r < 0) r += 10;
  return kKeys[r];
}

eNumeralTint NumeralTint(int32_t step) {
  if (step > 50) return eNumeralTint::FIFTY;
  if (step > 40) return eNumeralTint::FORTY;
  if (step > 30) return eNumeralTint::THIRTY;
  if (step > 20) return eNumeralTint::TWENTY;
  if (step > 10) return eNumeralTint::TEN;
  return eNumeralTint::ONE;
}

std::pair<int64_t, int32_t> RewardAt(const Detail& d, int32_t position) {
  switch (position) {
    case 0: return {d.ITEM_INDEX_01, d.ITEM_COUNT_01};
    case 1: return {d.ITEM_INDEX_02, d.ITEM_COUNT_02};
    case 2: return {d.ITEM_INDEX_03, d.ITEM_COUNT_03};
    default: return {0, 0};
  }
}

void ExpandEquipment(std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>& list,
                     const std::function<bool(int64_t itemIndex)>& isEquipment) {
  // A count from the server must not turn into an unbounded list of icons.
  constexpr int64_t kMaxPieces = 999;
  // Pieces are gathered first, as appending to list inside this loop would invalidate its
  // iterators.
  std::vector<int64_t> pieces;
  for (const auto& e : list) {
    if (!e || e->ItemCnt <= 1 || !isEquipment(e->ItemIdx)) continue;
    // The entry itself keeps one piece, so a count of 3 adds two and a count of 5000 adds 998.
    pieces.insert(pieces.end(), static_cast<size_t>(std::min(e->ItemCnt, kMaxPieces) - 1), e->ItemIdx);
  }
  std::optional<int64_t> previous;
  for (int64_t index : pieces) {
    // An empty optional differs from any value, so the first piece gets in here. The entry is
    // changed through its shared pointer, so other holders of that record see the count of one
    // too.
    if (index != previous) {
      auto first = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e && e->ItemIdx == index; });
      if (first != list.end()) (*first)->ItemCnt = 1;
    }
    previous = index;
    auto piece = std::make_shared<NetPacket::sNetItemIdxCntT>();
    piece->ItemIdx = index;
    piece->ItemCnt = 1;
    list.push_back(std::move(piece));
  }
}

}  // namespace VORN::achievement
