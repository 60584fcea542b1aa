#pragma once
// The command bar's equip-best and take-everything-off plans, and its
// capacity text, as plain functions over the hero and the bag.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"

namespace VORN {

class cItemData;
class cCharacterData;

namespace inventory {

using CandidateMap = runtime::Dictionary<eNetItemSubType, std::vector<std::shared_ptr<cItemData>>>;

// The bag's equipment the hero may wear, by sub type in first-seen order.
CandidateMap FindEquipItemFromTypes(const cCharacterData& hero, const std::vector<std::shared_ptr<cItemData>>& bag,
                                    int32_t familyLevel);

struct AutoEquipPlan {
  std::vector<uint64_t> swap;   // occupied slots, in the order first changed
  std::vector<uint64_t> equip;  // empty slots, in the same order
};
AutoEquipPlan PlanAutoEquip(const cCharacterData& hero, const CandidateMap& candidates);

// The worn items taken off by take-everything-off: at most `freeSlots`, in
// the hero's slot order.
std::vector<uint64_t> PlanUnequipAll(const cCharacterData& hero, int32_t freeSlots);

// The bag's "used/slots", red from nine tenths (as a float quotient, so 270
// of 300 is red).
inline constexpr const char* FREE_CAPACITY_FORMAT = "<color=#FFAF32>{0}</color>/{1}";
inline constexpr const char* ALMOST_FULL_CAPACITY_FORMAT = "<color=#FF0000>{0}</color>/{1}";
std::string CapacityText(int32_t used, int32_t slots);

}  // namespace inventory
}  // namespace VORN
