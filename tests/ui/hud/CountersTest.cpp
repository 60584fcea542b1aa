// The HUD's counters: the time wordings, the up and down clocks against the
// wall clock (end action, pause, stop, extension, no span), and the item
// count that follows only the item of its latest set-up.
#include <gmock/gmock.h>

#include <cmath>
#include <limits>

#include "engine/ui/Text.h"
#include "runtime/DateTime.h"
#include "runtime/TimeSpan.h"
#include "state/cItemData.h"
#include "support/HudFixture.h"
#include "ui/hud/saving/UIRunMainCounters.h"

namespace hudtest {
namespace {

using VORN::eTimeLimitCountType;
using VORN::eTimeLimitUIType;
using VORN::UIRunMainTimeLimitCount;

// Hours carry no leading zero and are not cut off at a day, while minutes and seconds keep two
// digits. 3661 is 1 x 3600 + 1 x 60 + 1, hence "1:01:01", and 309 is 5 x 60 + 9, hence "05:09".
// Negative input reads as zero. INT64_MAX leaves 1807 seconds after its whole hours, which is
// 30:07, so no step of the division may overflow.
TEST(hud_counters_wording, TheRemainingTimeIsMinutesAndSecondsUnderAnHourThenHours) {
  const struct {
    int64_t s;
    const char* text;
  } cases[] = {{59, "00:59"},      {3600, "1:00:00"},    {0, "00:00"},          {-5, "00:00"},
               {309, "05:09"},     {3661, "1:01:01"},    {3599, "59:59"},       {360000, "100:00:00"},
               {1, "00:01"},       {INT64_MAX, "2562047788015215:30:07"}};
  for (const auto& c : cases) EXPECT_EQ(UIRunMainTimeLimitCount::GetRemainTime(c.s), c.text) << c.s;
  // Outside spans: no time is no time, never a raw cast.
  const struct {
    // Casting a NaN, an infinity or an out-of-range double to int64_t is undefined in C++, so
    // WholeSeconds has to sort these out before it casts. 1e300 gives 0 and is not clamped to the
    // largest integer. Ordinary fractions are cut toward zero, as 10.9 to 10.
    double seconds;
    int64_t whole;
  } spans[] = {{10.9, 10},
               {-0.5, 0},
               {std::numeric_limits<double>::quiet_NaN(), 0},
               {std::numeric_limits<double>::infinity(), 0},
               {-std::numeric_limits<double>::infinity(), 0},
               {1e300, 0}};
  for (const auto& c : spans) EXPECT_EQ(UIRunMainTimeLimitCount::WholeSeconds(c.seconds), c.whole) << c.seconds;
}

class hud_counters : public HudFixture {
 protected:
  void SetUp() override {
    HudFixture::SetUp();
    utc = runtime::DateTime(2026, 3, 1, 12, 0, 0, runtime::DateTimeKind::Utc).Ticks();
    // The lambda reads the member at each call, so a test moves time just by changing utc. It
    // holds a pointer to this fixture, which is why TearDown resets the clock while the fixture is
    // still alive.
    runtime::SetUtcClock([this] { return utc; });
    engine::GameObject* go = engine::GameObject::Create("clock");
    clock = go->AddComponent<UIRunMainTimeLimitCount>();
    clock->_txt = engine::GameObject::Create("txt")->AddComponent<engine::Text>();
  }
  void TearDown() override {
    runtime::ResetUtcClock();
    HudFixture::TearDown();
  }
  // The wall clock moves by `seconds`, then the half-second tick comes.
  void Wall(double seconds) {
    // Wall time and engine time move separately: however many seconds are passed, the engine
    // advances by one tick interval. Wall(9.5) therefore shows that the clock reads the wall time
    // and does not add up frames, and Wall(0.0) only refreshes the text.
    utc += static_cast<int64_t>(seconds * static_cast<double>(runtime::TimeSpan::TicksPerSecond));
    Advance(UIRunMainTimeLimitCount::kTickSeconds);
  }

  int64_t utc = 0;
  engine::Ref<UIRunMainTimeLimitCount> clock;
};

// The wall clock moves 0.6 s, leaving 9.4 s, which is cut to "00:09". Another 9.5 s makes 10.1 s,
// past the end, and the text stops at zero. Reaching the end clears IsRunning but not IsPlaying,
// so the two must not be used for one another.
TEST_F(hud_counters, ADownClockEndsAtZeroAndRunsItsActionOnce) {
  int ended = 0;
  clock->Setup(eTimeLimitCountType::Minus, 10.0f, "", "", eTimeLimitUIType::TIMELIMIT);
  EXPECT_EQ(clock->CurText(), "00:10");
  EXPECT_FALSE(clock->IsPlaying());
  clock->Play([&] { ++ended; });
  EXPECT_TRUE(clock->IsPlaying());
  Wall(0.6);
  EXPECT_EQ(clock->CurText(), "00:09");
  Wall(9.5);
  EXPECT_EQ(clock->CurText(), "00:00");
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(clock->IsRunning());
  Wall(5.0);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(clock->IsPlaying()) << "started since the last set-up";
}

// The text is the elapsed time: index 8 is read after nine seconds. The loop runs two seconds past
// the span of ten, so the last text proves the hold at "00:10". The action handed to Play is
// accepted but not run for this count type.
TEST_F(hud_counters, AnUpClockCountsToItsSpanAndStaysThereWithoutAnAction) {
  int ended = 0;
  clock->Setup(eTimeLimitCountType::Plus, 10.0f, "", "", eTimeLimitUIType::TIMELIMIT);
  EXPECT_EQ(clock->CurText(), "00:00");
  clock->Play([&] { ++ended; });
  std::vector<std::string> texts;
  for (int i = 0; i < 12; ++i) {
    Wall(1.0);
    texts.push_back(clock->CurText());
  }
  EXPECT_EQ(texts.front(), "00:01");
  EXPECT_EQ(texts[8], "00:09");
  EXPECT_EQ(texts.back(), "00:10");
  EXPECT_EQ(ended, 0);
}

// Each text follows from the one before: 20 - 9.6 leaves 10.4, plus 30 makes 40.4, and the 5 s of
// the pause leave 35.4. The extension also lengthens the stored timer, so the run after Stop
// starts from 20 + 30 = 50.
TEST_F(hud_counters, PauseKeepsTheEndStopStartsAnewAndAddTimeExtends) {
  clock->Setup(eTimeLimitCountType::Minus, 20.0f, "", "", eTimeLimitUIType::TIMELIMIT);
  clock->Play(nullptr);
  Wall(9.6);
  EXPECT_EQ(clock->CurText(), "00:10");
  // Thirty more seconds on ten left.
  clock->AddTime(30.0f);
  Wall(0.0);
  EXPECT_EQ(clock->CurText(), "00:40");
  // A pause keeps the end: the wall clock runs on meanwhile.
  clock->Pause();
  Wall(5.0);
  EXPECT_EQ(clock->CurText(), "00:40");
  clock->Play(nullptr);
  Wall(0.0);
  EXPECT_EQ(clock->CurText(), "00:35");
  // A second Play while running changes nothing.
  clock->Play(nullptr);
  // Stop, then Play: a new span of the (extended) timer.
  clock->Stop();
  EXPECT_FALSE(clock->IsPlaying());
  clock->Play(nullptr);
  Wall(0.0);
  EXPECT_EQ(clock->CurText(), "00:50");
}

// The same clock is set up four times without a Stop between, so each Setup must also clear the
// ended state of the run before. Otherwise the action of the next span would not run. NaN needs
// its own care because it fails every ordered comparison.
TEST_F(hud_counters, AClockWithoutASpanShowsZeroAndEndsAtItsFirstTick) {
  for (float span : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(span);
    int ended = 0;
    clock->Setup(eTimeLimitCountType::Minus, span, "", "", eTimeLimitUIType::TIMELIMIT);
    EXPECT_EQ(clock->CurText(), "00:00");
    clock->Play([&] { ++ended; });
    Wall(0.1);
    EXPECT_EQ(clock->CurText(), "00:00");
    EXPECT_EQ(ended, 1);
  }
}

// The largest unit present picks the text: 3660 s is one hour and one minute, so the hour text,
// and 86400 + 3600 + 61 s holds a full day, so the day text. Zero falls back to the plain clock
// wording.
TEST_F(hud_counters, TheHotTimeWordingPicksTheDaySecondOrHourText) {
  EXPECT_EQ(UIRunMainTimeLimitCount::GetRemainTimeForHotTime(0), "00:00");
  EXPECT_EQ(UIRunMainTimeLimitCount::GetRemainTimeForHotTime(59), "UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND");
  EXPECT_EQ(UIRunMainTimeLimitCount::GetRemainTimeForHotTime(3660), "UI_CASH_SHOP_TEMPORARY_LIMIT_HOUR");
  EXPECT_EQ(UIRunMainTimeLimitCount::GetRemainTimeForHotTime(86400 + 3600 + 61), "UI_CASH_SHOP_TEMPORARY_LIMIT_DAY");
  clock->Setup(eTimeLimitCountType::Minus, 59.0f, "", "", eTimeLimitUIType::HOTTIME);
  EXPECT_EQ(clock->CurText(), "UI_CASH_SHOP_TEMPORARY_LIMIT_SECOND");
}

TEST_F(hud_counters, TheItemCountFollowsOnlyTheItemOfItsLatestSetUp) {
  auto* count = engine::GameObject::Create("count")->AddComponent<VORN::UIRunMainItemCount>();
  count->_txt_Str = engine::GameObject::Create("str")->AddComponent<engine::Text>();
  count->_txt_ItmeCount = engine::GameObject::Create("n")->AddComponent<engine::Text>();
  count->SetUp(700);
  EXPECT_EQ(count->_txt_ItmeCount->text(), "0");
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(700, 1234), VORN::cItemRefresh::eType::InInven);
  EXPECT_EQ(count->_txt_ItmeCount->text(), "1,234");
  // A zone change to another item: the old item no longer writes the count.
  count->SetUp(800);
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(700, 99), VORN::cItemRefresh::eType::InInven);
  EXPECT_EQ(count->_txt_ItmeCount->text(), "0");
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(800, 5), VORN::cItemRefresh::eType::Modify);
  EXPECT_EQ(count->_txt_ItmeCount->text(), "5");
  // The destroyed item still carries its old count of 5, so the refresh type must decide here and
  // not the count in the data.
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(800, 5), VORN::cItemRefresh::eType::Destroy);
  EXPECT_EQ(count->_txt_ItmeCount->text(), "0");
  // Hidden (0): nothing follows any more.
  count->SetUp(0);
  bus->OnItemRefresh(std::make_shared<VORN::cItemData>(800, 7), VORN::cItemRefresh::eType::InInven);
  EXPECT_EQ(count->_txt_ItmeCount->text(), "0");
}

}  // namespace
}  // namespace hudtest
