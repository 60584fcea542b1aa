// The string table's text builders (durations, skill descriptions, ability
// values, arena tiers), the one-language forms of the string tables, and the
// look-ups that localise through them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "framework/MyDebug.h"
#include "runtime/BinaryWriter.h"
#include "runtime/TimeSpan.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tables/gen/cClientStringTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cQuestAutomoveTable.h"
#include "tables/gen/cQuestBasicTable.h"
#include "tables/gen/cServerNameTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStringTable.h"
#include "tables/gen/cWebUrlTable.h"
#include "tests/tables/RecordFill.h"

using tabletest::Add;

using namespace VORN;

namespace {

// Fixture for all the cases. Table state lives in the static TableManager, so it is reset both
// before and after each case. The texts a case adds go into the ID_ID column, which the builders
// read until a case selects another language.
class TextBuilders : public ::testing::Test {
 protected:
  void SetUp() override {
    TableManager::ResetForTests();
    // The string table and the two ability tables are started here for every case. The server,
    // address and client tables are started by the cases that use them.
    strings().New();
    TableManager::skillAbilityValueTable()->New();
    TableManager::skillAbilityTable()->New();
    // The unit texts come from the string table, so these three rows supply the letters that the
    // duration cases expect.
    Text("ITEM_DESC_TIME_HOURS", "h");
    Text("ITEM_DESC_TIME_MINUTES", "m");
    Text("ITEM_DESC_TIME_SECONDS", "s");
  }
  void TearDown() override { TableManager::ResetForTests(); }
  static cStringTable& strings() { return *TableManager::stringTable(); }
  static void Text(const char* key, const char* text) {
    Add(strings(), [&](auto& r) { r.STRKEY = key, r.ID_ID = text; });
  }
  // Ability value `index` of an ability of the given type, with its five parameters.
  static void Ability(int64_t index, int32_t type, std::array<int64_t, 5> p) {
    // The ability's own index is ten times the value's index, so value 2 belongs to ability 20 and
    // no two calls with different indices share an ability. The type sits on this row, not on the
    // value row.
    Add(*TableManager::skillAbilityTable(), [&](auto& r) {
      r.SKILL_ABILITY_INDEX = index * 10, r.ABILITY_TYPE = static_cast<eNetAbilityType>(type);
    });
    // The value row points back at the ability through the same index * 10. A builder goes from
    // value to ability to learn the type, and a type number without a name is accepted as well.
    Add(*TableManager::skillAbilityValueTable(), [&](auto& r) {
      r.SKILL_ABILITYVALUE_INDEX = index, r.SKILL_ABILITY_INDEX = index * 10;
      r.ABILITY_TYPE_VALUE_01 = p[0], r.ABILITY_TYPE_VALUE_02 = p[1], r.ABILITY_TYPE_VALUE_03 = p[2],
      r.ABILITY_TYPE_VALUE_04 = p[3], r.ABILITY_TYPE_VALUE_05 = p[4];
    });
  }
};

TEST_F(TextBuilders, Durations) {
  struct Case {
    int32_t h, m, s;
    const char* want;
  };
  // A zero part is left out together with its space, so {1, 0, 5} gives "1h 5s" and three zeros
  // give the empty text. A negative part is not zero and is shown with its sign.
  const Case cases[] = {{0, 0, 0, ""}, {2, 0, 0, "2h"}, {1, 0, 5, "1h 5s"}, {0, 30, 0, "30m"}, {1, 2, 3, "1h 2m 3s"},
                        {-1, 0, 0, "-1h"}};
  for (const auto& c : cases) EXPECT_EQ(strings().GetDurationTimeString(c.h, c.m, c.s), c.want) << c.h << c.m << c.s;
  // A span shows its hour component: whole days are dropped.
  EXPECT_EQ(strings().GetDurationTimeString(runtime::TimeSpan(1, 3, 0, 0)), "3h");
  EXPECT_EQ(strings().GetDurationTimeString(runtime::TimeSpan(0, 0, 0, 0)), "");
  Text("UI_FAMILY_NOT_JOIN_GUILD_TEXT", "no guild");
  EXPECT_EQ(strings().NoGuildString(), "no guild");
}

TEST_F(TextBuilders, AbilityValues) {
  Ability(1, 22, {30, 40, 50, 60, 1500});  // ATK_IN_RATE
  Ability(2, 21, {7, 8, 9, 10, 1234567});  // ATK_IN
  Ability(3, 30000, {4, 0, 0, 0, 1});      // a type without a name
  struct Case {
    int64_t index;
    int32_t parameter;
    const char* want;
  };
  // The ability's type decides on the "%": 22 gets it for parameters 1 to 4, 21 does not.
  // Parameter 5 is in thousandths without trailing zeros, so 1500 gives "1.5" and 1 gives "0.001".
  // A parameter outside 1 to 5 falls back to the first, which is why {1, 0} and {1, 9} both give
  // "30%".
  const Case cases[] = {
      {1, 1, "30%"}, {1, 2, "40%"}, {1, 4, "60%"}, {1, 0, "30%"}, {1, 9, "30%"},
      {1, 5, "1.5"},  // divided by 1000, never with "%"
      {2, 3, "9"},   {2, 5, "1234.567"}, {3, 1, "4"}, {3, 5, "0.001"},
      {99, 1, ""},  // no such ability value
  };
  for (const auto& c : cases)
    EXPECT_EQ(strings().GetAvilityValueString(c.index, c.parameter), c.want) << c.index << "/" << c.parameter;
  // An ability value whose ability is missing gives nothing.
  Add(*TableManager::skillAbilityValueTable(), [](auto& r) { r.SKILL_ABILITYVALUE_INDEX = 4, r.SKILL_ABILITY_INDEX = 77; });
  // Value row 4 exists but names ability 77, which has no row. Ability() creates only multiples of
  // ten, so 77 cannot appear by accident.
  EXPECT_EQ(strings().GetAvilityValueString(4, 1), "");
}

// A marker ABILITY_a_b takes the level record's ability value slot a and that value's parameter b.
// ABILITY_2_5 reads slot 2, which holds value 2, whose fifth parameter 2500 becomes "2.5".
TEST_F(TextBuilders, SkillDescriptions) {
  Ability(1, 22, {30, 0, 0, 0, 0});
  Ability(2, 21, {7, 0, 0, 0, 2500});
  // Both records are built on the stack and handed to the builder directly; only the texts and the
  // ability values are looked up in tables.
  cSkillLevelTable::Record level;
  level.SKILL_INDEX = 100, level.SKILL_LEVEL_INDEX = 3;
  level.SKILL_ABILITYVALUE_INDEX_01 = 1, level.SKILL_ABILITYVALUE_INDEX_02 = 2;
  level.SKILL_TARGET_COUNT = 4, level.SKILL_LENGTH = 2.5f, level.SKILL_WIDTH = 1.0f;
  level.SKILL_DESC_STRKEY_01 = "LEVEL_DESC";
  cSkillBasicTable::Record basic;
  // This key is set from the start but has no row during the loop, so the builder falls back to
  // the level record's LEVEL_DESC.
  basic.SKILL_DESC_STRKEY = "BASIC_DESC";
  basic.COMBO_MAX_COUNT = 3;
  struct Case {
    const char* what;
    const char* text;
    const char* want;
  };
  // Removing a bad marker leaves the spaces on both sides, hence the double space. The multi-byte
  // literals are split because a hex escape takes every hex digit that follows: the A of ABILITY
  // or the 3 of "30%" would otherwise join the \x80.
  const Case cases[] = {
      {"markers, repeated ones too", "ATK +ABILITY_1_1 and ABILITY_1_1, ABILITY_2_5 s", "ATK +30% and 30%, 2.5 s"},
      {"the words after the markers", "COUNT hits, TARGET foes, LENGTH x WIDTH", "3 hits, 4 foes, 2.5 x 1"},
      {"a first digit outside 1..5 is removed", "x ABILITY_6_1 y", "x  y"},
      {"a parameter outside 1..5 too", "x ABILITY_1_0 y", "x  y"},
      {"a marker cut by the end is dropped", "ends ABILITY_1", "ends _1"},
      {"a marker in a multi-byte text", "\xEA\xB0\x80" "ABILITY_1_1\xEA\xB0\x80", "\xEA\xB0\x80" "30%\xEA\xB0\x80"},
  };
  for (const auto& c : cases) {
    // Starting the table over leaves LEVEL_DESC with just this case's text and keeps BASIC_DESC
    // missing.
    strings().New();
    Text("LEVEL_DESC", c.text);
    EXPECT_EQ(strings().GetSkillInfoString(basic, level), c.want) << c.what;
  }
  // The basic record's key wins when the table holds it.
  Text("BASIC_DESC", "basic TARGET");
  // LEVEL_DESC still holds the last case's text here, so the result shows which key was chosen.
  // TARGET becomes the level record's target count, 4.
  EXPECT_EQ(strings().GetSkillInfoString(basic, level), "basic 4");
}

TEST_F(TextBuilders, ArenaTiersServerNamesAndAddresses) {
  Text("RANK_NAME_01", "Bronze III");
  Text("RANK_NAME_31", "Champion");
  Text("RANK_NAME_05", "Silver II");
  Text("WORLD_7", "Seventh");
  // The step is written with two digits in the key, so 5 reads RANK_NAME_05. Steps 0 and 32 both
  // give the text of RANK_NAME_01.
  EXPECT_EQ(strings().GetArenaTierString(eNetArenaRankStep(0)), "Bronze III");
  EXPECT_EQ(strings().GetArenaTierString(eNetArenaRankStep(5)), "Silver II");
  EXPECT_EQ(strings().GetArenaTierString(eNetArenaRankStep(31)), "Champion");
  EXPECT_EQ(strings().GetArenaTierString(eNetArenaRankStep(32)), "Bronze III");

  auto& servers = *TableManager::serverNameTable();
  servers.New();
  // Without a row the server's number itself is the name; the negative index below keeps its sign.
  EXPECT_EQ(servers.GetServerName(7), "7");
  Add(servers, [](auto& r) { r.SERVERNAME_INDEX = 7, r.SERVER_WORLD_NAME = "WORLD_7", r.SERVER_WORLD_MARK = static_cast<eServerWorldMarkType>(1); });
  // The row holds a string key, not the name, so this look-up passes through the string table row
  // WORLD_7.
  EXPECT_EQ(servers.GetServerName(7), "Seventh");
  EXPECT_EQ(servers.GetServerName(-8), "-8");

  auto& urls = *TableManager::webUrlTable();
  urls.New();
  Add(urls, [](auto& r) { r.URLKEY = "URL_GUIDE", r.KR = "https://kr", r.ID = ""; });
  EXPECT_EQ(urls.GetLocalizeUrl("URL_GUIDE"), "");  // the empty ID cell, no fall-back
  EXPECT_EQ(urls.GetLocalizeUrl("URL_NONE"), "URL_NONE");
  TableManager::SetLanguageType(eLanguageType::EN_US);
  // Under EN_US the same row gives its KR cell, while under ID_ID the empty cell was returned as
  // it stood.
  EXPECT_EQ(urls.GetLocalizeUrl("URL_GUIDE"), "https://kr");
}

TEST_F(TextBuilders, OneLanguageFormsRoundTrip) {
  Text("A", "id-a");
  auto& client = *TableManager::clientStringTable();
  client.New();
  Add(client, [](auto& r) { r.STRKEY = "C", r.JA_JP = "ja", r.ID_ID = "id"; });
  struct Case {
    eLanguageType language;
    size_t bytes;  // count + per row the key and, for a language, its text
  };
  // The first element names its type so that the loop can deduce the list's element type. For
  // JA_JP the bytes are 4 for the count, 2 for "C" with its length and 3 for "ja" with its length,
  // 9 in all; MAX writes no text and stops at 6.
  for (const Case c : {Case{eLanguageType::JA_JP, 4 + 2 + 3}, {eLanguageType::MAX, 4 + 2}}) {
    runtime::BinaryWriter w;
    client.Serialize(c.language, w);
    const auto bytes = Arvelin::stream::WrittenBytes(w);
    EXPECT_EQ(bytes.size(), c.bytes);
    cClientStringTable back("ClientStringTable");
    runtime::BinaryReader reader(bytes);
    // The bytes carry no language mark, so the reader must be given the language they were written
    // with.
    back.Deserializes(c.language, reader);
    const auto r = back.GetRecord("C");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->JA_JP, c.language == eLanguageType::JA_JP ? "ja" : "");
    EXPECT_EQ(r->ID_ID, "");  // only the one language is read
  }
  runtime::BinaryWriter w;
  strings().Serialize(eLanguageType::ID_ID, w);
  const auto bytes = Arvelin::stream::WrittenBytes(w);
  cStringTable back("StringTable");
  runtime::BinaryReader reader(bytes);
  back.Deserializes(eLanguageType::ID_ID, reader);
  EXPECT_EQ(back.GetRecord("A")->ID_ID, "id-a");
  EXPECT_EQ(back.GetRecord("ITEM_DESC_TIME_HOURS")->ID_ID, "h");
}

TEST_F(TextBuilders, ItemNamesAndGradeEffects) {
  struct Grade {
    int8_t grade;
    const char* key;
  };
  // Grades 1 to 6 have an effect key each; 0 and the numbers just outside the range, 7 and -1,
  // give "Empty".
  for (const Grade g : {Grade{0, "Empty"}, {1, "Fx_Grade_01_Normal"}, {2, "Fx_Grade_02_Magic"}, {3, "Fx_Grade_03_Epic"},
                        {4, "Fx_Grade_04_Hero"}, {5, "Fx_Grade_05_Legendary"}, {6, "Fx_Grade_06_Mythic"}, {7, "Empty"},
                        {-1, "Empty"}}) {
    cItemBasicTable::Record item;
    item.ITEM_GRADE_TYPE = static_cast<eNetGradeType>(g.grade);
    // The grade is widened to int for the message because an int8_t would be streamed as a
    // character.
    EXPECT_EQ(item.GetGradeAniKey(), g.key) << int{g.grade};
  }
  // The colour text is a template whose {0} takes the item's name. It has to be in the table
  // before SetLanguageType below, which builds the colours from it.
  Text("COLOR_RARE", "<c=blue>{0}</c>");
  Text("ITEM_SWORD", "Sword");
  Text("ITEM_SWORD_ALT", "Blade");
  Text("ITEM_BOUND", " (bound)");
  TableManager::SetLanguageType(eLanguageType::ID_ID);  // rebuilds the grade colours
  cItemBasicTable::Record item;
  item.ITEM_GRADE_TYPE = eNetGradeType::RARE, item.ITEM_NAME_STRKEY = "ITEM_SWORD";
  EXPECT_EQ(item.GetItemName(), "<c=blue>Sword</c>");
  // An empty key counts as no key, so the item's own name is used; a given key replaces the name
  // but keeps the grade colour.
  EXPECT_EQ(item.GetItemName(""), "<c=blue>Sword</c>");
  EXPECT_EQ(item.GetItemName("ITEM_SWORD_ALT"), "<c=blue>Blade</c>");
  item.BOUND_TYPE = eItemBoundType::BOUND;
  // The bound text is appended to the name before the colour wraps both, so it ends up inside the
  // tag.
  EXPECT_EQ(item.GetItemName(), "<c=blue>Sword (bound)</c>");
}

TEST_F(TextBuilders, QuestTypesAndPositions) {
  // The SUB and EVENT type texts are left out on purpose of the expected results: a missing row
  // shows its key, as in "QUEST_TYPE_SUB_TEXT Find the key".
  Text("QUEST_TYPE_MAIN_TEXT", "[Main]");
  Text("QUEST_TYPE_SCOUT_TEXT", "[Scout]");
  Text("Q_TITLE", "Find the key");
  Text("UI_HUD_MISSION_LIST_WEEKLY", "Weekly: {0}");
  struct Case {
    int32_t type;
    ePeriodType period;
    int64_t groupValue;
    const char* label;
    const char* icon;
    const char* text;
  };
  // Type 3 takes its text from the period: WEEKLY fills the mission list template without a
  // colour, REPEAT gives nothing.
  const Case cases[] = {
      {0, ePeriodType::NONE, 0, "QUEST_TYPE_MAIN", "SPR_Icon_Quest_Main", "<color=#FFC878FF>[Main] Find the key</color>"},
      {1, ePeriodType::NONE, 1, "QUEST_TYPE_SUB", "SPR_Icon_Quest_Sub",
       "<color=#C81E1EFF>QUEST_TYPE_SUB_TEXT Find the key</color>"},
      {2, ePeriodType::NONE, 555, "QUEST_TYPE_SCOUT", "SPR_Icon_Recurt", "<color=#82C8FFFF>[Scout] Find the key</color>"},
      {3, ePeriodType::WEEKLY, 9001, "QUEST_TYPE_SUB", "SPR_Icon_Quest_Main", "Weekly: Find the key"},
      {3, ePeriodType::REPEAT, 9001, "QUEST_TYPE_SUB", "SPR_Icon_Quest_Main", ""},
      {4, ePeriodType::NONE, 9001, "QUEST_TYPE_EVENT", "SPR_Icon_Quest_Main",
       "<color=#FF00FFFF>QUEST_TYPE_EVENT_TEXT Find the key</color>"},
      {7, ePeriodType::NONE, 9001, "QUEST_TYPE_SUB", "SPR_Icon_Quest_Main", ""},
  };
  for (const auto& c : cases) {
    cQuestBasicTable::Record q;
    // The two indices differ so that the group value shows its source: types 0 and 1 give their
    // own number, type 2 the scout NPC's index and the others the quest's index.
    q.QUEST_INDEX = 9001, q.SCOUT_NPC_INDEX = 555, q.QUEST_TITLE = "Q_TITLE";
    q.QUEST_TYPE = static_cast<eQuestType>(c.type), q.PERIOD_TYPE = c.period;
    EXPECT_EQ(q.QUEST_TYPE_VALUE(), c.groupValue) << c.type;
    EXPECT_STREQ(q.GetQuestTypeToStringTable(), c.label) << c.type;
    EXPECT_STREQ(q.GetTypeIcon(), c.icon) << c.type;
    EXPECT_EQ(q.GetQuestTypeAndName(), c.text) << c.type;
  }
  cQuestAutomoveTable::Record m;
  m.POS_X_01 = 1, m.POS_Y_01 = 2, m.POS_Z_01 = 3;
  m.POS_X_02 = 4, m.POS_Y_02 = 5, m.POS_Z_02 = 6;
  m.POS_X_03 = 7, m.POS_Y_03 = 8, m.POS_Z_03 = 9;
  struct Pos {
    int32_t index;
    float x, y, z;
  };
  // Only 1 and 2 select the first two positions; any other index tried, 0 and -5 included, gives
  // the third.
  for (const Pos p : {Pos{1, 1, 2, 3}, {2, 4, 5, 6}, {3, 7, 8, 9}, {0, 7, 8, 9}, {-5, 7, 8, 9}}) {
    const engine::Vector3 v = m.GetPos(p.index);
    EXPECT_EQ(v.x, p.x) << p.index;
    EXPECT_EQ(v.y, p.y) << p.index;
    EXPECT_EQ(v.z, p.z) << p.index;
  }
}

}  // namespace
