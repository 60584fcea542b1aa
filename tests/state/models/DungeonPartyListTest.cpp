// The dungeon lobby's party list over a loopback game server: the per-dungeon
// throttle on game time, the player's own dungeon party kept in the list,
// leader-first members, and the leader's register and cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "messages/c2s/SignIn_records.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceDungeonTable.h"
#include "tests/state/models/PartyFixture.h"

namespace {

using namespace partytest;
using VORN::eNetResultType;
using VORN::InstancePartyListInfo;
using VORN::TableManager;
using D = VORN::eNetMapDifficulty;
using Pid = C2S::eNetSendPID;

std::shared_ptr<NP::sNetPartyListInfoT> Listed(uint64_t partyId, std::vector<std::pair<std::string, bool>> members) {
  auto info = std::make_shared<NP::sNetPartyListInfoT>();
  info->PartyId = partyId;
  info->InstanceIdx = 30001;
  info->Difficulty = D::NORMAL;
  info->LevelMin = 20;
  for (const auto& [name, leader] : members) {
    auto m = std::make_shared<NP::sNetPartyListMemberInfoT>();
    m->FamilyName = name;
    m->IsLeader = leader;
    info->MemberInfos.push_back(m);
  }
  return info;
}

std::vector<std::string> Names(const InstancePartyListInfo& entry) {
  std::vector<std::string> out;
  for (const auto& m : entry.MemberInfos) out.push_back(m->FamilyName.value_or(""));
  return out;
}

// Whether each member is ready for the dungeon: "a ready", "me waits".
std::vector<std::string> Readiness(const InstancePartyListInfo& entry) {
  std::vector<std::string> out;
  for (const auto& m : entry.MemberInfos) out.push_back(m->FamilyName.value_or("") + (m->IsInstanceReady ? " ready" : " waits"));
  return out;
}

std::vector<uint64_t> Ids(const std::vector<std::shared_ptr<InstancePartyListInfo>>& list) {
  std::vector<uint64_t> out;
  for (const auto& e : list) out.push_back(e->PartyId);
  return out;
}

class DungeonPartyList : public PartyNetTest {
 public:
  void SetUp() override {
    PartyNetTest::SetUp();
    Rows(TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL","REQUIRE_FAMILY_MAX":2}])");
    Rows(TableManager::InstanceDungeonTable(), R"([{"INSTANCE_INDEX":30001,"DIFFICULTY_TYPE":"NORMAL"}])");
  }
  // Asks for the list and waits for the action, which runs either way.
  void Ask(int64_t dungeonIndex) {
    bool done = false;
    dungeon().SendPK_InstancePartyList(dungeonIndex, D::NORMAL, [&] { done = true; });
    ASSERT_TRUE(Until([&] { return done; }));
  }
};

TEST_F(DungeonPartyList, ARequestPerDungeonWithinTheRefreshTime) {
  SystemValue("DUNGEON_PARTYDUNGEON_REFRESH_TIME", "INT32", runtime::NrbfValue::Int32(5));
  Reply(Pid::InstancePartyList, C2S::sNetRecv_InstancePartyListT{});
  clock->Advance(1);
  Ask(30001);
  Ask(30001);  // too soon: the action runs at once
  Ask(30002);  // another dungeon is its own
  EXPECT_EQ(Sent(Pid::InstancePartyList), 2u);
  clock->Advance(5.5);
  Ask(30001);
  EXPECT_EQ(Sent(Pid::InstancePartyList), 3u);
  // A return to the login keeps the throttle.
  dm->InitializeData();
  Ask(30001);
  EXPECT_EQ(Sent(Pid::InstancePartyList), 3u);
}

TEST_F(DungeonPartyList, WithoutARefreshTimeEveryPassedRequestIsSent) {
  Reply(Pid::InstancePartyList, C2S::sNetRecv_InstancePartyListT{});
  clock->Advance(1);
  Ask(30001);
  clock->Frame();
  Ask(30001);
  EXPECT_EQ(Sent(Pid::InstancePartyList), 2u);
}

// A refresh the server refuses by its error push brings no list: the lobby
// keeps the one it has, and the refresh may be asked again at once.
TEST_F(DungeonPartyList, ARefreshRefusedByTheServerKeepsTheListAndLeavesTheRefreshOpen) {
  SystemValue("DUNGEON_PARTYDUNGEON_REFRESH_TIME", "INT32", runtime::NrbfValue::Int32(5));
  C2S::sNetRecv_InstancePartyListT first;
  first.List = {Listed(7, {{"Ada", true}})};
  Reply(Pid::InstancePartyList, first);
  clock->Advance(1);
  Ask(30001);
  ASSERT_EQ(Ids(dungeon().PartyList), std::vector<uint64_t>{7});
  server.SetResponder([](statetest::FrameServer& s, const statetest::ServerFrame& f) {
    if (f.pid != static_cast<uint16_t>(Pid::InstancePartyList)) return;
    C2S::sNetRecv_NtfyErrorMsgT refusal;
    refusal.SendPid = Pid::InstancePartyList;
    refusal.Result = eNetResultType::FAIL;
    s.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyErrorMsg), VORN::NetPacket::EncodeToVector(refusal));
  });
  clock->Advance(5.5);
  Ask(30001);
  EXPECT_EQ(Ids(dungeon().PartyList), std::vector<uint64_t>{7}) << "the list shown, emptied by a refusal";
  Ask(30001);
  EXPECT_EQ(Sent(Pid::InstancePartyList), 3u) << "the refresh locked by a refusal";
}

TEST_F(DungeonPartyList, TheOwnDungeonPartyIsListedOnceAndFirstWhenTheReplyLacksIt) {
  party().SetupPartyInfo(*Party(77, {{2000, "a", 10, false, {21}, 0, true}, {kOwnFamily, "me", 10, true, {1}}},
                                VORN::eNetPartyType::INSTANCE, 30001, D::NORMAL));
  C2S::sNetRecv_InstancePartyListT reply;
  reply.List.push_back(Listed(10, {{"x", false}, {"y", false}, {"leader", true}}));
  reply.List.push_back(Listed(11, {{"z", true}}));
  Reply(Pid::InstancePartyList, reply);
  clock->Advance(1);
  Ask(30001);
  ASSERT_EQ(Ids(dungeon().PartyList), (std::vector<uint64_t>{77, 10, 11}));
  EXPECT_EQ(Names(*dungeon().PartyList[0]), (std::vector<std::string>{"me", "a"}));
  EXPECT_EQ(Readiness(*dungeon().PartyList[0]), (std::vector<std::string>{"me waits", "a ready"}));
  EXPECT_EQ(Names(*dungeon().PartyList[1]), (std::vector<std::string>{"leader", "x", "y"}));
  EXPECT_EQ(dungeon().PartyList[1]->LevelMin, 0);  // the level range is not taken over
  ASSERT_NE(dungeon().PartyList[1]->instanceTable, nullptr);

  // A reply naming the own party keeps its place, rebuilt from the local party.
  reply.List.Items().insert(reply.List.Items().begin() + 1, Listed(77, {{"stale", true}}));
  Reply(Pid::InstancePartyList, reply);
  clock->Frame();
  Ask(30001);
  ASSERT_EQ(Ids(dungeon().PartyList), (std::vector<uint64_t>{10, 77, 11}));
  EXPECT_EQ(Names(*dungeon().PartyList[1]), (std::vector<std::string>{"me", "a"}));

  // Members leaving update the own entry; the last name out removes an entry.
  party().RecvPkt_NtfyPartyMemberLeave(2000, VORN::eNetLeaveType::SELF);
  EXPECT_EQ(Names(*dungeon().PartyList[1]), (std::vector<std::string>{"me"}));
  dungeon().RemoveDungeonPartyMember(11, "Z");  // names match exactly
  dungeon().RemoveDungeonPartyMember(11, "z");
  EXPECT_EQ(Ids(dungeon().PartyList), (std::vector<uint64_t>{10, 77}));

  // Turning into a field party takes it off the list.
  C2S::sNetRecv_NtfyPartyChangeInstanceT change;
  change.PartyType = VORN::eNetPartyType::NORMAL;
  dungeon().RecvPkt_NtfyPartyChangeInstance(change);
  EXPECT_EQ(Ids(dungeon().PartyList), (std::vector<uint64_t>{10}));
  EXPECT_FALSE(party().IsDungeonParty());
  EXPECT_EQ(dungeon().InstanceIndex(), 0);
}

TEST_F(DungeonPartyList, OnlyTheLeaderRegistersAndARefusalShowsItsPopup) {
  C2S::sNetRecv_PartyChangeInstanceT refused;
  refused.Result = eNetResultType::NOT_ALL_READY_STATE;
  Reply(Pid::PartyChangeInstance, refused);
  dungeon().SendPkt_PartyChangeInstance(VORN::eNetPartyType::INSTANCE, 30001, D::NORMAL);  // no party
  party().SetupPartyInfo(*Party(77, {{2000, "a", 10, true, {21}}, {kOwnFamily, "me", 10, false, {1}}}));
  dungeon().SendPkt_PartyChangeInstance(VORN::eNetPartyType::INSTANCE, 30001, D::NORMAL);  // a member
  party().RecvPkt_NtfyPartyChangeLeader(kOwnFamily);
  dungeon().SendPkt_PartyChangeInstance(VORN::eNetPartyType::INSTANCE, 30001, D::NORMAL);
  ASSERT_TRUE(Until([&] { return !popups->dialogs.empty(); }));
  EXPECT_EQ(Sent(Pid::PartyChangeInstance), 1u);
  EXPECT_EQ(popups->dialogs.back().second.contents, "UI_POPUP_DUNGEONPARTY_NOT_ALL_READY_TEXT");
  EXPECT_FALSE(party().IsDungeonParty());

  recorder.Record<VORN::cPartyChangeInstanceEvent>(VORN::eEventType::PARTY_CHANGE_INSTANCE);
  C2S::sNetRecv_NtfyPartyChangeInstanceT change;
  change.PartyType = VORN::eNetPartyType::INSTANCE;
  change.InstanceIdx = 30001;
  change.Difficulty = D::NORMAL;
  dungeon().RecvPkt_NtfyPartyChangeInstance(change);
  EXPECT_TRUE(party().IsDungeonParty());
  EXPECT_EQ(Ids(dungeon().PartyList), (std::vector<uint64_t>{77}));
  EXPECT_EQ(Names(*dungeon().PartyList[0]), (std::vector<std::string>{"me", "a"}));
  EXPECT_EQ(recorder.At<VORN::cPartyChangeInstanceEvent>(0)._partyType, VORN::eNetPartyType::INSTANCE);
}

}  // namespace
