// A hero from its server record and from the tables: level, stances,
// skills, experience, costumes, equipment look-ups, the changed-stats
// display; and the skill settings and use tests.
#include "HeroFixture.h"
#include "engine/Time.h"
#include "shell/ConfigManager.h"

using namespace VORN;
using namespace statetest;

namespace {

class HeroData : public HeroTest {
 public:
  // Builds a record by hand for uid 3 and hero index 100, including stances and levels the tables
  // do not back. All skills share one level. An empty skills list has a meaning of its own: Apply
  // then takes stances and skills from the tables.
  NP::sNetCharacterBaseInfoT Record(int16_t level, std::vector<int64_t> stances, std::vector<int64_t> skills,
                                    int16_t skillLevel = 2) {
    NP::sNetCharacterBaseInfoT r;
    r.Uid = 3;
    r.Idx = 100;
    r.Level = level;
    for (int64_t s : stances) {
      auto e = std::make_shared<NP::sNetStanceInfoT>();
      e->StanceIdx = s;
      r.StanceList.push_back(e);
    }
    for (int64_t s : skills) {
      auto e = std::make_shared<NP::sNetSkillBaseT>();
      e->Idx = s;
      e->Level = skillLevel;
      r.ActiveSkillList.push_back(e);
    }
    return r;
  }
  std::vector<int64_t> StanceIndexes(const cCharacterData& h) {
    std::vector<int64_t> out;
    // An empty slot becomes -1, so a hole in the list shows in the comparison.
    for (const auto& s : h.StanceDatas()) out.push_back(s ? s->TableIndex() : -1);
    return out;
  }
};

TEST_F(HeroData, TheServerRecordKeepsItsViewStancesInOrder) {
  auto hero = cCharacterData::New();
  // Level 0 is raised to 1. Stance 30 is a HIDE row in the fixture and drops out without leaving a
  // gap, unlike the unknown stance 99 further down, which keeps its place.
  hero->Apply(Record(0, {10, 30, 20}, {502}));
  EXPECT_EQ(hero->Level(), 1);
  EXPECT_EQ(StanceIndexes(*hero), (std::vector<int64_t>{10, 20}));
  EXPECT_EQ(hero->SkillIndexs(), std::vector<int64_t>{502});
  EXPECT_EQ(hero->GetSkillData(502)->Level(), 2);
  hero->Apply(Record(3, {10, 99, 20}, {502}));  // no such stance row: an empty slot
  EXPECT_EQ(StanceIndexes(*hero), (std::vector<int64_t>{10, -1, 20}));
}

TEST_F(HeroData, WithoutActiveSkillsTheTablesGiveStancesAndLevelOneSkills) {
  auto hero = cCharacterData::New();
  // The record names stance 10 alone, yet stance 20 appears too, because without active skills the
  // hero's table row decides. The skills of the locked stance come along: 501 and 502 belong to
  // stance 10, 503 to stance 20.
  hero->Apply(Record(5, {10}, {}));
  EXPECT_EQ(StanceIndexes(*hero), (std::vector<int64_t>{10, 20}));
  EXPECT_FALSE(hero->StanceDatas()[0]->IsLock());
  EXPECT_TRUE(hero->StanceDatas()[1]->IsLock());  // behind an item
  EXPECT_EQ(hero->SkillIndexs(), (std::vector<int64_t>{501, 502, 503}));
  for (int64_t s : {501, 502, 503}) EXPECT_EQ(hero->GetSkillData(s)->Level(), 1);
  EXPECT_FALSE(hero->IsUnlockStance(20));
  hero->UnlockStance(20);
  EXPECT_TRUE(hero->IsUnlockStance(20));
}

TEST_F(HeroData, ExperienceStopsAtTheEndOfTheTier) {
  auto hero = cCharacterData::Make(3, 2, 100);
  // The base name must be spelled out, since the Record helper of this class hides it.
  StateTest::Record({eEventType::USER_CHARACTER_UPDATE_EXP});
  // Level 3 ends the NOVICE tier at 600, so 5000 is cut to 600 and not to the 1000 of the PAGE
  // row. With false as last argument the level stays 2, whose bounds are 100 and 300.
  hero->RefreshExp(5000, 10, false);
  EXPECT_EQ(hero->Exp(), 600);
  EXPECT_EQ(hero->Level(), 2);
  EXPECT_EQ(hero->CurLvMaxExp(), 300);
  EXPECT_EQ(hero->PreLvMaxExp(), 100);
  // The same experience with true also recomputes the level: 600 belongs to level 3. Each of the
  // two refreshes raised one event.
  hero->RefreshExp(5000, 10, true);
  EXPECT_EQ(hero->Level(), 3);
  EXPECT_EQ(hero->BestLevel(), 3);
  EXPECT_EQ(events.size(), 2u);
  hero->SetBestLevel(1);
  EXPECT_EQ(hero->BestLevel(), 3);  // reading raises it to the level
}

TEST_F(HeroData, CostumesFallBackToTheHeroDefaultsAndSlotsAnswerForEmpty) {
  auto hero = cCharacterData::Make(3, 1, 100);
  EXPECT_EQ(hero->WeaponCostumeIndex(), 7001);
  // Zero means no costume is worn, so the weapon default of the hero row shows again. The back has
  // no default in that row and therefore answers 0.
  hero->SetWeaponCostumeIndex(0);
  EXPECT_EQ(hero->WeaponCostumeIndex(), 7001);
  EXPECT_EQ(hero->ClothesCostumeIndex(), 7002);
  EXPECT_EQ(hero->GetEquipType(12345), eNetEquipType::NONE);
  EXPECT_EQ(hero->GetEquipRefineCount(eNetEquipType::WEAPON), 0);
  EXPECT_EQ(hero->GetEquipItemValue(eNetAbilityType::ATK_IN, eNetAbilityType::ATK_IN_RATE), 0.0f);
  EXPECT_EQ(hero->GetEquippedItem(eNetEquipType::ARCANE), nullptr);
  EXPECT_EQ(hero->BackCostumeIndex(), 0);
}

TEST_F(HeroData, EquipmentValuesCountMainAndEnchantAbilitiesOnly) {
  auto item = Item(10, 1005);
  for (auto [type, value] : {std::pair{eNetAbilityType::ATK_IN_RATE, 10}, {eNetAbilityType::ATK_IN, 5}}) {
    auto a = std::make_shared<NP::sNetItemAbilityT>();
    a->Type = type;
    a->Value = value;
    item->EnchantAbility.push_back(a);
  }
  auto minor = std::make_shared<NP::sNetItemAbilityT>();
  minor->Type = eNetAbilityType::ATK_IN;
  minor->Value = 1000;
  // The large minor value would be plain to see in the result if it were counted by mistake.
  item->MinorAbility.push_back(minor);
  auto hero = Hero(3, 1, {item});
  // The main ability 90 and the enchanted 5 make 95, and the enchanted rate of 10 adds ten
  // percent: 95 * 1.1 = 104.5.
  EXPECT_FLOAT_EQ(hero->GetEquipItemValue(eNetAbilityType::ATK_IN, eNetAbilityType::ATK_IN_RATE), 95.0f * 1.1f);
  EXPECT_EQ(hero->GetEquipSetEffectList(7).size(), 0u);
}

TEST_F(HeroData, ChangesThatCancelOutWithAnUnchangedPowerOpenNoWindow) {
  auto hero = Hero(3, 1, {Item(10, 1005)});
  hero->GetBattlePower(0);
  // Taking off weapon 10 and putting on weapon 11 of the same index removes 90 attack and adds 90
  // again, so the collected changes sum to nothing.
  hero->UnEquipItem(eNetEquipType::WEAPON, true, false);
  // The new piece must be in the inventory before EquipItem, which names it by uid alone.
  dm->inventoryData().PutInItem([] {
    auto i = std::make_shared<cItemData>(uint64_t{11}, int64_t{1005}, int64_t{1});
    return i;
  }());
  hero->EquipItem(std::vector<uint64_t>{11}, 3, false);
  hero->ShowChangedStatusValue();
  EXPECT_TRUE(ui.opened.empty());
  EXPECT_TRUE(hero->IndicateEquipItemList().empty());
}

TEST_F(HeroData, SkillsAreUsableWithMoreSpThanTheySpendAndLockedBelowTheirLevel) {
  // Replaces the fixture's level rows: 501 now needs hero level 10 and spends 30 SP at both skill
  // levels.
  Rows(TM::skillLevelTable(), R"([{"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":10,"SPEND_SP":30},
                                   {"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":2,"REQUIRE_CHARACTER_LEVEL":10,"SPEND_SP":30}])");
  auto hero = cCharacterData::New();
  hero->Apply(Record(9, {10}, {501}, 1));
  const auto skill = hero->GetSkillData(501);
  EXPECT_TRUE(skill->IsSkillLock());
  // Open from the required level itself.
  for (auto [level, locked] : {std::pair<int32_t, bool>{9, true}, {10, false}, {11, false}}) {
    // The skill object was fetched once and still follows the hero: the lock is worked out from
    // the hero's current level when asked.
    hero->SetLevel(level);
    EXPECT_EQ(skill->IsSkillLock(), locked) << level;
  }
  // IsUseSkill judges the level passed to it, so 10 passes while the hero itself stands at 9. A
  // cost of 30 is refused with exactly 30 SP and accepted with 31.
  hero->SetLevel(9);
  EXPECT_FALSE(skill->IsUseSkill(3, 31, 9));
  EXPECT_FALSE(skill->IsUseSkill(3, 30, 10));
  EXPECT_TRUE(skill->IsUseSkill(3, 31, 10));
  // At skill level 2 the lock is open although the hero is at 9 and that level's row asks for 10.
  skill->SetupLevel(2);
  EXPECT_FALSE(skill->IsSkillLock());
  // Moving the clock first shows that the forced lock counts from the call and not from time zero.
  // It still holds after 1.9 s and is gone after 2.1 s.
  engine::Time::AdvanceRealtime(50.0);
  skill->ForceSkillLock();
  engine::Time::AdvanceRealtime(1.9);
  EXPECT_FALSE(skill->IsUseSkill(3, 31, 10));
  engine::Time::AdvanceRealtime(0.2);
  EXPECT_TRUE(skill->IsUseSkill(3, 31, 10));
}

TEST_F(HeroData, SkillSettingsLiveUnderTheHeroAndSkillKeys) {
  auto hero = cCharacterData::New();
  hero->Apply(Record(1, {10}, {502}));
  const auto skill = hero->GetSkillData(502);
  // The key joins the hero's uid 3 and the skill index, so two heroes with the same skill keep
  // separate settings.
  EXPECT_EQ(skill->GetAutoReservationConfigKey(), "SKILL_AUTO_RESERVATION_3_502");
  skill->SetSkillAutoUse(true);
  skill->SetSkillOrderType(eSkillOrderType::Third);
  // The fallback -1 tells a missing entry from a stored one; true is stored as 1.
  EXPECT_EQ(ConfigManager::GetInt(eConfigCategoryType::USER, "SKILL_AUTO_RESERVATION_3_502", -1), 1);
  hero->Apply(Record(1, {10}, {502}));  // read again from the store
  EXPECT_TRUE(hero->GetSkillData(502)->IsAutoUse());
  EXPECT_EQ(hero->GetSkillData(502)->SkillOrderType(), eSkillOrderType::Third);
  // A skill made without a hero has no uid to build a key from, so the key is empty.
  cSkillData loose(502, 1);
  EXPECT_EQ(loose.GetSkillOrderTypeKey(), "");
}

}  // namespace
