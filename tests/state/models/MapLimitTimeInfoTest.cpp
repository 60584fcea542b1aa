// The time budget of a group of limited maps: its texts, its announcements,
// and the daily and weekly resets it runs itself, at the UTC reset time
// whatever the machine's zone (this program's "*Reset*" tests also run under
// TZ=UTC and TZ=Europe/Berlin).
#include <gtest/gtest.h>

#include "messages/c2s/Gadget_records.h"
#include "messages/common/FieldRecords_records.h"
#include "rx/MainThreadScheduler.h"
#include "shell/events/EventRecords.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "tables/gen/cMapLimitTable.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
using TM = TableManager;

int64_t Utc(const char* text) { return runtime::DateTime::ParseExact(text).ToUnixSeconds(); }

class MapLimitInfo : public ModelTest {
 public:
  void SetUp() override {
    ModelTest::SetUp();
    Rows(TM::mapLimitTable(), R"([
      {"MAP_LIMIT_INDEX":1,"LIMIT_RESET_TYPE":"DAY","RESOURCE_RESET_PROVISION_VALUE":3600000},
      {"MAP_LIMIT_INDEX":2,"LIMIT_RESET_TYPE":"WEEK","RESOURCE_RESET_PROVISION_VALUE":7200000},
      {"MAP_LIMIT_INDEX":3,"LIMIT_RESET_TYPE":"NONE","RESOURCE_RESET_PROVISION_VALUE":60000}])");
    EchoStrings({"UI_MAP_LIMIT_TIME_ZERO"}, 0);
    EchoStrings({"UI_MAP_LIMIT_TIME", "UI_MAP_LIMIT_TIME_SECOND", "UI_MAP_LIMIT_CHARGE_TIME",
                 "UI_MAP_LIMIT_CHARGE_TIME_SECOND"},
                2);
    recorder.Record<cCommonRefreshMapLimitInfo>(eEventType::COMMON_REFRESH_MAP_LIMIT_INFO);
  }
  // (addTime, isReset) of each announcement.
  std::vector<std::pair<int64_t, bool>> Announced() const {
    std::vector<std::pair<int64_t, bool>> out;
    for (const auto& e : recorder.Of<cCommonRefreshMapLimitInfo>(eEventType::COMMON_REFRESH_MAP_LIMIT_INFO))
      out.emplace_back(e->addTime, e->isReset);
    return out;
  }
};

TEST_F(MapLimitInfo, TheBudgetText) {
  const struct {
    int64_t base, charge;
    const char* text;
    int64_t remain;
  } cases[] = {
      {90 * 60000, 0, "UI_MAP_LIMIT_TIME(1|30)", 5400},
      {0, 90000, "UI_MAP_LIMIT_TIME_ZERO()\nUI_MAP_LIMIT_CHARGE_TIME_SECOND(1|30)", 90},
      {30000, 2 * 3600000 + 61000, "UI_MAP_LIMIT_TIME_SECOND(0|30)\nUI_MAP_LIMIT_CHARGE_TIME(2|1)", 7291},
      {1999, 0, "UI_MAP_LIMIT_TIME_SECOND(0|1)", 1},
      {0, 1, "UI_MAP_LIMIT_TIME_ZERO()\nUI_MAP_LIMIT_CHARGE_TIME_SECOND(0|0)", 0},  // a charge of one millisecond
      {-5000, -1, "UI_MAP_LIMIT_TIME_ZERO()", -5},
  };
  for (const auto& c : cases) {
    const auto info = cMapLimitTimeInfo::New(3, c.base, c.charge);
    EXPECT_EQ(info->ToSting(), c.text);
    EXPECT_EQ(info->RemainLimitTimeSec, c.remain) << c.text;
    EXPECT_EQ(info->TotalLimitTime(), c.base + c.charge);
  }
}

TEST_F(MapLimitInfo, ASetAnnouncesTheTotalAResetTheDifference) {
  clock->Start(Utc("2026-03-02 23:00:00"));
  const auto info = cMapLimitTimeInfo::New(1, 5000000, 20000);
  info->RemainLimitTimeSec = 42;  // the HUD's countdown
  EXPECT_EQ(Announced(), (std::vector<std::pair<int64_t, bool>>{{5020000, true}}));
  EXPECT_EQ(recorder.At<cCommonRefreshMapLimitInfo>(0).info, info);
  clock->Advance(3601, 600.0f);
  // the old base was larger: the difference is negative
  EXPECT_EQ(Announced().back(), (std::pair<int64_t, bool>{3600000 - 5000000, false}));
  EXPECT_EQ(info->BaseLimitTime, 3600000);
  EXPECT_EQ(info->ChargeLimitTime, 20000);
  EXPECT_EQ(info->RemainLimitTimeSec, 42);
  EXPECT_TRUE(info->IsResetArmed()) << "armed again for the next day";
}

TEST_F(MapLimitInfo, NoResetWithoutARowOrForTypeNone) {
  const auto none = cMapLimitTimeInfo::New(3, 1000, 0);
  const auto unknown = cMapLimitTimeInfo::New(99, 1000, 0);
  EXPECT_FALSE(none->IsResetArmed());
  EXPECT_FALSE(unknown->IsResetArmed());
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Not find MapLimitTable : 99"), 1u);
  clock->Advance(8 * 86400, 3600.0f);
  EXPECT_EQ(Announced().size(), 2u);
  EXPECT_EQ(none->BaseLimitTime, 1000);
}

TEST_F(MapLimitInfo, ADroppedInfoNeverResets) {
  recorder.Stop();  // its copies would keep the info alive
  int announced = 0;
  auto sub = EventManager::OnEventAsObservable(eEventType::COMMON_REFRESH_MAP_LIMIT_INFO)
                 .Subscribe([&](const std::shared_ptr<cEventBase>&) { ++announced; });
  clock->Start(Utc("2026-03-02 23:00:00"));
  const size_t pending = rx::MainThreadScheduler::Instance().PendingCount();
  {
    auto info = cMapLimitTimeInfo::New(1, 0, 0);
    EXPECT_EQ(rx::MainThreadScheduler::Instance().PendingCount(), pending + 1);
  }
  // the bus's one reused record held the info until the next announcement
  const auto other = cMapLimitTimeInfo::New(3, 0, 0);
  EXPECT_EQ(rx::MainThreadScheduler::Instance().PendingCount(), pending);
  // the owner's dictionary, emptied before a login, stops its infos even
  // while the bus's record still holds the last one
  dm->RecvPkt_NtfyMapLimitTimeInfo([] {
    NetPacket::C2S::sNetRecv_NtfyMapLimitTimeInfoT one;
    one.List = std::make_shared<NetPacket::sNetMapLimitTimeInfoT>();
    one.List->GroupIdx = 2;
    return one;
  }());
  dm->InitializeData();
  clock->Advance(8 * 86400, 3600.0f);
  EXPECT_EQ(announced, 3);
  sub.Dispose();
}

// Far into a session the timer's float clock is coarse: a reset may fire a
// little before its moment, when that moment is still the next one. It
// resets once, then waits for the next day.
TEST_F(MapLimitInfo, AResetThatFiresALittleEarlyResetsOnce) {
  // Past 2^21 seconds a float steps by a quarter of a second.
  const double far = 2097152.0;
  if (engine::Time::unscaledTimeAsDouble() < far)
    clock->Advance(far - engine::Time::unscaledTimeAsDouble(), 86400.0f);
  // Armed at offsets across one step, so that some fire early.
  for (int offset = 0; offset < 10; ++offset) {
    SCOPED_TRACE(offset);
    clock->Start(Utc("2026-03-02 23:00:00"));
    clock->Advance(0.029 * offset, 0.001f);
    const auto info = cMapLimitTimeInfo::New(1, 5000, 0);
    // The recorder's copies keep the infos of the rounds before alive.
    const auto resets = [&] {
      std::vector<int64_t> out;
      for (const auto& e : recorder.Of<cCommonRefreshMapLimitInfo>(eEventType::COMMON_REFRESH_MAP_LIMIT_INFO))
        if (e->info == info && !e->isReset) out.push_back(e->addTime);
      return out;
    };
    clock->Advance(Utc("2026-03-03 00:00:00") - Utc("2026-03-02 23:00:00") - 1 - 0.029 * offset, 600.0f);
    EXPECT_TRUE(resets().empty()) << "early";
    clock->Advance(2.0, 0.001f);
    EXPECT_EQ(resets(), std::vector<int64_t>{3600000 - 5000}) << "one reset at midnight";
    EXPECT_EQ(info->BaseLimitTime, 3600000);
    clock->Advance(86400 - 4, 3600.0f);
    EXPECT_EQ(resets().size(), 1u) << "the next day's reset is still to come";
  }
}

// Reset moments, as UTC seconds, for the reset type, the weekday of a weekly
// reset, the time of day of the daily reset, and the start; each case also
// crosses a change of European summer time on a Sunday.
struct ResetCase {
  const char* what;
  int64_t group;
  int32_t weekDay;
  const char* resetTime;  // empty: midnight
  const char* start;
  const char* first;
  const char* second;
};

void PrintTo(const ResetCase& c, std::ostream* os) { *os << c.what; }

class MapLimitResets : public MapLimitInfo, public testing::WithParamInterface<ResetCase> {};

TEST_P(MapLimitResets, ResetAtTheUtcResetTime) {
  const auto& c = GetParam();
  SystemValue("SYSTEM_RESET_TIME", "STRING", runtime::NrbfValue::String(c.resetTime));
  SystemValue("DUNGEON_PARTYDUNGEON_FREE_ADMISSION_RESET_WEEK", "INT32", runtime::NrbfValue::Int32(c.weekDay));
  clock->Start(Utc(c.start));
  const auto info = cMapLimitTimeInfo::New(c.group, 0, 0);
  for (const char* due : {c.first, c.second}) {
    SCOPED_TRACE(due);
    const size_t before = Announced().size();
    const double wait = static_cast<double>(Utc(due) - clock->UnixNow());
    clock->Advance(wait - 1, 3600.0f);
    EXPECT_EQ(Announced().size(), before) << "early";
    clock->Advance(1.5, 0.25f);
    ASSERT_EQ(Announced().size(), before + 1) << "not at " << due;
    EXPECT_FALSE(Announced().back().second);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, MapLimitResets,
    testing::Values(
        // daily, midnight by default; summer time begins 2026-03-29
        ResetCase{"day_midnight", 1, 0, "", "2026-03-28 22:00:00", "2026-03-29 00:00:00", "2026-03-30 00:00:00"},
        // daily at 05:00, started after today's: tomorrow; summer time ends 2026-10-25
        ResetCase{"day_five", 1, 0, "05:00:00", "2026-10-24 05:00:00", "2026-10-25 05:00:00", "2026-10-26 05:00:00"},
        ResetCase{"day_before_five", 1, 0, "05:00:00", "2026-10-25 00:30:00", "2026-10-25 05:00:00",
                  "2026-10-26 05:00:00"},
        // weekly on Sundays (0): the change-over Sundays themselves
        ResetCase{"week_sunday", 2, 0, "02:30:00", "2026-10-24 12:00:00", "2026-10-25 02:30:00", "2026-11-01 02:30:00"},
        ResetCase{"week_sunday_passed", 2, 0, "", "2026-03-29 00:00:01", "2026-04-05 00:00:00", "2026-04-12 00:00:00"},
        // weekly on Saturdays (6), before and after that Saturday's reset
        ResetCase{"week_saturday_before", 2, 6, "05:00:00", "2026-03-28 04:00:00", "2026-03-28 05:00:00",
                  "2026-04-04 05:00:00"},
        ResetCase{"week_saturday_after", 2, 6, "05:00:00", "2026-10-24 06:00:00", "2026-10-31 05:00:00",
                  "2026-11-07 05:00:00"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
