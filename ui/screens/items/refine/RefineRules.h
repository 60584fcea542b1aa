#pragma once
// The refine screens' decisions over tables and numbers only: which stone an
// item takes, what a material does, which step a request asks for, what a
// step costs and the chances of a request, and the skip-for-today keys.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/gen/Enums.h"

namespace VORN {

namespace tbl {
struct cReinProTable_Record;
}

namespace refine {

// What a refine material does, by VARIABLE_VALUE.
enum class eMaterialKind { Ordinary, Lowering, Safe };
constexpr int64_t kLoweringValue = 100;
constexpr int64_t kSafeValue = 1000;
eMaterialKind MaterialKind(int64_t variableValue);
// The step-jump value of the preview: 100 lowers, at most 100 is the number
// of steps a request may jump, anything above jumps one.
int32_t AddValue(int64_t variableValue);

// The stone an equipment sub type is refined with (NONE for none).
eNetItemSubType GetEquipTypeToMaterialType(eNetItemSubType equip);
// Whether equipment and material may share the two slots.
bool IsEqualsItemType(eNetItemSubType equip, eNetItemSubType material);
// The list tab an item opens the window on; `current` when nothing follows.
eInventoryFilterType FilterTabFor(eNetItemSubType subType, eInventoryFilterType current);

// S, D and T in percent, as the odds rows and the sure-step test read them:
// float, one rounding per operation, left to right.
struct Chances {
  float single = 0.0f;  // S, the success chance
  float twice = 0.0f;   // D, the two-step share
  float thrice = 0.0f;  // T, the three-step share
};
Chances ChancesOf(const tbl::cReinProTable_Record& r);
// A chance as the odds rows write it ("{0:0.###}").
std::string ChanceText(float percent);
// A success chance as the rate text writes it ("{0}%", the float's own text).
std::string RateText(float percent);

// The first step of the odds index whose success chance is below 100 % (in
// table order), 0 when every step is sure.
int32_t FirstUnsureStep(int64_t reinProIndex);

// The step a request asks for: s the current step, n the chosen count (0
// for none), p the first unsure step.
int32_t ApplyRefine(int32_t s, int32_t n, int32_t p, eMaterialKind kind);

// The VIS price of reaching `step` (steps 1 to 15 from the price table, any
// other step its own number).
int64_t GetItemRefineCost(int64_t priceIndex, int32_t step);
// The preview's cost: with no target the next step, else every step from
// the next one up to the target.
int64_t PreviewCost(int64_t priceIndex, int32_t current, int32_t target);
// The cost of a step-row choice (count n, upward or downward), c the step.
int64_t InitCost(int64_t priceIndex, int32_t current, int32_t n, bool upward);

// Whether the auto-refine task sends its next request.
struct AutoRefineState {
  bool costCovered = false;
  bool bothSlots = false;
  int64_t materialCount = 0;
  eMaterialKind kind = eMaterialKind::Ordinary;
  int32_t step = 0;
  int32_t startStep = 0;
  int32_t applyRefineCount = 0;
};
bool AutoRefineGoesOn(const AutoRefineState& s);

// ---- Multi refine.

// The list tab of an item: equipment by its sub type, the four stones by
// theirs, ALL for anything else.
eInventoryFilterType GetFilterType(eItemType type, eNetItemSubType subType);
// Whether `candidate` belongs to the registered refine family.
bool CheckSameRefineType(eNetItemSubType registered, eNetItemSubType candidate);
// Whether a material fits the registered family (every material while none is).
bool CheckSameMaterialType(eNetItemSubType registered, eNetItemSubType material);

// One registered item as the multi cost reads it.
struct MultiItem {
  int64_t priceIndex = 0;
  int32_t step = 0;
};
struct MultiCost {
  int64_t vis = 0;   // C
  int64_t need = 0;  // N, one material per item per step
};
// The cost of taking every item to `target` (0 for none), or, lowering, to
// target - 1.
MultiCost CalculateCost(const MultiItem* items, size_t count, int32_t target, bool lowering);
// The step a multi request asks for: `lowest` the lowest registered step
// (capped at the highest step), s the safe step of the family.
int32_t GetRefeineValue(int32_t lowest, int32_t target, int32_t s, bool lowering);

// The skip-for-today keys of the engine's settings store: skipped while the
// stored end is at or after now; a value that does not read as a time is
// not skipped.
bool IsSkippedToday(const std::string& key);
// Stores tomorrow's date with the trimmed daily reset time under the key;
// nothing when the reset time is empty.
void StoreSkipToday(const std::string& key, std::string_view resetTime);

}  // namespace refine
}  // namespace VORN
