// Once a battle is set up, its steps allocate nothing: summons are built in
// retired monsters, link groups, areas and buffs come from pools, the indexes
// are made with room for what a hero holds at once, and the event records
// keep their storage.
#include "tests/arena_sim/ArenaTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace arena_test;

struct Case {
  const char* name;
  const char* battle;
  float hpScale;            // 1000 keeps everyone standing to the end of play time
  int64_t minSteps;         // the battle must run past the warm-up by this much
  int32_t minLateSummons;   // monsters summoned after the warm-up
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class StepAllocationTest : public ArenaTest, public ::testing::WithParamInterface<Case> {};

constexpr int64_t kWarmUpSteps = 300;

TEST_P(StepAllocationTest, NoAllocationAfterSetUp) {
  const Case& c = GetParam();
  BattleSetup s = Battle(c.battle);
  for (ParamFamily* f : {&s.home, &s.away})
    for (ParamCharacter& p : f->Characters) (*p.Stats)[eNetStatType::MHP] *= c.hpScale;
  runtime::Random random(s.seed);
  int64_t step = 0;
  int32_t lateSummons = 0;
  AiArena arena(random, s.msPerTick, s.totalPlayTick, s.home, s.away, [&](eAiEventState e, const IAE* r) {
    if (e == eAiEventState::Appear && step >= kWarmUpSteps && r->ActorType == eNetActorType::MONSTER) ++lateSummons;
  });
  const uint64_t start = vorn::test::AllocationCount();
  uint64_t warm = start;
  for (bool over = false; !over; ++step) {
    if (step == kWarmUpSteps) warm = vorn::test::AllocationCount();
    over = arena.CalculateFrame();
  }
  const uint64_t end = vorn::test::AllocationCount();
  ASSERT_GE(step, kWarmUpSteps + c.minSteps) << c.name;
  EXPECT_GE(lateSummons, c.minLateSummons) << c.name;
  EXPECT_EQ(warm - start, 0u) << c.name << ": allocations in the first " << kWarmUpSteps << " steps";
  EXPECT_EQ(end - warm, 0u) << c.name << ": allocations in " << (step - kWarmUpSteps) << " steps after warm-up";
}

INSTANTIATE_TEST_SUITE_P(Battles, StepAllocationTest,
                         ::testing::Values(Case{"to elimination", "team3.json", 1.0f, 50, 0},
                                           Case{"to the end of play time", "team3.json", 1000.0f, 1400, 4}),
                         [](const auto& info) { return std::string(info.param.hpScale > 1 ? "MaxPlayTime" : "Elimination"); });

}  // namespace
