// An own party slot's current stats with its buffs, its maxima after a stat
// change, and the pet, guild and peerage passives it carries.
#include "HeroFixture.h"
#include "LoopbackFixture.h"
#include "messages/c2s/FieldUpdate_records.h"
#include "messages/c2s/Skill_records.h"
#include "messages/common/Records_records.h"
#include "shell/CooltimeManager.h"
#include "state/cSkillData.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cPeerageTable.h"

using namespace VORN;
using namespace statetest;
using S = eCharacterStatType;

namespace {

// Fixture for what a party slot works out for the hero bound to it. The slot holds a hero uid and
// a stance index; the hero's GetStat for that stance gives the plain numbers, the slot's active
// buffs are added on top, and pet, guild and peerage give passive entries. Tests put a hero into
// dm, bind a slot to it, change one source and read the slot again.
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
    // The hero is bound before the stance is set, because SetupStanceIndex works through the bound
    // hero: it also makes the stance the hero's current one.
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
  // The keys come in the dictionary's own order, unsorted, so a comparison with a list also fixes
  // the order of the entries.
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
  // A missing hero or stance row also gives 0, so a plain value of 0 would let the equalities
  // below pass without proving anything.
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
  // The slot is still bound and had stance 10 before, so the zero comes from the missing row
  // alone: stats follow the new index and do not fall back to the last good stance.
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
  // Both values start above the hero's maximum: with a maximum of 1000 the slot would hold 1400 of
  // 1500, and the refresh must bring both to 1000.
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
  // Keys rise by 10 for each skill place of a source and by 1 for each further ability of the same
  // skill. The pet starts at -7090: place one (910, two abilities) takes -7090 and -7089, place
  // two (900, one ability) takes -7080. The guild's 910 stands in place two, which gives -7180 and
  // -7179. The starting points differ by source, so the same skill from pet and guild does not
  // overwrite itself.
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
  // The guild level is still 3 here, so the uid of 0 is what ends the guild passives. Index 0
  // means no pet is equipped.
  dm->PetData().SetEquipPetIndex(0);
  slot->RefreshPassive();
  EXPECT_TRUE(Keys(*slot, eBuffPassiveType::PET).empty());
  EXPECT_TRUE(Keys(*slot, eBuffPassiveType::GUILD).empty());
  EXPECT_EQ(Keys(*slot, eBuffPassiveType::PEERAGE).size(), 1u);
}

}  // namespace

namespace {

// Stance 40 binds 511, 512 and 513 (its second skill index is 0).
class OwnPawnSkills : public OwnPawnStats {
 public:
  // Loads a stance with three skills, makes hero 7 own them at level 1, and puts a slot with pawn
  // id 1000 on it. The stance is set last, since that step needs the rows and the bound hero.
  void SetUp() override {
    OwnPawnStats::SetUp();
    Rows(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":40,"STANCE_USE_TYPE":"VIEW","ATTACK_RANGE":2.5,"SKILL_INDEX_01":511,"SKILL_INDEX_03":512,
       "SKILL_INDEX_04":513}])");
    Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":511},{"SKILL_INDEX":512},{"SKILL_INDEX":513}])");
    Rows(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":511,"SKILL_LEVEL_INDEX":1,"SPEND_SP":10,"SKILL_USE_DISTANCE":6.0},
      {"SKILL_INDEX":512,"SKILL_LEVEL_INDEX":1,"SPEND_SP":10,"SKILL_USE_DISTANCE":1.0},
      {"SKILL_INDEX":513,"SKILL_LEVEL_INDEX":1,"SPEND_SP":10}])");
    NP::sNetCharacterBaseInfoT r;
    r.Uid = 7;
    r.Idx = 100;
    r.Level = 5;
    r.BestLevel = 5;
    for (const int64_t idx : {511, 512, 513}) {
      auto s = std::make_shared<NP::sNetSkillBaseT>();
      s->Idx = idx;
      s->Level = 1;
      r.ActiveSkillList.push_back(s);
    }
    cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), r);
    slot = std::make_shared<cUserPawnData>();
    slot->SetBindingCharacter(7);
    slot->SetPawnId(1000);
    slot->SetSp(10);
    dm->SetUserPawnData(0, slot);
    slot->SetupStanceIndex(40);
  }
  // Hands out the hero's own skill object, not a copy: what a test sets on it is what the slot
  // sees when it picks a skill.
  std::shared_ptr<cSkillData> Skill(int64_t idx) { return dm->GetHaveCharacterData(7)->GetSkillData(idx); }
  std::shared_ptr<cUserPawnData> slot;
};

TEST_F(OwnPawnSkills, TheStanceBindsItsSkillsAndTheLongestReach) {
  // The zero second index is left out and the rest close up, so a position in this list is not the
  // column number of the stance row.
  EXPECT_EQ(slot->CurStanceBindingSkillIndexs(), (std::vector<int64_t>{511, 512, 513}));
  EXPECT_EQ(slot->MaxAttackRange(), 6.0f);
  EXPECT_EQ(dm->GetHaveCharacterData(7)->CurStanceIndex(), 40);
  EXPECT_EQ(slot->GetLevel(), 5);
  slot->ForceReservationSkill(511);
  slot->SetupStanceIndex(99);  // no row: the reservation goes, the binding stays
  EXPECT_FALSE(slot->HasReservationUseSkill());
  EXPECT_EQ(slot->CurStanceBindingSkillIndexs().size(), 3u);

  slot->SetChangeStanceIndexReservation(20);
  EXPECT_TRUE(slot->HasReservationStanceChange());
  // Reading the reserved stance also clears it: 20 the first time, 0 after that. A caller has to
  // keep the value it gets.
  EXPECT_EQ(slot->GetChangeReservationStanceIndex(), 20);
  EXPECT_EQ(slot->GetChangeReservationStanceIndex(), 0);
}

TEST_F(OwnPawnSkills, AReservationNeedsNoCooldownAndEnoughSpWhileUseNeedsMore) {
  using R = cUserPawnData::eSkillReservationResult;
  EXPECT_EQ(slot->SetReservationSkill(511, 1), R::Success);  // SP equal to the spend is enough here
  std::shared_ptr<cSkillData> next;
  EXPECT_FALSE(slot->TryGetAvailableSkill(next));  // but not for the use
  // One SP short of the cost of 10. The refusal leaves the earlier reservation of 511 in place, as
  // the next pick shows.
  slot->SetSp(9);
  EXPECT_EQ(slot->SetReservationSkill(512, 1), R::LackSp);
  slot->SetSp(50);
  // Auto-hunting is off in this test, so the pick comes from the reservation, and picking does not
  // use the reservation up.
  EXPECT_TRUE(slot->TryGetAvailableSkill(next));
  EXPECT_EQ(next->TableIndex(), 511);
  slot->RemoveReservationSkill(512);  // another skill: kept
  EXPECT_TRUE(slot->HasReservationUseSkill());
  slot->RemoveReservationSkill(511);
  EXPECT_FALSE(slot->HasReservationUseSkill());
  // The key is the hero uid and the skill index, so a cool-down belongs to one hero's skill. SP is
  // 50 by now, which leaves the cool-down as the reason to refuse.
  CooltimeManager::StartCooltime(eCooltimeType::USE_SKILL, "7_513", 30.0f);
  EXPECT_EQ(slot->SetReservationSkill(513, 1), R::HasCooltime);
  // The manager is static and would carry the cool-down into later tests of the same process.
  CooltimeManager::RemoveCooltime(eCooltimeType::USE_SKILL, "7_513");
}

class OwnPawnSkillsLoopback : public Loopback<OwnPawnSkills> {
 public:
  // The pid must be the one that belongs to R. Sending returns before the client has handled the
  // packet, so each push is followed by a PumpUntil on the state it should change.
  template <class R>
  void Push(NP::C2S::eNetRecvPID pid, const R& record) {
    server.Send(static_cast<uint16_t>(pid), NP::EncodeToVector(record));
  }
};

TEST_F(OwnPawnSkillsLoopback, AStoppedOrRefusedCastLetsTheHeroGoOnToItsOtherSkills) {
  ASSERT_TRUE(ConnectGame());
  slot->SetSp(50);
  dm->UserAutoHunting().SetValue(true);
  Skill(512)->SetSkillAutoUse(true);
  using R = cUserPawnData::eSkillReservationResult;
  const struct {
    const char* name;
    eNetResultType result;
    int64_t value;
  } cases[] = {
      {"refused for its cool-down", eNetResultType::SKILL_COOLTIME, 3000},
      {"refused", eNetResultType::FAIL, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A cool-down left on 511 by the case before would make the reservation end in HasCooltime
    // instead of Success.
    CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
    ASSERT_EQ(slot->SetReservationSkill(511, 1), R::Success);  // the player's tap
    NP::C2S::sNetRecv_NtfyCastingSkillStopT stop;
    stop.CastActorId = 1000;
    stop.SkillIdx = 511;
    stop.Result = c.result;
    stop.ResultValue = c.value;
    Push(NP::C2S::eNetRecvPID::NtfyCastingSkillStop, stop);
    ASSERT_TRUE(nettest::PumpUntil([&] { return !slot->HasReservationUseSkill(); }));
    std::shared_ptr<cSkillData> next;
    ASSERT_TRUE(slot->TryGetAvailableSkill(next));
    EXPECT_EQ(next->TableIndex(), 512);
  }

  // The cast that starts takes the reservation too.
  CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
  ASSERT_EQ(slot->SetReservationSkill(511, 1), R::Success);
  NP::C2S::sNetRecv_NtfyCastingSkillT cast;
  cast.CastingSkillInfo = std::make_shared<NP::sNetCastingSkillInfoT>();
  cast.CastingSkillInfo->CastActorId = 1000;
  // Uid and table index match hero 7; a cast under an own pawn id that names another hero is
  // refused.
  cast.CastingSkillInfo->CharUid = 7;
  cast.CastingSkillInfo->TableIdx = 100;
  cast.CastingSkillInfo->SkillIdx = 511;
  cast.CastingSkillInfo->SkillLevel = 1;
  cast.CastingSkillInfo->Sp = 40;
  cast.CastingSkillInfo->MaxSp = 50;
  Push(NP::C2S::eNetRecvPID::NtfyCastingSkill, cast);
  // SP falling from 50 to 40 is the sign that the cast notice was applied; the reservation can be
  // judged after that.
  ASSERT_TRUE(nettest::PumpUntil([&] { return slot->Sp() == 40; }));
  EXPECT_FALSE(slot->HasReservationUseSkill());
}

TEST_F(OwnPawnSkillsLoopback, TheCastNoticesCooldownCountsTheHerosBuffsAsItsPawnDoes) {
  // Rows replaces a table as a whole, so the unchanged skills are listed again. COOL_TIME is in
  // milliseconds.
  Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":511,"COOL_TIME":10000},{"SKILL_INDEX":512},{"SKILL_INDEX":513}])");
  Rows(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"CRI_IN"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"ATK_IN"},
      {"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE":"DEF_IN"},
      {"SKILL_ABILITY_INDEX":4,"ABILITY_TYPE":"COOL_TIME_IN"}])");
  ASSERT_TRUE(ConnectGame());
  CooltimeManager::RemoveAllCooltime(eCooltimeType::USE_SKILL);
  // A buff that shortens the hero's cool-downs: COOL_TIME_IN 2000 over the
  // constant 100 is a rate of 0.2, so the skill's 10 s become 8.
  NP::C2S::sNetRecv_NtfyUpdateBuffT buffed;
  buffed.Info = std::make_shared<NP::sNetUpdateBuffInfoT>();
  buffed.Info->ActorId = 1000;
  auto buff = std::make_shared<NP::sNetBuffInfoT>();
  buff->BuffId = 31;
  buff->AbliltyIdx = 4;
  buff->Value = 2000.0f;
  buff->RemainTime = 600000;
  buffed.Info->BuffInfoList.push_back(buff);
  Push(NP::C2S::eNetRecvPID::NtfyUpdateBuff, buffed);
  // The buff must be on the slot before the cast is sent, because the cool-down started by the
  // cast notice counts the buffs held then.
  ASSERT_TRUE(nettest::PumpUntil([&] { return slot->BuffDataDic().Count() == 1; }));

  NP::C2S::sNetRecv_NtfyCastingSkillT cast;
  cast.CastingSkillInfo = std::make_shared<NP::sNetCastingSkillInfoT>();
  cast.CastingSkillInfo->CastActorId = 1000;
  cast.CastingSkillInfo->CharUid = 7;
  cast.CastingSkillInfo->TableIdx = 100;
  cast.CastingSkillInfo->SkillIdx = 511;
  cast.CastingSkillInfo->SkillLevel = 1;
  cast.CastingSkillInfo->Sp = 40;
  cast.CastingSkillInfo->MaxSp = 50;
  Push(NP::C2S::eNetRecvPID::NtfyCastingSkill, cast);
  ASSERT_TRUE(nettest::PumpUntil([&] { return slot->Sp() == 40; }));
  // The tolerance covers the time that passes between the notice and this read.
  EXPECT_NEAR(CooltimeManager::GetRemainTime(eCooltimeType::USE_SKILL, std::string("7_511")), 8.0f, 0.01f);
}

TEST_F(OwnPawnSkills, AutoHuntingPicksTheFirstOrderThenTheLeastUsed) {
  slot->SetSp(50);
  std::shared_ptr<cSkillData> next;
  EXPECT_FALSE(slot->TryGetAvailableSkill(next));  // auto-hunting off
  dm->UserAutoHunting().SetValue(true);
  // The rules would pick differently on their own: use count alone gives 511, list order among the
  // First skills gives 512. Order first and then the lower count, 2 against 5, gives 513.
  const struct {
    int64_t idx;
    eSkillOrderType order;
    int32_t uses;
  } skills[] = {{511, eSkillOrderType::Second, 0}, {512, eSkillOrderType::First, 5}, {513, eSkillOrderType::First, 2}};
  for (const auto& s : skills) {
    auto d = Skill(s.idx);
    d->SetSkillAutoUse(true);
    d->SetSkillOrderType(s.order);
    d->InitSkillUseCount();
    for (int i = 0; i < s.uses; ++i) d->AddSkillUseCount();
  }
  ASSERT_TRUE(slot->TryGetAvailableSkill(next));
  EXPECT_EQ(next->TableIndex(), 513);
  // The pick itself counts as a use, 2 becoming 3, so asking twice can give two different skills.
  EXPECT_EQ(next->SkillUseCount(), 3);
  slot->SetSkillAutoUse(513, false);
  slot->SetSkillAutoUse(512, false);
  ASSERT_TRUE(slot->TryGetAvailableSkill(next));
  EXPECT_EQ(next->TableIndex(), 511);
}

}  // namespace

namespace {

TEST_F(OwnPawnStats, WornItemsOfOwnedHeroesAndOfTheSlots) {
  // Hero 8 stays without a slot, which splits the two questions: IsEquippedItemCharacters looks at
  // owned heroes, IsHasEquipInUsePawn at the heroes bound to slots.
  Hero(7, 1, {Item(600, 1001)});
  Hero(8, 1, {Item(601, 1002)});
  EXPECT_TRUE(dm->IsEquippedItemCharacters(1002));
  EXPECT_FALSE(dm->IsEquippedItemCharacters(1003));
  Slot(7);
  EXPECT_TRUE(dm->IsHasEquipInUsePawn(1001));
  EXPECT_FALSE(dm->IsHasEquipInUsePawn(1002));  // hero 8 is in no slot
}

}  // namespace
