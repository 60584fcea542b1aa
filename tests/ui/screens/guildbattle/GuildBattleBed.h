#pragma once
// The guild battle screens' bed: the own guild and family, the battle's
// table pack, the lobby through the web API and the battle as the game
// server pushes it.
#include <optional>
#include <string>
#include <vector>

#include "engine/Navigation.h"
#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "messages/common/Records_records.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildData.h"
#include "tests/ui/screens/support/ScreenBed.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleMap.h"
#include "ui/screens/guildbattle/UIPopup_GvGHUD.h"

namespace gbtest {

using namespace VORN;
namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;
namespace NP = VORN::NetPacket;

inline constexpr uint64_t kGbOwnGuild = 880001;
inline constexpr uint64_t kGbRivalGuild = 880002;
inline constexpr uint64_t kGbOwnFamily = 5000001;
inline constexpr int64_t kGbMap = 950;
constexpr uint16_t GbRecv(C2S::eNetRecvPID id) { return static_cast<uint16_t>(id); }
constexpr uint16_t GbSend(C2S::eNetSendPID id) { return static_cast<uint16_t>(id); }

class GuildBattleBed : public screentest::ScreenBed {
 protected:
  std::string Pack() const override { return "guildbattle"; }
  void SetUp() override {
    ScreenBed::SetUp();
    UIPopup_GvGHUD::ResetForTests();
    UIPopup_GuildBattleMap::SetInlineJobs(true);
    clocks.SetUtc(runtime::DateTime(2026, 3, 1, 13, 0, 0));
    dm->SetFamilyUid(kGbOwnFamily);
    dm->GuildData().SetUid(kGbOwnGuild);
    dm->GuildData().SetPositionType(eNetGuildMemberPosition::LEADER);
  }
  void TearDown() override {
    UIPopup_GvGHUD::ResetForTests();
    UIPopup_GuildBattleMap::SetInlineJobs(false);
    engine::NavMesh::ResetHooks();
    ScreenBed::TearDown();
  }
  cGuildBattleData& Model() { return dm->GuildBattleData(); }

  // The web API's battle information: 0 no outcome yet, -1 not matched, a
  // time matched.
  static C2WB::sNetRecv_GuildBattleInfoT Info(int64_t battleTime, bool registered = false) {
    C2WB::sNetRecv_GuildBattleInfoT r;
    r.Info = std::make_shared<NP::sNetApiGuildBattleInfoT>();
    r.Info->BattleTime = battleTime;
    r.Info->IsRegist = registered;
    return r;
  }
  UIPanel_GuildBattleLobby* OpenLobby(const C2WB::sNetRecv_GuildBattleInfoT& reply, size_t requestsBefore = 0) {
    web().Answer("GuildBattleInfo", reply);
    auto* lobby = Open<UIPanel_GuildBattleLobby>();
    EXPECT_TRUE(web().WaitRequests("GuildBattleInfo", requestsBefore + 1));
    Tick(2);
    return lobby;
  }

  // The battle as the server pushes it on the battle map: the own guild on
  // side A with the own family and a mate (pawn 21), the rival with pawn 31.
  // `mates`: more of the own guild's families on the map, with the pawn ids
  // of their heroes.
  struct MateOnMap {
    uint64_t family;
    std::vector<int32_t> pawns;
  };
  void EnterBattle(bool ownIsB = false, const std::vector<MateOnMap>& mates = {}) {
    EnterField(kGbMap, eNetAreaType::INSTANCE_GVG);
    BattleInfoArrives(ownIsB, mates);
  }
  // The battle's data on the battle map already entered: both teams, the
  // player's heroes and the pawns in sight.
  void BattleInfoArrives(bool ownIsB = false, const std::vector<MateOnMap>& mates = {}) {
    // The names come from the own guild and the web API's rival.
    dm->GuildData().SetName("Blue<b>");
    auto target = std::make_shared<C2WB::sNetRecv_GuildBattleTargetT>();
    target->TargetUid = kGbRivalGuild;
    target->GuildName = "Red";
    Model().RecvHttp_GuildBattleTarget(target);
    auto own = std::make_shared<cUserPawnData>(7000001, 1, 1, 800);
    auto second = std::make_shared<cUserPawnData>(7000002, 2, 1, 800);
    second->SetPosition({1, 0, 0});
    dm->SetUserPawnData(0, own);
    dm->SetUserPawnData(1, second);
    dm->SetLeaderUid(7000001);
    Other(21, 2001, kGbOwnGuild, {20, 0, 20});
    Other(31, 3001, kGbRivalGuild, {100, 0, 100});
    std::vector<uint64_t> ownMembers{kGbOwnFamily, 2001};
    for (const MateOnMap& mate : mates) {
      ownMembers.push_back(mate.family);
      for (int32_t id : mate.pawns) Other(id, mate.family, kGbOwnGuild, {30, 0, 30});
    }
    C2S::sNetRecv_NtfyGuildBattleInfoT pkt;
    auto team = [](uint64_t guild, const char* name, std::vector<uint64_t> members) {
      auto t = std::make_shared<NP::sNetGuildBattleTeamInfoT>();
      t->GuildUid = guild;
      t->GuildName = name;
      for (uint64_t uid : members) {
        auto m = std::make_shared<NP::sNetGuildBattleMemberStateT>();
        m->UserUid = uid;
        t->MemberList.Items().push_back(m);
      }
      return t;
    };
    auto mine = team(kGbOwnGuild, "Blue<b>", ownMembers);
    auto rival = team(kGbRivalGuild, "Red", {3001});
    pkt.ATeamInfo = ownIsB ? rival : mine;
    pkt.BTeamInfo = ownIsB ? mine : rival;
    pkt.EndTime = (runtime::DateTime::UtcNow() - runtime::DateTime::UnixEpoch()).Ticks() / runtime::TimeSpan::TicksPerSecond + 605;
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattleInfo), pkt);
  }
  std::shared_ptr<cOtherPawnData> Other(int32_t pawnId, uint64_t family, uint64_t guild, engine::Vector3 at) {
    auto p = cOtherPawnData::New();
    p->SetPawnId(pawnId);
    p->SetFamilyUid(family);
    p->SetFamilyName("family " + std::to_string(family));
    p->GuildData(guild, "", 0);
    p->SetHp(100);
    p->SetHpMax(100);
    p->SetPosition(at);
    dm->AddOtherDummyData(p);
    return p;
  }
  void MoveOther(int32_t id, engine::Vector3 at) {
    for (const auto& [pawnId, pawn] : dm->OtherPawnDatas())
      if (pawnId == id && pawn) pawn->SetPosition(at);
  }
  void PushPing(int32_t idx, engine::Vector3 at) {
    C2S::sNetRecv_NtfyGuildBattlePingT ping;
    ping.Idx = idx;
    ping.Pos = std::make_shared<NP::sNetVector3T>();
    ping.Pos->X = at.x;
    ping.Pos->Y = at.y;
    ping.Pos->Z = at.z;
    net().Push(GbRecv(C2S::eNetRecvPID::NtfyGuildBattlePing), ping);
  }
  // Every point is walkable where it is.
  static void WalkableEverywhere() {
    engine::NavMesh::SetSamplePositionHook([](const engine::Vector3& p, float, int32_t) {
      engine::NavMeshHit hit;
      hit.position = p;
      hit.hit = true;
      return std::optional<engine::NavMeshHit>(hit);
    });
  }
  static void Frames(float seconds, float frame) {
    const int frames = static_cast<int>(seconds / frame + 0.5f);
    engine::Engine::RunFrames(frames < 1 ? 1 : frames, frame);
  }
};


}  // namespace gbtest
