// The tabs' arithmetic over plain values: the tax split's tables and its
// sum, the achievement steps, the dungeon countdown's text, and the member
// order with no order among equal members.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "messages/common/GuildRecords_records.h"
#include "messages/common/TaxRewardRecords_records.h"
#include "state/models/cGuildData.h"
#include "ui/screens/guild/GuildTabRules.h"

namespace {

using namespace VORN;
using guildtab::eDistributionType;
using P = eNetGuildMemberPosition;

// Checks the guild tabs' calculations on plain values, with no screen opened. For the tax split, a
// list of TaxLine goes through TaxLines to become members, SplitTax writes the result into their
// taxStack, and Shares reads it back in the same order. A table pins the rules one by one, then a
// seeded random run checks what the modes have in common: the shares add up to the stack. The
// achievement, countdown and member order tests stand alone and share no state with the tax tests.
struct TaxLine {
  P position;
  bool isReward;
  bool ticked;
};

// Numbers the members from 1 in list order. The entitlement goes into the server's member info and
// the tick into taxInclude beside it, because the two can differ: the designation cases hold
// entitled members who are not ticked.
std::vector<std::shared_ptr<cTaxMemBerData>> TaxLines(const std::vector<TaxLine>& lines) {
  std::vector<std::shared_ptr<cTaxMemBerData>> out;
  uint64_t uid = 1;
  for (const auto& l : lines) {
    auto m = std::make_shared<cTaxMemBerData>();
    m->memberInfoT = std::make_shared<NetPacket::sNetTaxRewardMemberInfoT>();
    m->memberInfoT->UserUid = uid++;
    m->memberInfoT->Position = l.position;
    m->memberInfoT->IsReward = l.isReward;
    m->taxInclude = l.ticked;
    out.push_back(std::move(m));
  }
  return out;
}

std::vector<int64_t> Shares(const std::vector<std::shared_ptr<cTaxMemBerData>>& members) {
  std::vector<int64_t> out;
  for (const auto& m : members) out.push_back(m->taxStack);
  return out;
}

// The shares stand in the order of the lines. The rates are percentages in the order normal,
// elite, subleader, leader.
struct TaxCase {
  const char* name;
  eDistributionType mode;
  int64_t stack;
  guildtab::TaxRates rates;
  std::vector<TaxLine> lines;
  std::vector<int64_t> shares;
};

TEST(screens_guild_rules, TaxSplitTable) {
  // Shares are cut to whole numbers and the leader gets what is left, entitled or not: 101 over
  // two entitled members is 50 and 50, and the leader gets 1. With rates, 50 % of 1000 is 500 over
  // three normal members, 166 each, so the leader ends with 502. 29 % of 100 gives 28 because 0.29
  // times 100 in double precision lies just under 29 before the cut.
  const std::vector<TaxCase> cases{
      {"all: three entitled with the leader", eDistributionType::ALL, 100, {}, {{P::NORMAL, true, true}, {P::ELITE, true, true}, {P::LEADER, true, true}}, {33, 33, 34}},
      {"all: the leader not entitled gets the remainder", eDistributionType::ALL, 101, {}, {{P::NORMAL, true, true}, {P::NORMAL, true, true}, {P::LEADER, false, false}}, {50, 50, 1}},
      {"all: one entitled member who is not the leader: the leader takes it all", eDistributionType::ALL, 100, {}, {{P::NORMAL, true, true}, {P::NORMAL, false, false}, {P::LEADER, false, false}}, {0, 0, 100}},
      {"designation: one ticked member who is not the leader: the leader takes it all", eDistributionType::DESIGNATION, 60, {}, {{P::NORMAL, true, true}, {P::LEADER, true, false}}, {0, 60}},
      {"all: one entitled member and no leader: that member takes it", eDistributionType::ALL, 40, {}, {{P::NORMAL, false, false}, {P::ELITE, true, true}}, {0, 40}},
      {"designation: only the leader ticked", eDistributionType::DESIGNATION, 90, {}, {{P::NORMAL, true, false}, {P::LEADER, true, true}}, {0, 90}},
      {"designation: two ticked of three", eDistributionType::DESIGNATION, 10, {}, {{P::NORMAL, true, true}, {P::ELITE, true, false}, {P::LEADER, true, true}}, {5, 0, 5}},
      {"position: 29 % of 100 in double precision", eDistributionType::POSITION, 100, {29, 0, 0, 71}, {{P::NORMAL, true, true}, {P::LEADER, true, true}}, {28, 72}},
      {"position: 50 % over three", eDistributionType::POSITION, 1000, {50, 0, 0, 50}, {{P::NORMAL, true, true}, {P::NORMAL, true, true}, {P::NORMAL, true, true}, {P::LEADER, true, true}}, {166, 166, 166, 502}},
      {"position: no rates yet", eDistributionType::POSITION, 77, {}, {{P::NORMAL, true, true}, {P::SUBLEADER, true, true}, {P::LEADER, true, true}}, {0, 0, 77}},
      {"position: an unticked position's share goes to the leader", eDistributionType::POSITION, 100, {40, 0, 30, 30}, {{P::NORMAL, true, false}, {P::SUBLEADER, true, true}, {P::LEADER, true, true}}, {0, 30, 70}},
      {"no leader: the remainder goes to the first counted", eDistributionType::ALL, 100, {}, {{P::NORMAL, false, false}, {P::NORMAL, true, true}, {P::ELITE, true, true}, {P::ELITE, true, true}}, {0, 34, 33, 33}},
  };
  for (const auto& c : cases) {
    auto members = TaxLines(c.lines);
    guildtab::SplitTax(members, c.mode, c.stack, c.rates);
    EXPECT_EQ(Shares(members), c.shares) << c.name;
  }
}

TEST(screens_guild_rules, TheSharesAlwaysAddUpToTheStack) {
  // A fixed seed, with plain modulo instead of a library distribution, gives the same rounds on
  // every platform, so the round number in a failure is enough to find it again.
  std::mt19937 rng(104);
  const std::array<P, 4> positions{P::NORMAL, P::ELITE, P::SUBLEADER, P::LEADER};
  for (int round = 0; round < 2000; ++round) {
    std::vector<TaxLine> lines(1 + rng() % 12);
    // Draws from the first three positions, which leaves the leader out; the next line then makes
    // one member the leader in about three rounds of four. A round so has one leader or none, and
    // may have nobody entitled or ticked.
    for (auto& l : lines) l = {positions[rng() % 3], rng() % 3 != 0, rng() % 2 == 0};
    if (rng() % 4 != 0) lines[rng() % lines.size()].position = P::LEADER;
    const auto mode = static_cast<eDistributionType>(rng() % 3);
    const int64_t stack = static_cast<int64_t>(rng() % 1'000'000);
    const int32_t normal = static_cast<int32_t>(rng() % 101);
    // Drawing from what is left keeps the four rates at 100 in all, and the 101 keeps the divisor
    // at 1 or more: after a normal rate of 100 it is 1, and the elite rate is 0.
    const int32_t elite = static_cast<int32_t>(rng() % (101 - normal));
    const int32_t sub = static_cast<int32_t>(rng() % (101 - normal - elite));
    auto members = TaxLines(lines);
    guildtab::SplitTax(members, mode, stack, {normal, elite, sub, 100 - normal - elite - sub});
    int64_t sum = 0;
    for (const auto& m : members) {
      EXPECT_GE(m->taxStack, 0) << "round " << round;
      sum += m->taxStack;
    }
    // Stops at the first round whose sum is off, while a negative share above lets the round
    // finish.
    ASSERT_EQ(sum, stack) << "round " << round;
  }
}

TEST(screens_guild_rules, AchievementSteps) {
  const std::vector<int64_t> targets{10, 50, 100};
  struct Case {
    int32_t received;
    int64_t score;
    int32_t step;
    int64_t target, shown;
    bool receivable, done;
  };
  const std::vector<Case> cases{{0, 60, 1, 10, 60, true, false},   {1, 60, 2, 50, 60, true, false},
                                {2, 60, 3, 100, 60, false, false}, {3, 250, 3, 100, 100, false, true},
                                {0, 9, 1, 10, 9, false, false},    {0, 0, 1, 10, 0, false, false}};
  for (const auto& c : cases) {
    // The step shown is the one after those received, held at the last: 1 received gives step 2
    // with target 50, 3 received stays at step 3. The score is not cut to the current target (60
    // is shown against 10), but with all steps received 250 is shown as 100.
    const auto s = guildtab::StepOf(c.received, targets, c.score);
    EXPECT_EQ(s.shownStep, c.step) << c.received << "/" << c.score;
    EXPECT_EQ(s.target, c.target) << c.received << "/" << c.score;
    EXPECT_EQ(s.shownScore, c.shown) << c.received << "/" << c.score;
    EXPECT_EQ(s.receivable, c.receivable) << c.received << "/" << c.score;
    EXPECT_EQ(s.allDone, c.done) << c.received << "/" << c.score;
  }
}

TEST(screens_guild_rules, DungeonCountdownText) {
  const std::vector<std::tuple<double, std::string, std::string>> cases{
      {75 * 60 + 5, "15", "05"}, {9 * 60, "09", "00"}, {59.5, "00", "59"}, {0, "00", "00"}, {-1, "00", "00"}};
  for (const auto& [seconds, minutes, secs] : cases) {
    // Whole hours are dropped, so 75 minutes and 5 seconds read 15 and 05. Fractions of a second
    // are cut, and a time already past reads as zero.
    const auto t = guildtab::DungeonTimerParts(seconds);
    EXPECT_EQ(t.minutes, minutes) << seconds;
    EXPECT_EQ(t.seconds, secs) << seconds;
  }
}

TEST(screens_guild_rules, MembersSortOnlineFirstAndLeaveNoOrderAmongEquals) {
  auto member = [](uint64_t uid, P p, int32_t power, int64_t login) {
    auto m = std::make_shared<NetPacket::sNetApiGuildMemberInfoT>();
    m->UserUid = uid;
    m->Position = p;
    m->BattlePower = power;
    m->LastLoginTime = login;
    return m;
  };
  // A login time of 1, the least there is, is a member offline.
  std::vector<guildtab::MemberPtr> members{member(1, P::LEADER, 5, 1), member(2, P::NORMAL, 5, 0),
                                           member(3, P::ELITE, 7, 0),    member(4, P::ELITE, 7, 0),
                                           member(5, P::NORMAL, 9, 0)};
  // The four sort directions run on the same vector, so each sort after the first starts from the
  // order the previous one left.
  for (bool posDown : {true, false})
    for (bool powerDown : {true, false}) {
      guildtab::SortMembers(members, posDown, powerDown);
      EXPECT_EQ(members.back()->UserUid, 1u) << "the offline leader stays last";
      // Only a result below 0 counts as before. Were a tie to count as well, is_sorted would fail
      // on members 3 and 4, which are equal in all that is compared.
      EXPECT_TRUE(std::is_sorted(members.begin(), members.end(), [&](const auto& a, const auto& b) {
        return guildtab::CompareMembers(*a, *b, posDown, powerDown) < 0;
      }));
      // 3 and 4 tie: either may come first.
      auto at = [&](uint64_t uid) {
        return std::find_if(members.begin(), members.end(), [uid](const auto& m) { return m->UserUid == uid; }) - members.begin();
      };
      EXPECT_EQ(std::abs(at(3) - at(4)), 1);
    }
}

}  // namespace
