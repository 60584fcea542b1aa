// The push handlers with logic of their own, on recording fakes of the
// client state and the windows.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/FieldReaders.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

class RecordingState : public INetPushState {
 public:
  std::vector<std::string> calls;
  int32_t channelServerId = 0;
  bool runGame = true;
  std::vector<std::pair<int32_t, int32_t>> options;  // (category, bit) set
  std::optional<TicketState> ticket;
  std::vector<std::pair<uint64_t, HotTimeBuff>> buffs;
  int64_t map = 0;

  void SetupNtfyPkt_UpdateHp(const sNetUpdateHpInfoT& i) override { calls.push_back("hp " + std::to_string(i.ActorId)); }
  void SetupNtfyPkt_Move(const MoveValues& m) override { calls.push_back("move " + std::to_string(m.ActorId)); }
  void SetupNtfyPkt_Disappear(int32_t id, std::shared_ptr<sNetCastingSkillInfoT>, bool, bool) override {
    calls.push_back("disappear " + std::to_string(id));
  }
  int32_t ConnectedChannelServerId() const override { return channelServerId; }
  void SetIsNotUseSaveMode(bool v) override { calls.push_back(std::string("notUseSaveMode ") + (v ? "1" : "0")); }
  bool CheckRunGame() const override { return runGame; }
  bool CheckHaveOptionSetting(int32_t category, int32_t bit) const override {
    for (const auto& o : options) {
      if (o.first == category && o.second == bit) return true;
    }
    return false;
  }
  std::optional<TicketState> ArenaFreeTicket() const override { return ticket; }
  void ApplyNonInvenItem(int64_t idx, int64_t count, int64_t at) override {
    calls.push_back("ticket " + std::to_string(idx) + " " + std::to_string(count) + " " + std::to_string(at));
  }
  void SetArenaFesoCount(int32_t n) override { calls.push_back("feso " + std::to_string(n)); }
  int64_t CurMapIndex() const override { return map; }
  std::vector<std::pair<uint64_t, HotTimeBuff>> MonsterTimeBuffs() const override { return buffs; }
  void RemoveMonsterTimeBuff(uint64_t uid) override { calls.push_back("removeBuff " + std::to_string(uid)); }
  void SetMonsterTimeBuff(uint64_t uid, HotTimeBuff b) override {
    calls.push_back("setBuff " + std::to_string(uid) + " " + b.StrKey + " " + std::to_string(b.AbilityList.size()));
  }
};

class RecordingUi : public INetPushUI {
 public:
  std::vector<std::string> calls;
  bool savingModeOpen = false;
  std::function<void()> onTopClose;
  std::vector<std::pair<float, std::function<void()>>> delayed;
  std::deque<std::function<void()>> queued;
  int quits = 0;

  bool IsOpen(ePushWindow w) const override { return w == ePushWindow::UIPanel_SavingMode && savingModeOpen; }
  void Close(ePushWindow w) override { calls.push_back("close " + std::to_string(static_cast<int>(w))); }
  void CloseAllTutorials() override { calls.push_back("closeTutorials"); }
  void OpenTopCommon(const std::string& title, const std::string& text, const std::string& button,
                     std::function<void()> onClose) override {
    calls.push_back("top " + title + "|" + text + "|" + button);
    onTopClose = std::move(onClose);
  }
  void OpenPopupCheck(const std::string& key) override { calls.push_back("check " + key); }
  void OpenErrorMsg(eNetResultType r) override { calls.push_back("error " + std::to_string(static_cast<int>(r))); }
  void OpenNoticeMessage(const std::string& text, eNetIngameMsgType k) override {
    calls.push_back("notice " + std::to_string(static_cast<int>(k)) + " " + text);
  }
  void OpenGetEpicMessage(const std::string& text, eNetIngameMsgType) override { calls.push_back("epic " + text); }
  void ReconnectMoveMap(int64_t terrain, const sNetPositionT&, uint32_t, const sNetServerInfoT&) override {
    calls.push_back("moveMap " + std::to_string(terrain));
  }
  void QuitPlayer() override { ++quits; }
  void DelayCall(float seconds, std::function<void()> fn) override { delayed.emplace_back(seconds, std::move(fn)); }
  float UserKickWaitTime() const override { return 7.0f; }
  void QueueMainThread(std::function<void()> fn) override { queued.push_back(std::move(fn)); }
  // One queued action, as one frame of the main-thread queue runs it.
  bool RunOne() {
    if (queued.empty()) return false;
    auto fn = std::move(queued.front());
    queued.pop_front();
    fn();
    return true;
  }
};

class PushHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    NetworkManager::ResetInstance();
    Arvelin::NetLog::SetErrorSink({});
    nm = &NetworkManager::inst();
    nm->SetServices({&fakeUi, &fakeUi, nullptr});
    nm->SetPushServices({&state, &ui, {}});
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
  }
  void TearDown() override {
    NetworkManager::ResetInstance();
    engine::Engine::Reset();
  }
  nettest::FakeUi fakeUi;
  RecordingState state;
  RecordingUi ui;
  NetworkManager* nm = nullptr;
};

std::shared_ptr<sNetPacketInfoT> Entry(eNetPacketInfoType kind) {
  auto e = std::make_shared<sNetPacketInfoT>();
  e->RecvPid = kind;
  return e;
}

TEST_F(PushHandlersTest, PacketInfoAppliesItsEntriesInListOrderAndSkipsKindZeroAndMovesWithoutPos) {
  auto pkt = std::make_shared<sNetRecv_NtfyPacketInfoT>();
  auto hp = Entry(eNetPacketInfoType::UPDATE_HP);
  hp->UpdateHp = std::make_shared<sNetUpdateHpInfoT>();
  hp->UpdateHp->ActorId = 5;
  auto none = Entry(eNetPacketInfoType::NONE);
  none->UpdateHp = hp->UpdateHp;  // a kind-0 entry changes nothing, whatever it holds
  auto move = Entry(eNetPacketInfoType::MOVE);
  move->Move = std::make_shared<sNetMoveInfoT>();
  move->Move->ActorId = 5;
  move->Move->Pos = std::make_shared<sNetPositionT>();
  auto noPos = Entry(eNetPacketInfoType::MOVE);
  noPos->Move = std::make_shared<sNetMoveInfoT>();
  noPos->Move->ActorId = 6;
  auto gone = Entry(eNetPacketInfoType::DISAPPEAR);
  gone->Disappear = std::make_shared<sNetDisappearInfoT>();
  gone->Disappear->ActorId = 5;
  pkt->List = {hp, none, move, noPos, gone};
  nm->OnNtfyPacketInfo(pkt);
  EXPECT_EQ(state.calls, (std::vector<std::string>{"hp 5", "move 5", "disappear 5"}));
}

TEST_F(PushHandlersTest, SkillCooltimeListStartsTheHeroSkillSubKeyInSeconds) {
  auto pkt = std::make_shared<sNetRecv_NtfySkillcooltimeListT>();
  auto e = std::make_shared<sNetSkillCooltimeInfoT>();
  e->CharUid = 5001;
  e->SkillIdx = 30010;
  e->RemainTime = 2500;
  pkt->List = {e};
  nm->OnNtfySkillcooltimeList(pkt);
  const auto c = CooltimeManager::GetCooltime(eCooltimeType::USE_SKILL, std::string("5001_30010"));
  EXPECT_FLOAT_EQ(c._endTime - c._startTime, 2.5f);
}

TEST_F(PushHandlersTest, PartyInvitationsAreRaisedOnlyWithInviteOnAndNeitherOffNorFriendsOnly) {
  struct Case {
    std::vector<int32_t> bits;
    bool raised;
  };
  const Case cases[] = {
      {{0x40000}, true},
      {{}, false},
      {{0x40000, 0x20000}, false},
      {{0x40000, 0x10000}, false},
  };
  for (const auto& c : cases) {
    state.options.clear();
    for (int32_t b : c.bits) state.options.emplace_back(0, b);
    // An option of another category does not count.
    state.options.emplace_back(6, 0x40000);
    int raised = 0;
    auto sub = EventManager::OnEventAsObservable(eEventType::PARTY_INVITE)
                   .Subscribe([&](const std::shared_ptr<cEventBase>&) { ++raised; });
    auto pkt = std::make_shared<sNetRecv_NtfyPartyInviteT>();
    pkt->PartyId = 9;
    pkt->InviteFamilyName = "Vale";
    nm->OnNtfyPartyInvite(pkt);
    sub.Dispose();
    EXPECT_EQ(raised, c.raised ? 1 : 0) << c.bits.size();
  }
}

TEST_F(PushHandlersTest, UserKickTextsByReasonAndContents) {
  struct Case {
    int reason;
    std::string contents;
    std::string text;
  };
  const Case cases[] = {
      {12, "", "ERRMSG_MAP_MOVING_FAIL (3)"},
      {10, "", "ERRMSG_DUPLICATE_LOGIN"},
      {11, "", "MSG_BLOCK_DISCONNECT"},
      {15, "", "MSG_INSPECTION_DISCONNECT"},
      {0, "", "ERRMSG_UNKNOW_DISCONNECT"},
      {999, "", "ERRMSG_UNKNOW_DISCONNECT"},
      {10, "server going down", "\nserver going down"},
  };
  state.channelServerId = 3;
  for (const auto& c : cases) {
    ui.calls.clear();
    auto pkt = std::make_shared<sNetRecv_NtfyUserKickT>();
    pkt->Reason = static_cast<eNetUserDisconnectReason>(c.reason);
    if (!c.contents.empty()) pkt->Contents = c.contents;
    nm->OnNtfyUserKick(pkt);
    ASSERT_FALSE(ui.calls.empty());
    EXPECT_EQ(ui.calls.back(), "top UI_POPUP_NOTIFICATION_TOP|" + c.text + "|UI_BTN_STRING_OK") << c.reason;
  }
}

TEST_F(PushHandlersTest, UserKickClosesSavingModeAndQuitsAfterTheWaitEvenWithTheWindowOpen) {
  ui.savingModeOpen = true;
  auto pkt = std::make_shared<sNetRecv_NtfyUserKickT>();
  pkt->Reason = eNetUserDisconnectReason::KICK;
  nm->OnNtfyUserKick(pkt);
  EXPECT_EQ(ui.calls.front(), "close " + std::to_string(static_cast<int>(ePushWindow::UIPanel_SavingMode)));
  EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "closeTutorials"), ui.calls.end());
  EXPECT_EQ(state.calls, std::vector<std::string>{"notUseSaveMode 1"});
  ASSERT_EQ(ui.delayed.size(), 1u);
  EXPECT_FLOAT_EQ(ui.delayed[0].first, 7.0f);
  EXPECT_EQ(ui.quits, 0);
  ui.delayed[0].second();  // the window was never closed
  EXPECT_EQ(ui.quits, 1);
  ui.onTopClose();
  EXPECT_EQ(ui.quits, 2);
}

TEST_F(PushHandlersTest, MoveServerWithoutServerReturnsToTheStartSceneOnceAndWithBothMovesTheMap) {
  auto pkt = std::make_shared<sNetRecv_NtfyMoveServerT>();
  pkt->Pos = std::make_shared<sNetPositionT>();
  nm->OnNtfyMoveServer(pkt);
  EXPECT_EQ(fakeUi.Count("StartScene"), 1u);
  EXPECT_TRUE(ui.calls.empty());

  auto leave = std::make_shared<sNetRecv_NtfyMoveServerT>();
  leave->MoveType = eNetMoveServerType::INSTANCE_LEAVE;
  leave->TerrainIdx = 4101;
  leave->Pos = std::make_shared<sNetPositionT>();
  leave->ConnectServerInfo = std::make_shared<sNetServerInfoT>();
  nm->OnNtfyMoveServer(leave);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "close " + std::to_string(static_cast<int>(ePushWindow::UIPanel_DungeonReward)),
                          "moveMap 4101"}));
  EXPECT_EQ(fakeUi.Count("StartScene"), 1u);
}

TEST_F(PushHandlersTest, MapLeaveReasonOpensTheAutoReturnNoticeOnlyForTheTimeLimit) {
  auto pkt = std::make_shared<sNetRecv_NtfyMapLeaveReasonT>();
  pkt->Reason = static_cast<eNetMapLeaveReason>(0);
  nm->OnNtfyMapLeaveReason(pkt);
  EXPECT_TRUE(ui.calls.empty());
  pkt->Reason = eNetMapLeaveReason::MAP_LIMIT_TIMEOUT;
  nm->OnNtfyMapLeaveReason(pkt);
  EXPECT_EQ(ui.calls, std::vector<std::string>{"check UI_POPUP_AUTO_RETURN_HOME_TEXT"});
}

TEST_F(PushHandlersTest, ArenaTicketCorrectionKeepsTheNextChargeTime) {
  state.ticket = INetPushState::TicketState{70001, 1, 1800};
  auto pkt = std::make_shared<sNetRecv_NtfyArenaBattleErrorT>();
  pkt->ArenaTicketCnt = 4;
  pkt->DailyFesoCnt = 2;
  const int64_t before = runtime::DateTime::UtcNow().ToUnixSeconds();
  nm->OnNtfyArenaBattleError(pkt);
  const int64_t after = runtime::DateTime::UtcNow().ToUnixSeconds();
  ASSERT_EQ(state.calls.size(), 2u);
  const std::string prefix = "ticket 70001 4 ";
  ASSERT_EQ(state.calls[0].rfind(prefix, 0), 0u);
  const int64_t at = std::stoll(state.calls[0].substr(prefix.size()));
  EXPECT_GE(at, before + 1800);
  EXPECT_LE(at, after + 1800);
  EXPECT_EQ(state.calls[1], "feso 2");
}

TEST_F(PushHandlersTest, MonsterDropUidZeroRemovesTheCurrentMapsBuffAndRaisesNothing) {
  state.map = 21;
  HotTimeBuff other, here;
  other.TerrainList = {20};
  here.TerrainList = {21};
  state.buffs = {{7, other}, {9, here}, {11, here}};
  auto pkt = std::make_shared<sNetRecv_NtfyEventMonsterDropT>();
  pkt->Data = std::make_shared<sNetEventMonsterDropInfoT>();
  nm->OnNtfyEventMonsterDrop(pkt);
  EXPECT_EQ(state.calls, std::vector<std::string>{"removeBuff 9"});

  // No buff on the map: stored under 0 like a new one.
  state.calls.clear();
  state.buffs = {{7, other}};
  pkt->Data->NameKey = "EVT";
  pkt->Data->AddDropRate = 5;
  pkt->Data->SpawnTickMax = 2999;
  nm->OnNtfyEventMonsterDrop(pkt);
  EXPECT_EQ(state.calls, std::vector<std::string>{"setBuff 0 EVT 2"});

  // Without data: the failure message and nothing else.
  state.calls.clear();
  nm->OnNtfyEventMonsterDrop(std::make_shared<sNetRecv_NtfyEventMonsterDropT>());
  EXPECT_TRUE(state.calls.empty());
  EXPECT_EQ(ui.calls.back(), "error 1");
}

TEST_F(PushHandlersTest, NoticesQueueOneActionPerNoticeAndRunOnSuccessiveFrames) {
  nm->OnNtfyNotice(0, "first");
  nm->OnNtfyNotice(1, "second");
  nm->OnNtfyNotice(5, "sold");  // nothing but the log line
  ASSERT_EQ(ui.queued.size(), 2u);
  EXPECT_TRUE(ui.calls.empty());
  ui.RunOne();
  EXPECT_TRUE(ui.calls.empty());  // a normal notice is a chat line only
  ui.RunOne();
  EXPECT_EQ(ui.calls, std::vector<std::string>{"notice 1 second"});

  state.runGame = false;
  nm->OnNtfyNotice(2, "before the field");
  EXPECT_TRUE(ui.queued.empty());
}

TEST_F(PushHandlersTest, EpicNoticesNeedTheOptionABracketAndWholeJson) {
  // Without the option nothing is read.
  nm->OnNtfyNotice(3, R"([{"i":"1","n":"a"}])");
  EXPECT_TRUE(ui.queued.empty());
  state.options.emplace_back(6, 0x100000);
  for (const char* text : {R"( [{"i":"1","n":"a"}])", R"([{"i":"1","n":"a"})", "", "[1,"}) {
    nm->OnNtfyNotice(3, text);
    EXPECT_TRUE(ui.queued.empty()) << text;
  }
  // Items missing from the item table are skipped; nothing escapes.
  nm->OnNtfyNotice(3, R"([{"i":"1","n":"<b>a"},{"i":"x","n":"b"}])");
  nm->OnNtfyNotice(4, R"([{"i":"1","n":"a"}])");
  EXPECT_TRUE(ui.queued.empty());
}

}  // namespace
