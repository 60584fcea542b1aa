// The guild-versus-guild field event (teams from the start push, families
// numbered as they come, score pushes, the pawn events) and the faction war
// entry check.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "messages/c2s/Event_records.h"
#include "shell/events/EventRecords.h"
#include "state/DataManager.h"
#include "state/cCharacterData.h"
#include "state/cOtherPawnData.h"
#include "state/cUserPawnData.h"
#include "state/models/cFactionWarData.h"
#include "state/models/cGvGEventData.h"
#include "tests/state/models/ModelHarness.h"

namespace {

using namespace VORN;
using modeltest::ModelTest;
namespace GvGC2S = NetPacket::C2S;

constexpr uint64_t kBlueGuild = 11;
constexpr uint64_t kRedGuild = 22;

std::shared_ptr<cOtherPawnData> GvGPawn(int32_t pawnId, uint64_t family, uint64_t guild) {
  auto p = cOtherPawnData::New();
  p->SetPawnId(pawnId);
  p->SetFamilyUid(family);
  p->SetFamilyName("family" + std::to_string(family));
  p->GuildData(guild, "guild" + std::to_string(guild), 0);
  return p;
}

GvGC2S::sNetRecv_NtfyEventGvGStartT GvGStart() {
  GvGC2S::sNetRecv_NtfyEventGvGStartT s;
  s.GuildUid1 = kBlueGuild;
  s.GuildUid2 = kRedGuild;
  s.GuildName1 = "Blue";
  s.GuildName2 = "Red";
  s.GuildMark1 = 3314669;
  s.GuildMark2 = 42;
  s.GuildMemberCount1 = 30;
  s.GuildMemberCount2 = 25;
  return s;
}

GvGC2S::sNetRecv_NtfyEventGvGScoreT GvGScore(uint64_t guild, int32_t count) {
  GvGC2S::sNetRecv_NtfyEventGvGScoreT s;
  s.GuildUid = guild;
  s.GuildMemberCount = count;
  return s;
}

class GvGEvent : public ModelTest {
 public:
  std::vector<int32_t> Nums(const cGvGEventData::cData& team) const {
    std::vector<int32_t> out;
    for (const auto& [family, member] : team.MemberInfos) out.push_back(member->Num);
    return out;
  }
  std::vector<uint64_t> Families(const cGvGEventData::cData& team) const {
    std::vector<uint64_t> out;
    for (const auto& [family, member] : team.MemberInfos) out.push_back(family);
    return out;
  }
  cGvGEventData gvg;
};

// The start push: both teams, the end time, the own heroes with the own
// guild's team, the players in sight with theirs.
TEST_F(GvGEvent, TheStartPushMakesBothTeamsWithThePawnsInSight) {
  SystemValue("GVG_EVENT_END_TIME", "INT32", runtime::NrbfValue::Int32(120));
  dm->GuildData().SetUid(kRedGuild);
  dm->FamilyData().userUid = 500;
  for (int32_t slot : {0, 1}) {
    auto hero = std::make_shared<cUserPawnData>(900 + slot, 1 + slot, 0, 900);
    hero->SetFamilyUid(500);
    dm->SetUserPawnData(slot, hero);
  }
  dm->SetUserPawnData(2, std::make_shared<cUserPawnData>());  // an empty slot
  dm->AddOtherDummyData(GvGPawn(31, 600, kBlueGuild));
  dm->AddOtherDummyData(GvGPawn(32, 601, kRedGuild));
  dm->AddOtherDummyData(GvGPawn(33, 602, 99));
  dm->AddOtherDummyData(GvGPawn(34, 600, kBlueGuild));

  gvg.Set(GvGStart());
  EXPECT_FALSE(gvg.IsEnded);
  EXPECT_EQ(gvg.EndTime, clock->Now().AddSeconds(120));
  EXPECT_EQ(gvg.Blue.Name, "Blue");
  EXPECT_EQ(gvg.Blue.Mark, 3314669);
  EXPECT_EQ(gvg.Blue.MemberCount, 30);
  EXPECT_EQ(gvg.Red.Uid, kRedGuild);
  EXPECT_EQ(gvg.Red.MemberCount, 25);
  EXPECT_EQ(Families(gvg.Red), (std::vector<uint64_t>{500, 601}));
  EXPECT_EQ((*gvg.Red.MemberInfos.Find(500))->Members.Count(), 2);
  EXPECT_EQ(Families(gvg.Blue), (std::vector<uint64_t>{600}));
  const auto& blue = *gvg.Blue.MemberInfos.Find(600);
  EXPECT_EQ(blue->FamilyName, "family600");
  EXPECT_EQ(blue->Members.Count(), 2);
  EXPECT_EQ(blue->Members.Find(34)->lock(), dm->GetOtherPawnData(34, false));

  // Without the value the event lasts 600 s; a new start empties the teams.
  TableManager::systemValueTable()->Clear();
  dm->GuildData().SetUid(0);
  gvg.Set(GvGStart());
  EXPECT_EQ(gvg.EndTime, clock->Now().AddSeconds(600));
  EXPECT_EQ(Families(gvg.Red), (std::vector<uint64_t>{601}));
}

// Families are numbered as they come and never renumbered: the fourth after
// a removal shares the third's number.
TEST_F(GvGEvent, FamiliesAreNumberedAsTheyCome) {
  recorder.Record<cGvGUpdatePawnEvent>(
      {eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN, eEventType::GUILD_BATTLE_UPDATE_REMOVE_PAWN});
  gvg.Set(GvGStart());
  const auto first = GvGPawn(1, 701, kBlueGuild);
  gvg.AddMember(first, true);
  gvg.AddMember(GvGPawn(2, 702, kBlueGuild), false);
  gvg.AddMember(GvGPawn(3, 703, kBlueGuild), false);
  gvg.AddMember(GvGPawn(4, 701, kBlueGuild), false);  // a second hero of the first family
  EXPECT_EQ(Nums(gvg.Blue), (std::vector<int32_t>{1, 2, 3}));

  gvg.RemoveMember(GvGPawn(2, 702, kBlueGuild), true);
  gvg.AddMember(GvGPawn(5, 704, kBlueGuild), false);
  EXPECT_EQ(Families(gvg.Blue), (std::vector<uint64_t>{701, 704, 703}));
  EXPECT_EQ(Nums(gvg.Blue), (std::vector<int32_t>{1, 3, 3}));

  // One hero of two gone: the family stays; a new pawn object under a held
  // id replaces the old one.
  gvg.RemoveMember(GvGPawn(4, 701, kBlueGuild), false);
  ASSERT_NE(gvg.Blue.MemberInfos.Find(701), nullptr);
  const auto again = GvGPawn(1, 701, kBlueGuild);
  gvg.AddMember(again, false);
  const auto& family = *gvg.Blue.MemberInfos.Find(701);
  EXPECT_EQ(family->Members.Count(), 1);
  EXPECT_EQ(family->Members.Find(1)->lock(), again);

  // Neither guild: nothing, no event.
  gvg.AddMember(GvGPawn(9, 709, 99), true);
  EXPECT_TRUE(gvg.Red.MemberInfos.Count() == 0 && !gvg.Blue.MemberInfos.ContainsKey(709));

  ASSERT_EQ(recorder.delivered.size(), 2u);
  const auto& added = recorder.At<cGvGUpdatePawnEvent>(0);
  EXPECT_EQ(added._eventType, eEventType::GUILD_BATTLE_UPDATE_ADD_PAWN);
  EXPECT_EQ(added.guildUid, kBlueGuild);
  EXPECT_EQ(added.familyUid, 701u);
  EXPECT_EQ(added._PawnId, 1);
  const auto& removed = recorder.At<cGvGUpdatePawnEvent>(1);
  EXPECT_EQ(removed._eventType, eEventType::GUILD_BATTLE_UPDATE_REMOVE_PAWN);
  EXPECT_EQ(removed.familyUid, 702u);
  EXPECT_EQ(removed._PawnId, 2);

  // Ended: adds and removes do nothing.
  gvg.Clear();
  EXPECT_TRUE(gvg.IsEnded);
  EXPECT_EQ(gvg.Blue.Uid, 0u);
  EXPECT_EQ(gvg.Blue.Name, "");
  gvg.AddMember(GvGPawn(6, 705, 0), true);
  EXPECT_EQ(gvg.Blue.MemberInfos.Count(), 0);
  EXPECT_EQ(recorder.delivered.size(), 2u);
}

// A score goes to its team; a uid of neither team is written to red; once
// ended nothing changes.
TEST_F(GvGEvent, ScorePushes) {
  gvg.Set(GvGScore(kBlueGuild, 5));
  EXPECT_EQ(gvg.Red.MemberCount + gvg.Blue.MemberCount, 0);
  gvg.Set(GvGStart());
  const struct {
    uint64_t guild;
    int32_t count, blue, red;
  } cases[] = {{kBlueGuild, 28, 28, 25}, {kRedGuild, 20, 28, 20}, {77, 3, 28, 3}};
  for (const auto& c : cases) {
    gvg.Set(GvGScore(c.guild, c.count));
    EXPECT_EQ(gvg.Blue.MemberCount, c.blue) << c.guild;
    EXPECT_EQ(gvg.Red.MemberCount, c.red) << c.guild;
  }
}

// Family level at least 10 and more than 10 heroes.
TEST_F(GvGEvent, FactionWarNeedsLevelTenAndElevenHeroes) {
  const struct {
    int16_t level;
    int heroes;
    bool joinable;
  } cases[] = {{10, 10, false}, {10, 11, true}, {9, 20, false}};
  for (const auto& c : cases) {
    dm->HaveCharacterDatas().Clear();
    dm->FamilyData().level = c.level;
    for (int i = 0; i < c.heroes; ++i)
      dm->HaveCharacterDatas().Add(uint64_t(100 + i), cCharacterData::Make(uint64_t(100 + i), 1, 5001));
    EXPECT_EQ(cFactionWarData().isJoinableFactionWar(), c.joinable) << c.level << "/" << c.heroes;
  }
}

}  // namespace
