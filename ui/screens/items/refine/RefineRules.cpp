/*
 * Answers the refine screens' questions from the arguments and the shared tables and keeps no
 * state between calls, apart from the skip keys in the settings store. A table or record that
 * cannot be found gives 0 rather than an error. The costs are built from GetItemRefineCost, the
 * price of one step, which SumOfSteps adds up over an inclusive range. The multi refine panel
 * takes the step to request from GetRefeineValue, and from CalculateCost the price and stones its
 * refine button is checked against.
 */
#include "ui/screens/items/refine/RefineRules.h"

#include <algorithm>

#include "engine/storage/PlayerPrefs.h"
#include "framework/Extensions.h"
#include "runtime/DateTime.h"
#include "runtime/Format.h"
#include "runtime/Numbers.h"
#include "tables/TableManager.h"
#include "tables/gen/cItemPriceTable.h"
#include "tables/gen/cReinProTable.h"

namespace VORN::refine {

eMaterialKind MaterialKind(int64_t variableValue) {
  if (variableValue == kLoweringValue) return eMaterialKind::Lowering;
  if (variableValue == kSafeValue) return eMaterialKind::Safe;
  return eMaterialKind::Ordinary;
}

int32_t AddValue(int64_t variableValue) {
  // A value of 3 comes back as 3, while 1000, the safe stone, falls through to 1 and so jumps a
  // single step.
  if (variableValue == kLoweringValue) return static_cast<int32_t>(kLoweringValue);
  return variableValue <= kLoweringValue ? static_cast<int32_t>(variableValue) : 1;
}

eNetItemSubType GetEquipTypeToMaterialType(eNetItemSubType equip) {
  using S = eNetItemSubType;
  switch (equip) {
    case S::WEAPON: return S::WEAPON_REIN_STONE;
    case S::EARRING:
    case S::NECKLACE:
    case S::RING: return S::ACCESSARY_REIN_STONE;
    case S::ARTIFACT: return S::ARTIFACT_REIN_STONE;
    case S::ARMOR:
    case S::BELT:
    case S::GLOVE:
    case S::SHOES: return S::DEFENSE_REIN_STONE;
    default: return S::NONE;
  }
}

bool IsEqualsItemType(eNetItemSubType equip, eNetItemSubType material) {
  // An empty slot on either side fits everything. This test must come before the range test, which
  // could otherwise refuse an empty equipment slot.
  if (equip == eNetItemSubType::NONE || material == eNetItemSubType::NONE) return true;
  const auto e = static_cast<int32_t>(equip);
  if (e < static_cast<int32_t>(eNetItemSubType::WEAPON) || e > static_cast<int32_t>(eNetItemSubType::SHOES))
    return false;
  return GetEquipTypeToMaterialType(equip) == material;
}

eInventoryFilterType FilterTabFor(eNetItemSubType subType, eInventoryFilterType current) {
  using S = eNetItemSubType;
  using F = eInventoryFilterType;
  switch (subType) {
    case S::WEAPON:
    case S::WEAPON_REIN_STONE: return F::WEAPON;
    case S::EARRING:
    case S::NECKLACE:
    case S::RING:
    case S::ACCESSARY_REIN_STONE: return F::ACCESSARY;
    case S::ARTIFACT:
    case S::ARTIFACT_REIN_STONE: return F::ARTIFACT;
    case S::ARMOR:
    case S::BELT:
    case S::GLOVE:
    case S::SHOES:
    case S::DEFENSE_REIN_STONE: return F::DEFENSE;
    case S::ARCANE: return F::ARCANE;
    default: return current;
  }
}

eInventoryFilterType GetFilterType(eItemType type, eNetItemSubType subType) {
  using S = eNetItemSubType;
  using F = eInventoryFilterType;
  if (type == eItemType::EQUIP) {
    // Equipment and stones are looked up apart: a stone sub type on an EQUIP item lands on ALL,
    // and so does an equipment sub type on an item of another kind.
    switch (subType) {
      case S::WEAPON: return F::WEAPON;
      case S::EARRING:
      case S::NECKLACE:
      case S::RING: return F::ACCESSARY;
      case S::ARTIFACT: return F::ARTIFACT;
      case S::ARMOR:
      case S::BELT:
      case S::GLOVE:
      case S::SHOES: return F::DEFENSE;
      default: return F::ALL;
    }
  }
  switch (subType) {
    case S::WEAPON_REIN_STONE: return F::WEAPON;
    case S::DEFENSE_REIN_STONE: return F::DEFENSE;
    case S::ACCESSARY_REIN_STONE: return F::ACCESSARY;
    case S::ARTIFACT_REIN_STONE: return F::ARTIFACT;
    default: return F::ALL;
  }
}

namespace {
// The numbers must agree with those in StoneGroup, because CheckSameMaterialType compares the two
// results directly: 1 weapon, 2 defence, 3 accessory. Sub types without a family share 0.
int32_t FamilyGroup(eNetItemSubType s) {
  using S = eNetItemSubType;
  switch (s) {
    case S::WEAPON: return 1;
    case S::EARRING:
    case S::NECKLACE:
    case S::RING: return 3;
    case S::ARMOR:
    case S::BELT:
    case S::GLOVE:
    case S::SHOES: return 2;
    default: return 0;
  }
}
int32_t StoneGroup(eNetItemSubType s) {
  using S = eNetItemSubType;
  switch (s) {
    case S::WEAPON_REIN_STONE: return 1;
    case S::DEFENSE_REIN_STONE: return 2;
    case S::ACCESSARY_REIN_STONE: return 3;
    default: return 0;
  }
}
}  // namespace

bool CheckSameRefineType(eNetItemSubType registered, eNetItemSubType candidate) {
  // A ring and a necklace are both group 3 and may be refined together; a ring and a belt are 3
  // against 2 and may not.
  return registered == candidate || FamilyGroup(registered) == FamilyGroup(candidate);
}

bool CheckSameMaterialType(eNetItemSubType registered, eNetItemSubType material) {
  if (registered == eNetItemSubType::NONE) return true;
  return FamilyGroup(registered) == StoneGroup(material);
}

Chances ChancesOf(const tbl::cReinProTable_Record& r) {
  Chances c;
  c.single = static_cast<float>(r.REIN_PRO) * 0.0001f;
  // REIN_PRO counts ten-thousandths of a percent, so 500000 is 50 %. The double share is a part of
  // that success chance: 100000 is 10 %, and 50 * 10 * 0.01 gives 5 %. Regrouping the factors
  // could change the last digits of the float.
  c.twice = c.single * static_cast<float>(r.REIN_DOUBLE_PRO) * 0.0001f * 0.01f;
  c.thrice = c.single * static_cast<float>(r.REIN_TRIPLE_PRO) * 0.0001f * 0.01f;
  return c;
}

std::string ChanceText(float percent) { return runtime::Format("{0:0.###}", {percent}); }
std::string RateText(float percent) { return runtime::Format("{0}%", {percent}); }

int32_t FirstUnsureStep(int64_t reinProIndex) {
  const auto* table = TableManager::itemReinProTable();
  // The 0 for a missing table looks the same to the caller as the 0 for an index whose steps are
  // all sure.
  if (!table || !table->Records()) return 0;
  const auto unsure = table->Find([reinProIndex](const auto& r) {
    return r && r->REIN_PRO_INDEX == reinProIndex && static_cast<float>(r->REIN_PRO) * 0.0001f < 100.0f;
  });
  return unsure ? unsure->REIN_PRO_STEP : 0;
}

int32_t ApplyRefine(int32_t s, int32_t n, int32_t p, eMaterialKind kind) {
  if (kind == eMaterialKind::Lowering) {
    // A downward choice n ends on step n - 1: from step 7, choice 4 asks for 3. Without a choice
    // the request goes down one step and stops at 0.
    if (n < 1) return s < 2 ? 0 : s - 1;
    return s < n ? 0 : n - 1;
  }
  if (n < 1) return s + 1;
  // Sure steps are taken in one request, the others singly. With p = 4, from step 1 a choice of 3
  // asks for 3 and a choice of 8 asks for 3 first; from step 3 the choice of 8 then asks for 4.
  // With p = 0 neither test passes and the answer is s + 1.
  if (n <= p - 1) return n;
  if (s < p - 1 && p <= n) return p - 1;
  return s + 1;
}

int64_t GetItemRefineCost(int64_t priceIndex, int32_t step) {
  if (step < 1 || step > 15) return step;
  const auto* table = TableManager::itemPriceTable();
  std::shared_ptr<tbl::cItemPriceTable_Record> r;
  if (!table || !table->Records() || !table->TryGetRecord(priceIndex, r) || !r) return 0;
  const int32_t prices[] = {r->REIN_PRICE_VALUE_01, r->REIN_PRICE_VALUE_02, r->REIN_PRICE_VALUE_03,
                            r->REIN_PRICE_VALUE_04, r->REIN_PRICE_VALUE_05, r->REIN_PRICE_VALUE_06,
                            r->REIN_PRICE_VALUE_07, r->REIN_PRICE_VALUE_08, r->REIN_PRICE_VALUE_09,
                            r->REIN_PRICE_VALUE_10, r->REIN_PRICE_VALUE_11, r->REIN_PRICE_VALUE_12,
                            r->REIN_PRICE_VALUE_13, r->REIN_PRICE_VALUE_14, r->REIN_PRICE_VALUE_15};
  // Step 1 is the first array entry; the range test above keeps the index within 0 to 14.
  return prices[step - 1];
}

namespace {
int64_t SumOfSteps(int64_t priceIndex, int32_t from, int32_t to) {
  int64_t sum = 0;
  // Both ends are counted, and a range with `from` above `to` costs 0.
  for (int32_t k = from; k <= to; ++k) sum = runtime::WrapAdd(sum, GetItemRefineCost(priceIndex, k));
  return sum;
}
}  // namespace

MultiCost CalculateCost(const MultiItem* items, size_t count, int32_t target, bool lowering) {
  MultiCost c;
  if (target == 0) return c;
  for (size_t i = 0; i < count; ++i) {
    const MultiItem& it = items[i];
    if (lowering) {
      // Lowering pays for the step the item stands on as well: from step 7 with target 4 it adds
      // the prices of 7, 6, 5 and 4 and needs 4 stones to end on 3. The target must not lie above
      // the item's step, or `need` could turn negative.
      c.vis = runtime::WrapAdd(c.vis, SumOfSteps(it.priceIndex, target, it.step));
      c.need = runtime::WrapAdd(c.need, static_cast<int64_t>(it.step) - target + 1);
    } else if (it.step < target) {
      c.vis = runtime::WrapAdd(c.vis, SumOfSteps(it.priceIndex, it.step + 1, target));
      c.need = runtime::WrapAdd(c.need, static_cast<int64_t>(target) - it.step);
    }
  }
  return c;
}

int32_t GetRefeineValue(int32_t lowest, int32_t target, int32_t s, bool lowering) {
  if (lowering) return target > 0 ? target - 1 : 0;
  // With a safe step of 6 and target 10, a lowest item at 2 asks for 6 in one go; from 6 on the
  // request is one step above the lowest, so 7 comes next. Target 5 is below the safe step and is
  // asked for directly.
  if (lowest >= s) return lowest + 1;
  return std::min(target, s);
}

int64_t PreviewCost(int64_t priceIndex, int32_t current, int32_t target) {
  if (target < 1) return GetItemRefineCost(priceIndex, current + 1);
  return SumOfSteps(priceIndex, current + 1, target);
}

int64_t InitCost(int64_t priceIndex, int32_t current, int32_t n, bool upward) {
  if (upward) return n < 1 ? GetItemRefineCost(priceIndex, current + 1) : SumOfSteps(priceIndex, current + 1, n);
  // Down button 0 counts the price of step 1 once more, as the screen has
  // always shown it.
  int64_t cost = n == 0 ? GetItemRefineCost(priceIndex, 1) : 0;
  // For button 0 the sum starts at step 0, which GetItemRefineCost prices at its own number, 0, so
  // that step adds nothing.
  return runtime::WrapAdd(cost, SumOfSteps(priceIndex, n, current - 1));
}

bool AutoRefineGoesOn(const AutoRefineState& s) {
  if (!s.costCovered || !s.bothSlots || s.materialCount == 0) return false;
  // applyRefineCount is a number of steps when lowering, so a start at 9 with count 3 goes on
  // until step 6. Upward it is the target step itself.
  if (s.kind == eMaterialKind::Lowering) return s.step != 0 && s.step > s.startStep - s.applyRefineCount;
  return s.step < s.applyRefineCount;
}

bool IsSkippedToday(const std::string& key) {
  if (!engine::PlayerPrefs::HasKey(key)) return false;
  try {
    return Arvelin::Extensions::ToDateTimeUtc(engine::PlayerPrefs::GetString(key)) >= runtime::DateTime::UtcNow();
  } catch (const std::exception&) {
    return false;
  }
}

void StoreSkipToday(const std::string& key, std::string_view resetTime) {
  const size_t first = resetTime.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string_view::npos) return;
  // The blank test above ensures that both searches find a character, so the length cannot
  // underflow.
  const std::string_view trimmed = resetTime.substr(first, resetTime.find_last_not_of(" \t\r\n\v\f") - first + 1);
  const runtime::DateTime tomorrow = runtime::DateTime::UtcNow().AddDays(1);
  // The date format ends in a space, which parts the date from the reset time. The date is taken
  // in UTC because IsSkippedToday compares with UtcNow.
  engine::PlayerPrefs::SetString(key, tomorrow.ToString("yyyy-MM-dd ") + std::string(trimmed));
}

}  // namespace VORN::refine
