#pragma once
// The buff row's decisions that need no widget: one icon per ability with
// the count of its further buffs, the stack label, the remaining seconds of
// a float clock, the remaining-time text and the detail row's height.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tables/gen/Enums.h"

namespace VORN {

class sBuffData;

namespace bufflist {

struct BuffGroup {
  int64_t abilityIndex = 0;
  eNetBuffType type = eNetBuffType::NONE;
  // How many more buffs of the ability beyond the first.
  int32_t count = 0;
};

// Groups `buffs` by ability in order of first appearance into `out` (kept
// and reused), skipping buffs whose ability record is missing.
void GroupBuffs(const std::vector<const sBuffData*>& buffs, std::vector<BuffGroup>& out);

// Empty for no further buff, else the number of buffs (capped "99999999+").
std::string StackLabel(int32_t extraCount);

// Whole seconds of a float time: truncated, or to the nearest (halves to
// even). NaN and infinities count as no time (none); the rest is clamped to
// the int32 range.
std::optional<int32_t> TruncatedSeconds(float seconds);
std::optional<int32_t> RoundedSeconds(float seconds);

// "(…)" in the largest unit's format with its next unit; empty below 1 s.
std::string RemainTimeText(int32_t seconds);

// The detail row: 30 plus its shown lines' heights, at least 48.
float DetailRowHeight(const std::vector<float>& shownLineHeights);

}  // namespace bufflist
}  // namespace VORN
