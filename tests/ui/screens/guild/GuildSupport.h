#pragma once
// The guild screens on the screen bed: the player enters a guild the way the
// game server tells it (admission, standing and level pushes), windows open
// through the boot's templates, every request is taken from the scripted
// game server or web API as it went out.
#include "tests/ui/screens/support/ScreenBed.h"
#include "messages/c2s/Growth_records.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/ItemRecords_records.h"
#include "shell/events/EventRecords.h"
#include "state/models/cGuildData.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"
#include "ui/screens/guild/UIPopup_GuildReward.h"

namespace guildtest {

namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;
namespace NP = VORN::NetPacket;
using Recv = C2S::eNetRecvPID;
using Send = C2S::eNetSendPID;
using VORN::eNetGuildMemberPosition;
using VORN::eNetResultType;

constexpr int64_t kNow = 1'767'182'400;  // 2025-12-31 12:00:00 UTC
constexpr uint64_t kGuild = 7001;
constexpr uint64_t kOther = 5001;

inline std::shared_ptr<NP::sNetApiGuildListT> ListRow(uint64_t uid, int32_t rank, VORN::eNetGuildJoinType join,
                                                      int32_t cur = 5, int32_t max = 20) {
  auto r = std::make_shared<NP::sNetApiGuildListT>();
  r->GuildUid = uid;
  r->Ranking = rank;
  r->GuildName = "G" + std::to_string(uid);
  r->JoinType = join;
  r->CurMember = cur;
  r->MaxMember = max;
  return r;
}

class GuildBed : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "guild"; }
  void SetUp() override {
    ScreenBed::SetUp();
    clocks.SetUtc(runtime::DateTime::FromUnixSeconds(kNow));
    Atlas("UIAtlas_Icon_Item", {"SPR_Icon_Coin_Guild", "SPR_Icon_Coin_Exp_Guild", "SPR_Item_501", "SPR_Item_13"});
    web();
  }
  VORN::cGuildData& Guild() { return dm->GuildData(); }

  // The server's admission push, then the player's standing and the level.
  void Admit(eNetGuildMemberPosition position, int16_t level = 1, int64_t joinedAgo = 7200,
             int64_t attendanceResetIn = 3600) {
    C2S::sNetRecv_NtfyGuildJoinResT join;
    join.Info = std::make_shared<NP::sNetGuildJoinRecvInfoT>();
    join.Info->GuildUid = kGuild;
    join.Info->GuildName = "Dawn";
    net().Push(uint16_t(Recv::NtfyGuildJoinRes), join);
    C2S::sNetRecv_NtfyGuildMyInfoT mine;
    mine.Position = position;
    mine.JoinTime = kNow - joinedAgo;
    mine.AttendanceResetTime = kNow + attendanceResetIn;
    net().Push(uint16_t(Recv::NtfyGuildMyInfo), mine);
    C2S::sNetRecv_NtfyGuildLevelT lv;
    lv.Level = level;
    net().Push(uint16_t(Recv::NtfyGuildLevel), lv);
    web().Settle();
  }
  void SetPosition(eNetGuildMemberPosition position) {
    C2S::sNetRecv_NtfyGuildChangePositionT p;
    p.Position = position;
    net().Push(uint16_t(Recv::NtfyGuildChangePosition), p);
    web().Settle();
  }
  void SetVis(int64_t vis) {
    C2S::sNetRecv_NtfyUpdateCurrencyT c;
    c.PaidType = VORN::eNetCurrencyType::VIS;
    c.PaidValue = vis;
    net().Push(uint16_t(Recv::NtfyUpdateCurrency), c);
  }
  // The web server's answer to the lobby's guild view of the admitted guild.
  void AnswerView(int16_t level, int64_t exp, NP::sNetGuildOptionT option = {}) {
    C2WB::sNetRecv_GuildViewT view;
    view.Info = std::make_shared<NP::sNetApiGuildViewInfoT>();
    view.Info->GuildUid = kGuild;
    view.Info->GuildName = "Dawn";
    view.Info->LeaderName = "<b>Ash</b>";
    view.Info->Level = level;
    view.Info->Exp = exp;
    view.Info->CurMember = 5;
    view.Info->TotalBattlePower = 1234567;
    view.Info->Option = std::make_shared<NP::sNetGuildOptionT>(option);
    web().Answer("GuildView", view);
  }
  // The lobby, its first tab's view answered at the guild's level.
  VORN::UIPanel_GuildLobby* OpenLobby() {
    AnswerView(static_cast<int16_t>(Guild().Level()), 0);
    return OpenLobbyAsAnswered();
  }
  // The lobby, with whatever view the test scripted.
  VORN::UIPanel_GuildLobby* OpenLobbyAsAnswered() {
    auto* w = Open<VORN::UIPanel_GuildLobby>();
    web().Settle();
    return w;
  }
  // The matching window, its requested guilds and first list page answered.
  VORN::UIPanel_GuildMatching* OpenMatching(std::vector<std::shared_ptr<NP::sNetApiGuildListT>> guilds = {},
                                            std::vector<uint64_t> requested = {}) {
    C2WB::sNetRecv_GuildMyJoinReqUidListT uids;
    for (uint64_t u : requested) uids.List.Items().push_back(u);
    web().Answer("GuildMyJoinReqUidList", uids);
    C2WB::sNetRecv_GuildListT list;
    for (auto& g : guilds) list.List.Items().push_back(g);
    web().Answer("GuildList", list);
    auto* w = Open<VORN::UIPanel_GuildMatching>();
    web().WaitRequests("GuildList", 1);
    return w;
  }
  // The message strip's latest text once it had its frames.
  static std::string Said() {
    Tick(2);
    return Strip();
  }
  static bool Shown(const engine::Component* c) { return ScreenBed::Shown(c); }
  static bool TabShown(VORN::UIPanel_GuildLobby* w, int tab) { return Shown(w->_tglTaps[tab].Get()); }
  static std::string ShownPage(VORN::UIPanel_GuildLobby* w) {
    auto* page = w->ShownPage();
    return page && Shown(page) ? page->GetType().name : "none";
  }
};

}  // namespace guildtest
