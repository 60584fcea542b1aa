#pragma once
// The achievement book's rules: which step a group shows, list order, what
// can be received, the opening red dots, the step numerals and the reward
// popup's one-icon-per-equipment list.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "state/DataManager.h"

namespace VORN {

namespace tbl {
struct cAchievementDetailTable_Record;
}
namespace NetPacket {
struct sNetItemIdxCntT;
}

namespace achievement {

using Detail = tbl::cAchievementDetailTable_Record;
using DetailPtr = std::shared_ptr<const Detail>;
using Progress = std::shared_ptr<const DataManager::cAchievementData>;
// The progress of a group, none when the server sent none.
using ProgressOf = std::function<Progress(int64_t groupIndex)>;

// Every reward of the group was received.
bool IsFinished(const DataManager::cAchievementData& p);
// The counter of the record's own step reached its target (integer compare).
bool ReachedTarget(const Detail& d, const DataManager::cAchievementData& p);

// The record a list row shows for a group: its current step, the last one
// once every step is done, step 1 without progress. None when the group has
// no such record.
DetailPtr ShownStep(const std::vector<DetailPtr>& steps, const Progress& p);

// Negative puts x first: ready rewards, other unfinished with progress,
// no progress, finished; the higher group index breaks ties.
int CompareItems(const Detail& x, const Progress& px, const Detail& y, const Progress& py);
void SortList(std::vector<DetailPtr>& rows, const ProgressOf& progressOf);

// A group of the category has its current step's reward ready.
bool HasReceivable(const std::vector<DetailPtr>& steps, const Progress& p);
// The opening red dot: the current counter strictly above the target of the
// current (or last) step, so a counter at the target marks nothing yet.
bool PreMarks(const std::vector<DetailPtr>& steps, const DataManager::cAchievementData& p);

// The first row whose reward is ready, its ratio taken in single precision
// as the tutorial's search does; none when no row matches.
std::optional<size_t> FindReceivableRow(const std::vector<DetailPtr>& rows, const ProgressOf& progressOf);

// The detail popup's order: from the current step on, then the done ones.
void SortDetailSteps(std::vector<DetailPtr>& steps, const Progress& p);

// The numeral sprite of a step (step modulo 10, 0 as ten).
const char* RomanNumeralStrKey(int32_t step);
enum class eNumeralTint { ONE, TEN, TWENTY, THIRTY, FORTY, FIFTY };
eNumeralTint NumeralTint(int32_t step);

// (item index, count) of reward position 0..2; (0, 0) elsewhere.
std::pair<int64_t, int32_t> RewardAt(const Detail& d, int32_t position);

// Each piece of equipment gets its own icon: the first entry of the item
// drops to one and the other pieces follow at the end of the list.
void ExpandEquipment(std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>>& list,
                     const std::function<bool(int64_t itemIndex)>& isEquipment);

}  // namespace achievement
}  // namespace VORN
