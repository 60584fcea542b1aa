#pragma once
// The equipment change panel's working copy and plan: rows of owned heroes
// with the items their slots hold in the plan, the ordered list of pairwise
// swaps the server applies, and the end state of every slot the plan
// touches. Nothing here writes a real hero.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {

class cCharacterData;
class cItemData;
namespace NetPacket {
struct sNetEquipSwapInfoT;
}  // namespace NetPacket

namespace equip {

using Hero = std::shared_ptr<cCharacterData>;
using Item = std::shared_ptr<cItemData>;

// One slot of one hero as the plan has it (a null item is an empty slot).
class cSwapItemData {
 public:
  eNetEquipType _equipType = eNetEquipType::NONE;
  Hero _charData;
  Item _itemData;
};

// One row: every slot the hero's equipment held when the rows were built.
class cSwapCharacterData {
 public:
  Hero _charData;
  std::map<eNetEquipType, std::shared_ptr<cSwapItemData>> _equipList;
  uint64_t Uid() const;
};

using Row = std::shared_ptr<cSwapCharacterData>;
using Slot = std::shared_ptr<cSwapItemData>;
using EndState = runtime::Dictionary<uint64_t, runtime::Dictionary<eNetEquipType, Item>>;
using Swaps = std::vector<std::shared_ptr<NetPacket::sNetEquipSwapInfoT>>;
// Whether `hero` may wear `item`; SUCCESS or the refusal.
using UsableCheck = std::function<eNetResultType(const cItemData& item, const cCharacterData& hero)>;

// The number of slot kinds other than NONE: what one hero exchange may add.
constexpr int32_t kHeroExchangeHeadroom = 11;
// The plan's length travels as one byte.
constexpr int32_t kMaxPlanLength = 255;

// The first ability row (table order) of an ability index and type, or
// null. Every slot icon of a redraw asks it per enchant option, so the rows
// are indexed once after each table load.
std::shared_ptr<tbl::cItemAbilityTable_Record> AbilityRecord(int64_t abilityIndex, eNetAbilityType type);

// A row per hero with a slot per key of its equipment.
Row MakeRow(const Hero& hero);

// The message a refusal shows ("" for SUCCESS and for codes that show
// nothing).
std::string RefusalMessage(eNetResultType result);

class Plan {
 public:
  explicit Plan(int32_t maxCount = 0) : _maxChangeCount(maxCount) {}
  int32_t MaxCount() const { return _maxChangeCount; }
  int32_t Count() const { return static_cast<int32_t>(_swapInfos.size()); }
  bool Full() const { return Count() >= _maxChangeCount; }
  const Swaps& SwapInfos() const { return _swapInfos; }
  const EndState& ChangeState() const { return _equipItemChangeState; }
  void Clear();

  // Records one exchange: the end-state map takes both slots' final items,
  // the swap list one entry.
  void Store(eNetEquipType type, const Hero& first, const Hero& second, const Item& firstItem, const Item& secondItem);

  // The first refusal of the two checks (the first hero taking the second
  // item, then the second hero taking the first), or SUCCESS.
  static eNetResultType ExchangeCheck(const cSwapItemData& first, const cSwapItemData& second, const UsableCheck& usable);
  // Records the exchange of two slots and trades their items in the copy.
  void Quick(cSwapItemData& first, cSwapItemData& second);

  enum class HeroExchange { NoRoom, Done };
  // Every slot both rows hold, in slot order, that is not empty on both
  // sides and whose items each hero may wear; `recorded` counts them.
  HeroExchange ExchangeHeroes(cSwapCharacterData& first, cSwapCharacterData& second, const UsableCheck& usable,
                              int32_t* recorded = nullptr);

 private:
  int32_t _maxChangeCount = 0;
  Swaps _swapInfos;
  EndState _equipItemChangeState;
};

// The plan's limit as read from its system value: at most what one byte
// carries.
int32_t ClampMaxChangeCount(int64_t value);

// The refine label: "" at 0, "MAX" from `reinMax` on, else the coloured
// "+n" (`colorHex` RRGGBBAA).
std::string RefineLabel(int32_t refineCount, int32_t reinMax, const std::string& colorHex);

// One enchant option's grade against its ability's three bounds (1 without
// a record), and the mark's grade: the highest.
struct AbilityBounds {
  int64_t max01 = 0, max02 = 0, max03 = 0;
};
int32_t EnchantOptionGrade(int64_t value, const AbilityBounds* bounds);
// 1 and 2 -> 1, 3 -> 2, 4 -> 3: the colour of the mark.
int32_t EnchantColourGrade(int32_t grade);

}  // namespace equip
}  // namespace VORN
