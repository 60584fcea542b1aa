// The dungeon reward choice: the start, pick and finish pushes, and the
// player's own pick over a loopback game server.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/RewardRecords_records.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/models/cRewardChoiceData.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/models/ModelHarness.h"

namespace {

namespace RcNP = VORN::NetPacket;
namespace RcC2S = VORN::NetPacket::C2S;
using VORN::eEventType;
using VORN::eNetResultType;

std::shared_ptr<RcNP::sNetRewardChoiceBoxInfoT> RcBoxOf(int32_t num, std::vector<int64_t> items = {}) {
  auto b = std::make_shared<RcNP::sNetRewardChoiceBoxInfoT>();
  b->RewardBoxNum = num;
  // Makes the item list present even when no items follow, so a box without items carries an empty
  // list.
  b->ItemList.AssignEmpty();
  for (int64_t idx : items) {
    auto i = std::make_shared<RcNP::sNetRewardItemInfo_simpleT>();
    i->ItemIdx = idx;
    i->StackCount = 1;
    b->ItemList.push_back(i);
  }
  return b;
}

RcC2S::sNetRecv_NtfyRewardChoiceStartT RcStartOf(int32_t id, int32_t limitMs, std::vector<int32_t> boxes) {
  RcC2S::sNetRecv_NtfyRewardChoiceStartT s;
  s.RewardChoiceId = id;
  // The count is taken from the boxes given, so the record agrees with itself. The limit is in
  // milliseconds, as the server sends it.
  s.RewardBoxCount = static_cast<int32_t>(boxes.size());
  s.LimitMSecond = limitMs;
  for (int32_t n : boxes) s.RewardBoxInfoList.Items().push_back(RcBoxOf(n));
  return s;
}

RcC2S::sNetRecv_NtfyRewardChoiceT RcPickOf(int32_t id, int32_t position, std::string name) {
  RcC2S::sNetRecv_NtfyRewardChoiceT p;
  p.RewardChoiceId = id;
  // The pick names a box by its zero-based position in the list, not by its RewardBoxNum.
  p.SelectRewardBoxNum = position;
  p.ChoiceUserName = std::move(name);
  return p;
}

// One delivered event: type, choice, box position, the player's own.
struct RcSeen {
  // Kept as a plain number so that expected lists can be written compactly: 203 is the start, 204
  // a pick and 205 the finish.
  int type;
  int32_t id;
  int32_t box;
  bool me;
  bool operator==(const RcSeen&) const = default;
};

// gtest finds this by argument lookup and uses it to show the fields when a comparison fails.
void PrintTo(const RcSeen& s, std::ostream* os) {
  *os << "{" << s.type << ", " << s.id << ", " << s.box << ", " << s.me << "}";
}

class RewardChoiceData : public statetest::Loopback<modeltest::ModelTest> {
 protected:
  void SetUp() override {
    Loopback::SetUp();
    // This is the name an accepted own pick must write on the box.
    dm->SetFamilyName("Me");
    recorder.Record<VORN::cRewardChoiceEvent>(
        {eEventType::REWARD_CHOICE_START, eEventType::REWARD_CHOICE, eEventType::REWARD_CHOICE_FINISH});
  }
  VORN::cRewardChoiceData& Choice() { return dm->RewardChoiceData(); }
  std::vector<std::string> Names(int32_t id) {
    std::vector<std::string> out;
    // A box nobody has picked has no name and is shown as "-". The choice must exist, since its
    // record is read through At.
    for (const auto& b : Choice().Infos().At(id)->RewardBoxInfoList) out.push_back(b->ChoiceUserName.value_or("-"));
    return out;
  }
  std::vector<RcSeen> Events() {
    std::vector<RcSeen> out;
    for (size_t i = 0; i < recorder.delivered.size(); ++i) {
      // Only cRewardChoiceEvent is recorded in this fixture, so every delivered entry can be read
      // as that type.
      const auto& e = recorder.At<VORN::cRewardChoiceEvent>(i);
      out.push_back({static_cast<int>(e._eventType), e.rewardChoiceId, e.selectRewardBoxNum, e.isMe});
    }
    return out;
  }
};

// 802, then 804 picks at positions in and out of range (and for an unknown
// choice), then 805 with a box whose item list is empty.
TEST_F(RewardChoiceData, StartPicksAndFinishFillTheChoiceAndRaiseEachStep) {
  // Moves the clock on first, so that the deadline check depends on the current time being added
  // to the limit.
  clock->Advance(2.0);
  const float startedAt = engine::Time::time();
  Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(7, 15000, {11, 12, 13}));
  const auto& info = Choice().Infos().At(7);
  EXPECT_EQ(info->RewardBoxCount, 3);
  // Despite its name, the stored field is a deadline in seconds on the game clock: 15000 ms become
  // the start time plus 15.
  EXPECT_FLOAT_EQ(info->LimitMSecond, startedAt + 15.0f);

  Choice().RecvPkt_NtfyRewardChoice(RcPickOf(7, 2, "Ann"));  // by position, not by box number
  Choice().RecvPkt_NtfyRewardChoice(RcPickOf(7, 3, "Bob"));  // position = count
  Choice().RecvPkt_NtfyRewardChoice(RcPickOf(7, -1, "Cid"));
  Choice().RecvPkt_NtfyRewardChoice(RcPickOf(8, 0, "Dan"));  // unknown choice
  // Position 2 is the third box, number 13. Position 3 is one past the end and -1 lies before the
  // start, so neither names a box.
  EXPECT_EQ(Names(7), (std::vector<std::string>{"-", "-", "Ann"}));

  RcC2S::sNetRecv_NtfyRewardChoiceFinishT finish;
  finish.RewardChoiceId = 7;
  // The finish list replaces the boxes. The null entry and box 12, which has no items, are
  // dropped, and the others keep their order.
  finish.RewardBoxInfoList.Items() = {RcBoxOf(11, {500}), RcBoxOf(12), nullptr, RcBoxOf(13, {501, 502})};
  Choice().RecvPkt_NtfyRewardChoiceFinish(finish);
  std::vector<int32_t> left;
  for (const auto& b : Choice().Infos().At(7)->RewardBoxInfoList) left.push_back(b->RewardBoxNum);
  EXPECT_EQ(left, (std::vector<int32_t>{11, 13}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "box 12 of choice 7 has no items"), 1u);

  RcC2S::sNetRecv_NtfyRewardChoiceFinishT unknown;
  unknown.RewardChoiceId = 9;
  // Finishing an unknown choice creates no record for it, though the event is still raised.
  Choice().RecvPkt_NtfyRewardChoiceFinish(unknown);

  // Events carry the values as received, so picks out of range or for an unknown choice are raised
  // too. Start and finish leave the box position at 0.
  EXPECT_EQ(Events(), (std::vector<RcSeen>{{203, 7, 0, false},
                                         {204, 7, 2, false},
                                         {204, 7, 3, false},
                                         {204, 7, -1, false},
                                         {204, 8, 0, false},
                                         {205, 7, 0, false},
                                         {205, 9, 0, false}}));
  EXPECT_TRUE(Choice().Infos().ContainsKey(7)) << "the choice stays until the clear screen drops it";
  EXPECT_FALSE(Choice().Infos().ContainsKey(9));
  Choice().RemoveInfo(7);
  EXPECT_EQ(Choice().Infos().Count(), 0);
}

TEST_F(RewardChoiceData, ARepeatedStartReplacesTheBoxesAndTheDeadline) {
  Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(7, 15000, {11, 12, 13}));
  Choice().RecvPkt_NtfyRewardChoice(RcPickOf(7, 0, "Ann"));
  // Holds the record itself, so the checks below can show that the second start updates it in
  // place for anyone who already has it.
  const auto first = Choice().Infos().At(7);
  clock->Advance(3.0);
  Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(7, 1000, {21, 22}));
  EXPECT_EQ(Choice().Infos().At(7), first) << "the same record, set anew";
  EXPECT_EQ(first->RewardBoxCount, 2);
  EXPECT_FLOAT_EQ(first->LimitMSecond, engine::Time::time() + 1.0f);
  // Ann's name went with the old boxes; the new ones start unpicked.
  EXPECT_EQ(Names(7), (std::vector<std::string>{"-", "-"}));
  EXPECT_EQ(recorder.Of<VORN::cRewardChoiceEvent>(eEventType::REWARD_CHOICE_START).size(), 2u);
}

// Starts for ever new ids (a server that never finishes) stop at the bound,
// forgetting the oldest; a removed one leaves room.
TEST_F(RewardChoiceData, ChoicesNeverFinishedStopAtTheBoundOldestFirst) {
  constexpr int32_t max = VORN::cRewardChoiceData::kMaxInfos;
  // Four starts more than the bound: ids 1 to 4 are pushed out, each with one error line.
  for (int32_t id = 1; id <= max + 4; ++id) Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(id, 1000, {1}));
  EXPECT_EQ(Choice().Infos().Count(), max);
  for (int32_t id = 1; id <= max + 4; ++id) EXPECT_EQ(Choice().Infos().ContainsKey(id), id > 4) << id;
  EXPECT_EQ(logs.Count(engine::LogType::Error, "choices; choice"), 4u);
  Choice().RemoveInfo(10);
  // Removing choice 10 left one place, which 100 takes without pushing anything out. Choice 101
  // then finds the store full and drops 5, the oldest left, which brings the error lines from four
  // to five.
  Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(100, 1000, {1}));
  Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(101, 1000, {1}));
  EXPECT_EQ(logs.Count(engine::LogType::Error, "choices; choice"), 5u);
  EXPECT_FALSE(Choice().Infos().ContainsKey(5));
  EXPECT_TRUE(Choice().Infos().ContainsKey(6));
  Choice().Clear();
  EXPECT_EQ(Choice().Infos().Count(), 0);
}

// The own pick over the game server (600 answered by 803): a refusal runs
// the completion with no reply and changes nothing; an accepted pick names
// the player on the box and is raised as the player's own.
TEST_F(RewardChoiceData, TheOwnPickNamesThePlayerOnlyWhenAccepted) {
  ASSERT_TRUE(ConnectGame());
  Choice().RecvPkt_NtfyRewardChoiceStart(RcStartOf(7, 15000, {11, 12, 13}));
  recorder.Clear();
  // The cases run in order on the same choice, so the third still shows the name written by the
  // second. Its position 5 is beyond the three boxes: no box is named, but the event is raised.
  const struct {
    eNetResultType result;
    int32_t position;
    bool replied;
    std::vector<std::string> names;
    std::vector<RcSeen> events;
  } cases[] = {
      {eNetResultType::FAIL, 1, false, {"-", "-", "-"}, {}},
      {eNetResultType::SUCCESS, 1, true, {"-", "Me", "-"}, {{204, 7, 1, true}}},
      {eNetResultType::SUCCESS, 5, true, {"-", "Me", "-"}, {{204, 7, 5, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    recorder.Clear();
    RcC2S::sNetRecv_RewardChoiceSelectT reply;
    reply.Result = c.result;
    reply.RewardChoiceId = 7;
    reply.SelectRewardBoxNum = c.position;
    // The reply is set up before the request goes out, so the server has it ready when the pick
    // arrives.
    Reply(RcC2S::eNetSendPID::RewardChoiceSelect, reply);
    bool done = false;
    std::shared_ptr<RcC2S::sNetRecv_RewardChoiceSelectT> got;
    Choice().SendPkt_RewardChoiceSelect(7, c.position, [&](auto r) {
      // A refusal also runs the completion, with a null reply, so a separate flag is needed to
      // know when to stop waiting.
      done = true;
      got = std::move(r);
    });
    ASSERT_TRUE(statetest::LoopbackGame::PumpUntil([&] { return done; }));
    EXPECT_EQ(got != nullptr, c.replied);
    EXPECT_EQ(Names(7), c.names);
    EXPECT_EQ(Events(), c.events);
    // Even the refused pick opens no popup.
    EXPECT_TRUE(popups->panels.empty());
  }
  // The request carried the choice and the position.
  const auto frames = server.Frames();
  ASSERT_FALSE(frames.empty());
  // The last frame belongs to the last case, which is why position 5 is expected below.
  const auto sent = VORN::NetPacket::Decode<RcC2S::sNetSend_RewardChoiceSelect>(frames.back().payload);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->RewardChoiceId, 7);
  EXPECT_EQ(sent->SelectRewardBoxNum, 5);
}

}  // namespace
