/*
 * Works out what a hero should put on or take off and formats the bag's fill text; it only reads
 * the hero and the items and sends nothing. FindEquipItemFromTypes groups the wearable equipment
 * by sub type, and PlanAutoEquip then picks a winner per group. The requirement checks are made
 * only in the first step, so a map built another way must already be filtered. The plans come back
 * as item uids for the caller to send.
 */
#include "ui/screens/items/inventory/AutoEquip.h"

#include <algorithm>

#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cItemBasicTable.h"

namespace VORN::inventory {

CandidateMap FindEquipItemFromTypes(const cCharacterData& hero, const std::vector<std::shared_ptr<cItemData>>& bag,
                                    int32_t familyLevel) {
  CandidateMap map;
  const auto heroRecord = hero.CharacterBasicTableRecord();
  // A hero without a table record counts as job NONE, so only items without a job requirement
  // pass.
  const eJobType job = heroRecord ? heroRecord->JOB_TYPE : eJobType::NONE;
  for (const auto& item : bag) {
    const auto& r = item ? item->ItemBasicTableRecord() : nullptr;
    if (!r || r->ITEM_TYPE_01 != eItemType::EQUIP) continue;
    if (r->REQUIRE_JOB != eJobType::NONE && r->REQUIRE_JOB != job) continue;
    if (familyLevel < r->REQUIRE_FAMILY_LEVEL || hero.Level() < r->REQUIRE_LEVEL) continue;
    if (auto* list = map.Find(r->ITEM_TYPE_02))
      list->push_back(item);
    else
      map.Add(r->ITEM_TYPE_02, {item});
  }
  return map;
}

AutoEquipPlan PlanAutoEquip(const cCharacterData& hero, const CandidateMap& candidates) {
  struct Slot {
    std::shared_ptr<cItemData> best;
    bool occupied = false;
  };
  runtime::Dictionary<eNetItemSubType, Slot> slots;
  std::vector<eNetItemSubType> changed;
  const int64_t own = hero.TableIndex();
  const auto variable = [](const std::shared_ptr<cItemData>& i) {
    const auto& r = i->ItemBasicTableRecord();
    return r ? r->VARIABLE_VALUE : int64_t{0};
  };
  const auto markChanged = [&changed](eNetItemSubType s) {
    if (std::find(changed.begin(), changed.end(), s) == changed.end()) changed.push_back(s);
  };
  for (const auto& [sub, list] : candidates) {
    auto current = hero.GetEquippedItem(Extensions::ToEquipType(sub));
    Slot slot;
    bool first = true;
    for (const auto& candidate : list) {
      // This first candidate is only a placeholder: a sub type is read back only once it is in
      // `changed`, and each step that marks it also sets `best`.
      if (current && first) {
        slot.best = candidate;
        slot.occupied = true;
      }
      first = false;
      if (!current) {
        slot.best = candidate;
        markChanged(sub);
        current = candidate;
        continue;
      }
      // An artifact whose VARIABLE_VALUE is the hero's own table index beats any battle power;
      // without one, power decides as for the rest.
      if (sub == eNetItemSubType::ARTIFACT) {
        if (variable(current) == own) continue;
        if (variable(candidate) == own) {
          slot.best = candidate;
          markChanged(sub);
          current = candidate;
          continue;
        }
      }
      // A tie keeps the earlier item: worn 100 against 90, 120, 120 picks the first 120.
      if (current->TotalBattlePower() >= candidate->TotalBattlePower()) continue;
      slot.best = candidate;
      markChanged(sub);
      current = candidate;
    }
    slots.Add(sub, slot);
  }
  AutoEquipPlan plan;
  for (const eNetItemSubType sub : changed) {
    const Slot* slot = slots.Find(sub);
    if (!slot || !slot->best) continue;
    (slot->occupied ? plan.swap : plan.equip).push_back(slot->best->Uid());
  }
  return plan;
}

std::vector<uint64_t> PlanUnequipAll(const cCharacterData& hero, int32_t freeSlots) {
  std::vector<uint64_t> uids;
  for (const auto& [type, item] : hero.EquipItemDatas()) {
    if (static_cast<int32_t>(uids.size()) >= freeSlots) break;
    if (item) uids.push_back(item->Uid());
  }
  return uids;
}

std::string CapacityText(int32_t used, int32_t slots) {
  const float ratio = static_cast<float>(used) / static_cast<float>(slots);
  const char* format = ratio >= 0.9f ? ALMOST_FULL_CAPACITY_FORMAT : FREE_CAPACITY_FORMAT;
  return runtime::Format(format, {used, slots});
}

}  // namespace VORN::inventory
