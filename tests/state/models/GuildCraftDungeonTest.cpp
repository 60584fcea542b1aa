// The guild's craft slots (recipe materials, registrations, limited recipes)
// and the dungeon it opens (its close and clear-count timers, the highest
// difficulty open per dungeon).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "messages/common/GuildRecords_records.h"
#include "messages/common/InstanceRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "tables/gen/cCraftTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using CraftTM = TableManager;
using Materials = std::vector<std::pair<int64_t, int32_t>>;

// Flattens a slot's materials into (item index, count) pairs in stored order, so one EXPECT_EQ
// checks the order as well as the counts.
Materials MaterialsOf(const cGuildData::cCraftItemData& d) {
  Materials out;
  for (const auto& m : d.materialItems) out.emplace_back(m.index, m.count);
  return out;
}

// Builds the material list in the shape the server sends it, with a separate record for each pair.
// The tests use the order of the pairs to check that the slot keeps the received order.
cGuildData::ItemIdxCntList CraftResources(std::initializer_list<std::pair<int64_t, int64_t>> items) {
  std::vector<std::shared_ptr<NetPacket::sNetItemIdxCntT>> list;
  for (const auto& [idx, cnt] : items) {
    auto r = std::make_shared<NetPacket::sNetItemIdxCntT>();
    r->ItemIdx = idx;
    r->ItemCnt = cnt;
    list.push_back(r);
  }
  return list;
}

// Fixture on top of the shared model harness. Its table rows are small on purpose: the expected
// values in the tests come straight from them, so changing a row means changing those expectations
// too.
class GuildCraftDungeon : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    // 10: slots 1 and 2; 20: slots 1 and 3 with a gap at 2
    Rows(CraftTM::CraftTable(), R"([
      {"CRAFT_INDEX":10,"MATERIAL_INDEX_01_01":501,"MATERIAL_VALUE_01":4,"MATERIAL_INDEX_02_01":502,"MATERIAL_VALUE_02":9},
      {"CRAFT_INDEX":20,"MATERIAL_INDEX_01_01":601,"MATERIAL_VALUE_01":2,"MATERIAL_INDEX_03_01":603,"MATERIAL_VALUE_03":7}])");
    // Dungeon 300 has three difficulties and 301 has one, so a clear can be tried both where a
    // harder row exists and where none does.
    Rows(CraftTM::instanceBasicTable(), R"([
      {"INSTANCE_INDEX":300,"DIFFICULTY_TYPE":"EASY"},
      {"INSTANCE_INDEX":300,"DIFFICULTY_TYPE":"NORMAL"},
      {"INSTANCE_INDEX":300,"DIFFICULTY_TYPE":"HARD"},
      {"INSTANCE_INDEX":301,"DIFFICULTY_TYPE":"EASY"}])");
  }
  cGuildData& guild() { return dm->GuildData(); }
  cGuildData::cInstanceDungeonData& dungeon() { return guild().DungeonData(); }
  // Opens the dungeon through the Setup overload that takes an instance record. The other
  // overload, Setup(count, time), sets the clear count and its reset time instead.
  void Open(int64_t index, int64_t expire, eNetMapDifficulty mode) {
    NetPacket::sNetApiGuildInstanceInfoT info;
    info.InstanceIdx = index;
    info.ExpireTime = expire;
    info.Difficulty = mode;
    dungeon().Setup(info);
  }
};

TEST_F(GuildCraftDungeon, ARecipeGivesItsMaterialsAndFillsThemByIndex) {
  guild().SetupCraftData(1, 10, {});
  const auto slot = guild().CraftItemDatas()[1];
  EXPECT_EQ(MaterialsOf(*slot), (Materials{{501, 0}, {502, 0}}));
  // The first argument is a position in the material list, not an item index: 1 picks the second
  // entry, item 502.
  slot->SetMaterialCnt(1, 3);
  EXPECT_EQ(MaterialsOf(*slot), (Materials{{501, 0}, {502, 3}}));
  // Filling overwrites whatever was registered with the recipe's amounts, so 502 goes from 3 to 9.
  slot->FillMaterialsFull();
  EXPECT_EQ(MaterialsOf(*slot), (Materials{{501, 4}, {502, 9}}));

  // a gap in the slots: the third slot's count goes to its own material
  guild().SetupCraftData(2, 20, {});
  const auto gap = guild().CraftItemDatas()[2];
  // Item 603 sits at list position 1 but comes from recipe slot 3. Its count must be 7, which a
  // lookup by list position would miss because slot 2 is empty.
  gap->FillMaterialsFull();
  EXPECT_EQ(MaterialsOf(*gap), (Materials{{601, 2}, {603, 7}}));
  // the server's counts, in its order
  guild().SetupCraftData(2, 20, CraftResources({{603, 5}, {601, 1}}));
  EXPECT_EQ(guild().CraftItemDatas()[2], gap) << "the slot's record is kept";
  // The list now starts with 603, the reverse of the recipe. Each entry is matched by its item, so
  // 603 goes from 5 to 7 and 601 from 1 to 2.
  gap->FillMaterialsFull();
  EXPECT_EQ(MaterialsOf(*gap), (Materials{{603, 7}, {601, 2}}));
}

TEST_F(GuildCraftDungeon, MissingRecipesAndSlotsAreLogged) {
  // No row exists for recipe 99. The slot is still created, with an empty material list, so later
  // calls on it find a record.
  guild().SetupCraftData(3, 99, {});
  EXPECT_TRUE(guild().CraftItemDatas()[3]->materialItems.empty());
  guild().CraftItemDatas()[3]->FillMaterialsFull();
  // The total of two covers the setup and the fill together, as both ran against the missing
  // recipe.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not Found CraftTable Key : 99"), 2u);
  guild().CraftItemDatas()[3]->SetMaterialCnt(0, 5);  // no material there: nothing written
  EXPECT_TRUE(guild().CraftItemDatas()[3]->materialItems.empty());
  guild().UpdateCraftData(77, 10);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not Found Slot Idx : 77"), 1u);
}

TEST_F(GuildCraftDungeon, TakingACraftSpendsALimitedRecipe) {
  // The two limits show both outcomes of taking a craft: 3 drops to 2 and stays listed, while 1
  // reaches zero and its entry is removed.
  guild().CraftLimitItemDatas().Set(int64_t{10}, 3);
  guild().CraftLimitItemDatas().Set(int64_t{20}, 1);
  guild().SetupCraftData(1, 10, CraftResources({{501, 4}}));
  guild().SetupCraftData(2, 20, {});
  guild().UpdateCraftData(1, 10);
  guild().UpdateCraftData(2, 20);
  EXPECT_EQ(guild().CraftLimitItemDatas()[10], 2);
  EXPECT_FALSE(guild().CraftLimitItemDatas().ContainsKey(20));
  // Taking a craft empties the slot but leaves its record in place: recipe 0 and no materials.
  EXPECT_EQ(guild().CraftItemDatas()[1]->craftIdx, 0);
  EXPECT_TRUE(guild().CraftItemDatas()[1]->materialItems.empty());
  guild().ClearData(true);
  EXPECT_EQ(guild().CraftItemDatas().Count(), 0);
  EXPECT_EQ(guild().CraftLimitItemDatas()[10], 2) << "kept across a guild reset";
}

TEST_F(GuildCraftDungeon, TheHighestOpenDifficulty) {
  // A clear opens the next difficulty if the dungeon has a row for it, otherwise the cleared one
  // is stored. EASY on 300 stores NORMAL, while EASY on 301 stays EASY.
  const struct {
    int64_t dungeon;
    eNetMapDifficulty cleared, stored;
  } cases[] = {
      {300, eNetMapDifficulty::EASY, eNetMapDifficulty::NORMAL},
      {300, eNetMapDifficulty::NORMAL, eNetMapDifficulty::HARD},
      {300, eNetMapDifficulty::HARD, eNetMapDifficulty::HARD},
      {301, eNetMapDifficulty::EASY, eNetMapDifficulty::EASY},
  };
  // The cases share one model and run in order, so the entry for dungeon 300 is overwritten as the
  // loop goes on.
  for (const auto& c : cases) {
    guild().SetHighClearDungeonMode(c.dungeon, c.cleared);
    EXPECT_EQ(guild().GetHighClearDungeonMode(c.dungeon), c.stored) << static_cast<int>(c.cleared);
  }
  EXPECT_EQ(guild().GetHighClearDungeonMode(302), eNetMapDifficulty::NONE);
  auto clear = std::make_shared<NetPacket::sNetInstanceClearInfoT>();
  clear->InstanceIdx = 301;
  clear->Difficulty = eNetMapDifficulty::NIGHTMARE;
  // The list overload stores the given difficulty without stepping it up or checking the table:
  // 301 has an EASY row alone, yet NIGHTMARE is kept.
  guild().SetHighClearDungeonMode(NetPacket::NetList<std::shared_ptr<NetPacket::sNetInstanceClearInfoT>>({clear}));
  EXPECT_EQ(guild().GetHighClearDungeonMode(301), eNetMapDifficulty::NIGHTMARE) << "as received";
}

TEST_F(GuildCraftDungeon, ADungeonClosingInThePastClosesOnTheNextFrame) {
  int closed = 0;
  Open(300, clock->UnixNow() - 10, eNetMapDifficulty::HARD);
  dungeon().isEnter = true;
  // The callback reads the model while it runs, so the dungeon's fields must already be reset when
  // it is called.
  dungeon().closeDungeonFunc = [&] {
    ++closed;
    EXPECT_EQ(dungeon().index, 0) << "cleared before the callback";
  };
  // Setup itself does not close an expired dungeon. It stays open until a frame runs, which leaves
  // room to register the callback after opening.
  EXPECT_EQ(dungeon().index, 300);
  clock->Frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(dungeon().isEnter);
  EXPECT_EQ(dungeon().challengeMode, eNetMapDifficulty::NONE);
  // The callback is dropped after closing, so the next dungeon has to register its own.
  EXPECT_FALSE(dungeon().closeDungeonFunc);
}

TEST_F(GuildCraftDungeon, ADungeonClosesAtItsTimeUnlessCleared) {
  int closed = 0;
  Open(300, clock->UnixNow() + 60, eNetMapDifficulty::EASY);
  dungeon().closeDungeonFunc = [&] { ++closed; };
  clock->Advance(59, 1.0f);
  EXPECT_EQ(closed, 0);
  // Now 60.5 seconds have passed, just over the 60 the dungeon was given.
  clock->Advance(1.5, 0.5f);
  EXPECT_EQ(closed, 1);

  // cleared: the callback once, the clear counted, the timers stopped
  dungeon().Setup(4, static_cast<double>(clock->UnixNow() + 30));
  Open(301, clock->UnixNow() + 60, eNetMapDifficulty::EASY);
  dungeon().closeDungeonFunc = [&] { ++closed; };
  dungeon().ClearDungeon();
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(dungeon().clearCnt, 5);
  EXPECT_EQ(dungeon().index, 0);
  // Ninety seconds pass both the 30-second count reset and the 60-second closing time. A surviving
  // timer would show up as a count of 0 or a third callback.
  clock->Advance(90, 1.0f);
  EXPECT_EQ(closed, 2);
  EXPECT_EQ(dungeon().clearCnt, 5) << "the reset timer went with the clear";
  dungeon().ClearDungeon();  // no callback registered: still counted
  EXPECT_EQ(dungeon().clearCnt, 6);
}

TEST_F(GuildCraftDungeon, TheClearCountResetsAtItsTime) {
  dungeon().Setup(3, static_cast<double>(clock->UnixNow() + 20));
  dungeon().Setup(2, static_cast<double>(clock->UnixNow() + 40));  // replaces the first timer
  // At 30 seconds the first timer's time (20) has passed and the second's (40) has not, so a count
  // still at 2 proves the first timer is gone.
  clock->Advance(30, 1.0f);
  EXPECT_EQ(dungeon().clearCnt, 2);
  clock->Advance(11, 1.0f);
  EXPECT_EQ(dungeon().clearCnt, 0);
  dungeon().Setup(7, static_cast<double>(clock->UnixNow() + 5));
  guild().ClearData(true);
  EXPECT_EQ(dungeon().clearCnt, 0);
  // The guild reset already zeroed the count, so a 1 is written by hand. If the 5-second timer had
  // survived, it would turn this back to 0.
  dungeon().clearCnt = 1;
  clock->Advance(10, 1.0f);
  EXPECT_EQ(dungeon().clearCnt, 1) << "the guild reset stopped the timer";
}

}  // namespace
