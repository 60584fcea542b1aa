// The guild battle's ready room, results, rewards, bracket, situation board
// and observer on the screen bed: windows from the boot's templates, opened
// the way the model, the world, the lobby and the HUD open them; decks, the
// battle and its result through the game server's pushes and replies, the
// season and the bracket through the web API.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "framework/Extensions.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Instance_records.h"
#include "messages/c2s/Team_records.h"
#include "messages/c2s/FieldEntry_records.h"
#include "pawns/core/CharacterPawn.h"
#include "runtime/DateTime.h"
#include "shell/GameServices.h"
#include "shell/UISettings.h"
#include "tests/ui/screens/guildbattle/GuildBattleBed.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UISlot_CharacterIcon.h"
#include "ui/screens/character/team/UIPopup_FreeSetSetting.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleReward.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSelect.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleSituation.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleTournament.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace gbtest;
using DS = cGuildBattleData::DeckState;
using ReadyType = UIPanel_GuildBattleReady::eOpenType;

// Whole seconds since the Unix epoch, the unit Matched puts into BattleTime. The integer division
// drops any fraction: 2026-03-04 12:00:00 UTC gives 1772625600, and so does half a second later.
int64_t RoomUnix(const runtime::DateTime& at) {
  return (at - runtime::DateTime::UnixEpoch()).Ticks() / runtime::TimeSpan::TicksPerSecond;
}

// The rows a loop list shows, in view order.
template <class Row>
std::vector<Row*> ShownRows(const UILoopScrollRect* list) {
  // The pointers are borrowed from the list's own cells, so they describe one moment. Tests call
  // this again after a tab change or a refresh instead of keeping the old vector.
  std::vector<Row*> out;
  // A missing list reads as no rows, so a caller's size check fails cleanly instead of crashing.
  if (!list) return out;
  // A cell counts only if it carries the asked row type and is active together with all its
  // parents. Cells the list keeps but has switched off, and rows under a hidden window, are left
  // out.
  for (const auto& cell : list->ViewItemList())
    if (auto* row = dynamic_cast<Row*>(cell.Get()); row && row->gameObject()->activeInHierarchy()) out.push_back(row);
  return out;
}

// ---- Rules over plain values --------------------------------------------------------------

TEST(screens_guild_battle_room_rules, TheDeckConfirmRefusesInTheRoomsOrder) {
  // The cool-down is asked first, then the choice, then the deck's state. The first two rows share
  // a message although one has a usable deck chosen, which pins that order. An empty refusal means
  // the confirm goes through.
  const struct {
    bool coolDown, selected, hasState;
    DS state;
    const char* refusal;
    // The look is a separate question from the refusal. In the second row the confirm is refused
    // for the cool-down while the look, which depends only on the deck's state, stays enabled.
    bool disabledLook;
  } cases[] = {
      {true, false, false, DS::NONE, "ERRMSG_GUILDBATTLE_NOT_RESURRECTION", true},
      {true, true, true, DS::USEABLE, "ERRMSG_GUILDBATTLE_NOT_RESURRECTION", false},
      {false, false, false, DS::NONE, "MSG_GUILDBATTLE_NOT_SELECT_TEAM", true},
      {false, true, true, DS::NOT_USEABLE, "MSG_GUILDBATTLE_WAITING_TIME_SELECT", true},
      {false, true, true, DS::USEABLE, "", false},
      {false, true, false, DS::NONE, "", true},  // a deck without a state goes on
  };
  for (const auto& c : cases) {
    EXPECT_EQ(guild_battle::DeckConfirmRefusal(c.coolDown, c.selected, c.hasState, c.state), c.refusal) << c.refusal;
    // The look function gets no cool-down argument, so a screen that wants the button dark during
    // a cool-down must add that itself, as the play room does in the cool-down test further down.
    EXPECT_EQ(guild_battle::DeckConfirmLooksDisabled(c.hasState, c.state), c.disabledLook) << c.refusal;
  }
}

// The bracket is a flat list laid out as a binary tree: node n's parent is (n - 1) / 2 and the
// root is its own parent. So 6 leads to 2, 15 to 7 and 30 to 14, and the 31 places hold 1 + 2 + 4
// + 8 + 16 nodes.
TEST(screens_guild_battle_room_rules, TheBracketsTreeStagesAndMarkers) {
  const std::pair<int32_t, int32_t> parents[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {6, 2}, {15, 7}, {30, 14}};
  for (const auto& [node, parent] : parents) EXPECT_EQ(guild_battle::TournamentParent(node), parent) << node;

  // The limits move back from the season's end by stage number: stage 4 closes at `end` itself,
  // stage 3 somewhere between 6 and 8 days later and stage 1 exactly 21 days later, which fits a
  // step of 7 days a stage. The comparison is strict, so the very second of the limit still counts
  // as running.
  const runtime::DateTime end(2026, 3, 4, 12, 30, 0);
  const struct {
    int32_t stage;
    runtime::DateTime now;
    bool finished;
  } stages[] = {
      {1, end.AddDays(21), false},  // at equality not yet
      {1, end.AddDays(21).AddSeconds(1), true},
      {4, end, false},
      {4, end.AddSeconds(1), true},
      {3, end.AddDays(6), false},
      {3, end.AddDays(8), true},
  };
  for (const auto& s : stages)
    EXPECT_EQ(guild_battle::TournamentStageFinished(&end, s.stage, s.now), s.finished) << s.stage;
  // A hundred days is well past the latest limit above, 21 days, so only the null season can make
  // this false.
  EXPECT_FALSE(guild_battle::TournamentStageFinished(nullptr, 4, end.AddDays(100))) << "no season, no stage over";

  // Node 1 won the final over node 2; node 3 reached the semi-final, whose
  // winner is not known; node 4 is an empty place.
  std::vector<uint64_t> guilds(31, 0);
  // A guild's uid is repeated at every place it reached, so a result is read by comparing a node
  // with its parent. Guild 11 holds 3, 1 and 0; guild 22 stops at 2, whose parent 0 holds 11. Zero
  // marks an empty place.
  guilds[0] = guilds[1] = guilds[3] = 11;
  guilds[2] = 22;
  // Node 2 is a loser even with its stage unfinished, because its parent already names another
  // guild. Node 0 is its own parent and therefore counts as a winner. Node 40 lies past the 31
  // entries and must give no marks at all instead of reading beyond the list.
  const struct {
    int32_t node;
    bool finished;
    guild_battle::TournamentMarks marks;
  } boxes[] = {
      {1, false, {true, true, false}},  {2, false, {true, false, true}},  {3, true, {true, true, false}},
      {4, true, {false, false, false}}, {0, false, {true, true, false}},  {40, true, {false, false, false}},
  };
  for (const auto& b : boxes) {
    const auto m = guild_battle::TournamentBoxMarks(guilds, b.node, b.finished);
    EXPECT_EQ(m.named, b.marks.named) << b.node;
    EXPECT_EQ(m.win, b.marks.win) << b.node;
    EXPECT_EQ(m.lose, b.marks.lose) << b.node;
  }
  // A guild whose next match has no winner yet counts as beaten once its
  // stage is over.
  std::vector<uint64_t> open(31, 0);
  // The parent of 15 is 7, which holds 0 here, so the comparison alone cannot decide. Only the
  // finished flag differs between the two checks below.
  open[15] = 5;
  EXPECT_FALSE(guild_battle::TournamentBoxMarks(open, 15, false).lose);
  EXPECT_TRUE(guild_battle::TournamentBoxMarks(open, 15, true).lose);
}

TEST(screens_guild_battle_room_rules, SituationOrderObserverCyclingAndBattleLength) {
  // The flag for being on the map is what splits the board into two groups; the kills only order
  // members within a group.
  auto member = [](uint64_t uid, int32_t kills, bool onMap) {
    return std::make_shared<cGuildBattleData::cMemberInfo>(uid, kills, onMap, "m" + std::to_string(uid),
                                                           eNetInfluenceType::TEAM_A);
  };
  std::vector<cGuildBattleData::MemberPtr> members{member(1, 9, false), member(2, 1, true), member(3, 5, true),
                                                   member(4, 0, false)};
  // Sorting works in place. On the map come 3 with 5 kills and 2 with 1 kill; off it follow 1 with
  // 9 kills and 4 with none.
  guild_battle::SortSituation(members);
  std::vector<uint64_t> order;
  for (const auto& m : members) order.push_back(m->FamilyUid());
  EXPECT_EQ(order, (std::vector<uint64_t>{3, 2, 1, 4})) << "off the map below everyone on it, whatever the kills";

  // The current index may be stale because the count can shrink between two presses. Stepping back
  // from 2 of 2 gives 1, and from 2 of 1 gives the last index 0. Stepping forward from 2 of 2
  // gives 0, not (2 + 1) % 2 = 1, so running past the end starts over. A count of 0 has to yield 0
  // without a division.
  const struct {
    int32_t current, count;
    bool forward;
    int32_t next;
  } cycles[] = {{2, 3, true, 0}, {0, 3, false, 2}, {1, 3, true, 2}, {0, 1, true, 0}, {0, 0, true, 0},
                // watched at 2 of 3 when two fell: still an index of the one left
                {2, 1, false, 0}, {2, 1, true, 0}, {2, 2, false, 1}, {2, 2, true, 0}};
  for (const auto& c : cycles) EXPECT_EQ(guild_battle::CycleIndex(c.current, c.count, c.forward), c.next) << c.current;

  const runtime::DateTime start(2026, 3, 4, 12, 0, 0);
  // The fraction is cut, not rounded: 605.9 s reads 605.
  EXPECT_EQ(guild_battle::BattleLengthSeconds(start, start.AddSeconds(605.9), 1800), 605) << "an early end";
  // Five hours are 18000 s and are capped at the 1800 passed in. This is the same cap that turns
  // an hour into 30 minutes on the result panel below.
  EXPECT_EQ(guild_battle::BattleLengthSeconds(start, start.AddHours(5), 1800), 1800) << "at most the two phases";
}

// ---- The screens ----------------------------------------------------------------------------

// A team mate's hero standing in the world.
class RoomMatePawn : public CharacterPawn {
  VORN_ENGINE_TYPE(RoomMatePawn, CharacterPawn)

 public:
  // The world's lookup hands this pawn out as a CharacterPawn, so it reports itself as a player's
  // hero as a real one would.
  ePawnType PawnType() const override { return ePawnType::PLAYER; }
  // Left empty on purpose of scope: the tests need a pawn that can be found and followed, not one
  // that runs through states.
  void ResetObservableStateMachine() override {}
};
VORN_REGISTER_TYPE(RoomMatePawn)

// The zone world as the observer reaches it: the heroes that stand in it.
class RoomObserveZone : public ZoneWorld {
  VORN_ENGINE_TYPE(RoomObserveZone, ZoneWorld)

 public:
  // Keyed by pawn id. A hero can be known to the model through the bed's Other and still be absent
  // here, and that gap is how the tests stage a hero that is not loaded yet.
  std::map<int32_t, engine::Ref<CharacterPawn>> standing;
  CharacterPawn* FindPawn(int32_t pawnId) override {
    const auto it = standing.find(pawnId);
    // Null is the answer for a hero outside the world; the observer has to cope with it and passes
    // such a mate over.
    return it == standing.end() ? nullptr : it->second.Get();
  }
  // Standing the same id twice replaces the earlier entry in the map, so there is one pawn per id
  // to find.
  void Stand(int32_t pawnId) {
    standing[pawnId] = engine::GameObject::Create("pawn " + std::to_string(pawnId))->AddComponent<RoomMatePawn>();
  }
};
VORN_REGISTER_TYPE(RoomObserveZone)


class screens_guild_battle_rooms : public GuildBattleBed {
 protected:
  // UIPanel_Observe keeps the watched pawn in static state that outlives a window. It is reset
  // here as well as in TearDown, so neither an earlier test nor this one can leak a watched hero
  // into the next.
  void SetUp() override {
    GuildBattleBed::SetUp();
    UIPanel_Observe::ResetForTests();
  }
  // Runs after each test of the fixture, also those that never added a world. The current world is
  // cleared before the zone is removed, so the manager does not go on pointing at a removed world,
  // and the bed comes down last because the steps before it still use its engine state.
  void TearDown() override {
    Arvelin::BaseWorldManager::ClearCurWorld();
    Arvelin::BaseWorldManager::RemoveWorld(&RoomObserveZone::StaticType());
    UIPanel_Observe::ResetForTests();
    GuildBattleBed::TearDown();
  }
  // A hero uid of 0 stands for an empty place, so {0, 0, 0} is a saved but empty deck. The slot
  // doubles as the deck's content type: 110 is GUILD_BATTLE_1 and 111 is GUILD_BATTLE_2, as the
  // tests below check.
  static std::shared_ptr<NP::sNetDeckInfoT> Deck(uint8_t slot, std::vector<uint64_t> uids) {
    auto deck = std::make_shared<NP::sNetDeckInfoT>();
    deck->Slot = slot;
    deck->Name = std::string();
    for (uint64_t uid : uids) {
      auto m = std::make_shared<NP::sNetDeckCharInfoT>();
      m->CharUid = uid;
      deck->CharInfo.push_back(std::move(m));
    }
    return deck;
  }
  // The decks as the game server's entry snapshot carries them.
  void EnterWithDecks(std::vector<std::shared_ptr<NP::sNetDeckInfoT>> decks) {
    // The snapshot names the same family and guild as the bed's SetUp, so the own side is still
    // recognised when the battle's teams arrive later. It is handed straight to the data manager,
    // without going through the network.
    C2S::sNetRecv_CharacterInitT entry;
    entry.UserUid = kGbOwnFamily;
    entry.GuildUid = kGbOwnGuild;
    entry.GuildName = "Blue<b>";
    for (auto& d : decks) entry.DeckInfos.push_back(std::move(d));
    dm->SetupRecvPkt_CharacterInit(entry);
  }
  // The battle's information from the web API: matched for `start`.
  void Matched(runtime::DateTime start, uint64_t instance = 0) {
    // The start is sent as seconds, so the clock must already be set by the test if the countdown
    // is to be checked against it.
    auto reply = Info(RoomUnix(start));
    reply.Info->InstanceUid = instance;
    // Counted before sending, so the wait below is for this very request and not for one an
    // earlier step made. The answer must also be in place before the request goes out.
    const size_t before = web().Requests("GuildBattleInfo");
    web().Answer("GuildBattleInfo", reply);
    dm->SendHttp_GuildBattleInfo(false, nullptr);
    // A failed ASSERT in a helper returns from the helper only; the test itself runs on and fails
    // at its next check.
    ASSERT_TRUE(web().WaitRequests("GuildBattleInfo", before + 1));
    // Waiting for the request is not enough: the reply has to be delivered and the windows given
    // frames to redraw before a test reads them.
    web().Settle();
    Tick(2);
  }
  // The ready room as the world opens it after its opening scene.
  UIPanel_GuildBattleReady* OpenInBattle() {
    // The window is opened by name in a routine, so it is not there when StartRoutine returns. The
    // ticks let the loading finish, and the lookup afterwards may still give null, which callers
    // assert against.
    manager->StartRoutine(GameServices::Windows().OpenWindowAsync(
        "UIPanel_GuildBattleReady", engine::AnyList{engine::Any(kPlayOpenType)}));
    Tick(3);
    return UIManager::GetWindow<UIPanel_GuildBattleReady>();
  }
  // The world passes the open type as its number.
  static constexpr int32_t kPlayOpenType = 2;
  // Each pair is a deck slot and how often that deck was used. The room judges the counts against
  // each other, so {110, 2} beside two decks at 1 makes 110 the one that has to wait.
  void PushUsedDecks(std::vector<std::pair<int32_t, int32_t>> used) {
    C2S::sNetRecv_NtfyGuildBattleUsedDeckListT pkt;
    for (const auto& [deck, count] : used) {
      auto e = std::make_shared<NP::sNetGuildBattleDeckListT>();
      e->DeckType = static_cast<eNetDeckContentType>(deck);
      e->UsedCount = count;
      pkt.List.Items().push_back(e);
    }
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleUsedDeckList), pkt);
  }
  // An entry without its slot list gives an empty vector, which the size checks in the tests catch
  // before they index into it. The order is that of the slots: 110, 111, 112.
  std::vector<UISlot_GuildBattleDeck*> Decks(UIEntry_GuildBattleTeamManage* entry) {
    std::vector<UISlot_GuildBattleDeck*> out;
    if (entry && entry->FreeSetSlot())
      for (const auto& data : *entry->FreeSetSlot()) out.push_back(data._SlotFreeSet.Get());
    return out;
  }
  void BattleTeamsIn() {
    // Team A's guild uid is 0 while no battle is loaded and again once it has been left, so a
    // value other than 0 shows that the pushed information has reached the model. Both teams
    // travel in one packet.
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().ATeamInfo().GuildUid() != 0; }));
    Tick();
  }
};

TEST_F(screens_guild_battle_rooms, TheEntryQuestionOpensTheReadyRoomWhileADeckIsEmpty) {
  // An echoed string shows its key followed by its arguments in brackets, which lets the test read
  // the countdown value without depending on a translation. The number is how many arguments are
  // echoed.
  EchoStrings({"UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME"}, 1);
  // Slot 112 is missing from the snapshot altogether, yet the room must still show three decks,
  // with the third one empty.
  EnterWithDecks({Deck(110, {9001, 0, 0}), Deck(111, {0, 0, 0})});
  // Two minutes and five seconds before the start, which gives the [02:05] read below.
  clocks.SetUtc(runtime::DateTime(2026, 3, 4, 11, 57, 55));
  Matched(runtime::DateTime(2026, 3, 4, 12, 0, 0));
  dm->OpenGuildBattleReadyPopup();
  Tick();
  // Opening the room is only a question at first. Nothing shows until the dialog is answered, and
  // the boot's handler then opens the window over the next frames.
  ASSERT_TRUE(PressDialog(2));
  Tick(3);
  auto* ready = UIManager::GetWindow<UIPanel_GuildBattleReady>();
  ASSERT_NE(ready, nullptr) << "the boot answers the model's ready-room question";
  EXPECT_TRUE(ready->IsShow());
  EXPECT_EQ(ready->OpenType(), ReadyType::READY_GUILDBATTLE);
  UIEntry_GuildBattleSetting* setting = ready->_EntryGuildBattleSetting.Get();
  EXPECT_TRUE(Shown(setting));
  EXPECT_FALSE(Shown(ready->_EntryGuildBattlePlayTeamManage.Get()));
  EXPECT_EQ(setting->CurSettingType(), UIEntry_GuildBattleSetting::GuildBattleSettingType::TEAM_MANAGE);
  EXPECT_TRUE(setting->_tglTeamManage->isOn());

  // The countdown to the start, every 100 ms.
  EXPECT_EQ(Text(setting->_txtRemainTime.Get()), "UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME[02:05]");
  // The clock moves 2 s while the frames cover only 0.2 s. The text drops by 2 s, so the countdown
  // is worked out from the UTC clock and the frames merely give its timer a chance to fire.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(2));
  Frames(0.2f, 0.05f);
  EXPECT_EQ(Text(setting->_txtRemainTime.Get()), "UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME[02:03]");

  // The decks: the one saved with heroes, the empty ones.
  UIEntry_GuildBattleReady_TeamManage* team = setting->_EntryGuildBattleReadyTeamManage.Get();
  const auto decks = Decks(team);
  ASSERT_EQ(decks.size(), 3u);
  EXPECT_FALSE(decks[0]->IsEmptyDeck());
  EXPECT_TRUE(decks[1]->IsEmptyDeck());
  EXPECT_TRUE(decks[2]->IsEmptyDeck());
  // No battle open yet: the way in only says why.
  EXPECT_TRUE(team->_btnEnterGuildBattle->IsDisabledState());
  // The disabled state is a look and not a lock: the press is still accepted, and the handler
  // answers with the reason.
  EXPECT_TRUE(PressDirect(team->_btnEnterGuildBattle.Get()));
  EXPECT_EQ(Strip(), "MSG_GUILDBATTLE_WAITING_FOR_START");
  // A tap on a deck opens the deck editor on it.
  EXPECT_TRUE(PressDirect(decks[1]->_btnSlot.Get()));
  Tick(2);
  EXPECT_TRUE(IsOpen<UIPopup_FreeSetSetting>());
  // The tap also records which deck is being edited, so the choice is known by its content type
  // while the editor is open.
  EXPECT_EQ(static_cast<int32_t>(team->CurSelectDeckType()), 111);
  UIManager::CloseWindow<UIPopup_FreeSetSetting>(false);
  Tick();

  // The participant tab hides the decks; the team tab brings them back.
  setting->_tglParticipantManage->SetIsOn(true);
  // Hiding the decks follows from the toggle alone; no further call is needed before the check.
  EXPECT_FALSE(Shown(team));
  // The way back is taken through SetEntry instead of a tap, so this path is covered too. The tap
  // itself is covered in the test on filters and tabs.
  setting->SetEntry(true, UIEntry_GuildBattleSetting::GuildBattleSettingType::TEAM_MANAGE);
  EXPECT_TRUE(Shown(team));

  // Back while no battle is open asks for the information again first.
  const size_t asked = web().Requests("GuildBattleInfo");
  Advance(kClickGap);
  ready->Back(std::nullopt);
  Tick(2);
  // The count was taken just before Back, so one more request proves that leaving the room asked
  // for fresh information.
  EXPECT_TRUE(web().WaitRequests("GuildBattleInfo", asked + 1));
  EXPECT_FALSE(ready->IsShow());
}

TEST_F(screens_guild_battle_rooms, ACountdownAlreadyOutReadsZeroAndStartsNoTimer) {
  EchoStrings({"UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME"}, 1);
  // Five seconds after the start. The remaining time would be -5 s and has to be shown as zero,
  // not as a negative time.
  clocks.SetUtc(runtime::DateTime(2026, 3, 4, 12, 0, 5));
  Matched(runtime::DateTime(2026, 3, 4, 12, 0, 0));
  auto* ready = Open<UIPanel_GuildBattleReady>(engine::AnyList{engine::Any(ReadyType::READY_GUILDBATTLE)});
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(Text(ready->_EntryGuildBattleSetting->_txtRemainTime.Get()), "UI_GUILDBATTLE_BATTLEREADY_REMAIN_TIME[00:00]");
  // With nothing left to count down, a running timer would only rewrite the same zero.
  EXPECT_FALSE(ready->_EntryGuildBattleSetting->HasTimer());
  // An opening without an open type keeps the one it had.
  UIManager::CloseWindow<UIPanel_GuildBattleReady>(false);
  Tick();
  // An empty argument list leaves the open type as it was. The window object keeps it over the
  // close, so the room comes back in the same mode.
  ready = Open<UIPanel_GuildBattleReady>(engine::AnyList{});
  EXPECT_EQ(ready->OpenType(), ReadyType::READY_GUILDBATTLE);
}

TEST_F(screens_guild_battle_rooms, WithEveryHeroDownAnExchangeRaisesTheTeamFirstThenSwapsTheDeck) {
  EnterWithDecks({Deck(110, {9001, 0, 0}), Deck(111, {9002, 9003, 0}), Deck(112, {9004, 0, 0})});
  EnterBattle();
  BattleTeamsIn();
  PushUsedDecks({{110, 2}, {111, 1}, {112, 1}});
  // Health is set to 0 for the whole own team, since this is what sends the confirm through the
  // raise first. In the test on a refused exchange the heroes are alive, and the exchange goes out
  // directly.
  for (const auto& own : dm->UserPawnDatas())
    if (own) own->SetHp(0);
  ASSERT_TRUE(dm->IsUserPawnAllDead());
  auto* ready = OpenInBattle();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->OpenType(), ReadyType::PLAY_GUILDBATTLE);
  EXPECT_FALSE(Shown(ready->_EntryGuildBattleSetting.Get()));
  UIEntry_GuildBattlePlay_TeamManage* play = ready->_EntryGuildBattlePlayTeamManage.Get();
  ASSERT_TRUE(Shown(play));
  const auto decks = Decks(play);
  ASSERT_EQ(decks.size(), 3u);
  EXPECT_TRUE(Shown(decks[0]->_DimmedObj.Get())) << "the most used deck waits";
  EXPECT_FALSE(Shown(decks[1]->_DimmedObj.Get()));
  // No deck is chosen yet, and a deck without a state counts as disabled in the look.
  EXPECT_TRUE(play->_BtnConfirmDeck->IsDisabledState());

  // The room cannot be left during the battle.
  Advance(VORN::kMessagePanelClipLength);
  // Back is refused by the room itself in this open type; in the ready type the same call closes
  // it.
  ready->Back(std::nullopt);
  Tick();
  EXPECT_EQ(Strip(), "ERRMSG_GUILD_BATTLE_NOT_USE");
  // The earlier message gets time to run out. Without the wait the next check could read Back's
  // identical message and pass even if the home button said nothing.
  Advance(VORN::kMessagePanelClipLength);
  EXPECT_TRUE(PressDirect(ready->_BtnHome.Get()));
  EXPECT_EQ(Strip(), "ERRMSG_GUILD_BATTLE_NOT_USE");
  EXPECT_TRUE(ready->IsShow());
  // Nothing chosen, then the used-up deck: refused, nothing sent.
  Advance(VORN::kMessagePanelClipLength);
  EXPECT_TRUE(PressDirect(play->_BtnConfirmDeck.Get()));
  EXPECT_EQ(Strip(), "MSG_GUILDBATTLE_NOT_SELECT_TEAM");
  // A used-up deck can still be selected: its frame lights and the reason shows, but the confirm
  // keeps its disabled look.
  EXPECT_TRUE(PressDirect(decks[0]->_btnSlot.Get()));
  EXPECT_EQ(Strip(), "MSG_GUILDBATTLE_WAITING_TIME_SELECT");
  EXPECT_TRUE(play->_BtnConfirmDeck->IsDisabledState());
  EXPECT_TRUE(Shown(decks[0]->_SelectImgObj.Get()));
  // Refusals are decided on the client. A packet sent by any of the presses above would be caught
  // here.
  net().ExpectNothingMore();

  // A usable deck: the team is raised first, and the exchange follows
  // whatever the raise reports.
  EXPECT_TRUE(PressDirect(decks[1]->_btnSlot.Get()));
  EXPECT_FALSE(play->_BtnConfirmDeck->IsDisabledState());
  EXPECT_TRUE(PressDirect(play->_BtnConfirmDeck.Get()));
  const auto raise = net().Expect<C2S::sNetSend_ResurrectT>(GbSend(C2S::eNetSendPID::Resurrect));
  ASSERT_NE(raise, nullptr);
  EXPECT_EQ(raise->ResurrectType, eNetResurrectType::GUILD_BATTLE);
  // The button is locked while the raise is under way, so a second press cannot start another
  // raise or exchange.
  EXPECT_FALSE(play->_BtnConfirmDeck->interactable());
  // The exchange must wait for the raise's reply; sending both at once would show up here.
  net().ExpectNothingMore();
  C2S::sNetRecv_ResurrectT refusedRaise;
  // The raise is made to fail to show that its result is not a condition: the exchange is sent on
  // the reply, not on success.
  refusedRaise.Result = eNetResultType::FAIL;
  net().Reply(GbRecv(C2S::eNetRecvPID::Resurrect), refusedRaise);
  const auto exchange = net().Expect<C2S::sNetSend_DeckExchangeT>(GbSend(C2S::eNetSendPID::DeckExchange));
  ASSERT_NE(exchange, nullptr);
  // Slot 111 belongs to decks[1], the deck tapped above.
  EXPECT_EQ(exchange->Slot, 111);

  C2S::sNetRecv_DeckExchangeT done;
  done.Result = eNetResultType::SUCCESS;
  // The new leader is the first hero of deck 111, so the leader check at the end shows that the
  // team really changed.
  done.LeaderUid = 9002;
  done.PetIndex = 0;
  net().Reply(GbRecv(C2S::eNetRecvPID::DeckExchange), done);
  Tick(2);
  EXPECT_FALSE(ready->IsShow()) << "the room closes itself";
  // The deck in use is recorded only after a successful exchange; the next test shows that a
  // refused one leaves it as it was.
  EXPECT_EQ(Model().InGameInfo().CurUsingDeckType(), eNetDeckContentType::GUILD_BATTLE_2);
  EXPECT_EQ(Strip(), "MSG_TEAMSETTING_CHANGE");
  // The team change ran to its end although the room went in that step.
  EXPECT_EQ(dm->LeaderUid(), 9002u);
}

// A refused exchange says why, and leaves the room and its confirm for another try.
TEST_F(screens_guild_battle_rooms, ARefusedExchangeSaysWhyAndKeepsTheRoom) {
  EnterWithDecks({Deck(110, {9001, 0, 0}), Deck(111, {9002, 9003, 0}), Deck(112, {9004, 0, 0})});
  EnterBattle();
  BattleTeamsIn();
  PushUsedDecks({{110, 2}, {111, 1}, {112, 1}});
  auto* ready = OpenInBattle();
  ASSERT_NE(ready, nullptr);
  UIEntry_GuildBattlePlay_TeamManage* play = ready->_EntryGuildBattlePlayTeamManage.Get();
  ASSERT_TRUE(Shown(play));
  const auto decks = Decks(play);
  ASSERT_EQ(decks.size(), 3u);
  // Remembered as a value, since the check is that the refusal changes nothing, whichever deck was
  // in use.
  const auto before = Model().InGameInfo().CurUsingDeckType();
  EXPECT_TRUE(PressDirect(decks[1]->_btnSlot.Get()));
  EXPECT_TRUE(PressDirect(play->_BtnConfirmDeck.Get()));
  // The heroes are alive here, so the exchange is expected without a raise before it.
  ASSERT_NE(net().Expect<C2S::sNetSend_DeckExchangeT>(GbSend(C2S::eNetSendPID::DeckExchange)), nullptr);
  Advance(VORN::kMessagePanelClipLength);
  C2S::sNetRecv_DeckExchangeT refused;
  refused.Result = eNetResultType::GUILD_BATTLE_DECK_ALREADY_USED;
  net().Reply(GbRecv(C2S::eNetRecvPID::DeckExchange), refused);
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_GUILD_BATTLE_DECK_ALREADY_USED");
  EXPECT_TRUE(ready->IsShow());
  // The lock taken on sending must be given back on a refusal, or the player could not choose
  // another deck.
  EXPECT_TRUE(play->_BtnConfirmDeck->interactable());
  EXPECT_EQ(Model().InGameInfo().CurUsingDeckType(), before) << "the deck in use stays";
}

TEST_F(screens_guild_battle_rooms, AllDecksUsedUpAreUsableAgainAndTheCoolDownHoldsTheConfirm) {
  EnterBattle();
  BattleTeamsIn();
  // All three decks stand at one use, so none is ahead of the others.
  PushUsedDecks({{110, 1}, {111, 1}, {112, 1}});
  DS state{};
  ASSERT_TRUE(Model().InGameInfo().TryGetGuildBattleDeckState(eNetDeckContentType::GUILD_BATTLE_1, state));
  EXPECT_EQ(state, DS::NOT_USEABLE);
  // The battle's information carries a team-change cool-down of 2 s.
  C2S::sNetRecv_NtfyGuildBattleInfoT again;
  // The same packet that brought the teams also carries the cool-down, so it names both guilds
  // again. It is pushed before the room opens, and the room must pick up a cool-down that is
  // already running.
  again.TeamSlotChangeCoolTime = 2;
  again.ATeamInfo = std::make_shared<NP::sNetGuildBattleTeamInfoT>();
  again.ATeamInfo->GuildUid = kGbOwnGuild;
  again.BTeamInfo = std::make_shared<NP::sNetGuildBattleTeamInfoT>();
  again.BTeamInfo->GuildUid = kGbRivalGuild;
  net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleInfo), again);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().InGameInfo().IsExistTeamsettingCoolTime(); }));

  auto* ready = OpenInBattle();
  ASSERT_NE(ready, nullptr);
  UIEntry_GuildBattlePlay_TeamManage* play = ready->_EntryGuildBattlePlayTeamManage.Get();
  // None of the decks is dimmed although each has been used: a full round of use frees them all.
  for (auto* deck : Decks(play)) EXPECT_FALSE(Shown(deck->_DimmedObj.Get()));
  ASSERT_TRUE(Model().InGameInfo().TryGetGuildBattleDeckState(eNetDeckContentType::GUILD_BATTLE_1, state));
  // Between the two readings came only the second battle information and the opening of the room,
  // and no new list of used decks.
  EXPECT_EQ(state, DS::USEABLE) << "every deck used up: all usable again";

  ASSERT_TRUE(play->IsDeckSetCoolTime());
  EXPECT_TRUE(PressDirect(Decks(play)[2]->_btnSlot.Get()));
  // The chosen deck is usable, so its state alone would light the button. The running cool-down
  // has to keep it dark.
  EXPECT_TRUE(play->_BtnConfirmDeck->IsDisabledState()) << "the cool-down keeps the look";
  EXPECT_TRUE(PressDirect(play->_BtnConfirmDeck.Get()));
  // The message is the cool-down's and not one about the deck, matching the order in the rules
  // test at the top.
  EXPECT_EQ(Strip(), "ERRMSG_GUILDBATTLE_NOT_RESURRECTION");
  Frames(0.5f, 0.05f);
  // After 0.5 s of a 2 s cool-down the picture is about a quarter full. The bounds are wide
  // because the earlier ticks and presses may have used up a little of the time as well.
  const float partway = play->_ImgDeckSetCoolTime->fillAmount();
  EXPECT_GT(partway, 0.2f);
  EXPECT_LT(partway, 1.0f);
  // Together with the first half second this passes the 2 s, so the cool-down ends within these
  // frames.
  Frames(2.0f, 0.05f);
  EXPECT_FALSE(play->IsDeckSetCoolTime());
  EXPECT_FLOAT_EQ(play->_ImgDeckSetCoolTime->fillAmount(), 1.0f);
  EXPECT_FALSE(Model().InGameInfo().IsExistTeamsettingCoolTime());
  // When the cool-down ends, the look is worked out again from the deck chosen meanwhile, without
  // another tap.
  EXPECT_FALSE(play->_BtnConfirmDeck->IsDisabledState()) << "the chosen deck is usable";
  net().ExpectNothingMore();
}

TEST_F(screens_guild_battle_rooms, TheResultShowsBothSidesAndLeavesOnItsOwnOnce) {
  EchoStrings({"UI_DUNGEON_PROGRESS_TIME"}, 2);
  EchoStrings({"UI_DUNGEON_RESULT_OUT_TIME"}, 1);
  // One hour after the start. The length is cut to 1800 s, which is the [30|0] read from the
  // panel.
  clocks.SetUtc(runtime::DateTime(2026, 3, 4, 13, 0, 0));
  Matched(runtime::DateTime(2026, 3, 4, 12, 0, 0));
  EnterBattle();
  BattleTeamsIn();
  // The towers the battle map spawns, as its world lists them.
  for (int64_t tower : {9112, 9111, 9113})
    Model().InGameInfo().AddTotalTowerList(
        eNetInfluenceType::TEAM_A, tower == 9113 ? eNetMonsterUnitType::HOME_TURRET : eNetMonsterUnitType::TOWER, tower);
  // Tower 9121 gets no health entry in the result, but it still has to produce a bar for team B.
  Model().InGameInfo().AddTotalTowerList(eNetInfluenceType::TEAM_B, eNetMonsterUnitType::TOWER, 9121);
  auto* ready = OpenInBattle();
  ASSERT_NE(ready, nullptr);

  C2S::sNetRecv_NtfyGuildBattleResultT result;
  // Each health entry is a monster index, the current health and the maximum. The panel sorts the
  // entries out by index into the nexus ratio and the tower bars.
  auto side = [](uint64_t guild, eNetGuildBattleResult r, int32_t kills,
                 std::vector<std::tuple<int64_t, int64_t, int64_t>> hps) {
    auto e = std::make_shared<NP::sNetGuildBattleResultT>();
    e->GuildUid = guild;
    e->Result = r;
    e->KillCount = kills;
    for (const auto& [idx, cur, max] : hps) {
      auto hp = std::make_shared<NP::sNetGuildBattleResultHpInfoT>();
      hp->MonsterIdx = idx;
      hp->CurHP = cur;
      hp->MaxHP = max;
      e->HpList.push_back(hp);
    }
    return e;
  };
  // Index 9101 is not among the towers added above; its 1 of 3 becomes the nexus ratio of 33.33%.
  // Tower 9111 has 250 of 1000, a bar at 0.25. Tower 9112 has no entry and must be drawn empty
  // rather than left out.
  result.StateList.push_back(side(kGbOwnGuild, eNetGuildBattleResult::WIN, 5, {{9101, 1, 3}, {9111, 250, 1000}}));
  result.StateList.push_back(side(kGbRivalGuild, eNetGuildBattleResult::LOSE, 2, {{9102, 0, 100}}));
  net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleResult), result);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().GuildBattleResultData() != nullptr; }));

  manager->StartRoutine(GameServices::Windows().OpenWindowAsync("UIPanel_GuildBattleResult", std::nullopt));
  Tick(3);
  auto* panel = UIManager::GetWindow<UIPanel_GuildBattleResult>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(ready->IsShow()) << "the result closes the ready room";
  EXPECT_TRUE(Shown(panel->_WinImg.Get()));
  EXPECT_FALSE(Shown(panel->_LoseImg.Get()));
  EXPECT_EQ(Text(panel->_progressTimer.Get()), "UI_DUNGEON_PROGRESS_TIME[30|0]") << "at most the two phases";
  UIGuildBattleGameResultTeamState* a = panel->_ATeamState.Get();
  UIGuildBattleGameResultTeamState* b = panel->_BTeamState.Get();
  // The guild's name contains a tag-like "<b>". The opening bracket is wrapped so that the text
  // component prints it instead of treating the rest as bold.
  EXPECT_EQ(Text(a->_guildName.Get()), "Blue<noparse><</noparse>b>");
  EXPECT_EQ(Text(b->_guildName.Get()), "Red");
  EXPECT_EQ(Text(a->_txtNexusHpRatio.Get()), "33.33%");
  EXPECT_EQ(Text(b->_txtNexusHpRatio.Get()), "0%");
  EXPECT_EQ(Text(a->_txtKillCount.Get()), "5");
  EXPECT_EQ(Text(b->_txtKillCount.Get()), "2");
  // Counts only the children that carry the bar component, so any other object under the root does
  // not disturb the numbers.
  const auto bars = [](UIGuildBattleGameResultTeamState* s) {
    std::vector<UISlot_GuildBattleTowerHpBar*> out;
    engine::Transform* root = s->_HpBarRoot->transform();
    for (int i = 0; i < root->childCount(); ++i)
      if (auto* bar = root->GetChild(i)->gameObject()->GetComponent<UISlot_GuildBattleTowerHpBar>()) out.push_back(bar);
    return out;
  };
  ASSERT_EQ(bars(a).size(), 2u) << "the towers only, not the assist turret";
  // Tower 9112 was added before 9111, yet 9111 comes first, so the bars follow the index and not
  // the order of arrival.
  EXPECT_FLOAT_EQ(bars(a)[0]->_Slider->value(), 0.25f) << "in tower order";
  EXPECT_FLOAT_EQ(bars(a)[1]->_Slider->value(), 0.0f) << "no health entry: an empty bar";
  EXPECT_EQ(bars(b).size(), 1u);
  // Drawing again has to clear or reuse the bars already there; otherwise the root would hold
  // four.
  panel->ShowResult();
  EXPECT_EQ(bars(a).size(), 2u) << "a second drawing does not double the bars";

  // The way out by itself after "GUILDBATTLE_RESULT_AUTO_OUT" (3 s).
  EXPECT_EQ(Text(panel->_timer.Get()), "UI_DUNGEON_RESULT_OUT_TIME[3]");
  // One second off the three leaves [2], and nothing may be sent before the count is out.
  Frames(1.0f, 0.1f);
  EXPECT_EQ(Text(panel->_timer.Get()), "UI_DUNGEON_RESULT_OUT_TIME[2]");
  net().ExpectNothingMore();
  // That makes 4.5 s in all, past the 3 s limit, so the leave request must have gone out without a
  // press.
  Frames(3.5f, 0.1f);
  ASSERT_NE(net().Expect<C2S::sNetSend_InstanceLeaveT>(GbSend(C2S::eNetSendPID::InstanceLeave)), nullptr);
  // The reply is still outstanding. A countdown that kept firing would send a second leave during
  // these 3 s.
  Frames(3.0f, 0.1f);
  net().ExpectNothingMore();
  C2S::sNetRecv_InstanceLeaveT left;
  left.Result = eNetResultType::SUCCESS;
  net().Reply(GbRecv(C2S::eNetRecvPID::InstanceLeave), left);
  Tick(2);
  // Zero is the empty state BattleTeamsIn waits to see gone, so a later battle starts from a clean
  // model.
  EXPECT_EQ(Model().ATeamInfo().GuildUid(), 0u) << "the battle's data is cleared";
}

TEST_F(screens_guild_battle_rooms, TheResultsExitSendsOneLeaveAtATimeAndAgainAfterARefusal) {
  Matched(runtime::DateTime(2026, 3, 4, 12, 0, 0));
  EnterBattle();
  BattleTeamsIn();
  C2S::sNetRecv_NtfyGuildBattleResultT result;
  // Only the own guild's side is sent; the panel must open without an entry for the rival.
  auto own = std::make_shared<NP::sNetGuildBattleResultT>();
  own->GuildUid = kGbOwnGuild;
  own->Result = eNetGuildBattleResult::WIN;
  result.StateList.push_back(own);
  net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleResult), result);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().GuildBattleResultData() != nullptr; }));
  manager->StartRoutine(GameServices::Windows().OpenWindowAsync("UIPanel_GuildBattleResult", std::nullopt));
  Tick(3);
  auto* panel = UIManager::GetWindow<UIPanel_GuildBattleResult>();
  ASSERT_NE(panel, nullptr);

  ASSERT_TRUE(PressDirect(panel->_exitBtn.Get()));
  // The second press is still accepted as a press, but it must not produce a second request.
  ASSERT_TRUE(PressDirect(panel->_exitBtn.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_InstanceLeaveT>(GbSend(C2S::eNetSendPID::InstanceLeave)), nullptr);
  // Four seconds run past the 3 s countdown while the first leave is unanswered, so the timer's
  // own exit is tested against the same guard as the button.
  Frames(4.0f, 0.1f);
  net().ExpectNothingMore();  // neither the second press nor the countdown while the first is out
  C2S::sNetRecv_InstanceLeaveT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(GbRecv(C2S::eNetRecvPID::InstanceLeave), refused);
  Tick(2);
  // The battle's data may be cleared only on success; a refused player is still on the map and
  // needs it.
  EXPECT_NE(Model().ATeamInfo().GuildUid(), 0u) << "refused: still in the battle";
  ASSERT_TRUE(PressDirect(panel->_exitBtn.Get()));
  // The guard has to open again on a failed reply, or the panel could never be left.
  ASSERT_NE(net().Expect<C2S::sNetSend_InstanceLeaveT>(GbSend(C2S::eNetSendPID::InstanceLeave)), nullptr)
      << "the exit takes again after a refusal";
  C2S::sNetRecv_InstanceLeaveT left;
  left.Result = eNetResultType::SUCCESS;
  net().Reply(GbRecv(C2S::eNetRecvPID::InstanceLeave), left);
  Tick(2);
  EXPECT_EQ(Model().ATeamInfo().GuildUid(), 0u);
  // After the successful leave the panel must not send another from a timer left running.
  Frames(2.0f, 0.1f);
  net().ExpectNothingMore();
}

TEST_F(screens_guild_battle_rooms, TheLobbysResultEntryShowsTheSeasonAndThePreviousBattle) {
  // The time 0 means no outcome yet, so the lobby has no matched battle, and what it lists comes
  // from the season and past data alone.
  auto reply = Info(0);
  // Level and points are far apart (30 against 1200 and 300), so a row that printed the wrong
  // field would be noticed. The second name carries a tag-like "<b>" to check the escaping in rows
  // too.
  for (const auto& [uid, name, kills, points] : std::vector<std::tuple<uint64_t, const char*, int32_t, int64_t>>{
           {1, "Ann", 4, 1200}, {2, "Bo<b>", 1, 300}}) {
    auto m = std::make_shared<NP::sNetApiGuildBattleMemberStateT>();
    m->UserUid = uid;
    m->FamilyName = name;
    m->FamilyLevel = 30;
    m->Position = eNetGuildMemberPosition::ELITE;
    m->Participation = 2;
    m->Kill = kills;
    m->Point = points;
    reply.Info->SeasonMemberList.Items().push_back(m);
  }
  EchoStrings({"UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_KILL_02"}, 1);
  auto* lobby = OpenLobby(reply);
  ASSERT_NE(lobby, nullptr);
  UIEntry_GuildBattleResultInfo* result = lobby->_result.Get();
  ASSERT_NE(result, nullptr);
  // The season is the filter the entry starts on, without a tap.
  EXPECT_EQ(result->Type(), UIEntry_GuildBattleResultInfo::TYPE::Season);
  EXPECT_FALSE(Shown(result->_goNotSeason.Get()));
  auto rows = ShownRows<UISlot_GuildBattleMemberResultItem>(result->_scroll.Get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_txtMemberName.Get()), "Ann");
  EXPECT_EQ(Text(rows[0]->_txtKillCount.Get()), "UI_GUILDBATTLE_SEASON_INFO_CONTRIBUTION_KILL_02[4]");
  EXPECT_EQ(Text(rows[0]->_txtResponsibility.Get()), "UI_GUILD_ELITE");
  EXPECT_EQ(Text(rows[0]->_txtLevel.Get()), "LV.30") << "the family's level, not its points";
  EXPECT_EQ(Text(rows[1]->_txtMemberName.Get()), "Bo<noparse><</noparse>b>");

  // No previous battle: the own guild alone and an empty list.
  result->_tglFilters[1]->SetIsOn(true);
  EXPECT_EQ(result->Type(), UIEntry_GuildBattleResultInfo::TYPE::PreviousGame);
  // Without a previous battle there is no opponent, so the versus icon and the enemy's title are
  // hidden instead of being left blank.
  EXPECT_FALSE(Shown(result->_preGameResult->_ImgvsIcon.Get()));
  EXPECT_FALSE(Shown(result->_preGameResult->EnemyTeamTitleData()._Root.Get()));
  EXPECT_TRUE(ShownRows<UISlot_GuildBattleMemberResultItem>(result->_scroll.Get()).empty());

  // The next information carries the previous battle: the refresh keeps the
  // chosen filter and shows it.
  auto past = Info(0);
  // The past battle arrives as a JSON text inside the reply and not as a record. Position 99 must
  // come out as the leader's title, and "join" as the participation text.
  past.Info->Past = R"({"win": true, "name": "Red", "list": [{"FamilyName": "Ann", "position": 99, "join": true, "kill": 3, "point": 40}]})";
  web().Answer("GuildBattleInfo", past);
  // The bed's Frames rounds to whole frames: 5.1 / 0.5 + 0.5 is 10.7, so ten frames of half a
  // second run before the lobby's information is asked for again.
  Frames(5.1f, 0.5f);
  dm->SendHttp_GuildBattleInfo(false, nullptr);
  // The number is the total since the test began: one request from opening the lobby and one from
  // this refresh.
  ASSERT_TRUE(web().WaitRequests("GuildBattleInfo", 2));
  web().Settle();
  Tick(2);
  EXPECT_TRUE(Shown(result->_preGameResult->_ImgvsIcon.Get()));
  EXPECT_EQ(Text(result->_preGameResult->EnemyTeamTitleData()._TxtGuildName.Get()), "Red");
  rows = ShownRows<UISlot_GuildBattleMemberResultItem>(result->_scroll.Get());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]->_txtParticipationCount.Get()), "UI_GUILDBATTLE_PAST_INFO_PARTICIPATION_ON");
  EXPECT_EQ(Text(rows[0]->_txtResponsibility.Get()), "UI_GUILD_LEADER");
}

// A member row whose guild mark names crests without a record says which.
TEST_F(screens_guild_battle_rooms, AMemberRowTellsOfACrestWithoutItsRecord) {
  C2S::sNetRecv_CharacterInitT entry;
  entry.UserUid = kGbOwnFamily;
  entry.GuildUid = kGbOwnGuild;
  entry.GuildName = "Blue";
  // The low 15 bits hold the ground and the bits above them the crest, each as base plus colour:
  // 1203 is 1200 + 3 and 501 is 500 + 1. Packed, the mark is 39420405. Neither base has a record
  // in the pack, which is what provokes the errors.
  entry.GuildMark = (1203 << 15) | 501;  // crest 1200 in colour 3 on ground 500 in colour 1
  // The snapshot goes in before the lobby opens because the rows read the own guild's mark when
  // they are drawn.
  dm->SetupRecvPkt_CharacterInit(entry);
  auto reply = Info(0);
  auto m = std::make_shared<NP::sNetApiGuildBattleMemberStateT>();
  m->UserUid = 1;
  m->FamilyName = "Ann";
  reply.Info->SeasonMemberList.Items().push_back(m);
  auto* lobby = OpenLobby(reply);
  ASSERT_NE(lobby, nullptr);
  ASSERT_EQ(ShownRows<UISlot_GuildBattleMemberResultItem>(lobby->_result->_scroll.Get()).size(), 1u);
  // At least one and not exactly one: other parts of the lobby may draw the same mark and report
  // it too.
  EXPECT_GE(CountErrors("Not Found guildResourceTable Icon Index : 1200"), 1u);
  EXPECT_GE(CountErrors("Not Found guildResourceTable Icon Index : 500"), 1u);
}

// The lobby's two filters and the ready room's two tabs are one choice each,
// pressed as a player taps them: a tap lights its own alone and what shows
// follows it, the one left behind lights again on its tap, and the lobby's
// refresh shows the lit filter's list.
TEST_F(screens_guild_battle_rooms, TheLobbysFiltersAndTheReadyRoomsTabsLightOneAtATime) {
  auto reply = Info(0);
  auto m = std::make_shared<NP::sNetApiGuildBattleMemberStateT>();
  m->UserUid = 1;
  m->FamilyName = "Ann";
  reply.Info->SeasonMemberList.Items().push_back(m);
  reply.Info->Past = R"({"win": false, "name": "Red", "list": [{"FamilyName": "Cy", "position": 99, "join": true, "kill": 1, "point": 4}, {"FamilyName": "Di", "position": 99, "join": false, "kill": 0, "point": 0}]})";
  auto* lobby = OpenLobby(reply);
  ASSERT_NE(lobby, nullptr);
  UIEntry_GuildBattleResultInfo* result = lobby->_result.Get();
  ASSERT_NE(result, nullptr);
  using Type = UIEntry_GuildBattleResultInfo::TYPE;
  // Both toggles are read on each call, so a tap that lights one without putting out the other is
  // seen.
  const auto filters = [&] { return std::vector<bool>{result->_tglFilters[0]->isOn(), result->_tglFilters[1]->isOn()}; };
  const auto names = [&] {
    std::vector<std::string> out;
    for (auto* row : ShownRows<UISlot_GuildBattleMemberResultItem>(result->_scroll.Get()))
      out.push_back(Text(row->_txtMemberName.Get()));
    return out;
  };
  EXPECT_EQ(filters(), (std::vector<bool>{true, false}));
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann"}));
  // The third tap hits the filter that is already lit. A plain toggle would switch off there and
  // leave neither lit, while a choice has to stay on with its list unchanged.
  const struct {
    size_t filter;
    std::vector<bool> lit;
    Type type;
    std::vector<std::string> names;
  } taps[] = {
      {1, {false, true}, Type::PreviousGame, {"Cy", "Di"}},
      {0, {true, false}, Type::Season, {"Ann"}},
      {0, {true, false}, Type::Season, {"Ann"}},
      {1, {false, true}, Type::PreviousGame, {"Cy", "Di"}},
      {0, {true, false}, Type::Season, {"Ann"}},
  };
  for (const auto& tap : taps) {
    ASSERT_TRUE(PressDirect(result->_tglFilters[tap.filter].Get()));
    EXPECT_EQ(filters(), tap.lit) << "after filter " << tap.filter;
    EXPECT_EQ(result->Type(), tap.type) << "after filter " << tap.filter;
    EXPECT_EQ(names(), tap.names) << "after filter " << tap.filter;
  }
  // The lobby's refresh keeps the season that is lit.
  web().Answer("GuildBattleInfo", reply);
  // Time passes before the refresh, as in the previous-battle test, and the total of requests then
  // reaches 2.
  Frames(5.1f, 0.5f);
  dm->SendHttp_GuildBattleInfo(false, nullptr);
  ASSERT_TRUE(web().WaitRequests("GuildBattleInfo", 2));
  web().Settle();
  Tick(2);
  // The previous-battle filter was lit during the taps, so a refresh that fell back to an old or
  // default choice by accident would have to agree in toggle, type and list at once to pass.
  EXPECT_EQ(filters(), (std::vector<bool>{true, false}));
  EXPECT_EQ(result->Type(), Type::Season);
  EXPECT_EQ(names(), (std::vector<std::string>{"Ann"}));
  // The lobby is closed before the second half so that the room's tabs are tested without its
  // window above or below them.
  UIManager::CloseWindow<UIPanel_GuildBattleLobby>(false);
  Tick(2);

  EnterWithDecks({Deck(110, {9001, 0, 0}), Deck(111, {0, 0, 0})});
  clocks.SetUtc(runtime::DateTime(2026, 3, 4, 11, 57, 55));
  Matched(runtime::DateTime(2026, 3, 4, 12, 0, 0));
  dm->OpenGuildBattleReadyPopup();
  Tick();
  ASSERT_TRUE(PressDialog(2));
  Tick(3);
  auto* ready = UIManager::GetWindow<UIPanel_GuildBattleReady>();
  ASSERT_NE(ready, nullptr);
  UIEntry_GuildBattleSetting* setting = ready->_EntryGuildBattleSetting.Get();
  ASSERT_NE(setting, nullptr);
  UIEntry_GuildBattleReady_TeamManage* team = setting->_EntryGuildBattleReadyTeamManage.Get();
  using Setting = UIEntry_GuildBattleSetting::GuildBattleSettingType;
  const auto tabs = [&] { return std::vector<bool>{setting->_tglTeamManage->isOn(), setting->_tglParticipantManage->isOn()}; };
  EXPECT_EQ(tabs(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Shown(team));
  // The presses include the lit tab once more, and begin with the tab that is not lit. The last
  // column says whether the decks must be visible, so the content is checked along with the
  // toggles.
  const struct {
    Arvelin::UIToggle* tab;
    std::vector<bool> lit;
    Setting type;
    bool decks;
  } presses[] = {
      {setting->_tglParticipantManage.Get(), {false, true}, Setting::PARTICIPANT_MANAGE, false},
      {setting->_tglTeamManage.Get(), {true, false}, Setting::TEAM_MANAGE, true},
      {setting->_tglTeamManage.Get(), {true, false}, Setting::TEAM_MANAGE, true},
      {setting->_tglParticipantManage.Get(), {false, true}, Setting::PARTICIPANT_MANAGE, false},
  };
  // The index goes into the messages because the same tab occurs more than once and its name alone
  // would not tell which press failed.
  for (size_t i = 0; i < std::size(presses); ++i) {
    ASSERT_TRUE(PressDirect(presses[i].tab));
    EXPECT_EQ(tabs(), presses[i].lit) << "press " << i;
    EXPECT_EQ(setting->CurSettingType(), presses[i].type) << "press " << i;
    EXPECT_EQ(Shown(team), presses[i].decks) << "press " << i;
  }
}

TEST_F(screens_guild_battle_rooms, TheRewardPopupOpensOnTaxAndListsEachTabFromItsTable) {
  EchoStrings({"UI_GUILDBATTLE_MAIN_RANKING_ANSWER"}, 1);
  // The atlas is given just these sprites, so a row can show a picture by name. A wrong name would
  // give none or another row's sprite.
  Atlas(Consts::Temp::UIATLAS_ICON_PVP, {"SPR_Icon_Rank_1", "SPR_Icon_Rank_2", "SPR_Icon_Tier_Gold"});
  const auto picture = [](UISlot_GuildBattleRewardItem* row) {
    // The sprite may be set some frames after the row is drawn, so the ticks come first. A row
    // without an icon or sprite yields a readable marker instead of a null access.
    Tick(2);
    return row->_icon && row->_icon->sprite() ? row->_icon->sprite()->name() : std::string("<none>");
  };
  auto* lobby = OpenLobby(Info(0));
  ASSERT_NE(lobby, nullptr);
  EXPECT_TRUE(PressDirect(lobby->_info->_btnRewardInfo.Get()));
  Tick(2);
  auto* popup = UIManager::GetWindow<UIPopup_GuildBattleReward>();
  ASSERT_NE(popup, nullptr);
  // Index 2 is the tax tab, 0 the ranking and 1 the tiers. The popup starts on the last of the
  // three.
  EXPECT_TRUE(popup->_Tgls[2]->isOn());
  auto rows = ShownRows<UISlot_GuildBattleRewardItem>(popup->_scroll.Get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_ranking.Get()), "1");
  // The expected text goes through the same money formatter as the screen, so the check is on the
  // amount and not on the number format.
  EXPECT_EQ(Text(rows[0]->_taxRewardTMP.Get()), Arvelin::Extensions::ToStringMoney(int64_t{1500000}));
  EXPECT_FALSE(Shown(rows[0]->_icon.Get()));
  EXPECT_FALSE(Shown(rows[0]->_point.Get()));

  const auto icons = [](UISlot_GuildBattleRewardItem* row) {
    size_t n = 0;
    for (const auto& icon : row->_rewardIcons) n += Shown(icon.Get()) ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(PressDirect(popup->_Tgls[0].Get()));
  EXPECT_FALSE(popup->_Tgls[2]->isOn()) << "one tab lit at a time";
  rows = ShownRows<UISlot_GuildBattleRewardItem>(popup->_scroll.Get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_ranking.Get()), "UI_GUILDBATTLE_MAIN_RANKING_ANSWER[1]");
  // A row can cover a span of places, shown as 2~4, while a single place is shown as a plain 1.
  EXPECT_EQ(Text(rows[1]->_ranking.Get()), "UI_GUILDBATTLE_MAIN_RANKING_ANSWER[2~4]");
  EXPECT_EQ(picture(rows[0]), "SPR_Icon_Rank_1") << "each row its own rank's picture";
  // A row for several places takes the picture of the first place in its span.
  EXPECT_EQ(picture(rows[1]), "SPR_Icon_Rank_2");
  EXPECT_EQ(icons(rows[0]), 2u) << "the package box's two outputs";
  EXPECT_EQ(icons(rows[1]), 0u) << "no package box: no items";
  // The loop list may reuse the tax tab's cells for the ranking, so each kind of row has to hide
  // the fields it does not fill.
  for (auto* row : rows) EXPECT_FALSE(Shown(row->_taxRewardTMP.Get())) << "the tax tab's amount left on a ranking row";

  ASSERT_TRUE(PressDirect(popup->_Tgls[1].Get()));
  EXPECT_FALSE(popup->_Tgls[0]->isOn());
  rows = ShownRows<UISlot_GuildBattleRewardItem>(popup->_scroll.Get());
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(Text(rows[0]->_ranking.Get()), "TIER_GOLD");
  EXPECT_EQ(Text(rows[0]->_point.Get()), "TIER_GOLD_CONDITION");
  EXPECT_EQ(picture(rows[0]), "SPR_Icon_Tier_Gold");
  // Back to the tax tab by its own tap.
  ASSERT_TRUE(PressDirect(popup->_Tgls[2].Get()));
  EXPECT_TRUE(popup->_Tgls[2]->isOn());
  EXPECT_FALSE(popup->_Tgls[1]->isOn());
  rows = ShownRows<UISlot_GuildBattleRewardItem>(popup->_scroll.Get());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Text(rows[0]->_taxRewardTMP.Get()), Arvelin::Extensions::ToStringMoney(int64_t{1500000}));
  // The tier tab is left lit before closing. Had the popup been closed on the tax tab, the check
  // after reopening would prove nothing.
  ASSERT_TRUE(PressDirect(popup->_Tgls[1].Get()));

  // Closed and opened again, it starts on the tax tab.
  UIManager::CloseWindow<UIPopup_GuildBattleReward>(false);
  Tick();
  EXPECT_TRUE(PressDirect(lobby->_info->_btnRewardInfo.Get()));
  Tick(2);
  // The same pointer is read after closing and reopening: the window is kept and shown again,
  // which is why its tab has to be set back on opening.
  EXPECT_TRUE(popup->_Tgls[2]->isOn());
  EXPECT_EQ(ShownRows<UISlot_GuildBattleRewardItem>(popup->_scroll.Get()).size(), 2u);
}

TEST_F(screens_guild_battle_rooms, TheBracketDrawsWinnersLosersAndASecondBracketsGuilds) {
  // The bed starts at 1 March; the date is moved to 4 March because the bracket's button only
  // shows once registration has ended.
  clocks.SetUtc(runtime::DateTime(2026, 3, 4, 0, 0, 0));
  auto* lobby = OpenLobby(Info(0));
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(Shown(lobby->_info->_btnTournamnent.Get())) << "after the registration window";
  auto place = [](uint64_t guild, const char* name) {
    auto e = std::make_shared<NP::sNetGuildBattleTournamentInfoT>();
    e->GuildUid = guild;
    e->GuildName = name;
    return e;
  };
  C2WB::sNetRecv_GuildBattleTournamentListT bracket;
  // All 31 places are filled with empty entries first, so the nodes can then be set by index.
  for (int i = 0; i < 31; ++i) bracket.List.push_back(place(0, ""));
  // Alpha at 15 and Beta at 16 meet for place 7, which already holds Alpha: 15 is a winner and 16
  // a loser. Gamma at 17 plays for place 8, which is still empty, so it has no result.
  bracket.List[15] = place(71, "Alpha");
  bracket.List[16] = place(72, "Beta<b>");
  bracket.List[7] = place(71, "Alpha");
  bracket.List[17] = place(73, "Gamma");
  web().Answer("GuildBattleTournamentList", bracket);
  EXPECT_TRUE(PressDirect(lobby->_info->_btnTournamnent.Get()));
  ASSERT_TRUE(web().WaitRequests("GuildBattleTournamentList", 1));
  web().Settle();
  Tick(2);
  auto* popup = UIManager::GetWindow<UIPopup_GuildBattleTournament>();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->TournamentTree_.size(), 5u);
  const auto& first = popup->TournamentTree_[4]._Forms;  // nodes 15 to 30
  ASSERT_EQ(first.size(), 16u);
  // Stage s begins at node 2^s - 1, so box(4, 0) is node 15, box(4, 3) is node 18 and box(3, 0) is
  // node 7.
  const auto box = [&](size_t stage, size_t j) { return popup->TournamentTree_[stage]._Forms[j]._BoxForm.Get(); };
  EXPECT_EQ(Text(box(4, 0)->_GuildName.Get()), "Alpha");
  EXPECT_TRUE(Shown(box(4, 0)->_Win.Get()));
  EXPECT_FALSE(Shown(box(4, 0)->_Lose.Get()));
  EXPECT_EQ(Text(box(4, 1)->_GuildName.Get()), "Beta<noparse><</noparse>b>");
  EXPECT_TRUE(Shown(box(4, 1)->_Lose.Get()));
  EXPECT_FALSE(Shown(box(4, 2)->_Lose.Get())) << "no winner known before its stage is over";
  EXPECT_FALSE(Shown(box(4, 3)->_GuildName.Get())) << "an empty place";
  EXPECT_FALSE(Shown(box(4, 3)->_MarkIcon.Get()));
  EXPECT_FALSE(Shown(box(4, 3)->_Lose.Get()));
  // Alpha's quarter-final place: not over yet, its line from its first side.
  EXPECT_TRUE(Shown(box(3, 0)->_GuildName.Get()));
  EXPECT_FALSE(Shown(box(3, 0)->_Lose.Get()));
  auto* line = popup->TournamentTree_[3]._Forms[0]._LineForm.Get();
  ASSERT_NE(line, nullptr);
  // A place's two lines belong to its two sides. Alpha came from the first, so only that line
  // takes the winner's colour.
  EXPECT_EQ(line->_LineFormData[0]->color(), UISettings::GVG_TOURNAMENT_WIN_COLOR());
  EXPECT_EQ(line->_LineFormData[1]->color(), UISettings::GVG_TOURNAMENT_DEFAULT_COLOR());
  // Form 1 of this stage is node 8, which is empty, so the line leading to it stays in the default
  // colour.
  EXPECT_EQ(popup->TournamentTree_[3]._Forms[1]._LineForm->_FinalLine->color(), UISettings::GVG_TOURNAMENT_DEFAULT_COLOR());
  EXPECT_EQ(box(4, 0)->GuildUid(), 71u);

  // The popup again with a short bracket and another guild at the first
  // place: nothing read past the list, the place takes the new guild's mark.
  UIManager::CloseWindow<UIPopup_GuildBattleTournament>(false);
  Tick();
  C2WB::sNetRecv_GuildBattleTournamentListT shorter;
  // Sixteen entries reach only up to node 15. Nodes 16 to 30 have no entry and must be drawn as
  // empty places.
  for (int i = 0; i < 16; ++i) shorter.List.push_back(place(0, ""));
  shorter.List[15] = place(81, "Delta");
  web().Answer("GuildBattleTournamentList", shorter);
  EXPECT_TRUE(PressDirect(lobby->_info->_btnTournamnent.Get()));
  ASSERT_TRUE(web().WaitRequests("GuildBattleTournamentList", 2));
  web().Settle();
  Tick(2);
  EXPECT_EQ(Text(box(4, 0)->_GuildName.Get()), "Delta");
  EXPECT_EQ(box(4, 0)->GuildUid(), 81u);
  // Node 16 showed Beta in the bracket before. It is past the end of the short list now, so the
  // old name has to be taken away and not merely left untouched.
  EXPECT_FALSE(Shown(box(4, 1)->_GuildName.Get()));
  EXPECT_FALSE(Shown(box(3, 0)->_GuildName.Get()));

  // A semi-final decided: the loser's line is blinded, the winner's is not.
  UIManager::CloseWindow<UIPopup_GuildBattleTournament>(false);
  Tick();
  C2WB::sNetRecv_GuildBattleTournamentListT decided;
  for (int i = 0; i < 31; ++i) decided.List.push_back(place(0, ""));
  // Place 3 is the parent of 7 and 8 and holds Alpha, so Gamma at 8 is beaten. The stage 3 forms 0
  // and 1 below are those two nodes.
  decided.List[3] = place(71, "Alpha");
  decided.List[7] = place(71, "Alpha");
  decided.List[8] = place(73, "Gamma");
  web().Answer("GuildBattleTournamentList", decided);
  EXPECT_TRUE(PressDirect(lobby->_info->_btnTournamnent.Get()));
  ASSERT_TRUE(web().WaitRequests("GuildBattleTournamentList", 3));
  web().Settle();
  Tick(2);
  auto* winner = popup->TournamentTree_[3]._Forms[0]._LineForm.Get();
  auto* loser = popup->TournamentTree_[3]._Forms[1]._LineForm.Get();
  ASSERT_TRUE(winner && loser);
  EXPECT_FALSE(Shown(winner->_ImgBlind.Get()));
  EXPECT_TRUE(Shown(loser->_ImgBlind.Get()));
  // Being beaten blinds the line but does not undo it: Gamma did reach place 8, so the line into
  // its place keeps the winner's colour.
  EXPECT_EQ(loser->_FinalLine->color(), UISettings::GVG_TOURNAMENT_WIN_COLOR()) << "a guild's own place is drawn";
}

TEST_F(screens_guild_battle_rooms, TheSituationBoardPutsTeamAFirstAndTheOffMapBelow) {
  // Both sides are tried because the server decides which team is A, and the player's own guild
  // can be either.
  for (const bool ownIsB : {false, true}) {
    SCOPED_TRACE(ownIsB ? "own team B" : "own team A");
    EnterBattle(ownIsB, {{2002, {22}}});
    BattleTeamsIn();
    C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT kills;
    // The total of 1 + 4 kills is what the wait below looks for; the own family stays at 0.
    for (const auto& [uid, n] : std::vector<std::pair<uint64_t, int32_t>>{{2001, 1}, {2002, 4}}) {
      auto m = std::make_shared<NP::sNetGuildBattleMemberStateT>();
      m->UserUid = uid;
      m->KillCount = n;
      kills.List.Items().push_back(m);
    }
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleMemberInfoUpdate), kills);
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().MyTeamInfo()->TotalKillCount() == 5; }));
    auto* hud = Open<UIPopup_GvGHUD>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(PressDirect(hud->_btnDashboard.Get()));
    Tick(2);
    auto* board = UIManager::GetWindow<UIPopup_GuildBattleSituation>();
    ASSERT_NE(board, nullptr);
    // The lists are ordered by their position among their parent's children, so the sibling index
    // tells which is drawn first.
    const int mine = board->_MyTeamScroll->transform()->GetSiblingIndex();
    const int enemy = board->_EnemyScroll->transform()->GetSiblingIndex();
    EXPECT_EQ(mine < enemy, !ownIsB) << "team A's list first";
    auto names = [&] {
      std::vector<std::string> out;
      for (auto* row : ShownRows<UISlot_GuildBattleMemberResultItem>(board->_MyTeamScroll.Get()))
        out.push_back(Text(row->_txtMemberName.Get()));
      return out;
    };
    const auto before = names();
    // The own family, 2001 and 2002. By kills they stand at 4, 1 and 0, so the own family comes
    // last for now.
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[0], "family 2002");
    EXPECT_EQ(before[1], "family 2001");
    // The best killer leaves the map: below everyone on it.
    C2S::sNetRecv_NtfyGuildBattleUserLeaveT leave;
    leave.UserUid = 2002;
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleUserLeave), leave);
    // The condition reads the rows anew on each pass, so it waits until the open board has redrawn
    // itself, not merely until the model has changed.
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return names().size() == 3u && names()[2] == "family 2002"; }));
    auto rows = ShownRows<UISlot_GuildBattleMemberResultItem>(board->_MyTeamScroll.Get());
    // The leaver stays listed with his 4 kills, but blinded and below the own family with none.
    EXPECT_TRUE(Shown(rows[2]->Img_Blind.Get())) << "off the map";
    EXPECT_EQ(ShownRows<UISlot_GuildBattleMemberResultItem>(board->_EnemyScroll.Get()).size(), 1u);
    // Both windows are closed so that the next pass opens them afresh for the other side.
    UIManager::CloseWindow<UIPopup_GuildBattleSituation>(true);
    UIManager::CloseWindow<UIPopup_GvGHUD>(false);
    Tick(2);
  }
}


TEST_F(screens_guild_battle_rooms, TheObserverWalksTheLivingMatesAndSkipsOneNotYetLoaded) {
  // Mates: 2001 (pawn 21), 2002 (pawns 22 and 23, 23 not loaded yet), 2003
  // (four heroes).
  EnterBattle(false, {{2002, {22, 23}}, {2003, {24, 25, 26, 27}}});
  BattleTeamsIn();
  auto* zone = engine::GameObject::Create("WORLD_Observe")->AddComponent<RoomObserveZone>();
  // The zone is registered and made current before the observer opens, because the observer finds
  // its heroes through the current world.
  Arvelin::BaseWorldManager::AddWorld(&RoomObserveZone::StaticType(), zone);
  Arvelin::BaseWorldManager::SetCurWorld(&RoomObserveZone::StaticType());
  // Pawn 23 is left out on purpose of the case: the model knows it from EnterBattle, but the
  // zone's FindPawn gives null for it.
  for (int32_t id : {21, 22, 24, 25, 26, 27}) zone->Stand(id);

  auto* observe = Open<UIPanel_Observe>(engine::AnyList{engine::Any(UIPanel_Observe::ObserveType::Observe_GVG)});
  ASSERT_NE(observe, nullptr);
  EXPECT_EQ(observe->CurUserUid(), 2001u);
  EXPECT_EQ(Text(observe->_txtCurrentObserveTargetName.Get()), "family 2001");
  EXPECT_TRUE(Shown(observe->_ObserveCharSlots[0].Get()));
  EXPECT_FALSE(Shown(observe->_ObserveCharSlots[1].Get()));
  EXPECT_EQ(UIPanel_Observe::ObservedPawnId(), 21) << "the camera and listener on the first hero";
  EXPECT_EQ(zone->LodPivotType(), ZoneWorld::LOD_PIVOT_TYPE::CUSTOM);

  // Next passes over 2002, whose second hero is not in the world yet.
  EXPECT_TRUE(PressDirect(observe->_btnNext.Get()));
  EXPECT_EQ(observe->CurUserUid(), 2003u);
  // The index counts the mate that was passed over as well: 2001 is 0, 2002 is 1 and 2003 is 2.
  EXPECT_EQ(observe->CurObserveMemberIndex(), 2);
  for (auto& slot : observe->_ObserveCharSlots) EXPECT_TRUE(Shown(slot.Get())) << "three of the four heroes";
  EXPECT_EQ(UIPanel_Observe::ObservedPawnId(), 24);
  // From the last, next wraps to the first; previous from the first to the last.
  EXPECT_TRUE(PressDirect(observe->_btnNext.Get()));
  // One step forward from 2 of 3 is 0 and one step back from 0 is 2, the same wrapping as in
  // CycleIndex. Mate 2002 is not met on either step.
  EXPECT_EQ(observe->CurObserveMemberIndex(), 0);
  EXPECT_TRUE(PressDirect(observe->_btnPrevious.Get()));
  EXPECT_EQ(observe->CurObserveMemberIndex(), 2);

  // A watched hero leaves: the camera moves to the member's next one.
  EventManager::inst()->OnGvgUpdateRemovePawnEvent(kGbOwnGuild, 2003, 24);
  EXPECT_FALSE(Shown(observe->_ObserveCharSlots[0].Get()));
  EXPECT_EQ(observe->CurUserUid(), 2003u);
  EXPECT_EQ(UIPanel_Observe::ObservedPawnId(), 25);
  // Back in the world, its icon shows again and the others stay as they were.
  EventManager::inst()->OnGvgUpdateAddPawnEvent(kGbOwnGuild, 2003, 24);
  for (auto& slot : observe->_ObserveCharSlots) EXPECT_TRUE(Shown(slot.Get()));
  EventManager::inst()->OnGvgUpdateRemovePawnEvent(kGbOwnGuild, 2003, 24);
  EXPECT_FALSE(Shown(observe->_ObserveCharSlots[0].Get()));
  // The return of 24 did not pull the camera back, so its second departure finds the camera still
  // on 25.
  EXPECT_EQ(UIPanel_Observe::ObservedPawnId(), 25);
  // Another member's event changes nothing; the back key never leaves.
  EventManager::inst()->OnGvgUpdateRemovePawnEvent(kGbOwnGuild, 2001, 25);
  EXPECT_EQ(UIPanel_Observe::ObservedPawnId(), 25);
  PressBackKey();
  EXPECT_TRUE(observe->IsShow());

  // Closed, the view goes back to the own side.
  UIManager::CloseWindow<UIPanel_Observe>(false);
  Tick();
  EXPECT_EQ(UIPanel_Observe::ObservedPawnId(), 0);
}

TEST_F(screens_guild_battle_rooms, WithOneMateOrNoneTheObserverSaysSo) {
  EnterBattle();
  BattleTeamsIn();
  auto* zone = engine::GameObject::Create("WORLD_Observe")->AddComponent<RoomObserveZone>();
  Arvelin::BaseWorldManager::AddWorld(&RoomObserveZone::StaticType(), zone);
  Arvelin::BaseWorldManager::SetCurWorld(&RoomObserveZone::StaticType());
  zone->Stand(21);
  auto* observe = Open<UIPanel_Observe>(engine::AnyList{engine::Any(UIPanel_Observe::ObserveType::Observe_GVG)});
  ASSERT_NE(observe, nullptr);
  EXPECT_EQ(observe->CurUserUid(), 2001u);
  Advance(VORN::kMessagePanelClipLength);
  EXPECT_TRUE(PressDirect(observe->_btnNext.Get()));
  // With a single mate there is nobody to step to. The press is answered with a message and not by
  // selecting the same mate again.
  EXPECT_EQ(Strip(), "ERRMSG_GUILDBATTLE_DEAD_WATCH_NOT_USE");
  EXPECT_EQ(observe->CurUserUid(), 2001u) << "still watching him";
  // His last hero leaves and no mate lives: the slots empty, nobody watched.
  for (const auto& [id, pawn] : dm->OtherPawnDatas())
    if (pawn && pawn->FamilyUid() == 2001) pawn->SetHp(0);
  Advance(VORN::kMessagePanelClipLength);
  EventManager::inst()->OnGvgUpdateRemovePawnEvent(kGbOwnGuild, 2001, 21);
  EXPECT_EQ(Strip(), "ERRMSG_GUILDBATTLE_DEAD_WATCH_NOT_USE");
  // Zero stands for nobody watched, and the slots go dark with it, so no icon of the fallen hero
  // is left behind.
  EXPECT_EQ(observe->CurUserUid(), 0u);
  for (auto& slot : observe->_ObserveCharSlots) EXPECT_FALSE(Shown(slot.Get()));
}

TEST_F(screens_guild_battle_rooms, TheHeroChoicePutsTheChosenHeroAloneInTheLeadersPlace) {
  net();  // connected to the game server, as the battle's client is
  screentest::StateBuilder heroes(dm);
  // Hero 33 has the highest level, 30, and is still missing from the expected list, so only the
  // filter can have removed it. Hero 34 has the lowest level and comes first, which shows that the
  // kind outranks the level.
  heroes.Hero(31, 101, 5).Hero(32, 102, 9).Hero(33, 190, 30).Hero(34, 105, 1).Apply();
  heroes.FieldTeam({{50, 300}, {51, 301}});
  // The leader is moved off the first place so that the test can tell the leader's place from
  // simply slot 0.
  dm->SetLeaderUidProperty(51);
  ASSERT_EQ(dm->LeaderSlotIndex(), 1) << "the leader's place is the second";
  // Opened by its class name, as the window manager resolves it.
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_GuildBattleSelect", Arvelin::UIPopup::StaticType()),
                        std::nullopt);
  Tick(3);
  auto* popup = UIManager::GetWindow<UIPopup_GuildBattleSelect>();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsShow());
  // The heroes on show only, the higher kind first, then the higher level;
  // the first is chosen.
  std::vector<uint64_t> listed;
  for (auto* row : ShownRows<UISlot_CharacterItem>(popup->_chars.Get()))
    listed.push_back(row->CharData() ? row->CharData()->Uid() : 0);
  EXPECT_EQ(listed, (std::vector<uint64_t>{34, 32, 31}));
  ASSERT_NE(popup->SelectedCharData(), nullptr);
  EXPECT_EQ(popup->SelectedCharData()->Uid(), 34u);

  // The row is looked up by its hero and not by position, because it is the uid that must reach
  // the packet.
  UISlot_CharacterItem* second = nullptr;
  for (auto* row : ShownRows<UISlot_CharacterItem>(popup->_chars.Get()))
    if (row->CharData() && row->CharData()->Uid() == 32) second = row;
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(PressDirect(second->_btnSelected.Get()));
  EXPECT_EQ(popup->SelectedCharData()->Uid(), 32u);
  EXPECT_TRUE(second->IsSelectedShown());

  const auto pairs = [](const C2S::sNetSend_CharacterChangeT& sent) {
    std::vector<std::pair<int16_t, uint64_t>> out;
    for (const auto& i : sent.ChangeInfo.Items()) out.emplace_back(i->Slot, i->DcharUid);
    return out;
  };
  // The request always names the three places: the chosen hero in the leader's slot 1 and 0,
  // meaning empty, in the other two.
  const std::vector<std::pair<int16_t, uint64_t>> alone{{0, 0}, {1, 32}, {2, 0}};
  constexpr uint16_t kChange = 107, kChangeReply = 110;
  // Refused: the server's error, the popup stays.
  EXPECT_TRUE(PressDirect(popup->_btnConfirm.Get()));
  auto sent = net().Expect<C2S::sNetSend_CharacterChangeT>(kChange);
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(pairs(*sent), alone);
  C2S::sNetRecv_CharacterChangeT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(kChangeReply, refused);
  Tick();
  EXPECT_EQ(Strip(), "ERRMSG_FAIL");
  EXPECT_TRUE(popup->IsShow());
  // Hero 51 still leads, so the team is not changed ahead of the server's answer.
  EXPECT_EQ(dm->LeaderUid(), 51u);

  // Taken: the team is the chosen hero alone and the popup says so.
  Advance(VORN::kMessagePanelClipLength);
  EXPECT_TRUE(PressDirect(popup->_btnConfirm.Get()));
  sent = net().Expect<C2S::sNetSend_CharacterChangeT>(kChange);
  ASSERT_NE(sent, nullptr);
  // The second try sends the same content, so the choice survived the refusal and the confirm was
  // released.
  EXPECT_EQ(pairs(*sent), alone);
  C2S::sNetRecv_CharacterChangeT taken;
  taken.Result = eNetResultType::SUCCESS;
  // The reply lists one seat only. The places it does not mention have to be emptied by the
  // client, which the last check of the test confirms for slot 0.
  auto seat = std::make_shared<NP::sNetCharacterChangeResultInfoT>();
  seat->Slot = 1;
  seat->DetailInfo = std::make_shared<NP::sNetCharacterDetailInfoT>();
  seat->DetailInfo->CharUid = 32;
  taken.Char.push_back(std::move(seat));
  taken.LeaderCharUid = 32;
  net().Reply(kChangeReply, taken);
  Tick(2);
  EXPECT_FALSE(popup->IsShow());
  EXPECT_EQ(Strip(), "MSG_GUILDBATTLE_CHARACTER_SELECT_COMPLETE");
  EXPECT_EQ(dm->LeaderUid(), 32u);
  EXPECT_EQ(dm->UserPawnDatas()[0]->CharUid(), 0u) << "the other places are emptied";
}

TEST_F(screens_guild_battle_rooms, TheHeroChoiceWithoutHeroesSendsNothing) {
  // No heroes were set up, so the popup has no first entry to choose and its selection stays null.
  auto* popup = Open<UIPopup_GuildBattleSelect>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->SelectedCharData(), nullptr);
  EXPECT_TRUE(ShownRows<UISlot_CharacterItem>(popup->_chars.Get()).empty());
  // The button accepts the press even so; with a null choice the handler must stop before it
  // builds a packet.
  EXPECT_TRUE(PressDirect(popup->_btnConfirm.Get()));
  net().ExpectNothingMore();
  EXPECT_TRUE(PressDirect(popup->_btnClose.Get()));
  Tick();
  EXPECT_FALSE(popup->IsShow());
}

}  // namespace
