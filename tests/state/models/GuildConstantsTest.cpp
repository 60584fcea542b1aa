// The guild settings table: every setting reads as its row says, a missing
// or unreadable one answers nothing and is logged once, a position setting
// admits the named position and every higher one.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "state/models/GuildConstants.h"
#include "tables/gen/cGuildBasicTable.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using P = eNetGuildMemberPosition;

// Reads guild settings through GuildConst from table rows written as JSON, and collects every log
// line above the plain level in errors. Since a trouble is logged only once, SetUp resets that
// memory so that each test starts with nothing reported. The later tests replace the rows with a
// single setting per case and reset again before reading it.
class GuildConstants : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    GuildConst::ResetLog();
    engine::Log::SetSink([this](engine::LogType type, std::string_view m) {
      if (type != engine::LogType::Log) errors.emplace_back(m);
    });
    // The rows mix good and bad values. 8589934592, which is 2 to the power 33, stands under two
    // settings because the accepted width belongs to the setting: the rejoin time may be 64 bits
    // wide, the level limit may not. GUILD_DUNGEON_OPEN_GUILD_LEVEL is left out to serve as the
    // missing row.
    Rows(TableManager::guildBasicTable(), R"([
      {"SYSTEMVALUEKEY":"GUILD_LIST_MAX_COUNT","TYPE":"INT32","VALUE":10},
      {"SYSTEMVALUEKEY":"GUILD_REJOIN_TIME","TYPE":"INT64","VALUE":8589934592},
      {"SYSTEMVALUEKEY":"GUILD_LIMIT_LEVEL","TYPE":"INT64","VALUE":8589934592},
      {"SYSTEMVALUEKEY":"GUILD_MEMO_MAX_COUNT","TYPE":"STRING","VALUE":"many"},
      {"SYSTEMVALUEKEY":"GUILD_CHANGE_NAME_REQUIRE_CURRENCY_TYPE","TYPE":"STRING","VALUE":"FESO"},
      {"SYSTEMVALUEKEY":"GUILD_CRAFT_REQUIRE_REGIST_POSITION","TYPE":"STRING","VALUE":"ELITE"},
      {"SYSTEMVALUEKEY":"GUILD_DUNGEON_REQUIRE_OPEN_POSITION","TYPE":"STRING","VALUE":"CAPTAIN"},
      {"SYSTEMVALUEKEY":"GUILD_ATTEND_RESET_TIME","TYPE":"STRING","VALUE":"2020-01-01 05:30:15"}])");
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    engine::Log::SetSink({});
    ModelTest::TearDown();
  }
  std::vector<std::string> errors;
};

TEST_F(GuildConstants, EverySettingReadsAsItsRowSays) {
  EXPECT_EQ(GuildConst::Number(eGuildConst::GUILD_LIST_MAX_COUNT), 10);
  EXPECT_EQ(GuildConst::Number(eGuildConst::GUILD_REJOIN_TIME), int64_t{1} << 33) << "a 64-bit row";
  EXPECT_EQ(GuildConst::Text(eGuildConst::GUILD_CHANGE_NAME_REQUIRE_CURRENCY_TYPE), "feso") << "lower-cased";
  // Only the time part of the row counts; its date is ignored. 05:30:15 is 18000 + 1800 + 15 =
  // 19815 seconds.
  EXPECT_EQ(GuildConst::TimeOfDay(eGuildConst::GUILD_ATTEND_RESET_TIME),
            runtime::TimeSpan::FromSeconds(5 * 3600 + 30 * 60 + 15));
  struct Row {
    P position;
    bool admitted;
  } rows[] = {{P::NORMAL, false}, {P::ELITE, true}, {P::SUBLEADER, true}, {P::LEADER, true}};
  for (const auto& r : rows)
    EXPECT_EQ(GuildConst::Admits(eGuildConst::GUILD_CRAFT_REQUIRE_REGIST_POSITION, r.position), r.admitted)
        << EnumNameeNetGuildMemberPosition(r.position);
  EXPECT_TRUE(errors.empty());
  // Every setting has a row of its own, in the order of its enumerator.
  for (size_t i = 0; i < GuildConst::Rows().size(); ++i)
    EXPECT_EQ(static_cast<size_t>(GuildConst::Rows()[i].id), i) << GuildConst::Rows()[i].name;
}

TEST_F(GuildConstants, MissingOrUnreadableSettingsAnswerNothingAndLogOnce) {
  // Three rounds ask the same questions, so a trouble logged on every read would show up as more
  // than four errors.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(GuildConst::Number(eGuildConst::GUILD_DUNGEON_OPEN_GUILD_LEVEL), std::nullopt) << "missing";
    EXPECT_EQ(GuildConst::Number(eGuildConst::GUILD_LIMIT_LEVEL), std::nullopt) << "beyond 32 bits";
    EXPECT_EQ(GuildConst::Number(eGuildConst::GUILD_MEMO_MAX_COUNT), std::nullopt) << "not a number";
    EXPECT_FALSE(GuildConst::Admits(eGuildConst::GUILD_DUNGEON_REQUIRE_OPEN_POSITION, P::LEADER))
        << "a name that is no position allows nobody";
    // This row is readable and merely refuses the position, so it must not add to the errors.
    EXPECT_FALSE(GuildConst::Admits(eGuildConst::GUILD_CRAFT_REQUIRE_REGIST_POSITION, P::NORMAL));
  }
  EXPECT_EQ(GuildConst::NumberOr(eGuildConst::GUILD_DUNGEON_OPEN_GUILD_LEVEL, 7), 7);
  // The four are the missing row, the value that is too wide, the text that is no number and the
  // unknown position. NumberOr read the missing row once more without logging again.
  EXPECT_EQ(errors.size(), 4u) << "each trouble once";
  EXPECT_FALSE(GuildConst::Has(eGuildConst::GUILD_DUNGEON_OPEN_GUILD_LEVEL));
}

TEST_F(GuildConstants, APositionWrittenAsItsNumberAdmitsByValue) {
  struct Case {
    // The value is raw JSON, quotes included, because it is pasted into the row as it stands.
    const char* value;
    // Ignored when none is set, since nobody is admitted then.
    P lowestAdmitted;
    bool none;  // no position at all
  } cases[] = {
      {R"("2")", P::SUBLEADER, false},   {R"(" 99 ")", P::LEADER, false}, {R"("+1")", P::ELITE, false},
      {R"("-1")", P::NORMAL, false},     {R"("50")", P::LEADER, false},   {R"(2)", P::SUBLEADER, false},
      {R"("127")", P::LEADER, true},     {R"("128")", P::LEADER, true},   {R"("2x")", P::LEADER, true},
      {R"("")", P::LEADER, true},        {R"("elite")", P::LEADER, true},
  };
  // Spaces around a number and a sign are accepted, a trailing letter is not. The number need not
  // belong to a position: 50 admits only the leader, and -1 admits everybody. 127 and 128 refuse
  // even the leader, and so does "elite", because names must match in case.
  for (const auto& c : cases) {
    // The first character picks the row type: a quoted value makes a STRING row, the bare 2 an
    // INT32 row, and both must admit alike.
    Rows(TableManager::guildBasicTable(),
         std::string(R"([{"SYSTEMVALUEKEY":"GUILD_DUNGEON_REQUIRE_OPEN_POSITION","TYPE":")") +
             (c.value[0] == '"' ? "STRING" : "INT32") + R"(","VALUE":)" + c.value + "}]");
    GuildConst::ResetLog();
    for (P p : {P::NORMAL, P::ELITE, P::SUBLEADER, P::LEADER})
      EXPECT_EQ(GuildConst::Admits(eGuildConst::GUILD_DUNGEON_REQUIRE_OPEN_POSITION, p),
                !c.none && static_cast<int32_t>(p) >= static_cast<int32_t>(c.lowestAdmitted))
          << c.value << " " << EnumNameeNetGuildMemberPosition(p);
  }
}

TEST_F(GuildConstants, TimesOfDayOutsideTheClockAreRefused) {
  // Hour 24 and minute 60 are just past the range, "5" lacks the minutes, and a trailing PM is not
  // ignored.
  for (const char* text : {"24:00:00", "05:60", "5", "05:00:00 PM", ""}) {
    Rows(TableManager::guildBasicTable(), std::string(R"([{"SYSTEMVALUEKEY":"GUILD_ATTEND_RESET_TIME","TYPE":"STRING","VALUE":")") +
                                              text + R"("}])");
    GuildConst::ResetLog();
    EXPECT_EQ(GuildConst::TimeOfDay(eGuildConst::GUILD_ATTEND_RESET_TIME), std::nullopt) << text;
  }
}

}  // namespace
