// Deck saves and look-ups, guild-battle participation and entry checks,
// outlaw notices, growth and family notices and requests, the rename, and
// gathering and resurrection with pawns that may be gone before the reply.
#include "messages/c2s/Barrack_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Family_records.h"
#include "messages/c2s/Gadget_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Outlaw_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/common/ContentRecords_records.h"
#include "messages/common/DeckRecords_records.h"
#include "messages/common/FamilyRecords_records.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/PartyRecords_records.h"
#include "messages/common/OutlawRecords_records.h"
#include "engine/Navigation.h"
#include "state/cOtherPawnData.h"
#include "state/models/cGuildData.h"
#include "state/models/cPartyData.h"
#include "tables/gen/cMapBasicTable.h"
#include "tests/state/GlueTestSupport.h"
#include "tests/state/HeroFixture.h"
#include "tests/state/LoopbackFixture.h"

namespace statetest {
namespace {

using namespace VORN;
using TM = TableManager;
namespace NP = NetPacket;
namespace C2S = NetPacket::C2S;

// Drives the state layer's data manager as a client would: a test scripts a server answer with
// Reply, sends the request, then pumps the loop until the callback, an event or a flag shows that
// the answer arrived. Server notices skip the connection and go straight to the handler methods.
// Results are read back from the manager's own data and from what the fixture recorded: events,
// dialogs, UI calls and sounds. The answer is scripted before its request is sent, and callbacks
// write to locals by reference, so a test waits for them before it reads those locals.
class Social : public Loopback<GlueFixture<HeroTest>> {
 public:
  void SetUp() override {
    Loopback<GlueFixture<HeroTest>>::SetUp();
    // These texts are compared word for word further down, so a change here must be matched there.
    // The key ending in 03 is the default name that a deck saved in slot 3 receives.
    Strings(R"([{"STRKEY":"UI_TEAMSETTING_PRESET_NAME_03","ID_ID":"Team three"},
      {"STRKEY":"ERRMSG_GUILD_BATTLE_NO_POPUP_AREA","ID_ID":"not here"},
      {"STRKEY":"UI_FAMILY_SELF_INTRODUCTION","ID_ID":"hello"}])");
  }
  // Heroes go in by position, and a uid of 0 is passed on as it is, so a deck with members but no
  // real hero can be built with {0, 0}.
  static std::shared_ptr<NP::sNetDeckInfoT> Deck(uint8_t slot, std::vector<uint64_t> heroes) {
    auto d = std::make_shared<NP::sNetDeckInfoT>();
    d->Slot = slot;
    std::vector<std::shared_ptr<NP::sNetDeckCharInfoT>> chars;
    for (auto uid : heroes) {
      auto c = std::make_shared<NP::sNetDeckCharInfoT>();
      c->CharUid = uid;
      chars.push_back(c);
    }
    d->CharInfo = chars;
    return d;
  }
  // Puts a foreign pawn in sight through the normal appear handler, so later look-ups by pawn id
  // or family uid find it as they would in play. The base, position and family records are
  // separate shared objects and must each be created before their fields are set.
  void Other(int32_t pawnId, uint64_t family, const char* name) {
    NP::sNetActorInfoT actor;
    actor.ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    actor.ActorBaseInfo->Type = eNetActorType::CHAR;
    actor.ActorBaseInfo->ActorId = pawnId;
    actor.ActorBaseInfo->TableIdx = pawnId;  // one hero per pawn: a family may show several
    actor.ActorBaseInfo->Hp = 800;
    actor.ActorBaseInfo->MaxHp = 1000;
    actor.ActorBaseInfo->Pos = std::make_shared<NP::sNetPositionT>();
    actor.FamilyInfo = std::make_shared<NP::sNetFamilyBaseInfoT>();
    actor.FamilyInfo->Uid = family;
    actor.FamilyInfo->Name = name;
    dm->RecvPkt_Appear(&actor, nullptr, false);
  }
};

// First half: look-ups on decks applied directly. Second half: saves over the connection, where
// the replies carry no deck, so what ends up stored has to come from the request.
TEST_F(Social, DecksKeepTheTablesWalkOrderAndSavesApplyToTheirSlot) {
  // Slots 113 and 150 are there to be left out of both lists. Hero 8 is in each deck except slot
  // 112, which holds hero 9, so a search for 8 has several matches to choose from.
  for (uint8_t slot : {101, 100, 113, 150, 111, 112}) dm->ApplySlotDeck(Deck(slot, {slot == 112 ? 9u : 8u}));
  std::vector<int> arena, guild;
  for (const auto& d : dm->ArenaDeckInfo()) arena.push_back(d->Slot);
  for (const auto& d : dm->GuildBattleDeckInfo()) guild.push_back(d->Slot);
  // 101 before 100 shows that the list is not sorted by slot number.
  EXPECT_EQ(arena, (std::vector<int>{101, 100}));
  EXPECT_EQ(guild, (std::vector<int>{111, 112}));
  // Both arena decks hold hero 8; the first in list order wins, so the answer is 101 and not the
  // lower slot 100.
  EXPECT_EQ(dm->ArenaDeckSlotIndex(8), 101);
  int32_t slot = 0, place = 0;
  EXPECT_TRUE(dm->TryFindGuildBattleDeck(8, slot, place));
  EXPECT_EQ(slot, 111);
  EXPECT_FALSE(dm->TryFindGuildBattleDeck(5, slot, place));
  // A failed search still writes its output: place becomes -1 and does not keep the value from the
  // search before.
  EXPECT_EQ(place, -1);

  ASSERT_TRUE(ConnectGame());
  std::vector<eNetResultType> answers;
  Reply(C2S::eNetSendPID::DeckSave, C2S::sNetRecv_DeckSaveT{});
  auto saved = std::make_shared<NP::sNetDeckSaveInfoT>();
  saved->Slot = 3;
  saved->FormationIndex = 6;
  dm->SendPkt_DeckSave(3, saved, [&](eNetResultType r) { answers.push_back(r); });
  Reply(C2S::eNetSendPID::GuildBattleDeckSave, C2S::sNetRecv_GuildBattleDeckSaveT{});
  auto guildDeck = std::make_shared<NP::sNetGuildBattleDeckSaveInfoT>();
  guildDeck->Slot = 110;
  guildDeck->PetIndex = 4;
  dm->SendPkt_GuildBattleDeckSave(guildDeck, [&](eNetResultType r) { answers.push_back(r); });
  C2S::sNetRecv_DeckSaveT leaderless;
  leaderless.Result = eNetResultType::INVALID_DECK_LEADER_SLOT;
  // Both earlier saves must be answered before the DeckSave reply is switched to a refusal, so
  // that the refusal can only concern the save to slot 4.
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  Reply(C2S::eNetSendPID::DeckSave, leaderless);
  dm->SendPkt_DeckSave(4, saved, [&](eNetResultType r) { answers.push_back(r); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 3; });
  // The name was never sent: slot 3 has no name of its own, so it is filled from the preset text
  // for number 03.
  EXPECT_EQ(dm->TeamFreeSetList().Find(3)->get()->Name, "Team three");
  EXPECT_EQ(dm->TeamFreeSetList().Find(110)->get()->FormationIndex, 0);
  // The refused save leaves no entry for slot 4. The player sees one dialog, and the callback
  // still runs with the refusal code, so a caller waiting on it is not left hanging.
  EXPECT_FALSE(dm->TeamFreeSetList().ContainsKey(4));
  ASSERT_EQ(popups->dialogs.size(), 1u);
  EXPECT_EQ(answers.back(), eNetResultType::INVALID_DECK_LEADER_SLOT);
}

// Participation is marked only by an accepted reply. The entry check then goes through its
// outcomes in turn: wrong area gives a message, a permitted area gives a dialog, and the dialog's
// right button leads on to the ready call.
TEST_F(Social, GuildBattleParticipationAndEntryChecks) {
  ASSERT_TRUE(ConnectGame());
  std::vector<eNetResultType> answers;
  C2S::sNetRecv_GuildBattleRegistT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(C2S::eNetSendPID::GuildBattleRegist, refused);
  dm->SendPkt_GuildBattleParticipation([&](eNetResultType r) { answers.push_back(r); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 1; });
  // The callback has already run here, so this shows that a refusal is reported without setting
  // the flag.
  EXPECT_FALSE(dm->GuildBattleData().IsParticipationRegist());
  Reply(C2S::eNetSendPID::GuildBattleRegist, C2S::sNetRecv_GuildBattleRegistT{});
  dm->SendPkt_GuildBattleParticipation([&](eNetResultType r) { answers.push_back(r); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  EXPECT_TRUE(dm->GuildBattleData().IsParticipationRegist());

  // no guild: nothing asked, nothing completes
  int infos = 0;
  dm->SendHttp_GuildBattleInfo(false, [&] { ++infos; });
  EXPECT_EQ(infos, 0);
  dm->SetCurMapAreaType(eNetAreaType::INSTANCE_PVE);
  dm->OpenGuildBattleReadyPopup();
  EXPECT_EQ(Messages().back(), "not here");
  EXPECT_TRUE(popups->dialogs.empty());
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  // Slot 110 is filled with two zero uids, so the deck exists but names no hero. In this state the
  // check asks through a dialog before it goes on.
  dm->ApplySlotDeck(Deck(110, {0, 0}));
  dm->OpenGuildBattleReadyPopup();
  ASSERT_EQ(popups->dialogs.size(), 1u);
  popups->dialogs.back().second.onClickAction(eDialogButtonType::RightButton);
  // The whole list is compared, so this also proves that neither the blocked attempt nor the
  // opening of the dialog made a UI call of its own.
  EXPECT_EQ(glueUi.calls, std::vector<std::string>{"guild battle ready 1"});
}

// The own family is uid 1, uid 77 has a pawn in sight and uid 88 has none. The three take
// different paths through the same state notice.
TEST_F(Social, OutlawNotices) {
  dm->SetFamilyUid(1);
  PutInSlot(0, 0);
  Other(500, 77, "Rook");
  auto history = [](uint64_t target) {
    auto h = std::make_shared<NP::sNetBaronHistoryInfoT>();
    h->TargetUserUid = target;
    return h;
  };
  C2S::sNetRecv_NtfyBaronHistoryListT list;
  list.HistoryList = {history(5), history(6)};
  dm->RecvPkt_NtfyBaronHistoryList(list);
  // An empty list adds nothing and clears nothing: the two entries from the first notice are still
  // counted.
  dm->RecvPkt_NtfyBaronHistoryList(C2S::sNetRecv_NtfyBaronHistoryListT{});
  EXPECT_EQ(dm->BaronData().histories.Count(), 2);

  C2S::sNetRecv_NtfyUpdateBaronLevelT level;
  level.UserUid = 77;
  level.Level = 4;
  dm->RecvPkt_NtfyUpdateBaronLevel(level);
  // The notice is about uid 77, so the player's own level must stay at 0.
  EXPECT_EQ(dm->BaronData().Level(), 0);

  Record({eEventType::MINIMAP_PAWNICON_CHANGE, eEventType::BARON_UPDATE_STATE, eEventType::COMMON_SAVINGMODE_EVENT});
  // Both uids start in the list. 77 turns BARON and stays; 88 goes to NONE and is taken out, which
  // leaves {77}.
  dm->AttackMeUserUidList() = {77, 88};
  C2S::sNetRecv_NtfyUpdateBaronStateT state;
  state.UserUid = 77;
  state.BaronStateType = eNetBaronStateType::BARON;
  state.InfluenceType = eNetInfluenceType::BARON;
  dm->RecvPkt_NtfyUpdateBaronState(state);
  EXPECT_EQ(dm->GetOtherPawnData(500, false)->BaronState(), eNetBaronStateType::BARON);
  state.UserUid = 88;  // no pawn in sight: still the events, and the list cleaned
  state.BaronStateType = eNetBaronStateType::NONE;
  dm->RecvPkt_NtfyUpdateBaronState(state);
  EXPECT_EQ(dm->AttackMeUserUidList(), std::vector<uint64_t>{77});
  // The same notice object is reused, so the NONE state carries over from the step before; only
  // the uid and influence change. Being the own family's uid, it reaches the pawns in the player's
  // slots.
  state.UserUid = 1;
  state.InfluenceType = eNetInfluenceType::OUTLAW;
  dm->RecvPkt_NtfyUpdateBaronState(state);
  for (const auto& slot : dm->UserPawnDatas()) EXPECT_EQ(slot->InfluenceType(), eNetInfluenceType::OUTLAW);
  // Three notices raise the same three events in the same order, whether the family is in sight,
  // out of sight or the player's own.
  EXPECT_EQ(events, (std::vector<int>{219, 273, 18, 219, 273, 18, 219, 273, 18}));
}

TEST_F(Social, GrowthNotices) {
  auto hero = Hero(7, 1);
  PutInSlot(0, 7);
  Record({eEventType::COMMON_SAVINGMODE_EVENT, eEventType::USER_CHARACTER_LEVEL_UP});
  C2S::sNetRecv_NtfyUpdateCharExpT exp;
  auto e = std::make_shared<NP::sNetUpdateCharExpInfoT>();
  e->CharUid = 7;
  e->Exp = 0;
  // Uid 99 is no hero of the player. Its entry is passed over without spoiling the rest, and the
  // notice raises one event for the whole list, not one per entry.
  auto stranger = std::make_shared<NP::sNetUpdateCharExpInfoT>();
  stranger->CharUid = 99;
  exp.UpdateList = {e, stranger};
  dm->SetupNtfyPkt_UpdateCharExp(exp);
  EXPECT_EQ(events, std::vector<int>{18});

  // a dead own hero levels up but keeps its maxima
  events.clear();
  // Hp 0 is what makes the pawn count as dead. With it, the 500 in the level-up notice must not
  // replace the maximum of 100, while the hero's level still rises to 2.
  dm->UserPawnDatas()[0]->SetHp(0);
  dm->UserPawnDatas()[0]->SetHpMax(100);
  C2S::sNetRecv_NtfyCharLevelUpToMeT up;
  // Own pawns have actor id 1000 plus their slot, so 1000 is the hero in slot 0.
  up.ActorId = 1000;
  up.Level = 2;
  up.MaxHp = 500;
  dm->SetupNtfyPkt_CharLevelUpToMe(up);
  EXPECT_EQ(hero->Level(), 2);
  EXPECT_EQ(dm->UserPawnDatas()[0]->HpMax(), 100);
  EXPECT_EQ(events, std::vector<int>{69});
  EXPECT_EQ(sound.played, std::vector<std::string>{"SE_UI_CHARACTER_LVUP"});

  C2S::sNetRecv_NtfyUpdateCurrencyT currency;
  currency.PaidType = eNetCurrencyType::VIS_CHARGED;
  currency.PaidValue = 30;
  currency.FreeType = eNetCurrencyType::VIS_FREE;
  currency.FreeValue = 150;
  dm->SetupNtfyPkt_UpdateCurrency(currency);
  // The charged and free parts are stored apart and added up when the combined type is asked for:
  // 30 + 150 = 180.
  EXPECT_EQ(dm->GetCurrencyCount(eNetCurrencyType::VIS), 180);
}

// The requests share one connection, and the event list is checked once at the very end. A step
// added in between that raises a recorded event changes that final list.
TEST_F(Social, FamilyRequests) {
  ASSERT_TRUE(ConnectGame());
  dm->SetFamilyUid(1);
  dm->SetFamilyName("Old");
  Record({eEventType::USER_FAMILY_DETAIL_INFO_UPDATE, eEventType::USER_FAMILY_CHANGE_NAME,
          eEventType::USER_FAMILY_ABILITY_INFO_UPDATE});
  // a failed detail request asks again next time
  C2S::sNetRecv_FamilyDetailInfoT failed;
  failed.Result = eNetResultType::FAIL;
  Reply(C2S::eNetSendPID::FamilyDetailInfo, failed);
  dm->SendPkt_FamilyDetailInfo(false);
  // Sending sets the flag and a refusal clears it again. Without that reset the next request would
  // be dropped as already asked.
  LoopbackGame::PumpUntil([&] { return !dm->FamilyInitDetailInfo(); });
  EXPECT_FALSE(dm->FamilyInitDetailInfo());
  C2S::sNetRecv_FamilyDetailInfoT detail;
  detail.PepresentativeCharIdxList = {int64_t{100}};
  Reply(C2S::eNetSendPID::FamilyDetailInfo, detail);
  dm->SendPkt_FamilyDetailInfo(false);
  dm->SendPkt_FamilyDetailInfo(false);  // already asked
  LoopbackGame::PumpUntil([&] { return !events.empty(); });
  // Three calls but two frames: the refused one and the accepted one. The third call found the
  // flag set and sent nothing.
  EXPECT_EQ(server.FrameCount(), 2u);
  // The reply brought no introduction, so the default text from the string table is used.
  EXPECT_EQ(dm->FamilyData().introduce, "hello");

  // battle-power rewards: the highest step, one popup
  C2S::sNetRecv_FamilyBattlePowerRewardT reward;
  // The steps are out of order on purpose: taking the last entry would give 2 and counting on
  // sorted input would fail, while the highest is 3.
  reward.BattlePowerRewardStepList = {int64_t{3}, int64_t{1}, int64_t{2}};
  Reply(C2S::eNetSendPID::FamilyBattlePowerReward, reward);
  std::vector<bool> rewards;
  dm->SendPkt_BattlePowerReward([&](bool ok) { rewards.push_back(ok); });
  LoopbackGame::PumpUntil([&] { return rewards.size() == 1; });
  EXPECT_EQ(dm->FamilyData().battlePowerRewardStep, 3);
  EXPECT_EQ(glueUi.calls, std::vector<std::string>{"battle power reward 3"});

  // a preset reset of a number not held still tells the screens
  Reply(C2S::eNetSendPID::FamilyAbilityPresetReset, C2S::sNetRecv_FamilyAbilityPresetResetT{});
  std::vector<eNetResultType> answers;
  dm->SendPkt_FamilyAbilityPresetReset(9, [&](eNetResultType r) { answers.push_back(r); });
  Reply(C2S::eNetSendPID::FamilyAbilityPresetSave, C2S::sNetRecv_FamilyAbilityPresetSaveT{});
  int saves = 0;
  // A null preset is accepted and its callback still runs, so the count reaches 1.
  dm->SendPkt_FamilyAbilityPresetSave(nullptr, [&](eNetResultType) { ++saves; });
  LoopbackGame::PumpUntil([&] { return saves == 1 && answers.size() == 1; });

  // the own rename, everywhere the name shows
  C2S::sNetRecv_ChangeFamilyNameInBarrackT renamed;
  renamed.NewFamilyName = "New";
  Reply(C2S::eNetSendPID::ChangeFamilyNameInBarrack, renamed);
  dm->SendPkt_ChangeFamilyName(std::string("New"), [&](eNetResultType r) { answers.push_back(r); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  EXPECT_EQ(dm->FamilyName(), "New");
  EXPECT_EQ(events, (std::vector<int>{62, 62, 58, 58, 63}));
}

// Three pawns share family 77, so stopping at the first match would leave two with the old name.
// The event is raised once for the rename, not once per pawn, and the own name stays because uid
// 77 is not the player's.
TEST_F(Social, RenameNoticeRenamesEveryPawnInSightOfThatFamily) {
  dm->SetFamilyUid(1);
  dm->SetFamilyName("Me");
  for (int32_t id : {501, 502, 503}) Other(id, 77, " Rook ");
  Record({eEventType::USER_FAMILY_CHANGE_NAME});
  dm->ChangeFamilyName(77, " Rook ", "Queen", true);
  for (int32_t id : {501, 502, 503}) EXPECT_EQ(dm->GetOtherPawnData(id, false)->FamilyName(), "Queen");
  EXPECT_EQ(dm->FamilyName(), "Me");
  EXPECT_EQ(events, std::vector<int>{63});
}

// The name is copied into several stores, and each must follow the rename. Party, guild members,
// block list and chat lines are tied to the uid; the guild leader is held here as a bare name.
TEST_F(Social, RenameReachesThePartyTheGuildTheBlockListAndTheChatLog) {
  dm->SetFamilyUid(1);
  NP::sNetPartyMemberInfoT rook;
  rook.UserUid = 77;
  rook.FamilyName = "Rook";
  dm->PartyData().AddMemberInfo(rook);
  auto guildMember = [](uint64_t uid) {
    auto m = std::make_shared<NP::sNetApiGuildMemberInfoT>();
    m->UserUid = uid;
    m->FamilyName = "Rook";  // a namesake on another server keeps his name
    return m;
  };
  dm->GuildData().SetLeader("Rook");
  // The namesake 78 comes first, so a match by name would rename the wrong member. Only 77 may
  // change.
  dm->GuildData().SetMemberDatas({guildMember(78), guildMember(77)});
  dm->BlockUsers().Clear();
  dm->BlockUsers().Add(77, std::string("Rook"));
  dm->BlockUsers().Add(78, std::string("Pawn"));
  auto line = [](eChatType type, uint64_t uid, const char* name) {
    sChatPrintInfo l;
    l._chatType = type;
    l._userUid = uid;
    l._name = name;
    l._message = "hi";
    l._chatTime = runtime::DateTime(2020, 1, 1, 0, 0, 0);
    return l;
  };
  auto& log = dm->ChatState()._chatTypeLog;
  log[eChatType::WORLD] = {line(eChatType::WORLD, 77, "Rook"), line(eChatType::WORLD, 78, "Pawn")};
  log[eChatType::GUILD] = {line(eChatType::GUILD, 77, "Rook")};

  dm->ChangeFamilyName(77, "Rook", "Queen", true);
  EXPECT_EQ(dm->PartyData().FindMember(77)->_familyName, "Queen");
  EXPECT_EQ(dm->GuildData().Leader(), "Queen");
  EXPECT_EQ(dm->GuildData().MemberDatas()[0]->FamilyName, "Rook");
  EXPECT_EQ(dm->GuildData().MemberDatas()[1]->FamilyName, "Queen");
  std::vector<std::pair<uint64_t, std::string>> blocked;
  for (const auto& [uid, name] : dm->BlockUsers()) blocked.emplace_back(uid, name);
  // Comparing ordered pairs checks that the rename neither moves an entry nor adds a second one
  // for 77.
  EXPECT_EQ(blocked, (std::vector<std::pair<uint64_t, std::string>>{{77, "Queen"}, {78, "Pawn"}}));
  for (const auto* l : {&log[eChatType::WORLD][0], &log[eChatType::GUILD][0]}) {
    EXPECT_EQ(l->_name, "Queen");
    EXPECT_EQ(l->_message, "hi");
    // A renamed line also gets a newer time than the one it was logged with, while its message is
    // untouched.
    EXPECT_GT(l->_chatTime, runtime::DateTime(2020, 1, 1, 0, 0, 0));
  }
  EXPECT_EQ(log[eChatType::WORLD][1]._name, "Pawn");
}

// Three things must hold together for the window to close: the change is not a notice, the chat
// window is open, and the log has a line from that family. The first case meets all three, and
// each of the others breaks exactly one.
TEST_F(Social, OnlyTheOwnRenameOfLoggedLinesClosesTheOpenChatWindow) {
  struct Case {
    uint64_t family;
    bool isNtfy;
    bool chatOpen;
    bool closes;
  };
  for (const Case c : {Case{77, false, true, true}, Case{77, true, true, false}, Case{77, false, false, false},
                       Case{99, false, true, false}}) {
    // The log is rebuilt for each case because the rename before it may have altered the line.
    // Only the uid is filled in, so the match cannot depend on the name.
    dm->ChatState()._chatTypeLog[eChatType::WORLD] = {sChatPrintInfo{}};
    dm->ChatState()._chatTypeLog[eChatType::WORLD][0]._userUid = 77;
    glueUi.calls.clear();
    glueUi.openWindow = c.chatOpen ? "UIPopup_ChatMain" : "";
    dm->ChangeFamilyName(c.family, "Rook", "Queen", c.isNtfy);
    EXPECT_EQ(glueUi.calls, c.closes ? std::vector<std::string>{"close UIPopup_ChatMain"} : std::vector<std::string>{})
        << c.family << " " << c.isNtfy << " " << c.chatOpen;
  }
}

// A gadget whose death is simply its state, so a test can read what the code under test did to it
// and can bring it back by setting the state.
struct FakeGadget final : IStateGadgetPawn {
  int64_t spawn = 0;
  eStateGadgetState state = eStateGadgetState::IDLE;
  int64_t spawnIdx() const override { return spawn; }
  bool IsDeadState() const override { return state == eStateGadgetState::DEAD; }
  void SetState(eStateGadgetState s) override { state = s; }
};
struct FakeGatherer final : IStateGatherPawn {
  int32_t id = 0;
  // Not owned: the gadget has to outlive the gatherer. The test relies on this, since it looks at
  // the gadget after the pawn is gone.
  FakeGadget* gadget = nullptr;
  int32_t PawnId() const override { return id; }
  IStateGadgetPawn* interactionGadget() override { return gadget; }
};

TEST_F(Social, GatheringAndResurrectionSurviveAPawnGoneBeforeTheReply) {
  ASSERT_TRUE(ConnectGame());
  FakeGadget gadget;
  gadget.spawn = 44;
  auto hero = std::make_shared<FakeGatherer>();
  hero->id = 1000;
  hero->gadget = &gadget;
  Record({eEventType::GADGET_INTERACTION_END, eEventType::GADGET_INTERACTION_CANCEL});
  C2S::sNetRecv_GadgetInteractionStartT refused;
  refused.Result = eNetResultType::FAIL;
  Reply(C2S::eNetSendPID::GadgetInteractionStart, refused);
  EXPECT_TRUE(dm->SendPkt_StartGather(hero));
  LoopbackGame::PumpUntil([&] { return !events.empty(); });
  // A refused start means the gadget cannot be gathered, so it is marked dead locally and the
  // interaction event is raised.
  EXPECT_TRUE(gadget.IsDeadState());
  EXPECT_FALSE(dm->SendPkt_EndGather(hero));  // a dead gadget: nothing sent

  gadget.state = eStateGadgetState::GATHER;
  Reply(C2S::eNetSendPID::GadgetInteractionEnd, C2S::sNetRecv_GadgetInteractionEndT{});
  EXPECT_TRUE(dm->SendPkt_EndGather(hero));
  std::weak_ptr<FakeGatherer> gone = hero;
  // The reply is handled only while pumping, so dropping the pawn here puts its loss between
  // request and answer.
  hero.reset();  // the pawn leaves before the reply
  // Nothing is expected to happen, so there is no condition to wait for; a fixed time gives the
  // reply the chance to arrive and be handled.
  nettest::PumpFor(std::chrono::milliseconds(50));
  EXPECT_EQ(gadget.state, eStateGadgetState::GATHER);
  // This single event is from the refused start. The reply for the lost pawn added none and left
  // the gadget in GATHER.
  EXPECT_EQ(events, std::vector<int>{132});

  // revived 21 units away: the surroundings are reloaded
  auto own = Hero(7, 1);
  PutInSlot(0, 7);
  dm->UserPawnDatas()[0]->SetPosition({0.0f, 0.0f, 0.0f});
  C2S::sNetRecv_ResurrectT revived;
  auto info = std::make_shared<NP::sNetResurrectInfoT>();
  info->ActorId = 1000;
  info->Hp = 50;
  info->Pos = std::make_shared<NP::sNetPositionT>();
  info->Pos->X = 21.0f;
  revived.ResurrectInfoList = {info};
  Reply(C2S::eNetSendPID::Resurrect, revived);
  std::vector<bool> answers;
  dm->SendPkt_Resurrect(eNetResurrectType::INSTANT, 0, [&](bool ok) { answers.push_back(ok); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 1; });
  EXPECT_EQ(dm->UserPawnDatas()[0]->Hp(), 50);
  const auto around = static_cast<uint16_t>(C2S::eNetSendPID::GetAround);
  // The reload is a request of its own that follows the revival's answer. Waiting until it is the
  // last frame received also keeps it out of the frame count taken below.
  LoopbackGame::PumpUntil([&] { return !Pids().empty() && Pids().back() == around; });
  EXPECT_EQ(Pids().back(), around);

  // 19 units from where it now stands (x 21): kept
  info->Pos->X = 40.0f;
  Reply(C2S::eNetSendPID::Resurrect, revived);
  const size_t before = server.FrameCount();
  dm->SendPkt_Resurrect(eNetResurrectType::INSTANT, 0, [&](bool ok) { answers.push_back(ok); });
  LoopbackGame::PumpUntil([&] { return answers.size() == 2; });
  ASSERT_TRUE(server.WaitForFrames(before + 1));
  nettest::PumpFor(std::chrono::milliseconds(50));
  // The one new frame is the revival request itself, so no request for the surroundings followed
  // it.
  EXPECT_EQ(server.FrameCount(), before + 1);
}

// The own slots the zone is asked to put back on the map.
struct RevivalZone final : IStateZoneWorld {
  // Stays empty. It is a member because the returned span only points at storage, which must still
  // exist after the call.
  std::vector<IStatePlayerPawn*> none;
  std::vector<std::pair<int32_t, bool>> appeared;
  std::span<IStatePlayerPawn* const> UserPawns() override { return none; }
  void SetEquipBackCostume(uint64_t) override {}
  void AppearMyPawn(int32_t slot, bool isRevive) override { appeared.emplace_back(slot, isRevive); }
};

TEST_F(Social, ARevivedHeroStandsOnTheGroundFacingTheServersWayAndAGuildBattleLeavesItToTheDeckExchange) {
  ASSERT_TRUE(ConnectGame());
  RevivalZone zone;
  world.zone = &zone;
  // The hook is global to the navigation code, so it is reset by a destructor, which also runs
  // when an ASSERT leaves the test early.
  struct GroundBack {
    ~GroundBack() { engine::NavMesh::ResetHooks(); }
  } groundBack;
  // The walkable ground lies at height 0 under every point.
  engine::NavMesh::SetSamplePositionHook([](const engine::Vector3& at, float, int32_t) {
    engine::NavMeshHit hit;
    hit.position = {at.x, 0.0f, at.z};
    hit.hit = true;
    return std::optional<engine::NavMeshHit>(hit);
  });
  Hero(7, 1);
  Hero(8, 1);
  struct Case {
    const char* name;
    eNetAreaType area;
    eNetResurrectType kind;
    std::vector<std::pair<int32_t, bool>> appeared;
  };
  // Both kinds must apply position, direction, Hp and Sp. They differ in the zone call: the field
  // revival puts slots 0 and 1 back as revived, the guild battle's asks for no pawn at all.
  const Case cases[] = {
      {"in place on a field", eNetAreaType::ZONE_FIELD, eNetResurrectType::INSTANT, {{0, true}, {1, true}}},
      {"a guild battle's revival", eNetAreaType::INSTANCE_GVG, eNetResurrectType::GUILD_BATTLE, {}},
  };
  int64_t map = 500;
  for (const Case& c : cases) {
    tbl::cMapBasicTable_Record row;
    // Each case enters a map index of its own, 501 and then 502, and the row's area type sets the
    // kind of area the revival takes place in.
    row.MAP_INDEX = ++map;
    row.AREA_TYPE = c.area;
    dm->UpdateMapInfos(row);
    PutInSlot(0, 7);
    PutInSlot(1, 8);
    C2S::sNetRecv_ResurrectT revived;
    for (int32_t slot : {0, 1}) {
      dm->UserPawnDatas()[slot]->SetSlot(slot);
      // The x differs by slot (10 and 11), so swapped records would show. The reply moves each
      // hero 2 units along z and turns it from 270 to 90.
      dm->UserPawnDatas()[slot]->SetPosition({10.0f + slot, 0.0f, 10.0f});
      dm->UserPawnDatas()[slot]->SetDirection(270.0f);
      auto info = std::make_shared<NP::sNetResurrectInfoT>();
      info->ActorId = 1000 + slot;
      info->Hp = 50;
      info->Sp = 20;
      info->Pos = std::make_shared<NP::sNetPositionT>();
      info->Pos->X = 10.0f + slot;
      // The server's height is 3, but the expected height is 0: the point is taken down to the
      // ground that the hook reports under the same x and z.
      info->Pos->Y = 3.0f;
      info->Pos->Z = 12.0f;
      info->Pos->Direction = 90.0f;
      revived.ResurrectInfoList.push_back(info);
    }
    zone.appeared.clear();
    Reply(C2S::eNetSendPID::Resurrect, revived);
    bool answered = false;
    dm->SendPkt_Resurrect(c.kind, 0, [&](bool ok) { answered = ok; });
    LoopbackGame::PumpUntil([&] { return answered; });
    ASSERT_TRUE(answered) << c.name;
    for (int32_t slot : {0, 1}) {
      const auto& hero = *dm->UserPawnDatas()[slot];
      EXPECT_EQ(hero.Position(), engine::Vector3(10.0f + slot, 0.0f, 12.0f)) << c.name << " " << slot;
      EXPECT_EQ(hero.Direction(), 90.0f) << c.name << " " << slot;
      EXPECT_EQ(hero.Hp(), 50) << c.name;
      EXPECT_EQ(hero.Sp(), 20) << c.name;
    }
    EXPECT_EQ(zone.appeared, c.appeared) << c.name;
  }
  world.zone = nullptr;
}

}  // namespace
}  // namespace statetest
