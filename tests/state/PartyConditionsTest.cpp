// Party tests auto-battle asks: potions and food by the slots, the hot-time
// timer, the states a pawn may switch to, dead party members in sight and
// friendly skills aimed at the party.
#include "InSightFixture.h"
#include "engine/Time.h"
#include "tables/gen/cItemFunctionTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

using namespace VORN;
using namespace statetest;
using PartyItemSub = eNetItemSubType;

namespace {

constexpr uint64_t kFriend = 600;

class PartyConditions : public InSightTest {
 public:
  void SetUp() override {
    InSightTest::SetUp();
    Settings(10, 0.5f, 3);
    Rows(TableManager::itemFunctionTable(),
         R"([{"ITEM_INDEX":3001,"ITEM_FUNCTION_VALUE_01":801,"ITEM_FUNCTION_VALUE_02":1}])");
    Rows(TableManager::skillBasicTable(), R"([
      {"SKILL_INDEX":801},
      {"SKILL_INDEX":802,"SKILL_USE_TARGET_TYPE":"PARTY"},
      {"SKILL_INDEX":803,"SKILL_USE_TARGET_TYPE":"PARTY"}])");
    Rows(TableManager::skillLevelTable(), R"([
      {"SKILL_INDEX":801,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":8011},
      {"SKILL_INDEX":802,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":8021},
      {"SKILL_INDEX":803,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":8031}])");
    Rows(TableManager::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":8011,"SKILL_ABILITY_INDEX":81},
      {"SKILL_ABILITYVALUE_INDEX":8021,"SKILL_ABILITY_INDEX":82},
      {"SKILL_ABILITYVALUE_INDEX":8031,"SKILL_ABILITY_INDEX":83}])");
    Rows(TableManager::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":81,"ABILITY_TYPE":"ATK_IN"},
      {"SKILL_ABILITY_INDEX":82,"ABILITY_TYPE":"HP_HEAL"},
      {"SKILL_ABILITY_INDEX":83,"ABILITY_TYPE":"SP_HEAL"}])");
  }
  std::shared_ptr<cUserPawnData> Slot(int32_t slot, int32_t pawnId, int32_t hp, int32_t hpMax, int32_t sp = 100,
                                      int32_t spMax = 100) {
    auto d = std::make_shared<cUserPawnData>(3000 + slot, pawnId, 100, hp);
    d->SetHpMax(hpMax);
    d->SetSp(sp);
    d->SetSpMax(spMax);
    dm->SetUserPawnData(slot, d);
    return d;
  }
  static sBuffData Buff(int32_t id, int64_t abilityIdx, eNetEvnetBuffType type = eNetEvnetBuffType::NONE,
                        int64_t remainMs = 60000) {
    sBuffData b;
    b._buffId = id;
    b._abilityIdx = abilityIdx;
    b._remainTime = remainMs;
    b._eventBuffType = type;
    b._endSinceStartupSec = engine::Time::realtimeSinceStartup() + static_cast<float>(remainMs) / 1000.0f;
    return b;
  }
  void Party() {
    SetParty(dm, {{kOwnFamily, "own", {}}, {kFriend, "friend", {}}});
  }
};

TEST_F(PartyConditions, PotionsFollowTheirThresholdsAndFoodTheFirstLivingHero) {
  dm->OptionData().SetSliderOptionValue(eOptionControlAcquireSlider::AUTOBATTLE_SLIDER_USE_POTION, 50);
  const struct {
    PartyItemSub type;
    int32_t hp, sp;
    bool use;
  } potions[] = {
      {PartyItemSub::HP_POTION, 49, 100, true}, {PartyItemSub::HP_POTION, 50, 100, false}, {PartyItemSub::MIX_POTION, 49, 100, true},
      {PartyItemSub::HP_POTION, 0, 100, false},  // a dead hero takes no potion
      {PartyItemSub::SP_POTION, 100, 69, true},  {PartyItemSub::SP_POTION, 100, 70, false}, {PartyItemSub::TELEPORT_SCROLL, 1, 1, false},
  };
  for (const auto& p : potions) {
    Slot(0, 10, p.hp, 100, p.sp, 100);
    EXPECT_EQ(dm->IsAutoUseItem(p.type, 0), p.use) << static_cast<int>(p.type) << " " << p.hp << " " << p.sp;
  }

  // Food only in a fight, and only when the first living hero lacks its effect.
  Slot(0, 10, 0, 100);  // dead: skipped
  auto first = Slot(1, 11, 100, 100);
  auto second = Slot(2, 12, 100, 100);
  EXPECT_FALSE(dm->IsAutoUseItem(PartyItemSub::FOOD, 3001));
  dm->IsMyPawnsAnyFightMode().SetValue(true);
  EXPECT_TRUE(dm->IsAutoUseItem(PartyItemSub::FOOD, 3001));  // no buff at all
  EXPECT_FALSE(dm->IsAutoUseItem(PartyItemSub::FOOD, 3999));  // no function row
  first->AddBuff(Buff(1, 82), false, 0);
  EXPECT_TRUE(dm->IsAutoUseItem(PartyItemSub::BUFF, 3001));  // another effect
  first->AddBuff(Buff(2, 81), false, 0);
  EXPECT_FALSE(dm->IsAutoUseItem(PartyItemSub::FOOD, 3001));  // on the first living hero; the next one is not asked
}

TEST_F(PartyConditions, TheHotTimeTimerTakesTheLongerOfEntryAndLeaderBuff) {
  SetUtcNow(1'800'000'000);
  auto leader = Slot(0, 10, 100, 100);
  dm->SetLeaderUidProperty(leader->CharUid());
  EXPECT_EQ(dm->GetHotTimeBuffTimer(), 0);

  const auto now = runtime::DateTime::UtcNow();
  dm->MonsterTimeBuffDic.Add(5, {now.AddSeconds(-10), now.AddMilliseconds(60000)});
  EXPECT_EQ(dm->GetHotTimeBuffTimer(), 60000);
  leader->AddBuff(Buff(7, 81, eNetEvnetBuffType::HOT_TIME, 90000), false, 0);
  EXPECT_EQ(dm->GetHotTimeBuffTimer(), 90000);

  // Without an entry the leader's buff counts in whole seconds.
  dm->MonsterTimeBuffDic.Clear();
  leader->RemoveBuff(7, false);
  leader->AddBuff(Buff(8, 81, eNetEvnetBuffType::HOT_TIME, 12700), false, 0);
  EXPECT_EQ(dm->GetHotTimeBuffTimer(), 12000);
  dm->SetUserPawnData(0, std::make_shared<cUserPawnData>());  // no leader
  EXPECT_EQ(dm->GetHotTimeBuffTimer(), 0);
}

TEST_F(PartyConditions, StateChangesByStateLifeAndArea) {
  Slot(0, 10, 100, 100);
  Slot(1, 11, 0, 100);
  using P = ePawnState;
  const struct {
    int32_t pawn;
    P state;
    bool field, ok;
  } cases[] = {
      {10, P::STATE_IDLE, false, true},  {11, P::STATE_MOVE, false, false}, {10, P::STATE_BATTLE, false, false},
      {10, P::STATE_BATTLE, true, true}, {11, P::STATE_SKILL, true, false}, {11, P::STATE_DEAD, false, true},
      {10, P::STATE_PVP, true, false},   {10, P::STATE_MEZ, true, false},   {99, P::NONE, true, false},
  };
  for (const auto& c : cases) {
    dm->SetCurMapAreaType(c.field ? eNetAreaType::ZONE_FIELD : eNetAreaType::ZONE_CITY);
    EXPECT_EQ(dm->IsStateChangeable(c.pawn, c.state), c.ok) << c.pawn << " " << static_cast<int>(c.state);
  }
  std::vector<int32_t> dead;
  EXPECT_TRUE(dm->TryGetUserDeadPawnIds(dead));
  EXPECT_EQ(dead, (std::vector<int32_t>{11, 0}));  // the empty slot adds its id 0
  EXPECT_EQ(dm->GetUserArrivePawnIndex(), 3000u);
}

TEST_F(PartyConditions, DeadMembersAndFriendlySkillsReachThePartyInSight) {
  Slot(0, 10, 100, 100);
  for (const int32_t id : {70, 71, 72, 73}) {
    // One family shows each hero index once: each gets its own.
    Appear(Hero(id, id == 73 ? 601 : kFriend, id, 50));
    if (id != 70) dm->GetOtherPawnData(id, false)->SetHp(0);  // died in sight
  }
  EXPECT_TRUE(dm->FindDeadPartyPawnIds(5).empty());  // no party yet
  EXPECT_FALSE(dm->IsAnyDeadPartyPawn());
  Party();
  EXPECT_TRUE(dm->IsAnyDeadPartyPawn());
  EXPECT_EQ(dm->FindDeadPartyPawnIds(2), (std::vector<int32_t>{71, 72}));  // 73 is no member
  EXPECT_TRUE(dm->IsTeamSkillAvailable(eNetSkillUseTargetType::TEAM, 10));
  EXPECT_FALSE(dm->IsTeamSkillAvailable(eNetSkillUseTargetType::TEAM, 70));
  EXPECT_TRUE(dm->IsTeamSkillAvailable(eNetSkillUseTargetType::ALLY_ALL, 70));
  EXPECT_FALSE(dm->IsTeamSkillAvailable(eNetSkillUseTargetType::PARTY, 73));
  EXPECT_FALSE(dm->IsTeamSkillAvailable(eNetSkillUseTargetType::ENEMY, 70));

  // The own heroes are whole: an HP heal aimed at the party looks at the
  // member's hero record, which follows its pawn (50 of 1000); an SP heal
  // never looks past the own slots.
  EXPECT_FALSE(dm->HasSkillUseTarget(802, 1, true));  // the member shows no hero yet
  SetParty(dm, {{kOwnFamily, "own", {}}, {kFriend, "friend", {{70, 70, 1000}}}});
  dm->SetupNtfyPkt_UpdateHp(70, 50, 1000, 0);
  EXPECT_TRUE(dm->HasSkillUseTarget(802, 1, true));
  EXPECT_FALSE(dm->HasSkillUseTarget(803, 1, true));
  dm->PartyData().Init();
  EXPECT_FALSE(dm->HasSkillUseTarget(802, 1, true));
  EXPECT_TRUE(dm->HasSkillUseTarget(801, 1, true));  // not a support skill
}

TEST_F(PartyConditions, OwnedHeroesByCharacterIndex) {
  dm->HaveCharacterDatas().Add(9, cCharacterData::Make(9, 1, 105));
  EXPECT_TRUE(dm->HasCharacter(105));
  EXPECT_FALSE(dm->HasCharacter(106));
  EXPECT_TRUE(dm->HasCharacter(cCharacterData::Make(77, 1, 105)));
  EXPECT_FALSE(dm->HasCharacter(std::shared_ptr<cCharacterData>()));
  EXPECT_FALSE(dm->IsEquippedItemCharacters(1001));

  // The own family's pawns are the slots; another family's, its players in sight.
  Appear(Hero(80, 700, 1));
  Appear(Hero(81, 700, 2));
  EXPECT_EQ(dm->GetPawnDatas(kOwnFamily).size(), 3u);
  EXPECT_EQ(dm->GetPawnDatas(700).size(), 2u);
  EXPECT_TRUE(dm->GetPawnDatas(701).empty());
  EXPECT_FALSE(dm->IsHasEquipInUsePawn(1001));

  OwnPawn resting, fighter;
  fighter.fighting = true;
  zone.pawns = {&resting};
  dm->RefreshAnyMyPawnFightMode();
  EXPECT_FALSE(dm->IsMyPawnsAnyFightMode().Value());
  zone.pawns = {&resting, &fighter};
  dm->RefreshAnyMyPawnFightMode();
  EXPECT_TRUE(dm->IsMyPawnsAnyFightMode().Value());
  fighter.dead = true;
  dm->RefreshAnyMyPawnFightMode();
  EXPECT_FALSE(dm->IsMyPawnsAnyFightMode().Value());
}

}  // namespace
