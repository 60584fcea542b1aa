#pragma once
// The plan of the all-skill level-up: skills served one after the other in a
// fixed order, each taking as many levels as the materials and money left by
// the skills before it pay for.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>

#include "runtime/Dictionary.h"
#include "ui/screens/character/growth/GrowthRules.h"

namespace VORN::growth {

// One skill of the planning order.
struct PlanSkill {
  int64_t index = 0;
  int32_t level = 0;
  bool locked = false;
};

// What the plan reads: the level rows' hero level, the upgrade rows, the
// held count of a requirement and the money held.
struct PlanTables {
  std::function<std::optional<int64_t>(int64_t skill, int64_t level)> requireLevel;
  std::function<std::optional<UpgradeRow>(int64_t level, int64_t requireLevel)> upgrade;
  std::function<int64_t(const ItemPair&)> owned;
  std::function<int64_t(eNetCurrencyType)> money;
  int32_t heroLevel = 0;
};

// The three maps always hold the same skills. The planned levels keep the
// walk order of the runtime's dictionary: the requests follow it.
struct SkillPlan {
  runtime::Dictionary<int64_t, int64_t> levels;
  std::map<int64_t, std::map<int64_t, int64_t>> items;  // skill -> item key -> count
  std::map<int64_t, std::map<eNetCurrencyType, int64_t>> money;  // skill -> currency -> amount

  bool Has(int64_t skill) const { return levels.ContainsKey(skill); }
  void Remove(int64_t skill);
  void Clear();
  // The counts of every planned skill per item key, keys ascending.
  std::map<int64_t, int64_t> ItemTotals() const;
  int64_t MoneyTotal(eNetCurrencyType currency) const;
};

// The key a requirement is counted under: its first index when set, else
// its second.
int64_t ItemKey(const ItemPair& pair);

// Extends `skill` from its level + 1 with what `plan` leaves.
void ExtendSkill(SkillPlan& plan, const PlanSkill& skill, const PlanTables& tables);
// The plan of a whole order; locked skills are left out.
SkillPlan BuildPlan(std::span<const PlanSkill> order, const PlanTables& tables);
// A tap on a cell: a planned skill leaves the plan, another one is extended
// with what the plan leaves. Locked skills are ignored.
void TogglePlanned(SkillPlan& plan, const PlanSkill& skill, const PlanTables& tables);

}  // namespace VORN::growth
