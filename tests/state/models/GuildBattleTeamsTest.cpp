// The two teams of a guild battle: who they are, their members and pawns,
// the live-member list, towers, and kill chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "runtime/Nrbf.h"
#include "tests/state/models/GuildBattleFixture.h"

namespace gbtest {
namespace {


// Feeds battle pushes straight to the guild-battle model's handlers and reads the two teams back.
// Tests set the target guild and the pawns in sight before BattleInfo, since the teams take names,
// marks and pawns from what is known when the push is handled. Later steps add or remove pawns,
// register towers or raise kill counts, and the checks read both the team objects and the events,
// popups and log lines they caused. The helpers reduce member lists to family uids, so an expected
// vector pins the order as well as the content.
class GuildBattleTeams : public GuildBattleTest {
 public:
  std::vector<uint64_t> MemberUids(const GB::cTeamInfo& team) {
    std::vector<uint64_t> out;
    for (const auto& m : team.MemberList()) out.push_back(m->FamilyUid());
    return out;
  }
  std::vector<uint64_t> LiveUids(const GB::cTeamInfo& team) {
    std::vector<uint64_t> out;
    for (const auto& m : team.LiveMemberList()) out.push_back(m->FamilyUid());
    return out;
  }
  // Callers dereference the result at once, so ask only for a uid the team is known to hold.
  GB::MemberPtr MemberOf(const GB::cTeamInfo& team, uint64_t uid) {
    GB::MemberPtr m;
    team.TryGetMember(uid, false, m);
    return m;
  }
};

TEST_F(GuildBattleTeams, ATeamTakesItsIdentityFromTheOwnGuildOrTheTarget) {
  Guild().SetupMarkIdx(0);
  Model().RecvHttp_GuildBattleInfo(Info());  // the instance and its nexus records
  Target(kRivalGuild, "Red", 4242);
  // Both member lists are empty, so the identities checked below can come only from the guild uids
  // in the push.
  BattleInfo({}, {});
  auto& a = Model().ATeamInfo();
  auto& b = Model().BTeamInfo();
  EXPECT_EQ(a.GuildUid(), kOwnGuild);
  EXPECT_EQ(a.GuildName(), "Blue");
  EXPECT_EQ(a.GuildMark(), VORN::cGuildData::kDefaultMark);  // a guild without a mark
  EXPECT_EQ(b.GuildUid(), kRivalGuild);
  EXPECT_EQ(b.GuildName(), "Red");
  EXPECT_EQ(b.GuildMark(), 4242);
  EXPECT_EQ(a.TeamType(), eNetInfluenceType::TEAM_A);
  EXPECT_EQ(b.TeamType(), eNetInfluenceType::TEAM_B);
  EXPECT_EQ(Model().MyTeamInfo(), &a);
  EXPECT_EQ(Model().EnemyTeamInfo(), &b);
  // The keys follow the side the own guild is on: as team A it has key 2 and the rival key 1,
  // while in the scenario test, where it is team B, the user key is 1.
  EXPECT_EQ(Model().InGameInfo().UserMapKey(), 2);
  EXPECT_EQ(Model().InGameInfo().TargetMapKey(), 1);
  EXPECT_EQ(a.NexusTableIdx(), kNexusA);  // the instance lists team B's nexus first
  EXPECT_EQ(b.NexusTableIdx(), kNexusB);

  // A guild that is neither keeps what the team had (nothing, after a clear).
  Model().ClearGameResourceData();
  C2S::sNetRecv_NtfyGuildBattleInfoT pkt;
  pkt.ATeamInfo = TeamInfo(kOwnGuild, {});
  // 4444 is neither the own guild nor the target, so no name or mark can be found for team B.
  pkt.BTeamInfo = TeamInfo(4444, {});
  Model().NtfyGuildBattleInfo(pkt);
  // The reference b was taken before the clear and still reads the model's current team: clearing
  // resets the teams in place and does not replace them.
  EXPECT_EQ(b.GuildUid(), 0u);
  EXPECT_EQ(b.GuildName(), "");
  EXPECT_EQ(b.GuildMark(), VORN::cGuildData::kDefaultMark);
  // Team B took part in the push but was not identified, so there is no enemy team to hand out.
  // Callers must expect null here even after a battle push.
  EXPECT_EQ(Model().EnemyTeamInfo(), nullptr);
}

TEST_F(GuildBattleTeams, MembersComeFromThePushWithTheOwnFamilyAndThePawnsInSight) {
  Target();
  Own(0, 11);
  Own(1, 12);
  dm->SetUserPawnData(2, std::make_shared<VORN::cUserPawnData>());  // an empty slot
  Other(21, 2001, kOwnGuild, "mate");
  Other(31, 3001, kRivalGuild, "foe");
  // An echoed string shows its key and arguments, so with no arguments the expected name ends in
  // "()".
  EchoStrings({"UI_GUILDBATTLE_UNKNOWN_USER"}, 0);
  recorder.Record<VORN::cGvGUpdatePawnEvent>(eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN);
  recorder.Record<VORN::cGvGUpdateEvent>(eEventType::GUILD_BATTLE_UPDATE_MEMBER_STATE);
  BattleInfo({2001}, {3001, 3002});

  auto& mine = Model().ATeamInfo();
  auto& theirs = Model().BTeamInfo();
  // The push names only 2001 for the own guild; the own family is added by the model, after the
  // pushed members.
  EXPECT_EQ(MemberUids(mine), (std::vector<uint64_t>{2001, kOwnFamily}));
  const auto me = MemberOf(mine, kOwnFamily);
  EXPECT_EQ(me->FamilyName(), "Me");
  EXPECT_EQ(me->KillCount(), 0);
  // Slots 0 and 1 hold pawns 11 and 12; the empty data in slot 2 must not count as a pawn.
  EXPECT_EQ(me->PawnsCount(), 2);
  const auto added = recorder.Of<VORN::cGvGUpdatePawnEvent>(eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN);
  // Only the own family's two pawns are announced, in slot order. The pawns of 2001 and 3001,
  // already in sight, join their members without this event.
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0]->guildUid, kOwnGuild);
  EXPECT_EQ(added[0]->familyUid, kOwnFamily);
  EXPECT_EQ(added[1]->_PawnId, 12);

  const auto foe = MemberOf(theirs, 3001);
  EXPECT_EQ(foe->FamilyName(), "foe");
  EXPECT_TRUE(foe->IsInGvgMap());
  const auto unseen = MemberOf(theirs, 3002);
  EXPECT_EQ(unseen->FamilyName(), "UI_GUILDBATTLE_UNKNOWN_USER()");
  EXPECT_FALSE(unseen->IsInGvgMap());
  EXPECT_TRUE(recorder.Of<VORN::cGvGUpdateEvent>(eEventType::GUILD_BATTLE_UPDATE_MEMBER_STATE).empty());

  // The unseen member's hero comes into view: on the map, named, announced.
  EnterBattleMap();
  auto seen = Other(32, 3002, kRivalGuild, "late");
  Model().AddMember(seen, true);
  EXPECT_TRUE(unseen->IsInGvgMap());
  EXPECT_EQ(unseen->FamilyName(), "late");
  const auto states = recorder.Of<VORN::cGvGUpdateEvent>(eEventType::GUILD_BATTLE_UPDATE_MEMBER_STATE);
  // Exactly one event: the push itself raised none, as checked above, so this one belongs to 3002
  // coming into view.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0]->guildUid, kRivalGuild);
  // The same pawn again changes nothing; its removal keeps the member.
  Model().AddMember(seen, false);
  EXPECT_EQ(unseen->PawnsCount(), 1);
  Model().RemoveMemberPawn(seen, true);
  EXPECT_EQ(unseen->PawnsCount(), 0);
  EXPECT_TRUE(theirs.HasMember(3002));

  // The own team reorganised: the own pawns are read again.
  dm->SetUserPawnData(1, std::make_shared<VORN::cUserPawnData>());
  Model().RefreshUserPawnData();
  // The pointer me was fetched before the refresh, so the member object is kept and only its pawns
  // are read again: with slot 1 emptied, 2 becomes 1.
  EXPECT_EQ(me->PawnsCount(), 1);
}

TEST_F(GuildBattleTeams, LiveMembersAreOthersOnTheMapWithAHeroStanding) {
  Target();
  Own(0, 11);
  Other(21, 2001, kOwnGuild, "standing");
  // The last argument is the pawn's health. 2002 has one fallen pawn, 2003 one fallen and one with
  // 50 left, and 2004 is in the push but has no pawn in sight.
  Other(22, 2002, kOwnGuild, "fallen", 0);
  Other(23, 2003, kOwnGuild, "half", 0);
  Other(24, 2003, kOwnGuild, "half", 50);
  BattleInfo({2001, 2002, 2003, 2004}, {});
  auto& mine = Model().ATeamInfo();
  // One standing pawn is enough, so 2003 is listed despite its fallen one. The own family has pawn
  // 11 but is left out, since the list holds other members only.
  EXPECT_EQ(LiveUids(mine), (std::vector<uint64_t>{2001, 2003}));
  EXPECT_TRUE(mine.IsExistLiveMember());
  mine.LeaveMember(2001);
  EXPECT_EQ(LiveUids(mine), (std::vector<uint64_t>{2003}));
  ASSERT_TRUE(Model().MyLiveMemberList().has_value());
  EXPECT_EQ(Model().MyLiveMemberList()->size(), 1u);
  EXPECT_TRUE(MemberOf(mine, 2002)->IsAllPawnDead());
  EXPECT_TRUE(MemberOf(mine, 2004)->IsAllPawnDead());  // no pawns at all

  Model().ClearGameResourceData();
  // Without an own team the answer is no list at all, which differs from an own team whose list is
  // empty.
  EXPECT_FALSE(Model().MyLiveMemberList().has_value());
}

TEST_F(GuildBattleTeams, TowersAreRegisteredOnceAndDestroyedOnce) {
  Target();
  BattleInfo({}, {});
  auto& game = Model().InGameInfo();
  auto& a = Model().ATeamInfo();
  // kTowerA1 comes twice and must count once. The HOME_TURRET adds to the total but not to the sub
  // towers, hence 2 sub towers out of 3.
  for (int64_t idx : {kTowerA1, kTowerA2, kAssistA, kTowerA1})
    game.AddTotalTowerList(eNetInfluenceType::TEAM_A,
                           idx == kAssistA ? eNetMonsterUnitType::HOME_TURRET : eNetMonsterUnitType::TOWER, idx);
  // MONSTER is neither team's side, so the tower is logged and dropped and the counts below do not
  // include it.
  game.AddTotalTowerList(eNetInfluenceType::MONSTER, eNetMonsterUnitType::TOWER, kPlain);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "AddTotalTowerList_GuildBattle TeamInfo Is Null"), 1u);
  EXPECT_EQ(a.TotalSubTowerCnt(), 2);
  EXPECT_EQ(a.TotalTowerCnt(), 3);

  EnterBattleMap();
  recorder.Record<VORN::cGvGUpdateTowerStateEvent>(eEventType::GUILD_BATTLE_UPDATE_TOWER_STATE);
  // Pawn 41 is added twice, so four additions give three live towers and three events.
  for (auto [id, idx] : {std::pair<int32_t, int64_t>{41, kTowerA1}, std::pair<int32_t, int64_t>{42, kTowerA2},
                         std::pair<int32_t, int64_t>{43, kAssistA}, std::pair<int32_t, int64_t>{41, kTowerA1}})
    Model().AddGuildBattlePawn(Building(id, idx, eNetInfluenceType::TEAM_A));
  EXPECT_EQ(a.LiveTowerCnt(), 3);
  EXPECT_EQ(a.LiveSubTowerData().Count(), 2);
  EXPECT_EQ(recorder.delivered.size(), 3u);
  const auto& first = recorder.At<VORN::cGvGUpdateTowerStateEvent>(0);
  EXPECT_EQ(first._TowerTableIdx, kTowerA1);
  EXPECT_EQ(first._CurHp, 500);
  EXPECT_EQ(first._MaxHp, 1000);
  EXPECT_TRUE(first._IsInit);

  const auto tower2 = VORN::TableManager::monsterBasicTable();
  std::shared_ptr<VORN::tbl::cMonsterBasicTable_Record> row;
  ASSERT_TRUE(tower2->TryGetRecord(kTowerA2, row));
  // Destroying the same tower twice must act once: the live count goes from 3 to 2, and the events
  // from 3 to 4, not 5.
  game.SetDestroyedTower(*row);
  game.SetDestroyedTower(*row);
  EXPECT_EQ(a.DestroyTowerTableIdx(), (std::vector<int64_t>{kTowerA2}));
  EXPECT_EQ(a.LiveTowerCnt(), 2);
  EXPECT_FALSE(a.IsAllDeadSubTower());
  ASSERT_EQ(recorder.delivered.size(), 4u);
  // Index 3 is the fourth event, the only one from the destruction. _IsInit separates a tower
  // coming into view from a later change, and _TowerCount carries the towers still standing.
  EXPECT_FALSE(recorder.At<VORN::cGvGUpdateTowerStateEvent>(3)._IsInit);
  EXPECT_EQ(recorder.At<VORN::cGvGUpdateTowerStateEvent>(3)._TowerCount, 2);

  // A registered tower that never appeared counts as destroyed too.
  auto& b = Model().BTeamInfo();
  game.AddTotalTowerList(eNetInfluenceType::TEAM_B, eNetMonsterUnitType::TOWER, kTowerB1);
  EXPECT_EQ(b.DestroyTowerTableIdx(), (std::vector<int64_t>{kTowerB1}));

  a.Clear();
  EXPECT_EQ(a.TotalSubTowerCnt(), 0);
  EXPECT_EQ(a.TotalTowerCnt(), 0);
  EXPECT_EQ(a.LiveTowerCnt(), 0);
  // Clearing drops the towers but keeps the side, so the same object can serve the next battle as
  // team A.
  EXPECT_EQ(a.TeamType(), eNetInfluenceType::TEAM_A);
}

// The chain runs on the local clock; the window is the same in every zone.
TEST_F(GuildBattleTeams, KillChainsRestartAfterTheWindowInEveryZone) {
  SystemValue("GUILDBATTLE_CHAIN_KILL_TIME", "INT32", runtime::NrbfValue::Int32(10));
  SystemValue("GUILDBATTLE_CHAIN_KILL_NO_1", "INT32", runtime::NrbfValue::Int32(3));
  SystemValue("GUILDBATTLE_CHAIN_KILL_NO_2", "INT32", runtime::NrbfValue::Int32(5));
  // Starting five seconds before the jump puts the second kill exactly on it. A chain measured by
  // the local wall time would see an hour pass there and restart.
  clock->Start(TestClockAt("2026-03-29 00:59:55"));  // Berlin's clocks jump an hour at 01:00 UTC
  Target();
  BattleInfo({2001}, {});
  const auto m = MemberOf(Model().ATeamInfo(), 2001);
  std::vector<int32_t> chain;
  int32_t kills = 0;
  double at = 0;
  for (double t : {0.0, 5.0, 20.0, 21.0}) {
    // The listed times count from the start while Advance takes a step, so the steps are 0, 5, 15
    // and 1 seconds.
    clock->Advance(t - at, 1.0f);
    at = t;
    m->SetKillCount(++kills);
    chain.push_back(m->MultiKillCount());
  }
  // With a window of 10 seconds, the kill at 5 extends the chain to 2 and the one at 20, 15
  // seconds later, restarts it at 1. The kill at 21 reads 1 too: the kill that ends a lapsed chain
  // does not open the next one.
  EXPECT_EQ(chain, (std::vector<int32_t>{1, 2, 1, 1}));
  // The longest chain is 2, below the first notice at 3.
  EXPECT_TRUE(popups->Texts().empty());
}

TEST_F(GuildBattleTeams, KillChainNoticesCountTheKillsTheServerAdds) {
  SystemValue("GUILDBATTLE_CHAIN_KILL_TIME", "INT32", runtime::NrbfValue::Int32(10));
  SystemValue("GUILDBATTLE_CHAIN_KILL_NO_1", "INT32", runtime::NrbfValue::Int32(3));
  SystemValue("GUILDBATTLE_CHAIN_KILL_NO_2", "INT32", runtime::NrbfValue::Int32(5));
  EchoStrings({"MSG_GUILDBATTLE_CHAIN_KILL_NO_1_NOTI", "MSG_GUILDBATTLE_CHAIN_KILL_NO_2_NOTI"}, 2);
  Target();
  Other(21, 2001, kOwnGuild, "ace");
  BattleInfo({2001}, {});
  recorder.Record({eEventType::GUILD_BATTLE_UPDATE_KILL_COUNT});
  const auto update = [&](int32_t kills) {
    C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT pkt;
    pkt.List.Items().push_back(MemberState(2001, kills));
    // An unknown member must be skipped without stopping the update for 2001; it leaves one log
    // line per push.
    pkt.List.Items().push_back(MemberState(9999, 1));  // nobody's member
    Model().NtfyGuildBattleMemberInfoUpdate(pkt);
  };
  update(1);
  update(1);  // the same count again is no kill
  update(2);
  EXPECT_EQ(MemberOf(Model().ATeamInfo(), 2001)->MultiKillCount(), 2);
  // The chain goes from 2 to 5 in one step, and both thresholds passed on the way are announced,
  // each with its own count. The clock never advances in this test, so the window cannot lapse.
  update(5);  // three kills in one update: 3rd and 5th
  // Past the second threshold, each of these jumps of three gives a single notice with the new
  // count, 8 and then 11.
  update(8);
  update(11);
  EXPECT_EQ(popups->Texts(),
            (std::vector<std::string>{"MSG_GUILDBATTLE_CHAIN_KILL_NO_1_NOTI(ace|3)",
                                      "MSG_GUILDBATTLE_CHAIN_KILL_NO_2_NOTI(ace|5)",
                                      "MSG_GUILDBATTLE_CHAIN_KILL_NO_2_NOTI(ace|8)",
                                      "MSG_GUILDBATTLE_CHAIN_KILL_NO_2_NOTI(ace|11)"}));
  // The server sends running totals, so the team total is the latest 11 and not the sum of the
  // updates.
  EXPECT_EQ(Model().ATeamInfo().TotalKillCount(), 11);
  // One event per push, six in all, including the repeated count that was no kill.
  EXPECT_EQ(recorder.delivered.size(), 6u);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "GuildBattle MemberInfoUpdate : no team holds the member"), 6u);
}

TEST_F(GuildBattleTeams, ATeamHoldsABoundedNumberOfFamilies) {
  Target();
  std::vector<uint64_t> many;
  // The list goes to the rival team, where the own family is not added, so exactly three families
  // exceed the limit and each is logged.
  for (uint64_t uid = 1; uid <= GB::kMaxTeamMembers + 3; ++uid) many.push_back(10'000 + uid);
  BattleInfo({}, many);
  EXPECT_EQ(Model().BTeamInfo().MemberInfos().Count(), GB::kMaxTeamMembers);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "GuildBattle team is full"), 3u);
}

}  // namespace
}  // namespace gbtest
