// Matching and the skipped battle: the deck check and the daily-point
// notice, the entry cost and start button, the rematch, the opponent's name;
// against the loopback arena and game servers, matching from the ready view,
// the start sent once the skip popup is up, the pushed result and the way
// back to the ready view, the deck backup, and the result's time-out. Then
// the decks on screen: the team setting, the ready view's deck cards, the
// ranking's deck preview and the match view's team cards with their drag.
#include <algorithm>
#include <string>
#include <vector>

#include "messages/c2s/Arena_records.h"
#include "messages/c2s/Deck_records.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/ItemUse_records.h"
#include "messages/c2s/Pet_records.h"
#include "messages/common/ArenaDeckRecords_records.h"
#include "messages/common/PetRecords_records.h"
#include "shell/AssetManager.h"
#include "state/cCharacterData.h"
#include "state/cOptionData.h"
#include "state/cSkillData.h"
#include "state/cFamilyData.h"
#include "framework/Extensions.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cContentsOpenTable.h"
#include "tables/gen/cSystemValueTable.h"
#include "tests/ui/screens/arena/ArenaScreenBed.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/arena/ArenaDeckCards.h"
#include "ui/screens/arena/ArenaLobbyPages.h"
#include "ui/screens/arena/ArenaMatchRules.h"
#include "ui/screens/arena/ArenaTeamRules.h"
#include "ui/screens/arena/ArenaSeasonPopups.h"
#include "ui/screens/arena/ArenaUi.h"
#include "ui/screens/arena/UIPopup_PvPContribution.h"
#include "ui/screens/arena/UIPopup_PvPFormation.h"
#include "ui/screens/arena/UIPopup_PvPSkip.h"
#include "ui/screens/arena/UIPopup_PvpTeamSetting.h"
#include "ui/screens/character/hero/UIPopup_CharacterListFilter.h"
#include "ui/screens/pet/UIEntry_PetIcon.h"
#include "ui/screens/pet/UIPopup_PetFilter.h"
#include "tests/support/OpenShapeGuard.h"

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
      {1, true, 0, S::Ticket, "", true},  // the last ticket goes before any FESO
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
  // A battle against "Rival" skipped to its result, then the lobby's window
  // let go: the result popup, and the key of the lobby's asset.
  void ToResultWithTheLobbyLetGo(UIPopup_PvPSkip*& skip, std::string& key) {
    auto* lobby = ToMatch(Opponent("Rival"));
    ASSERT_NE(lobby, nullptr);
    ASSERT_NE(Start(lobby), nullptr);
    net().Push(uint16_t(Recv::NtfyArenaBattleResult), Result({true, false, false}));
    skip = UIManager::GetWindow<UIPopup_PvPSkip>();
    ASSERT_TRUE(skip && Shown(skip->_resultUI.Get()));
    UIManager::DestroyWindow(&UIPanel_PvPLobby::StaticType());
    Tick(2);
    ASSERT_EQ(UIManager::GetWindow<UIPanel_PvPLobby>(), nullptr);
    key = AssetManager::FindAddressableResourceLocatorKeyInResources("UIPanel_PvPLobby");
    ASSERT_FALSE(key.empty());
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

// The way back waits for the lobby however late it shows: the lobby's window
// was let go and its asset is slow to load again, so it shows well after
// five seconds; the ready view still opens once it does.
TEST_F(ui_screens_arena_match, TheWayBackEntersTheReadyViewOfALobbyThatShowsLate) {
  UIPopup_PvPSkip* skip = nullptr;
  std::string key;
  ASSERT_NO_FATAL_FAILURE(ToResultWithTheLobbyLetGo(skip, key));
  Assets::Hold(key);
  ASSERT_TRUE(Click(skip->_closeBtn.Get()));
  Tick(60 * 7);
  EXPECT_EQ(UIManager::GetWindow<UIPanel_PvPLobby>(), nullptr) << "the lobby's asset is held";
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1512));
  NoRanking();
  Assets::Release(key);
  ASSERT_TRUE(GameScript::PumpUntil([] {
    auto* shown = UIManager::GetWindow<UIPanel_PvPLobby>();
    return shown && IsOpen<UIPanel_PvPLobby>() && Shown(shown->_pvpReady.Get());
  })) << "the late lobby opens on its ready view";
  EXPECT_FALSE(Shown(UIManager::GetWindow<UIPanel_PvPLobby>()->_lobby.Get()));
}

// A way back whose lobby never opened (its window failed to load) ends with
// it: the lobby the player opens later from the menu shows its own view, not
// the ready view a forgotten wait would press it into.
TEST_F(ui_screens_arena_match, AWayBackWhoseLobbyFailedLeavesTheNextLobbyAlone) {
  UIPopup_PvPSkip* skip = nullptr;
  std::string key;
  ASSERT_NO_FATAL_FAILURE(ToResultWithTheLobbyLetGo(skip, key));
  struct FailureEnds {
    ~FailureEnds() { engine::AssetCatalogue::ClearFailures(); }
  } failureEnds;
  Assets::Fail(key);
  ASSERT_TRUE(Click(skip->_closeBtn.Get()));
  Tick(30);
  ASSERT_FALSE(IsOpen<UIPanel_PvPLobby>()) << "the lobby's window failed to load";
  engine::AssetCatalogue::ClearFailures();

  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1512));
  NoRanking();
  UIManager::OpenWindow<UIPanel_PvPLobby>(std::nullopt);
  ASSERT_TRUE(GameScript::PumpUntil([] {
    auto* shown = UIManager::GetWindow<UIPanel_PvPLobby>();
    return shown && IsOpen<UIPanel_PvPLobby>() && shown->IsShow();
  })) << "the lobby the player opens";
  Tick(10);
  auto* again = UIManager::GetWindow<UIPanel_PvPLobby>();
  EXPECT_TRUE(Shown(again->_lobby.Get()));
  EXPECT_FALSE(Shown(again->_pvpReady.Get())) << "nothing pressed its battle button";
}

// Without a ticket, with the FESO entry open and FESO enough, the start asks
// the first FESO entry's price; its enter sends a paid start once the skip
// popup is up.
TEST_F(ui_screens_arena_match, WithoutATicketTheStartAsksItsFesoPriceAndSendsAPaidStart) {
  EchoStrings({"UI_PVP_ENTRY_BUY_NOT_COUNT"}, 0);
  Tickets(0);
  C2S::sNetRecv_NtfyUpdateCurrencyT feso;
  feso.PaidType = eNetCurrencyType::FESO_CHARGED;
  feso.PaidValue = 50000;
  feso.FreeType = eNetCurrencyType::FESO_FREE;
  feso.FreeValue = 50000;
  net().Push(uint16_t(Recv::NtfyUpdateCurrency), feso);
  const int32_t price = TableManager::systemValueTable()->TryGetInt32("ARENA_BATTLE_TICKET_FESO_ENTER_1", -1);
  ASSERT_GT(price, 0);
  ASSERT_GE(dm->GetCurrencyCount(eNetCurrencyType::FESO), price);
  ASSERT_EQ(TableManager::contentsOpenTable()->IsOpenContents(eContentsType::PVP_FESOBATTLE), 1);
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Model().FesoCount, 0);

  ASSERT_TRUE(Click(lobby->_entryMatchInfo->_skipStartBattleBtn.Get()));
  Tick(2);
  auto* cost = UIManager::GetWindow<UIPopup_Common_Cost>();
  ASSERT_TRUE(cost && IsOpen<UIPopup_Common_Cost>()) << "a paid start asks first";
  EXPECT_FALSE(IsOpen<UIPopup_PvPSkip>());
  EXPECT_EQ(Text(cost->_txtContents.Get()), "UI_PVP_ENTRY_BUY_NOT_COUNT");
  std::string shown;
  for (UICurrency* c : cost->_uiTotalCurrency->ActvieCurrencylst().value_or(std::vector<UICurrency*>{}))
    shown += c->GetText();
  EXPECT_EQ(shown, Arvelin::Extensions::ToStringMoney(price)) << "the first FESO entry's price";

  ASSERT_TRUE(Click(cost->BtnEnter()));
  EXPECT_TRUE(IsOpen<UIPopup_PvPSkip>());
  Tick(2);
  const auto start = net().Expect<C2S::sNetSend_ArenaBattleStartT>(uint16_t(Send::ArenaBattleStart));
  ASSERT_NE(start, nullptr);
  EXPECT_TRUE(start->IsFeso);
}

// The skip popup may come up late (its asset still loading): the start goes
// out once it is up, however late, never before it.
TEST_F(ui_screens_arena_match, TheStartWaitsForALatePopupAndGoesOutWhenItIsUp) {
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  const std::string key = AssetManager::FindAddressableResourceLocatorKeyInResources("UIPopup_PvPSkip");
  ASSERT_FALSE(key.empty());
  Assets::Hold(key);
  ASSERT_TRUE(Click(lobby->_entryMatchInfo->_skipStartBattleBtn.Get()));
  Tick(60 * 8);
  Click(lobby->_entryMatchInfo->_skipStartBattleBtn.Get());  // pressed again while it loads: no touch reaches it
  EXPECT_FALSE(IsOpen<UIPopup_PvPSkip>()) << "the popup's asset is held";
  const std::vector<uint16_t> sent = net().Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), uint16_t(Send::ArenaBattleStart)), 0) << "no start before the popup is up";
  Assets::Release(key);
  Tick(5);
  ASSERT_TRUE(IsOpen<UIPopup_PvPSkip>());
  const auto start = net().Expect<C2S::sNetSend_ArenaBattleStartT>(uint16_t(Send::ArenaBattleStart));
  ASSERT_NE(start, nullptr) << "the start, once the late popup is up";
  EXPECT_FALSE(start->IsFeso);
  Tick(5);
  const std::vector<uint16_t> after = net().Sent();
  EXPECT_EQ(std::count(after.begin(), after.end(), uint16_t(Send::ArenaBattleStart)), 1) << "one start for two presses";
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

  const size_t said = UISystem_MessagePanel::ShownHistory().size();
  auto lost = Result({false, false});
  lost.IsWin = false;
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), lost);
  Tick(3);
  EXPECT_FALSE(IsOpen<UIPopup_PvPSkip>()) << "the late result is not shown";
  EXPECT_EQ(UISystem_MessagePanel::ShownHistory().size(), said) << "nor told again";
  EXPECT_TRUE(Model().IsRecvResult) << "the model keeps it";
  EXPECT_FALSE(Model().BattleResult.IsWin);
}

// A matching answer without a readable message is shown as the lobby entry
// shows it: no game server for a 200, the web error otherwise; no match view.
TEST_F(ui_screens_arena_match, UnreadableMatchingReplyShowsItsError) {
  EchoStrings({"ERRMSG_ARENA_NOT_EXISTS_GAMESERVER"}, 0);
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(Click(lobby->_battleBtn.Get()));
  arena().Status("/ArenaMatching", 200);
  ASSERT_TRUE(Click(lobby->_pvpReady->_battleStartBtn.Get()));
  ASSERT_TRUE(arena().WaitRequests("/ArenaMatching", 1));
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_ARENA_NOT_EXISTS_GAMESERVER");
  EXPECT_FALSE(Shown(lobby->_entryMatchInfo.Get()));
}

// A result in a new tier opens the tier popup with the step, the direction
// and the skip popup's own action; the next result in that tier opens none.
TEST_F(ui_screens_arena_match, NewTierOpensTheTierPopupOverTheResult) {
  EchoStrings({"GOLD_3", "UI_PVP_RESULT_RANK_UP", "UI_PVP_RESULT_RANK_UP_STR"}, 0);
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(Start(lobby), nullptr);
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), Result({true, true}));
  EXPECT_FALSE(IsOpen<UIPopup_PvPRankUP>()) << "the first result only sets the tier it started from";
  auto promoted = Result({true, true});
  promoted.RankStep = eNetArenaRankStep::GOLD_3;
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), promoted);
  Tick(2);
  ASSERT_TRUE(IsOpen<UIPopup_PvPRankUP>());
  auto* tier = UIManager::GetWindow<UIPopup_PvPRankUP>();
  EXPECT_EQ(Text(tier->_popupTitleText.Get()), "UI_PVP_RESULT_RANK_UP");
  EXPECT_EQ(Text(tier->_rankGuideText.Get()), "GOLD_3UI_PVP_RESULT_RANK_UP_STR");
  auto* skip = UIManager::GetWindow<UIPopup_PvPSkip>();
  arena_ui::ShowPart(skip->_resultUI.Get(), false);
  ASSERT_TRUE(Click(tier->_closeBtn.Get()));
  EXPECT_FALSE(IsOpen<UIPopup_PvPRankUP>());
  EXPECT_TRUE(Shown(skip->_resultUI.Get())) << "the skip popup's action ran";
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), promoted);
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_PvPRankUP>());
}

// The contribution of the battle just fought: the opponent healer's 5000 is
// the round's maximum, so its heal bar is full and every bar of both sides
// is measured against it.
TEST_F(ui_screens_arena_match, ContributionOfTheBattleJustFought) {
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(Start(lobby), nullptr);
  auto result = Result({});
  auto round = std::make_shared<sNetArenaRoundInfoT>();
  round->Round = 0;
  round->IsWin = false;
  const auto entry = [](int8_t team, int64_t idx, int32_t damage, int32_t heal, int32_t hit) {
    auto r = std::make_shared<sNetArenaBattleReportT>();
    r->TeamType = team;
    r->CharIdx = idx;
    r->CharLevel = 20;
    r->DamagePoint = damage;
    r->HealPoint = heal;
    r->HitPoint = hit;
    return r;
  };
  round->ReportInfo.push_back(entry(1, 101, 1000, 0, 2500));
  round->ReportInfo.push_back(entry(2, 201, 0, 5000, 400));
  round->ReportInfo.push_back(entry(2, 202, 2500, 0, 1000));
  result.RoundInfo.push_back(round);
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), result);
  auto* skip = UIManager::GetWindow<UIPopup_PvPSkip>();
  ASSERT_TRUE(skip && Shown(skip->_resultUI.Get()));
  ASSERT_TRUE(Click(skip->_damageContributionBtn.Get()));
  Tick(2);
  auto* w = UIManager::GetWindow<UIPopup_PvPContribution>();
  ASSERT_TRUE(w && IsOpen<UIPopup_PvPContribution>());
  EXPECT_FLOAT_EQ(w->MaxValue(), 5000.0f);
  const auto& red = w->_redTeamContributionUI;
  const auto& blue = w->_blueTeamContributionUI;
  EXPECT_EQ(Text(red._txtFamilyName.Get()), "Rival");
  EXPECT_FLOAT_EQ(red._charSlots[0]->_sldHealValue->value(), 1.0f);
  EXPECT_FLOAT_EQ(red._charSlots[0]->Data()._hitDamagePer, 0.08f);
  EXPECT_FLOAT_EQ(red._charSlots[1]->Data()._attackDamagePer, 0.5f);
  EXPECT_FLOAT_EQ(blue._charSlots[0]->Data()._attackDamagePer, 0.2f);
  EXPECT_FLOAT_EQ(blue._charSlots[0]->Data()._hitDamagePer, 0.5f);
  EXPECT_FLOAT_EQ(blue._charSlots[0]->Data()._healValuePer, 0.0f) << "nothing healed reads 0";
  EXPECT_EQ(red._imgResult->sprite(), w->_sprResult[0].Get()) << "the opponent won the round";
  EXPECT_FALSE(Shown(red._charSlots[2].Get()));
}

// A result without rounds has no contribution to show: the button opens nothing.
TEST_F(ui_screens_arena_match, AResultWithoutRoundsOpensNoContribution) {
  auto* lobby = ToMatch(Opponent("Rival"));
  ASSERT_NE(lobby, nullptr);
  ASSERT_NE(Start(lobby), nullptr);
  net().Push(uint16_t(Recv::NtfyArenaBattleResult), Result({}));
  auto* skip = UIManager::GetWindow<UIPopup_PvPSkip>();
  ASSERT_TRUE(skip && Shown(skip->_resultUI.Get()));
  ASSERT_TRUE(Click(skip->_damageContributionBtn.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_PvPContribution>());
}

// The tutorial fills the three decks with the heroes the arena allows, in
// the owned order at equal power; it needs nine of them. Each banned hero
// it leaves out is logged once.
TEST_F(ui_screens_arena_match, TutorialDecksNeedNineHeroes) {
  EchoStrings({"ERRMSG_ARENA_NOT_EXISTS_MY_DECK_INFO"}, 0);
  // 11 and 12 (heroes 101 and 102) are banned from the arena; 21.. are not.
  for (uint64_t i = 0; i < 8; ++i) state.Hero(21 + i, 103 + static_cast<int64_t>(i));
  state.Apply();
  arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
  NoRanking();
  auto* lobby = OpenLobby();
  ASSERT_NE(lobby, nullptr);
  MyDebug::SetVisible(true);
  logs.clear();
  lobby->SetTutorialSequeens();
  Tick(2);
  EXPECT_EQ(Strip(), "ERRMSG_ARENA_NOT_EXISTS_MY_DECK_INFO") << "eight allowed heroes are too few";
  std::vector<std::string> removed;
  for (const std::string& line : logs)
    if (const size_t at = line.find("SetTuTorialTeamSetting"); at != std::string::npos)
      removed.push_back(line.substr(at, line.find("</color>") - at));
  EXPECT_EQ(removed, (std::vector<std::string>{
                         "SetTuTorialTeamSetting : remove ArenaNotUse character : uid = 11, index = 101",
                         "SetTuTorialTeamSetting : remove ArenaNotUse character : uid = 12, index = 102"}))
      << "one line per banned hero left out; 999, owned by no one, none";
  EXPECT_EQ(dm->TeamFreeSetList()[100]->CharInfo.Items()[0]->CharUid, 11u) << "nothing changed";

  state.Hero(29, 111).Apply();
  const size_t said = UISystem_MessagePanel::ShownHistory().size();
  lobby->SetTutorialSequeens();
  Tick(2);
  EXPECT_EQ(UISystem_MessagePanel::ShownHistory().size(), said) << "nine fill the three decks without a word";
  std::vector<uint64_t> placed;
  for (int32_t slot : {100, 101, 102})
    for (const auto& c : dm->TeamFreeSetList()[slot]->CharInfo.Items()) placed.push_back(c->CharUid);
  EXPECT_EQ(placed, (std::vector<uint64_t>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
}

}  // namespace
}  // namespace screentest

namespace screentest {
namespace {

// ---- The arena decks on screen: the team setting, the deck cards, the
// ranking's deck preview and the match view's team cards ----------------

using namespace VORN;
using namespace VORN::NetPacket;
namespace Team = VORN::ArenaTeamRules;
using Send = C2S::eNetSendPID;
using Recv = C2S::eNetRecvPID;

std::shared_ptr<sNetDeckInfoT> Deck(uint8_t slot, std::vector<uint64_t> heroes, int64_t pet = 0) {
  auto d = std::make_shared<sNetDeckInfoT>();
  d->Slot = slot;
  d->PetIndex = pet;
  for (uint64_t uid : heroes) {
    auto c = std::make_shared<sNetDeckCharInfoT>();
    c->CharUid = uid;
    d->CharInfo.push_back(c);
  }
  return d;
}
std::vector<uint64_t> Places(const sNetDeckInfoT& deck) {
  std::vector<uint64_t> out;
  for (const auto& c : deck.CharInfo.Items()) out.push_back(c ? c->CharUid : 0);
  return out;
}

// ---- The rules on their own ------------------------------------------------------------

TEST(ui_screens_arena_team_rules, LoadAndApplyKeepTheChosenOrder) {
  const auto deck = Deck(100, {0, 21, 22});
  const auto chosen = Team::ChosenHeroes(*deck, [](uint64_t) { return true; });
  EXPECT_EQ(chosen, (std::vector<uint64_t>{21, 22}));
  EXPECT_EQ(Team::ChosenHeroes(*Deck(100, {21, 21, 23}), [](uint64_t u) { return u != 23; }),
            std::vector<uint64_t>{21})
      << "a hero once, one no longer owned left out";
  Team::WriteDeck(*deck, 0, {{21, 7}, {22, 8}}, 5);
  EXPECT_EQ(Places(*deck), (std::vector<uint64_t>{21, 22, 0}));
  EXPECT_EQ(deck->CharInfo.Items()[1]->SkillStance, 8);
  EXPECT_EQ(deck->CharInfo.Items()[2]->SkillStance, 0);
  EXPECT_EQ(deck->PetIndex, 5);
  Team::WriteDeck(*deck, 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}, 0);
  EXPECT_EQ(Places(*deck), (std::vector<uint64_t>{1, 2, 3})) << "a hero beyond the places is not stored";
}

TEST(ui_screens_arena_team_rules, OfferedHeroesAndPets) {
  const std::vector<std::shared_ptr<sNetDeckInfoT>> decks = {Deck(100, {21}, 9), Deck(101, {22, 0}, 4),
                                                             Deck(102, {}, 0)};
  EXPECT_EQ(Team::HeroesOfOtherDecks(decks, 0), std::vector<uint64_t>{22});
  EXPECT_EQ(Team::HeroesOfOtherDecks(decks, 1), std::vector<uint64_t>{21});
  EXPECT_EQ(Team::PetsOfOtherDecks(decks, 2), (std::vector<int64_t>{9, 4}));
  // Two heroes of index 103: the exclusion drops the first one only.
  const auto offered = Team::OfferedHeroes({{21, 101}, {22, 102}, {23, 103}, {24, 103}}, {22}, {103, 999});
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].uid, 21u);
  EXPECT_EQ(offered[1].uid, 24u);
}

TEST(ui_screens_arena_team_rules, SkillOrderAndNumbers) {
  // A First, B Second, C Third; A set to Third: B, A, C (A before C as before).
  EXPECT_EQ(Team::SkillRowOrder({2, 1, 2}), (std::vector<size_t>{1, 0, 2}));
  EXPECT_EQ(Team::SkillRowOrder({3, 0, 1}), (std::vector<size_t>{1, 2, 0})) << "None moves last";
  EXPECT_EQ(Team::OrderSprite(0, 0), "SPR_Icon_Skill_Num_01");
  EXPECT_EQ(Team::OrderSprite(2, 9), "SPR_Icon_Skill_Num_10");
  EXPECT_EQ(Team::OrderSprite(3, 0), "SPR_Icon_Skill_Num_Empty");
}

// The swap keeps the store's walk order, so the decks go out in key order.
TEST(ui_screens_arena_team_rules, SwapKeepsTheStoreOrder) {
  runtime::Dictionary<int32_t, std::shared_ptr<sNetDeckInfoT>> store;
  store.Add(1, Deck(1, {5}));
  for (uint8_t k : {100, 101, 102}) store.Add(int32_t{k}, Deck(k, {uint64_t{k}}));
  EXPECT_TRUE(Team::SwapDecks(store, 0, 2));
  std::vector<int32_t> keys;
  std::vector<uint64_t> first;
  for (const auto& [key, deck] : store) {
    keys.push_back(key);
    first.push_back(deck->CharInfo.Items()[0]->CharUid);
    if (key >= 100) { EXPECT_EQ(int32_t{deck->Slot}, key); }
  }
  EXPECT_EQ(keys, (std::vector<int32_t>{1, 100, 101, 102}));
  EXPECT_EQ(first, (std::vector<uint64_t>{5, 102, 101, 100}));
  EXPECT_FALSE(Team::SwapDecks(store, 0, 0));
  EXPECT_FALSE(Team::SwapDecks(store, 0, 3));
}

// ---- On screen ------------------------------------------------------------------------

class ui_screens_arena_team : public ArenaScreenBed {
 protected:
  void SetUp() override {
    ArenaScreenBed::SetUp();
    // 101 and 102 are banned from the arena.
    state.Hero(21, 103, 30).Hero(22, 104, 31).Hero(23, 105, 32).Hero(24, 106, 33).Hero(25, 101, 40).Apply();
    SaveDeck(100, {0, 21, 22});
    SaveDeck(101, {23, 0, 0});
    SaveDeck(102, {0, 0, 0});
  }
  UIPanel_PvPLobby* ToReady() {
    arena().Reply(kArenaLobbyPath, Standing(40, 5.0f, 1500));
    NoRanking();
    auto* lobby = OpenLobby();
    if (!lobby) return nullptr;
    EXPECT_TRUE(Click(lobby->_battleBtn.Get()));
    EXPECT_TRUE(Shown(lobby->_pvpReady.Get()));
    return lobby;
  }
  // The deck card's team-setting button opens the popup for its deck.
  UIPopup_PvpTeamSetting* EditDeck(UIPanel_PvPLobby* lobby, size_t team) {
    auto* card = lobby->_pvpReady->_deckSlots[team].Get();
    EXPECT_NE(card, nullptr);
    if (!card || !Click(card->_teamSetBtn.Get())) return nullptr;
    Tick(2);
    auto* w = UIManager::GetWindow<UIPopup_PvpTeamSetting>();
    EXPECT_NE(w, nullptr);
    EXPECT_TRUE(IsOpen<UIPopup_PvpTeamSetting>());
    return w;
  }
  static std::vector<uint64_t> Listed(UIPopup_PvpTeamSetting* w) {
    std::vector<uint64_t> out;
    for (const auto& row : w->_heroList->ItemSetupArgList()) {
      std::shared_ptr<cCharacterData> hero;
      if (!row.empty() && row[0].TryGet(hero) && hero) out.push_back(hero->Uid());
    }
    return out;
  }
  // The heroes the popup's three deck places show, 0 for a hidden place.
  static std::vector<uint64_t> ShownPlaces(UIPopup_PvpTeamSetting* w) {
    std::vector<uint64_t> out;
    for (const auto& slot : w->_deckSlots) {
      const auto* s = slot.Get();
      out.push_back(s && Shown(s) && s->CharData() ? s->CharData()->Uid() : 0);
    }
    return out;
  }
  static std::vector<uint64_t> Uids(const std::vector<std::shared_ptr<cCharacterData>>& heroes) {
    std::vector<uint64_t> out;
    for (const auto& h : heroes) out.push_back(h ? h->Uid() : 0);
    return out;
  }
};

// [0, A, B] loads as [A, B], applies as [A, B, 0], and the ready view's card
// redraws on the change event.
TEST_F(ui_screens_arena_team, LoadsTheDeckAndAppliesItOnClose) {
  Atlas(VORN::Consts::Temp::UIATLAS_ICON_JOB, {"SPR_Icon_Job_Fighter", "SPR_Icon_Job_Scout", "SPR_Icon_Job_Musketeer"});
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* card = lobby->_pvpReady->_deckSlots[0].Get();
  const auto job = [card](size_t place) {
    const Arvelin::UIImage* image = card->_uiPVPPartySlot[place]->_job.Get();
    return image && image->sprite() ? image->sprite()->name() : std::string("<none>");
  };
  EXPECT_FALSE(Shown(card->_uiPVPPartySlot[0].Get())) << "place 1 is empty";
  EXPECT_EQ(card->_uiPVPPartySlot[2]->CharData()->Uid(), 22u);
  EXPECT_EQ(job(1), "SPR_Icon_Job_Musketeer") << "each place shows its hero's job";
  EXPECT_EQ(job(2), "SPR_Icon_Job_Fighter");
  auto* w = EditDeck(lobby, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->TeamIndex(), 0);
  EXPECT_EQ(Uids(w->Chosen()), (std::vector<uint64_t>{21, 22}));
  EXPECT_EQ(ShownPlaces(w), (std::vector<uint64_t>{21, 22, 0})) << "the deck's places show it on opening";
  EXPECT_EQ(w->_infoSlot->CharData()->Uid(), 21u) << "the first chosen hero in the info panel";

  // A fourth hero is only shown once three are chosen; a chosen one leaves.
  auto hero = [&](uint64_t uid) { return dm->HaveCharacterDatas()[uid]; };
  w->OnClick_Selected(hero(24));
  EXPECT_EQ(Uids(w->Chosen()), (std::vector<uint64_t>{21, 22, 24}));
  w->OnClick_Selected(hero(21));
  EXPECT_EQ(Uids(w->Chosen()), (std::vector<uint64_t>{22, 24})) << "the later heroes move up";
  EXPECT_FALSE(Shown(w->_infoSlot.Get()));

  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_PvpTeamSetting>());
  EXPECT_EQ(Places(*dm->TeamFreeSetList()[100]), (std::vector<uint64_t>{22, 24, 0}));
  ASSERT_NE(card->_uiPVPPartySlot[1]->CharData(), nullptr);
  EXPECT_EQ(card->_uiPVPPartySlot[1]->CharData()->Uid(), 24u) << "the card redrew on the change event";
  Tick(2);
  EXPECT_EQ(job(1), "SPR_Icon_Job_Scout") << "the job of the hero the place holds now";
  EXPECT_FALSE(Shown(card->_uiPVPPartySlot[2].Get()));
}

// A hero another deck holds is not offered; the banned heroes never are.
TEST_F(ui_screens_arena_team, OtherDecksHeroesAreNotListed) {
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* w = EditDeck(lobby, 0);
  ASSERT_NE(w, nullptr);
  auto listed = Listed(w);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 23u), 0) << "deck 2 holds 23";
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 25u), 0) << "hero 101 is banned";
  ASSERT_GE(listed.size(), 2u);
  EXPECT_EQ((std::vector<uint64_t>{listed[0], listed[1]}), (std::vector<uint64_t>{22, 21}))
      << "the chosen first, then by level";
  UIManager::CloseWindow<UIPopup_PvpTeamSetting>(false);
  Tick(2);
  w = EditDeck(lobby, 1);
  ASSERT_NE(w, nullptr);
  listed = Listed(w);
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 23u), 1) << "listed while its own deck is edited";
  EXPECT_EQ(ShownPlaces(w), (std::vector<uint64_t>{23, 0, 0})) << "the places show this deck, not the last one";
  EXPECT_EQ(std::count(listed.begin(), listed.end(), 21u), 0);
}

// A hero of two stances: the info panel lights the toggle of the stance the
// hero stands in, whichever of the two it is.
TEST_F(ui_screens_arena_team, TheInfoPanelLightsTheStanceTheHeroStandsIn) {
  state.Hero(26, 107, 35).Apply();
  SaveDeck(102, {26, 0, 0});
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  for (const auto& [stance, lit] : {std::pair{int64_t{5001}, size_t{0}}, std::pair{int64_t{5002}, size_t{1}}}) {
    SCOPED_TRACE(stance);
    dm->HaveCharacterDatas()[26]->SetStanceIndex(stance);
    auto* w = EditDeck(lobby, 2);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->_infoSlot->CharData()->Uid(), 26u);
    for (size_t i = 0; i < 2; ++i) {
      EXPECT_TRUE(Shown(w->_stanceToggles[i].Get())) << i;
      EXPECT_EQ(w->_stanceToggles[i]->isOn(), i == lit) << i;
    }
    ASSERT_TRUE(Click(w->_closeBtn.Get()));
    Tick(2);
  }
}

// Skill rows are built in table order and land in the stored order on the
// next frame; a changed order re-sorts and is stored.
TEST_F(ui_screens_arena_team, SkillRowsSortOnTheNextFrame) {
  auto hero = dm->HaveCharacterDatas()[23];
  hero->SetStanceIndex(5001);
  ASSERT_NE(hero->GetSkillData(601), nullptr);
  hero->GetSkillData(601)->SetPVPSkillOrderType(1);
  hero->GetSkillData(602)->SetPVPSkillOrderType(0);
  hero->GetSkillData(603)->SetPVPSkillOrderType(2);
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* w = EditDeck(lobby, 1);
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->SkillSlots().size(), 3u);
  Tick(2);
  auto skills = [&] {
    std::vector<int64_t> out;
    for (const auto& row : w->SkillSlots()) out.push_back(row->Skill()->TableIndex());
    return out;
  };
  EXPECT_EQ(skills(), (std::vector<int64_t>{602, 601, 603}));
  std::vector<std::string> numbers;
  for (const auto& row : w->SkillSlots()) numbers.push_back(row->OrderSprite());
  EXPECT_EQ(numbers, (std::vector<std::string>{"SPR_Icon_Skill_Num_01", "SPR_Icon_Skill_Num_02", "SPR_Icon_Skill_Num_03"}));
  // 602 set to None: last, without a number, and stored.
  w->SkillSlots()[0]->SkillDdropDown()->SetValue(3);
  Tick(2);
  EXPECT_EQ(skills(), (std::vector<int64_t>{601, 603, 602}));
  EXPECT_EQ(w->SkillSlots()[2]->OrderSprite(), "SPR_Icon_Skill_Num_Empty");
  EXPECT_EQ(hero->GetSkillData(602)->SkillPvpOrderType(), eSkillOrderType::None);
}

// Auto set with two eligible heroes: both chosen, the third place empty.
TEST_F(ui_screens_arena_team, AutoSetWithTwoEligibleHeroes) {
  SaveDeck(101, {23, 24, 0});
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* w = EditDeck(lobby, 0);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(w->_autoSetBtn.Get()));
  EXPECT_EQ(w->Chosen().size(), 2u);
  EXPECT_EQ(w->ChosenPet(), 0) << "no owned pet";
  w->Apply();
  const auto places = Places(*dm->TeamFreeSetList()[100]);
  EXPECT_EQ(places[2], 0u);
  EXPECT_EQ((std::vector<uint64_t>{std::min(places[0], places[1]), std::max(places[0], places[1])}),
            (std::vector<uint64_t>{21, 22}));
}

// The hero filter is the arena data's for the session: the loading screen's
// clean-up rebuilds the team setting, which lists by the filter chosen.
TEST_F(ui_screens_arena_team, TheHeroFilterOutlivesTheLoadingScreen) {
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* w = EditDeck(lobby, 0);
  ASSERT_NE(w, nullptr);
  const auto byDefault = Listed(w);
  ASSERT_TRUE(Click(w->_filterBtn.Get()));
  Tick(2);
  auto* filter = UIManager::GetWindow<UIPopup_CharacterListFilter>();
  ASSERT_TRUE(filter && IsOpen<UIPopup_CharacterListFilter>()) << "the hero tab's filter is the hero filter";
  filter->_tglLevelAscending->SetIsOn(true);
  ASSERT_TRUE(Click(filter->_btnApply.Get()));
  Tick(2);
  const auto chosen = Listed(w);
  ASSERT_NE(chosen, byDefault) << "the lowest level first";
  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  Tick(2);

  // As the loading screen's clean-up destroys a window opened no more often
  // than most.
  const engine::Ref<UIPopup_PvpTeamSetting> before(w);
  Arvelin::BaseUIManager::DestroyWindow(&UIPopup_PvpTeamSetting::StaticType());
  Tick(3);
  ASSERT_FALSE(before);
  lobby = Open<UIPanel_PvPLobby>();
  ASSERT_NE(lobby, nullptr);
  ASSERT_TRUE(Click(lobby->_battleBtn.Get()));
  w = EditDeck(lobby, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Listed(w), chosen);
  EXPECT_FALSE(w->FilterOption().useOwnCharacterTab) << "the arena list has no ownership tab";
  ASSERT_TRUE(Click(w->_filterBtn.Get()));
  Tick(2);
  filter = UIManager::GetWindow<UIPopup_CharacterListFilter>();
  ASSERT_TRUE(filter && IsOpen<UIPopup_CharacterListFilter>());
  EXPECT_TRUE(filter->_tglLevelAscending->isOn()) << "the popup starts from the kept filter";
}

// The pet tab lists the owned pets no other deck holds, the highest grade
// first, as pet icons; a tapped row becomes the deck's pet on its icon, the
// filter narrows the list by grade and lasts for the session, and closing
// writes the pet into the deck.
TEST_F(ui_screens_arena_team, PetTabListsTheFreeOwnedPetsAndItsFilterNarrowsThem) {
  namespace NP = VORN::NetPacket;
  C2S::sNetRecv_NtfyPetInfoT pets;
  for (int64_t index : {701, 702, 703, 704}) {
    auto pet = std::make_shared<NP::sNetPetInfoT>();
    pet->PetIdx = index;
    pet->StackCount = 1;
    pets.PetList.push_back(pet);
  }
  net().Push(uint16_t(C2S::eNetRecvPID::NtfyPetInfo), pets);
  Tick(2);
  dm->TeamFreeSetList()[101]->PetIndex = 704;  // deck 2's pet
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* w = EditDeck(lobby, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Shown(w->_petIconEntry.Get())) << "deck 1 has no pet";
  ASSERT_TRUE(Click(w->_petTab.Get()));
  Tick(2);
  ASSERT_TRUE(Shown(w->_petList.Get()));
  auto listed = [&] {
    std::vector<int64_t> out;
    for (const auto& cell : w->_petList->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_PetIcon*>(cell.Get()); row && row->gameObject()->activeSelf())
        out.push_back(row->Index());
    return out;
  };
  EXPECT_EQ(listed(), (std::vector<int64_t>{703, 702, 701})) << "704 is deck 2's; the highest grade first";
  UISlot_PetIcon* rare = nullptr;
  for (const auto& cell : w->_petList->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_PetIcon*>(cell.Get()); row && row->Index() == 702) rare = row;
  ASSERT_NE(rare, nullptr);
  ASSERT_TRUE(Click(rare->BtnSelect()));
  EXPECT_EQ(w->ChosenPet(), 702);
  ASSERT_TRUE(Shown(w->_petIconEntry.Get()));
  EXPECT_EQ(w->_petIconEntry->Index(), 702) << "the deck's icon shows the tapped pet";
  EXPECT_TRUE(rare->_petIcon->IsSelect()) << "and its row is marked";

  // The filter without NORMAL: the list loses 701, the choice stays first.
  ASSERT_TRUE(Click(w->_filterBtn.Get()));
  Tick(2);
  auto* filter = UIManager::GetWindow<UIPopup_PetFilter>();
  ASSERT_TRUE(filter && IsOpen<UIPopup_PetFilter>()) << "the pet tab's filter is the pet filter";
  EXPECT_FALSE(filter->_tfHaveArea->gameObject()->activeSelf()) << "owned pets only";
  ASSERT_TRUE(Click(filter->_tglPetGrades[0].Get()));
  ASSERT_TRUE(Click(filter->_btnApply.Get()));
  Tick(2);
  EXPECT_EQ(listed(), (std::vector<int64_t>{702, 703}));
  EXPECT_EQ(static_cast<int32_t>(Model().PvpTeamSettingPetFilterOption().gradeType) & 2, 0) << "stored for the session";

  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  Tick(2);
  EXPECT_EQ(dm->TeamFreeSetList()[100]->PetIndex, 702);
  EXPECT_EQ(dm->TeamFreeSetList()[101]->PetIndex, 704) << "the other deck keeps its own";
  // The ready view's cards draw their decks' pets.
  auto* card = lobby->_pvpReady->_deckSlots[0].Get();
  EXPECT_EQ(card->ShownPet(), 702);
  ASSERT_TRUE(Shown(card->_slotPetIcon.Get()));
  EXPECT_EQ(card->_slotPetIcon->Index(), 702);
  EXPECT_EQ(lobby->_pvpReady->_deckSlots[1]->_slotPetIcon->Index(), 704);
}

// The card shows a deck on its formation's markers, the battle power the sum
// of its heroes' arena powers; a deck without a formation shows the first.
TEST_F(ui_screens_arena_team, DeckCardsPlaceHeroesOnTheFormation) {
  EchoStrings({"UI_TEAMSETTING_BATTLE_POWER"}, 0);
  dm->TeamFreeSetList()[101]->FormationIndex = 8;
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  auto* first = lobby->_pvpReady->UISlotFirst();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->FormationKey(), 7) << "no formation: the table's first";
  auto* card = lobby->_pvpReady->_deckSlots[1].Get();
  EXPECT_EQ(card->FormationKey(), 8);
  EXPECT_TRUE(Shown(card->_formations[2]._parent.Get()));
  EXPECT_FALSE(Shown(card->_formations[0]._parent.Get()));
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(engine::EnsureRectTransform(card->_uiPVPPartySlot[i]->gameObject())->anchoredPosition(),
              card->_formations[2]._positionSlotList[i]->anchoredPosition())
        << i;
  auto* deck1 = lobby->_pvpReady->_deckSlots[0].Get();
  const int64_t sum = cArenaData::GetBattlePowerArena(dm->HaveCharacterDatas()[21].get(), 0, 0, 0) +
                      cArenaData::GetBattlePowerArena(dm->HaveCharacterDatas()[22].get(), 0, 0, 0);
  EXPECT_EQ(Text(deck1->_teamPowar.Get()), "UI_TEAMSETTING_BATTLE_POWER" + std::to_string(sum));
  EXPECT_NE(engine::EnsureRectTransform(first->_formations[0]._positionSlotList[0]->gameObject())->anchoredPosition(),
            engine::EnsureRectTransform(first->_formations[0]._positionSlotList[1]->gameObject())->anchoredPosition());
}

// A deck card's power counts its formation's passive: formation 9 adds 12 DEF.
TEST_F(ui_screens_arena_team, ADeckCardsPowerCountsItsFormation) {
  EchoStrings({"UI_TEAMSETTING_BATTLE_POWER"}, 0);
  auto* powers = TableManager::battlePowerTable();
  ASSERT_NE(powers, nullptr);
  auto def = std::make_shared<tbl::cBattlePowerTable_Record>();
  def->STAT_TYPE = eCharacterStatType::DEF;
  def->BATTLEPOWER_MULTIPLICATION = 1.0f;
  powers->AddRecord(def);
  dm->TeamFreeSetList()[101]->FormationIndex = 9;
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  cCharacterData* hero = dm->HaveCharacterDatas()[23].get();
  const int64_t power = cArenaData::GetBattlePowerArena(hero, 0, 0, 9);
  ASSERT_GT(power, cArenaData::GetBattlePowerArena(hero, 0, 0, 0)) << "the formation adds to the hero's stats";
  EXPECT_EQ(Text(lobby->_pvpReady->_deckSlots[1]->_teamPowar.Get()), "UI_TEAMSETTING_BATTLE_POWER" + std::to_string(power));
}

// The ranking's preview: one card per deck, replaced at the next opening.
TEST_F(ui_screens_arena_team, PreviewBuildsOneCardPerDeck) {
  auto info = std::make_shared<cArenaData::RankInfo>();
  info->FamilyName = "UI_PVP_TITLE";
  for (int d = 0; d < 2; ++d) {
    cArenaData::RankInfoDeckData deck;
    deck.FormationIndex = 7;
    deck.FormationLevel = 1;
    deck.PetIndex = d;
    for (uint64_t uid : {uint64_t{31}, uint64_t{0}, uint64_t{33}}) {
      auto c = std::make_shared<sNetArenaCharacterBasicInfoT>();
      c->Uid = uid;
      c->Idx = 104;
      c->Level = 9;
      deck.CharList.push_back(c);
    }
    info->DeckData.push_back(deck);
  }
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PvPDeckPreview", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(info)});
  Tick(2);
  auto* w = UIManager::GetWindow<UIPopup_PvPDeckPreview>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Text(w->_userNameText.Get()), "UI_PVP_TITLE") << "a name, not a key";
  ASSERT_EQ(w->Cards().size(), 2u);
  auto* card = w->Cards()[1].Get();
  EXPECT_TRUE(Shown(card->uIPvPPartySlots[0].Get()));
  EXPECT_FALSE(Shown(card->uIPvPPartySlots[1].Get())) << "uid 0 is hidden whatever its index";
  EXPECT_TRUE(Shown(card->uIPvPPartySlots[2].Get()));
  EXPECT_EQ(card->ShownPet(), 1);
  EXPECT_EQ(w->Cards()[0]->ShownPet(), 0);
  EXPECT_FALSE(Shown(w->_uISlot_PvpRankTeamSlot.Get()));
  engine::Ref<UISlot_PvpRankTeamSlot> old = w->Cards()[0];
  info->DeckData.pop_back();
  info->FamilyName = "<color=red>Boss";
  UIManager::CloseWindow<UIPopup_PvPDeckPreview>(false);
  Tick(2);
  UIManager::OpenWindow(UIManager::ResolveWindowType("UIPopup_PvPDeckPreview", Arvelin::UIPopup::StaticType()),
                        engine::AnyList{engine::Any(info)});
  Tick(2);
  w = UIManager::GetWindow<UIPopup_PvPDeckPreview>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Cards().size(), 1u);
  EXPECT_FALSE(old) << "the earlier cards are destroyed";
  EXPECT_EQ(Text(w->_userNameText.Get()), "<noparse><</noparse>color=red>Boss") << "a ranker's name is no markup";
}

// Dragging card 1 onto card 3 swaps decks 100 and 102 in place; the
// opponent's cards come from the snapshot bytes, and a drag on them does nothing.
TEST_F(ui_screens_arena_team, DraggingCardOneOntoCardThreeSwapsTheDecks) {
  Atlas("UIAtlas_Icon_PvP", {"SPR_Formation_Wedge", "SPR_Formation_Line", "SPR_Formation_Arrow"});
  SaveDeck(102, {24, 0, 0});
  auto* lobby = ToReady();
  ASSERT_NE(lobby, nullptr);
  C2ARS::sNetRecv_ArenaMatchingT m;
  m.ResultType = eNetResultType::SUCCESS;
  m.VsFamilyName = std::string("Rival");
  // Each deck's formation, pet and powers are its own: its card shows them.
  const int64_t formations[] = {8, 9, 7};
  const int64_t pets[] = {9, 7, 8};
  for (int d = 0; d < 3; ++d) {
    sNetArenaDeckBasicInfoT basic;
    basic.FormationIndex = formations[d];
    basic.PetIndex = pets[d];
    for (auto [uid, idx] : {std::pair<uint64_t, int64_t>{0, 104}, {0, 0}, {71, 105}}) {
      auto c = std::make_shared<sNetArenaCharacterBasicInfoT>();
      c->Uid = uid;
      c->Idx = idx;
      c->Level = 20;
      c->BattlePower = 100 + d;
      basic.Chars.push_back(c);
    }
    auto deck = std::make_shared<sNetWebArenaDeckInfoT>();
    for (uint8_t b : EncodeToVector(basic)) deck->DeckBasicInfo.push_back(b);
    m.VsUserDeckInfo.push_back(deck);
  }
  arena().Reply("/ArenaMatching", m);
  ASSERT_TRUE(Click(lobby->_pvpReady->_battleStartBtn.Get()));
  ASSERT_TRUE(arena().WaitRequests("/ArenaMatching", 1));
  ASSERT_TRUE(GameScript::PumpUntil([&] { return Shown(lobby->_entryMatchInfo.Get()); }));
  auto* match = lobby->_entryMatchInfo.Get();
  auto& mine = match->_battleGroup[0]._teamSlot;
  auto& theirs = match->_battleGroup[1]._teamSlot;
  EXPECT_TRUE(Shown(theirs[0]->_pvpCharacterSlot[0].Get())) << "uid 0 with an index is shown";
  EXPECT_FALSE(Shown(theirs[0]->_pvpCharacterSlot[1].Get()));
  EXPECT_EQ(theirs[0]->_pvpCharacterSlot[2]->CharData()->CurStanceIndex(), 0) << "no extension: stance 0";
  const char* pictures[] = {"SPR_Formation_Line", "SPR_Formation_Arrow", "SPR_Formation_Wedge"};
  for (size_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(d);
    const engine::Sprite* picture = theirs[d]->_formationIcon ? theirs[d]->_formationIcon->sprite() : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->name(), pictures[d]);
    EXPECT_EQ(theirs[d]->ShownPet(), pets[d]);
    EXPECT_EQ(Text(theirs[d]->_teamPowerText.Get()), "UI_TEAMSETTING_BATTLE_POWER" + std::to_string(3 * (100 + d)));
  }
  ASSERT_NE(theirs[1]->_pvpCharacterSlot[2]->CharData(), nullptr);
  EXPECT_EQ(theirs[1]->_pvpCharacterSlot[2]->CharData()->Level(), 20);
  EXPECT_EQ(theirs[1]->_pvpCharacterSlot[2]->CharData()->TableIndex(), 105);

  auto centre = [](UISlot_PvpTeamInfo* card) {
    return engine::RectTransformUtility::WorldToScreenPoint(card->transform()->position());
  };
  // A finger's drag through the window's hit test: down on a card, past the
  // drag threshold, on to `to`; `lift` ends it there.
  const auto press = [&](UISlot_PvpTeamInfo* card) {
    const engine::Vector2 at = centre(card);
    engine::EventSystem::PointerDown(at);
    engine::EventSystem::PointerMove(at + engine::Vector2(0.0f, 20.0f));
  };
  const auto lift = [&](UISlot_PvpTeamInfo* to) {
    engine::EventSystem::PointerMove(centre(to));
    engine::EventSystem::PointerUp(centre(to));
    Tick();
  };
  press(theirs[0].Get());
  EXPECT_FALSE(match->CopyedPvpTeamInfoItem) << "the opponent's cards do not drag";
  lift(theirs[0].Get());

  const auto before = dm->TeamFreeSetList()[100];
  press(mine[0].Get());
  ASSERT_TRUE(match->CopyedPvpTeamInfoItem) << "the finger takes the card";
  {
    auto* copy = match->CopyedPvpTeamInfoItem.Get();
    EXPECT_TRUE(Shown(copy));
    EXPECT_EQ(Text(copy->_teamTitleText.Get()), Text(mine[0]->_teamTitleText.Get()));
    EXPECT_FALSE(Shown(copy->_pvpCharacterSlot[0].Get()));
    ASSERT_TRUE(copy->_pvpCharacterSlot[1]->CharData()) << "the copy carries the dragged deck";
    EXPECT_EQ(copy->_pvpCharacterSlot[1]->CharData()->Uid(), 21u);
  }
  lift(mine[2].Get());
  EXPECT_FALSE(match->CopyedPvpTeamInfoItem);
  EXPECT_EQ(Places(*dm->TeamFreeSetList()[100]), (std::vector<uint64_t>{24, 0, 0}));
  EXPECT_EQ(dm->TeamFreeSetList()[102], before);
  EXPECT_EQ(int32_t{before->Slot}, 102);
  std::vector<int32_t> keys;
  for (const auto& [key, deck] : dm->TeamFreeSetList()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int32_t>{100, 101, 102}));
  EXPECT_EQ(mine[0]->_pvpCharacterSlot[0]->CharData()->Uid(), 24u) << "card 1 shows the former deck 3";

  // Dropped on itself: nothing changes.
  press(mine[1].Get());
  lift(mine[1].Get());
  EXPECT_EQ(Places(*dm->TeamFreeSetList()[101]), (std::vector<uint64_t>{23, 0, 0}));
}

// ---- Formations ---------------------------------------------------------------------------

std::vector<UISlot_PvpFormationItem*> FormationRows(UIPopup_PvPFormation* w) {
  std::vector<UISlot_PvpFormationItem*> out;
  if (!w || !w->_verticalScrollRect) return out;
  for (const auto& cell : w->_verticalScrollRect->ViewItemList())
    if (auto* row = dynamic_cast<UISlot_PvpFormationItem*>(cell.Get()); row && row->gameObject()->activeInHierarchy()) out.push_back(row);
  return out;
}
std::string FormationPanel(const UIPopup_PvPFormation::ArenaInfo& info) {
  return info.level->text() + " " + info.abilityText[0]->text();
}

class ui_screens_arena_formation : public ui_screens_arena_team {
 protected:
  // The first deck card's formation button, the deck on formation 9.
  UIPopup_PvPFormation* OpenFormation(UIPanel_PvPLobby*& lobby) {
    dm->TeamFreeSetList()[100]->FormationIndex = 9;
    lobby = ToReady();
    if (!lobby) return nullptr;
    EXPECT_TRUE(Click(lobby->_pvpReady->UISlotFirst()->_formationBtn.Get()));
    Advance(0.3f);  // the list scrolls to the deck's formation
    Tick(2);
    return IsOpen<UIPopup_PvPFormation>() ? UIManager::GetWindow<UIPopup_PvPFormation>() : nullptr;
  }
  void SetUp() override {
    ui_screens_arena_team::SetUp();
    EchoStrings({"FORMATION_ARROW", "FORMATION_WEDGE", "ERRMSG_NOT_ENOUGH_VIS"}, 0);
    EchoStrings({"HUD_ATK", "HUD_DEF", "UI_POPUP_INVEN_EXP_LEVEL_TEXT", "ERRMSG_SHOP_CURRENCY_LACK"}, 1);
  }
};

// The deck's formation is chosen on opening: its effects now ("-" for a
// value of 0) and at the next level ("0" stays), and the next level's price.
TEST_F(ui_screens_arena_formation, OpeningShowsTheDecksFormation) {
  UIPanel_PvPLobby* lobby = nullptr;
  auto* w = OpenFormation(lobby);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->SelectedIndex(), 9);
  const auto rows = FormationRows(w);
  ASSERT_EQ(rows.size(), 3u) << "one row per formation, in table order";
  EXPECT_EQ(rows[0]->Index(), 7);
  EXPECT_EQ(rows[2]->Index(), 9);
  EXPECT_TRUE(rows[2]->Toggle()->isOn());
  EXPECT_TRUE(Shown(rows[2]->_selectedFx.Get()));
  EXPECT_EQ(Text(rows[2]->_levelText.Get()), "UI_POPUP_INVEN_EXP_LEVEL_TEXT[1]");
  EXPECT_EQ(Text(w->_formationNameTxt.Get()), "FORMATION_ARROW");
  EXPECT_EQ(FormationPanel(w->_currentInfo), "01 HUD_ATK[-]\nHUD_DEF[12]");
  EXPECT_EQ(FormationPanel(w->_nextInfo), "02 HUD_ATK[0]\nHUD_DEF[15]");
  EXPECT_TRUE(Shown(w->_levelBtn.Get()));
  EXPECT_TRUE(w->_levelBtn->interactable());
  EXPECT_EQ(w->_costui->Type, eNetCurrencyType::ARENA_POINT);
  EXPECT_NE(w->_costui->GetText().find("500"), std::string::npos) << w->_costui->GetText();
}

// The level-up replies: lack of the price names the currency, another
// refusal its own text, success the new level on both panels, the price
// and the row; at the top level the next panel reads "-" and " - ", the
// price "-" and the button is off. One request at a time.
TEST_F(ui_screens_arena_formation, LevelUpReplies) {
  UIPanel_PvPLobby* lobby = nullptr;
  auto* w = OpenFormation(lobby);
  ASSERT_NE(w, nullptr);
  struct Case {
    eNetResultType result;
    const char* strip;
    int32_t level;
  };
  for (const Case& c : std::vector<Case>{{eNetResultType::NOT_ENOUGH_REQUIRE_ITEM_COUNT, "ERRMSG_SHOP_CURRENCY_LACK[ARENA_POINT]", 1},
                                         {eNetResultType::NOT_ENOUGH_VIS, "ERRMSG_NOT_ENOUGH_VIS", 1},
                                         {eNetResultType::SUCCESS, "", 2}}) {
    SCOPED_TRACE(static_cast<int>(c.result));
    ASSERT_TRUE(Click(w->_levelBtn.Get()));
    EXPECT_TRUE(w->IsLevelUpInFlight());
    Click(w->_levelBtn.Get());
    const auto sent = net().Expect<C2S::sNetSend_ArenaFormationLevelUpT>(uint16_t(Send::ArenaFormationLevelUp));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->FormationIndex, 9);
    net().ExpectNothingMore();  // the second tap waited for the reply
    C2S::sNetRecv_ArenaFormationLevelUpT reply;
    reply.Result = c.result;
    reply.FormationIndex = 9;
    reply.FormationLevel = 2;
    net().Reply(uint16_t(Recv::ArenaFormationLevelUp), reply);
    Tick(2);
    EXPECT_FALSE(w->IsLevelUpInFlight());
    if (*c.strip) { EXPECT_EQ(Strip(), c.strip); }
    EXPECT_EQ(dm->FormationData().CurFormationLevel(9), c.level);
  }
  EXPECT_EQ(FormationPanel(w->_currentInfo), "02 HUD_ATK[-]\nHUD_DEF[15]");
  EXPECT_EQ(FormationPanel(w->_nextInfo), "- HUD_ATK[ - ]\nHUD_DEF[ - ]");
  EXPECT_FALSE(w->_levelBtn->interactable());
  EXPECT_EQ(w->_costui->GetText(), "-");
  EXPECT_EQ(Text(FormationRows(w)[2]->_levelText.Get()), "UI_POPUP_INVEN_EXP_LEVEL_TEXT[2]");
}

// A reply that comes after the popup closed stores the level and touches no
// widget; the next opening is built anew and shows it.
TEST_F(ui_screens_arena_formation, ReplyAfterCloseKeepsTheLevel) {
  UIPanel_PvPLobby* lobby = nullptr;
  auto* w = OpenFormation(lobby);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(w->_levelBtn.Get()));
  ASSERT_NE(net().Expect<C2S::sNetSend_ArenaFormationLevelUpT>(uint16_t(Send::ArenaFormationLevelUp)), nullptr);
  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_PvPFormation>());
  EXPECT_EQ(UIManager::GetWindow<UIPopup_PvPFormation>(), nullptr) << "closing destroys it";
  C2S::sNetRecv_ArenaFormationLevelUpT reply;
  reply.Result = eNetResultType::SUCCESS;
  reply.FormationIndex = 9;
  reply.FormationLevel = 2;
  net().Reply(uint16_t(Recv::ArenaFormationLevelUp), reply);
  Tick(2);
  EXPECT_EQ(dm->FormationData().CurFormationLevel(9), 2);
  ASSERT_TRUE(Click(lobby->_pvpReady->UISlotFirst()->_formationBtn.Get()));
  Advance(0.3f);
  Tick(2);
  w = UIManager::GetWindow<UIPopup_PvPFormation>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(FormationPanel(w->_currentInfo), "02 HUD_ATK[-]\nHUD_DEF[15]");
}

// An opening with more than the deck and its formation is refused: nothing opens.
TEST_F(ui_screens_arena_formation, MoreThanTwoArgumentsAreRefused) {
  vorn::test::ExpectedRefusals refused;
  Open<UIPopup_PvPFormation>(engine::AnyList{engine::Any(0), engine::Any(int64_t{9}), engine::Any(true)});
  EXPECT_FALSE(IsOpen<UIPopup_PvPFormation>());
  EXPECT_EQ(UIManager::GetWindow<UIPopup_PvPFormation>(), nullptr);
  EXPECT_EQ(refused.lines().size(), 1u);
}

// The set button writes the chosen row's formation into the deck and the
// deck card redraws; closing without it leaves the deck.
TEST_F(ui_screens_arena_formation, SetWritesTheChosenFormation) {
  UIPanel_PvPLobby* lobby = nullptr;
  auto* w = OpenFormation(lobby);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(FormationRows(w)[0]->Toggle()));
  EXPECT_EQ(w->SelectedIndex(), 7);
  EXPECT_EQ(Text(w->_formationNameTxt.Get()), "FORMATION_WEDGE");
  EXPECT_FALSE(Shown(FormationRows(w)[2]->_selectedFx.Get())) << "one row chosen at a time";
  ASSERT_TRUE(Click(w->_closeBtn.Get()));
  Tick(2);
  EXPECT_EQ(dm->TeamFreeSetList()[100]->FormationIndex, 9) << "closing keeps the deck";

  w = nullptr;
  ASSERT_TRUE(Click(lobby->_pvpReady->UISlotFirst()->_formationBtn.Get()));
  Advance(0.3f);
  Tick(2);
  w = UIManager::GetWindow<UIPopup_PvPFormation>();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Click(FormationRows(w)[0]->Toggle()));
  ASSERT_TRUE(Click(w->_settingBtn.Get()));
  Tick(2);
  EXPECT_FALSE(IsOpen<UIPopup_PvPFormation>());
  EXPECT_EQ(dm->TeamFreeSetList()[100]->FormationIndex, 7);
  EXPECT_EQ(lobby->_pvpReady->UISlotFirst()->FormationKey(), 7) << "the deck card redrew";
}

}  // namespace
}  // namespace screentest
