// The guild battle lobby, HUD, notice strip and battle map on the screen bed:
// windows from the boot's templates, the battle's teams and pings through
// the game server's pushes, the lobby's information through the web API, the
// registration and the pings through the real request and reply paths.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Navigation.h"
#include "engine/Time.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/EventManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildData.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/ui/screens/guildbattle/GuildBattleBed.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/GuildBattleWindows.h"
#include "ui/screens/guildbattle/UIEntry_GuildBattleNoticeMessage.h"
#include "ui/screens/guildbattle/UIEntry_GvGHUDMemberList.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"

namespace {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;
namespace NP = VORN::NetPacket;
using MS = cGuildBattleData::MATCHING_STATE;
using NT = cGuildBattleData::GuildBattleNoticeType;

using namespace gbtest;

// ---- Rules over plain values --------------------------------------------------------------

TEST(screens_guild_battle_rules, CountdownsKillsAndBarsReadAsTheHudShowsThem) {
  const std::pair<int64_t, const char*> clocks[] = {
      {0, "00:00"}, {59, "00:59"}, {605, "10:05"}, {3600, "60:00"}, {6000, "100:00"}, {-5, "00:00"}};
  for (const auto& [seconds, text] : clocks) EXPECT_EQ(guild_battle::ClockText(seconds), text) << seconds;
  EXPECT_EQ(guild_battle::TwoDigits(5), "05");
  EXPECT_EQ(guild_battle::TwoDigits(123), "123");
  const struct {
    int64_t cur, max;
    float ratio;
    const char* text;
  } bars[] = {{1, 3, 1.0f / 3.0f, "33.33%"}, {0, 100, 0.0f, "0%"}, {100, 0, 0.0f, "0%"},
              {150, 100, 1.0f, "100.00%"}, {-5, 100, 0.0f, "0%"},   {50, 100, 0.5f, "50.00%"}};
  for (const auto& b : bars) {
    SCOPED_TRACE(std::to_string(b.cur) + "/" + std::to_string(b.max));
    EXPECT_FLOAT_EQ(guild_battle::HpRatio(b.cur, b.max), b.ratio);
    EXPECT_EQ(guild_battle::HpRatioText(guild_battle::HpRatio(b.cur, b.max)), b.text);
  }
}

TEST(screens_guild_battle_rules, AnEnemyIsSeenUpToTheSightRangeInThreeDimensions) {
  const struct {
    engine::Vector3 own, enemy;
    float range;
    bool seen;
  } cases[] = {
      {{0, 0, 0}, {10, 0, 0}, 10.0f, true},      // exactly at range
      {{0, 0, 0}, {10.01f, 0, 0}, 10.0f, false},  // a step further
      {{0, 0, 0}, {6, 0, 8}, 10.0f, true},        // 3-4-5 in the plane
      {{0, 0, 0}, {6, 1, 8}, 10.0f, false},       // height counts
      {{5, 0, 5}, {5, 0, 5}, 0.0f, true},         // range 0: only the same spot
      {{5, 0, 5}, {5, 0, 5.01f}, 0.0f, false},
  };
  for (const auto& c : cases) EXPECT_EQ(guild_battle::InSight(c.own, c.enemy, c.range), c.seen) << c.enemy.x;
}

TEST(screens_guild_battle_rules, TheParticipationButtonFollowsGuildPositionAndMatching) {
  using P = eNetGuildMemberPosition;
  const struct {
    bool guild, regist;
    P position;
    bool registered;
    MS state;
    bool disabled;
    std::string_view label;
  } cases[] = {
      {false, true, P::LEADER, false, MS::MATCH_SUCCEEDED, true, "UI_GUILDBATTLE_PARTICIPATION_BUTTON"},
      {true, true, P::ELITE, false, MS::MATCH_WAIT, true, "UI_GUILDBATTLE_PARTICIPATION_BUTTON"},
      {true, true, P::ELITE, true, MS::MATCH_WAIT, true, "UI_GUILDBATTLE_MAIN_SCHEDULE_REGIST_SUCCESS"},
      {true, true, P::SUBLEADER, true, MS::MATCH_WAIT, false, "UI_GUILDBATTLE_MAIN_SCHEDULE_REGIST_CANCEL"},
      {true, true, P::LEADER, false, MS::MATCH_WAIT, false, "UI_GUILDBATTLE_PARTICIPATION_BUTTON"},
      {true, false, P::NORMAL, false, MS::MATCH_SUCCEEDED, false, "UI_GUILDBATTLE_BUTTON_BATTLE_READY"},
      {true, false, P::LEADER, true, MS::MATCH_FAILD, true, "UI_GUILDBATTLE_PARTICIPATION_BUTTON"},
  };
  for (const auto& c : cases) {
    const auto look = guild_battle::ParticipationButtonLook(c.guild, c.regist, c.position, c.registered, c.state);
    EXPECT_EQ(look.disabledLook, c.disabled) << c.label;
    EXPECT_EQ(look.labelKey, c.label);
  }
  EXPECT_EQ(guild_battle::BattleLabelKey(MS::MATCH_FAILD), "UI_GUILDBATTLE_NOT_MATCHING");
  EXPECT_EQ(guild_battle::BattleLabelKey(MS::MATCH_FAILD_TARGET_GUILD_DISSOLUTION), "UI_GUILDBATTLE_NOT_MATCHING_LOST_ENEMY");
  EXPECT_EQ(guild_battle::BattleLabelKey(MS::MATCH_WAIT), "UI_GUILDBATTLE_MAIN_BATTLE_NOT_CONFIRMATION");
  EXPECT_EQ(guild_battle::BattleLabelKey(static_cast<MS>(9)), "");
}

// ---- The screens ----------------------------------------------------------------------------

class screens_guild_battle : public gbtest::GuildBattleBed {};

TEST_F(screens_guild_battle, TheLobbyShowsTheSeasonAndAsksAtMostEveryFiveSeconds) {
  screentest::ZonePin zone("Asia/Seoul");
  auto* lobby = OpenLobby(Info(0));
  ASSERT_NE(lobby, nullptr);
  UIEntry_GuildBattleLobbyInfo* info = lobby->_info.Get();
  EXPECT_EQ(Text(info->_txtSeasonDate.Get()), "03/01/2026 09:00:00 ~ 03/31/2026 09:00:00");
  EXPECT_EQ(Text(info->_txtRegistDate.Get()), "03/01/2026 21:00:00 ~ 03/02/2026 21:00:00");
  EXPECT_EQ(Text(info->_txtBattleDate.Get()), "UI_GUILDBATTLE_MAIN_BATTLE_NOT_CONFIRMATION");
  // Inside the registration window, a leader: the registration label, usable
  // once the reply has come; the bracket waits for the window's end.
  EXPECT_EQ(Text(info->_txtParticipationBtn.Get()), "UI_GUILDBATTLE_PARTICIPATION_BUTTON");
  EXPECT_FALSE(info->_btnParticipation->IsDisabledState());
  EXPECT_TRUE(info->_btnParticipation->interactable());
  EXPECT_FALSE(Shown(info->_btnTournamnent.Get()));

  // Back and again within 5 s: no second request, the buttons usable at once.
  lobby->Back(std::nullopt);
  Tick();
  Open<UIPanel_GuildBattleLobby>();
  web().Settle();
  EXPECT_EQ(web().Requests("GuildBattleInfo"), 1u);
  EXPECT_TRUE(info->_btnParticipation->interactable());
  // Once the 5 s are out the next opening asks again.
  lobby->Back(std::nullopt);
  EXPECT_TRUE(lobby->IsThrottled());
  Frames(5.1f, 0.1f);
  EXPECT_FALSE(lobby->IsThrottled());
  OpenLobby(Info(0), 1);
  EXPECT_EQ(web().Requests("GuildBattleInfo"), 2u);
}

TEST_F(screens_guild_battle, TheRegistrationWindowOpensAtItsStartAndClosesAtItsEnd) {
  struct Case {
    runtime::DateTime now;
    bool tournament;
    const char* click;  // the message a click gives, or none (the dialog)
  };
  dm->GuildData().SetPositionType(eNetGuildMemberPosition::SUBLEADER);
  const Case cases[] = {
      {runtime::DateTime(2026, 3, 1, 12, 0, 0), false, nullptr},
      {runtime::DateTime(2026, 3, 2, 12, 0, 0), true, "ERRMSG_GUILD_BATTLE_NOT_REGIST_TIME"},
  };
  size_t asked = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now.ToString("yyyy-MM-dd HH:mm:ss"));
    clocks.SetUtc(c.now);
    Frames(5.1f, 0.5f);  // the throttle of the last case
    auto* lobby = OpenLobby(Info(0), asked++);
    UIEntry_GuildBattleLobbyInfo* info = lobby->_info.Get();
    EXPECT_EQ(Shown(info->_btnTournamnent.Get()), c.tournament);
    EXPECT_TRUE(PressDirect(info->_btnParticipation.Get()));
    if (c.click) {
      EXPECT_EQ(Strip(), c.click);
      EXPECT_EQ(Dialog(), nullptr);
    } else {
      ASSERT_NE(Dialog(), nullptr);
      EXPECT_EQ(Text(Dialog()->_txtContents.Get()), "UI_GUILDBATTLE_POPUP_REGIST_CONFIRM_AGAIN");
      PressDialog(0);  // cancel sends nothing
      EXPECT_EQ(Dialog(), nullptr);
    }
    lobby->Back(std::nullopt);
    Tick();
  }
  net().ExpectNothingMore();
}

TEST_F(screens_guild_battle, OnlyALeaderOrSubLeaderRegistersAndTheReplyTurnsTheLabel) {
  auto* lobby = OpenLobby(Info(0));
  UIEntry_GuildBattleLobbyInfo* info = lobby->_info.Get();
  dm->GuildData().SetPositionType(eNetGuildMemberPosition::ELITE);
  EXPECT_TRUE(PressDirect(info->_btnParticipation.Get()));
  EXPECT_EQ(Strip(), "MSG_GUILDBATTLE_REGIST_NOT_GUILD_LEADER");
  EXPECT_EQ(Dialog(), nullptr);

  dm->GuildData().SetPositionType(eNetGuildMemberPosition::SUBLEADER);
  EXPECT_TRUE(PressDirect(info->_btnParticipation.Get()));
  ASSERT_NE(Dialog(), nullptr);
  PressDialog(2);  // OK, on the right
  ASSERT_NE(net().Expect<C2S::sNetSend_GuildBattleRegistT>(GbSend(C2S::eNetSendPID::GuildBattleRegist)), nullptr);
  C2S::sNetRecv_GuildBattleRegistT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(GbRecv(C2S::eNetRecvPID::GuildBattleRegist), ok);
  EXPECT_TRUE(Model().IsParticipationRegist());
  EXPECT_EQ(Text(info->_txtParticipationBtn.Get()), "UI_GUILDBATTLE_MAIN_SCHEDULE_REGIST_CANCEL");

  // Without a guild the button only says why.
  dm->GuildData().SetUid(0);
  info->Setup(std::nullopt);
  EXPECT_TRUE(info->_btnParticipation->IsDisabledState());
  EXPECT_EQ(Text(info->_txtParticipationBtn.Get()), "UI_GUILDBATTLE_PARTICIPATION_BUTTON");
  EXPECT_TRUE(PressDirect(info->_btnParticipation.Get()));
  EXPECT_EQ(Strip(), "MSG_GUILDBATTLE_REGIST_NOT_IN_GUILD");
  net().ExpectNothingMore();
}

TEST_F(screens_guild_battle, AMatchedGuildGoesToTheReadyRoomAfterTheRegistrationWindow) {
  clocks.SetUtc(runtime::DateTime(2026, 3, 3, 0, 0, 0));
  const int64_t battle = (runtime::DateTime(2026, 3, 4, 12, 0, 0) - runtime::DateTime::UnixEpoch()).Ticks() /
                         runtime::TimeSpan::TicksPerSecond;
  auto* lobby = OpenLobby(Info(battle));
  UIEntry_GuildBattleLobbyInfo* info = lobby->_info.Get();
  EXPECT_EQ(Model().MatchingState(), MS::MATCH_SUCCEEDED);
  EXPECT_EQ(Text(info->_txtParticipationBtn.Get()), "UI_GUILDBATTLE_BUTTON_BATTLE_READY");
  EXPECT_FALSE(info->_btnParticipation->IsDisabledState());
  EXPECT_TRUE(PressDirect(info->_btnParticipation.Get()));
  Tick(3);
  auto* ready = UIManager::GetWindow<UIPanel_GuildBattleReady>();
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->OpenType(), UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE);
}

TEST_F(screens_guild_battle, TheHudFollowsTheBattleAndStaysOverTheField) {
  EnterBattle();
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().ATeamInfo().GuildUid() == kGbOwnGuild; }));
  auto* hud = Open<UIPopup_GvGHUD>();
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(UIPopup_GvGHUD::IsOpenedUI);
  EXPECT_EQ(Text(hud->_TeamA_Hud->_txtName.Get()), "Blue<noparse><</noparse>b>");
  EXPECT_EQ(Text(hud->_TeamB_Hud->_txtName.Get()), "Red");
  EXPECT_EQ(Text(hud->_TeamA_Hud->_txtCount.Get()), "00");
  // The time left at opening is the model's (no countdown before the
  // battle starts), then the model's ticks.
  EXPECT_EQ(Text(hud->_txtRemainTime.Get()), "00:00");
  EventManager::inst()->OnGvgUpdateTimerEvent("09:59", false);
  EXPECT_EQ(Text(hud->_txtRemainTime.Get()), "09:59");

  // Kills from the server's member update.
  C2S::sNetRecv_NtfyGuildBattleMemberInfoUpdateT kills;
  auto m = std::make_shared<NP::sNetGuildBattleMemberStateT>();
  m->UserUid = 2001;
  m->KillCount = 5;
  kills.List.Items().push_back(m);
  net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleMemberInfoUpdate), kills);
  EXPECT_EQ(Text(hud->_TeamA_Hud->_txtCount.Get()), "05");
  EXPECT_EQ(Text(hud->_TeamB_Hud->_txtCount.Get()), "00");

  // A tower of the own side under attack: its bar and the shield; another
  // guild's event and an unknown tower change nothing.
  ASSERT_EQ(hud->_TeamA_Hud->_TowerHpBar.size(), 2u);
  EXPECT_EQ(hud->_TeamA_Hud->_TowerHpBar[0]._TableIndex, 9111);
  EventManager* bus = EventManager::inst();
  bus->OnGvGUpdateTowerStateEvent(kGbOwnGuild, 9112, 2, 250, 1000, false);
  bus->OnGvGUpdateTowerStateEvent(kGbRivalGuild, 9111, 2, 10, 1000, false);
  bus->OnGvGUpdateTowerStateEvent(kGbOwnGuild, 9999, 2, 10, 1000, false);
  EXPECT_FLOAT_EQ(hud->_TeamA_Hud->_TowerHpBar[1]._Slider->value(), 0.25f);
  EXPECT_FLOAT_EQ(hud->_TeamA_Hud->_TowerHpBar[0]._Slider->value(), 0.0f);

  // Phases: only the waiting and battle states change the label.
  bus->OnInstanceChangeStateEvent(eNetInstanceState::WAIT, false);
  EXPECT_EQ(Text(hud->_txtTimerState.Get()), "waiting");
  bus->OnInstanceChangeStateEvent(eNetInstanceState::END, false);
  EXPECT_EQ(Text(hud->_txtTimerState.Get()), "waiting");

  // Closing back to the field and the back key leave it open.
  Open<UIPopup_GuildBattleMap>();
  UIManager::CloseWindowToHome(false);
  Tick(2);
  EXPECT_TRUE(hud->IsShow());
  EXPECT_FALSE(IsOpen<UIPopup_GuildBattleMap>());
  PressBackKey();
  EXPECT_TRUE(hud->IsShow());
  UIManager::CloseWindow<UIPopup_GvGHUD>(false);
  Tick();
  EXPECT_FALSE(UIPopup_GvGHUD::IsOpenedUI);
}

// The towers and the nexus in sight: their hit points as the server pushes
// them move their bars; a pawn that is neither leaves the bars alone.
TEST_F(screens_guild_battle, ATowersAndTheNexussHpPushesMoveTheirBars) {
  // The web API names the battle's instance: the battle is on.
  auto info = Info(0);
  info.Info->InstanceUid = 77;
  web().Answer("GuildBattleInfo", info);
  dm->SendHttp_GuildBattleInfo(false, nullptr);
  ASSERT_TRUE(web().WaitRequests("GuildBattleInfo", 1));
  EnterBattle();
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().ATeamInfo().GuildUid() == kGbOwnGuild; }));
  ASSERT_TRUE(Model().IsUpdateGvgData());
  auto* hud = Open<UIPopup_GvGHUD>();
  ASSERT_NE(hud, nullptr);
  UIEntry_GvGHUDTeamInfo* ours = hud->_TeamA_Hud.Get();
  ASSERT_EQ(ours->_TowerHpBar.size(), 2u);
  ASSERT_EQ(ours->_TowerHpBar[1]._TableIndex, 9112);
  // The pawns appear at full health.
  for (auto [id, index] : {std::pair<int32_t, int64_t>{501, 9112}, {502, 9101}}) {
    C2S::sNetRecv_NtfyAppearT appear;
    appear.ActorInfo = std::make_shared<NP::sNetActorInfoT>();
    auto& base = appear.ActorInfo->ActorBaseInfo = std::make_shared<NP::sNetActorBaseInfoT>();
    base->Type = eNetActorType::MONSTER;  // a mate by its record
    base->ActorId = id;
    base->TableIdx = index;
    base->Hp = base->MaxHp = 1000;
    base->InfluenceType = eNetInfluenceType::TEAM_A;
    base->Pos = std::make_shared<NP::sNetPositionT>();
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyAppear), appear);
  }
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return dm->MatePawnDatas().Find(502) != nullptr; }));
  const auto hp = [&](int32_t id, int64_t left) {
    C2S::sNetRecv_NtfyUpdateHpT push;
    push.Info = std::make_shared<NP::sNetUpdateHpInfoT>();
    push.Info->ActorId = id;
    push.Info->Hp = left;
    push.Info->MaxHp = 1000;
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyUpdateHp), push);
  };
  hp(501, 250);
  EXPECT_FLOAT_EQ(ours->_TowerHpBar[1]._Slider->value(), 0.25f);
  hp(502, 600);
  EXPECT_FLOAT_EQ(ours->_ImgHpBarSlider->value(), 0.6f);
  EXPECT_FLOAT_EQ(ours->_TowerHpBar[1]._Slider->value(), 0.25f) << "the nexus's push is not the tower's";
}

TEST_F(screens_guild_battle, TheBackgroundIsMirroredForTeamB) {
  EnterBattle(true);
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().BTeamInfo().GuildUid() == kGbOwnGuild; }));
  auto* hud = Open<UIPopup_GvGHUD>();
  ASSERT_NE(hud, nullptr);
  // At opening the own team goes to the panel of its side.
  EXPECT_EQ(Text(hud->_TeamB_Hud->_txtName.Get()), "Blue<noparse><</noparse>b>");
  EventManager::inst()->OnGvGUISettingEvent();
  EXPECT_EQ(hud->_BaseImgRectTr->transform()->localScale().x, -1.0f);
  EXPECT_EQ(Text(hud->_TeamA_Hud->_txtName.Get()), "Red");
}

TEST_F(screens_guild_battle, NoticesShareFourRowsAndTheFifthWaitsForTheOldest) {
  EchoStrings({"MSG_GUILDBATTLE_PING_NOTICE_ATTACK_TOWER"}, 1);
  auto* hud = Open<UIPopup_GvGHUD>();
  ASSERT_NE(hud, nullptr);
  UIEntry_GuildBattleNoticeMessage* strip = hud->_entryNoticeMessage.Get();
  ASSERT_EQ(strip->RowCount(), 4u);
  EventManager* bus = EventManager::inst();
  for (int i = 0; i < 4; ++i) bus->OnGvgNoticeMessageEvent(NT::PING_NOTICE_1, "");
  EXPECT_EQ(strip->FreeRowCount(), 0u);
  EXPECT_EQ(strip->WaitingCount(), 0u);
  EXPECT_FALSE(strip->IsMoving());
  bus->OnGvgNoticeMessageEvent(NT::TAKE_ATTACK_NEXUS, "Nexus");
  EXPECT_EQ(strip->WaitingCount(), 1u);
  EXPECT_TRUE(strip->IsMoving());
  // The oldest row's appearance (0.5 s) ends, then the stack moves (0.3 s).
  Frames(0.4f, 0.05f);
  EXPECT_EQ(strip->WaitingCount(), 1u);
  Frames(0.6f, 0.05f);
  EXPECT_EQ(strip->WaitingCount(), 0u);
  EXPECT_FALSE(strip->IsMoving());
  EXPECT_EQ(strip->RowCount(), 4u);
  // The fifth notice is on the last row: the nexus text with its name.
  engine::Transform* grid = strip->_Grid->transform();
  auto* last = grid->GetChild(grid->childCount() - 1)->gameObject()->GetComponent<UISlot_GuildBattleNoticeMessage>();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(Text(last->_txtMessage.Get()), "MSG_GUILDBATTLE_PING_NOTICE_ATTACK_TOWER[Nexus]");
  EXPECT_EQ(UIEntry_GuildBattleNoticeMessage::FindNoticeIconName(NT::TAKE_ATTACK_NEXUS), "SPR_Icon_MiniMap_Nuxus_Blue");
  EXPECT_EQ(UIEntry_GuildBattleNoticeMessage::FindNoticeMessage(static_cast<NT>(42), "x"), "");
  EXPECT_EQ(UIEntry_GuildBattleNoticeMessage::FindNoticeIconName(static_cast<NT>(42)), "");

  // Every row frees itself when its notice has faded; reopening the HUD
  // ten times keeps the same four rows.
  Frames(3.5f, 0.1f);
  EXPECT_EQ(strip->FreeRowCount(), 4u);
  for (int i = 0; i < 10; ++i) {
    UIManager::CloseWindow<UIPopup_GvGHUD>(false);
    Tick();
    Open<UIPopup_GvGHUD>();
  }
  EXPECT_EQ(strip->RowCount(), 4u);
  EXPECT_EQ(grid->childCount(), 5);  // the hidden template and four rows
}

TEST_F(screens_guild_battle, ARelayedPingPlacesItsMarkerAndANoticeAndABadIndexIsDropped) {
  EnterBattle();
  auto* hud = Open<UIPopup_GvGHUD>();
  auto* map = Open<UIPopup_GuildBattleMap>();
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(map->PingCount(), 6);
  PushPing(3, {100, 0, 300});
  EXPECT_TRUE(Shown(map->_imgPings[3].Get()));
  // 1000 world units on a 512 picture, the origin at its centre.
  const engine::Vector3 at = map->_imgPings[3]->transform()->localPosition();
  EXPECT_FLOAT_EQ(at.x, (100.0f + 500.0f) * 0.512f - 256.0f);
  EXPECT_FLOAT_EQ(at.y, (300.0f + 500.0f) * 0.512f - 256.0f);
  EXPECT_EQ(hud->_entryNoticeMessage->FreeRowCount(), 3u);
  EXPECT_EQ(Model().InGameInfo().FindPingCoolTime(3), 5);
  // A cooling ping's button says how long.
  EXPECT_TRUE(PressDirect(map->_btnPings[3].Get()));
  EXPECT_EQ(Strip(), "ERRMSG_GUILDBATTLE_PING_AGAIN_TIME");
  EXPECT_FALSE(map->IsUsePing());

  // Out of range: dropped, nothing shown.
  PushPing(6, {1, 0, 1});
  PushPing(-1, {1, 0, 1});
  EXPECT_EQ(hud->_entryNoticeMessage->FreeRowCount(), 3u);
  // Another player's removal takes the marker off the open map.
  PushPing(3, {0, 0, 0});
  EXPECT_FALSE(Shown(map->_imgPings[3].Get()));
  EXPECT_EQ(hud->_entryNoticeMessage->FreeRowCount(), 3u);

  // Opening again shows the stored pings that stand and hides the removed.
  PushPing(1, {10, 0, 10});
  UIManager::CloseWindow<UIPopup_GuildBattleMap>(false);
  Tick();
  map->_imgPings[3]->gameObject()->SetActive(true);
  Open<UIPopup_GuildBattleMap>();
  EXPECT_TRUE(Shown(map->_imgPings[1].Get()));
  EXPECT_FALSE(Shown(map->_imgPings[3].Get()));
  EXPECT_FALSE(Shown(map->_imgPings[0].Get()));
}

TEST_F(screens_guild_battle, PlacingAPingSendsItAndTheReplyShowsTheMarker) {
  EnterBattle();
  WalkableEverywhere();
  auto* map = Open<UIPopup_GuildBattleMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(PressDirect(map->_btnPings[2].Get()));
  EXPECT_TRUE(map->IsUsePing());
  EXPECT_TRUE(Shown(map->_imgPingSelect[2].Get()));
  // Pressing the chosen ping again leaves ping mode.
  EXPECT_TRUE(PressDirect(map->_btnPings[2].Get()));
  EXPECT_FALSE(map->IsUsePing());
  EXPECT_EQ(map->PingIndex(), -1);
  EXPECT_TRUE(PressDirect(map->_btnPings[2].Get()));

  const engine::Vector2 tap{-100.0f, 50.0f};
  map->_zoneClickEvent->PickAt(tap);
  Tick();
  auto sent = net().Expect<C2S::sNetSend_GuildBattlePingT>(GbSend(C2S::eNetSendPID::GuildBattlePing));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->Idx, 2);
  const engine::Vector3 w = map->ChangeWorldPosition(tap.x, tap.y);
  ASSERT_NE(sent->Vec, nullptr);
  EXPECT_FLOAT_EQ(sent->Vec->X, w.x);
  EXPECT_FLOAT_EQ(sent->Vec->Z, w.z);
  EXPECT_FALSE(map->IsUsePing());
  EXPECT_EQ(map->PingIndex(), 0);
  EXPECT_FALSE(Shown(map->_imgPings[2].Get()));
  C2S::sNetRecv_GuildBattlePingT ok;
  ok.Result = eNetResultType::SUCCESS;
  net().Reply(GbRecv(C2S::eNetRecvPID::GuildBattlePing), ok);
  EXPECT_TRUE(Shown(map->_imgPings[2].Get()));

  // A refused ping changes nothing.
  EXPECT_TRUE(PressDirect(map->_btnPings[4].Get()));
  map->_zoneClickEvent->PickAt({10.0f, 10.0f});
  Tick();
  ASSERT_NE(net().Expect<C2S::sNetSend_GuildBattlePingT>(GbSend(C2S::eNetSendPID::GuildBattlePing)), nullptr);
  C2S::sNetRecv_GuildBattlePingT refused;
  refused.Result = eNetResultType::FAIL;
  net().Reply(GbRecv(C2S::eNetRecvPID::GuildBattlePing), refused);
  EXPECT_FALSE(Shown(map->_imgPings[4].Get()));

  // Without ping mode a tap picks a walkable point to walk to.
  map->_zoneClickEvent->PickAt({30.0f, 30.0f});
  EXPECT_TRUE(Shown(map->_clickPoint.Get()));
  EXPECT_TRUE(map->_btnMove->interactable());
  net().ExpectNothingMore();
}

TEST_F(screens_guild_battle, ATapWithNoWalkableGroundWithinFiftyIsIgnored) {
  EnterBattle();
  // Walkable only along the line z = 0.
  engine::NavMesh::SetSamplePositionHook([](const engine::Vector3& p, float radius, int32_t) {
    std::optional<engine::NavMeshHit> hit;
    if (std::fabs(p.z) <= radius) {
      hit.emplace();
      hit->position = {p.x, 0.0f, 0.0f};
      hit->hit = true;
    }
    return hit;
  });
  auto* map = Open<UIPopup_GuildBattleMap>();
  const engine::Vector2 near = map->ChangeLocalPosition(0.0f, 0.0f, 49.0f);
  const engine::Vector2 far = map->ChangeLocalPosition(0.0f, 0.0f, 60.0f);
  map->_zoneClickEvent->PickAt(far);
  EXPECT_FALSE(Shown(map->_clickPoint.Get()));
  EXPECT_FALSE(map->_btnMove->interactable());
  map->_zoneClickEvent->PickAt(near);
  EXPECT_TRUE(Shown(map->_clickPoint.Get()));
  EXPECT_NEAR(map->AutoMovePos().z, 0.0f, 1e-3f);
}

TEST_F(screens_guild_battle, HoldingAMarkerRemovesItsPingAfterTwoSecondsAtAnyFrameRate) {
  EnterBattle();
  for (float frame : {1.0f / 30.0f, 1.0f / 60.0f}) {
    SCOPED_TRACE(frame);
    PushPing(5, {50, 0, 50});
    auto* map = Open<UIPopup_GuildBattleMap>();
    ASSERT_TRUE(Shown(map->_imgPings[5].Get()));
    // The finger on the marker, through the window's hit test.
    ASSERT_TRUE(engine::UITestDriver::TouchDown(map->_imgPings[5]->gameObject()));
    Frames(1.8f, frame);
    EXPECT_TRUE(Shown(map->_imgPings[5].Get()));
    Frames(0.4f, frame);
    EXPECT_FALSE(Shown(map->_imgPings[5].Get()));
    engine::UITestDriver::TouchUp();
    auto sent = net().Expect<C2S::sNetSend_GuildBattlePingT>(GbSend(C2S::eNetSendPID::GuildBattlePing));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Idx, 5);
    ASSERT_NE(sent->Vec, nullptr);
    EXPECT_EQ(sent->Vec->X, 0.0f);
    C2S::sNetRecv_GuildBattlePingT ok;
    ok.Result = eNetResultType::SUCCESS;
    net().Reply(GbRecv(C2S::eNetRecvPID::GuildBattlePing), ok);
    UIManager::CloseWindow<UIPopup_GuildBattleMap>(false);
    Tick();
  }
}

TEST_F(screens_guild_battle, TheIconPassShowsMatesAlwaysEnemiesInSightAndTheLeaderAsTheArrow) {
  EnterBattle();
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().ATeamInfo().GuildUid() == kGbOwnGuild; }));
  auto* map = Open<UIPopup_GuildBattleMap>();
  ASSERT_NE(map, nullptr);
  EXPECT_FLOAT_EQ(map->DetectDistance(), 10.0f);
  Frames(1.1f, 0.1f);
  // The second own hero (pawn 2) and the mate (21); not the leader (1) nor
  // the far enemy (31).
  EXPECT_TRUE(map->ShowPawnList().Contains(2));
  EXPECT_TRUE(map->ShowPawnList().Contains(21));
  EXPECT_FALSE(map->ShowPawnList().Contains(1));
  EXPECT_FALSE(map->ShowPawnList().Contains(31));
  // One icon each for them (and the monsters of the field), none for the
  // leader or the unseen enemy.
  std::vector<int32_t> ids;
  for (const auto& icon : map->PawnIconList()) ids.push_back(icon ? icon->PawnId() : -1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 21), 1);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 31), 0);
  EXPECT_EQ(ids.size(), static_cast<size_t>(map->ShowPawnList().Count() + map->ObjectPawnList().Count()));
  // The enemy comes exactly to the sight range of the mate, then one step on.
  MoveOther(31, {30, 0, 20});
  Frames(1.0f, 0.1f);
  EXPECT_TRUE(map->ShowPawnList().Contains(31));
  MoveOther(31, {30.01f, 0, 20});
  Frames(1.0f, 0.1f);
  EXPECT_FALSE(map->ShowPawnList().Contains(31));
  // The icons stand where the position pass put them.
  for (const auto& icon : map->PawnIconList()) {
    ASSERT_TRUE(icon);
    const engine::Vector2 expect = map->ChangeLocalPosition(icon->GetBassePawnData()->Position());
    EXPECT_FLOAT_EQ(icon->transform()->localPosition().x, expect.x);
    EXPECT_FLOAT_EQ(icon->transform()->localPosition().y, expect.y);
  }
  EXPECT_EQ(map->BufferLength(), map->PawnIconList().size());
  // The client's own mode: the pass on a worker, its results a frame or
  // more later.
  UIPopup_GuildBattleMap::SetInlineJobs(false);
  MoveOther(21, {25, 0, 25});
  const engine::Vector2 moved = map->ChangeLocalPosition(25.0f, 0.0f, 25.0f);
  const auto mateAt = [&] {
    for (const auto& icon : map->PawnIconList())
      if (icon && icon->PawnId() == 21) return icon->transform()->localPosition();
    return engine::Vector3{};
  };
  EXPECT_TRUE(screentest::GameScript::PumpUntil([&] { return mateAt().x == moved.x && mateAt().y == moved.y; }));
  // Closing waits for a pass in flight and frees the buffers.
  UIManager::CloseWindow<UIPopup_GuildBattleMap>(false);
  Tick();
  EXPECT_EQ(map->BufferLength(), 0u);
  EXPECT_FALSE(map->IsJobInFlight());
}

// The icon pass waits for both teams: a map opened before the battle's team
// data shows no icon, the first pass after it does.
TEST_F(screens_guild_battle, TheIconPassWaitsForBothTeams) {
  EnterField(kGbMap, eNetAreaType::INSTANCE_GVG);
  dm->SetUserPawnData(0, std::make_shared<cUserPawnData>(7000001, 1, 1, 800));
  dm->SetUserPawnData(1, std::make_shared<cUserPawnData>(7000002, 2, 1, 800));
  dm->SetLeaderUid(7000001);
  auto* map = Open<UIPopup_GuildBattleMap>();
  ASSERT_NE(map, nullptr);
  Frames(2.5f, 0.1f);
  EXPECT_EQ(map->ShowPawnList().Count(), 0) << "no team data yet";
  EXPECT_TRUE(map->PawnIconList().empty());
  BattleInfoArrives();
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().BTeamInfo().GuildUid() == kGbRivalGuild; }));
  ASSERT_TRUE(map->isActiveAndEnabled());
  Frames(1.1f, 0.1f);
  EXPECT_TRUE(map->ShowPawnList().Contains(2));
  EXPECT_TRUE(map->ShowPawnList().Contains(21));
}

TEST_F(screens_guild_battle, EachSidesDestroyedTowersAreMarkedOnceAtTheirSpawnPoints) {
  EnterBattle();
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return Model().ATeamInfo().GuildUid() == kGbOwnGuild; }));
  // The world registers each side's towers as the map loads; none stands.
  Model().InGameInfo().AddTotalTowerList(eNetInfluenceType::TEAM_A, eNetMonsterUnitType::TOWER, 9111);
  Model().InGameInfo().AddTotalTowerList(eNetInfluenceType::TEAM_B, eNetMonsterUnitType::TOWER, 9121);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    auto* map = Open<UIPopup_GuildBattleMap>();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->WorldIconList().size(), 2u);
    const engine::Vector2 a = map->ChangeLocalPosition(100.0f, 0.0f, 200.0f);
    const engine::Vector2 b = map->ChangeLocalPosition(-100.0f, 0.0f, -200.0f);
    const engine::Vector3 first = map->WorldIconList()[0]->transform()->localPosition();
    const engine::Vector3 second = map->WorldIconList()[1]->transform()->localPosition();
    EXPECT_FLOAT_EQ(first.x, a.x);
    EXPECT_FLOAT_EQ(first.y, a.y);
    EXPECT_FLOAT_EQ(second.x, b.x);
    EXPECT_FLOAT_EQ(second.y, b.y);
    UIManager::CloseWindow<UIPopup_GuildBattleMap>(false);
    Tick();
  }
}

TEST_F(screens_guild_battle, AMemberRowFillsAHeroIconPerPawnAndHidesTheRest) {
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset("UISlot_GvGHUDMemberListItem"));
  ASSERT_NE(original, nullptr);
  auto* row = engine::GameObject::Instantiate(original)->GetComponent<UISlot_GvGHUDMemberListItem>();
  ASSERT_NE(row, nullptr);
  auto hurt = Other(41, 4001, kGbOwnGuild, {});
  hurt->SetHp(30);
  hurt->SetDymmyTableIndex(101);
  auto unknown = Other(42, 4001, kGbOwnGuild, {});
  unknown->SetHp(0);
  unknown->SetDymmyTableIndex(102);
  auto info = std::make_shared<cGvGEventData::cMemberInfo>();
  info->Num = 7;
  info->FamilyName = "<i>Ash";
  info->Members.Add(41, hurt);
  info->Members.Add(42, unknown);
  row->Setup(engine::AnyList{engine::Any(info)});
  EXPECT_EQ(Text(row->_txtNumber.Get()), "7");
  EXPECT_EQ(Text(row->_txtName.Get()), "<noparse><</noparse>i>Ash");
  EXPECT_EQ(row->_icons[0]->CurCharIdx(), 101);
  EXPECT_FLOAT_EQ(row->_icons[0]->_sldHpBar->maxValue(), 100.0f);
  EXPECT_FLOAT_EQ(row->_icons[0]->_sldHpBar->value(), 30.0f);
  EXPECT_FLOAT_EQ(row->_icons[1]->_sldHpBar->value(), 0.0f);  // no HP known: an empty bar of 100
  EXPECT_EQ(row->_icons[2]->CurCharIdx(), 0);
  EXPECT_FALSE(row->_icons[2]->gameObject()->activeSelf());

  // A family with more pawns on the map than the row has icons fills them all.
  for (int32_t id : {43, 44}) {
    auto more = Other(id, 4001, kGbOwnGuild, {});
    more->SetHp(50);
    more->SetDymmyTableIndex(100 + id);
    info->Members.Add(id, more);
  }
  row->Setup(engine::AnyList{engine::Any(info)});
  EXPECT_EQ(row->_icons[0]->CurCharIdx(), 101);
  EXPECT_EQ(row->_icons[2]->CurCharIdx(), 143);
  EXPECT_TRUE(row->_icons[2]->gameObject()->activeSelf());
}

// The ping round trip against the local server set's game peer: a slot
// taken is relayed to the team, the sender too; a slot the map does not
// have is refused.
class screens_guild_battle_set : public screens_guild_battle {
 protected:
  void SetUp() override {
    screens_guild_battle::SetUp();
    const auto folder = std::filesystem::path(::testing::TempDir()) / "screens-guild-battle-set";
    set = std::make_unique<vorn::test::PeerSet>(
        vorn::test::Scenario::Parse(R"({"description": "A guild battle map's pings.", "servers": {}})", "gb-set"),
        folder.string());
    Arvelin::EncryptKeyTable::SetShared(Arvelin::EncryptKeyTable::LoadFile(set->keyTableFile()));
    NetworkManager::ResetInstance();
    driver = engine::GameObject::Create("GameMain")->AddComponent<screentest::ScreenDriver>();
    NetworkManager::inst().Initialize(dm, driver);
    RegisterNetPushState();
    RegisterNetPushUI();
    engine::Engine::AddFramePump(engine::FramePhase::EarlyUpdate, [] { NetworkManager::inst().Pump(); });
    bool connected = false;
    NetworkManager::inst().Connect(eNetServerType::GAME, "127.0.0.1", set->game().port(),
                                   [&connected](bool ok) { connected = ok; });
    ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return connected; }));
  }
  void TearDown() override {
    NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    set.reset();
    screens_guild_battle::TearDown();
  }
  std::vector<std::string> Outcomes() const {
    std::vector<std::string> out;
    for (const auto& e : set->log().Entries("game"))
      if (e.request == "GuildBattlePing") out.push_back(e.outcome);
    return out;
  }

  std::unique_ptr<vorn::test::PeerSet> set;
  engine::Behaviour* driver = nullptr;
};

TEST_F(screens_guild_battle_set, APingRoundTripGivesTheMarkerAndTheNotice) {
  EnterField(kGbMap, eNetAreaType::INSTANCE_GVG);
  WalkableEverywhere();
  auto* hud = Open<UIPopup_GvGHUD>();
  auto* map = Open<UIPopup_GuildBattleMap>();
  ASSERT_TRUE(hud && map);
  EXPECT_TRUE(PressDirect(map->_btnPings[4].Get()));
  map->_zoneClickEvent->PickAt({40.0f, -20.0f});
  // The marker comes with the reply, the cool-down and the notice with the
  // push that follows it: wait for both.
  ASSERT_TRUE(screentest::GameScript::PumpUntil(
      [&] { return Shown(map->_imgPings[4].Get()) && Model().InGameInfo().FindPingCoolTime(4) > 0; }))
      << set->log().Text();
  Tick(2);
  EXPECT_EQ(hud->_entryNoticeMessage->FreeRowCount(), 3u);
  EXPECT_GT(Model().InGameInfo().FindPingCoolTime(4), 0);
  ASSERT_EQ(Outcomes().size(), 1u);
  EXPECT_NE(Outcomes()[0].find("NtfyGuildBattlePing"), std::string::npos) << Outcomes()[0];

  eNetResultType refused = eNetResultType::SUCCESS;
  bool answered = false;
  NetworkManager::inst().SendGuildBattlePing(6, std::make_shared<NP::sNetVector3T>(),
                                             [&](std::shared_ptr<C2S::sNetRecv_GuildBattlePingT> r) {
                                               answered = true;
                                               if (r) refused = r->Result;
                                             });
  // The peer logs its outcome before the reply reaches the client: wait for the reply itself.
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return answered; }));
  ASSERT_EQ(Outcomes().size(), 2u);
  EXPECT_EQ(refused, eNetResultType::FAIL);
  EXPECT_NE(Outcomes()[1].find("refused: no ping slot 6"), std::string::npos) << Outcomes()[1];
}

TEST_F(screens_guild_battle_set, TheGamePeerTakesARegistrationAndItsCancelOnceEach) {
  std::vector<eNetResultType> results;
  const auto ask = [&] {
    const size_t before = results.size();
    dm->SendPkt_GuildBattleParticipation([&results](eNetResultType r) { results.push_back(r); });
    return screentest::GameScript::PumpUntil([&] { return results.size() > before; });
  };
  ASSERT_TRUE(ask());
  EXPECT_TRUE(Model().IsParticipationRegist());
  ASSERT_TRUE(ask());  // registered: the cancel
  EXPECT_FALSE(Model().IsParticipationRegist());
  EXPECT_EQ(results, (std::vector<eNetResultType>{eNetResultType::SUCCESS, eNetResultType::SUCCESS}));
  eNetResultType again = eNetResultType::SUCCESS;
  NetworkManager::inst().SendGuildBattleRegistCancel([&again](std::shared_ptr<C2S::sNetRecv_GuildBattleRegistCancelT> r) {
    if (r) again = r->Result;
  });
  ASSERT_TRUE(screentest::GameScript::PumpUntil([&] { return again != eNetResultType::SUCCESS; })) << set->log().Text();
  EXPECT_EQ(again, eNetResultType::FAIL);
}

}  // namespace
