// The attacker and victim option values of a hero's equipment: minor and
// enchant entries fold in by the ability family rule; main abilities do not.
#include "HeroFixture.h"
#include "state/LocalSkillCaster.h"

using namespace VORN;
using namespace statetest;
using A = eNetAbilityType;

namespace {

// An _IN type adds to the matching member and a _DE type subtracts from it. The _RATE variants do
// the same on the separate _RATE member, scaled by 0.01.
TEST(AbilityFolding, EachFamilyMemberFoldsIntoItsValueOrRate) {
  sAttackerValue a;
  LocalSkillCaster::AddAttackerAbilityValue(a, A::ATK_IN, 10);
  LocalSkillCaster::AddAttackerAbilityValue(a, A::ATK_DE, 4);
  LocalSkillCaster::AddAttackerAbilityValue(a, A::ATK_IN_RATE, 50);
  LocalSkillCaster::AddAttackerAbilityValue(a, A::ATK_DE_RATE, 20);
  LocalSkillCaster::AddAttackerAbilityValue(a, A::CC_HIT_PROB_IN, 3);
  LocalSkillCaster::AddAttackerAbilityValue(a, A::DEF_IN, 99);  // a victim family
  // 10 from ATK_IN less 4 from ATK_DE. The rate entries must not leak into this sum.
  EXPECT_EQ(a.ATK, 6.0f);
  // Comes to about 0.3, but it is spelled out as float arithmetic because EXPECT_EQ compares
  // exactly and a literal 0.3f could differ in the last bit.
  EXPECT_EQ(a.ATK_RATE, 50 * 0.01f + 20 * -0.01f);
  EXPECT_EQ(a.CC_HIT, 3.0f);
  sVictimValue v;
  LocalSkillCaster::AddVictimAbilityValue(v, A::CC_RES_PROB_DE_RATE, 10);
  LocalSkillCaster::AddVictimAbilityValue(v, A::FIRE_DEF_IN, 7);  // no victim member
  LocalSkillCaster::AddVictimAbilityValue(v, A::BLK_IN, 2);
  EXPECT_EQ(v.CC_RES_RATE, 10 * -0.01f);
  EXPECT_EQ(v.FIRE_DEF, 0.0f);
  EXPECT_EQ(v.BLK, 2.0f);
}

class EquipOptions : public HeroTest {};

TEST_F(EquipOptions, MinorAndEnchantEntriesAddUnderTheirOwnTypes) {
  auto sword = Item(1, 1001);  // main ability ATK_IN 40: not counted
  auto ability = [](A type, int64_t value) {
    auto a = std::make_shared<NP::sNetItemAbilityT>();
    a->Type = type;
    a->Value = value;
    return a;
  };
  sword->MinorAbility = std::vector<std::shared_ptr<NP::sNetItemAbilityT>>{ability(A::HIT_IN, 5)};
  sword->EnchantAbility = std::vector<std::shared_ptr<NP::sNetItemAbilityT>>{ability(A::ATK_IN, 7),
                                                                            ability(A::EVA_IN, 3)};
  const auto hero = Hero(1, 5, {sword});
  // ATK must be 7, the enchant entry alone; 47 would mean the main ability was folded in too.
  const auto a = hero->GetEquipItemAttackerOptionValue();
  EXPECT_EQ(a.HIT, 5.0f);
  EXPECT_EQ(a.ATK, 7.0f);
  // The same enchant list feeds both sides, and the type decides which: ATK_IN 7 went to the
  // attacker values, EVA_IN 3 lands here.
  const auto v = hero->GetEquipItemVictimOptionValue();
  EXPECT_EQ(v.EVA, 3.0f);
  EXPECT_EQ(v.DEF, 0.0f);
}

}  // namespace
