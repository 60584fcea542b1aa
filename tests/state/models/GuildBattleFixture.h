/*
 * Builds the common world of the guild battle tests: table rows, an own identity, and short
 * helpers that feed the battle model what replies and pushes would. SetUp lays the rows and the
 * own family and guild over the base harness. Tests then call Target and BattleInfo to name the
 * rival and both teams, and EnterBattleMap when pawns are to be tracked. The helpers share the
 * model, the clock and the recorder held by the test object, so end times are relative to the
 * clock at the moment of the call.
 */
#pragma once
// A small guild battle: the own guild (77) against guild 88 in season 1,
// whose instance 9001 has a nexus, two towers and an assist tower per team,
// a guardian, an elite and a plain monster.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "messages/c2s/GuildActivity_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/common/GuildBattleRecords_records.h"
#include "messages/common/Records_records.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/gen/cGuildBattleScheduleTable.h"
#include "tables/gen/cGuildBattleSeasonRewardTable.h"
#include "tables/gen/cGuildBattleSeasonTable.h"
#include "tables/gen/cGuildBattleTierTable.h"
#include "tables/gen/cInfluenceConflictTable.h"
#include "tables/gen/cInstanceBasicTable.h"
#include "tables/gen/cInstanceGuildBattleTable.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tests/state/models/ModelHarness.h"

namespace gbtest {

namespace NP = VORN::NetPacket;
namespace C2S = VORN::NetPacket::C2S;
namespace C2WB = VORN::NetPacket::C2WB;
using GB = VORN::cGuildBattleData;
using VORN::eEventType;
using VORN::eNetInfluenceType;
using VORN::eNetInstanceState;
using VORN::eNetMonsterUnitType;

// Guild identity decides the sides: SetUp gives 77 to the own guild, and BattleInfo writes both
// uids into the team records. A pawn must carry one of the two to be taken into a team.
constexpr uint64_t kOwnGuild = 77;
constexpr uint64_t kRivalGuild = 88;
constexpr uint64_t kOwnFamily = 1000;
// These indices must match the MONSTER_INDEX rows in Tables. A constant changed alone would make
// lookups miss, and several tests treat a miss as a valid case with no effect.
constexpr int64_t kNexusA = 9101, kNexusB = 9102;
constexpr int64_t kTowerA1 = 9111, kTowerA2 = 9112, kAssistA = 9113;
constexpr int64_t kTowerB1 = 9121, kTowerB2 = 9122, kAssistB = 9123;
constexpr int64_t kGuardianB = 9131, kElite = 9201, kPlain = 9202;

// Unix seconds of a UTC "yyyy-MM-dd HH:mm:ss".
inline int64_t TestClockAt(std::string_view utc) {
  // The ticks are counted from the Unix epoch and then divided by whole seconds, so a fraction of
  // a second would be cut off.
  return (runtime::DateTime::ParseExact(utc).Ticks() - runtime::DateTime::UnixEpochTicks) /
         runtime::TimeSpan::TicksPerSecond;
}

inline std::shared_ptr<NP::sNetGuildBattleMemberStateT> MemberState(uint64_t uid, int32_t kills = 0) {
  auto m = std::make_shared<NP::sNetGuildBattleMemberStateT>();
  m->UserUid = uid;
  m->KillCount = kills;
  return m;
}

// The pushed guild name is a marker: it would show up in a kill line if the model took names from
// the push. The expected lines carry the names set by SetUp and Target instead.
inline std::shared_ptr<NP::sNetGuildBattleTeamInfoT> TeamInfo(uint64_t guild, std::vector<uint64_t> members) {
  auto t = std::make_shared<NP::sNetGuildBattleTeamInfoT>();
  t->GuildUid = guild;
  t->GuildName = "pushed name, not used";
  for (auto uid : members) t->MemberList.Items().push_back(MemberState(uid));
  return t;
}

class GuildBattleTest : public modeltest::ModelTest {
 public:
  // The base runs first because the table rows and the identity are put on top of what it
  // prepares. Own family 1000 is in no team unless a test lists it; the own side is known by guild
  // 77.
  void SetUp() override {
    ModelTest::SetUp();
    Tables();
    dm->SetFamilyUid(kOwnFamily);
    dm->SetFamilyName("Me");
    Guild().SetUid(kOwnGuild);
    Guild().SetName("Blue");
  }

  static void Tables() {
    namespace TM = VORN;
    // The season covers March 2026. A clock at 2026-03-02 10:00 is inside it and also two hours
    // before the registration of schedule 1 closes.
    Rows(TM::TableManager::guildBattleSeasonTable(), R"([
      {"GVG_SEASON_INDEX":1,"SEASON_START_DATE":"2026-03-01 00:00:00","SEASON_END_DATE":"2026-03-31 00:00:00","INSTANCE_INDEX":9001}])");
    Rows(TM::TableManager::guildBattleScheduleTable(), R"([
      {"SCHEDULE_INDEX":1,"REGIST_START_DATE":"2026-03-01 12:00:00","REGIST_END_DATE":"2026-03-02 12:00:00","BATTLE_START_01":"0","BATTLE_END_01":"0","BATTLE_START_02":"0","BATTLE_END_02":"0"},
      {"SCHEDULE_INDEX":2,"REGIST_START_DATE":"2026-03-08 12:00:00","REGIST_END_DATE":"2026-03-09 12:00:00","BATTLE_START_01":"0","BATTLE_END_01":"0","BATTLE_START_02":"0","BATTLE_END_02":"0"}])");
    // The two fail values name the nexuses crosswise: 9102 of team B comes first, 9101 of team A
    // second.
    Rows(TM::TableManager::instanceBasicTable(), R"([
      {"INSTANCE_INDEX":9001,"DIFFICULTY_TYPE":"NORMAL","FAIL_VALUE_01_01":9102,"FAIL_VALUE_01_02":9101}])");
    Rows(TM::TableManager::instanceGuildBattleTable(), R"([{"INSTANCE_INDEX":9001,"MAP_GOAL_STRKEY":"GOAL"}])");
    // UNIT_TYPE separates nexus (HOME), tower (TOWER), assist tower (HOME_TURRET) and guardian.
    // The last two rows have no unit type and differ in grade, which decides whether their death
    // is announced.
    Rows(TM::TableManager::monsterBasicTable(), R"([
      {"MONSTER_INDEX":9101,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"NEXUS_A","INFLUENCE_TYPE":"TEAM_A","UNIT_TYPE":"HOME"},
      {"MONSTER_INDEX":9102,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"NEXUS_B","INFLUENCE_TYPE":"TEAM_B","UNIT_TYPE":"HOME"},
      {"MONSTER_INDEX":9111,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"TOWER_A1","INFLUENCE_TYPE":"TEAM_A","UNIT_TYPE":"TOWER"},
      {"MONSTER_INDEX":9112,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"TOWER_A2","INFLUENCE_TYPE":"TEAM_A","UNIT_TYPE":"TOWER"},
      {"MONSTER_INDEX":9113,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"ASSIST_A","INFLUENCE_TYPE":"TEAM_A","UNIT_TYPE":"HOME_TURRET"},
      {"MONSTER_INDEX":9121,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"TOWER_B1","INFLUENCE_TYPE":"TEAM_B","UNIT_TYPE":"TOWER"},
      {"MONSTER_INDEX":9122,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"TOWER_B2","INFLUENCE_TYPE":"TEAM_B","UNIT_TYPE":"TOWER"},
      {"MONSTER_INDEX":9123,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"ASSIST_B","INFLUENCE_TYPE":"TEAM_B","UNIT_TYPE":"HOME_TURRET"},
      {"MONSTER_INDEX":9131,"MONSTER_TYPE":"MATE_NPC","MONSTER_NAME_STRKEY":"GUARDIAN_B","INFLUENCE_TYPE":"TEAM_B","UNIT_TYPE":"GUARDIAN"},
      {"MONSTER_INDEX":9201,"MONSTER_NAME_STRKEY":"ELITE","INFLUENCE_TYPE":"MONSTER","GRADE_TYPE":"ELITE"},
      {"MONSTER_INDEX":9202,"MONSTER_NAME_STRKEY":"PLAIN","INFLUENCE_TYPE":"MONSTER","GRADE_TYPE":"NORMAL"}])");
  }

  VORN::cGuildBattleData& Model() { return dm->GuildBattleData(); }
  VORN::cGuildData& Guild() { return dm->GuildData(); }

  // The info reply's record; BattleTime 0 is "no outcome yet".
  static std::shared_ptr<C2WB::sNetRecv_GuildBattleInfoT> Info(int64_t battleTime = 0,
                                                               std::optional<std::string> past = std::nullopt) {
    // The record is new at each call, so a test may change it without touching another reply.
    // Without a past text the field stays unset, which is not the same as an empty string.
    auto r = std::make_shared<C2WB::sNetRecv_GuildBattleInfoT>();
    r->Info = std::make_shared<NP::sNetApiGuildBattleInfoT>();
    r->Info->BattleTime = battleTime;
    r->Info->Past = std::move(past);
    r->Info->Ranking = 4;
    r->Info->InstanceUid = 555;
    return r;
  }
  // Goes through the reply handler rather than setting fields, so the rival's name reaches the
  // model the way a reply brings it. A test may pass markup in the name to check escaping.
  void Target(uint64_t guild = kRivalGuild, std::string name = "Red", int32_t mark = 0) {
    auto t = std::make_shared<C2WB::sNetRecv_GuildBattleTargetT>();
    t->TargetUid = guild;
    t->GuildName = std::move(name);
    t->GuildMark = mark;
    Model().RecvHttp_GuildBattleTarget(t);
  }
  // On the battle map with the battle open: the in-battle bookkeeping runs.
  void EnterBattleMap() {
    // Both conditions are needed: the area type alone leaves the battle closed. The battle time is
    // set 60 seconds ahead of the test clock, so it depends on the clock at this call.
    dm->SetCurMapAreaType(VORN::eNetAreaType::INSTANCE_GVG);
    Model().RecvHttp_GuildBattleInfo(Info(clock->UnixNow() + 60));
  }
  // Another player's hero in sight.
  std::shared_ptr<VORN::cOtherPawnData> Other(int32_t pawnId, uint64_t family, uint64_t guild, std::string name,
                                              int32_t hp = 100) {
    // The pawn is registered with the data manager but joins no team here. The maximum is fixed at
    // 100, so a larger hp would exceed it.
    auto p = VORN::cOtherPawnData::New();
    p->SetPawnId(pawnId);
    p->SetFamilyUid(family);
    p->SetFamilyName(std::move(name));
    p->GuildData(guild, "", 0);
    p->SetHp(hp);
    p->SetHpMax(100);
    dm->AddOtherDummyData(p);
    return p;
  }
  // An own hero in party slot `slot`.
  std::shared_ptr<VORN::cUserPawnData> Own(int32_t slot, int32_t pawnId) {
    // The first argument is 50 plus the slot, which keeps it different for each party slot.
    auto p = std::make_shared<VORN::cUserPawnData>(50 + slot, pawnId, 1, 100);
    dm->SetUserPawnData(slot, p);
    return p;
  }
  // A battle building in sight.
  static std::shared_ptr<VORN::cMonsterPawnData> Building(int32_t pawnId, int64_t index, eNetInfluenceType influence,
                                                         int32_t hp = 500) {
    // The pawn is only returned, not registered: the caller hands it to AddGuildBattlePawn. Index
    // and influence are set independently, so a test can build a contradictory pair, such as a
    // team B tower with the MONSTER influence.
    auto p = VORN::cMonsterPawnData::New();
    p->SetPawnId(pawnId);
    p->SetTableIndex(index);
    p->SetInfluenceType(influence);
    p->SetHp(hp);
    p->SetHpMax(1000);
    return p;
  }
  // The battle push: team A is the own guild unless `ownIsB`.
  void BattleInfo(std::vector<uint64_t> ownMembers, std::vector<uint64_t> rivalMembers, bool ownIsB = false,
                  int64_t endTime = 0) {
    // Members are given as own and rival, and the flag only swaps which record becomes team A or
    // B. An end time of 0 stands for the default, 1800 seconds from now, so a literal 0 cannot be
    // sent.
    C2S::sNetRecv_NtfyGuildBattleInfoT pkt;
    auto own = TeamInfo(kOwnGuild, std::move(ownMembers));
    auto rival = TeamInfo(kRivalGuild, std::move(rivalMembers));
    pkt.ATeamInfo = ownIsB ? rival : own;
    pkt.BTeamInfo = ownIsB ? own : rival;
    pkt.TeamSlotChangeCoolTime = 30;
    pkt.EndTime = endTime ? endTime : clock->UnixNow() + 1800;
    Model().NtfyGuildBattleInfo(pkt);
  }
  // The texts of the events of one type, as their records carry them.
  std::vector<std::string> TimerTexts() const {
    // A trailing "*" marks the initial event of a countdown: "01:05*" is the first text, "01:04" a
    // later one. The list stays empty unless the test has the recorder record this event with its
    // type.
    std::vector<std::string> out;
    for (const auto& e : recorder.Of<VORN::cGvgUpdateTimerEvent>(eEventType::GUILD_BATTLE_UPDATE_TIMER))
      out.push_back(e->_RemainTimeTxt + (e->_IsInit ? "*" : ""));
    return out;
  }
};

}  // namespace gbtest
