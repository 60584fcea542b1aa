/*
 * Turns short member lists into the records a server would push, and sets up the state they are
 * read against. Party calls Member for each spec, and Member calls Hero for each actor id, so one
 * nested list gives a complete record. PartyTest sets the player's family before the test body
 * runs; a spec with kOwnFamily as its uid therefore stands for the player. PartyNetTest adds a
 * connected loopback server and counts the requests sent to it.
 */
#pragma once
// Party and dungeon tests: message records built in a line, the player's own
// family, and a loopback game server for the requests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/Records_records.h"
#include "state/DataManager.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace partytest {

namespace NP = VORN::NetPacket;
namespace C2S = VORN::NetPacket::C2S;

inline constexpr uint64_t kOwnFamily = 1000;

// The ids follow from the actor id: actor 21 gets CharUid 210. Without withPos the position stays
// null, as in a record that carries none.
inline std::shared_ptr<NP::sNetPartyCharacterInfoT> Hero(int32_t actorId, int64_t charIdx, int32_t hp = 100,
                                                         bool withPos = true) {
  auto h = std::make_shared<NP::sNetPartyCharacterInfoT>();
  h->ActorId = actorId;
  h->CharIdx = charIdx;
  h->CharUid = actorId * 10;
  h->CurHP = hp;
  h->MaxHP = 100;
  h->CurReinHp = 7;
  if (withPos) {
    h->Pos = std::make_shared<NP::sNetPositionT>();
    h->Pos->X = 1.5f;
    h->Pos->Y = 2.5f;
    h->Pos->Z = 3.5f;
  }
  return h;
}

struct MemberSpec {
  uint64_t uid = 0;
  std::string name;
  int16_t level = 1;
  bool leader = false;
  std::vector<int32_t> actorIds;  // one hero each, table index actor + 5000
  int64_t terrain = 0;
  bool ready = false;
};

inline std::shared_ptr<NP::sNetPartyMemberInfoT> Member(const MemberSpec& m) {
  auto r = std::make_shared<NP::sNetPartyMemberInfoT>();
  r->UserUid = m.uid;
  r->FamilyName = m.name;
  r->GuildName = "guild";
  r->FamilyLevel = m.level;
  r->IsLeader = m.leader;
  r->TerrainIdx = m.terrain;
  r->IsInstanceReady = m.ready;
  for (int32_t id : m.actorIds) r->CharacterInfo.push_back(Hero(id, id + 5000));
  return r;
}

inline std::shared_ptr<NP::sNetPartyInfoT> Party(uint64_t partyId, const std::vector<MemberSpec>& members,
                                                 VORN::eNetPartyType type = VORN::eNetPartyType::NORMAL,
                                                 int64_t instance = 0,
                                                 VORN::eNetMapDifficulty difficulty = VORN::eNetMapDifficulty::NONE) {
  auto p = std::make_shared<NP::sNetPartyInfoT>();
  p->PartyId = partyId;
  p->MaxMemberCount = 4;
  p->Option = std::make_shared<NP::sNetPartyOptionT>();
  p->Option->Type = type;
  p->Option->NoticeText = "come along";
  p->Option->InstanceIdx = instance;
  p->Option->Difficulty = difficulty;
  for (const auto& m : members) {
    // LeaderUid comes from the flagged spec. If several are flagged the last one wins, and with
    // none it keeps the record's default.
    if (m.leader) p->LeaderUid = m.uid;
    p->MemberInfos.push_back(Member(m));
  }
  return p;
}

// The model fixture with the player's family (uid 1000, "me", level 10) set.
class PartyTest : public modeltest::ModelTest {
 public:
  // The identity must be in place before a party record is read, since the player's own entry is
  // told apart by uid.
  void SetUp() override {
    ModelTest::SetUp();
    dm->SetFamilyUid(kOwnFamily);
    dm->SetFamilyName("me");
    dm->FamilyData().level = 10;
  }
  VORN::cPartyData& party() { return dm->PartyData(); }
  VORN::cInstanceDungeonData& dungeon() { return dm->InstanceDungeonData(); }
  // Looks the member up afresh each time, so a test need not keep a pointer across a push that
  // changes the member list.
  VORN::cPartyMemberInfo* member(uint64_t uid) { return party().FindMember(uid); }
};

// The same, with a loopback game server answering the requests.
class PartyNetTest : public statetest::Loopback<PartyTest> {
 public:
  void SetUp() override {
    Loopback<PartyTest>::SetUp();
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
    // connection.
    ASSERT_TRUE(ConnectGame());
  }
  // Pumps frames until `done`, with a bounded wait.
  static bool Until(const std::function<bool()>& done) { return statetest::LoopbackGame::PumpUntil(done); }
  // Counts over the whole list of ids sent. To see just new requests, take the count first and
  // compare with it afterwards.
  size_t Sent(C2S::eNetSendPID pid) const {
    size_t n = 0;
    for (uint16_t p : Pids()) n += p == static_cast<uint16_t>(pid);
    return n;
  }
};

}  // namespace partytest
