// An own party slot's current stats with its buffs, its maxima after a stat
// change, and the pet, guild and peerage passives it carries.
#include "HeroFixture.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cPeerageTable.h"

using namespace VORN;
using namespace statetest;
using S = eCharacterStatType;

namespace {

class OwnPawnStats : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    bus->SetIsBuffItemEventObservable(true);
    Record({eEventType::BUFF_UPDATE});
  }
  // A slot bound to hero `uid` in stance 10.
  std::shared_ptr<cUserPawnData> Slot(uint64_t uid, int32_t slot = 0) {
    auto d = std::make_shared<cUserPawnData>();
    d->SetBindingCharacter(uid);
    d->SetPawnId(1000 + slot);
    d->SetupStanceIndex(10);
    dm->SetUserPawnData(slot, d);
    return d;
  }
  static sBuffData Buff(int32_t id, int64_t abilityIndex, float value) {
    sBuffData b;
    ApplyBuff(b, 0, id, 0, abilityIndex, value, 0, 60000.0f, eBuffPassiveType::NONE);
    return b;
  }
  static std::vector<int64_t> Keys(const cUserPawnData& d, eBuffPassiveType type) {
    std::vector<int64_t> keys;
    for (const auto& [k, b] : d.PassiveBuffDataDic())
      if (b._passiveType == type) keys.push_back(k);
    return keys;
  }
};

TEST_F(OwnPawnStats, CurrentStatsAddTheActiveBuffsToTheHerosRoad) {
  const auto hero = Hero(7, 3);
  const auto slot = Slot(7);
  const S request[] = {S::ATK};
  const float plain = (*hero->GetStat(10, request))[S::ATK];
  ASSERT_GT(plain, 0.0f);
  EXPECT_EQ(slot->CalculCurrentStat(S::ATK), plain);

  // An active ATK_IN buff counts; a passive entry of the same ability does not.
  slot->AddBuff(Buff(31, 2, 50.0f), false, 0);
  EXPECT_EQ(slot->CalculCurrentStat(S::ATK), plain + 50.0f);
  slot->RemoveBuff(31, false);
  EXPECT_EQ(slot->CalculCurrentStat(S::ATK), plain);

  // The speeds are the same road for one stat each.
  slot->MarkSpeedsStale();
  EXPECT_EQ(slot->TotalMoveSpeed(), slot->CalculCurrentStat(S::MSPD));
  EXPECT_EQ(slot->TotalAttackSpeed(), slot->CalculCurrentStat(S::ASPD));
}

TEST_F(OwnPawnStats, NoHeroOrNoStanceRowGivesZero) {
  Hero(7, 3);
  auto unbound = std::make_shared<cUserPawnData>();
  unbound->SetupStanceIndex(10);
  EXPECT_EQ(unbound->CalculCurrentStat(S::ATK), 0.0f);
  const auto slot = Slot(7);
  slot->SetupStanceIndex(99);  // no row
  EXPECT_EQ(slot->CalculCurrentStat(S::ATK), 0.0f);
  EXPECT_EQ(slot->TotalMoveSpeed(), 0.0f);
}

TEST_F(OwnPawnStats, RefreshUserStatusLowersEachSlotToItsHerosMaxima) {
  const auto hero = Hero(7, 1);
  const auto slot = Slot(7);
  const S request[] = {S::MHP, S::MSP};
  const auto stats = *hero->GetStat(10, request);
  const auto mhp = static_cast<int32_t>(stats[S::MHP]);
  const auto msp = static_cast<int32_t>(stats[S::MSP]);
  ASSERT_GT(mhp, 10);
  slot->SetHpMax(mhp + 500);
  slot->SetHp(mhp + 400);
  slot->SetSpMax(msp);
  slot->SetSp(1);
  dm->RefreshUserStatus();  // the two empty slots have no hero and stay as they are
  EXPECT_EQ(slot->HpMax(), mhp);
  EXPECT_EQ(slot->Hp(), mhp);  // lowered, never raised
  EXPECT_EQ(slot->Sp(), 1);
  EXPECT_EQ(dm->UserPawnDatas()[1]->HpMax(), 0);
}

TEST_F(OwnPawnStats, PassivesOfPetGuildAndPeerageUnderTheirKeys) {
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":40,"PASSIVE_SKILL_INDEX_01":910,"PASSIVE_SKILL_INDEX_02":900}])");
  Rows(TM::guildBenefitTable(), R"([{"GUILD_LEVEL_INDEX":3,
      "GUILD_FUNCTION_TYPE_01":"MEMBER_EXPANSION","GUILD_FUNCTION_VALUE_01_01":900,"GUILD_FUNCTION_VALUE_01_02":1,
      "GUILD_FUNCTION_TYPE_02":"CALL_SKILL","GUILD_FUNCTION_VALUE_02_01":910,"GUILD_FUNCTION_VALUE_02_02":1}])");
  Rows(TM::peerageTable(), R"([{"PEERAGE_TYPE":"BARON","SKILL_INDEX_01":900}])");
  Hero(7, 1);
  const auto slot = Slot(7);
  const auto stance = Keys(*slot, eBuffPassiveType::STANCE);
  ASSERT_EQ(stance, (std::vector<int64_t>{-6890}));
  events.clear();

  dm->RefreshUserPassive();
  EXPECT_TRUE(Keys(*slot, eBuffPassiveType::PET).empty());
  EXPECT_TRUE(Keys(*slot, eBuffPassiveType::GUILD).empty());
  EXPECT_EQ(events.size(), 3u);  // one buff update per slot, even with nothing to add

  dm->PetData().SetEquipPetIndex(40);
  dm->GuildData()._uid = 77;
  dm->GuildData()._level = 3;
  dm->PeerageData()._myPeerage = eNetPeerage::BARON;
  slot->RefreshPassive();
  EXPECT_EQ(Keys(*slot, eBuffPassiveType::PET), (std::vector<int64_t>{-7090, -7089, -7080}));
  EXPECT_EQ(Keys(*slot, eBuffPassiveType::GUILD), (std::vector<int64_t>{-7180, -7179}));  // slot 1 is no skill
  EXPECT_EQ(Keys(*slot, eBuffPassiveType::PEERAGE), (std::vector<int64_t>{-7290}));
  EXPECT_EQ(Keys(*slot, eBuffPassiveType::STANCE), stance);
  const auto& pet = *slot->PassiveBuffDataDic().Find(-7089);
  EXPECT_EQ(pet._skillTableIndex, 910);
  EXPECT_EQ(pet._value, 4.0f);
  EXPECT_EQ(pet._remainTime, -1);

  // Leaving the guild and unequipping the pet drop their entries on the next refresh.
  dm->GuildData()._uid = 0;
  dm->PetData().SetEquipPetIndex(0);
  slot->RefreshPassive();
  EXPECT_TRUE(Keys(*slot, eBuffPassiveType::PET).empty());
  EXPECT_TRUE(Keys(*slot, eBuffPassiveType::GUILD).empty());
  EXPECT_EQ(Keys(*slot, eBuffPassiveType::PEERAGE).size(), 1u);
}

}  // namespace
