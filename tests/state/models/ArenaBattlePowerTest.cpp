// The arena battle power of the arena decks (each hero's stats with the
// deck's stance, pet and formation) and the decks' battle-start form.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "messages/common/ContentRecords_records.h"
#include "state/models/cArenaData.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tests/state/HeroFixture.h"

namespace {

namespace NP = VORN::NetPacket;
using TM = VORN::TableManager;
using VORN::cArenaData;
using VORN::eNetDeckContentType;

class ArenaBattlePower : public statetest::HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    // Formation 7: skill 910 at level 1 (ATK_IN 50, DEF_IN 4), at level 2 only DEF_IN 4.
    Rows(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":503,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001},
      {"SKILL_INDEX":910,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9101,"SKILL_ABILITYVALUE_INDEX_02":9102},
      {"SKILL_INDEX":910,"SKILL_LEVEL_INDEX":2,"SKILL_ABILITYVALUE_INDEX_01":9102}])");
    Rows(TM::arenaFormationTable(), R"([
      {"FORMATION_INDEX":7,"FORMATION_KEY":1,"FORMATION_PASSIVE_SKILL_INDEX_0":910},
      {"FORMATION_INDEX":7,"FORMATION_KEY":2,"FORMATION_PASSIVE_SKILL_INDEX_0":910}])");
  }
  // One battle-power row per stat; multiplication 0 makes the term -sub whatever the stat.
  void PowerRows(const std::string& rowsJson) { Rows(TM::battlePowerTable(), rowsJson); }
  static std::shared_ptr<NP::sNetDeckInfoT> Deck(uint8_t slot, std::vector<uint64_t> heroes, int64_t pet = 0,
                                                int64_t formation = 0) {
    auto d = std::make_shared<NP::sNetDeckInfoT>();
    d->Slot = slot;
    d->PetIndex = pet;
    d->FormationIndex = formation;
    for (auto uid : heroes) {
      auto c = std::make_shared<NP::sNetDeckCharInfoT>();
      c->CharUid = uid;
      c->SkillStance = 10;
      d->CharInfo.push_back(c);
    }
    return d;
  }
  float DetailAtk(int64_t pet, int64_t formation) {
    auto hero = dm->GetHaveCharacterData(1);
    const auto stats = cArenaData::GetDetailStat(hero.get(), 10, pet, formation, true);
    EXPECT_TRUE(stats.has_value());
    float v = 0.0f;
    if (stats) stats->TryGetValue(VORN::eCharacterStatType::ATK, v);
    return v;
  }
};

// Each stat term rounds halves to the even neighbour, then converts as the
// runtime does: +inf gives INT32_MIN instead of undefined behaviour. Only
// stats with a row count (the hero's other totals add nothing).
TEST_F(ArenaBattlePower, StatTermsRoundHalvesToEvenAndKeepTheRuntimesInfinity) {
  Hero(1, 1);
  struct Case {
    const char* name;
    std::string rows;
    int64_t expected;
  };
  const std::vector<Case> cases = {
      {"2.5", R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":0,"BATTLEPOWER_SUB":-2.5}])", 2},
      {"3.5", R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":0,"BATTLEPOWER_SUB":-3.5}])", 4},
      {"-2.5", R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":0,"BATTLEPOWER_SUB":2.5}])", -2},
      {"+inf", R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":3.0e38,"BATTLEPOWER_SUB":0}])",
       std::numeric_limits<int32_t>::min()},
      // INT32_MIN plus -1 wraps to INT32_MAX: the sum is 32-bit, then widened.
      {"wrapping sum", R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":3.0e38,"BATTLEPOWER_SUB":0},
                           {"STAT_TYPE":"DEF","BATTLEPOWER_MULTIPLICATION":0,"BATTLEPOWER_SUB":1}])",
       std::numeric_limits<int32_t>::max()},
  };
  for (const auto& c : cases) {
    PowerRows(c.rows);
    EXPECT_EQ(cArenaData::GetStatBattlePower(dm->GetHaveCharacterData(1).get(), 10, 0, 0), c.expected) << c.name;
  }
  EXPECT_EQ(cArenaData::GetBattlePowerArena(nullptr, 10, 0, 0), 0);
}

// The deck's pet and formation reach the hero's totals; the formation at the
// player's own level of it, level 1 when the player has none.
TEST_F(ArenaBattlePower, PetAndFormationAtItsCurrentLevelAddToTheHerosStats) {
  Hero(1, 1);
  const float bare = DetailAtk(0, 0);
  EXPECT_GT(DetailAtk(0, 7), bare) << "level 1 of formation 7 adds ATK_IN";
  EXPECT_GT(DetailAtk(40, 0), bare) << "pet 40's passive adds ATK_IN";
  EXPECT_EQ(DetailAtk(0, 99), bare) << "no formation record leaves the stats as they were";
  // The deck's power counts the same stance and pet.
  PowerRows(R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":1,"BATTLEPOWER_SUB":0}])");
  EXPECT_EQ(cArenaData::GetStatBattlePower(dm->GetHaveCharacterData(1).get(), 10, 40, 0),
            static_cast<int64_t>(std::lround(DetailAtk(40, 0))));

  VORN::cStatBucket sub;
  cArenaData::MergePVPFormationStat(7, sub, false);
  EXPECT_EQ(sub.Count(), 0) << "absent types are added only when asked";
  sub.Set(static_cast<int32_t>(VORN::eNetAbilityType::ATK_IN), 1.0f);
  cArenaData::MergePVPFormationStat(7, sub, true);
  EXPECT_EQ(sub.Get(static_cast<int32_t>(VORN::eNetAbilityType::ATK_IN)), 51.0f);
  EXPECT_EQ(sub.Get(static_cast<int32_t>(VORN::eNetAbilityType::DEF_IN)), 4.0f);

  auto info = std::make_shared<NP::sNetFormationInfoT>();
  info->FormationIdx = 7;
  info->FormationLevel = 2;
  dm->FormationData().FormationInfos().Add(7, info);
  EXPECT_EQ(DetailAtk(0, 7), bare) << "level 2 of formation 7 has no ATK_IN";

  auto stanceless = VORN::cCharacterData::New();
  EXPECT_FALSE(cArenaData::GetDetailStat(stanceless.get(), 10, 0, 0, true).has_value());
  EXPECT_EQ(cArenaData::GetStatBattlePower(stanceless.get(), 10, 0, 0), 0) << "no stances: no stat part";
}

// The power table is keyed by list position, the battle-start form looks it
// up by slot; heroes the player no longer owns add nothing and go without
// skill priorities.
TEST_F(ArenaBattlePower, DecksGetTheirPowerAndTheirBattleStartForm) {
  PowerRows(R"([{"STAT_TYPE":"ATK","BATTLEPOWER_MULTIPLICATION":0,"BATTLEPOWER_SUB":-10}])");
  Hero(1, 1);
  Hero(2, 1);
  dm->ApplySlotDeck(Deck(100, {1}));
  dm->ApplySlotDeck(Deck(101, {1, 2}, 40, 7));
  dm->ApplySlotDeck(Deck(102, {77}));
  cArenaData& arena = dm->ArenaData();

  const int64_t skill = dm->GetHaveCharacterData(1)->GetSkillBattlePower();
  const auto powers = arena.ArenaBattlePower();
  ASSERT_EQ(powers.size(), 3u);
  EXPECT_EQ(powers.at(eNetDeckContentType::ARENA_1), 10 + skill);
  EXPECT_EQ(powers.at(eNetDeckContentType::ARENA_2), 2 * (10 + skill));
  EXPECT_EQ(powers.at(eNetDeckContentType::ARENA_3), 0) << "a deck of heroes not owned keeps its entry";

  const auto decks = arena.DeckDataToRedisInfo();
  ASSERT_EQ(decks.size(), 3u);
  EXPECT_EQ(decks[0]->Slot, 100);
  EXPECT_EQ(decks[0]->BattlePower, powers.at(eNetDeckContentType::ARENA_1));
  EXPECT_EQ(decks[1]->BattlePower, powers.at(eNetDeckContentType::ARENA_2));
  EXPECT_EQ(decks[1]->PetIndex, 40);
  EXPECT_EQ(decks[1]->FormationIndex, 7);
  EXPECT_EQ(decks[1]->LeaderSlot, 0);
  ASSERT_EQ(decks[1]->CharInfo.size(), 2u);
  EXPECT_EQ(decks[1]->CharInfo[1]->CharUid, 2u);
  EXPECT_EQ(decks[1]->CharInfo[1]->SkillStance, 10);
  // The owned hero's current stance (10) has skills 501 and 502.
  const auto& priorities = decks[1]->CharInfo[0]->SkillPriorityInfoList;
  ASSERT_FALSE(priorities.IsNull());
  ASSERT_EQ(priorities.size(), 2u);
  EXPECT_EQ(priorities[0]->SkillIdx, 501);
  EXPECT_EQ(priorities[1]->SkillIdx, 502);
  EXPECT_EQ(decks[2]->BattlePower, 0);
  ASSERT_EQ(decks[2]->CharInfo.size(), 1u) << "a hero not owned is still sent";
  EXPECT_TRUE(decks[2]->CharInfo[0]->SkillPriorityInfoList.IsNull());
}

}  // namespace
