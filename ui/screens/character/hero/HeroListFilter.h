#pragma once
// Which heroes a hero list shows, in which order: the filter option the lists
// own and the filter popup edits, the one hero comparison, and the row
// builders of the horizontal, vertical and guild-battle lists. Pure over the
// client state and the tables; the lists only lay the rows out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Dictionary.h"
#include "shell/Utils.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UISlot_CharacterIcon.h"

namespace VORN {

class cCharacterData;
class DataManager;
namespace tbl {
struct cCharacterBasicTable_Record;
}

// The filter and order options of one hero list.
struct cFilterOption {
  runtime::Dictionary<eNetCharacterType, bool> classificationFilterOptions;
  runtime::Dictionary<eJobType, bool> jobFilterOptions;
  bool useOwnCharacterTab = true;
  bool includeOwnedCharacters = true;
  bool includeUnOwnedCharacters = true;
  bool levelOrder = true;
  bool battlePowerOrder = false;
  bool ascending = false;
  bool dressroomSort = true;
  bool IsEquipCharacterSorting = true;

  cFilterOption();
  // Owned, not owned and level order on, the other orders off, every job
  // present on and the three kinds on; the ownership tab, the two sort
  // flags of the owners and the no-kind entry stay.
  void ResetOptionValue();
  bool Kind(eNetCharacterType kind) const;
  bool Job(eJobType job) const;
  // 1 level, 2 battle power, 0 job then index.
  int32_t OrderKind() const { return levelOrder ? 1 : battlePowerOrder ? 2 : 0; }
};

// The list kinds, declared by the hero cell.
using eHeroListKind = UISlot_CharacterItem::TYPE;

using HeroPtr = std::shared_ptr<cCharacterData>;

// The five inputs of the hero comparison.
struct HeroSortInputs {
  bool isCharNoneType = false;
  int32_t orderType = 0;
  bool ascending = false;
  bool useCharacterSort = true;
  eCharacterSortType sortType = eCharacterSortType::NONE;
  static HeroSortInputs From(const cFilterOption& option, bool useCharacterSort);
};

// Negative puts x first. Ties are left to the sort (no order is promised).
int CompareHeroes(const cCharacterData& x, const cCharacterData& y, const HeroSortInputs& in);
// Sorts with the runtime's in-place sort; missing heroes are set apart at
// the end first, so the comparison never meets one.
void SortHeroes(std::vector<HeroPtr>& heroes, const HeroSortInputs& in);
// Sorts with the limit heroes first (when `limits` is not empty), then as
// SortHeroes.
void SortHeroes(std::vector<HeroPtr>& heroes, const HeroSortInputs& in, const std::vector<int64_t>& limits);

// The kind and job filter of a hero table record; a job without an entry
// (MAGIC) does not pass.
bool JopFilterComparer(const cFilterOption& option, const tbl::cCharacterBasicTable_Record& record);

// "{owned} / {viewable table heroes not in the invisible list}".
std::string CharacterListCountLabel(DataManager& dm);

// A hero not owned as the lists show it: uid 0, the record's CREATE_LV.
HeroPtr DisplayHero(const tbl::cCharacterBasicTable_Record& record);

// The rows of the horizontal list. Refreshes the owned heroes' battle power
// (and computes the display records').
std::vector<HeroPtr> HorizontalHeroRows(eHeroListKind kind, const cFilterOption& option, DataManager& dm);
// The rows of the vertical list; `limits` are the limit heroes put first.
std::vector<HeroPtr> VerticalHeroRows(eHeroListKind kind, const cFilterOption& option, DataManager& dm,
                                      const std::vector<int64_t>& limits);
// The heroes of the limit group `limitIndex`, from the first run of its
// records in table order.
std::vector<int64_t> CharacterLimitIndexes(int64_t limitIndex);
// The owned heroes of the guild-battle list: those not placed in another
// guild-battle deck than `slot`, then those placed there.
std::vector<HeroPtr> GuildBattleHeroRows(const cFilterOption& option, DataManager& dm, int32_t slot);

}  // namespace VORN
