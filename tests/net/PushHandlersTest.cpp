// The push handlers with logic of their own, on recording fakes of the
// client state and the windows.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Channel_records.h"
#include "messages/c2s/Event_records.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2s/FieldReaders.h"
#include "messages/common/Codec.h"
#include "net/tcp/NetLog.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/DateTime.h"
#include "shell/CooltimeManager.h"
#include "shell/EventManager.h"
#include "engine/TextAsset.h"
#include "messages/c2s/Collection_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/c2s/Shop_records.h"
#include "tables/TableManager.h"
#include "tables/gen/cCashshopTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cRandomboxTable.h"
#include "tables/gen/cShopBasicTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/net/NetTestSupport.h"

namespace {

using namespace VORN;
using namespace VORN::NetPacket;
using namespace VORN::NetPacket::C2S;

// Calls that change something are written into one vector as short strings, so a test can compare
// the exact order across different methods. The queries answer from the public fields, which a
// test fills before it runs a handler, and they leave no entry in calls.
class RecordingState : public INetPushState {
 public:
  std::vector<std::string> calls;
  // Ends up in brackets in the kick text for a failed map move, so the 3 set by the kick test
  // shows as "ERRMSG_MAP_MOVING_FAIL (3)".
  int32_t channelServerId = 0;
  bool runGame = true;
  std::vector<std::pair<int32_t, int32_t>> options;  // (category, bit) set
  std::optional<TicketState> ticket;
  std::vector<std::pair<uint64_t, HotTimeBuff>> buffs;
  int64_t map = 0;

  void SetupNtfyPkt_UpdateHp(const sNetUpdateHpInfoT& i) override { calls.push_back("hp " + std::to_string(i.ActorId)); }
  void SetupNtfyPkt_Move(const MoveValues& m) override { calls.push_back("move " + std::to_string(m.ActorId)); }
  void SetupNtfyPkt_UpdateSp(const sNetUpdateSpInfoT& i) override { calls.push_back("sp " + std::to_string(i.ActorId)); }
  void SetupNtfyPkt_UpdateBuff(const sNetUpdateBuffInfoT& i) override {
    calls.push_back("buff " + std::to_string(i.ActorId));
  }
  void SetupNtfy_SummonSuicide(const sNetSummonSuicideInfoT& i) override {
    calls.push_back("suicide " + std::to_string(i.ActorId));
  }
  void RecvPkt_NtfyCastingSkill(const sNetCastingSkillInfoT& i) override {
    calls.push_back("casting " + std::to_string(i.CastActorId));
  }
  void RecvPkt_NtfyCastSkill(const sNetCastSkillInfoT& i) override {
    calls.push_back("cast " + std::to_string(i.CastActorId));
  }
  void SetupNtfyPkt_Disappear(int32_t id, std::shared_ptr<sNetCastingSkillInfoT>, bool, bool) override {
    calls.push_back("disappear " + std::to_string(id));
  }
  int32_t ConnectedChannelServerId() const override { return channelServerId; }
  void SetIsNotUseSaveMode(bool v) override { calls.push_back(std::string("notUseSaveMode ") + (v ? "1" : "0")); }
  bool CheckRunGame() const override { return runGame; }
  // The pair must match exactly and the bit is not used as a mask. A test that wants two bits on
  // has to push two entries: a single entry of 0x60000 would answer neither 0x40000 nor 0x20000.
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
  // A missing key means the pet is not owned, which OwnedPetCount reports as nullopt. That is a
  // different answer from an entry holding 0.
  std::map<int64_t, int32_t> ownedPets;
  // PetFixationSequences hands these back for whichever pet is asked about, so a test sets them
  // for the one pet of its current case.
  std::vector<int32_t> fixations;
  // Keyed by (grow type, grow index). Values stay between pushes within one test, which is how a
  // repeated push can be seen to reach nothing new.
  std::map<std::pair<int32_t, int64_t>, int32_t> growValues;
  std::map<std::pair<int64_t, int64_t>, uint8_t> monsterLevels;
  std::optional<int32_t> OwnedPetCount(int64_t idx) const override {
    auto it = ownedPets.find(idx);
    return it == ownedPets.end() ? std::nullopt : std::optional<int32_t>(it->second);
  }
  std::vector<int32_t> PetFixationSequences(int64_t) const override { return fixations; }
  void AddPetFixation(const sNetPetConfirmInfoT& i) override { calls.push_back("fixation " + std::to_string(i.Seq)); }
  void ModifyPetData(bool add, int64_t idx, int32_t n) override {
    calls.push_back(std::string(add ? "add " : "remove ") + std::to_string(idx) + " " + std::to_string(n));
  }
  // Reading through operator[] stores a 0 for a key not seen before, so a hero starts at 0 without
  // any setup. This is also why the method cannot be const.
  int32_t HeroGrowValue(int32_t type, int64_t index) override { return growValues[{type, index}]; }
  void SetHeroGrowValue(int32_t type, int64_t index, int32_t v) override { growValues[{type, index}] = v; }
  void SetHeroTotalStat() override { calls.push_back("heroStat"); }
  void ShowRunMainPanelMenuAlarm(ePushMenuAlarm m) override { calls.push_back("alarm " + std::to_string(static_cast<int>(m))); }
  void AddRegistItemData(int64_t idx, int32_t slots) override {
    calls.push_back("slots " + std::to_string(idx) + " " + std::to_string(slots));
  }
  void SetRegistItemSlot(int64_t c, int32_t slot) override {
    calls.push_back("slot " + std::to_string(c) + " " + std::to_string(slot));
  }
  // try_emplace leaves a level that is already stored alone. Plain assignment here would put a
  // known item back to 0 whenever its collection is ensured again.
  void EnsureMonsterCollection(int64_t c, const std::vector<int64_t>& items) override {
    for (int64_t i : items) monsterLevels.try_emplace({c, i}, 0);
  }
  void SetMonsterCollectionLevel(int64_t c, int64_t item, uint8_t level) override { monsterLevels[{c, item}] = level; }
  // Visits the entries in map order, by collection and then by item, whatever order they were
  // stored in.
  void ForEachMonsterCollectionLevel(const std::function<void(int64_t, int64_t, uint8_t)>& fn) const override {
    for (const auto& [k, v] : monsterLevels) fn(k.first, k.second, v);
  }
  // Gives the step back unchanged with a fixed 6 beside it. The 6 differs from the bought count of
  // 1, so "limit 1 6" in the shop test proves that the handler took its number from this result
  // and not from the packet.
  std::pair<int16_t, int64_t> AddStepUpStepList(int64_t, int16_t step, int64_t) override { return {step, 6}; }
  void AddLimitInfoData(int64_t idx, int64_t n) override {
    calls.push_back("limit " + std::to_string(idx) + " " + std::to_string(n));
  }
  void SetActiveGetItemSound(bool v) override { calls.push_back(std::string("sound ") + (v ? "1" : "0")); }
  void SetIsPauseingToast(bool v) override { calls.push_back(std::string("pauseToast ") + (v ? "1" : "0")); }
  // Returns a copy of the list. RemoveMonsterTimeBuff below merely records the uid, so buffs still
  // holds the entry afterwards and a test must assign the list again to change what is active.
  std::vector<std::pair<uint64_t, HotTimeBuff>> MonsterTimeBuffs() const override { return buffs; }
  void RemoveMonsterTimeBuff(uint64_t uid) override { calls.push_back("removeBuff " + std::to_string(uid)); }
  void SetMonsterTimeBuff(uint64_t uid, HotTimeBuff b) override {
    calls.push_back("setBuff " + std::to_string(uid) + " " + b.StrKey + " " + std::to_string(b.AbilityList.size()));
  }
};

// Nothing deferred runs by itself here. Delayed calls, main-thread actions and the close callback
// of the top window are kept, and the test runs them when it wants, so no test waits on real time
// or on a frame loop.
class RecordingUi : public INetPushUI {
 public:
  std::vector<std::string> calls;
  bool savingModeOpen = false;
  // Holds the callback of the latest OpenTopCommon; opening another top window replaces it.
  std::function<void()> onTopClose;
  std::vector<std::pair<float, std::function<void()>>> delayed;
  std::deque<std::function<void()>> queued;
  // Counted instead of ending the process, so a test can tell a quit after the wait from a quit by
  // closing the window.
  int quits = 0;

  // Two windows can be reported open, each through its own flag; the others read as closed. Close
  // writes an entry but does not clear the flag, so savingModeOpen stays true after a handler has
  // closed that window.
  bool IsOpen(ePushWindow w) const override {
    return (w == ePushWindow::UIPanel_SavingMode && savingModeOpen) || (w == ePushWindow::UIPanel_RunMain && runMainOpen);
  }
  void Close(ePushWindow w) override { calls.push_back("close " + std::to_string(static_cast<int>(w))); }
  void CloseAllTutorials() override { calls.push_back("closeTutorials"); }
  void OpenTopCommon(const std::string& title, const std::string& text, const std::string& button,
                     std::function<void()> onClose) override {
    // Title, text and button are joined with "|" so that one string comparison checks the three of
    // them.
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
  bool runMainOpen = false;
  bool IsOpenRunMain() const { return runMainOpen; }
  void OpenMsg(const std::string& text) override { calls.push_back("msg " + text); }
  void QueueCollectionBookComplete(int64_t hero, const std::vector<HeroGrowAbility>& sums) override {
    // Builds "book <hero>" followed by type:value pairs in the order received. Two sums, type 3 of
    // 11 and type 4 of 1, for hero 55 give "book 55 3:11 4:1".
    std::string t = "book " + std::to_string(hero);
    for (const auto& a : sums) t += " " + std::to_string(a.abilityType) + ":" + std::to_string(a.value);
    calls.push_back(t);
  }
  void ShowGachaCutScene(int64_t box, int32_t scene, const sNetRecv_NtfyShopBuyT&,
                         std::shared_ptr<const VORN::tbl::cShopBasicTable_Record>) override {
    calls.push_back("gacha " + std::to_string(box) + " " + std::to_string(scene));
  }
  // Keeps the seconds beside the action, so the test can check the requested wait and then run the
  // action at once.
  void DelayCall(float seconds, std::function<void()> fn) override { delayed.emplace_back(seconds, std::move(fn)); }
  // A fixed value that the kick test expects back as the delay, which shows that the wait is read
  // from here.
  float UserKickWaitTime() const override { return 7.0f; }
  void QueueMainThread(std::function<void()> fn) override { queued.push_back(std::move(fn)); }
  // One queued action, as one frame of the main-thread queue runs it.
  bool RunOne() {
    if (queued.empty()) return false;
    // The action is moved out and popped before it runs. If it queues another action, that one
    // lands behind the rest and waits for a later RunOne, as it would wait for a later frame.
    auto fn = std::move(queued.front());
    queued.pop_front();
    fn();
    return true;
  }
};

// The manager and the engine are global, while the fakes are members that die with the fixture.
// SetUp therefore hands the manager fresh pointers for each test, and TearDown resets it while the
// fakes still exist, so no pointer to a dead fake is carried into the next test.
class PushHandlersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    NetworkManager::ResetInstance();
    Arvelin::NetLog::SetErrorSink({});
    nm = &NetworkManager::inst();
    nm->SetServices({&fakeUi, &fakeUi, nullptr});
    nm->SetPushServices({&state, &ui, {}});
    // Has to come after Engine::Reset, which would otherwise take the object away again. The
    // invitation and shop tests subscribe through EventManager.
    engine::GameObject::Create("EventManager")->AddComponent<EventManager>();
    // Cooltimes are reached through static calls and are not part of the fixture, so leftovers of
    // an earlier test are cleared here.
    CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
  }
  void TearDown() override {
    NetworkManager::ResetInstance();
    engine::Engine::Reset();
    // Tables are reached through static calls too. Without the reset, rows loaded by one test
    // would still be found by the next, such as the epic notice test that counts on its item being
    // absent.
    TableManager::ResetForTests();
  }
  // Replaces a table's rows with the JSON list.
  template <class T>
  static void Rows(T* table, std::string_view json) {
    // A fatal assertion returns from this helper and not from the test that called it. After a
    // failed load the test body carries on, so the first reported failure is the one to read.
    // ASSERT macros also need the function to return void.
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("test", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  nettest::FakeUi fakeUi;
  RecordingState state;
  RecordingUi ui;
  NetworkManager* nm = nullptr;
};

// Sets the kind alone. The caller fills the payload member that belongs to that kind, and can
// leave it out or fill another one to build an odd entry.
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
  // Move data is present but Pos is null. Actor 6 must not show up in the calls, and the disappear
  // entry behind it must still be applied.
  auto noPos = Entry(eNetPacketInfoType::MOVE);
  noPos->Move = std::make_shared<sNetMoveInfoT>();
  noPos->Move->ActorId = 6;
  auto gone = Entry(eNetPacketInfoType::DISAPPEAR);
  gone->Disappear = std::make_shared<sNetDisappearInfoT>();
  gone->Disappear->ActorId = 5;
  pkt->List = {hp, none, move, noPos, gone};
  // This handler takes encoded bytes, unlike the ones given a packet object below, so the entries
  // also pass through the encoder and the handler's own decoding. Null members such as the missing
  // Pos have to survive that trip.
  nm->OnNtfyPacketInfo(EncodeToVector(*pkt));
  EXPECT_EQ(state.calls, (std::vector<std::string>{"hp 5", "move 5", "disappear 5"}));
}

// Each list push hands its entries to the field state in list order; an
// empty entry is skipped and the rest still count.
TEST_F(PushHandlersTest, FieldListPushesHandOnEachEntryInOrder) {
  // Push is deduced from the handler and Entry from the member pointer, so a call names neither
  // type. Inside the lambda, Entry is the template parameter and hides the Entry function above.
  const auto play = [&]<class Push, class Entry>(void (NetworkManager::*handler)(std::shared_ptr<Push>),
                                                 int32_t Entry::*id) {
    auto pkt = std::make_shared<Push>();
    // The 0 stands for a null entry. It sits in the middle so that a handler that stopped at the
    // first null would lose the 8 and fail.
    for (int32_t n : {7, 0, 8}) {
      std::shared_ptr<Entry> e;
      if (n) {
        e = std::make_shared<Entry>();
        (*e).*id = n;
      }
      pkt->List.push_back(e);
    }
    state.calls.clear();
    (nm->*handler)(pkt);
    // Returns a copy of the recorded calls; the next play clears the original.
    return state.calls;
  };
  const auto said = [](const std::string& tag) { return std::vector<std::string>{tag + " 7", tag + " 8"}; };
  EXPECT_EQ(play(&NetworkManager::OnNtfyUpdateHpList, &sNetUpdateHpInfoT::ActorId), said("hp"));
  EXPECT_EQ(play(&NetworkManager::OnNtfyUpdateSpList, &sNetUpdateSpInfoT::ActorId), said("sp"));
  EXPECT_EQ(play(&NetworkManager::OnNtfyUpdateBuffList, &sNetUpdateBuffInfoT::ActorId), said("buff"));
  EXPECT_EQ(play(&NetworkManager::OnNtfySummonSuicideList, &sNetSummonSuicideInfoT::ActorId), said("suicide"));
  EXPECT_EQ(play(&NetworkManager::OnNtfyCastingSkillList, &sNetCastingSkillInfoT::CastActorId), said("casting"));
  EXPECT_EQ(play(&NetworkManager::OnNtfyCastSkillList, &sNetCastSkillInfoT::CastActorId), said("cast"));
}

TEST_F(PushHandlersTest, SkillCooltimeListStartsTheHeroSkillSubKeyInSeconds) {
  auto pkt = std::make_shared<sNetRecv_NtfySkillcooltimeListT>();
  auto e = std::make_shared<sNetSkillCooltimeInfoT>();
  e->CharUid = 5001;
  e->SkillIdx = 30010;
  e->RemainTime = 2500;
  pkt->List = {e};
  nm->OnNtfySkillcooltimeList(pkt);
  // The sub key is the character uid and the skill index joined by an underscore, here 5001 and
  // 30010.
  const auto c = CooltimeManager::GetCooltime(eCooltimeType::USE_SKILL, std::string("5001_30010"));
  // Compares the length, not the two times, because the start depends on when the test runs. The
  // packet's 2500 milliseconds must come out as 2.5 seconds.
  EXPECT_FLOAT_EQ(c._endTime - c._startTime, 2.5f);
}

TEST_F(PushHandlersTest, PartyInvitationsAreRaisedOnlyWithInviteOnAndNeitherOffNorFriendsOnly) {
  struct Case {
    std::vector<int32_t> bits;
    bool raised;
  };
  // 0x40000 has to be set, and either 0x20000 or 0x10000 beside it suppresses the event. The empty
  // row shows that the default, with no bit set, is to raise nothing.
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
    // The subscriber holds a reference to raised, which is local to this pass of the loop. Without
    // Dispose it would outlive that variable and be called again by the next case.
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
  // Reasons 0 and 999 share the fallback text, and 999 shows that a number without a text of its
  // own is accepted. In the last row the contents replace the text of reason 10 altogether, with a
  // line break put in front.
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
    // Looks at the last call because the handler may close other windows before it opens this one.
    EXPECT_EQ(ui.calls.back(), "top UI_POPUP_NOTIFICATION_TOP|" + c.text + "|UI_BTN_STRING_OK") << c.reason;
  }
}

TEST_F(PushHandlersTest, UserKickClosesSavingModeAndQuitsAfterTheWaitEvenWithTheWindowOpen) {
  ui.savingModeOpen = true;
  auto pkt = std::make_shared<sNetRecv_NtfyUserKickT>();
  pkt->Reason = eNetUserDisconnectReason::KICK;
  nm->OnNtfyUserKick(pkt);
  // The saving mode window has to be closed before anything else is done to the windows, hence
  // front.
  EXPECT_EQ(ui.calls.front(), "close " + std::to_string(static_cast<int>(ePushWindow::UIPanel_SavingMode)));
  EXPECT_NE(std::find(ui.calls.begin(), ui.calls.end(), "closeTutorials"), ui.calls.end());
  EXPECT_EQ(state.calls, std::vector<std::string>{"notUseSaveMode 1"});
  ASSERT_EQ(ui.delayed.size(), 1u);
  EXPECT_FLOAT_EQ(ui.delayed[0].first, 7.0f);
  EXPECT_EQ(ui.quits, 0);
  ui.delayed[0].second();  // the window was never closed
  EXPECT_EQ(ui.quits, 1);
  // Closing the window quits as well, independently of the timer. The count goes to 2 because the
  // fake does not stop at the first quit.
  ui.onTopClose();
  EXPECT_EQ(ui.quits, 2);
}

TEST_F(PushHandlersTest, MoveServerWithoutServerReturnsToTheStartSceneOnceAndWithBothMovesTheMap) {
  // Carries a position but no server to connect to, which must lead back to the start scene
  // without touching a window through the push interface.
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
  // Leaving an instance closes the reward window first and then moves the map to the packet's
  // terrain.
  EXPECT_EQ(ui.calls, (std::vector<std::string>{
                          "close " + std::to_string(static_cast<int>(ePushWindow::UIPanel_DungeonReward)),
                          "moveMap 4101"}));
  // Still 1 from the first packet: a move with both server and position must not return to the
  // start scene.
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
  // The state holds ticket 70001, a count of 1 and 1800 seconds until the next charge. The push
  // corrects the count to 4, and the 1800 must be carried over unchanged.
  state.ticket = INetPushState::TicketState{70001, 1, 1800};
  auto pkt = std::make_shared<sNetRecv_NtfyArenaBattleErrorT>();
  pkt->ArenaTicketCnt = 4;
  pkt->DailyFesoCnt = 2;
  // The handler turns the remaining seconds into an absolute time from the current clock. Reading
  // the clock on both sides gives a range that holds even if a second passes during the call.
  const int64_t before = runtime::DateTime::UtcNow().ToUnixSeconds();
  nm->OnNtfyArenaBattleError(pkt);
  const int64_t after = runtime::DateTime::UtcNow().ToUnixSeconds();
  ASSERT_EQ(state.calls.size(), 2u);
  const std::string prefix = "ticket 70001 4 ";
  // rfind with position 0 tests whether the string starts with the prefix; what follows it is the
  // time.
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
  // Uids 9 and 11 both cover map 21, but a single removal is expected, for the first match in the
  // list. Uid 7 covers map 20 and must be passed over.
  state.buffs = {{7, other}, {9, here}, {11, here}};
  auto pkt = std::make_shared<sNetRecv_NtfyEventMonsterDropT>();
  pkt->Data = std::make_shared<sNetEventMonsterDropInfoT>();
  nm->OnNtfyEventMonsterDrop(pkt);
  EXPECT_EQ(state.calls, std::vector<std::string>{"removeBuff 9"});

  // No buff on the map: an end of nothing, never a drop of its own.
  state.calls.clear();
  state.buffs = {{7, other}};
  pkt->Data->NameKey = "EVT";
  pkt->Data->AddDropRate = 5;
  pkt->Data->SpawnTickMax = 2999;
  nm->OnNtfyEventMonsterDrop(pkt);
  EXPECT_TRUE(state.calls.empty()) << ::testing::PrintToString(state.calls);

  // Without data: the failure message and nothing else.
  state.calls.clear();
  nm->OnNtfyEventMonsterDrop(std::make_shared<sNetRecv_NtfyEventMonsterDropT>());
  EXPECT_TRUE(state.calls.empty());
  EXPECT_EQ(ui.calls.back(), "error 1");

  // A time past the calendar (a hostile or broken server): refused with a
  // line, nothing stored, the process goes on.
  pkt->Data->Uid = 31;
  // Both ends of the integer range, and the nearest value that must fail: in Unix seconds
  // 253402300800 is the first second of the year 10000. The uid was set to 31 because a zero uid
  // takes the removal path instead.
  for (const int64_t absurd : {INT64_MAX, INT64_MIN, int64_t{253402300800}}) {
    SCOPED_TRACE(absurd);
    state.calls.clear();
    // A new capture for each value, so the expected count of 1 belongs to that value alone.
    engine::LogCapture logs;
    pkt->Data->EndTimestamp = absurd;
    nm->OnNtfyEventMonsterDrop(pkt);
    EXPECT_TRUE(state.calls.empty());
    EXPECT_EQ(logs.Count(engine::LogType::Error, "OnNtfyEventMonsterDrop: refused, a time outside the calendar"), 1u);
  }
}

TEST_F(PushHandlersTest, NoticesQueueOneActionPerNoticeAndRunOnSuccessiveFrames) {
  nm->OnNtfyNotice(0, "first");
  nm->OnNtfyNotice(1, "second");
  nm->OnNtfyNotice(5, "sold");  // nothing but the log line
  // Three notices but two actions, since kind 5 queues nothing. Handling a notice must not touch
  // the windows yet; that waits for the queued action.
  ASSERT_EQ(ui.queued.size(), 2u);
  EXPECT_TRUE(ui.calls.empty());
  ui.RunOne();
  EXPECT_TRUE(ui.calls.empty());  // a normal notice is a chat line only
  ui.RunOne();
  EXPECT_EQ(ui.calls, std::vector<std::string>{"notice 1 second"});

  // The queue is empty again after two RunOne calls, so a notice that gets queued although the
  // game is not running would show up here.
  state.runGame = false;
  nm->OnNtfyNotice(2, "before the field");
  EXPECT_TRUE(ui.queued.empty());
}

TEST_F(PushHandlersTest, EpicNoticesNeedTheOptionABracketAndWholeJson) {
  // Without the option nothing is read.
  nm->OnNtfyNotice(3, R"([{"i":"1","n":"a"}])");
  EXPECT_TRUE(ui.queued.empty());
  state.options.emplace_back(6, 0x100000);
  // A space before the bracket, a missing closing bracket, an empty text and a list cut short.
  // Each must be turned down without queuing an action or letting an exception out.
  for (const char* text : {R"( [{"i":"1","n":"a"}])", R"([{"i":"1","n":"a"})", "", "[1,"}) {
    nm->OnNtfyNotice(3, text);
    EXPECT_TRUE(ui.queued.empty()) << text;
  }
  // Items missing from the item table are skipped; nothing escapes.
  nm->OnNtfyNotice(3, R"([{"i":"1","n":"<b>a"},{"i":"x","n":"b"}])");
  nm->OnNtfyNotice(4, R"([{"i":"1","n":"a"}])");
  EXPECT_TRUE(ui.queued.empty());
}

TEST_F(PushHandlersTest, AnEpicFindAndARefineAreToldInTheirOwnWords) {
  Rows(TableManager::itemBasicTable(), R"([{"ITEM_INDEX":1101,"ITEM_TYPE_01":"EQUIP","ITEM_NAME_STRKEY":"Sword"},
                                            {"ITEM_INDEX":2801,"ITEM_TYPE_01":"CONSUME","ITEM_NAME_STRKEY":"Scroll"}])");
  // {0} is the finder's name, {1} the item's name and {2} the refine step. The step appears in the
  // second template alone, which is why a refine without "r" has nothing to show.
  Rows(TableManager::stringTable(), R"([{"STRKEY":"MSG_EPIC_ITEM_GET","ID_ID":"{0} found {1}"},
                                        {"STRKEY":"MSG_ITEM_REIN_SUCCESS","ID_ID":"{0} refined {1} to +{2}"}])");
  state.options.emplace_back(6, 0x100000);
  const struct {
    uint8_t kind;
    const char* json;
    const char* told;  // empty: nothing shown
  } cases[] = {
      {3, R"([{"i":"1101","n":"Bold"}])", "epic Bold found Sword"},
      {4, R"([{"i":"1101","n":"Bold","r":"7"}])", "epic Bold refined Sword to +7"},
      // A find is told only of equipment and pets; a refine of anything.
      {3, R"([{"i":"2801","n":"Bold"}])", ""},
      {4, R"([{"i":"2801","n":"Bold","r":"2"}])", "epic Bold refined Scroll to +2"},
      // A refine without its step is not told.
      {4, R"([{"i":"1101","n":"Bold"}])", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    ui.calls.clear();
    nm->OnNtfyNotice(c.kind, c.json);
    // Drains the queue completely. For the rows that tell nothing it does not matter whether no
    // action was queued or an action ran without opening a message.
    while (ui.RunOne()) {
    }
    if (*c.told)
      EXPECT_EQ(ui.calls, std::vector<std::string>{c.told});
    else
      EXPECT_TRUE(ui.calls.empty());
  }
}

TEST_F(PushHandlersTest, HeroGrowRecordsLieAboveTheCurrentValueUpToTheTarget) {
  Rows(TableManager::heroGrowTable(), R"([
    {"HERO_GROW_INDEX":7,"SUB_KEY":1,"GROW_TYPE":0,"GROW_VALUE":10},
    {"HERO_GROW_INDEX":7,"SUB_KEY":2,"GROW_TYPE":0,"GROW_VALUE":20},
    {"HERO_GROW_INDEX":7,"SUB_KEY":3,"GROW_TYPE":0,"GROW_VALUE":30},
    {"HERO_GROW_INDEX":7,"SUB_KEY":4,"GROW_TYPE":0,"GROW_VALUE":40}])");
  // Must follow Rows, because it prepares the grow records from the rows loaded at that moment.
  TableManager::SetCustomHeroGrowTable();
  const auto values = [](int32_t current, int32_t target, int64_t index = 7) {
    std::vector<int32_t> out;
    for (const auto& r : NetworkManager::HeroGrowRecords(index, eHeroGrowType::LEVEL, current, target))
      out.push_back(r->GROW_VALUE);
    return out;
  };
  // The current value is excluded and the target included: from 10 to 30 gives 20 and 30 but not
  // 10. Equal values therefore give nothing, and a target of 100 beyond the last row gives the
  // rows there are.
  EXPECT_EQ(values(10, 30), (std::vector<int32_t>{20, 30}));
  EXPECT_TRUE(values(30, 30).empty());
  EXPECT_EQ(values(0, 100), (std::vector<int32_t>{10, 20, 30, 40}));
  EXPECT_TRUE(values(0, 100, 8).empty());
  // The rows above have grow type 0, so the same index asked for with another type finds nothing.
  EXPECT_TRUE(NetworkManager::HeroGrowRecords(7, eHeroGrowType::SKILL_LEVEL, 0, 100).empty());
}

TEST_F(PushHandlersTest, HeroGrowthListQueuesOneBookPerHeroCollectionWithItsSumsOnlyWhenReached) {
  Rows(TableManager::heroGrowTable(), R"([
    {"HERO_GROW_INDEX":7,"SUB_KEY":1,"GROW_TYPE":0,"GROW_VALUE":10,"ABILITY_TYPE_01":3,"ABILITY_VALUE_01":5},
    {"HERO_GROW_INDEX":7,"SUB_KEY":2,"GROW_TYPE":0,"GROW_VALUE":20,"ABILITY_TYPE_01":3,"ABILITY_VALUE_01":6,
     "ABILITY_TYPE_02":4,"ABILITY_VALUE_02":1}])");
  TableManager::SetCustomHeroGrowTable();
  Rows(TableManager::collectionBasicTable(), R"([
    {"COLLECTION_INDEX":100,"COLLECTION_TYPE":1,"COLLECTION_CONNECT_INDEX":55,"GROW_INDEX":7}])");
  ui.runMainOpen = true;
  auto pkt = std::make_shared<sNetRecv_NtfyCollectionHeroGrowListT>();
  auto g = std::make_shared<sNetCollectionGrowInfoT>();
  g->CollectionIdx = 100;
  g->GrowType = eNetCollectionGrowType::LEVEL;
  g->GrowPoint = 20;
  pkt->List = {g};
  nm->OnNtfyCollectionHeroGrowList(pkt);
  // The fake starts the hero at 0, so 20 points reach both rows. Type 3 sums to 5 + 6 = 11 and
  // type 4 to 1. The book carries the connect index 55, not the collection index 100 from the
  // packet.
  EXPECT_EQ(ui.calls, std::vector<std::string>{"book 55 3:11 4:1"});
  EXPECT_EQ(state.calls, (std::vector<std::string>{"heroStat", "alarm 0"}));
  // Reaching nothing again: no popup and no alarm.
  ui.calls.clear();
  state.calls.clear();
  // The stored value is now 20 and the target is 20 again, so no record lies between them. The
  // hero stats are still recomputed.
  nm->OnNtfyCollectionHeroGrowList(pkt);
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_EQ(state.calls, std::vector<std::string>{"heroStat"});
}

TEST_F(PushHandlersTest, PetCountChangesAndConfirmationsByGrade) {
  Rows(TableManager::petBasicTable(), R"([{"PET_INDEX":1,"PET_GRADE_TYPE":2},{"PET_INDEX":2,"PET_GRADE_TYPE":4}])");
  Rows(TableManager::systemValueTable(), R"([{"SYSTEMVALUEKEY":"PET_EXCHANGE_CONFIRM_MOVE_GRADE","VALUE":"EPIC"},
    {"SYSTEMVALUEKEY":"PET_CONFIRMATION_TIME","VALUE":60000}])");
  struct Case {
    int64_t pet;
    std::optional<int32_t> owned;
    int64_t stack;
    bool confirm;
    std::vector<int32_t> fixations;
    std::string call;
  };
  // StackCnt is the new total, and the call carries the difference: 2 owned and a stack of 5 gives
  // "add 1 3". A pet that is not owned counts from 0. With confirm set, the grade 4 pet gets a
  // fixation while the grade 2 pet is simply added. The new sequence follows those present: none
  // gives 1, and 1 and 2 give 3.
  const Case cases[] = {
      {1, 2, 5, false, {}, "add 1 3"},         // ends at 5
      {1, 2, 1, false, {}, "remove 1 1"},      // ends at 1
      {1, std::nullopt, 4, true, {}, "add 1 4"},
      {2, std::nullopt, 1, true, {}, "fixation 1"},
      {2, 1, 3, true, {1, 2}, "fixation 3"},  // the owned count is left alone
      {2, 1, 3, false, {}, "add 2 2"},
      {1, 2, int64_t{1} << 40, false, {}, ""},  // not a count: logged and dropped
  };
  for (const auto& c : cases) {
    state.calls.clear();
    // Cleared for each case because an unowned pet is expressed by a missing key, and a count left
    // from the case before would change the difference.
    state.ownedPets.clear();
    if (c.owned) state.ownedPets[c.pet] = *c.owned;
    state.fixations = c.fixations;
    auto pkt = std::make_shared<sNetRecv_NtfyPetCntModifyT>();
    pkt->PetIdx = c.pet;
    pkt->StackCnt = c.stack;
    pkt->IsConfirm = c.confirm;
    nm->OnNtfyPetCntModify(pkt);
    EXPECT_EQ(state.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
        << c.pet << " " << c.stack;
  }
}

TEST_F(PushHandlersTest, CollectionRegistrationsCountSlotsAndPruneTheOpenMonsterRecords) {
  Rows(TableManager::collectionBasicTable(), R"([
    {"COLLECTION_INDEX":1,"COLLECTION_TYPE":2,"COLLECTION_CONNECT_INDEX":10},
    {"COLLECTION_INDEX":2,"COLLECTION_TYPE":4,"COLLECTION_CONNECT_INDEX":20}])");
  // The keys run 1, 2 and then jump to 4. The expected slot count is 2, so counting stops at the
  // gap and key 4 adds no slot.
  Rows(TableManager::ItemCollectionTable(), R"([
    {"ITEM_COLLECTION_INDEX":10,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":501},
    {"ITEM_COLLECTION_INDEX":10,"ITEM_COLLECTION_KEY":2,"ITEM_INDEX_01":502},
    {"ITEM_COLLECTION_INDEX":10,"ITEM_COLLECTION_KEY":4,"ITEM_INDEX_01":504}])");
  Rows(TableManager::MonsterCollectionTable(), R"([
    {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":1,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":1},
    {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":2,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":2},
    {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":3,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":3},
    {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":4,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":5}])");
  TableManager::SetCustomItemCollectionTable();
  TableManager::SetCustomMonsterCollectionTable();
  auto pkt = std::make_shared<sNetRecv_NtfyCollectionListT>();
  auto item = std::make_shared<sNetCollectionInfoT>();
  item->CollectionIdx = 1;
  item->Data = {1, 0, 1, 1};  // the values beyond the two slots are ignored
  auto monster = std::make_shared<sNetCollectionInfoT>();
  monster->CollectionIdx = 2;
  monster->Data = {3};
  pkt->Data = {item, monster};
  nm->OnNtfyCollectionList(pkt);
  // The slot count is stored under the collection index 1, but the filled slot under the connect
  // index 10, with slots counted from 0. The second value is 0, so slot 1 is not registered.
  EXPECT_EQ(state.calls, (std::vector<std::string>{"slots 1 2", "slot 10 0"}));
  const auto* open = TableManager::monsterCollectionRecords().Find(900);
  ASSERT_NE(open, nullptr);
  // The registered level is 3, so the records of levels 1, 2 and 3 drop out and the one of level 5
  // stays open.
  ASSERT_EQ(open->size(), 1u);
  EXPECT_EQ(open->front()->MONSTER_COLLECTION_LEVEL, 5);
  EXPECT_EQ((state.monsterLevels[{20, 900}]), 3);
  // The registered item slot left the open item records.
  const auto* items = TableManager::itemCollectionRecords().Find(501);
  EXPECT_TRUE(!items || items->empty());
}

TEST_F(PushHandlersTest, ShopBuyBranchesByShopType) {
  // Type 5 sells in steps, type 2 may be a draw and type 3 a costume. Product 4 has the same type
  // as product 2, but its item 79 has no function row, so it ends in the plain success message.
  Rows(TableManager::shopBasicTable(), R"([
    {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":5,"PRODUCT_NAME_STRKEY":"P1"},
    {"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":2,"SHOP_TYPE":5,"PRODUCT_NAME_STRKEY":"P1"},
    {"PRODUCT_INDEX":2,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":2,"ITEM_INDEX":77,"PRODUCT_NAME_STRKEY":"P2"},
    {"PRODUCT_INDEX":3,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":3,"ITEM_INDEX":78,"PRODUCT_NAME_STRKEY":"P3"},
    {"PRODUCT_INDEX":4,"PRODUCT_SUB_KEY":1,"SHOP_TYPE":2,"ITEM_INDEX":79,"PRODUCT_NAME_STRKEY":"P4"}])");
  // The steps of a product, from which its last step is found.
  Rows(TableManager::cashshopTable(), R"([{"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":1},{"PRODUCT_INDEX":1,"PRODUCT_SUB_KEY":2}])");
  // Item 77 leads to random box 300, whose row carries the scene type 1; together they give "gacha
  // 300 1".
  Rows(TableManager::itemFunctionTable(), R"([
    {"ITEM_INDEX":77,"ITEM_FUNCTION_TYPE":8,"ITEM_FUNCTION_VALUE_01":300},
    {"ITEM_INDEX":78,"ITEM_FUNCTION_TYPE":1,"ITEM_FUNCTION_VALUE_01":4400}])");
  Rows(TableManager::randomboxTable(), R"([{"RANDOMBOX_INDEX":300,"SCENE_TYPE":1}])");
  // Clears both records first, so the checks after a purchase see that purchase alone.
  const auto buy = [&](int64_t product, int64_t step, int64_t count) {
    state.calls.clear();
    ui.calls.clear();
    auto pkt = std::make_shared<sNetRecv_NtfyShopBuyT>();
    pkt->ProductIdx = product;
    pkt->StepIdx = step;
    pkt->Count = count;
    nm->OnNtfyShopBuy(pkt);
  };
  const std::string closeWait = "close " + std::to_string(static_cast<int>(ePushWindow::UISystem_WaitForReceive));
  // The last step counts the step info's buy count (6) towards the limit.
  buy(1, 2, 1);
  EXPECT_EQ(state.calls, std::vector<std::string>{"limit 1 6"});
  EXPECT_EQ(ui.calls, (std::vector<std::string>{closeWait, "msg MSG_CASH_SHOP_BUY_SUCCESS_AMOUNT"}));
  buy(1, 1, 1);
  // Step 1 is not the last of the two steps, so nothing counts towards the limit yet.
  EXPECT_TRUE(state.calls.empty());
  // A draw with a scene plays it instead of a message.
  buy(2, 1, 1);
  // Sound is switched off and the toasts are paused before the scene, so that neither runs into
  // it.
  EXPECT_EQ(state.calls, (std::vector<std::string>{"limit 2 1", "sound 0", "pauseToast 1"}));
  EXPECT_EQ(ui.calls, (std::vector<std::string>{closeWait, "gacha 300 1"}));
  // Not a random box: the success message.
  buy(4, 1, 1);
  EXPECT_EQ(ui.calls, (std::vector<std::string>{closeWait, "msg MSG_CASH_SHOP_BUY_SUCCESS"}));
  int costume = 0;
  auto sub = EventManager::OnEventAsObservable(eEventType::DRESSROOM_BUY_COSTUME)
                 .Subscribe([&](const std::shared_ptr<cEventBase>&) { ++costume; });
  buy(3, 1, 1);
  sub.Dispose();
  EXPECT_EQ(costume, 1);
  // Unknown product: nothing but the closed wait window.
  buy(9, 1, 1);
  EXPECT_TRUE(state.calls.empty());
  EXPECT_EQ(ui.calls, std::vector<std::string>{closeWait});
}

}  // namespace

namespace {

// The battle-record lines of a cast: the cast, then one line per target with
// what the target took; the HP and SP forms write nothing.
TEST(BattleLogs, ACastWritesItsSkillAndOneLinePerTarget) {
  engine::LogCapture log;
  VORN::NetPacket::sNetCastSkillInfoT cast;
  cast.CastActorId = 7;
  cast.ComboNo = 2;
  cast.ComboUseCnt = 1;
  cast.UseSkill = std::make_shared<VORN::NetPacket::sNetUseSkillInfoT>();
  cast.UseSkill->Idx = 5001;
  cast.UseSkill->Level = 3;
  auto target = std::make_shared<VORN::NetPacket::sNetTargetInfoT>();
  target->ActorId = 21;
  target->Damage = 150;
  target->Hp = 850;
  target->MaxHp = 1000;
  target->DelBuffList.Items() = {9};
  // The null target still counts in the header, which is why the line below expects "targets 2"
  // with one real target.
  cast.TargetActerList.Items() = {target, nullptr};
  VORN::NetworkManager::ShowNtfyCastSkillLog(cast);
  VORN::NetworkManager::ShowUpdateHpLog(VORN::NetPacket::sNetUpdateHpInfoT{});
  const auto entries = log.entries();
  // One entry proves two things: the header and the target line are written as a single message,
  // and the HP form above added nothing. It also guards the access to entries[0].
  ASSERT_EQ(entries.size(), 1u);
  const std::string& line = entries[0].message;
  EXPECT_NE(line.find("caster 7, combo 2, use 1, targets 2, skill 5001 level 3"), std::string::npos) << line;
  // Result and counter were not set on the target and appear as their default 0. The removed buff
  // 9 is shown with a minus sign.
  EXPECT_NE(line.find("target 21 : result 0, damage 150, counter 0, hp 850/1000, -buff 9"), std::string::npos) << line;
}

}  // namespace
