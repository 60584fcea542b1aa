// The game server's pushes reaching the content models through the network
// manager's handlers: what each changes, what is dropped, and every routed
// row surviving an empty record sent over the loopback server.
#include <flatbuffers/flatbuffers.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/MyDebug.h"
#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/c2s/Quest_records.h"
#include "messages/c2s/Reward_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "messages/common/PartyRecords_records.h"
#include "messages/common/RewardRecords_records.h"
#include "net/handlers/PushRows.h"
#include "state/models/ModelServices.h"
#include "state/models/cArenaData.h"
#include "state/models/cBaronData.h"
#include "state/models/cGuildData.h"
#include "state/models/cInstanceDungeonData.h"
#include "state/models/cPartyData.h"
#include "state/models/cRewardChoiceData.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cStringTable.h"
#include "tests/state/LoopbackFixture.h"
#include "tests/state/StateTestSupport.h"

using namespace VORN;
using namespace statetest;
namespace C2S = VORN::NetPacket::C2S;
namespace NP = VORN::NetPacket;

namespace {

// Stands in for the window list: a single name counts as open, and setting fail makes the query
// throw, which gives a test a failure raised underneath a handler. IsWindowShown goes through
// HasOpenWindow, so both answers and both failures agree.
struct NetPushWindows final : IModelWindows {
  std::string open;
  bool fail = false;
  bool HasOpenWindow(std::string_view w) override {
    if (fail) throw std::runtime_error("window list unreadable");
    return open == w;
  }
  bool IsWindowShown(std::string_view w) override { return HasOpenWindow(w); }
};

// Counts the calls to UpdateInteractionPawn, the sign a test uses to tell that a push reached the
// field. The other overrides do nothing, and the pawn list is empty.
struct NetPushZone final : IStateZoneWorld {
  int interactionUpdates = 0;
  std::span<IStatePlayerPawn* const> UserPawns() override { return {}; }
  void SetEquipBackCostume(uint64_t) override {}
  void UpdateInteractionPawn() override { ++interactionUpdates; }
};

// Joins the loopback server to the state test base. A test either calls a handler on nm directly
// with a record or sends encoded bytes through server, then reads the result from the models
// behind dm.
class NetPushModels : public Loopback<StateTest> {
 public:
  // The base is set up before the model services and the string rows. The other two service slots
  // stay null, so a model reached from these tests has just the window list to ask.
  void SetUp() override {
    Loopback<StateTest>::SetUp();
    ModelServices::Set({&windows, nullptr, nullptr});
    // The {0} in each text takes a family name. The guild test compares whole chat lines, so
    // changing a text here changes what that test must expect.
    Rows(TableManager::stringTable(), R"([{"STRKEY":"MSG_GUILD_JOIN","ID_ID":"{0} joined"},
      {"STRKEY":"MSG_GUILD_WITHDRAW","ID_ID":"{0} left"},{"STRKEY":"MSG_GUILD_BAN","ID_ID":"{0} removed"}])");
  }
  // ModelServices holds a pointer to the windows member, so it is reset before the base is torn
  // down and before the fixture itself goes away.
  void TearDown() override {
    ModelServices::Reset();
    Loopback<StateTest>::TearDown();
  }
  // Handlers take their record by shared pointer. The record is taken by value, so the caller can
  // go on using its own, but nested records held by pointer are still shared between the two
  // copies; the outlaw test relies on that.
  template <class T>
  static std::shared_ptr<T> Rec(T r) {
    return std::make_shared<T>(std::move(r));
  }
  // Returns the SYSTEM chat lines in log order. A line without a message appears as "-" instead of
  // being left out, so it still counts in a comparison.
  std::vector<std::string> SystemLines() {
    std::vector<std::string> out;
    for (const auto& l : dm->ChatState()._chatTypeLog[eChatType::SYSTEM]) out.push_back(l._message.value_or("-"));
    return out;
  }
  // Fills in just the uid and the family name; the remaining fields keep the defaults of the
  // generated record.
  static std::shared_ptr<NP::sNetPartyMemberInfoT> Member(uint64_t uid, std::string name) {
    auto m = std::make_shared<NP::sNetPartyMemberInfoT>();
    m->UserUid = uid;
    m->FamilyName = std::move(name);
    return m;
  }
  // Keeps the order of the party's own list, so comparisons check the position of a member as well
  // as its presence.
  std::vector<uint64_t> MemberUids() const {
    std::vector<uint64_t> out;
    for (const auto& m : dm->PartyData().PartyMemberInfos()) out.push_back(m->_familyUid);
    return out;
  }

  // SetUp hands out the address of this member, so a test can change open or fail at any time and
  // the next query sees it.
  NetPushWindows windows;
};

TEST_F(NetPushModels, PartyPushesChangeThePartyAndUnknownMembersChangeNothing) {
  dm->SetFamilyUid(1);
  // The party starts as 1 and 77, with 1 being the player's own uid set just above.
  SetParty(dm, {{1, "Me", {}}, {77, "Rook", {}}});

  C2S::sNetRecv_NtfyPartyMemberJoinT join;
  join.MemberInfo = Member(78, "Pawn");
  nm->OnNtfyPartyMemberJoin(Rec(join));
  nm->OnNtfyPartyMemberJoin(Rec(C2S::sNetRecv_NtfyPartyMemberJoinT{}));  // no member: dropped
  // The joined member goes to the end of the list, and the record without a member leaves no blank
  // entry behind.
  EXPECT_EQ(MemberUids(), (std::vector<uint64_t>{1, 77, 78}));

  C2S::sNetRecv_NtfyPartyChangeLeaderT leader;
  // The new leader is the member who has just joined, so this step depends on the join above
  // having been applied.
  leader.LeaderUserUid = 78;
  nm->OnNtfyPartyChangeLeader(Rec(leader));
  C2S::sNetRecv_NtfyPartyChangePrivateT hidden;
  hidden.IsPrivate = true;
  nm->OnNtfyPartyChangePrivate(Rec(hidden));
  // An assertion that stops the test, because the two checks after it dereference the pointer.
  ASSERT_NE(dm->PartyData().PartyInfo(), nullptr);
  EXPECT_EQ(dm->PartyData().PartyInfo()->_leaderUid, 78u);
  EXPECT_TRUE(dm->PartyData().PartyInfo()->_isPrivate);

  for (uint64_t uid : {77ull, 555ull}) {  // a member, then one the party never had
    C2S::sNetRecv_NtfyPartyMemberLeaveT leave;
    leave.RemoveUserUid = uid;
    leave.LeaveType = eNetLeaveType::SELF;
    nm->OnNtfyPartyMemberLeave(Rec(leave));
  }
  // Starting from 1, 77, 78, the first leave takes out 77 and the second finds no 555, which
  // leaves 1 and 78 in their old order.
  EXPECT_EQ(MemberUids(), (std::vector<uint64_t>{1, 78}));
}

// One push has two outcomes: with the list window open it raises the update event, and with it
// closed it sends PartyListEnterOut to the server instead.
TEST_F(NetPushModels, APartyListChangeReachesTheListWindowOrEndsTheWatch) {
  // The closed-window case writes to the game connection, so the link has to be up before the
  // pushes.
  ASSERT_TRUE(ConnectGame());
  Record({eEventType::PARTY_UPDATE_LIST_INFO});
  C2S::sNetRecv_NtfyPartyListUpdateT update;
  update.TerrainIdx = 3001;

  windows.open = "UIPopup_PartyList";
  nm->OnNtfyPartyListUpdate(Rec(update));
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::PARTY_UPDATE_LIST_INFO)}));

  // An empty name no longer matches the list window, so the same record now takes the other path.
  windows.open.clear();
  nm->OnNtfyPartyListUpdate(Rec(update));
  EXPECT_EQ(events.size(), 1u);  // no event while closed

  // A failure below a handler is logged and the push dropped.
  engine::LogCapture log;
  // The window query now throws inside the handler. The exception must not leave the handler; its
  // text ends up in the error line checked below.
  windows.fail = true;
  EXPECT_NO_THROW(nm->OnNtfyPartyListUpdate(Rec(update)));
  EXPECT_EQ(log.Count(engine::LogType::Error, "OnNtfyPartyListUpdate : dropped, window list unreadable"), 1u);
  EXPECT_EQ(events.size(), 1u);
  // The frame crosses a real connection, so the test waits for it before looking at what the
  // server received.
  ASSERT_TRUE(server.WaitForFrames(1));
  const auto frames = server.Frames();
  // Of the three pushes, only the one with the window closed may send. A second frame here would
  // mean that the open or the failing case had also ended the watch.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].pid, static_cast<uint16_t>(C2S::eNetSendPID::PartyListEnterOut));
}

TEST_F(NetPushModels, InstanceInfoSetsTheDungeonBeforeTheStateChangeIsAnnounced) {
  // What a subscriber finds at the moment of the event: the difficulty in the model, and whether
  // the event says it came from the instance info.
  struct Seen {
    eNetMapDifficulty difficulty;
    bool fromInfo;
  };
  std::vector<Seen> seen;
  subs.push_back(EventManager::OnEventAsObservable(eEventType::INSTANCE_CHANGE_STATE)
                     .Subscribe([&](const std::shared_ptr<cEventBase>& e) {
                       // The cast is unchecked, so it depends on INSTANCE_CHANGE_STATE being
                       // raised with this event type.
                       const auto& r = static_cast<const cInstanceChangeStateEvent&>(*e);
                       // The model is read inside the callback, not after the push. Read
                       // afterwards, the difficulty would be HARD whichever came first, the event
                       // or the model's change.
                       seen.push_back({dm->InstanceDungeonData().Difficulty(), r.isNtfyInstanceInfo});
                     }));
  // Gives instance 30 a table row whose difficulty agrees with the one in the push.
  Rows(TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":30,"DIFFICULTY_TYPE":"HARD"}])");
  C2S::sNetRecv_NtfyInstanceInfoT info;
  info.Idx = 30;
  info.Difficulty = eNetMapDifficulty::HARD;
  info.State = eNetInstanceState::WAIT;
  nm->OnNtfyInstanceInfo(Rec(info));
  C2S::sNetRecv_NtfyInstanceChangeStateT change;
  // The same WAIT state as in the info push, so the two events differ in their origin flag and not
  // in the state sent.
  change.State = eNetInstanceState::WAIT;
  nm->OnNtfyInstanceChangeState(Rec(change));
  ASSERT_EQ(seen.size(), 2u);
  // HARD in the first entry shows that the dungeon was stored before the event went out.
  EXPECT_EQ(seen[0].difficulty, eNetMapDifficulty::HARD);
  EXPECT_TRUE(seen[0].fromInfo);
  EXPECT_FALSE(seen[1].fromInfo);
}

// The party's dungeon changes only with a party: without one the push is
// logged and changes nothing, and no party event misleads a listener.
TEST_F(NetPushModels, APartyDungeonChangeWithoutAPartyIsLoggedAndIgnored) {
  // The instance row exists from the start, so the missing party is what stops the first push, not
  // an unknown instance.
  Rows(TableManager::instanceBasicTable(), R"([{"INSTANCE_INDEX":30,"DIFFICULTY_TYPE":"HARD"}])");
  Record({eEventType::PARTY_CHANGE_INSTANCE});
  C2S::sNetRecv_NtfyPartyChangeInstanceT change;
  change.PartyType = eNetPartyType::INSTANCE;
  change.InstanceIdx = 30;
  change.Difficulty = eNetMapDifficulty::HARD;

  engine::LogCapture log;
  nm->OnNtfyPartyChangeInstance(Rec(change));
  EXPECT_TRUE(events.empty());
  // Index 0 means that no dungeon was set. The same getter gives 30 once the push has been
  // accepted.
  EXPECT_EQ(dm->InstanceDungeonData().InstanceIndex(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Error, "RecvPkt_NtfyPartyChangeInstance : no party, instance 30 ignored"), 1u);

  // The very same record is pushed again once a party exists. Since nothing else differs, the
  // event, the index and the party type that follow all depend on the party.
  dm->SetFamilyUid(1);
  SetParty(dm, {{1, "Me", {}}, {77, "Rook", {}}});
  nm->OnNtfyPartyChangeInstance(Rec(change));
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::PARTY_CHANGE_INSTANCE)}));
  EXPECT_EQ(dm->InstanceDungeonData().InstanceIndex(), 30);
  EXPECT_EQ(dm->PartyData().PartyInfo()->_partyType, eNetPartyType::INSTANCE);
}

TEST_F(NetPushModels, GuildMembersComingAndGoingWriteEscapedLinesAndTheLeaveClearsTheGuild) {
  dm->SetFamilyUid(1);
  // This name and the joining one open with a tag, which shows that names are escaped before they
  // enter a chat line.
  dm->SetFamilyName("<i>Me");
  dm->GuildData()._uid = 500;
  dm->GuildData()._name = "Oak";
  Record({eEventType::USER_GUILD_MEMBER_JOIN, eEventType::USER_GUILD_MEMBER_LEAVE, eEventType::USER_GUILD_DEPORT});

  C2S::sNetRecv_NtfyGuildMemberJoinT joined;
  joined.FamilyName = "<b>Rook";
  nm->OnNtfyGuildMemberJoin(Rec(joined));
  C2S::sNetRecv_NtfyGuildMemberLeaveT left;
  left.FamilyName = "Pawn";
  nm->OnNtfyGuildMemberLeave(Rec(left));
  // Other members joining and leaving must not touch the player's own guild.
  EXPECT_EQ(dm->GuildData()._uid, 500u);

  // Receives the guild uid read during the deport event. It starts at 0, so the check for 500 also
  // fails if the event never arrives.
  uint64_t nameOnDeport = 0;
  subs.push_back(EventManager::OnEventAsObservable(eEventType::USER_GUILD_DEPORT)
                     .Subscribe([&](const std::shared_ptr<cEventBase>&) { nameOnDeport = dm->GuildData()._uid; }));
  // An empty record is enough: the push concerns the player, so the name in the resulting line
  // comes from dm and not from the record.
  nm->OnNtfyGuildLeave(Rec(C2S::sNetRecv_NtfyGuildLeaveT{}));

  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::USER_GUILD_MEMBER_JOIN),
                                      static_cast<int>(eEventType::USER_GUILD_MEMBER_LEAVE),
                                      static_cast<int>(eEventType::USER_GUILD_DEPORT)}));
  EXPECT_EQ(nameOnDeport, 500u);  // subscribers still see the guild
  EXPECT_EQ(dm->GuildData()._uid, 0u);
  // Escaping puts a zero-width space after the opening bracket. The first literal is split after
  // \x8B because the following b is a hex digit and would be read as part of the escape; i is not
  // one, so the last literal can stay whole.
  EXPECT_EQ(SystemLines(), (std::vector<std::string>{"<\xE2\x80\x8B"
                                                     "b>Rook joined",
                                                     "Pawn left",
                                                     "<\xE2\x80\x8Bi>Me removed"}));
}

// The pushes that only announce: each raises its own event once.
TEST_F(NetPushModels, EachAnnouncingPushRaisesItsOwnEvent) {
  using E = eEventType;
  // The one push in the table that needs content: its Info names the guild that the final check
  // looks for. The other rows send empty records.
  C2S::sNetRecv_NtfyGuildJoinResT joinRes;
  joinRes.Info = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
  joinRes.Info->GuildUid = 500;
  // The push name is there for the failure message; send calls the handler, and event is the one
  // it has to raise.
  struct Row {
    const char* push;
    std::function<void()> send;
    E event;
  };
  const std::vector<Row> rows = {
      {"GuildChangePosition", [&] { nm->OnNtfyGuildChangePosition(Rec(C2S::sNetRecv_NtfyGuildChangePositionT{})); },
       E::USER_GUILD_POSITION_CHANGE},
      {"GuildLevel", [&] { nm->OnNtfyGuildLevel(Rec(C2S::sNetRecv_NtfyGuildLevelT{})); }, E::USER_GUILD_LEVELUP},
      {"GuildChangeName", [&] { nm->OnNtfyGuildChangeName(Rec(C2S::sNetRecv_NtfyGuildChangeNameT{})); },
       E::USER_GUILD_NAME_CHANGE},
      {"GuildChangeJoinType", [&] { nm->OnNtfyGuildChangeJoinType(Rec(C2S::sNetRecv_NtfyGuildChangeJoinTypeT{})); },
       E::USER_GUILD_JOINTYPE_CHANGE},
      {"GuildChangeMark", [&] { nm->OnNtfyGuildChangeMark(Rec(C2S::sNetRecv_NtfyGuildChangeMarkT{})); },
       E::USER_GUILD_MARK_CHANGE},
      {"GuildJoinRes", [&] { nm->OnNtfyGuildJoinRes(Rec(joinRes)); }, E::USER_GUILD_JOIN_RES},
      {"PartyJoinReq", [&] { nm->OnNtfyPartyJoinReq(Rec(C2S::sNetRecv_NtfyPartyJoinReqT{})); }, E::PARTY_JOIN_REQ},
      {"PartyListCreate", [&] { nm->OnNtfyPartyListCreate(Rec(C2S::sNetRecv_NtfyPartyListCreateT{})); },
       E::PARTY_NTFY_UPDATE_CREATE_INFO},
      {"PartyListDestroy", [&] { nm->OnNtfyPartyListDestroy(Rec(C2S::sNetRecv_NtfyPartyListDestroyT{})); },
       E::PARTY_NTFY_UPDATE_DESTROY_INFO},
      {"PartyListJoin", [&] { nm->OnNtfyPartyListJoin(Rec(C2S::sNetRecv_NtfyPartyListJoinT{})); },
       E::PARTY_NTFY_UPDATE_JOIN_INFO},
      {"PartyListLeave", [&] { nm->OnNtfyPartyListLeave(Rec(C2S::sNetRecv_NtfyPartyListLeaveT{})); },
       E::PARTY_NTFY_UPDATE_LEAVE_INFO},
      {"InstanceSkipCutScene", [&] { nm->OnNtfyInstanceSkipCutScene(Rec(C2S::sNetRecv_NtfyInstanceSkipCutSceneT{})); },
       E::INSTANCE_CUT_SCENE_SKIP},
      {"InstanceSpawnStepStart",
       [&] { nm->OnNtfyInstanceSpawnStepStart(Rec(C2S::sNetRecv_NtfyInstanceSpawnStepStartT{})); },
       E::TS_EVENT_SPAWN_START},
  };
  // All the events are recorded before the first push. A handler that raised another row's event
  // as well as its own would therefore fail too.
  for (const auto& r : rows) Record({r.event});
  for (const auto& r : rows) {
    // Cleared before each push, so the comparison sees what this row raised and nothing from the
    // rows before it.
    events.clear();
    r.send();
    EXPECT_EQ(events, (std::vector<int>{static_cast<int>(r.event)})) << r.push;
  }
  EXPECT_EQ(dm->GuildData()._uid, 500u);  // the join answer names the guild
}

TEST_F(NetPushModels, TheDiplomacyListIsAppliedInOrderSkippingEmptyEntries) {
  dm->GuildData()._uid = 500;
  C2S::sNetRecv_NtfyGuildDiplomacyListT list;
  // The 0 is no guild but marks the place of a null entry. It sits between two real ones, so 32 is
  // applied only if the loop carries on past the gap.
  for (uint64_t uid : {31ull, 0ull, 32ull}) {
    if (uid == 0) {
      list.List.Items().push_back(nullptr);
      continue;
    }
    auto e = std::make_shared<NP::sNetGuildDiplomacyInfoT>();
    e->GuildUid = uid;
    // 31 becomes friendly and 32 antagonistic, so the checks can tell the two relations apart.
    e->Diplomacy = uid == 31 ? eNetGuildDiplomacy::FRIENDLY : eNetGuildDiplomacy::ANTAGONISTIC;
    list.List.Items().push_back(e);
  }
  nm->OnNtfyGuildDiplomacyList(Rec(list));
  EXPECT_TRUE(dm->GuildData().IsFriendlyGuild(31));
  EXPECT_TRUE(dm->GuildData().IsAntagonisticGuild(32));
  // The relation given to 31 must not spill over to 32.
  EXPECT_FALSE(dm->GuildData().IsFriendlyGuild(32));
}

TEST_F(NetPushModels, OutlawPushesKeepTheirRecordsAndDropPushesWithoutThem) {
  C2S::sNetRecv_NtfyBaronInfoUpdateT info;
  info.BaronInfo = std::make_shared<NP::sNetBaronInfoT>();
  info.BaronInfo->BaronState = eNetBaronStateType::BARON;
  info.BaronInfo->BaronLevel = 4;
  nm->OnNtfyBaronInfoUpdate(Rec(info));
  info.BaronInfo->BaronLevel = 9;  // the model holds its own copy
  // A record without BaronInfo must leave the stored one alone. The level is therefore still 4
  // below: neither the 9 written into the sender's record nor a default.
  nm->OnNtfyBaronInfoUpdate(Rec(C2S::sNetRecv_NtfyBaronInfoUpdateT{}));
  EXPECT_EQ(dm->BaronData().Level(), 4);
  EXPECT_EQ(dm->BaronData().CurBaronState(), eNetBaronStateType::BARON);

  // One history push and the target uids that must be held after it. The steps build on each
  // other, so their order matters.
  struct Step {
    eNetBaronHistoryNtfyType type;
    uint64_t target;
    std::vector<uint64_t> held;
  };
  // UPDATE for an unknown target adds it, so 8 joins 7. Deleting 7 leaves 8, and deleting 99,
  // which was never held, changes nothing.
  const std::vector<Step> steps = {
      {eNetBaronHistoryNtfyType::BARON_HISTORY_ADD, 7, {7}},
      {eNetBaronHistoryNtfyType::BARON_HISTORY_UPDATE, 8, {7, 8}},
      {eNetBaronHistoryNtfyType::BARON_HISTORY_DELETE, 7, {8}},
      {eNetBaronHistoryNtfyType::BARON_HISTORY_DELETE, 99, {8}},
  };
  for (const auto& s : steps) {
    C2S::sNetRecv_NtfyBaronHistoryInfoT h;
    h.NtfyType = s.type;
    h.Info = std::make_shared<NP::sNetBaronHistoryInfoT>();
    h.Info->TargetUserUid = s.target;
    nm->OnNtfyBaronHistoryInfo(Rec(h));
    nm->OnNtfyBaronHistoryInfo(Rec(C2S::sNetRecv_NtfyBaronHistoryInfoT{}));  // no Info: dropped
    std::vector<uint64_t> held;
    // The uids are collected in the order the container yields them, and the expected lists follow
    // that order.
    for (const auto& [uid, entry] : dm->BaronData().Histories()) held.push_back(uid);
    EXPECT_EQ(held, s.held) << static_cast<int>(s.type) << " " << s.target;
  }

  C2S::sNetRecv_NtfyBaronSeasonInfoT season;
  season.Info = std::make_shared<NP::sNetBaronSeasonInfoT>();
  season.Info->Kill = 12;
  nm->OnNtfyBaronSeasonInfo(Rec(season));
  nm->OnNtfyBaronSeasonInfo(Rec(C2S::sNetRecv_NtfyBaronSeasonInfoT{}));
  // The empty season push came after the filled one, so 12 shows that it did not reset the kills.
  EXPECT_EQ(dm->BaronData().MyData().Kill, 12u);
}

TEST_F(NetPushModels, TheArenaLobbyKeepsTheDailyPointAndRefreshesTheArenaScreens) {
  Record({eEventType::ARENA_UI_UPDATE});
  C2S::sNetRecv_NtfyArenaLobbyEnterT lobby;
  lobby.ResultType = eNetResultType::FAIL;  // only logged
  // The largest unsigned 16-bit value. Kept in a signed 16-bit field it would come back as -1, so
  // this checks the width of the stored number.
  lobby.DailyPoint = 65535;
  nm->OnNtfyArenaLobbyEnter(Rec(lobby));
  EXPECT_EQ(dm->ArenaData().EarnArenaPointDaily, 65535);
  // One lobby push raises one refresh, even with a failed result.
  EXPECT_EQ(events, (std::vector<int>{static_cast<int>(eEventType::ARENA_UI_UPDATE)}));
}

// The lobby's notice and a battle's result each leave their line in the
// network log, with the codes and the standing the server sent.
TEST_F(NetPushModels, TheArenaNoticesLeaveTheirLinesInTheNetworkLog) {
  // The debug output is switched on for the two pushes and off again before the checks, so the
  // setting does not stay on for later tests.
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture log;
  C2S::sNetRecv_NtfyArenaLobbyEnterT lobby;
  lobby.ResultType = eNetResultType::FAIL;
  nm->OnNtfyArenaLobbyEnter(Rec(lobby));
  C2S::sNetRecv_NtfyArenaBattleResultT result;
  result.ResultType = eNetResultType::SUCCESS;
  // A loss of points, so the line must keep the minus sign.
  result.GainRankPoint = -12;
  result.RankPoint = 1500;
  result.RankNo = 7;
  result.RankRate = 2.5f;
  result.RankStep = eNetArenaRankStep::NONE;
  result.Win = 3;
  result.Lose = 4;
  result.Streak = 1;
  result.EarnArenaPoint = 9;
  result.ArenaPoint = 120;
  nm->OnNtfyArenaBattleResult(Rec(result));
  VORN::MyDebug::SetVisible(false);
  EXPECT_TRUE(log.Contains("OnNtfyArenaLobbyEnter:FAIL")) << ::testing::PrintToString(log.entries().size());
  // Enums appear by name and 2.5 without padding zeros, and the line ends with a separator after
  // the last field. The field order is part of the expected text.
  EXPECT_TRUE(log.Contains("OnNtfyArenaBattleResult:SUCCESS | ResultType: SUCCESS | GainRankPoint: -12 | "
                           "RankPoint: 1500 | RankNo: 7 | RankRate: 2.5 | RankStep: NONE | Win: 3 | Lose: 4 | "
                           "Streak: 1 | EarnArenaPoint: 9 | ArenaPoint: 120 | "));
  EXPECT_EQ(dm->ArenaData().RankPoint, 1500) << "the line follows the model's taking";
}

TEST_F(NetPushModels, AMapLimitWithoutItsEntryIsDroppedAndOneWithItIsKept) {
  nm->OnNtfyMapLimitTimeInfo(Rec(C2S::sNetRecv_NtfyMapLimitTimeInfoT{}));
  EXPECT_EQ(dm->MapLimitTimeInfoList().Count(), 0);
  C2S::sNetRecv_NtfyMapLimitTimeInfoT one;
  // Despite its name, List is a single nested record, so a push carries one limit or none.
  one.List = std::make_shared<NP::sNetMapLimitTimeInfoT>();
  one.List->GroupIdx = 4;
  one.List->BaseLimitTime = 600;
  nm->OnNtfyMapLimitTimeInfo(Rec(one));
  // The entry is filed under its GroupIdx, 4.
  EXPECT_TRUE(dm->MapLimitTimeInfoList().ContainsKey(4));
}

TEST_F(NetPushModels, WholeQuestListsRefreshTheFieldsQuestMarksWhenThereIsAField) {
  Record({eEventType::QUEST_UPDATE_LIST});
  NetPushZone zone;
  nm->OnNtfyQuestPlayList(Rec(C2S::sNetRecv_NtfyQuestPlayListT{}));  // no field yet
  // From here on there is a field, so the next push can reach it.
  world.zone = &zone;
  nm->OnNtfyQuestClearList(Rec(C2S::sNetRecv_NtfyQuestClearListT{}));
  // The zone is a local object, so the world lets go of it before the test ends.
  world.zone = nullptr;
  // Two lists came in but one update is counted: the first arrived without a field and had nothing
  // to refresh.
  EXPECT_EQ(zone.interactionUpdates, 1);
  // Both lists raise the event, with or without a field.
  EXPECT_EQ(events.size(), 2u);
}

// Every row of these seams gets an empty table over the wire: each handler
// survives records without their lists and nested records, and the
// connection carries on.
TEST_F(NetPushModels, ARewardChoiceOpensTakesAnotherMembersPickAndEndsWithTheBoxesOverTheWire) {
  ASSERT_TRUE(ConnectGame());
  // Builds one reward box. An item of 0 leaves the box without contents, as in the start push; any
  // other value adds one item with a stack of 1, as in the finish push.
  const auto box = [](int32_t num, int64_t item) {
    auto b = std::make_shared<NP::sNetRewardChoiceBoxInfoT>();
    b->RewardBoxNum = num;
    if (item) {
      auto i = std::make_shared<NP::sNetRewardItemInfo_simpleT>();
      i->ItemIdx = item;
      i->StackCount = 1;
      b->ItemList.Items().push_back(i);
    }
    return b;
  };
  // Held by reference, so the conditions below see the model as it is at each pump.
  auto& choices = dm->RewardChoiceData();
  C2S::sNetRecv_NtfyRewardChoiceStartT start;
  start.RewardChoiceId = 5;
  start.RewardBoxCount = 2;
  // Both boxes open empty; their items first arrive with the finish push.
  start.RewardBoxInfoList.Items() = {box(1, 0), box(2, 0)};
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyRewardChoiceStart), NP::EncodeToVector(start)));
  C2S::sNetRecv_NtfyRewardChoiceT pick;
  pick.RewardChoiceId = 5;
  pick.SelectRewardBoxNum = 1;
  pick.ChoiceUserName = "Rook";
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyRewardChoice), NP::EncodeToVector(pick)));
  // This is polled before the data has arrived, so a missing entry, a null one and a short list
  // are ruled out before indexing. The name is expected at index 1 for SelectRewardBoxNum 1.
  const auto picked = [&] {
    const auto* info = choices.Infos().Find(5);
    return info && *info && (*info)->RewardBoxInfoList.size() == 2 &&
           (*info)->RewardBoxInfoList[1]->ChoiceUserName == std::optional<std::string>("Rook");
  };
  // The finish is sent only after the pick has been seen in the model, otherwise the pick could
  // pass unnoticed between two pumps.
  ASSERT_TRUE(LoopbackGame::PumpUntil(picked));

  C2S::sNetRecv_NtfyRewardChoiceFinishT finish;
  finish.RewardChoiceId = 5;
  finish.RewardBoxInfoList.Items() = {box(1, 9001), box(2, 9002)};
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyRewardChoiceFinish), NP::EncodeToVector(finish)));
  // Choice 5 must still be held after the finish, now with item 9001 in its first box.
  ASSERT_TRUE(LoopbackGame::PumpUntil([&] {
    const auto* info = choices.Infos().Find(5);
    return info && *info && (*info)->RewardBoxInfoList.size() == 2 &&
           (*info)->RewardBoxInfoList[0]->ItemList.Items().size() == 1 &&
           (*info)->RewardBoxInfoList[0]->ItemList.Items()[0]->ItemIdx == 9001;
  }));
}

TEST_F(NetPushModels, EveryRoutedPushSurvivesAnEmptyRecordOverTheWire) {
  ASSERT_TRUE(ConnectGame());
  flatbuffers::FlatBufferBuilder fbb;
  // A table ended right after it was started has no fields. It is still a well-formed buffer, in
  // which scalars read as their defaults and nested records and lists as absent.
  fbb.Finish(flatbuffers::Offset<flatbuffers::Table>(fbb.EndTable(fbb.StartTable())));
  const std::vector<uint8_t> empty(fbb.GetBufferPointer(), fbb.GetBufferPointer() + fbb.GetSize());
  size_t sent = 0;
  for (const auto& row : kPushRows) {
    const std::string route = row.route;
    static const std::set<std::string> kModelRoutes = {"arena", "baron",   "event", "guild",
                                                       "guildbattle", "maplimit", "party", "quest"};
    // Rows routed elsewhere are skipped; this test covers the routes named above.
    if (!kModelRoutes.count(route)) continue;
    ASSERT_TRUE(server.Send(static_cast<uint16_t>(row.id), empty)) << row.name;
    ++sent;
  }
  // Guards against a test that passes by sending nothing: if the route names stopped matching, the
  // loop would skip the rows without any other sign.
  EXPECT_GT(sent, 60u);
  // A marker after them all: once it is applied, every push before it was.
  C2S::sNetRecv_NtfyArenaLobbyEnterT marker;
  // A value the empty records do not carry, so it can come from the marker alone.
  marker.DailyPoint = 321;
  ASSERT_TRUE(server.Send(static_cast<uint16_t>(C2S::eNetRecvPID::NtfyArenaLobbyEnter),
                          NetPacket::EncodeToVector(marker)));
  EXPECT_TRUE(LoopbackGame::PumpUntil([&] { return dm->ArenaData().EarnArenaPointDaily == 321; }));
  // A handler that failed on an empty record must not have cost the link to the game server.
  EXPECT_TRUE(nm->isConnectToGameServer());
}

}  // namespace
