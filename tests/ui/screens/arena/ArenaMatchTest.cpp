// Matching and the skipped battle: the deck check and the daily-point
// notice, the entry cost and start button, the rematch, the opponent's name;
// against the loopback arena and game servers, matching from the ready view,
// the start sent once the skip popup is up, the pushed result and the way
// back to the ready view, the deck backup, and the result's time-out.
#include <string>
#include <vector>

#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/ItemUse_records.h"
#include "state/cOptionData.h"
#include "tests/ui/screens/arena/ArenaScreenBed.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/screens/arena/ArenaMatchRules.h"
#include "ui/screens/arena/UIPopup_PvPSkip.h"

namespace screentest {
namespace {

using namespace VORN;
using namespace VORN::NetPacket;
namespace Match = VORN::ArenaMatchRules;
using Send = C2S::eNetSendPID;
using Recv = C2S::eNetRecvPID;

std::shared_ptr<sNetDeckInfoT> ArenaDeck(uint8_t slot, std::vector<uint64_t> heroes) {
  auto d = std::make_shared<sNetDeckInfoT>();
  d->Slot = slot;
  for (uint64_t uid : heroes) {
    auto c = std::make_shared<sNetDeckCharInfoT>();
    c->CharUid = uid;
    d->CharInfo.push_back(c);
  }
  return d;
}

TEST(ui_screens_arena_match_rules, DeckCheckAndDailyNotice) {
  EXPECT_TRUE(Match::CheckArenaDeck({ArenaDeck(100, {11, 12, 0}), ArenaDeck(101, {13, 0, 0})}))
      << "a deck with one hero passes";
  EXPECT_FALSE(Match::CheckArenaDeck({ArenaDeck(100, {11, 12, 13}), ArenaDeck(101, {0, 0, 0})}));
  EXPECT_TRUE(Match::CheckArenaDeck({ArenaDeck(100, {0, 0})})) << "only a deck of three empty places fails";
  // The notice only once the points passed the maximum; at it, none.
  EXPECT_FALSE(Match::ShowsDailyPointNotice(100, 100));
  EXPECT_TRUE(Match::ShowsDailyPointNotice(100, 101));
  EXPECT_EQ(Match::MatchingStepOf(100, 100, true), Match::MatchingStep::Send);
  EXPECT_EQ(Match::MatchingStepOf(100, 101, false), Match::MatchingStep::Notice) << "the check runs behind the notice";
  EXPECT_EQ(Match::MatchingStepOf(100, 0, false), Match::MatchingStep::EmptyDeck);
}

TEST(ui_screens_arena_match_rules, EntryCostAndStart) {
  using S = Match::EntryCost::Shows;
  struct Case {
    int64_t tickets;
    bool fesoOpen;
    int32_t fesoCount;
    S shows;
    const char* priceKey;
    bool start;
  };
  const std::vector<Case> cases = {
      {2, true, 0, S::Ticket, "", true},
      {0, true, 0, S::Feso, "ARENA_BATTLE_TICKET_FESO_ENTER_1", true},
      {0, true, 4, S::Feso, "ARENA_BATTLE_TICKET_FESO_ENTER_5", true},
      {0, true, 5, S::Ticket, "", false},  // the day's FESO entries used up: the empty ticket
      {0, false, 0, S::Unchanged, "", true},
      {1, false, 5, S::Ticket, "", true},
  };
  for (const auto& c : cases) {
    const auto cost = Match::EntryCostOf(c.tickets, c.fesoOpen, c.fesoCount, 5, 0, 5);
    EXPECT_EQ(cost.shows, c.shows) << c.tickets << "/" << c.fesoCount;
    EXPECT_EQ(cost.fesoPriceKey, c.priceKey) << c.tickets << "/" << c.fesoCount;
    EXPECT_EQ(cost.startInteractable, c.start) << c.tickets << "/" << c.fesoCount;
  }
  EXPECT_FALSE(Match::EntryCostOf(1, true, 0, 5, 4, 5).rematchDisabledLook);
  EXPECT_TRUE(Match::EntryCostOf(1, true, 0, 5, 5, 5).rematchDisabledLook);

  using B = Match::BattleStart;
  EXPECT_EQ(Match::BattleStartOf(true, 3, true, true, 999, 10), B::InParty);
  EXPECT_EQ(Match::BattleStartOf(false, 1, false, false, 0, 10), B::Ticket) << "a ticket needs no confirmation";
  EXPECT_EQ(Match::BattleStartOf(false, 0, false, true, 999, 10), B::FesoContentClosed);
  EXPECT_EQ(Match::BattleStartOf(false, 0, true, false, 999, 10), B::FesoDailyMax);
  EXPECT_EQ(Match::BattleStartOf(false, 0, true, true, 9, 10), B::FesoShort);
  EXPECT_EQ(Match::BattleStartOf(false, 0, true, true, 10, 10), B::AskFeso);

  EXPECT_EQ(Match::RematchContentsKey(4, 5), "ARENA_MATCH_CHANGE_DESC");
  EXPECT_EQ(Match::RematchContentsKey(5, 5), "ERRMSG_ARENA_BATTLE_REMATCH_MAX");
}

TEST(ui_screens_arena_match_rules, NamesAndResultTexts) {
  EXPECT_EQ(Match::OpponentName(false, "UI_PVP_TITLE"), "UI_PVP_TITLE") << "a player's name is no key";
  EXPECT_EQ(Match::OpponentName(false, "<color=red>X"), "<noparse><</noparse>color=red>X");
  EXPECT_EQ(Match::GainPointText(12), "+12");
  EXPECT_EQ(Match::GainPointText(0), "0");
  EXPECT_EQ(Match::GainPointText(-3), "-3");
  struct Case {
    std::vector<bool> won;
    size_t marks;
  };
  for (const Case& c : std::vector<Case>{{{true, false, false}, 3},
                                         {{false, false, true}, 2},
                                         {{true, true}, 2},
                                         {{}, 0},
                                         {{true, false, true, false}, 3}})  // the marks run out
    EXPECT_EQ(Match::RoundMarks(c.won, 3), c.marks) << c.won.size();
}

// ---- Against the servers --------------------------------------------------------------

class ui_screens_arena_match : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    state.Hero(11, 101, 30).Hero(12, 102, 31).Apply();
    for (uint8_t slot : {100, 101, 102}) SaveDeck(slot, {11, 12, 0});
    Tickets(2);
  }
  // A deck saved as the team setting saves it: the game server's yes stores it.
  void SaveDeck(uint8_t slot, std::vector<uint64_t> heroes) {
    auto deck = std::make_shared<sNetDeckSaveInfoT>();
    deck->Slot = slot;
    for (uint64_t uid : heroes) {
      auto c = std::make_shared<sNetDeckCharInfoT>();
      c->CharUid = uid;
      deck->CharInfo.push_back(c);
    }
    dm->SendPkt_DeckSave(slot, deck, {});
    ASSERT_NE(net().Expect<C2S::sNetSend_DeckSaveT>(uint16_t(Send::DeckSave)), nullptr);
    C2S::sNetRecv_DeckSaveT ok;
    ok.Result = eNetResultType::SUCCESS;
    net().Reply(uint16_t(Recv::DeckSave), ok);
  }
  void Tickets(int64_t count) {
    C2S::sNetRecv_NtfyTimeChargeTicketInfoT ticket;
    ticket.Info = std::make_shared<sNetTimeChargeTicketInfoT>();
    ticket.Info->ItemIdx = 5001;
    ticket.Info->Count = count;
    ticket.Info->LastTime = runtime::DateTime::UtcNow().ToUnixSeconds() + 600;
    net().Push(uint16_t(Recv::NtfyTimeChargeTicketInfo), ticket);
  }
  static C2ARS::sNetRecv_ArenaMatchingT Opponent(std::string name, bool bot = false) {
    C2ARS::sNetRecv_ArenaMatchingT m;
    m.ResultType = eNetResultType::SUCCESS;
    m.IsBot = bot;
    m.VsUserUid = 77;
    m.VsFamilyName = std::move(name);
    for (int d = 0; d < 3; ++d) {
      sNetArenaDeckBasicInfoT basic;
      auto c = std::make_shared<sNetArenaCharacterBasicInfoT>();
      c->Idx = 101;
      c->Level = 20;
      basic.Chars.push_back(c);
      auto deck = std::make_shared<sNetWebArenaDeckInfoT>();
      for (uint8_t b : EncodeToVector(basic)) deck->DeckBasicInfo.push_back(b);
      m.VsUserDeckInfo.push_back(deck);
    }
    return m;
  }
  // Lobby, ready view, matching: the match view shows the opponent.
  UIPanel_PvPLobby* ToMatch(const C2ARS::sNetRecv_ArenaMatchingT& opponent) {
    arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
    NoRanking();
    auto* lobby = OpenLobby();
    if (!lobby) return nullptr;
    EXPECT_TRUE(Click(lobby->_battleBtn.Get()));
    arena().Reply("/ArenaMatching", opponent);
    EXPECT_TRUE(Click(lobby->_pvpReady->_battleStartBtn.Get()));
    EXPECT_TRUE(arena().WaitRequests("/ArenaMatching", 1));
    EXPECT_TRUE(GameScript::PumpUntil([&] { return Shown(lobby->_entryMatchInfo.Get()); }));
    return lobby;
  }
  static C2S::sNetRecv_NtfyArenaBattleResultT Result(std::vector<bool> rounds) {
    C2S::sNetRecv_NtfyArenaBattleResultT r;
    r.ResultType = eNetResultType::SUCCESS;
    r.GainRankPoint = 12;
    r.RankPoint = 1512;
    r.RankStep = eNetArenaRankStep::BRONZE_1;
    r.IsWin = true;
    r.EarnArenaPoint = 9;
    r.DailyPoint = 100;
    for (size_t i = 0; i < rounds.size(); ++i) {
      auto round = std::make_shared<sNetArenaRoundInfoT>();
      round->Round = static_cast<uint8_t>(i + 1);
      round->IsWin = rounds[i];
      r.RoundInfo.push_back(round);
    }
    return r;
  }
  // The start as the skip button sends it, answered by the game server.
  std::shared_ptr<C2S::sNetSend_ArenaBattleStartT> Start(UIPanel_PvPLobby* lobby) {
    EXPECT_TRUE(Click(lobby->_entryMatchInfo->_skipStartBattleBtn.Get()));
    EXPECT_TRUE(IsOpen<UIPopup_PvPSkip>()) << "the popup is up before the start goes out";
    Tick(2);  // the start routine sees the popup open
    auto start = net().Expect<C2S::sNetSend_ArenaBattleStartT>(uint16_t(Send::ArenaBattleStart));
    C2S::sNetRecv_ArenaBattleStartT ok;
    ok.Result = eNetResultType::SUCCESS;
    ok.ArenaTicketCnt = 1;
    net().Reply(uint16_t(Recv::ArenaBattleStart), ok);
    return start;
  }
};

// The road of a skipped battle: matching, the opponent, the start sent once
// the popup is up, the pushed result, and back to the lobby's ready view.
TEST_F(ui_screens_arena_match, SkippedBattleFromMatchingToTheReadyView) {
  EchoStrings({"UI_PVP_TICK_VALUE"}, 2);
  EchoStrings({"PVP_BATTLE_SKIP_DESC", "BRONZE_1"}, 0);
  dm->SetFamilyName("<b>Me");
  auto* lobby = ToMatch(Opponent("UI_PVP_TITLE"));
  ASSERT_NE(lobby, nullptr);
  auto* match = lobby->_entryMatchInfo.Get();
  EXPECT_EQ(Text(match->BattleGroups()[0]._userNameText.Get()), "<noparse><</noparse>b>Me");
  EXPECT_EQ(Text(match->BattleGroups()[1]._userNameText.Get()), "UI_PVP_TITLE") << "a player's name is shown as written";
  EXPECT_EQ(match->Match().VsUserDeckInfo.size(), 3u);
  EXPECT_EQ(match->_skipStartBattleCost->GetText(), "UI_PVP_TICK_VALUE[2|5]");
  EXPECT_TRUE(match->_skipStartBattleBtn->interactable());
  EXPECT_TRUE(lobby->_pvpReady->HasDeckBackup());

  const auto start = Start(lobby);
  ASSERT_NE(start, nullptr);
  EXPECT_FALSE(start->IsFeso);
  const float heal =
      static_cast<float>(dm->OptionData().GetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_PRIORITY_HP)) * 0.01f;
  EXPECT_EQ(start->HealPer, heal);
  ASSERT_EQ(start->ArenaDeckInfos.size(), 3u);
  EXPECT_EQ(start->ArenaDeckInfos.Items()[0]->CharInfo.Items()[0]->CharUid, 11u);
  EXPECT_FALSE(lobby->_pvpReady->HasDeckBackup()) << "a started battle drops the backup";

  auto* skip = UIManager::GetWindow<UIPopup_PvPSkip>();
  ASSERT_NE(skip, nullptr);
  EXPECT_TRUE(Shown(skip->_waitMsgUI.Get()));
  EXPECT_EQ(Text(skip->_textMsg.Get()), "PVP_BATTLE_SKIP_DESC");
  PressBackKey();
  EXPECT_TRUE(IsOpen<UIPopup_PvPSkip>()) << "the back key cannot leave the waiting page";

  net().Push(uint16_t(Recv::NtfyArenaBattleResult), Result({true, false, false}));
  EXPECT_TRUE(Shown(skip->_resultUI.Get()));
  EXPECT_EQ(Text(skip->_earnPointText.Get()), "+12");
  EXPECT_EQ(Text(skip->_rankClassText.Get()), "BRONZE_1");
  EXPECT_EQ(Text(skip->_rankPointText.Get()), "1512");
  EXPECT_EQ(Text(skip->_resultEarnPointText.Get()), "9");
  EXPECT_TRUE(Shown(skip->_winText.Get()));
  EXPECT_FALSE(Shown(skip->_loseText.Get()));
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Shown(skip->_roundResultisWin[i].Get())) << i;
  EXPECT_TRUE(Shown(skip->_uiItemList[0].Get())) << "the tier's win reward";
  EXPECT_EQ(skip->_uiItemList[0]->Count(), 3);
  EXPECT_FALSE(Shown(skip->_uiItemList[1].Get()));
  // The gained points float up 30.5 units in 61 frames, then hide.
  Tick(61);
  EXPECT_FALSE(Shown(skip->_earnPointText.Get()));

  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1512));
  NoRanking();
  ASSERT_TRUE(Click(skip->_closeBtn.Get()));
  Tick(5);
  EXPECT_FALSE(IsOpen<UIPopup_PvPSkip>());
  ASSERT_TRUE(GameScript::PumpUntil([&] { return IsOpen<UIPanel_PvPLobby>() && Shown(lobby->_pvpReady.Get()); }))
      << "back in the lobby's ready view";
  EXPECT_FALSE(Shown(lobby->_lobby.Get()));
}

// Leaving the match view puts back the decks as they were when matching began.
TEST_F(ui_screens_arena_match, ClosingTheMatchViewRestoresTheDecks) {
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  SaveDeck(100, {12, 0, 0});
  ASSERT_EQ(dm->TeamFreeSetList()[100]->CharInfo.Items()[0]->CharUid, 12u);
  ASSERT_TRUE(Click(lobby->_entryMatchInfo->_closeBtn.Get()));
  EXPECT_FALSE(Shown(lobby->_entryMatchInfo.Get()));
  EXPECT_EQ(dm->TeamFreeSetList()[100]->CharInfo.Items()[0]->CharUid, 11u);
  EXPECT_EQ(dm->TeamFreeSetList()[100]->CharInfo.Items()[1]->CharUid, 12u);
}

// A bot's name is a string key; a player named like one is shown as written
// (the road above).
TEST_F(ui_screens_arena_match, BotNamesAreKeys) {
  auto* lobby = ToMatch(Opponent("UI_PVP_TITLE", true));
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Text(lobby->_entryMatchInfo->BattleGroups()[1]._userNameText.Get()), "Arena");
}

// No result within ten seconds: the message and the popup closed; the result
// that comes later is still shown, once, over the lobby.
TEST_F(ui_screens_arena_match, ResultTimeOutAndTheLateResult) {
  EchoStrings({"ERRMSG_ARENA_NOT_GET_RESULT"}, 0);
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(Start(lobby), nullptr);
  Advance(9.5f);
  EXPECT_TRUE(IsOpen<UIPopup_PvPSkip>());
  Advance(1.0f);
  EXPECT_EQ(Strip(), "ERRMSG_ARENA_NOT_GET_RESULT");
  EXPECT_FALSE(IsOpen<UIPopup_PvPSkip>());

  auto lost = Result({false, false});
  lost.IsWin = false;
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), lost);
  Tick(3);
  ASSERT_TRUE(IsOpen<UIPopup_PvPSkip>()) << "the late result is shown";
  auto* skip = UIManager::GetWindow<UIPopup_PvPSkip>();
  EXPECT_TRUE(Shown(skip->_resultUI.Get()));
  EXPECT_TRUE(Shown(skip->_loseText.Get()));
  EXPECT_TRUE(Shown(skip->_roundResultisWin[1].Get()));
  EXPECT_FALSE(Shown(skip->_roundResultisWin[2].Get()));
  Advance(11.0f);
  EXPECT_TRUE(IsOpen<UIPopup_PvPSkip>()) << "a shown result has no time-out";
  UIManager::CloseWindow<UIPopup_PvPSkip>(false);
  Tick(2);
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), lost);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_PvPSkip>()) << "only once";
}

// The tutorial fills the three decks with the heroes the arena allows, in
// the owned order at equal power; it needs nine of them.
TEST_F(ui_screens_arena_match, TutorialDecksNeedNineHeroes) {
  EchoStrings({"ERRMSG_ARENA_NOT_EXISTS_MY_DECK_INFO"}, 0);
  // 11 and 12 (heroes 101 and 102) are banned from the arena; 21.. are not.
  for (uint64_t i = 0; i < 8; ++i) state.Hero(21 + i, 103 + static_cast<int64_t>(i));
  state.Apply();
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  lobby->SetTutorialSequeens();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_ARENA_NOT_EXISTS_MY_DECK_INFO") << "eight allowed heroes are too few";
  EXPECT_EQ(dm->TeamFreeSetList()[100]->CharInfo.Items()[0]->CharUid, 11u) << "nothing changed";

  state.Hero(29, 111).Apply();
  lobby->SetTutorialSequeens();
  std::vector<uint64_t> placed;
  for (int32_t slot : {100, 101, 102})
    for (const auto& c : dm->TeamFreeSetList()[slot]->CharInfo.Items()) placed.push_back(c->CharUid);
  EXPECT_EQ(placed, (std::vector<uint64_t>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
}

}  // namespace
}  // namespace screentest
