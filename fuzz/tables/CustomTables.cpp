// The derived indexes and queries over arbitrary, inconsistent rows: the
// input is JSON lists for the tables the builders read, one after the other
// and split by NUL bytes. Rows naming missing rows, repeated keys, empty
// lists and values at the integer limits must be skipped or answered, never
// crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/TextAsset.h"
#include "tables/TableManager.h"
#include "tables/TableQueries.h"
#include "tables/gen/AllTables.h"

namespace {

using VORN::TableManager;

std::vector<Arvelin::cBaseTable*> Tables() {
  return {TableManager::itemBasicTable(),        TableManager::itemEquipTable(),
          TableManager::cashshopCategoryTable(), TableManager::cashshopTable(),
          TableManager::shopBasicTable(),        TableManager::auctionCategoryIncludeTable(),
          TableManager::auctionCategoryTable(),  TableManager::mapLimitKeyTable(),
          TableManager::waypointTable(),         TableManager::mapBasicTable(),
          TableManager::contentsOpenTable(),     TableManager::systemValueTable(),
          TableManager::skillLevelTable(),       TableManager::skillAbilityValueTable(),
          TableManager::skillAbilityTable(),     TableManager::familyAbilityLevelTable(),
          TableManager::characterExpTable(),     TableManager::characterLevelTable(),
          TableManager::characterBasicTable(),   TableManager::battlePowerTable(),
          TableManager::collectionBasicTable(),  TableManager::ItemCollectionTable(),
          TableManager::stanceBasicTable(),      TableManager::arenaRankTable(),
          TableManager::CraftTable(),            TableManager::npcSpawnTable()};
}

// Every record of a table, none when it has no store.
template <class T, class F>
void Each(const T* table, F&& f) {
  if (table && table->Records())
    for (const auto& e : *table->Records()) f(e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<Arvelin::cBaseTable*> tables = Tables();
  size_t begin = 0;
  for (Arvelin::cBaseTable* table : tables) {
    table->Clear();
    if (begin > size) continue;
    size_t end = begin;
    while (end < size && data[end] != 0) ++end;
    engine::TextAsset text("fuzz", std::vector<uint8_t>(data + begin, data + end));
    table->Parse(&text);  // a malformed list leaves the table as it was
    begin = end + 1;
  }
  TableManager::SetCustomTables();
  TableManager::SetCustomCollectionBasicTable();
  TableManager::SetCustomItemCollectionTable();
  TableManager::UpdateBasicCollectionTableItemRecords();
  using C = TableManager::Character;
  Each(TableManager::characterExpTable(), [](const auto& e) {
    // Levels of existing rows are valid calls, whatever their values.
    const int32_t level = e.key.CHARACTER_LEVEL_INDEX;
    C::GetCurTierMaxExp(level);
    C::IsPromotionPossible(level, e.value->CHARACTER_EXP);
    C::GetDicPenaltyPer(level);
    Each(TableManager::characterBasicTable(),
         [level](const auto& h) { C::CalculCharacterBattlePower(h.key.CHARACTER_INDEX, level); });
  });
  Each(TableManager::skillLevelTable(), [](const auto& e) {
    const auto& level = *e.value;
    VORN::eNetAbilityType type{};
    float value = 0;
    int64_t link = 0;
    const VORN::eNetAbilityType kinds[] = {VORN::eNetAbilityType::KNOCKBACK, VORN::eNetAbilityType::ATK_IN};
    TableManager::Skill::TryGetMatchAbilityValue(level, kinds, type, value);
    TableManager::Skill::GetSkillAbilityRangeType(level);
    TableManager::Skill::TryGetAreaSkillLinkIndex(level, link);
    TableManager::Skill::GetAllAbilityTypes(e.key.SKILL_INDEX, e.key.SKILL_LEVEL_INDEX);
  });
  Each(TableManager::stanceBasicTable(),
       [](const auto& e) { TableManager::Stance::GetStanceAbilityValue(e.key.STANCE_INDEX); });
  Each(TableManager::waypointTable(), [](const auto& e) {
    TableManager::Waypoint::FindNearbyWaypoint(e.value->MAP_INDEX, {e.value->POS_Z, e.value->POS_X, e.value->POS_Y});
  });
  for (uint16_t point : {0, 100, 65535}) TableManager::Arena::GetRankStep(point);
  return 0;
}
