// The small account models and the root's map and tutorial rules: the flag
// set of the collection book, ability presets and formations, the current
// map with its area tests, and the story tutorials a trigger starts.
#include "HeroFixture.h"
#include "messages/c2wb/Player_records.h"
#include "messages/common/ContentRecords_records.h"
#include "state/cIntFlag.h"
#include "tables/gen/cFamilyAbilityLevelTable.h"
#include "tables/gen/cFamilyAbilityTable.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMapBasicTable.h"
#include "tables/gen/cQuestBasicTable.h"

using namespace VORN;
using namespace statetest;
using T = Types::eTutorialSaveType;

namespace {

TEST(IntFlag, IndexOperationsKeepToTheCountAndOneBeyond) {
  // The count is capped at 30. With the one extra index allowed beyond the count, the highest bit
  // is then 30, just below the sign bit of an int32_t.
  EXPECT_EQ(cIntFlag(40).TotalCnt(), 30);
  cIntFlag f(8);
  f.AddSet(8);  // the index equal to the count is in range
  EXPECT_TRUE(f.HasFlag(8));
  // The extra bit 8 does not count towards completeness; bits 0 to 7 have to be set for that.
  EXPECT_FALSE(f.IsAllFlag());
  for (int i = 0; i < 8; ++i) f.AddSet(i);
  EXPECT_TRUE(f.IsAllFlag());
  // Bits 0 to 8 are set here, which makes 511. Index 9 is past the extra one and -1 is below the
  // range, so both calls leave the value alone.
  const int32_t before = f.Data();
  f.AddSet(9);
  f.AddSet(-1);
  EXPECT_EQ(f.Data(), before);
  EXPECT_FALSE(f.HasFlag(-1));
  // With a count of zero there is no bit left to be set, so the set counts as full from the start.
  EXPECT_TRUE(cIntFlag(0).IsAllFlag());

  cIntFlag g(30);
  g.AddSet(0);
  g.AddSet(1);
  // Set replaces the whole value where AddSet adds to it: bits 0 and 1 are dropped and bit 3 alone
  // leaves 8.
  g.Set(3);
  EXPECT_EQ(g.Data(), 8);
  g.AddSet(30);
  EXPECT_TRUE(g.HasFlag(cIntFlag::eFlagType::Idx_30));
  // The overload taking eFlagType treats its argument as a mask, here 9. It clears nothing unless
  // the whole mask is set, so bit 3 survives too.
  g.SubSet(static_cast<cIntFlag::eFlagType>(8 | 1));  // bit 0 is not set: nothing
  EXPECT_EQ(g.Data(), 8 | (1 << 30));
  g.SubSet(static_cast<cIntFlag::eFlagType>(8));
  // A plain int is an index, not a mask: this clears bit 30, not the bits that make up the number
  // 30.
  g.SubSet(30);
  EXPECT_EQ(g.Data(), 0);
}

class Family : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    // Abilities 1 and 2 share skill ability 2 and so one ability type; ability 3 names skill
    // ability 99. The level rows are worth 2.5 for ability 1 at level 1, 4 for ability 2 at level
    // 3, and 9 for ability 3 at level 1, which must never show up in a sum.
    Rows(TM::familyAbilityTable(), R"([{"FAMILY_ABILITY_INDEX":1,"SKILL_ABILITY_INDEX":2},
      {"FAMILY_ABILITY_INDEX":2,"SKILL_ABILITY_INDEX":2},{"FAMILY_ABILITY_INDEX":3,"SKILL_ABILITY_INDEX":99}])");
    Rows(TM::familyAbilityLevelTable(), R"([{"FAMILY_ABILITY_INDEX":1,"FAMILY_ABILITY_LEVEL":1,"ABILITY_TYPE_VALUE":2.5},
      {"FAMILY_ABILITY_INDEX":2,"FAMILY_ABILITY_LEVEL":3,"ABILITY_TYPE_VALUE":4},
      {"FAMILY_ABILITY_INDEX":3,"FAMILY_ABILITY_LEVEL":1,"ABILITY_TYPE_VALUE":9}])");
  }
  // Takes pairs of ability index and level and fills the attack list alone. The other two lists
  // stay as the record's constructor leaves them, which lets a test check that storing the preset
  // fills them in.
  static std::shared_ptr<NP::sNetFamilyAbilityPresetInfoT> Preset(int16_t num,
                                                                   std::vector<std::pair<int64_t, int16_t>> attack) {
    auto p = std::make_shared<NP::sNetFamilyAbilityPresetInfoT>();
    p->PresetNum = num;
    std::vector<std::shared_ptr<NP::sNetFamilyAbilityInfoT>> list;
    for (auto [idx, lv] : attack) {
      auto e = std::make_shared<NP::sNetFamilyAbilityInfoT>();
      e->FamilyAbilityIdx = idx;
      e->Level = lv;
      list.push_back(e);
    }
    p->AttackList = list;
    return p;
  }
  // Reads the summed ATK_IN value. A type without an entry reads as 0.
  float Atk() {
    float v = 0;
    dm->FamilyData().totalAbilityStat.TryGetValue(static_cast<int32_t>(eNetAbilityType::ATK_IN), v);
    return v;
  }
};

TEST_F(Family, APresetIsNamedFilledAndSummedByAbilityType) {
  auto& f = dm->FamilyData();
  // Entries naming a missing level row or skill ability add nothing; equal
  // types add up.
  f.SetFamilyAbilityInfo(Preset(3, {{1, 1}, {2, 3}, {2, 9}, {3, 1}}));
  const auto& stored = f.abilityPresetInfos.At(3);
  // The name is built from the preset number padded to two digits, so 3 gives "03".
  EXPECT_EQ(*stored->PresetName, "UI_FAMILY_ABILITY_PRESET_03");
  EXPECT_FALSE(stored->DefenseList.IsNull());
  EXPECT_TRUE(f.totalAbilityStat.Count() == 0);  // stored, not yet active
  dm->SetFamilyAbilityPresetNum(3);
  // Entry {1, 1} gives 2.5 and {2, 3} gives 4. Entry {2, 9} has no level row, and counting {3, 1}
  // would have added 9.
  EXPECT_EQ(Atk(), 6.5f);
  // Both counted entries have the same type, so they share one key in the totals.
  EXPECT_EQ(f.totalAbilityStat.Count(), 1);
}

// The attack, defence and utility lists of the preset in use all add in.
TEST_F(Family, EachOfThePresetsThreeListsAddsIn) {
  auto& f = dm->FamilyData();
  auto preset = Preset(4, {{1, 1}});
  auto entry = [](int64_t idx, int16_t lv) {
    auto e = std::make_shared<NP::sNetFamilyAbilityInfoT>();
    e->FamilyAbilityIdx = idx;
    e->Level = lv;
    return e;
  };
  preset->DefenseList = std::vector<std::shared_ptr<NP::sNetFamilyAbilityInfoT>>{entry(2, 3)};
  preset->UtilityList = std::vector<std::shared_ptr<NP::sNetFamilyAbilityInfoT>>{entry(1, 1)};
  f.SetFamilyAbilityInfo(preset);
  dm->SetFamilyAbilityPresetNum(4);
  // The same ability in two lists counts twice. These values are exact in binary, so the sum can
  // be compared without a tolerance.
  EXPECT_EQ(Atk(), 2.5f + 4.0f + 2.5f);
}

TEST_F(Family, ThePresetNumberRecomputesOnlyWhenItChanges) {
  auto& f = dm->FamilyData();
  f.SetFamilyAbilityInfo(Preset(2, {{1, 1}}));
  dm->SetFamilyAbilityPresetNum(2);
  EXPECT_EQ(Atk(), 2.5f);
  // Replaces the stored preset without touching the totals. Choosing number 2 again is no change,
  // so the sum stays at the old 2.5.
  f.SetFamilyAbilityInfo(Preset(2, {{2, 3}}));
  dm->SetFamilyAbilityPresetNum(2);
  EXPECT_EQ(Atk(), 2.5f);
  // This path does recompute for the preset in use, so the new entry's 4 replaces the 2.5 at once.
  f.UpdateAbilityPresetInfo(Preset(2, {{2, 3}}));
  EXPECT_EQ(Atk(), 4.0f);
  dm->SetFamilyAbilityPresetNum(5);  // no such preset
  // Choosing a number without a preset empties the totals, so nothing of the previous preset
  // lingers.
  EXPECT_EQ(f.totalAbilityStat.Count(), 0);
}

TEST_F(Family, AFormationNeverReceivedIsAtLevelOne) {
  auto info = std::make_shared<NP::sNetFormationInfoT>();
  info->FormationIdx = 4;
  info->FormationLevel = 3;
  dm->FormationData().FormationInfos().Add(4, info);
  EXPECT_EQ(dm->FormationData().CurFormationLevel(4), 3);
  EXPECT_EQ(dm->FormationData().CurFormationLevel(5), 1);
}

class Map : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    // The hero lists are texts to be parsed: "[2,5]" in brackets, "[]" for a map without entry
    // ability, and " 3, x,,4 " with blanks, a letter and an empty piece.
    Rows(TM::mapBasicTable(), R"([
      {"MAP_INDEX":1,"AREA_TYPE":"ZONE_CITY","SECTOR_SIZE":30,"ENTRY_ABILITY_HERO":"[2,5]","ENTRY_ABILITY_TYPE":"ATK_IN",
       "ENTRY_ABILITY_TYPE_VALUE":7},
      {"MAP_INDEX":2,"AREA_TYPE":"ZONE_FIELD","SECTOR_SIZE":40,"ENTRY_ABILITY_HERO":"[]"},
      {"MAP_INDEX":3,"AREA_TYPE":"INSTANCE_PVE","SECTOR_SIZE":50,"ENTRY_ABILITY_HERO":" 3, x,,4 "}])");
  }
  // A record made by hand with just an index and an area type, for maps that have no row in the
  // table.
  static tbl::cMapBasicTable_Record Map_(int64_t index, eNetAreaType area) {
    tbl::cMapBasicTable_Record r;
    r.MAP_INDEX = index;
    r.AREA_TYPE = area;
    return r;
  }
  // Needs a row for the index, because the lookup result is dereferenced unchecked.
  void Enter(int64_t index) { dm->UpdateMapInfos(*detail::Row(TM::mapBasicTable(), index)); }
};

TEST_F(Map, EnteringMapsSetsTheDerivedFieldsAndAutomaticHunting) {
  std::vector<std::pair<int64_t, int32_t>> seen;  // index, sector size as the subscriber sees it
  // Subscribing calls the handler at once with the current value, which accounts for the first
  // pair {0, 0} in the expected list.
  subs.push_back(dm->curMapIndexEvent().Subscribe(
      [&](const int64_t& v) { seen.emplace_back(v, dm->CurMapSectorSize()); }));
  dm->UserAutoHunting().SetValue(true);
  Enter(2);
  EXPECT_EQ(dm->preMapIndex(), 0);  // the first map after start
  EXPECT_TRUE(dm->IsCurZoneField());
  EXPECT_FALSE(dm->HasCurMapEntryAbility());
  // A field map leaves automatic hunting on; entering the city next switches it off.
  EXPECT_TRUE(dm->UserAutoHunting().Value());
  Enter(1);
  EXPECT_EQ(dm->preMapIndex(), 2);
  EXPECT_EQ(dm->LastCityMapIndex(), 1);
  EXPECT_FALSE(dm->UserAutoHunting().Value());
  ASSERT_TRUE(dm->HasCurMapEntryAbility());
  EXPECT_EQ(*dm->CurMapEntryAbility()._jobIndexs, (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(dm->CurMapSectorSize(), 30);
  // Subscribers see the new index with the old sector size.
  EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int32_t>>{{0, 0}, {2, 0}, {1, 40}}));
  // Switched on again on purpose: if entering map 1 a second time ran the city rule, this would go
  // back to false.
  dm->UserAutoHunting().SetValue(true);
  Enter(1);  // the current map again: nothing changes
  EXPECT_TRUE(dm->UserAutoHunting().Value());
  Enter(3);  // an entry that is no number is left out
  EXPECT_EQ(*dm->CurMapEntryAbility()._jobIndexs, (std::vector<int32_t>{3, 4}));
  dm->UpdateMapInfos(Map_(77, eNetAreaType::INSTANCE_GVG));  // no row
  // Without a table row the sector size falls back to 10, and the entry ability of map 3 is
  // dropped rather than carried over.
  EXPECT_EQ(dm->CurMapSectorSize(), 10);
  EXPECT_FALSE(dm->HasCurMapEntryAbility());
}

TEST_F(Map, TheInstanceTestCoversArenaDungeonAndGuildBattle) {
  const std::pair<eNetAreaType, bool> cases[] = {
      {eNetAreaType::ZONE_CITY, false},    {eNetAreaType::ZONE_FIELD, false},  {eNetAreaType::ZONE_LIMIT, false},
      {eNetAreaType::INSTANCE_PVP, true},  {eNetAreaType::INSTANCE_PVE, true}, {eNetAreaType::INSTANCE_GVG, true}};
  // Each case gets a new index, since an update naming the current map is ignored and the area
  // would not change.
  int64_t index = 100;
  for (auto [area, instance] : cases) {
    dm->UpdateMapInfos(Map_(++index, area));
    EXPECT_EQ(dm->IsCurInstanceMap(), instance) << static_cast<int>(area);
  }
  // Relies on INSTANCE_GVG being the last case of the loop.
  EXPECT_TRUE(dm->IsCurZoneGvg());
}

class Tutorial : public HeroTest {};

TEST_F(Tutorial, StoryTutorialsQueueOnceAndTestTheirQuest) {
  // This table belongs to the table manager, not to the test, so it is emptied first to start from
  // no required quests.
  auto& quests = TM::turorialRequiredPlayingQuestIndexes();
  quests.Clear();
  // The quest rows have to be loaded before InitializeQuestDatas, and before any quest state is
  // updated below.
  Rows(TM::questBasicTable(), R"([{"QUEST_INDEX":0},{"QUEST_INDEX":300}])");
  dm->QuestDatas().InitializeQuestDatas();
  // START_4TH without a required quest opens; START_5TH without one asks for quest 0.
  dm->OpenTutorial(eTutorialStateType::START_4TH);
  dm->OpenTutorial(eTutorialStateType::START_4TH);
  dm->OpenTutorial(eTutorialStateType::START_5TH);
  // The repeated START_4TH adds no second entry, and START_5TH is held back because quest 0 is not
  // being played yet.
  ASSERT_EQ(ui.effectQueue.size(), 1u);
  EXPECT_EQ(ui.effectQueue[0].first, "UITutorial_001_4thStart");
  EXPECT_EQ(ui.effectQueue[0].second, T::Start_4th);
  dm->QuestDatas().UpdateQuestState(0, cQuestData::E_QUEST_STATE::QUEST_DOING);
  dm->OpenTutorial(eTutorialStateType::START_5TH);
  EXPECT_EQ(ui.effectQueue.size(), 2u);

  // Emptying the queue lets START_4TH be queued again, since its step was never marked as done.
  ui.effectQueue.clear();
  quests.Set(5, 300);  // step Start_4th waits for quest 300
  dm->OpenTutorial(eTutorialStateType::START_4TH);
  // A completed quest does not open the tutorial either; it has to be in progress at the moment of
  // the trigger.
  dm->QuestDatas().UpdateQuestState(300, cQuestData::E_QUEST_STATE::QUEST_COMPLETE);
  dm->OpenTutorial(eTutorialStateType::START_4TH);
  EXPECT_TRUE(ui.effectQueue.empty());
  // From here the quest condition of START_4TH is met, so its refusal below comes from the open
  // tutorial alone.
  dm->QuestDatas().UpdateQuestState(300, cQuestData::E_QUEST_STATE::QUEST_DOING);
  dm->TutorialState().On(static_cast<int>(T::Start_6th));
  dm->OpenTutorial(eTutorialStateType::START_6TH);  // done
  dm->OpenTutorial(eTutorialStateType::RECURT);     // no trigger of its own
  ui.tutorialOpen = true;
  dm->OpenTutorial(eTutorialStateType::START_4TH);
  EXPECT_TRUE(ui.effectQueue.empty());
  ui.tutorialOpen = false;
  dm->OpenTutorial(eTutorialStateType::START_4TH);
  EXPECT_EQ(ui.effectQueue.size(), 1u);
}

// The result is a slot number, or -1 when no slot qualifies. A slot qualifies here when its hero
// is owned, alive and has stance 20 unlocked, and the step must not be done yet.
TEST_F(Tutorial, TheStanceTutorialTakesTheFirstEligibleSlot) {
  Hero(1, 5);
  auto second = Hero(2, 5);
  second->UnlockStance(20);
  PutInSlot(0, 1);  // stance 20 still locked
  PutInSlot(1, 9);  // not owned: logged and passed over
  PutInSlot(2, 2);
  dm->SetLeaderUid(1);
  EXPECT_EQ(dm->IsChangeStanceTutorial(), 2);
  // A hero at 0 hit points does not qualify, and no other slot is left to take its place.
  dm->UserPawnDatas()[2]->SetHp(0);
  EXPECT_EQ(dm->IsChangeStanceTutorial(), -1);
  // The hero is revived first, so that the finished step is the one reason for the next -1.
  dm->UserPawnDatas()[2]->SetHp(5);
  dm->TutorialState().On(static_cast<int>(T::ChangeStance));
  EXPECT_EQ(dm->IsChangeStanceTutorial(), -1);
}

TEST_F(Tutorial, TheRecruitTutorialPlaysOnlyInACity) {
  // Having the step set is not enough; the area type decides whether the tutorial counts as
  // playing.
  dm->TutorialState().On(static_cast<int>(T::Recruit));
  dm->SetCurMapAreaType(eNetAreaType::ZONE_FIELD);
  EXPECT_FALSE(dm->IsPlayingRecurtTutorial());
  dm->SetCurMapAreaType(eNetAreaType::ZONE_CITY);
  EXPECT_TRUE(dm->IsPlayingRecurtTutorial());
}

TEST_F(Tutorial, AStoredSaveReportsItsStepsAndAFailedOneReportsThemLater) {
  // The replies are held back instead of being answered at once, so the test decides when and how
  // each save ends.
  std::vector<std::function<void(eNetResultType)>> replies;
  dm->SetTutorialSaveSender(
      [&](std::vector<int32_t>, std::function<void(eNetResultType)> done) { replies.push_back(std::move(done)); });
  // Saves go once the family's record is in.
  VORN::NetPacket::C2WB::sNetRecv_TutorialListT record;
  record.Data = {0, 0};
  dm->RecvHttp_TutorialList(record);
  dm->SetTutorialState(T::Pet, true);
  dm->SetTutorialState(T::Pet, true);  // unchanged: nothing sent
  ASSERT_EQ(replies.size(), 1u);
  // The failed save reports nothing, but its step is remembered. The next successful save then
  // reports Pet first and Arena after it.
  replies[0](eNetResultType::FAIL);
  EXPECT_TRUE(analytics.completed.empty());
  dm->SetTutorialState(T::Arena, true);
  ASSERT_EQ(replies.size(), 2u);
  replies[1](eNetResultType::SUCCESS);
  EXPECT_EQ(analytics.completed, (std::vector<T>{T::Pet, T::Arena}));
}

}  // namespace
