#pragma once
// The collection book's decisions over the tables and a snapshot of the
// client's collection state: which groups count and are complete, the
// stat totals they grant, the book gauge, the monster trophies' stock rule
// and register-all choice, the hero page's orders and growth progress and
// the pet ladders. The windows only read and draw what these answer.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messages/common/Enums_generated.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "tables/gen/Enums.h"
#include "tables/gen/TableForward.h"

namespace VORN {
class cCharacterData;
class cCollectionData;
}

namespace VORN::collection {

using BasicRecord = tbl::cCollectionBasicTable_Record;
using BasicPtr = std::shared_ptr<BasicRecord>;
using MonsterRow = std::shared_ptr<tbl::cMonsterCollectionTable_Record>;
using HeroGrowRow = std::shared_ptr<tbl::cHeroGrowTable_Record>;
using PetRow = std::shared_ptr<tbl::cPetCollectionTable_Record>;
// Ability type to a summed value, in the order the types first appear.
using AbilitySums = runtime::Dictionary<eNetAbilityType, int64_t>;

// --- Groups -------------------------------------------------------------------

// A group counts unless it is period-limited and now lies outside its period
// (both ends included). A period the table cannot state makes the group
// count for nothing, with an error line.
bool IsValidGroup(const BasicRecord& row, runtime::DateTime now);
// The valid rows of a kind (NONE: every kind), in table order.
std::vector<BasicPtr> ValidGroups(eCollectionType kind, runtime::DateTime now);

// What completing a group asks of the player, read from the client state.
struct BookState {
  std::function<bool(int64_t)> ownsHero;          // character index
  std::function<bool(int64_t)> isItemComplete;    // item collection index
  std::function<int32_t(eNetGradeType)> petCount;  // owned pets of a grade
  std::function<int64_t(int64_t)> monsterLevelSum;  // region connect index
  // The registered item collections, in the model's order.
  std::vector<int64_t> registeredItemCollections;
};
// From DataManager's models (hero list, item registrations, pets, monster
// registrations).
BookState ClientBookState();

// The heroes of a hero collection index (cHeroCollectionTable, table order).
std::vector<int64_t> HeroIndexesOf(int64_t heroCollectionIndex);
// The pet steps of a collection index, or of every index (table order).
std::vector<PetRow> PetRowsOf(std::optional<int64_t> petCollectionIndex);

// 1 / -1 for hero, item and monster groups; the complete grade runs for a
// pet group; -1 for any other kind.
int32_t CompleteGroupCnt(const BasicRecord& row, const BookState& state);
std::vector<int64_t> CompleteGroupList(eCollectionType kind, const std::vector<BasicPtr>& rows,
                                       const BookState& state);
// The sum of each grade run's top COLLECTION_VALUE.
int64_t PetTotal(const std::vector<PetRow>& rows);
// Walks one grade's steps while `count` reaches them; the reached steps'
// keys and the abilities they add.
struct Ladder {
  std::vector<int64_t> reachedKeys;
  AbilitySums sums;
};
Ladder PetLadder(const std::vector<PetRow>& rows, eNetGradeType grade, int32_t count);

// The stat totals the complete collections of a kind grant (NONE: the four
// kinds summed per type).
AbilitySums HaveBuffList(eCollectionType kind, const BookState& state, runtime::DateTime now);
void AddAbility(AbilitySums& sums, eNetAbilityType type, int64_t value);

// A quotient that is 0 where the denominator is.
float Ratio(double numerator, double denominator);
// The book gauge's text: the ratio in percent with two decimals.
std::string GaugeText(float ratio);

// --- Bookmarks ----------------------------------------------------------------

// Whether the bookmarks changed since they were copied (none copied: no).
bool BookmarksChanged(const std::optional<std::vector<int64_t>>& before, const std::vector<int64_t>& now);
// The indexes without repeats, in order, joined by ",".
std::string JoinBookmarks(const std::vector<int64_t>& indexes);

// --- Monster trophies -----------------------------------------------------------

// A region's level sum over its registered trophies.
int64_t LevelSum(const runtime::Dictionary<int64_t, uint8_t>* levels);
// How many growth rows of a growth index `levelSum` reaches.
int32_t GrowthLevel(int64_t growIndex, int64_t levelSum);
// The stock left for the next level: `stock` minus the amounts of the
// levels up to and including `next` (the next row is what it asks for), or
// below 0 when the stock does not reach it. The walk goes down from the
// next row's key while the rows stay with the same trophy.
int64_t StockAfter(const tbl::cMonsterCollectionTable_Record& next, int64_t stock);
struct RegisterAllPick {
  std::vector<int64_t> items;    // the trophies to raise, in the model's order
  std::vector<int64_t> regions;  // their regions' connect indexes, each once
};
// The trophies whose stock covers their next level.
RegisterAllPick SelectRegisterAll(const std::function<int64_t(int64_t)>& stockOf);
// Regions with a registrable trophy first, then by COLLECTION_ORDER_VALUE;
// ties keep table order.
void OrderRegions(std::vector<BasicPtr>& regions, const std::function<bool(const BasicRecord&)>& hasRegistrable);
// The 32-bit abilities of the growth rows a region passed in rising from
// `before` to `after` (keys above before, at or below after).
void AddGrowthRise(runtime::Dictionary<eNetAbilityType, int32_t>& sums, int64_t growIndex, int32_t before,
                   int32_t after);
// A single registration accepted: the trophy's level becomes at least one
// above what it was when the request went out, and its remaining levels at
// or below that level are dropped. Safe to apply after the collection push
// already did the same.
void ApplyMonsterRegistration(cCollectionData& data, int64_t connectIndex, int64_t itemIndex, uint8_t levelBefore,
                              const std::vector<MonsterRow>& tabRows);

// --- Hero groups ------------------------------------------------------------------

// Negative: a goes first. Higher COLLECTION_ORDER_VALUE, then lower index.
int CompareHeroGroups(const BasicRecord& a, const BasicRecord& b);
// Groups holding a newly acquired hero first.
int CompareHeroGroups(const std::vector<int64_t>& acquired, const BasicRecord& a, const BasicRecord& b);
// Groups with a growth alarm first.
int CompareHeroGroups(const runtime::Dictionary<int64_t, std::array<bool, 4>>& alarms, const BasicRecord& a,
                      const BasicRecord& b);
// A complete group's growth progress: steps met over the odd denominator
// (LEVEL rows, or 1 without them, plus the other three kinds' rows).
struct GrowthProgress {
  int32_t met = 0;
  int32_t denominator = 1;
  float ratio = 0.0f;
};
GrowthProgress HeroGrowthProgress(int64_t growIndex, const std::array<int32_t, 4>& totals);
// "{0}%" with the floor of ratio times 100, computed in float.
std::string PercentText(float ratio);
// The group's totals per eHeroGrowType (0 where absent).
std::array<int32_t, 4> HeroTotals(cCollectionData& data, int64_t growIndex);
// The skill levels of a hero's open stances: each skill within the hero's
// level counts once per stance slot (SKILL_INDEX_01 to _04) naming it.
int32_t StanceSkillLevelSum(const cCharacterData& hero);
// The growth rows of an index and type: the first run in table order.
std::vector<HeroGrowRow> GetHeroGrowRecords(int64_t growIndex, eHeroGrowType type);
// A hero card's costume count on the costume tab: its clothes and weapon
// costumes in the first run of the table, less the two defaults every hero has.
struct CardCostumes {
  int32_t owned = 0;
  int32_t total = 0;
};
CardCostumes CardCostumeCount(int64_t characterIndex, const std::function<bool(int64_t)>& owns);

// --- Pets --------------------------------------------------------------------------

struct PetOrderKey {
  int64_t petIndex = 0;
  bool owned = false;
  eNetGradeType ownedGrade = eNetGradeType::NONE;
  eNetGradeType tableGrade = eNetGradeType::NONE;
};
// Negative: a goes first.
int ComparePets(const PetOrderKey& a, const PetOrderKey& b);

// --- Skip for today -----------------------------------------------------------------

// The register-all notice of the monster page.
inline constexpr const char* kMonsterRegisterSkipKey = "CollectionItemRegisterMonsterItemSkipDay";

}  // namespace VORN::collection
