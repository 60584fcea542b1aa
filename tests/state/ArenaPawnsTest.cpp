// The pawn data of the arena battle: heroes from the team record with their
// facing, buffs and back costume; monsters and mates the battle brings in.
#include "InSightFixture.h"
#include "arena_sim/AiEvents.h"
#include "arena_sim/ParamFamily.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"

using namespace VORN;
using namespace statetest;

namespace {

class ArenaPawns : public InSightTest {};

TEST_F(ArenaPawns, AHerosFacingIsTheYawOfItsForwardVector) {
  struct Case {
    float x, z, degrees;
  } cases[] = {{0, 1, 0}, {1, 0, 90}, {-1, 0, -90}, {0, -1, 180}, {1, 1, 45}, {-1, -1, -135}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
    EXPECT_NEAR(ArenaFacingDegrees(c.x, c.z), c.degrees, 1e-3f);
  }
}

TEST_F(ArenaPawns, ATeamRecordFillsTheHeroAndSkipsBuffsWithoutRows) {
  Rows(TableManager::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":11,"SKILL_ABILITY_INDEX":1},
    {"SKILL_ABILITYVALUE_INDEX":13,"SKILL_ABILITY_INDEX":1}])");
  Rows(TableManager::itemBasicTable(), R"([{"ITEM_INDEX":5,"ITEM_TYPE_02":"WEAPON"},{"ITEM_INDEX":6,"ITEM_TYPE_02":"BACK"}])");
  AiArenaLib::ParamCharacter p;
  p.ActorId = 3;
  p.CharIdx = 100;
  p.Lv = 7;
  p.Forward = {0, 0, -1};
  p.StartPos = {4, 0, 2};
  p.Stats->assign({1234.9f, 50.0f});
  for (int64_t v : {11, 12, 13}) {
    AiArenaLib::sNetDBBuffInfoT b;
    b.abilityValueIdx = v;
    b.remainTime = 3000;
    p.BuffList->push_back(b);
  }
  p.Equips->resize(2);
  (*p.Equips)[0].ItemIdx = 5;
  (*p.Equips)[1].ItemIdx = 6;
  cOtherPawnData hero;
  hero.Apply(p);
  EXPECT_EQ(hero.PawnId(), 3);
  EXPECT_EQ(hero.FamilyUid(), 3u);
  EXPECT_EQ(hero.Hp(), 1234);
  EXPECT_EQ(hero.HpMax(), 1234);
  EXPECT_EQ(hero.Level(), 7);
  EXPECT_NEAR(hero.Direction(), 180.0f, 1e-3f);
  EXPECT_EQ(hero.Position().x, 4.0f);
  EXPECT_EQ(Ids(hero.BuffDataDic()), (std::vector<int32_t>{100000, 100002}));
  EXPECT_EQ(hero.BackCostumeIndex(), 6);
}

TEST_F(ArenaPawns, TheSimulatorsMatesNeedASummoner) {
  AiArenaLib::AEAppear e;
  e.ActorType = AiArenaLib::eNetActorType::MONSTER;
  e.ActorId = 60;
  e.MonsterIdx = 7002;
  e.Hp = 10;
  e.SurvivalTime = 4000;
  cMatePawnData lone;
  lone.Apply(e);
  EXPECT_EQ(lone.PawnId(), 0);  // no summoner: untouched
  EXPECT_TRUE(seen.empty());
  e.SummonerActorId = 5;
  dm->SetupNtfyPkt_Appear(e);
  ASSERT_TRUE(dm->MatePawnDatas().ContainsKey(60));
  EXPECT_EQ(dm->MatePawnDatas()[60]->SummonerPawnId(), 5);
  EXPECT_NEAR(dm->MatePawnDatas()[60]->RemainSurvivalSec(), 4.0f, 1e-4f);
  EXPECT_EQ(seen, std::vector<std::string>{"monster 60"});
}

TEST_F(ArenaPawns, AMonstersHitChanceGrowsWithItsHit) {
  auto monster = cMonsterPawnData::New();
  monster->SetTableIndex(7001);  // HIT 100, level 10
  EXPECT_NEAR(monster->AttackerHitValue(0.0f, 0.0f), 100.0f / 130.0f * 100.0f, 1e-3f);
  EXPECT_NEAR(monster->AttackerHitValue(-50.0f, 0.0f), 50.0f / 80.0f * 100.0f, 1e-3f);
  EXPECT_NEAR(monster->AttackerHitValue(0.0f, 1.0f), 200.0f / 230.0f * 100.0f, 1e-3f);
  EXPECT_EQ(monster->AttackerHitValue(-100.0f, 0.0f), 0.0f);
}

}  // namespace
