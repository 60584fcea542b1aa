// What a running guild battle does every frame allocates nothing: the
// countdown's 100 ms tick (with the HUD listening) and a screen's
// live-member list read into its own buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/state/models/GuildBattleFixture.h"
#include "tests/support/AllocationCounter.h"

namespace gbtest {
namespace {

class GuildBattleAlloc : public GuildBattleTest {};

TEST_F(GuildBattleAlloc, TheCountdownTickAllocatesNothing) {
  Target();
  BattleInfo({}, {}, false, clock->UnixNow() + 3600);
  size_t seen = 0;
  std::string shown;
  shown.reserve(32);
  auto sub = VORN::EventManager::OnEventAsObservable<VORN::cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER)
                 .Subscribe([&](const std::shared_ptr<VORN::cGvgUpdateTimerEvent>& e) {
                   ++seen;
                   shown.assign(e->_RemainTimeTxt);
                 });
  // Frames alone, as a baseline for what the frame loop itself costs.
  for (int i = 0; i < 5; ++i) clock->Frame(0.1f);
  const uint64_t idle0 = vorn::test::AllocationCount();
  for (int i = 0; i < 30; ++i) clock->Frame(0.1f);
  const uint64_t idle = vorn::test::AllocationCount() - idle0;

  Model().InGameInfo().StartTimer(eNetInstanceState::START);
  for (int i = 0; i < 5; ++i) clock->Frame(0.1f);  // warm-up
  const size_t ticks0 = seen;
  const uint64_t before = vorn::test::AllocationCount();
  for (int i = 0; i < 30; ++i) clock->Frame(0.1f);
  EXPECT_EQ(vorn::test::AllocationCount() - before, idle);
  EXPECT_EQ(idle, 0u);
  EXPECT_GE(seen - ticks0, 15u);
  EXPECT_EQ(shown.substr(0, 3), "59:");
  sub.Dispose();
}

TEST_F(GuildBattleAlloc, ReadingTheLiveMembersIntoAHeldBufferAllocatesNothing) {
  Target();
  for (int i = 0; i < 20; ++i) Other(100 + i, 3000 + i, kRivalGuild, "foe" + std::to_string(i), i % 3 ? 100 : 0);
  std::vector<uint64_t> members;
  for (int i = 0; i < 25; ++i) members.push_back(3000 + i);
  BattleInfo({}, members);
  const auto& team = Model().BTeamInfo();
  std::vector<GB::MemberPtr> live;
  team.LiveMemberList(live);  // the buffer grows once
  ASSERT_EQ(live.size(), 13u);
  const uint64_t before = vorn::test::AllocationCount();
  for (int frame = 0; frame < 60; ++frame) {
    team.LiveMemberList(live);
    EXPECT_TRUE(team.IsExistLiveMember());
  }
  EXPECT_EQ(vorn::test::AllocationCount() - before, 0u);
  EXPECT_EQ(live.size(), 13u);
}

}  // namespace
}  // namespace gbtest
