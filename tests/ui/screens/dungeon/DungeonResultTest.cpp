// The dungeon's end as the game server plays it to the client: instance
// states, reward-choice pushes and replies through the real network manager,
// and what the result panel shows and sends; the hidden-dungeon notice with
// the effect groups' volume; the exit question and the cut-scene cover.
#include <cmath>

#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/ItemRecords_records.h"
#include "messages/common/RewardRecords_records.h"
#include "shell/EventManager.h"
#include "shell/RichTextEscape.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/cOptionData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cRewardChoiceData.h"
#include "tables/TableManager.h"
#include "tables/gen/cMapBasicTable.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/framework/UINetPushUI.h"
#include "ui/screens/dungeon/DungeonInstanceWindows.h"
#include "ui/screens/dungeon/DungeonResult.h"
#include "ui/screens/dungeon/UIPanel_DungeonReward.h"

namespace screentest {
namespace {

namespace C2S = VORN::NetPacket::C2S;
using VORN::eNetInstanceState;
using VORN::eNetMapDifficulty;
using VORN::eNetResultType;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using BoxState = VORN::UIDungeonRewardChoiceBox::eState;

// CountdownSeconds takes the deadline first and the current time second. Truncation makes 0 cover
// nearly two seconds, from just under one second before the deadline to just under one second
// after it, and -1 first appears a full second late. The result panel's automatic leave waits for
// that -1.
TEST(screens_dungeon_result_rules, CountdownTruncatesTowardZero) {
  const std::pair<float, int32_t> cases[] = {{10.0f, 10}, {0.9f, 0}, {0.0f, 0}, {-0.5f, 0}, {-1.0f, -1}, {-1.5f, -1}};
  for (const auto& [left, shown] : cases) EXPECT_EQ(VORN::CountdownSeconds(100.0f + left, 100.0f), shown) << left;
  // Converting NaN to an integer is undefined in C++, so the rule fixes a definite answer: -1, the
  // same value as a deadline passed by a second.
  EXPECT_EQ(VORN::CountdownSeconds(std::nanf(""), 0.0f), -1) << "a deadline that is not a number leaves";
}

// The slider runs from 0 to 100 and is scaled to 0..1 before the logarithm: 50 gives 20 *
// log10(0.5), about -6.02. The logarithm of 0 has no finite value, so 0 maps to a floor of -80,
// which is also the level the hidden notice sets for silence.
TEST(screens_dungeon_result_rules, SliderDecibelsFollowTwentyLogTen) {
  // Python: 20 * math.log10(v * 0.01).
  const std::pair<int32_t, float> cases[] = {
      {100, 0.0f}, {50, -6.0205999f}, {1, -40.0f}, {25, -12.0411998f}, {0, -80.0f}};
  for (const auto& [v, db] : cases) EXPECT_NEAR(VORN::SliderDecibels(v), db, 1e-4f) << v;
}

// A single box uses the state without a number, two to four boxes add a two-digit suffix, and a
// count outside 1 to 4 gives an empty name, meaning no opening to play.
TEST(screens_dungeon_result_rules, OpeningStateFollowsTheBoxCount) {
  const std::pair<int32_t, const char*> cases[] = {{0, ""}, {1, "Open"}, {2, "Open_02"}, {3, "Open_03"}, {4, "Open_04"}, {5, ""}};
  for (const auto& [n, state] : cases) EXPECT_EQ(VORN::OpenStateFor(n), state) << n;
}

// The member's figure comes first and the team total second, so 1 of 3 is 33.33. The 0 of 0 case
// must be caught before the division, or the row would show NaN.
TEST(screens_dungeon_result_rules, ContributionShareOfZeroIsZero) {
  EXPECT_EQ(VORN::ContributionPercent(0, 0), 0.0f);
  EXPECT_EQ(VORN::ContributionPercent(0, 500), 0.0f);
  EXPECT_FLOAT_EQ(VORN::ContributionPercent(1, 3), 33.333333f);
}

// Tests drive this fixture as a server would: Enter announces the instance, OpenResult puts up the
// panel, and State, OfferStart and Rewards push what follows. Outgoing requests are then read back
// from the net() double.
class screens_dungeon_result : public ScreenBed {
 protected:
  std::string Pack() const override { return "dungeon"; }
  void SetUp() override {
    ScreenBed::SetUp();
    // The player's own name; the pick test expects it on the chosen box and puts it in the finish
    // message as the picker.
    dm->FamilyData().name = "Me";
    // The exit question chooses its leave request by this area type, so its test overrides the
    // value for each case.
    dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_PVE);
    net();
    // As the client's boot does once its window manager stands.
    VORN::RegisterNetPushUI();
  }

  // The info message carries a state of its own, so a test may start directly at CLEAR or
  // START_BOSS without pushing a change first. Calling it again moves the client to another run.
  void Enter(int64_t instance, eNetMapDifficulty difficulty, eNetInstanceState state) {
    C2S::sNetRecv_NtfyInstanceInfoT info;
    info.Idx = instance;
    info.Difficulty = difficulty;
    info.State = state;
    net().Push(uint16_t(Recv::NtfyInstanceInfo), info);
  }
  // A change names no instance; it applies to the one the last Enter announced.
  void State(eNetInstanceState state) {
    C2S::sNetRecv_NtfyInstanceChangeStateT change;
    change.State = state;
    net().Push(uint16_t(Recv::NtfyInstanceChangeState), change);
  }
  // Builds one box holding a single item entry. Offers use item 0 and count 0, and real contents
  // appear only in the finish message.
  static std::shared_ptr<VORN::NetPacket::sNetRewardChoiceBoxInfoT> Box(int32_t number, int64_t item, int64_t count,
                                                                       std::string picker = {}) {
    auto box = std::make_shared<VORN::NetPacket::sNetRewardChoiceBoxInfoT>();
    box->RewardBoxNum = number;
    // Without a picker the name field stays unset, which is how a box that nobody chose is sent.
    if (!picker.empty()) box->ChoiceUserName = picker;
    auto entry = std::make_shared<VORN::NetPacket::sNetRewardItemInfo_simpleT>();
    entry->ItemIdx = item;
    entry->StackCount = count;
    box->ItemList.push_back(entry);
    return box;
  }
  // Box numbers start at 0, and the same numbers come back in picks and in the finish message.
  void OfferStart(int32_t id, int32_t boxes) {
    C2S::sNetRecv_NtfyRewardChoiceStartT start;
    start.RewardChoiceId = id;
    start.RewardBoxCount = boxes;
    // Thirty seconds, longer than any test lets pass while an offer stands, so the choice never
    // ends by running out of time.
    start.LimitMSecond = 30000;
    for (int32_t i = 0; i < boxes; ++i) start.RewardBoxInfoList.push_back(Box(i, 0, 0));
    net().Push(uint16_t(Recv::NtfyRewardChoiceStart), start);
  }
  // Fills only the basic list and keeps the order given. Repeated items stay separate entries,
  // which the scrolling test relies on.
  void Rewards(std::initializer_list<std::pair<int64_t, int64_t>> basic) {
    C2S::sNetRecv_NtfyInstanceRewardInfoT info;
    for (const auto& [item, count] : basic) {
      auto e = std::make_shared<VORN::NetPacket::sNetItemIdxCntT>();
      e->ItemIdx = item;
      e->ItemCnt = count;
      info.Basic.push_back(e);
    }
    net().Push(uint16_t(Recv::NtfyInstanceRewardInfo), info);
  }
  // The result panel as the instance mode opens it at CLEAR.
  VORN::UIPanel_DungeonReward* OpenResult() {
    auto* p = Open<VORN::UIPanel_DungeonReward>();
    // A fatal ASSERT cannot be used in a function that returns a value, so a null panel is only
    // recorded here and each caller decides whether to stop.
    EXPECT_NE(p, nullptr);
    return p;
  }
  // Hidden boxes are skipped, so the length of the result is itself a check: an offer of three
  // boxes yields three values even though the panel has a fourth.
  static std::vector<bool> Clickable(VORN::UIDungeonRewardActRewardGacha& gacha) {
    std::vector<bool> out;
    for (auto& box : gacha._boxes)
      if (Shown(box.Get())) out.push_back(box->_selectBtn->interactable());
    return out;
  }
  // Counts over the whole test, including leaves already taken by Expect, so a second leave reads
  // as 2 and not as 1.
  int LeavesSent() {
    int n = 0;
    for (uint16_t id : net().Sent()) n += id == uint16_t(Send::InstanceLeave);
    return n;
  }
};

// Walks one successful run from end to end: the clear banner, the boxes, the reveal, the summary,
// the countdown's leave with one refusal, and finally the server's move that closes the panel.
TEST_F(screens_dungeon_result, ClearBoxesPicksAndSummaryThenTheAutomaticLeave) {
  // One object plays both the world and its current zone: curZoneWorld returns the spy itself, so
  // a request to make the heroes stand is counted here.
  struct ZoneSpy final : VORN::IStateZoneWorld, VORN::IStateWorld {
    int stands = 0;
    std::span<VORN::IStatePlayerPawn* const> UserPawns() override { return {}; }
    void SetEquipBackCostume(uint64_t) override {}
    void ForceStandUserPawns() override { ++stands; }
    VORN::IStateZoneWorld* curZoneWorld() override { return this; }
    void ClearAutoMoveDestination() override {}
  } zone;
  const VORN::StateServices before = dm->Services();
  VORN::StateServices services = before;
  services.world = &zone;
  dm->SetServices(services);
  // The data manager holds a pointer to the local spy. This guard is declared after the spy and so
  // is destroyed before it, putting the old services back even when an ASSERT leaves the test
  // early.
  struct Restore {
    VORN::DataManager* dm;
    VORN::StateServices services;
    ~Restore() { dm->SetServices(services); }
  } restore{dm, before};
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::START);
  State(eNetInstanceState::CLEAR);
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  EXPECT_EQ(zone.stands, 1) << "the heroes leave their fight and stand";
  VORN::UIEntry_DungeonClear& flow = *p->_Clear;
  EXPECT_TRUE(Shown(&flow));
  EXPECT_FALSE(Shown(p->_hiddenClear.Get()));
  EXPECT_TRUE(Shown(flow._actClear.Get()));
  EXPECT_EQ(Text(flow._actClear->title.Get()), "DUNGEON_1001");
  EXPECT_EQ(flow._actClear->tesc->StringKey(), "UI_DUNGEON_CLEAR");
  EXPECT_FALSE(dm->UserAutoHunting().Value()) << "the result stops auto hunting";

  // The state before the offer: nothing new shows until the offer arrives.
  Advance(2.5f);
  // The state message comes ahead of the offer on purpose: the flow has to hold REWARD back,
  // because without an offer it has no boxes to show.
  State(eNetInstanceState::REWARD);
  VORN::UIDungeonRewardActRewardGacha& gacha = *flow._actRewardGacha;
  EXPECT_FALSE(Shown(&gacha));
  EXPECT_EQ(flow.curState(), eNetInstanceState::CLEAR) << "REWARD without an offer is not taken";
  // No further state message is pushed, so the arrival of the offer alone must bring up the boxes.
  OfferStart(5, 3);
  EXPECT_TRUE(Shown(&gacha));
  EXPECT_EQ(gacha._ani->LastPlayed(0).state, "Open_03");
  // Three boxes use indexes 0 to 2; the fourth is part of the panel and must stay hidden.
  EXPECT_FALSE(Shown(gacha._boxes[3].Get()));
  EXPECT_EQ(Clickable(gacha), (std::vector<bool>{false, false, false})) << "not before the opening ends";
  // Long enough for the opening animation to finish, after which the buttons accept a press.
  Advance(1.2f);
  EXPECT_EQ(Clickable(gacha), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(gacha._boxes[0]->_ani->GetInteger(engine::Animator::StringToHash("State")), int(BoxState::Open));
  State(eNetInstanceState::REWARD);
  // A replayed opening would raise the count to 2.
  EXPECT_EQ(gacha._ani->playCount(), 1) << "the same state twice acts once";

  // The player takes box 2.
  ASSERT_TRUE(Click(gacha._boxes[1]->_selectBtn.Get()));
  // The box at index 1 is the second one for the player; the request carries the zero-based
  // number.
  const auto pick = net().Expect<C2S::sNetSend_RewardChoiceSelectT>(uint16_t(Send::RewardChoiceSelect));
  ASSERT_TRUE(pick);
  EXPECT_EQ(pick->RewardChoiceId, 5);
  EXPECT_EQ(pick->SelectRewardBoxNum, 1);
  EXPECT_EQ(sound->played.size(), 0u);
  C2S::sNetRecv_RewardChoiceSelectT took;
  took.Result = eNetResultType::SUCCESS;
  took.RewardChoiceId = 5;
  took.SelectRewardBoxNum = 1;
  // The reply sets no name, so the label that follows must come from the player's own family data.
  // The lock on the other boxes is checked only after this success.
  net().Reply(uint16_t(Recv::RewardChoiceSelect), took);
  EXPECT_EQ(Text(gacha._boxes[1]->_userName.Get()), "Me");
  EXPECT_EQ(Clickable(gacha), (std::vector<bool>{false, false, false})) << "one pick per player";

  // Another member's pick, with a name that carries rich-text tags.
  C2S::sNetRecv_NtfyRewardChoiceT other;
  other.RewardChoiceId = 5;
  other.SelectRewardBoxNum = 0;
  other.ChoiceUserName = "<color=red>Bo";
  net().Push(uint16_t(Recv::NtfyRewardChoice), other);
  // Names come from other players, so their tags must appear as plain text and not colour the
  // label.
  EXPECT_EQ(Text(gacha._boxes[0]->_userName.Get()), VORN::EscapeRichText("<color=red>Bo"));
  EXPECT_EQ(Text(gacha._boxes[0]->_number.Get()), "0") << "a picker outside the party shows the slot";
  EXPECT_EQ(gacha._boxes[0]->_ani->GetInteger(engine::Animator::StringToHash("State")), int(BoxState::Select));

  // The reveal: every box plays Finish, and the box the player won is kept.
  C2S::sNetRecv_NtfyRewardChoiceFinishT finish;
  finish.RewardChoiceId = 5;
  finish.RewardBoxInfoList.push_back(Box(0, 7002, 1, "<color=red>Bo"));
  finish.RewardBoxInfoList.push_back(Box(1, 7001, 2, "Me"));
  // This box has no picker, yet it must be revealed like the others.
  finish.RewardBoxInfoList.push_back(Box(2, 7002, 3));
  net().Push(uint16_t(Recv::NtfyRewardChoiceFinish), finish);
  EXPECT_EQ(gacha.state, BoxState::Finish);
  EXPECT_FALSE(Shown(gacha._sliderTimer.Get()));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(gacha._boxes[i]->_ani->GetInteger(engine::Animator::StringToHash("State")), int(BoxState::Finish)) << i;
  ASSERT_TRUE(dm->InstanceDungeonData().ResultInstanceData.RewardChoice);
  // This copy has to outlive the offer, because END removes the offer while the summary still
  // shows the chosen item.
  EXPECT_EQ(dm->InstanceDungeonData().ResultInstanceData.RewardChoice->RewardBoxNum, 1);
  // A late pick changes nothing.
  other.SelectRewardBoxNum = 2;
  // The pick names the third box, which nobody took. Acting on it would move that box from Finish
  // back to Select.
  net().Push(uint16_t(Recv::NtfyRewardChoice), other);
  EXPECT_EQ(gacha.state, BoxState::Finish);
  EXPECT_EQ(gacha._boxes[2]->_ani->GetInteger(engine::Animator::StringToHash("State")), int(BoxState::Finish));

  // The summary: three currencies show two, the monster piece is dropped.
  Rewards({{13, 500}, {103, 70}, {101, 9}, {7001, 4}, {7003, 1}, {9999, 1}});
  State(eNetInstanceState::REWARD_VIEW);
  State(eNetInstanceState::END);
  VORN::UIDungeonRewardActReward& summary = *flow._actReward;
  EXPECT_TRUE(Shown(&summary));
  EXPECT_FALSE(Shown(&gacha));
  EXPECT_FALSE(dm->RewardChoiceData().Infos().ContainsKey(5)) << "the offer is dropped at END";
  EXPECT_TRUE(Shown(summary._currencies[0].Get()));
  EXPECT_TRUE(Shown(summary._currencies[1].Get()));
  EXPECT_FALSE(summary._currencies[0]->GetText().empty()) << "the amount reaches the player";
  EXPECT_FALSE(summary._currencies[1]->GetText().empty());
  EXPECT_TRUE(Shown(summary._choiceItem.Get()));
  // Six entries came in and one reaches the list: the currencies have their own two places, and
  // 7003 and 9999 are left out.
  ASSERT_EQ(summary._scroll->ItemSetupArgList().size(), 1u);
  // The fallback of 0 makes a missing or differently typed argument fail the comparison.
  EXPECT_EQ(summary._scroll->ItemSetupArgList()[0][0].GetOr<int64_t>(0), 7001);
  EXPECT_FALSE(summary._scroll->horizontal()) << "six entries do not scroll";
  EXPECT_TRUE(Shown(summary._itemRewardPanel.Get()));
  EXPECT_FALSE(Shown(summary._failPanel.Get()));
  EXPECT_TRUE(Shown(summary._performanceBtn.Get())) << "a boss dungeon shows the contribution";
  // The text helper shows the string key and its argument joined by a bar, here a countdown
  // starting at ten seconds.
  EXPECT_EQ(Text(summary._timer.Get()), "UI_DUNGEON_RESULT_OUT_TIME|10");

  // Ten seconds out, then the leave goes out once, about a second late.
  Advance(10.5f);
  EXPECT_EQ(Text(summary._timer.Get()), "UI_DUNGEON_RESULT_OUT_TIME|0") << "half a second past still reads 0";
  EXPECT_EQ(LeavesSent(), 0);
  // Now 1.5 seconds past the deadline, which truncates to -1 and triggers the leave; the earlier
  // check at 0.5 past still truncated to 0.
  Advance(1.0f);
  ASSERT_TRUE(net().Expect<C2S::sNetSend_InstanceLeaveT>(uint16_t(Send::InstanceLeave)));
  EXPECT_EQ(LeavesSent(), 1);
  // Without a guard on the pending request, the expired countdown would send again during these
  // seconds.
  Advance(3.0f);
  EXPECT_EQ(LeavesSent(), 1) << "one leave while its answer is awaited";

  // A refused leave arms the countdown again instead of leaving the player behind.
  C2S::sNetRecv_InstanceLeaveT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(Recv::InstanceLeave), refused);
  EXPECT_TRUE(summary._countdown.running());
  // Enough for the second leave, so the countdown set after a refusal is shorter than the first
  // one: ten seconds plus the late second would not fit into 6.5.
  Advance(6.5f);
  ASSERT_TRUE(net().Expect<C2S::sNetSend_InstanceLeaveT>(uint16_t(Send::InstanceLeave)));
  C2S::sNetRecv_InstanceLeaveT left;
  left.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(Recv::InstanceLeave), left);
  EXPECT_FALSE(summary._countdown.running());
  // Longer than a full countdown and its extra second, so a timer still running would show up as a
  // third leave.
  Advance(12.0f);
  EXPECT_EQ(LeavesSent(), 2) << "a leave that went through is not sent again";

  // The leave has succeeded, but the panel stays up until the server's move arrives.
  PressBackKey();
  EXPECT_TRUE(IsOpen<VORN::UIPanel_DungeonReward>()) << "Back cannot close the result";
  // The server's move out of the instance closes it.
  C2S::sNetRecv_NtfyMoveServerT move;
  move.MoveType = VORN::eNetMoveServerType::INSTANCE_LEAVE;
  move.TerrainIdx = 10;
  move.Pos = std::make_shared<VORN::NetPacket::sNetPositionT>();
  move.ConnectServerInfo = std::make_shared<VORN::NetPacket::sNetServerInfoT>();
  net().Push(uint16_t(Recv::NtfyMoveServer), move);
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::UIPanel_DungeonReward>());
}

// The button and the countdown share one pending leave: whichever sends first blocks the other
// until the reply comes.
TEST_F(screens_dungeon_result, TheExitSendsOneLeaveAtATimeAndARefusalWhileTheCountdownRanOutArmsItAgain) {
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::CLEAR);
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  Rewards({{7001, 1}});
  State(eNetInstanceState::REWARD_VIEW);
  State(eNetInstanceState::END);
  VORN::UIDungeonRewardActReward& summary = *p->_Clear->_actReward;
  ASSERT_TRUE(Shown(&summary));
  Tick(2);
  ASSERT_TRUE(Click(summary._exitBtn.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_InstanceLeaveT>(uint16_t(Send::InstanceLeave)));
  // The button still takes the press; it is the unanswered request that stops a second message.
  ASSERT_TRUE(Click(summary._exitBtn.Get()));
  Advance(12.0f);
  EXPECT_EQ(LeavesSent(), 1) << "neither a second press nor the countdown sends while the leave is unanswered";
  // The countdown ran out during the wait and sent nothing, so only the coming refusal can start
  // it again.
  EXPECT_FALSE(summary._countdown.running());

  C2S::sNetRecv_InstanceLeaveT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(uint16_t(Recv::InstanceLeave), refused);
  EXPECT_TRUE(summary._countdown.running()) << "the player is not left behind a window without a way out";
  ASSERT_TRUE(Click(summary._exitBtn.Get()));
  ASSERT_TRUE(net().Expect<C2S::sNetSend_InstanceLeaveT>(uint16_t(Send::InstanceLeave)));
  C2S::sNetRecv_InstanceLeaveT left;
  left.Result = eNetResultType::SUCCESS;
  net().Reply(uint16_t(Recv::InstanceLeave), left);
  EXPECT_FALSE(summary._countdown.running());
  Advance(12.0f);
  EXPECT_EQ(LeavesSent(), 2);
}

// The run ends by time without ever reaching CLEAR, and the result message arrives before the
// panel opens, so the panel must read the outcome from the stored instance data.
TEST_F(screens_dungeon_result, AFailedRunShowsTheFailBannerThenAnEmptySummary) {
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::START_BOSS);
  C2S::sNetRecv_NtfyInstanceResultT result;
  result.Result = VORN::eNetInstanceResult::TIME_OVER;
  net().Push(uint16_t(Recv::NtfyInstanceResult), result);
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonClear& flow = *p->_Clear;
  // The four parts have different types, so the list names their common base; otherwise the
  // element type could not be deduced.
  for (engine::Component* act : std::initializer_list<engine::Component*>{
           flow._actClear.Get(), flow._actFail.Get(), flow._actRewardGacha.Get(), flow._actReward.Get()})
    EXPECT_FALSE(Shown(act)) << "nothing shows before END";
  State(eNetInstanceState::END);
  EXPECT_TRUE(Shown(flow._actFail.Get()));
  EXPECT_FALSE(Shown(flow._actReward.Get()));
  // No message is pushed here: the banner gives way to the summary by time alone.
  Advance(2.2f);
  EXPECT_FALSE(Shown(flow._actFail.Get()));
  EXPECT_TRUE(Shown(flow._actReward.Get()));
  // No reward message was sent, so the fail panel takes the place of the item panel.
  EXPECT_TRUE(Shown(flow._actReward->_failPanel.Get())) << "no rewards";
  EXPECT_FALSE(Shown(flow._actReward->_itemRewardPanel.Get()));
  EXPECT_FALSE(Shown(flow._actReward->_choiceItem.Get()));
}

TEST_F(screens_dungeon_result, ScrollingStartsPastSevenEntries) {
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::CLEAR);
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  Rewards({{7001, 1}, {7001, 2}, {7001, 3}, {7001, 4}, {7001, 5}, {7001, 6}, {7001, 7}});
  State(eNetInstanceState::END);
  EXPECT_FALSE(p->_Clear->_actReward->_scroll->horizontal()) << "seven entries";
  // Closes the first panel and lets some frames pass, so that the second half starts from a newly
  // opened one.
  VORN::UIManager::CloseWindow<VORN::UIPanel_DungeonReward>(false);
  Tick(3);
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::CLEAR);
  p = OpenResult();
  Rewards({{7001, 1}, {7001, 2}, {7001, 3}, {7001, 4}, {7001, 5}, {7001, 6}, {7001, 7}, {7003, 1}});
  State(eNetInstanceState::END);
  // The skipped 7003 leaves seven visible items, as many as before, yet the list scrolls: the
  // limit is compared with the entries received, not with those shown.
  EXPECT_TRUE(p->_Clear->_actReward->_scroll->horizontal()) << "eight entries, a skipped one counting";
}

TEST_F(screens_dungeon_result, AnOfferTheModelDropsTakesNoFallbackAndSendsNoPick) {
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::CLEAR);
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  OfferStart(7, 2);
  OfferStart(8, 4);
  // Removed before REWARD arrives, while offer 7 is still in the model, so a lookup that settled
  // for any remaining offer would be caught.
  dm->RewardChoiceData().RemoveInfo(8);
  State(eNetInstanceState::REWARD);
  VORN::UIDungeonRewardActRewardGacha& gacha = *p->_Clear->_actRewardGacha;
  // Offer 8 is the entry's, and it is gone: no box of offer 7 stands in.
  EXPECT_EQ(gacha._ani->LastPlayed(0).state, "");
  for (auto& box : gacha._boxes) EXPECT_FALSE(Shown(box.Get()));
  // Longer than the opening animation, so a box enabled late or a pick sent by itself would have
  // appeared by now.
  Advance(1.5f);
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_result, ContributionShowsEachMembersHeroesPerTab) {
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::CLEAR);
  // The figures as the instance model reckons them at CLEAR.
  auto& result = dm->InstanceDungeonData().ResultInstanceData;
  // Each hero row holds the hero index, then attack, defence and healing.
  result.contributionInfos = {{0, "Me", {{101, 600, 0, 10}, {0, 5, 5, 5}, {102, 0, 300, 30}}},
                              {1, "<b>Bo", {{103, 400, 100, 0}}}};
  // The totals match the rows with a real hero: 600 + 400 attack, 300 + 100 defence, 10 + 30
  // healing. The fives of the hero with index 0 are not counted.
  result.TotalAtk = 1000;
  result.TotalDef = 400;
  result.TotalHeal = 40;
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  State(eNetInstanceState::END);
  VORN::UIEntry_DungeonClear& flow = *p->_Clear;
  ASSERT_TRUE(Click(flow._actReward->_performanceBtn.Get()));
  VORN::UIEntry_DungeonRewardContribution& popup = *flow._popupContribution;
  ASSERT_TRUE(Shown(&popup));
  EXPECT_TRUE(popup._tabs[0]->isOn());
  EXPECT_TRUE(Shown(popup.slotMembers[1].Get()));
  EXPECT_FALSE(Shown(popup.slotMembers[2].Get())) << "two members, two slots";
  VORN::UIDungeonRewardContributionSlot& me = *popup.slotMembers[0];
  EXPECT_EQ(Text(me._number.Get()), "1");
  EXPECT_TRUE(Shown(me.Chars[0].Get()));
  EXPECT_FALSE(Shown(me.Chars[1].Get())) << "a hero of index 0 has no row";
  // Rows keep their position: the third hero stays in the third row and does not move up into the
  // hidden one.
  EXPECT_TRUE(Shown(me.Chars[2].Get()));
  EXPECT_EQ(Text(me.Chars[0]->_value[0].Get()), "600");
  // 600 of 1000. The leading space is a fixed part of the text and not padding, as the shorter
  // 0.00% has one too.
  EXPECT_EQ(Text(me.Chars[0]->_persent.Get()), " 60.00%");
  EXPECT_EQ(Text(me.Chars[2]->_persent.Get()), " 0.00%");
  EXPECT_EQ(Text(popup.slotMembers[1]->_userName.Get()), VORN::EscapeRichText("<b>Bo"));

  ASSERT_TRUE(Click(popup._tabs[1].Get()));
  EXPECT_EQ(Text(me.Chars[2]->_value[1].Get()), "300");
  // 300 of the 400 total defence; the second tab switches both the figure and the total it is
  // measured against.
  EXPECT_EQ(Text(me.Chars[2]->_persent.Get()), " 75.00%");
  EXPECT_TRUE(Shown(me.Chars[2]->_bars[1].Get()));
  EXPECT_FALSE(Shown(me.Chars[2]->_bars[0].Get())) << "one bar per tab";
  ASSERT_TRUE(Click(popup._closeBtn.Get()));
  EXPECT_FALSE(Shown(&popup));
}

TEST_F(screens_dungeon_result, TheHiddenNoticeSilencesEffectsUntilClosed) {
  struct MixerSpy final : VORN::IStateSound {
    // Keeps the last level set for each mixer parameter; a missing key means the parameter was
    // never touched.
    std::map<std::string, float> mixer;
    void PlaySE(std::string_view, bool) override {}
    void SetMute(VORN::eStateAudioSource, bool) override {}
    void SetMixerFloat(std::string_view parameter, float db) override { mixer[std::string(parameter)] = db; }
  } spy;
  auto services = dm->Services();
  services.sound = &spy;
  dm->SetServices(services);
  // Battle effects are muted and the effect slider stands at 50, so the notice has one group to
  // leave alone and one to silence and later restore.
  dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::SOUND, int32_t(VORN::eOptionSoundMute::SOUND_MUTE_BATTLE_SE));
  dm->OptionData().SetSliderOptionValue(VORN::eOptionSoundSlider::SOUND_SLIDER_SE, 50);

  // The same panel opens with the notice in place of the usual flow for this dungeon, and there is
  // no box choice or summary.
  Enter(1003, eNetMapDifficulty::EASY, eNetInstanceState::CLEAR);
  VORN::UIPanel_DungeonReward* p = OpenResult();
  ASSERT_TRUE(p);
  VORN::UIEntry_DungeonHiddenClear& notice = *p->_hiddenClear;
  EXPECT_TRUE(Shown(&notice));
  EXPECT_FALSE(Shown(p->_Clear.Get()));
  EXPECT_EQ(Text(notice._title.Get()), "UI_HIDDEN_DUNGEON_TITLE|QUEST_501");
  EXPECT_TRUE(Shown(notice._clear.Get()));
  EXPECT_FALSE(Shown(notice._fail.Get()));
  EXPECT_EQ(Text(notice._timer.Get()), "UI_DUNGEON_RESULT_OUT_TIME|10");
  Advance(1.0f);
  // The first second uses one string key and the later ones another, so a refresh that changed
  // only the number would fail here.
  EXPECT_EQ(Text(notice._timer.Get()), "UI_HIDDEN_DUNGEON_CLEAR|9") << "the following texts";
  EXPECT_EQ(spy.mixer.at("seVolume"), -80.0f);
  EXPECT_EQ(spy.mixer.count("seBattleVolume"), 0u) << "a muted group is left alone";

  VORN::UIManager::CloseWindow<VORN::UIPanel_DungeonReward>(false);
  Tick(3);
  // Closing brings back the level of slider 50, about -6.02 decibels, computed from the option and
  // not a plain 0.
  EXPECT_NEAR(spy.mixer.at("seVolume"), 20.0f * std::log10(0.5f), 1e-4f);
  EXPECT_EQ(spy.mixer.count("seBattleVolume"), 0u);
  // Past the ten-second countdown and its extra second, so a timer that survived the closing would
  // have sent a leave.
  Advance(12.0f);
  EXPECT_EQ(LeavesSent(), 0) << "a closed notice leaves nothing running";
  // The mixer spy is a local object, so the data manager has to let go of it before the test ends.
  dm->SetServices({});
}

// --- The exit question and the cut-scene cover ---------------------------------------

class screens_dungeon_instance_windows : public screens_dungeon_result {};

TEST_F(screens_dungeon_instance_windows, LeaveSendsTheRequestOfTheAreaAndKeepsTheQuestionOnRefusal) {
  EventSpy<VORN::cInstanceChangeStateEvent> states(VORN::eEventType::INSTANCE_CHANGE_STATE);
  // Each leave with its request and reply records.
  const auto leave = [&](VORN::eNetAreaType area, eNetResultType answer) {
    if (area == VORN::eNetAreaType::ZONE_LIMIT) {
      ASSERT_TRUE(net().Expect<C2S::sNetSend_MapLimitLeaveT>(uint16_t(Send::MapLimitLeave)));
      C2S::sNetRecv_MapLimitLeaveT reply;
      reply.Result = answer;
      net().Reply(uint16_t(Recv::MapLimitLeave), reply);
    } else {
      ASSERT_TRUE(net().Expect<C2S::sNetSend_InstanceLeaveT>(uint16_t(Send::InstanceLeave)));
      C2S::sNetRecv_InstanceLeaveT reply;
      reply.Result = answer;
      net().Reply(uint16_t(Recv::InstanceLeave), reply);
    }
  };
  for (const VORN::eNetAreaType area : {VORN::eNetAreaType::ZONE_LIMIT, VORN::eNetAreaType::INSTANCE_PVE}) {
    dm->SetCurMapAreaType(area);
    auto* exit = Open<VORN::UIPopup_DungeonExit>();
    ASSERT_TRUE(exit);
    // The spy collects across both rounds, so it is emptied to count this area's events alone.
    states.seen.clear();
      ASSERT_TRUE(Click(exit->_btnAnswers[1].Get()));
    leave(area, eNetResultType::FAIL);
    EXPECT_TRUE(IsOpen<VORN::UIPopup_DungeonExit>()) << "a refusal keeps the question";
    // The second press must send a new request, so the refusal has to clear the pending one.
    ASSERT_TRUE(Click(exit->_btnAnswers[1].Get()));
    leave(area, eNetResultType::SUCCESS);
    Tick(3);
    EXPECT_FALSE(IsOpen<VORN::UIPopup_DungeonExit>());
    const bool instance = area == VORN::eNetAreaType::INSTANCE_PVE;
    // One event for the instance although two replies came, so the refused one announces nothing.
    ASSERT_EQ(states.seen.size(), instance ? 1u : 0u) << "only the instance leave announces END";
    if (instance) { EXPECT_EQ(states.seen[0].state, eNetInstanceState::END); }
  }
  auto* exit = Open<VORN::UIPopup_DungeonExit>();
  ASSERT_TRUE(Click(exit->_btnClose.Get()));
  Tick(3);
  EXPECT_FALSE(IsOpen<VORN::UIPopup_DungeonExit>());
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_instance_windows, TheQuestionNamesTheLastCityOrTheOutlawsOwnAndThePreviousMap) {
  // City 100, the limit zone 500, then the instance 600, as the map entries
  // record them.
  for (const int64_t map : {100, 500, 600}) {
    std::shared_ptr<VORN::tbl::cMapBasicTable_Record> record;
    ASSERT_TRUE(VORN::TableManager::mapBasicTable()->TryGetRecord(VORN::tbl::cMapBasicTable_Key(map), record));
    // The order of these calls matters: the last map recorded becomes the current one and the one
    // before it the previous one.
    dm->UpdateMapInfos(*record);
  }
  auto* exit = Open<VORN::UIPopup_DungeonExit>();
  ASSERT_TRUE(exit);
  EXPECT_EQ(Text(exit->_txtContents1.Get()), "MAP_100");
  // The map before the instance, not the instance 600 itself.
  EXPECT_EQ(Text(exit->_txtContents2.Get()), "MAP_500");
  ASSERT_TRUE(Click(exit->_btnClose.Get()));
  Tick(3);

  C2S::sNetRecv_NtfyUpdateBaronStateT outlaw;
  // The state is sent for the player's own id; the question must change because of this player
  // being an outlaw.
  outlaw.UserUid = dm->FamilyUid();
  outlaw.BaronStateType = VORN::eNetBaronStateType::BARON;
  net().Push(uint16_t(Recv::NtfyUpdateBaronState), outlaw);
  exit = Open<VORN::UIPopup_DungeonExit>();
  ASSERT_TRUE(exit);
  EXPECT_EQ(Text(exit->_txtContents1.Get()), "MAP_200") << "an outlaw is told of the outlaws' city";
  // The displayed city and the requested one are kept apart: the text changes to 200 while the
  // index stays at 100.
  EXPECT_EQ(exit->_cityMapIndex, 100) << "while the request still names the last city";
  net().ExpectNothingMore();
}

TEST_F(screens_dungeon_instance_windows, SkipVotesOncePerInstanceAndTheCardNeedsAMonsterKill) {
  Enter(1001, eNetMapDifficulty::NORMAL, eNetInstanceState::WAIT);
  auto* cover = Open<VORN::UIPanel_DungeonCutScene>();
  ASSERT_TRUE(cover);
  ASSERT_TRUE(Click(cover->_btnSkip.Get()));
  // The early press must not use up the vote either, since the same button has to work after
  // START.
  EXPECT_TRUE(Shown(cover->_btnSkip.Get())) << "no vote before the instance starts";
  net().ExpectNothingMore();

  State(eNetInstanceState::START);
  C2S::sNetRecv_NtfyInstanceSkipCutSceneT count;
  count.SkipCount = 1;
  count.MaxCount = 3;
  // Another member's vote arrives before the player's own, so the label must be kept current while
  // it is hidden.
  net().Push(uint16_t(Recv::NtfyInstanceSkipCutScene), count);
  EXPECT_FALSE(Shown(cover->_txtSkipCount.Get()));
  EXPECT_EQ(Text(cover->_txtSkipCount.Get()), "SKIP 1/3") << "counted while hidden";
  ASSERT_TRUE(Click(cover->_btnSkip.Get()));
  net().Expect<C2S::sNetSend_NtfyInstanceSkipCutSceneT>(uint16_t(Send::NtfyInstanceSkipCutScene));
  // The vote swaps the button for the counter.
  EXPECT_FALSE(Shown(cover->_btnSkip.Get()));
  EXPECT_TRUE(Shown(cover->_txtSkipCount.Get()));

  // Opened again in the same instance: the button shows, but no second vote goes out.
  cover = Open<VORN::UIPanel_DungeonCutScene>();
  EXPECT_TRUE(Shown(cover->_btnSkip.Get()));
  EXPECT_EQ(Text(cover->_txtSkipCount.Get()), "");
  // The vote is remembered for the instance and not by the window, so a reopened cover with a
  // fresh button still sends nothing.
  ASSERT_TRUE(Click(cover->_btnSkip.Get()));
  net().ExpectNothingMore();

  VORN::EventManager::inst()->OnInstanceCutSceneTrigger(VORN::eCutSceneTriggerType::SHOW_BOSS_INFO);
  EXPECT_TRUE(Shown(cover->_goBossInfo.Get()));
  EXPECT_EQ(Text(cover->_txtDungeonName.Get()), "DUNGEON_1001");
  VORN::EventManager::inst()->OnInstanceCutSceneTrigger(VORN::eCutSceneTriggerType::HIDE_BOSS_INFO);
  EXPECT_FALSE(Shown(cover->_goBossInfo.Get()));

  // The cover stays open while the instance changes, and the card was hidden just before, so a
  // card showing after the next trigger could not be left over from dungeon 1001.
  Enter(1003, eNetMapDifficulty::EASY, eNetInstanceState::START);
  VORN::EventManager::inst()->OnInstanceCutSceneTrigger(VORN::eCutSceneTriggerType::SHOW_BOSS_INFO);
  EXPECT_FALSE(Shown(cover->_goBossInfo.Get())) << "a dungeon cleared otherwise than by a kill shows no card";
}

}  // namespace
}  // namespace screentest
