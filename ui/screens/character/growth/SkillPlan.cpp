/*
 * Works out which skill levels can be paid for together, keeping planned levels, item counts and
 * money per skill in one SkillPlan. BuildPlan walks the skills in order and ExtendSkill adds
 * levels one at a time, charging each against what is owned minus what the plan already holds, so
 * earlier skills have first claim. TogglePlanned adds or removes a single skill; removing one
 * frees its costs but does not extend the others.
 */
#include "ui/screens/character/growth/SkillPlan.h"

#include <limits>

namespace VORN::growth {

namespace {

// Saturates instead of wrapping. A sum overflows only when both operands have the same sign, so
// the sign of b picks the limit.
int64_t PlanAdd(int64_t a, int64_t b) {
  int64_t out = 0;
  if (!__builtin_add_overflow(a, b, &out)) return out;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

int64_t PlannedOfKey(const SkillPlan& plan, int64_t key, const std::map<int64_t, int64_t>& pending) {
  int64_t sum = 0;
  for (const auto& [skill, counts] : plan.items)
    if (const auto it = counts.find(key); it != counts.end()) sum = PlanAdd(sum, it->second);
  if (const auto it = pending.find(key); it != pending.end()) sum = PlanAdd(sum, it->second);
  return sum;
}

eNetCurrencyType CurrencyOf(const UpgradeRow& row) {
  return row.moneyType == eNetCurrencyType::NONE ? eNetCurrencyType::VIS : row.moneyType;
}

}  // namespace

int64_t ItemKey(const ItemPair& pair) { return pair.first >= 1 ? pair.first : pair.second; }

void SkillPlan::Remove(int64_t skill) {
  levels.Remove(skill);
  items.erase(skill);
  money.erase(skill);
}

void SkillPlan::Clear() {
  levels.Clear();
  items.clear();
  money.clear();
}

std::map<int64_t, int64_t> SkillPlan::ItemTotals() const {
  std::map<int64_t, int64_t> out;
  for (const auto& [skill, counts] : items)
    for (const auto& [key, count] : counts) out[key] = PlanAdd(out[key], count);
  return out;
}

int64_t SkillPlan::MoneyTotal(eNetCurrencyType currency) const {
  int64_t sum = 0;
  for (const auto& [skill, amounts] : money)
    if (const auto it = amounts.find(currency); it != amounts.end()) sum = PlanAdd(sum, it->second);
  return sum;
}

void ExtendSkill(SkillPlan& plan, const PlanSkill& skill, const PlanTables& tables) {
  if (skill.locked) return;
  // The counter is 64-bit, so stepping past the 16-bit maximum ends the loop instead of wrapping.
  // Levels already added stay when a later one returns early.
  for (int64_t level = int64_t{skill.level} + 1; level <= std::numeric_limits<int16_t>::max(); ++level) {
    const auto require = tables.requireLevel(skill.index, level);
    if (!require || tables.heroLevel < *require) return;
    const auto row = tables.upgrade(level, *require);
    if (!row) return;
    // This level's requirements are tested against the plan including the
    // ones before them in the row.
    std::map<int64_t, int64_t> pending;
    for (size_t i = 0; i < row->pairs.size(); ++i) {
      const ItemPair& pair = row->pairs[i];
      if (pair.first == 0 && pair.second == 0) continue;
      const int64_t key = ItemKey(pair);
      // With 10 owned, 4 planned and two pairs of one key needing 3 and 4, the first passes (6
      // left) and the second stops the level (3 left).
      if (tables.owned(pair) - PlannedOfKey(plan, key, pending) < row->counts[i]) return;
      pending[key] = PlanAdd(pending[key], row->counts[i]);
    }
    const eNetCurrencyType currency = CurrencyOf(*row);
    if (tables.money(currency) - plan.MoneyTotal(currency) < row->money) return;
    // Written only after both checks pass, so a refused level leaves no partial cost.
    auto& counts = plan.items[skill.index];
    for (const auto& [key, count] : pending) counts[key] = PlanAdd(counts[key], count);
    auto& amounts = plan.money[skill.index];
    amounts[currency] = PlanAdd(amounts[currency], row->money);
    plan.levels.Set(skill.index, level);
  }
}

SkillPlan BuildPlan(std::span<const PlanSkill> order, const PlanTables& tables) {
  SkillPlan plan;
  for (const PlanSkill& skill : order) ExtendSkill(plan, skill, tables);
  return plan;
}

void TogglePlanned(SkillPlan& plan, const PlanSkill& skill, const PlanTables& tables) {
  if (skill.locked) return;
  if (plan.Has(skill.index)) {
    plan.Remove(skill.index);
    return;
  }
  ExtendSkill(plan, skill, tables);
}

}  // namespace VORN::growth
