// The instance's clear conditions: rows, counts from monster deaths and the
// instance's clear, the AND/OR completion and the height of the panel.
#include <gmock/gmock.h>

#include "engine/AssetCatalogue.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "messages/common/InstanceRecords_generated.h"
#include "state/cBasePawnData.h"
#include "support/HudFixture.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceGuildBattleTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "ui/hud/quest/UIEntry_RunMainSubMenuClearCondition.h"

namespace hudtest {
namespace {

using VORN::eOperator;
using Item = VORN::UISlot_RunMainSubMainClearConditionItem;

// NONE behaves as AND: one met row of three completes OR, but neither of the others.
TEST(hud_clear_rules, OrNeedsOneRowAndAndOrNoneNeedEveryRow) {
  const struct {
    eOperator op;
    std::array<bool, 3> met;
    bool complete;
  } cases[] = {
      {eOperator::OR, {false, false, false}, false}, {eOperator::OR, {false, true, false}, true},
      {eOperator::AND, {true, true, false}, false},  {eOperator::AND, {true, true, true}, true},
      {eOperator::NONE, {true, false, false}, false}, {eOperator::NONE, {true, true, true}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(VORN::clearcondition::IsComplete(c.op, c.met), c.complete);
}

// Sets the panel up from a seeded instance record, then reports deaths and state changes on the
// bus, the way the counts are fed. The static helpers read the item's texts, rows and height.
class hud_clear : public HudFixture {
 protected:
  void SeedTables() override {
    using TM = VORN::TableManager;
    // Monster 301 is a MONSTER_OBJECT, which selects the destroy text where 300 gets the kill
    // text.
    SeedTable(TM::monsterBasicTable(), R"([
      {"MONSTER_INDEX":300,"MONSTER_NAME_STRKEY":"MON_SLIME"},
      {"MONSTER_INDEX":301,"MONSTER_NAME_STRKEY":"MON_TOTEM","MONSTER_TYPE":"MONSTER_OBJECT"}])");
    // For a MONSTER_KILL condition the first value is the monster and the second the number
    // needed: instance 1 wants ten of 300, instance 3 two of 301 in its second row. Conditions
    // left out get no visible row.
    SeedTable(TM::instanceBasicTable(), R"([
      {"INSTANCE_INDEX":1,"CLEAR_CONDITION_OPERATOR":"OR","CLEAR_CONDITION_01":"MONSTER_KILL",
       "CLEAR_VALUE_01_01":300,"CLEAR_VALUE_01_02":10},
      {"INSTANCE_INDEX":2,"CLEAR_CONDITION_OPERATOR":"AND","CLEAR_CONDITION_01":"MONSTER_KILL",
       "CLEAR_VALUE_01_01":300,"CLEAR_VALUE_01_02":1},
      {"INSTANCE_INDEX":3,"CLEAR_CONDITION_OPERATOR":"OR","CLEAR_CONDITION_01":"TIME",
       "CLEAR_CONDITION_02":"MONSTER_KILL","CLEAR_VALUE_02_01":301,"CLEAR_VALUE_02_02":2},
      {"INSTANCE_INDEX":4,"INSTANCE_TYPE":"GUILD_BATTLE","CLEAR_CONDITION_01":"MONSTER_KILL",
       "CLEAR_VALUE_01_01":300,"CLEAR_VALUE_01_02":5}])");
    SeedTable(TM::instanceGuildBattleTable(), R"([{"INSTANCE_INDEX":4,"MAP_GOAL_STRKEY":"GVG_GOAL"}])");
  }
  void SetUp() override {
    HudFixture::SetUp();
    auto* asset = dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UIEntry_RunMainSubMenuClearCondition"));
    ASSERT_NE(asset, nullptr);
    entry = engine::GameObject::Instantiate(asset)->GetComponent<VORN::UIEntry_RunMainSubMenuClearCondition>();
    ASSERT_TRUE(entry && entry->Item());
    Tick();
  }
  // The seeded rows name no difficulty, so the key uses that field's zero value. The item returned
  // belongs to the entry and stays the same over later set-ups, so a test can keep the reference.
  Item& SetupWith(int64_t instance) {
    VORN::cInstanceBasicTable::RecordPtr record;
    EXPECT_TRUE(VORN::TableManager::instanceBasicTable()->TryGetRecord(
        VORN::cInstanceBasicTable::Key(instance, decltype(VORN::tbl::cInstanceBasicTable_Record::DIFFICULTY_TYPE){}),
        record));
    entry->Setup(engine::AnyList{engine::Any(record)});
    return *entry->Item();
  }
  // The defaults describe a death that counts. A test changes one argument at a time to show what
  // is filtered out.
  void Kill(int64_t monster, VORN::ePawnType type = VORN::ePawnType::MONSTER, bool dead = true) {
    bus->OnCharacterDead(900, type, monster, dead);
  }
  static std::string Row(const Item& item, size_t i) { return item._txtConditionValues[i]->text(); }
  static bool RowShown(const Item& item, size_t i) { return item._goConditions[i]->activeSelf(); }
  static float Height(const Item& item) { return item._layout->preferredHeight; }

  engine::Ref<VORN::UIEntry_RunMainSubMenuClearCondition> entry;
};

TEST_F(hud_clear, AnOrInstanceCompletesAtTheTenthKillOfItsMonsterAndNothingElseCounts) {
  Item& item = SetupWith(1);
  // The operator picks the title: this OR instance ends in OR_TOP, the AND instance of the next
  // test in AND_TOP.
  EXPECT_EQ(item._txtTitle->text(), "UI_INSTANCE_CLEAR_CONDITION_MONSTER_KILL_OR_TOP");
  EXPECT_TRUE(RowShown(item, 0));
  EXPECT_FALSE(RowShown(item, 1));
  EXPECT_FALSE(RowShown(item, 2));
  // Other monsters, other pawn kinds and a not-dead report change nothing.
  Kill(301);
  Kill(300, VORN::ePawnType::PLAYER);
  Kill(300, VORN::ePawnType::MONSTER, false);
  EXPECT_EQ(item.Counts()[0], 0);
  // Nine kills stop one short of the goal, so the tenth shows that reaching the number is enough.
  for (int i = 0; i < 9; ++i) Kill(300);
  EXPECT_EQ(item.Counts()[0], 9);
  EXPECT_FALSE(item.IsCompleteShown());
  Kill(300);
  EXPECT_EQ(item.Counts()[0], 10);
  EXPECT_TRUE(item.IsCompleteShown());
  // The slot is tapped: auto hunting goes on.
  dm->UserAutoHunting().SetValue(false);
  item._btnSlot->onClick().Invoke();
  EXPECT_TRUE(dm->UserAutoHunting().Value());
}

TEST_F(hud_clear, AnAndInstanceWithNoneRowsNeverShowsTheCompleteLook) {
  Item& item = SetupWith(2);
  EXPECT_EQ(item._txtTitle->text(), "UI_INSTANCE_CLEAR_CONDITION_MONSTER_KILL_AND_TOP");
  // Five kills are more than the one needed, yet with AND the two unset conditions keep the
  // instance from completing, even once it reports CLEAR.
  for (int i = 0; i < 5; ++i) Kill(300);
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::CLEAR, false);
  EXPECT_FALSE(item.IsCompleteShown());
}

TEST_F(hud_clear, ATimeRowReadsZeroUntilTheInstanceClearsAndAnObjectTargetUsesTheDestroyText) {
  Item& item = SetupWith(3);
  EXPECT_EQ(Row(item, 0), "UI_INSTANCE_CLEAR_CONDITION_TIME_TEXT");
  EXPECT_EQ(Row(item, 1), "UI_INSTANCE_CLEAR_CONDITION_MONSTER_DESTROY_TEXT");
  EXPECT_EQ(item.Counts()[0], 0);
  // Another state, then the clear.
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::START, true);
  EXPECT_EQ(item.Counts()[0], 0);
  EXPECT_FALSE(item.IsCompleteShown());
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::CLEAR, false);
  // A time row counts 0 or 1. Under OR that one row completes the instance with none of the two
  // targets destroyed.
  EXPECT_EQ(item.Counts()[0], 1);
  EXPECT_TRUE(item.IsCompleteShown());
  // A new set-up starts over; Init ends the counting.
  SetupWith(3);
  EXPECT_EQ(item.Counts()[0], 0);
  EXPECT_FALSE(item.IsCompleteShown());
  // Both events would count after a set-up, as shown above; after Init neither reaches the item.
  entry->Init(std::nullopt);
  Kill(301);
  bus->OnInstanceChangeStateEvent(VORN::eNetInstanceState::CLEAR, false);
  EXPECT_EQ(item.Counts()[0], 0);
  EXPECT_EQ(item.Counts()[1], 0);
}

TEST_F(hud_clear, TheHeightIsTheTitlePlusOneRowHeightPerShownRowAndAGuildBattleShowsItsGoal) {
  // Index 0 on the returned pointer is the item itself. Its two sizes are read before any set-up,
  // so they come from the template.
  Item& item = entry->Item()[0];
  EXPECT_EQ(item._titleSize, 30.0f);
  EXPECT_EQ(item._conditionSize, 40.0f);
  SetupWith(1);
  // One row: 30 + 1 * 40 = 70. Instance 3 shows two rows, so 30 + 2 * 40 = 110.
  EXPECT_EQ(Height(item), 70.0f);
  SetupWith(3);
  EXPECT_EQ(Height(item), 110.0f);
  // A null record is accepted: the rows are hidden and only the title's 30 remains.
  entry->Setup(engine::AnyList{engine::Any(VORN::cInstanceBasicTable::RecordPtr{})});
  EXPECT_EQ(Height(item), 30.0f);
  for (size_t i = 0; i < 3; ++i) EXPECT_FALSE(RowShown(item, i));
  // The guild battle: its goal, empty labels, the rows as they were.
  SetupWith(3);
  // Set up right after instance 3 on purpose: the second row is still active from there, though
  // its height no longer counts.
  SetupWith(4);
  EXPECT_EQ(item._txtTitle->text(), "GVG_GOAL");
  EXPECT_EQ(Row(item, 0), "");
  EXPECT_TRUE(RowShown(item, 1));
  EXPECT_EQ(Height(item), 30.0f);
}

}  // namespace
}  // namespace hudtest
