// The leader request's voice line over the loopback game server, and the
// arena battle's buffs given as client records.
#include "InSightFixture.h"
#include "messages/c2s/Team_records.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tests/state/LoopbackFixture.h"

using namespace VORN;
using namespace statetest;
using VORN::NetPacket::C2S::eNetSendPID;

namespace {

// Each player id is paired below with a slot and a character: kLeaderA takes slot 0 with character
// 103, kLeaderB slot 1 with character 104.
constexpr uint64_t kLeaderA = 4001, kLeaderB = 4002;

class LeaderVoice : public Loopback<InSightTest> {
 public:
  void SetUp() override {
    Loopback<InSightTest>::SetUp();
    // Only character 104 gets a row here, so the voice "Ria" expected by the test can come from
    // kLeaderB alone.
    Rows(TableManager::characterBasicTable(), R"([{"CHARACTER_INDEX":104,"CHARACTER_CODE":"Ria"}])");
    dm->HaveCharacterDatas().Add(kLeaderA, cCharacterData::Make(kLeaderA, 1, 103));
    dm->HaveCharacterDatas().Add(kLeaderB, cCharacterData::Make(kLeaderB, 1, 104));
    dm->SetUserPawnData(0, std::make_shared<cUserPawnData>(kLeaderA, 10, 103, 100));
    dm->SetUserPawnData(1, std::make_shared<cUserPawnData>(kLeaderB, 11, 104, 100));
  }
  // Stages the reply before the request goes out, so the loopback server has it ready when the
  // frame arrives. An ASSERT in here ends this helper only, not the test that called it.
  void ChangeTo(uint64_t uid, bool leaderDied, eNetResultType result = eNetResultType::SUCCESS) {
    NetPacket::C2S::sNetRecv_ChangeLeaderT reply;
    reply.Result = result;
    reply.CharUid = uid;
    Reply(eNetSendPID::ChangeLeader, reply);
    // Counted before the send, so the wait below ends on this request's frame and not on an
    // earlier one.
    const size_t before = server.FrameCount();
    dm->SendPkt_ChangeLeader(uid, leaderDied);
    ASSERT_TRUE(nettest::PumpUntil([&] { return server.FrameCount() > before; }));
    // The frame count shows only that the request arrived; these 30 ms give the reply time to come
    // back and be handled.
    nettest::PumpFor(std::chrono::milliseconds(30));
  }
};

TEST_F(LeaderVoice, TheNewLeaderSpeaksUnlessTheOldOneDied) {
  ASSERT_TRUE(ConnectGame());
  ChangeTo(kLeaderB, false);
  EXPECT_EQ(dm->LeaderSlotIndex(), 1);
  EXPECT_EQ(sound.voices, (std::vector<std::string>{"Ria"}));
  ChangeTo(kLeaderA, true);
  EXPECT_EQ(dm->LeaderSlotIndex(), 0);
  EXPECT_EQ(sound.voices.size(), 1u);
  ChangeTo(kLeaderB, false, eNetResultType::FAIL);  // ignored
  EXPECT_EQ(dm->LeaderSlotIndex(), 0);
  EXPECT_EQ(sound.voices.size(), 1u);
}

class ArenaBuffs : public InSightTest {};

TEST_F(ArenaBuffs, ClientRecordBuffsAreAddedAndRemovedOnKnownPawnsOnly) {
  Record({eEventType::BUFF_ADD, eEventType::BUFF_DELETE});
  Appear(Hero(70, 600));
  sBuffData a, b;
  a._buffId = 1;
  a._remainTime = 5000;
  b._buffId = 2;
  b._remainTime = 5000;
  const sBuffData adds[] = {a, b};
  dm->SetupNtfyPkt_UpdateBuff_Pvp(70, adds, {});
  const auto other = dm->GetOtherPawnData(70, false);
  EXPECT_EQ(other->BuffDataDic().Count(), 2);
  // Buff 1 is on the pawn and 9 is not, so the list yields one BUFF_DELETE, which makes three
  // events with the two adds.
  const int32_t gone[] = {1, 9};
  dm->SetupNtfyPkt_UpdateBuff_Pvp(70, {}, gone);
  EXPECT_FALSE(other->BuffDataDic().ContainsKey(1));
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::BUFF_ADD), static_cast<int>(eEventType::BUFF_ADD),
                                      static_cast<int>(eEventType::BUFF_DELETE)}));
  dm->SetupNtfyPkt_UpdateBuff_Pvp(71, adds, gone);  // nobody there
  dm->SetupNtfyPkt_DeleteBuff_PvP(70, 2);           // no effect
  EXPECT_TRUE(other->BuffDataDic().ContainsKey(2));
  EXPECT_EQ(events.size(), 3u);
}

}  // namespace
