// The pawn data of the arena battle: heroes from the team record with their
// facing, buffs and back costume; monsters and mates the battle brings in.
#include "InSightFixture.h"
#include "runtime/Nrbf.h"
#include "tables/gen/cSystemValueTable.h"
#include "arena_sim/AiEvents.h"
#include "arena_sim/ParamFamily.h"
#include "messages/common/GuildRecords_records.h"
#include "messages/common/OutlawRecords_generated.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cMapSafeZone.h"
#include "tables/gen/cSkillAbilityValueTable.h"

using namespace VORN;
using namespace statetest;

namespace {

class ArenaPawns : public InSightTest {};

TEST_F(ArenaPawns, AHerosFacingIsTheYawOfItsForwardVector) {
  struct Case {
    // The angle is measured from the z axis towards x: forward along +z is 0 and along +x is 90.
    // Straight back comes out as 180 rather than -180, and (-1, -1) as -135.
    float x, z, degrees;
  } cases[] = {{0, 1, 0}, {1, 0, 90}, {-1, 0, -90}, {0, -1, 180}, {1, 1, 45}, {-1, -1, -135}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.z));
    EXPECT_NEAR(ArenaFacingDegrees(c.x, c.z), c.degrees, 1e-3f);
  }
}

TEST_F(ArenaPawns, ATeamRecordFillsTheHeroAndSkipsBuffsWithoutRows) {
  // Buff values 11 and 13 have rows and 12 has none, so the middle one of the three buffs below is
  // skipped.
  Rows(TableManager::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":11,"SKILL_ABILITY_INDEX":1},
    {"SKILL_ABILITYVALUE_INDEX":13,"SKILL_ABILITY_INDEX":1}])");
  Rows(TableManager::itemBasicTable(), R"([{"ITEM_INDEX":5,"ITEM_TYPE_02":"WEAPON"},{"ITEM_INDEX":6,"ITEM_TYPE_02":"BACK"}])");
  AiArenaLib::ParamCharacter p;
  p.ActorId = 3;
  p.CharIdx = 100;
  p.Lv = 7;
  p.Forward = {0, 0, -1};
  p.StartPos = {4, 0, 2};
  // The first stat supplies both the hit points and their maximum. The fraction is cut off, not
  // rounded: 1234.9 becomes 1234.
  p.Stats->assign({1234.9f, 50.0f});
  for (int64_t v : {11, 12, 13}) {
    AiArenaLib::sNetDBBuffInfoT b;
    b.abilityValueIdx = v;
    b.remainTime = 3000;
    p.BuffList->push_back(b);
  }
  // The weapon comes first, so the back costume has to be found by its item type and not by its
  // position.
  p.Equips->resize(2);
  (*p.Equips)[0].ItemIdx = 5;
  (*p.Equips)[1].ItemIdx = 6;
  cOtherPawnData hero;
  hero.Apply(p);
  // Both the pawn id and the family uid come out as the actor id, 3.
  EXPECT_EQ(hero.PawnId(), 3);
  EXPECT_EQ(hero.FamilyUid(), 3u);
  EXPECT_EQ(hero.Hp(), 1234);
  EXPECT_EQ(hero.HpMax(), 1234);
  EXPECT_EQ(hero.Level(), 7);
  EXPECT_NEAR(hero.Direction(), 180.0f, 1e-3f);
  EXPECT_EQ(hero.Position().x, 4.0f);
  // Buff ids are 100000 plus the position in the list. The skipped buff still uses up its
  // position, so 100001 is absent and the third buff keeps 100002.
  EXPECT_EQ(Ids(hero.BuffDataDic()), (std::vector<int32_t>{100000, 100002}));
  EXPECT_EQ(hero.BackCostumeIndex(), 6);
}

TEST_F(ArenaPawns, TheSimulatorsMatesNeedASummoner) {
  AiArenaLib::AEAppear e;
  e.ActorType = AiArenaLib::eNetActorType::MONSTER;
  e.ActorId = 60;
  e.MonsterIdx = 7002;
  e.Hp = 10;
  // The survival time is in milliseconds; 4000 reads back as 4 seconds below.
  e.SurvivalTime = 4000;
  cMatePawnData lone;
  lone.Apply(e);
  EXPECT_EQ(lone.PawnId(), 0);  // no summoner: untouched
  // An event that is not taken announces nothing either.
  EXPECT_TRUE(seen.empty());
  // The same event goes through once it names a summoner, this time by way of the data manager,
  // which files the mate under its actor id.
  e.SummonerActorId = 5;
  dm->SetupNtfyPkt_Appear(e);
  ASSERT_TRUE(dm->MatePawnDatas().ContainsKey(60));
  EXPECT_EQ(dm->MatePawnDatas()[60]->SummonerPawnId(), 5);
  EXPECT_NEAR(dm->MatePawnDatas()[60]->RemainSurvivalSec(), 4.0f, 1e-4f);
  EXPECT_EQ(seen, std::vector<std::string>{"monster 60"});
}

// A replay's next round brings the same mates in again: a mate still alive
// is stood at its new place, one that fell is made again.
TEST_F(ArenaPawns, TheNextRoundStandsALiveMateAtItsPlaceAndMakesAFallenOneAgain) {
  // Sends one appearance of a mate of summoner 5. Calling it again with the same id plays the part
  // of the next round.
  const auto appear = [this](int32_t id, int32_t hp, float x) {
    AiArenaLib::AEAppear e;
    e.ActorType = AiArenaLib::eNetActorType::MONSTER;
    e.ActorId = id;
    e.MonsterIdx = 7002;
    e.Hp = hp;
    e.SummonerActorId = 5;
    e.Position.x = x;
    dm->SetupNtfyPkt_Appear(e);
  };
  appear(60, 10, 1.0f);
  appear(61, 10, 2.0f);
  ASSERT_EQ(seen, (std::vector<std::string>{"monster 60", "monster 61"}));
  // The fallen mate stays in the table with 0 hit points, and that is how the second appearance
  // tells it from a living one.
  dm->MatePawnDatas()[61]->SetHp(0);  // fell in the first round

  appear(60, 10, 9.0f);
  appear(61, 10, 8.0f);
  // The living mate is moved by a reset alone. The fallen one is hidden first, and then a new one
  // is made and announced, which gives the second "monster 61" below.
  EXPECT_EQ(zone.calls, (std::vector<std::string>{"reset 60 at 9 facing 0", "hideMonster 61"}));
  EXPECT_EQ(dm->MatePawnDatas()[60]->Position().x, 9.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"monster 60", "monster 61", "monster 61"})) << "only the fallen one again";
  EXPECT_EQ(dm->MatePawnDatas()[61]->Position().x, 8.0f);
}

TEST_F(ArenaPawns, AMonstersHitChanceGrowsWithItsHit) {
  auto monster = cMonsterPawnData::New();
  monster->SetTableIndex(7001);  // HIT 100, level 10
  // The chance is hit / (hit + 30) as a percentage for this monster: 100 / 130 gives about 76.9.
  EXPECT_NEAR(monster->AttackerHitValue(0.0f, 0.0f), 100.0f / 130.0f * 100.0f, 1e-3f);
  // The first argument brings the hit down from 100 to 50, and both halves of the fraction follow:
  // 50 / 80 gives 62.5.
  EXPECT_NEAR(monster->AttackerHitValue(-50.0f, 0.0f), 50.0f / 80.0f * 100.0f, 1e-3f);
  // The second argument is a rate on top of the whole: 1.0 doubles the hit to 200, and 200 / 230
  // gives about 87.
  EXPECT_NEAR(monster->AttackerHitValue(0.0f, 1.0f), 200.0f / 230.0f * 100.0f, 1e-3f);
  // With the hit reduced to 0 the result is exactly 0, so no tolerance is needed.
  EXPECT_EQ(monster->AttackerHitValue(-100.0f, 0.0f), 0.0f);
}

}  // namespace

// --- target tests ----------------------------------------------------------

namespace {

class Targets : public InSightTest {
 public:
  void SetUp() override {
    InSightTest::SetUp();
    Settings(2, 0.5f, 3, false);  // every player shown
  }
  // A map of that PK rule (each call a new map index, so that it is taken).
  void Map(eNetAreaPkType pk, eNetAreaType area = eNetAreaType::ZONE_FIELD) {
    tbl::cMapBasicTable_Record r;
    // Counts up before use, so the first map of a test is 1. The safe zone test relies on that for
    // its table row.
    r.MAP_INDEX = ++mapIndex;
    r.PK_TYPE = pk;
    r.AREA_TYPE = area;
    dm->UpdateMapInfos(r);
  }
  // Brings in another player whose family is the id plus 100, so player 1 belongs to family 101.
  // The hit points are set after the appearance, so that 0 gives a dead player who is still
  // present.
  void Player(int32_t id, uint64_t guild, eNetBaronStateType baron, int32_t hp = 800) {
    auto a = Hero(id, static_cast<uint64_t>(id) + 100);
    a->FamilyInfo->GuildUid = guild;
    a->FamilyInfo->BaronState = baron;
    Appear(a);
    dm->GetOtherPawnData(id, false)->SetHp(hp);
  }
  int64_t mapIndex = 0;
};

TEST_F(Targets, WhoMayBeAttackedAndWhoHelped) {
  dm->GuildData()._uid = 77;
  // Pawn 900 is the own hero. The mate below names it as its summoner, which puts the mate on the
  // own side.
  auto own = std::make_shared<cUserPawnData>(1, 900, 100, 500);
  own->SetHpMax(500);
  dm->SetUserPawnData(0, own);
  Player(1, 0, eNetBaronStateType::NONE);
  Player(2, 0, eNetBaronStateType::WAIT);
  Player(3, 77, eNetBaronStateType::NONE);
  Player(4, 77, eNetBaronStateType::NONE, 0);
  auto mate = Actor(eNetActorType::MONSTER, 60, 7002, 100);
  mate->SummonInfo = std::make_shared<NP::sNetSummonInfoT>();
  mate->SummonInfo->SummonerId = 900;
  Appear(mate);
  struct Case {
    eNetAreaPkType pk;
    int32_t target;
    bool baronAttempt, attack;
  } cases[] = {
      {eNetAreaPkType::PK, 900, false, false},    // an own pawn
      {eNetAreaPkType::PK, 555, false, false},    // unknown
      {eNetAreaPkType::PK, 1, false, false},      // a peaceful player
      {eNetAreaPkType::PK, 1, true, true},        // unless the own side goes outlaw
      {eNetAreaPkType::PK, 2, false, true},       // an outlaw
      {eNetAreaPkType::SAFE, 2, false, false},    // whatever their state
      {eNetAreaPkType::FREE_PK, 1, false, true},
      {eNetAreaPkType::FREE_PK, 3, false, false},  // a guild mate
      {eNetAreaPkType::FREE_PK_ALL, 3, false, true},
      {eNetAreaPkType::FREE_PK, 4, false, false},  // the dead
      {eNetAreaPkType::FREE_PK, 60, false, false},  // the own pawn's mate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.target) + " pk " + std::to_string(static_cast<int>(c.pk)));
    // The rule comes from the current map, so it has to be entered before the question is asked.
    Map(c.pk);
    EXPECT_EQ(dm->IsTargetAttackPossible(c.target, c.baronAttempt), c.attack);
  }
  // These checks still run under FREE_PK, the map of the last case.
  EXPECT_TRUE(dm->IsTargetTeamSkillPossible(60, false));
  EXPECT_TRUE(dm->IsTargetTeamSkillPossible(3, false));
  // Player 1 is neither in the own guild nor in a party with the own side, so there is nobody to
  // help.
  EXPECT_FALSE(dm->IsTargetTeamSkillPossible(1, false));
  EXPECT_FALSE(dm->IsTargetTeamSkillPossible(4, false));
  // The second argument admits dead targets: the fallen guild mate is refused without it and
  // accepted with it.
  EXPECT_TRUE(dm->IsTargetTeamSkillPossible(4, true));
  own->SetHp(0);
  EXPECT_TRUE(dm->IsTargetTeamSkillPossible(900, false));  // a dead own hero still is
}

TEST_F(Targets, ASafeZoneEndsJustInsideItsRadiusAndSparesEveryone) {
  // The one zone has key 2 on map 1, centred on the origin with radius 10.
  Rows(TableManager::mapSafeZoneTable(), R"([{"MAP_INDEX":1,"MAP_KEY":2,"SAFE_POS_X":0,"SAFE_POS_Y":0,"SAFE_POS_Z":0,"SAFE_CIRCLE":10}])");
  Map(eNetAreaPkType::FREE_PK_ALL);  // map 1
  // Key 0 accepts a zone of any key. The distance must be strictly below the radius: 9.99 is
  // inside and 10 is not.
  EXPECT_TRUE(dm->IsSafeZone(engine::Vector3(9.99f, 0, 0), 0));
  EXPECT_FALSE(dm->IsSafeZone(engine::Vector3(10, 0, 0), 0));
  EXPECT_TRUE(dm->IsSafeZone(engine::Vector3(1, 0, 0), 2));
  // The point lies inside the circle, but a key other than 0 has to match the zone's own.
  EXPECT_FALSE(dm->IsSafeZone(engine::Vector3(1, 0, 0), 3));
  auto own = std::make_shared<cUserPawnData>(1, 900, 100, 500);
  dm->SetUserPawnData(0, own);
  Player(1, 0, eNetBaronStateType::NONE);
  dm->GetOtherPawnData(1, false)->SetPosition(engine::Vector3(50, 0, 0));
  own->SetPosition(engine::Vector3(50, 0, 0));
  // Both stand at 50, far outside the zone, which shows that the map's rule itself allows the
  // attack.
  EXPECT_TRUE(dm->IsTargetAttackPossible(1, false));
  // Only the own hero moves; the target stays outside. The attacker's place is therefore enough to
  // forbid the attack.
  own->SetPosition(engine::Vector3(1, 0, 0));  // a living own hero in the zone
  EXPECT_FALSE(dm->IsTargetAttackPossible(1, false));
}

TEST_F(Targets, PartyMembersAreSparedAndHelpedOutsideFreeForAll) {
  Player(1, 0, eNetBaronStateType::WAIT);  // an outlaw, and family 101
  SetParty(dm, {{kOwnFamily, "own", {}}, {101, "friend", {}}});
  Map(eNetAreaPkType::FREE_PK);
  // Party membership outweighs both the target's outlaw state and the own side's readiness to
  // become one.
  EXPECT_FALSE(dm->IsTargetAttackPossible(1, true));
  EXPECT_TRUE(dm->IsTargetTeamSkillPossible(1, false));
  Map(eNetAreaPkType::FREE_PK_ALL);
  EXPECT_TRUE(dm->IsTargetAttackPossible(1, false));
  // Dissolving the party and returning to FREE_PK turns both answers around, so it was the
  // membership that decided them before.
  dm->PartyData().Init();
  Map(eNetAreaPkType::FREE_PK);
  EXPECT_TRUE(dm->IsTargetAttackPossible(1, false));
  EXPECT_FALSE(dm->IsTargetTeamSkillPossible(1, false));
}

TEST_F(Targets, FriendlyGuildsAreSparedAndHostileOnesFoughtEvenUnderPlainPk) {
  dm->GuildData()._uid = 77;
  // Every relation arrives as its own notice. The three antagonistic kinds are to be treated
  // alike, whichever side did the declaring.
  for (auto [guild, d] : {std::pair<uint64_t, eNetGuildDiplomacy>{20, eNetGuildDiplomacy::FRIENDLY},
                          {30, eNetGuildDiplomacy::ANTAGONISTIC}, {40, eNetGuildDiplomacy::DECLARE_ANTAGONISTIC},
                          {50, eNetGuildDiplomacy::DECLARED_ANTAGONISTIC}, {60, eNetGuildDiplomacy::NONE}}) {
    NP::sNetGuildDiplomacyInfoT info;
    info.GuildUid = guild;
    info.Diplomacy = d;
    dm->GuildData().RecvPkt_NtfyGuildDiplomacyList(info);
  }
  Player(2, 20, eNetBaronStateType::WAIT);
  // Players 3 to 5 are peaceful, so under plain PK nothing but their guild's hostility makes them
  // targets. Player 6 is just as peaceful and is spared.
  Player(3, 30, eNetBaronStateType::NONE);
  Player(4, 40, eNetBaronStateType::NONE);
  Player(5, 50, eNetBaronStateType::NONE);
  Player(6, 60, eNetBaronStateType::NONE);
  Map(eNetAreaPkType::PK);
  const struct {
    int32_t target;
    bool attack, help, friendly, hostile;
  } cases[] = {
      {2, false, true, true, false},  // a friend, even an outlaw one
      {3, true, false, false, true}, {4, true, false, false, true}, {5, true, false, false, true},
      {6, false, false, false, false},  // a relation of NONE is none
      {555, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(dm->IsTargetAttackPossible(c.target, false), c.attack);
    EXPECT_EQ(dm->IsTargetTeamSkillPossible(c.target, false), c.help);
    EXPECT_EQ(dm->IsFriendlyGuildPawn(c.target), c.friendly);
    EXPECT_EQ(dm->IsAntagonisticGuild(c.target), c.hostile);
  }
  // a guild battle helps only the own side
  Map(eNetAreaPkType::PK, eNetAreaType::INSTANCE_GVG);
  // The friendly player who could be helped on the field map is refused here, though the relation
  // is unchanged.
  EXPECT_FALSE(dm->IsTargetTeamSkillPossible(2, false));
}

TEST_F(Targets, ResurrectionImmunityIsTheResurrectSkillsBuffOnASidedHero) {
  // Loads the table with no rows and then adds a single record, so a later call puts its index in
  // place of the earlier one.
  const auto skill = [](int64_t index) {
    Rows(TableManager::systemValueTable(), R"([])");
    auto r = std::make_shared<tbl::cSystemValueTable_Record>();
    r->SYSTEMVALUEKEY = "CHARCATER_RESURRECT_SKILL_INDEX";
    r->TYPE = "INT64";
    r->VALUE = runtime::NrbfValue::Int64(index);
    TableManager::systemValueTable()->AddRecord(r);
  };
  auto own = std::make_shared<cUserPawnData>(1, 900, 100, 500);
  dm->SetUserPawnData(0, own);
  sBuffData buff;
  buff._buffId = 3;
  // The buff carries the index of the skill it came from, and that is what gets compared with the
  // system value, not the buff id.
  buff._skillTableIndex = 650;
  buff._remainTime = 5000;
  own->AddBuff(buff, false, 0);
  skill(650);
  // The skill index already matches here, so the hero's unset side is what makes the answer false.
  EXPECT_FALSE(dm->IsApplyResurrectImmunBuff());  // a hero on no side
  own->SetInfluenceType(eNetInfluenceType::USER);
  EXPECT_TRUE(dm->IsApplyResurrectImmunBuff());
  // The buff is still on the hero but now comes from a different skill than the one configured.
  skill(651);
  EXPECT_FALSE(dm->IsApplyResurrectImmunBuff());
  // An index of 0 grants no immunity.
  skill(0);
  EXPECT_FALSE(dm->IsApplyResurrectImmunBuff());
}

}  // namespace
