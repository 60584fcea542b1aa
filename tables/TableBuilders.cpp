// The derived indexes that SetCustomTables builds after every patch load.
#include <algorithm>
#include <exception>
#include <string>
#include <unordered_set>
#include <utility>

#include "framework/MyDebug.h"
#include "tables/TableManager.h"
#include "tables/CostumeIndexes.h"
#include "tables/detail/Rows.h"
#include "tables/detail/Runs.h"
#include "tables/gen/cAuctionCategoryIncludeTable.h"
#include "tables/gen/cAuctionCategoryTable.h"
#include "tables/gen/cBadWordMessageTable.h"
#include "tables/gen/cBadWordNameTable.h"
#include "tables/gen/cCashshopCategoryTable.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapLimitKeyTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cNPCSpawnTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tables/gen/cWaypointTable.h"

namespace VORN {

using detail::ForEachRow;
using detail::Row;

namespace {

// A row the build leaves out because it contradicts the tables it names.
void SkipRow(const char* builder, const char* table, const std::string& key, const std::string& why) {
  // This writes the log line and nothing more; the caller has to leave the row out itself, by a
  // continue or a return after the call.
  MyDebug::LogError(std::string(builder) + ": " + table + " " + key + " " + why + "; row skipped");
}

// Key("MAP_LIMIT_INDEX", 7) gives "MAP_LIMIT_INDEX 7". Callers join two of these with a space
// where one column does not single out a row.
std::string Key(const char* column, int64_t value) { return std::string(column) + " " + std::to_string(value); }

// A system value as Int64, 0 when absent; a value that does not convert is
// logged and read as 0.
int64_t SystemInt64(std::string_view key) {
  // A missing table reads like a missing key, so the tutorial build sees 0, meaning no quest, in
  // both cases.
  const cSystemValueTable* table = TableManager::systemValueTable();
  return table ? table->TryGetInt64(key, 0) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Build order. None of the steps reads another's output.

namespace {

// Wraps a member call in a free function, so that it fits the step list. Without a system value
// table the step does nothing.
void SetNetworkIntervalSecCache() {
  if (cSystemValueTable* table = TableManager::systemValueTable()) table->SetNetworkIntervalSecCache();
}

// The name in each entry is what the failure log prints. A step is called without an object or
// arguments, so an entry has to be a static member or a free function. A builder missing from this
// list is not run by SetCustomTables().
constexpr TableManager::CustomTableStep kSteps[] = {
    {"SetCustomFamilyAbilityTables", &TableManager::SetCustomFamilyAbilityTables},
    {"SetCustomFamilyAbilityLevelTables", &TableManager::SetCustomFamilyAbilityLevelTables},
    {"SetCustomWaypointTables", &TableManager::SetCustomWaypointTables},
    {"SetTurorialRequiredData", &TableManager::SetTurorialRequiredData},
    {"SetMainMapIndexList", &TableManager::SetMainMapIndexList},
    {"SetItemSetEffectCount", &TableManager::SetItemSetEffectCount},
    {"SetCustomCashShopTables", &TableManager::SetCustomCashShopTables},
    {"SetCustomMapBasicTables", &TableManager::SetCustomMapBasicTables},
    {"SetCustomAuctionBuyListTables", &TableManager::SetCustomAuctionBuyListTables},
    {"SetCustomNPCAppearTables", &TableManager::SetCustomNPCAppearTables},
    {"SetCustomBadWordNameTables", &TableManager::SetCustomBadWordNameTables},
    {"SetCustomBadWordMessageTables", &TableManager::SetCustomBadWordMessageTables},
    {"SetItemCraftInfoTables", &TableManager::SetItemCraftInfoTables},
    {"SetCustomHeroGrowTable", &TableManager::SetCustomHeroGrowTable},
    {"SetCustomMonsterGrowTable", &TableManager::SetCustomMonsterGrowTable},
    {"CheckExceptPetGrade", &TableManager::CheckExceptPetGrade},
    {"SetCustomSkillAbilityTables", &TableManager::SetCustomSkillAbilityTables},
    {"SetNetworkIntervalSecCache", &SetNetworkIntervalSecCache},
    {"SetCustomCostumeTables", &CostumeIndexes::Build},
};

}  // namespace

// The span points into an array with static storage, so callers may keep it for the life of the
// process.
std::span<const TableManager::CustomTableStep> TableManager::CustomTableSteps() { return kSteps; }

void TableManager::SetCustomTables() { SetCustomTables(kSteps); }

void TableManager::SetCustomTables(std::span<const CustomTableStep> steps) {
  for (const CustomTableStep& step : steps) {
    // One step's failure must not leave the later indexes (and the cached
    // network interval) unbuilt.
    try {
      // Exceptions derived from std::exception are logged and passed over; anything else leaves
      // the loop and the remaining steps do not run. Nothing is rolled back: an index whose step
      // threw halfway keeps the rows it had by then.
      step.run();
    } catch (const std::exception& e) {
      MyDebug::LogError(std::string("SetCustomTables: ") + step.name + " failed: " + e.what());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Family abilities and skill abilities.

void TableManager::SetCustomFamilyAbilityTables() {
  auto& map = customFamilyAbilityTables();
  // The lists below are appended to, so without this a second build over the same table would hold
  // each row twice.
  map.Clear();
  ForEachRow(familyAbilityTable(), [&](const auto& r) {
    const auto category = static_cast<int32_t>(r->FAMILY_ABILITY_CATEGORY);
    // TryAdd leaves an existing entry alone. Calling it for each row therefore creates the inner
    // map at the first row of a category, and At can rely on finding it. The other grouping
    // builders use the same pair of calls.
    map.TryAdd(category, {});
    auto& steps = map.At(category);
    steps.TryAdd(r->STEP, {});
    steps.At(r->STEP).push_back(r);
  });
}

void TableManager::SetCustomFamilyAbilityLevelTables() {
  auto& map = customFamilyAbilityLevelTables();
  map.Clear();
  ForEachRow(familyAbilityLevelTable(), [&](const auto& r) {
    map.TryAdd(r->FAMILY_ABILITY_INDEX, {});
    auto& levels = map.At(r->FAMILY_ABILITY_INDEX);
    const auto level = static_cast<int16_t>(r->FAMILY_ABILITY_LEVEL);
    // A level may occur once per ability. The first row keeps its place; a repeat is logged and
    // dropped, and the build goes on.
    if (!levels.TryAdd(level, r)) {
      MyDebug::LogErrorFormat("An item with the same key has already been added. tableIndex: {0} Key: {1}",
                              {r->FAMILY_ABILITY_INDEX, level});
    }
  });
}

void TableManager::SetCustomSkillAbilityTables() {
  // This step writes into the loaded rows instead of filling an index, so there is no map to
  // clear. A skill level names ability values and each value names one ability: From brings the
  // ability into the value, and its buff type goes to the level.
  const cSkillAbilityValueTable* values = skillAbilityValueTable();
  const cSkillAbilityTable* abilities = skillAbilityTable();
  ForEachRow(skillLevelTable(), [&](const auto& level) {
    for (int64_t idx : level->SKILL_ABILITYVALUE_INDEXS) {
      const auto value = Row(values, idx);
      if (!value) {
        SkipRow("SetCustomSkillAbilityTables", "SkillLevelTable",
                Key("SKILL_INDEX", level->SKILL_INDEX) + " " + Key("SKILL_LEVEL_INDEX", level->SKILL_LEVEL_INDEX),
                "names a missing ability value " + std::to_string(idx));
        // Just this one index is passed over; the level's other ability values are still linked.
        continue;
      }
      // A value whose ability row is absent stays as it was, without a log line.
      if (const auto ability = Row(abilities, value->SKILL_ABILITY_INDEX)) {
        value->From(ability);
        level->AddBuffType(ability->ABILITY_BUFF_TYPE);
      }
    }
  });
}

void TableManager::SetCustomBadWordNameTables() {
  // The word list is prepared by the table itself; the null test lets the step pass when that
  // table is not there.
  if (cBadWordNameTable* words = badWordNameTable()) words->InitBadWords();
}
void TableManager::SetCustomBadWordMessageTables() {
  if (cBadWordMessageTable* words = badWordMessageTable()) words->InitBadWords();
}

// ---------------------------------------------------------------------------------------------
// Maps, waypoints, NPCs and tutorials.

void TableManager::SetCustomWaypointTables() {
  auto& map = customWayPointTables();
  map.Clear();
  ForEachRow(waypointTable(), [&](const auto& r) {
    // Waypoints are grouped by map and keep the order in which the rows are visited. A map without
    // waypoints has no entry.
    map.TryAdd(r->MAP_INDEX, {});
    map.At(r->MAP_INDEX).push_back(r);
  });
}

void TableManager::SetMainMapIndexList() {
  auto& list = mainMapIndexList();
  list.clear();
  ForEachRow(mapBasicTable(), [&](const auto& r) {
    // Zero stands for no main map. The search keeps the list free of repeats, in order of first
    // appearance: 0, 5, 3, 5 gives 5, 3.
    if (r->MAIN_MAP_INDEX != 0 && std::find(list.begin(), list.end(), r->MAIN_MAP_INDEX) == list.end())
      list.push_back(r->MAIN_MAP_INDEX);
  });
}

void TableManager::SetCustomMapBasicTables() {
  // The path runs from a limit row to its first waypoint, then to that waypoint's map, where the
  // limit index is stored. If several limit rows lead to one map, the last one visited wins; a map
  // that none of them reaches keeps the value it had.
  const cWaypointTable* waypoints = waypointTable();
  const cMapBasicTable* maps = mapBasicTable();
  ForEachRow(mapLimitKeyTable(), [&](const auto& r) {
    if (r->WAYPOINT_INDEX.empty()) {
      SkipRow("SetCustomMapBasicTables", "MapLimitKeyTable",
              Key("MAP_LIMIT_INDEX", r->MAP_LIMIT_INDEX) + " " + Key("MAP_LIMIT_KEY", r->MAP_LIMIT_KEY),
              "has no WAYPOINT_INDEX");
      return;
    }
    // front() needs a non-empty list, so the test above has to come first. Further waypoints of
    // the row are not looked at, and a missing waypoint or map ends the row without a log line.
    const auto waypoint = Row(waypoints, r->WAYPOINT_INDEX.front());
    if (!waypoint) return;
    const auto map = Row(maps, waypoint->MAP_INDEX);
    if (!map) return;
    map->mapLimitIndex = r->MAP_LIMIT_INDEX;
  });
}

void TableManager::SetCustomNPCAppearTables() {
  // Has to stay ahead of the loop: this function does not clear the map itself, and any list left
  // in it would get its spawns appended a second time.
  ReleaseCustomTables();
  auto& map = npcAppearDataDic();
  ForEachRow(npcSpawnTable(), [&](const auto& r) {
    auto* list = map.Find(r->MAP_INDEX);
    if (!list) {
      // The map holds each list behind a unique_ptr, and Find returns a pointer to that
      // unique_ptr. A new entry is therefore looked up again after Add, and the append goes
      // through two levels.
      map.Add(r->MAP_INDEX, std::make_unique<NpcList>());
      list = map.Find(r->MAP_INDEX);
    }
    (*list)->push_back(sNpcData{r->NPC_SPAWN_INDEX, r->NPC_INDEX, engine::Vector3{r->POS_X, r->POS_Y, r->POS_Z}, r->ROT_Y});
  });
}

namespace {

using Types::eTutorialSaveType;

// Where a tutorial's quest comes from. A non-null systemValue names a system value and content is
// ignored; a null one makes content pick a ContentsOpenTable row.
struct TutorialSource {
  const char* systemValue;  // or none for a content row
  eContentsType content;
  eTutorialSaveType tutorial;
};

// Order counts: if two entries resolve to the same quest, the by-quest index keeps the earlier
// one. This list must not grow longer than kCompleteSources, which sizes the buffer that
// SetTurorialRequiredData uses for both.
constexpr TutorialSource kPlayingSources[] = {
    {"TUTORIAL_001_2ND", {}, eTutorialSaveType::QuickSlot},
    {"TUTORIAL_001_3TH", {}, eTutorialSaveType::Start_3th},
    {"TUTORIAL_ATTACK", {}, eTutorialSaveType::Start_4th},
    {"TUTORIAL_001_5TH", {}, eTutorialSaveType::Start_5th},
    {"TUTORIAL_001_8TH", {}, eTutorialSaveType::Start_8th},
};

// An entry here is left out once the account has its tutorial state set; among the playing sources
// that test applies to Start_8th alone.
constexpr TutorialSource kCompleteSources[] = {
    {"TUTORIAL_SKILL_QUEST_INDEX", {}, eTutorialSaveType::SkillLevelUP},
    {"TUTORIAL_REIN", {}, eTutorialSaveType::Refine},
    {"TUTORIAL_BACK_QUEST_INDEX", {}, eTutorialSaveType::SummonBack},
    {"TUTORIAL_PROMOTION", {}, eTutorialSaveType::Promotion},
    {"TUTORIAL_STANCE_QUEST_INDEX", {}, eTutorialSaveType::UnlockStance},
    {nullptr, eContentsType::PET, eTutorialSaveType::Pet},
    {nullptr, eContentsType::SCOUT, eTutorialSaveType::Scout},
    {nullptr, eContentsType::ACHIEVEMENT, eTutorialSaveType::Achievement},
    {"TUTORIAL_CITY_RETURN_QUEST_INDEX", {}, eTutorialSaveType::ReturnCity},
    {"TUTORIAL_LEVELUP_QUEST_INDEX", {}, eTutorialSaveType::HeroLevelUp},
    {nullptr, eContentsType::PIONEER, eTutorialSaveType::Pioneer},
    {nullptr, eContentsType::EXPEDITION, eTutorialSaveType::Expedition},
};

// The quest of a source; a content kind without its row gives none (0).
int64_t SourceQuest(const TutorialSource& source) {
  // The number is passed on as it stands, zero or negative included; the caller drops anything
  // below 1.
  if (source.systemValue) return SystemInt64(source.systemValue);
  const int64_t content = static_cast<int64_t>(source.content);
  if (const auto r = Row(TableManager::contentsOpenTable(), content)) return r->CONDITION_VALUE_01;
  SkipRow("SetTurorialRequiredData", "ContentsOpenTable", Key("CONTENTS_INDEX", content),
          "is missing; its tutorial gets no quest");
  return 0;
}

}  // namespace

void TableManager::SetTurorialRequiredData() {
  tutorialRequiredStanceHeroIndex() = SystemInt64("TUTORIAL_STANCE_HERO_INDEX");
  // All four start empty: what an earlier build (or account) opened must not stay.
  auto& playing = turorialRequiredPlayingQuestIndexes();
  auto& playingByQuest = tutorialRequiredPlayingQuestIndexes1();
  auto& complete = tutorialRequiredCompleteQuestIndexes();
  auto& completeByQuest = tutorialRequiredCompleteQuestIndexes1();
  playing.Clear();
  playingByQuest.Clear();
  complete.Clear();
  completeByQuest.Clear();
  // The account's state is asked while the build runs, so the maps reflect its progress at that
  // moment.
  TableServices& state = Services();

  // One buffer serves both passes. It has 12 slots, of which the playing pass fills and reads the
  // first 5; the second pass overwrites all 12 before reading, so no playing quest carries over.
  int64_t quests[std::size(kCompleteSources)] = {};
  for (size_t i = 0; i < std::size(kPlayingSources); ++i) quests[i] = SourceQuest(kPlayingSources[i]);
  for (size_t i = 0; i < std::size(kPlayingSources); ++i) {
    const eTutorialSaveType tutorial = kPlayingSources[i].tutorial;
    if (quests[i] <= 0) continue;
    // Only the last one waits for the account's progress.
    if (tutorial == eTutorialSaveType::Start_8th && state.IsTutorialState(tutorial)) continue;
    // The two maps are opposite lookups, tutorial to quest and quest to tutorial. If QuickSlot and
    // Start_3th both gave quest 40, the first map would hold both, while the second would hold 40
    // with QuickSlot alone.
    playing.TryAdd(static_cast<int32_t>(tutorial), quests[i]);
    playingByQuest.TryAdd(quests[i], tutorial);
  }

  // The quests are looked up before any state is tested, so a missing content row is logged even
  // when the account is already past that tutorial.
  for (size_t i = 0; i < std::size(kCompleteSources); ++i) quests[i] = SourceQuest(kCompleteSources[i]);
  for (size_t i = 0; i < std::size(kCompleteSources); ++i) {
    const eTutorialSaveType tutorial = kCompleteSources[i].tutorial;
    if (quests[i] <= 0 || state.IsTutorialState(tutorial)) continue;
    completeByQuest.TryAdd(quests[i], tutorial);
    complete.TryAdd(static_cast<int32_t>(tutorial), quests[i]);
  }
}

// ---------------------------------------------------------------------------------------------
// Items, shop, auction, crafting and pets.

void TableManager::SetItemSetEffectCount() {
  // Two indexes come out of this: the items of each set, sorted, and then a reduced copy without
  // the items that connect to another one of the same sub-type. The second is made from the first,
  // so the sort has to be done by then.
  auto& sets = itemSetEffectList();
  sets.Clear();
  const cItemBasicTable* items = itemBasicTable();
  ForEachRow(itemEquipTable(), [&](const auto& equip) {
    // Set numbers start at 1; equipment below that belongs to no set.
    if (equip->SET_INDEX < 1) return;
    const auto item = Row(items, equip->ITEM_INDEX);
    if (!item) {
      MyDebug::LogErrorFormat("Not find itemBasicTable : {0}", {equip->ITEM_INDEX});
      return;
    }
    sets.TryAdd(equip->SET_INDEX, {});
    sets.At(equip->SET_INDEX).push_back(item);
  });
  for (auto [set, list] : sets) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      // Sub-type comes first so that its items stand next to each other, which the grouping below
      // depends on. Within a sub-type the lower item index leads.
      if (a->ITEM_TYPE_02 != b->ITEM_TYPE_02) return a->ITEM_TYPE_02 < b->ITEM_TYPE_02;
      return a->ITEM_INDEX < b->ITEM_INDEX;
    });
  }

  auto& unique = itemSetUniqueEffectList();
  unique.Clear();
  for (auto [set, list] : sets) {
    RecordList<tbl::cItemBasicTable_Record> kept;
    kept.reserve(list.size());
    // There is no step in the header: begin moves to end at the bottom. An item always matches its
    // own sub-type, so end advances by at least one and the loop finishes.
    for (size_t begin = 0; begin < list.size();) {
      size_t end = begin;
      while (end < list.size() && list[end]->ITEM_TYPE_02 == list[begin]->ITEM_TYPE_02) ++end;
      RecordList<tbl::cItemBasicTable_Record> group(list.begin() + begin, list.begin() + end);
      // From the last position down, each visit takes out at most the first
      // item connected to the one standing there.
      for (size_t pos = group.size(); pos-- > 0;) {
        // A visit removes at most one item while pos drops by one, so pos stays inside the
        // shrinking group. Take items 1, 2 and 3, where 2 connects to 1 and 3 to 2: at pos 2
        // nothing connects to 3, at pos 1 item 3 goes, at pos 0 item 2 goes, and item 1 is left.
        const int64_t index = group[pos]->ITEM_INDEX;
        const auto connected =
            std::find_if(group.begin(), group.end(), [&](const auto& r) { return r->ITEM_CONNECT_INDEX == index; });
        if (connected != group.end()) group.erase(connected);
      }
      // Groups are appended in the order they were cut, so the reduced list stays sorted like the
      // full one.
      kept.insert(kept.end(), group.begin(), group.end());
      begin = end;
    }
    unique.Add(set, std::move(kept));
  }
}

void TableManager::SetCustomCashShopTables() {
  // The first pass opens an empty list for each category, the second files the products. A
  // category without products thus still has an entry.
  auto& catalogue = customCashShopBasicTable();
  catalogue.Clear();
  ForEachRow(cashshopCategoryTable(), [&](const auto& r) {
    if (!catalogue.TryAdd(r->CATEGORY, {})) {
      SkipRow("SetCustomCashShopTables", "CashshopCategoryTable", Key("CATEGORY_INDEX", r->CATEGORY_INDEX),
              "repeats CATEGORY " + std::to_string(static_cast<int64_t>(r->CATEGORY)));
    }
  });
  const cShopBasicTable* shop = shopBasicTable();
  ForEachRow(cashshopTable(), [&](const auto& r) {
    // The lists hold the shop rows, found by index and sub key together, and not the cash shop
    // rows that name them. A product without a shop row is dropped silently.
    const auto product = Row(shop, r->PRODUCT_INDEX, r->PRODUCT_SUB_KEY);
    if (!product) return;
    // Find does not create anything: a product whose category the first pass did not open is left
    // out.
    if (auto* list = catalogue.Find(product->CATEGORY)) list->push_back(product);
  });
}

void TableManager::SetCustomAuctionBuyListTables() {
  auto& tabs = customAuctionTapItemRecords();
  tabs.Clear();
  // An item's sub-type leads to an include row, whose CATEGORY_VALUE leads to the auction
  // category; that category's index is the tab.
  const cAuctionCategoryIncludeTable* includes = auctionCategoryIncludeTable();
  const cAuctionCategoryTable* categories = auctionCategoryTable();
  // Remembers the include rows already logged. If 300 items share a sub-type whose category is
  // missing, the first one inserts the type and logs, and the other 299 find it there.
  std::unordered_set<int32_t> reported;
  ForEachRow(itemBasicTable(), [&](const auto& item) {
    if (item->BOUND_TYPE == eItemBoundType::BOUND) return;
    const auto include = Row(includes, item->ITEM_TYPE_02);
    if (!include || !item->AUCTION_ON) return;
    const auto category = Row(categories, static_cast<int64_t>(include->CATEGORY_VALUE));
    if (!category) {
      // One line per include row, not per item of its sub-type.
      if (reported.insert(static_cast<int32_t>(include->CATEGORY_TYPE)).second) {
        SkipRow("SetCustomAuctionBuyListTables", "AuctionCategoryIncludeTable",
                Key("CATEGORY_TYPE", static_cast<int64_t>(include->CATEGORY_TYPE)),
                "names no auction category " + std::to_string(include->CATEGORY_VALUE));
      }
      return;
    }
    // Category 101 gets no tab in this index, so a lookup for it has to allow for a missing entry.
    // The same goes for a category that no item reaches.
    if (category->CATEGORY_INDEX == 101) return;
    tabs.TryAdd(category->CATEGORY_INDEX, {});
    tabs.At(category->CATEGORY_INDEX).push_back(item);
  });
}

void TableManager::AddCraftItemData(int64_t index_, int64_t targetIndex_) {
  // SetItemCraftInfoTables passes all fourteen material slots unfiltered; without this test, slots
  // holding 0 would gather under a key of 0.
  if (index_ == 0) return;
  auto& map = _itemCraftInfoTables();
  map.TryAdd(index_, {});
  auto& crafts = map.At(index_);
  // A recipe may name a material in more than one slot. For craft 500 with materials 7, 9 and 7,
  // the third call finds 500 already listed under 7 and adds nothing.
  if (std::find(crafts.begin(), crafts.end(), targetIndex_) == crafts.end()) crafts.push_back(targetIndex_);
}

void TableManager::SetItemCraftInfoTables() {
  // Emptied first, so a recipe a patch removed does not stay listed.
  _itemCraftInfoTables().Clear();
  ForEachRow(CraftTable(), [](const auto& r) {
    // The index turns the recipe table round: it is keyed by material and lists the crafts that
    // use it.
    const int64_t materials[] = {r->MATERIAL_INDEX_01_01, r->MATERIAL_INDEX_01_02, r->MATERIAL_INDEX_02_01,
                                 r->MATERIAL_INDEX_02_02, r->MATERIAL_INDEX_03_01, r->MATERIAL_INDEX_03_02,
                                 r->MATERIAL_INDEX_04_01, r->MATERIAL_INDEX_04_02, r->MATERIAL_INDEX_05_01,
                                 r->MATERIAL_INDEX_05_02, r->MATERIAL_INDEX_06_01, r->MATERIAL_INDEX_06_02,
                                 r->MATERIAL_INDEX_07_01, r->MATERIAL_INDEX_07_02};
    for (int64_t material : materials) AddCraftItemData(material, r->CRAFT_INDEX);
  });
}

void TableManager::CheckExceptPetGrade() {
  // Never lowered: the pet filter keeps a grade it once offered.
  eNetGradeType& max = _MaxPetGradeType();
  const auto* pets = petBasicTable();
  // Without a pet table or its records the stored grade stays as it is.
  if (!pets || !pets->Records()) return;
  for (const auto& e : *pets->Records()) {
    // MYTHIC is taken as the ceiling, so the rest of the rows need not be read. The comparison
    // below relies on the enum values rising with the grade.
    if (max == eNetGradeType::MYTHIC) break;
    if (e.value->PET_GRADE_TYPE > max) max = e.value->PET_GRADE_TYPE;
  }
}

// ---------------------------------------------------------------------------------------------
// Growth tables of the hero and monster collections.

void TableManager::SetCustomHeroGrowTable() {
  auto& map = customHeroGrowTable();
  map.Clear();
  // The hero group page reads a growth index and kind as one run.
  detail::RunCheck<std::pair<int64_t, int32_t>> runs;
  ForEachRow(heroGrowTable(), [&](const auto& r) {
    // A second run is logged and nothing else: the row still goes into the map, which groups by
    // index and kind wherever the rows stand. With kinds A, B, A under one index, the third row is
    // the one reported.
    if (runs.Split({r->HERO_GROW_INDEX, static_cast<int32_t>(r->GROW_TYPE)})) {
      MyDebug::LogError("HeroGrowTable HERO_GROW_INDEX " + std::to_string(r->HERO_GROW_INDEX) + " SUB_KEY " +
                        std::to_string(r->SUB_KEY) + " starts a second run of its growth kind");
    }
    map.TryAdd(r->HERO_GROW_INDEX, {});
    auto& kinds = map.At(r->HERO_GROW_INDEX);
    kinds.TryAdd(static_cast<int32_t>(r->GROW_TYPE), {});
    kinds.At(static_cast<int32_t>(r->GROW_TYPE)).push_back(r);
  });
}

void TableManager::SetCustomMonsterGrowTable() {
  auto& map = customMonsterGrowTable();
  map.Clear();
  ForEachRow(MonsterGrowTable(), [&](const auto& r) {
    map.TryAdd(r->MONSTER_GROW_INDEX, {});
    // A repeated key within one growth index keeps the first row. The result of TryAdd is not
    // looked at, so the repeat leaves no log line.
    map.At(r->MONSTER_GROW_INDEX).TryAdd(r->MONSTER_GROW_KEY, r);
  });
}

}  // namespace VORN
