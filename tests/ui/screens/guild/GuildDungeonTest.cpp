// The lobby's guild dungeon tab against the scripted web API and game
// server: no dungeon open, the storage asked and its ticket found, the
// dungeon opened and entered, the clear counted and the next mode unlocked;
// the open list's first record, a close time already past, the countdown's
// text and end, the refusals in their order, and the reward icons.
#include "tests/ui/screens/guild/GuildSupport.h"

#include "messages/c2s/Instance_records.h"
#include "ui/framework/UIItemIcon.h"
#include "ui/framework/UIListPopups.h"
#include "ui/screens/guild/GuildDungeonPage.h"

namespace {

using namespace guildtest;
using namespace VORN;
using Tab = UIPanel_GuildLobby::eTab;
using P = eNetGuildMemberPosition;
using Mode = eNetMapDifficulty;

constexpr int64_t kBoss = 9101;   // NORMAL, HARD after a NORMAL clear, NIGHTMARE after HARD
constexpr int64_t kOtherBoss = 9102;
constexpr int64_t kTicket = 61001;

std::shared_ptr<NP::sNetApiGuildInstanceInfoT> OpenRecord(int64_t idx, Mode mode, int64_t expire) {
  auto r = std::make_shared<NP::sNetApiGuildInstanceInfoT>();
  r->InstanceIdx = idx;
  r->Difficulty = mode;
  r->ExpireTime = expire;
  return r;
}

class screens_guild_dungeon : public GuildBed {
 protected:
  void SetUp() override {
    GuildBed::SetUp();
    Atlas("UIAtlas_Content_GuildBoss", {"SPR_GBoss_91", "BG_GBoss_91", "SPR_GBoss_92", "BG_GBoss_92"});
    EchoStrings({"UI_VEVIRURE_TIME_LIMIT", "MSG_GUILD_DUNGEON_OPEN", "UI_GUILD_DUNGEON_RESTRICTED_CONDITION"}, 1);
    EchoStrings({"UI_GUILD_DUNGEON_WEEK_CLEAR_COUNT"}, 2);
  }
  void AnswerOpenList(std::vector<std::shared_ptr<NP::sNetApiGuildInstanceInfoT>> open) {
    C2WB::sNetRecv_GuildInstanceListT list;
    for (auto& r : open) list.List.Items().push_back(r);
    web().Answer("GuildInstanceList", list);
  }
  void AnswerStorage(int32_t tickets) {
    C2WB::sNetRecv_GuildInventoryListT list;
    auto item = std::make_shared<NP::sNetApiGuildItemInfoT>();
    item->ItemUid = 77;
    item->ItemIdx = kTicket;
    item->ItemCnt = tickets;
    list.List.Items().push_back(item);
    web().Answer("GuildInventoryList", list);
  }
  // The lobby on the dungeon tab; its first dungeon asks the open list.
  // The web server's guild view carries the week's clears and the modes cleared.
  UIEntry_GuildDungeon* OpenDungeonTab(P position, int64_t joinedAgo = 7200, int32_t clears = 0,
                                       std::vector<std::pair<int64_t, Mode>> cleared = {}) {
    Admit(position, 6, joinedAgo);
    C2WB::sNetRecv_GuildViewT view;
    view.Info = std::make_shared<NP::sNetApiGuildViewInfoT>();
    view.Info->GuildUid = kGuild;
    view.Info->GuildName = "Dawn";
    view.Info->Level = 6;
    view.Info->InstanceClearCount = clears;
    view.Info->InstanceClearResetTime = kNow + 86400;
    for (const auto& [idx, mode] : cleared) {
      auto c = std::make_shared<NP::sNetInstanceClearInfoT>();
      c->InstanceIdx = idx;
      c->Difficulty = mode;
      view.Info->InstanceClear.Items().push_back(c);
    }
    view.Info->Option = std::make_shared<NP::sNetGuildOptionT>();
    web().Answer("GuildView", view);
    lobby = OpenLobbyAsAnswered();
    Advance(kClickGap);
    lobby->_tglTaps[Tab::DUNGEON]->SetIsOn(true);
    Tick();
    web().Settle();
    Tick();
    return lobby->_guildDungeonInfo.Get();
  }
  static UISlot_GuildDungeonItem* Cell(UIEntry_GuildDungeon* tab, int64_t idx) {
    for (const auto& cell : tab->_dungeonItems->ViewItemList())
      if (auto* c = dynamic_cast<UISlot_GuildDungeonItem*>(cell.Get()); c && Shown(c) && c->DungeonIdx() == idx) return c;
    return nullptr;
  }
  // A tap on a dungeon, once the lobby's list throttle (up to 5 s after a
  // storage request) has let go.
  void Choose(UIEntry_GuildDungeon* tab, int64_t idx) {
    Advance(5.1f);
    Tick();
    auto* cell = Cell(tab, idx);
    ASSERT_NE(cell, nullptr);
    PressDirect(cell->_btnSlot.Get());
    web().Settle();
    Tick();
  }
  void ChooseMode(UIEntry_GuildDungeon* tab, Mode mode) {
    tab->_tglChallengeModes[static_cast<int>(mode) - 2]->SetIsOn(true);
    Tick();
  }
  // Open through the dialog, the game server answering the instance creation.
  // Its cancel, tried first, opens nothing.
  void OpenDungeon(UIEntry_GuildDungeon* tab, Mode mode, int64_t expire) {
    PressDirect(tab->_btnDungeonOpen.Get());
    ASSERT_NE(Dialog(), nullptr) << Strip();
    PressDialog(0);
    EXPECT_EQ(Dialog(), nullptr);
    net().ExpectNothingMore();
    PressDirect(tab->_btnDungeonOpen.Get());
    ASSERT_NE(Dialog(), nullptr) << Strip();
    PressDialog(2);
    auto sent = net().Expect<C2S::sNetSend_InstanceCreateT>(uint16_t(Send::InstanceCreate));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->InstanceIdx, kBoss);
    EXPECT_EQ(sent->Difficulty, mode);
    C2S::sNetRecv_InstanceCreateT reply;
    reply.Result = eNetResultType::SUCCESS;
    reply.InstanceIdx = sent->InstanceIdx;
    reply.Difficulty = sent->Difficulty;
    reply.ExpireTime = expire;
    net().Reply(uint16_t(Recv::InstanceCreate), reply);
  }
  void Enter(UIEntry_GuildDungeon* tab) {
    PressDirect(tab->_btnDungeonEnter.Get());
    net().Expect<C2S::sNetSend_InstanceEnterT>(uint16_t(Send::InstanceEnter));
    C2S::sNetRecv_InstanceEnterT entered;
    entered.Result = eNetResultType::SUCCESS;
    net().Reply(uint16_t(Recv::InstanceEnter), entered);
    ASSERT_TRUE(Guild().DungeonData().isEnter);
  }
  void Clear() {
    C2S::sNetRecv_NtfyInstanceChangeStateT clear;
    clear.State = eNetInstanceState::CLEAR;
    net().Push(uint16_t(Recv::NtfyInstanceChangeState), clear);
  }
  void EnterAndClear(UIEntry_GuildDungeon* tab) {
    Enter(tab);
    Clear();
  }
  static engine::Color White() { return engine::Color(1, 1, 1, 1); }
  UIPanel_GuildLobby* lobby = nullptr;
};

TEST_F(screens_guild_dungeon, OpenEnterClearCountsAndUnlocksTheNextMode) {
  AnswerOpenList({});
  AnswerStorage(1);
  auto* tab = OpenDungeonTab(P::LEADER);
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->SelectDungeonIdx(), kBoss) << "the first dungeon is chosen";
  EXPECT_EQ(web().Requests("GuildInstanceList"), 1u);
  EXPECT_EQ(web().Requests("GuildInventoryList"), 1u) << "nothing open: the storage is asked";
  EXPECT_EQ(tab->_txtDungeonOpen->color(), White()) << "a ticket is in the storage";
  EXPECT_TRUE(Shown(tab->_btnDungeonOpen.Get()));
  EXPECT_TRUE(Shown(tab->_imgDungeonEnterBtnBlind.Get()));

  OpenDungeon(tab, Mode::NORMAL, kNow + 75 * 60 + 5);
  EXPECT_EQ(Guild().DungeonData().index, kBoss);
  EXPECT_FALSE(Shown(tab->_btnDungeonOpen.Get()));
  EXPECT_FALSE(Shown(tab->_imgDungeonEnterBtnBlind.Get()));
  EXPECT_FALSE(tab->_tglChallengeModes[0]->interactable()) << "the open dungeon's mode is fixed";
  EXPECT_EQ(Text(Cell(tab, kBoss)->_txtTime.Get()), "UI_VEVIRURE_TIME_LIMIT[15]05");

  EnterAndClear(tab);
  EXPECT_FALSE(Guild().DungeonData().isEnter);
  EXPECT_EQ(Guild().DungeonData().clearCnt, 1);
  EXPECT_EQ(Guild().DungeonData().index, 0);
  EXPECT_EQ(Guild().GetHighClearDungeonMode(kBoss), Mode::HARD) << "a NORMAL clear opens HARD";
  EXPECT_EQ(Text(Cell(tab, kBoss)->_txtTime.Get()), "") << "the close action empties the countdown";
  // The clear leaves no dungeon chosen: the reward details have nothing to show.
  PressDirect(tab->_btnDetailInfo.Get());
  Tick();
  EXPECT_FALSE(IsOpen<UIPopup_Common_UISlot>());

  // HARD now: the storage is asked again, the dungeon opened and cleared.
  AnswerOpenList({});
  AnswerStorage(1);
  Choose(tab, kOtherBoss);
  AnswerOpenList({});
  AnswerStorage(1);
  Choose(tab, kBoss);
  ChooseMode(tab, Mode::HARD);
  ASSERT_EQ(tab->CurMode(), Mode::HARD);
  OpenDungeon(tab, Mode::HARD, kNow + 600);
  EnterAndClear(tab);
  EXPECT_EQ(Guild().DungeonData().clearCnt, 2);
  EXPECT_EQ(Guild().GetHighClearDungeonMode(kBoss), Mode::NIGHTMARE) << "a HARD clear opens NIGHTMARE";
}

TEST_F(screens_guild_dungeon, AClearCountsWithTheLobbyClosedOnTheWayIn) {
  AnswerOpenList({});
  AnswerStorage(1);
  auto* tab = OpenDungeonTab(P::LEADER);
  OpenDungeon(tab, Mode::NORMAL, kNow + 3600);
  Enter(tab);
  // The way into the instance closes the lobby, which drops its guild data,
  // and the loading window may destroy it with the other windows.
  lobby->Back(std::nullopt);
  Tick(2);
  ASSERT_FALSE(IsOpen<UIPanel_GuildLobby>());
  UIManager::DestroyWindow(&UIPanel_GuildLobby::StaticType());
  Tick(2);
  ASSERT_EQ(UIManager::GetWindow<UIPanel_GuildLobby>(), nullptr);
  lobby = nullptr;
  // Another state of the instance counts nothing.
  C2S::sNetRecv_NtfyInstanceChangeStateT start;
  start.State = eNetInstanceState::START;
  net().Push(uint16_t(Recv::NtfyInstanceChangeState), start);
  EXPECT_TRUE(Guild().DungeonData().isEnter);
  EXPECT_EQ(Guild().GetHighClearDungeonMode(kBoss), Mode::NONE);
  Clear();
  EXPECT_FALSE(Guild().DungeonData().isEnter);
  EXPECT_EQ(Guild().DungeonData().clearCnt, 1);
  EXPECT_EQ(Guild().GetHighClearDungeonMode(kBoss), Mode::HARD);
}

TEST_F(screens_guild_dungeon, AnInstanceEndedWithoutAClearCountsNoLaterClear) {
  AnswerOpenList({});
  AnswerStorage(1);
  auto* tab = OpenDungeonTab(P::LEADER);
  OpenDungeon(tab, Mode::NORMAL, kNow + 3600);
  Enter(tab);
  const int32_t before = Guild().DungeonData().clearCnt;
  C2S::sNetRecv_NtfyInstanceChangeStateT end;
  end.State = eNetInstanceState::END;
  net().Push(uint16_t(Recv::NtfyInstanceChangeState), end);
  Clear();
  EXPECT_EQ(Guild().DungeonData().clearCnt, before);
  EXPECT_EQ(Guild().GetHighClearDungeonMode(kBoss), Mode::NONE);
}

TEST_F(screens_guild_dungeon, TheListsFirstRecordIsTheOpenDungeonAndAPastCloseClearsAtOnce) {
  AnswerOpenList({OpenRecord(kBoss, Mode::HARD, kNow + 9 * 60), OpenRecord(kOtherBoss, Mode::NORMAL, kNow + 60)});
  auto* tab = OpenDungeonTab(P::NORMAL, 7200, 1, {{kBoss, Mode::HARD}});
  EXPECT_EQ(Guild().DungeonData().index, kBoss);
  EXPECT_EQ(Guild().DungeonData().challengeMode, Mode::HARD);
  EXPECT_EQ(tab->CurMode(), Mode::HARD);
  EXPECT_FALSE(tab->_tglChallengeModes[0]->interactable());
  EXPECT_EQ(web().Requests("GuildInventoryList"), 0u);
  EXPECT_TRUE(tab->_tglChallengeModes[1]->isOn()) << "the open dungeon shows its mode";
  EXPECT_EQ(Text(Cell(tab, kBoss)->_txtTime.Get()), "UI_VEVIRURE_TIME_LIMIT[09]00");
  // The other dungeon shows the enter blind and refuses entry.
  Choose(tab, kOtherBoss);
  EXPECT_TRUE(Shown(tab->_imgDungeonEnterBtnBlind.Get()));
  PressDirect(tab->_btnDungeonEnter.Get());
  EXPECT_EQ(Said(), "ERRMSG_NOT_OPEN_GUILD_DUNGEON");
  net().ExpectNothingMore();
  // A refresh of the list keeps the player's choice.
  tab->_dungeonItems->RefreshCells();
  Tick();
  EXPECT_EQ(tab->SelectDungeonIdx(), kOtherBoss);
  EXPECT_TRUE(Shown(Cell(tab, kOtherBoss)->_imgSelect.Get()));
  EXPECT_FALSE(Shown(Cell(tab, kBoss)->_imgSelect.Get()));
  // At the close time the model lets it go.
  clocks.AdvanceUtc(runtime::TimeSpan::FromSeconds(9 * 60));
  Advance(9 * 60 + 1);
  Tick(2);
  EXPECT_EQ(Guild().DungeonData().index, 0);

  // A record already past its close time closes at once.
  lobby->Back(std::nullopt);
  Tick(2);
  AnswerOpenList({OpenRecord(kBoss, Mode::NORMAL, kNow - 5)});
  lobby = OpenLobby();
  Advance(kClickGap);
  lobby->_tglTaps[Tab::DUNGEON]->SetIsOn(true);
  Tick();
  web().Settle();
  Tick(2);
  EXPECT_EQ(Guild().DungeonData().index, 0);
}

TEST_F(screens_guild_dungeon, TheCountdownStopsAtZeroWithoutGoingBelow) {
  AnswerOpenList({OpenRecord(kBoss, Mode::NORMAL, kNow + 2)});
  auto* tab = OpenDungeonTab(P::NORMAL);
  auto* cell = Cell(tab, kBoss);
  ASSERT_NE(cell, nullptr);
  EXPECT_TRUE(cell->IsCounting());
  for (int s = 0; s < 4; ++s) {
    Advance(1.0f);
    Tick();
  }
  EXPECT_FALSE(cell->IsCounting()) << "no tick past zero";
  EXPECT_GE(Guild().DungeonData().remainTimeSec, 0.0);
}

TEST_F(screens_guild_dungeon, RefusalsComeInTheirOrder) {
  // Below the opening position: no open button, and the join time is tested first.
  AnswerOpenList({});
  auto* tab = OpenDungeonTab(P::NORMAL, 600);
  EXPECT_FALSE(Shown(tab->_btnDungeonOpen.Get()));
  EXPECT_EQ(web().Requests("GuildInventoryList"), 0u) << "below the position the storage is not asked";
  PressDirect(tab->_btnDungeonEnter.Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_CONTENTS_USE_TIME");
  // A locked mode puts NORMAL back.
  ChooseMode(tab, Mode::HARD);
  EXPECT_EQ(Said(), "ERRMSG_INSTANCE_CHECK_NOT_CLEAR_PREV");
  EXPECT_EQ(tab->CurMode(), Mode::NORMAL);
  EXPECT_TRUE(tab->_tglChallengeModes[0]->isOn());
  EXPECT_EQ(Text(tab->_txtClearRewardExp.Get()), "150") << "NORMAL's texts stay";
  net().ExpectNothingMore();
}

TEST_F(screens_guild_dungeon, WithoutATicketOrPastTheWeeklyMaximumNothingOpens) {
  AnswerOpenList({});
  AnswerStorage(0);
  auto* tab = OpenDungeonTab(P::SUBLEADER);
  EXPECT_EQ(tab->_txtDungeonOpen->color(), engine::Color(1, 0, 0, 1));
  PressDirect(tab->_btnDungeonOpen.Get());
  EXPECT_EQ(Said(), "ERRMSG_NOT_ENOUGH_OPEN_MATERIAL");
  EXPECT_EQ(Dialog(), nullptr);
  // The week's third clear reached, with a ticket in stock.
  lobby->Back(std::nullopt);
  Tick(2);
  AnswerOpenList({});
  AnswerStorage(1);
  tab = OpenDungeonTab(P::SUBLEADER, 7200, 3);
  EXPECT_EQ(tab->_txtDungeonOpen->color(), White());
  EXPECT_EQ(Text(tab->_txtClearCnt.Get()), "UI_GUILD_DUNGEON_WEEK_CLEAR_COUNT[3|3]");
  PressDirect(tab->_btnDungeonOpen.Get());
  EXPECT_EQ(Said(), "ERRMSG_GUILD_DUNGEON_CLEAR_MAX") << "the maximum is tested first";
  EXPECT_EQ(Dialog(), nullptr);
  net().ExpectNothingMore();
}

TEST_F(screens_guild_dungeon, RewardIconsWalkTheShownSlotsAndNeverPastThePositions) {
  AnswerOpenList({});
  auto* tab = OpenDungeonTab(P::NORMAL);
  auto shownIcons = [&] {
    std::vector<int64_t> out;
    for (const auto& icon : tab->_rewardItems)
      if (icon && Shown(icon.Get())) out.push_back(icon->Count());
    return out;
  };
  // Two slots of the first row, the second row's filled slot.
  EXPECT_EQ(shownIcons(), (std::vector<int64_t>{2, 2, 5}));
  AnswerOpenList({});
  Choose(tab, kOtherBoss);
  EXPECT_EQ(shownIcons().size(), UIEntry_GuildDungeon::kRewardPositions) << "seven shown items fill the five positions";
  EXPECT_FALSE(Shown(tab->_tglChallengeModes[1].Get())) << "one mode, one toggle";
}

}  // namespace
