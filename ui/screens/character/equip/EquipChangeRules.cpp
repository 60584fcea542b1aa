/*
 * Models equipment trades between heroes on a working copy and records them as a plan. MakeRow
 * copies a hero's slots into a row; Quick trades the items of two such slots, and Store logs the
 * trade both as an entry in the ordered swap list and as the final item of each slot.
 * ExchangeHeroes runs that path over every slot kind two rows share, asking ExchangeCheck first.
 * The remaining functions are stateless helpers for limits, labels and grades, apart from
 * AbilityRecord, which keeps an index of table rows between calls.
 */
#include "ui/screens/character/equip/EquipChangeRules.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "framework/MyDebug.h"
#include "messages/common/ItemRecords_records.h"
#include "runtime/Format.h"
#include "state/cCharacterData.h"
#include "state/cItemData.h"
#include "tables/TableGeneration.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemAbilityTable.h"

namespace VORN::equip {

uint64_t cSwapCharacterData::Uid() const { return _charData ? _charData->Uid() : 0; }

std::shared_ptr<tbl::cItemAbilityTable_Record> AbilityRecord(int64_t abilityIndex, eNetAbilityType type) {
  struct Key {
    int64_t index;
    eNetAbilityType type;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& k) const noexcept {
      return std::hash<int64_t>{}(k.index) * 31u + static_cast<size_t>(k.type);
    }
  };
  // Kept while no table has changed since it was filled.
  static uint64_t filledAt = ~uint64_t{0};
  // Static, so all callers share one index; the returned pointers share ownership of their rows
  // and stay valid after the index is cleared.
  static std::unordered_map<Key, std::shared_ptr<tbl::cItemAbilityTable_Record>, Hash> rows;
  if (filledAt != Arvelin::TableGeneration()) {
    rows.clear();
    detail::ForEachRow(TableManager::itemAbilityTable(), [](const auto& r) {
      // try_emplace leaves an existing key alone, so when two rows have the same index and type
      // the earlier one wins.
      if (r) rows.try_emplace(Key{r->ITEM_ABILITY_INDEX, r->ABILITY_TYPE}, r);
    });
    filledAt = Arvelin::TableGeneration();
  }
  const auto it = rows.find(Key{abilityIndex, type});
  return it == rows.end() ? nullptr : it->second;
}

// A null hero gives a row without slots, whose Uid() is 0. Slots share the item objects with the
// hero; a later trade only changes which item a slot points to.
Row MakeRow(const Hero& hero) {
  auto row = std::make_shared<cSwapCharacterData>();
  row->_charData = hero;
  if (!hero) return row;
  for (const auto& [type, item] : hero->EquipItemDatas()) {
    auto slot = std::make_shared<cSwapItemData>();
    slot->_equipType = type;
    slot->_charData = hero;
    slot->_itemData = item;
    row->_equipList[type] = std::move(slot);
  }
  return row;
}

std::string RefusalMessage(eNetResultType result) {
  switch (result) {
    case eNetResultType::NOT_ENOUGH_LEVEL: return "ERRMSG_INVEN_EQUIP_REQUIRE_LEVEL_LACK";
    case eNetResultType::NOT_ENOUGH_FAMILY_LEVEL: return "ERRMSG_INVEN_EQUIP_REQUIRE_FAMILY_LEVEL_LACK";
    case eNetResultType::NOT_MATCH_JOB_TYPE: return "ERRMSG_INVEN_EQUIP_REQUIRE_JOB_DIFFERENT";
    default: return {};
  }
}

void Plan::Clear() {
  _swapInfos.clear();
  _equipItemChangeState.Clear();
}

// Takes the items as held before the trade: if the first hero holds A and the second B, the end
// state becomes B for the first and A for the second. Trading the same slot again overwrites the
// end state but still appends to the swap list, so Count() measures trades, not touched slots.
void Plan::Store(eNetEquipType type, const Hero& first, const Hero& second, const Item& firstItem,
                 const Item& secondItem) {
  if (!first || !second) return;
  // Creates the missing levels of the map on the way. The reference is written through at once,
  // before the next call can insert another entry.
  const auto slotOf = [&](uint64_t uid) -> Item& {
    if (!_equipItemChangeState.Find(uid)) _equipItemChangeState.Set(uid, runtime::Dictionary<eNetEquipType, Item>{});
    auto& slots = *_equipItemChangeState.Find(uid);
    if (!slots.Find(type)) slots.Set(type, Item{});
    return *slots.Find(type);
  };
  slotOf(first->Uid()) = secondItem;
  slotOf(second->Uid()) = firstItem;
  auto info = std::make_shared<NetPacket::sNetEquipSwapInfoT>();
  info->FirstCharUid = first->Uid();
  info->SecondCharUid = second->Uid();
  info->EquipType = type;
  _swapInfos.push_back(std::move(info));
}

eNetResultType Plan::ExchangeCheck(const cSwapItemData& first, const cSwapItemData& second, const UsableCheck& usable) {
  const auto check = [&](const Item& item, const Hero& hero) {
    // An empty slot can go to any hero, and without a check function every trade passes.
    if (!item || !hero || !usable) return eNetResultType::SUCCESS;
    return usable(*item, *hero);
  };
  const eNetResultType a = check(second._itemData, first._charData);
  if (a != eNetResultType::SUCCESS) return a;
  return check(first._itemData, second._charData);
}

void Plan::Quick(cSwapItemData& first, cSwapItemData& second) {
  // Must run before the swap, because Store expects each item with the hero who is giving it away.
  Store(first._equipType, first._charData, second._charData, first._itemData, second._itemData);
  std::swap(first._itemData, second._itemData);
}

Plan::HeroExchange Plan::ExchangeHeroes(cSwapCharacterData& first, cSwapCharacterData& second,
                                        const UsableCheck& usable, int32_t* recorded) {
  if (recorded) *recorded = 0;
  // Demands room for a trade in every slot kind before starting, so an exchange is never cut off
  // halfway. With a limit of 20, 9 recorded trades pass (9 + 11 = 20) and 10 do not, however few
  // slots would really change.
  if (Count() + kHeroExchangeHeadroom > _maxChangeCount) return HeroExchange::NoRoom;
  // Every kind, whatever the shown category; the map runs in slot order.
  for (auto& [type, a] : first._equipList) {
    const auto found = second._equipList.find(type);
    if (found == second._equipList.end() || !a || !found->second) continue;
    cSwapItemData& b = *found->second;
    if (!a->_itemData && !b._itemData) continue;
    // A refused slot is passed over and the rest still trade, so Done can come back with a
    // recorded count of 0.
    if (ExchangeCheck(*a, b, usable) != eNetResultType::SUCCESS) continue;
    Quick(*a, b);
    if (recorded) ++*recorded;
  }
  return HeroExchange::Done;
}

int32_t ClampMaxChangeCount(int64_t value) {
  if (value > kMaxPlanLength) {
    MyDebug::LogErrorFormat("EQUIP_CHANGE_POSSIBILITY_MAX_COUNT {0} is above one byte: {1} is used",
                            {value, kMaxPlanLength});
    return kMaxPlanLength;
  }
  // Without a limit every pick is refused as a full plan: name the cause.
  if (value <= 0) MyDebug::LogErrorFormat("EQUIP_CHANGE_POSSIBILITY_MAX_COUNT is {0}: no exchange can be planned", {value});
  // Negative values become 0, which makes Full() true for an empty plan.
  return static_cast<int32_t>(std::max<int64_t>(value, 0));
}

std::string RefineLabel(int32_t refineCount, int32_t reinMax, const std::string& colorHex) {
  // Tested before the maximum, so an unrefined item has no label even when reinMax is 0.
  if (refineCount <= 0) return {};
  if (refineCount >= reinMax) return "MAX";
  return runtime::Format("<color=#{0}>+{1}</color>", {colorHex, refineCount});
}

// Each bound belongs to the lower grade. With bounds 10, 20 and 30, a value of 20 is grade 2, 21
// is grade 3 and 31 is grade 4.
int32_t EnchantOptionGrade(int64_t value, const AbilityBounds* bounds) {
  if (!bounds) return 1;
  if (value > bounds->max03) return 4;
  if (value > bounds->max02) return 3;
  if (value > bounds->max01) return 2;
  return 1;
}

int32_t EnchantColourGrade(int32_t grade) { return grade <= 2 ? 1 : grade == 3 ? 2 : 3; }

}  // namespace VORN::equip
