// The collection book (registration, the registrable slots that follow the
// bag, the alarm and tabs, pet steps, hero growth and monster totals) and the
// costume model with its update reply.
#include <array>

#include "HeroFixture.h"
#include "messages/c2s/Costume_records.h"
#include "state/cCollectionData.h"
#include "state/cCostumeData.h"
#include "state/NonItems.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cCostumeBasicTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cMonsterGrowTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetCollectionTable.h"

using namespace VORN;
using namespace statetest;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t k2025 = 1735689600;  // 2025-01-01 00:00:00 UTC

// Loads a small book whose item, monster and hero growth tables are linked by index. Tests drive
// the book directly and seldom go through the bag, so each rule can be seen alone.
class Book : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    // The clock is pinned to the first second of the monster collection's period, so that
    // collection counts until a test moves the time.
    SetClock(k2025);
    // Item collections 1 (attack tab, three slots) and 2 (defence tab),
    // monster collection 5 (a period in 2025).
    Rows(TM::collectionBasicTable(), R"([
      {"COLLECTION_INDEX":11,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":1,"ITEM_COLLECTION_TYPE":"ATTACK",
       "ABILITY_TYPE_01":"ATK_IN","ABILITY_VALUE_01":8,"ABILITY_TYPE_02":"HIT_IN","ABILITY_VALUE_02":2},
      {"COLLECTION_INDEX":12,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":2,"ITEM_COLLECTION_TYPE":"DEFENSE",
       "ABILITY_TYPE_01":"DEF_IN","ABILITY_VALUE_01":3},
      {"COLLECTION_INDEX":13,"COLLECTION_TYPE":"ITEM","COLLECTION_CONNECT_INDEX":3,"ITEM_COLLECTION_TYPE":"DEFENSE"},
      {"COLLECTION_INDEX":15,"COLLECTION_TYPE":"MONSTER","COLLECTION_CONNECT_INDEX":5,"GROW_INDEX":50,
       "CHECK_PERIOD":true,"PERIOD_DATE_START":"2025-01-01","PERIOD_DATE_END":"2025-01-31 23:59:59"}])");
    // Item 2001 fits two slots of collection 1, and 1001 fits its slot 2 only at refine count 2.
    // Collection 2 has a single slot whose key is also 2, so the two collections can be told apart
    // only by collection and key together.
    Rows(TM::ItemCollectionTable(), R"([
      {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":2001},
      {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":2,"ITEM_INDEX_01":1001,"ITEM_REIN_VALUE":2},
      {"ITEM_COLLECTION_INDEX":1,"ITEM_COLLECTION_KEY":3,"ITEM_INDEX_01":2001},
      {"ITEM_COLLECTION_INDEX":2,"ITEM_COLLECTION_KEY":2,"ITEM_INDEX_01":1002},
      {"ITEM_COLLECTION_INDEX":3,"ITEM_COLLECTION_KEY":1,"ITEM_INDEX_01":1003}])");
    Rows(TM::MonsterCollectionTable(), R"([
      {"MONSTER_COLLECTION_INDEX":5,"MONSTER_COLLECTION_KEY":1,"ITEM_INDEX":3001,"MONSTER_INDEX":70,"MONSTER_ITEM_VALUE":2},
      {"MONSTER_COLLECTION_INDEX":5,"MONSTER_COLLECTION_KEY":2,"ITEM_INDEX":3001,"MONSTER_INDEX":70,"MONSTER_ITEM_VALUE":3},
      {"MONSTER_COLLECTION_INDEX":5,"MONSTER_COLLECTION_KEY":3,"ITEM_INDEX":3002,"MONSTER_INDEX":71,"MONSTER_ITEM_VALUE":1}])");
    Rows(TM::MonsterGrowTable(), R"([
      {"MONSTER_GROW_INDEX":50,"MONSTER_GROW_KEY":1,"MONSTER_LEVEL_VALUE":2,"ABILITY_TYPE_01":"EVA_IN","ABILITY_VALUE_01":4},
      {"MONSTER_GROW_INDEX":50,"MONSTER_GROW_KEY":2,"MONSTER_LEVEL_VALUE":5,"ABILITY_TYPE_01":"EVA_IN","ABILITY_VALUE_01":6}])");
    // The abilities 1, 2 and 4 give a different sum for every set of records, so a total shows
    // which ones were added.
    Rows(TM::heroGrowTable(), R"([
      {"HERO_GROW_INDEX":8,"SUB_KEY":1,"GROW_TYPE":"SKILL_LEVEL","GROW_VALUE":10,"ABILITY_TYPE_01":"ATK_IN","ABILITY_VALUE_01":1},
      {"HERO_GROW_INDEX":8,"SUB_KEY":2,"GROW_TYPE":"SKILL_LEVEL","GROW_VALUE":20,"ABILITY_TYPE_01":"ATK_IN","ABILITY_VALUE_01":2},
      {"HERO_GROW_INDEX":8,"SUB_KEY":3,"GROW_TYPE":"SKILL_LEVEL","GROW_VALUE":30,"ABILITY_TYPE_01":"ATK_IN","ABILITY_VALUE_01":4}])");
    // These build the lookups from the rows loaded above and have to run after them.
    TM::SetCustomCollectionBasicTable();
    TM::SetCustomItemCollectionTable();
    TM::SetCustomMonsterCollectionTable();
    TM::SetCustomHeroGrowTable();
    TM::SetCustomMonsterGrowTable();
  }
  static void SetClock(int64_t unix) { SetUtcNow(unix); }
  cCollectionData& book() { return dm->CollectionData(); }
  // The row is dereferenced without a check, so the index must be one that SetUp loads.
  static const tbl::cCollectionBasicTable_Record& Basic(int64_t index) {
    return *detail::Row(TM::collectionBasicTable(), index);
  }
  static const tbl::cItemCollectionTable_Record& Slot(int64_t c, int64_t k) {
    return *detail::Row(TM::ItemCollectionTable(), c, k);
  }
  // An ability that is not in the totals reads as 0. Tests that need to know the totals are empty
  // look at Count instead.
  static float Of(const StatTotals& t, eNetAbilityType type) {
    float v = 0;
    t.TryGetValue(static_cast<int32_t>(type), v);
    return v;
  }
  // Makes an item without putting it in the bag. The test tells the book about it itself.
  static std::shared_ptr<cItemData> Owned(uint64_t uid, int64_t index, int64_t count = 1) {
    return std::make_shared<cItemData>(uid, index, count);
  }
  // False when the collection, the slot or the uid is missing, so a negative check does not tell
  // which of them went away.
  bool Listed(int64_t c, int32_t k, uint64_t uid) {
    const auto* e = book().ValidItemCollectionItems().Find(c);
    const auto* slot = e ? e->slotDatas.Find(k) : nullptr;
    return slot && std::find(slot->begin(), slot->end(), uid) != slot->end();
  }
};

TEST_F(Book, RegisteringTheLastSlotCompletesTheCollectionAndAddsItsAbilities) {
  book().AddRegistItemData(Basic(11), 3);
  // If the second size of 5 were taken, the three slots registered below would not complete the
  // collection.
  book().AddRegistItemData(Basic(11), 5);  // kept as first made
  book().RegistItemCollectionData(Slot(1, 1));
  book().RegistItemCollectionData(Slot(1, 3));
  // Slot key k sets bit k - 1, so keys 1 and 3 give 1 + 4. Registration need not follow the order
  // of the keys.
  EXPECT_EQ(book().ItemCollectionRegistedItems().At(1).Data(), 0b101);
  EXPECT_FALSE(book().IsCompleteItemCollection(1));
  // A partly filled collection gives nothing. Its abilities come all at once with the last slot.
  EXPECT_EQ(book().ItemTotalStat().Count(), 0);
  book().RegistItemCollectionData(Slot(1, 2));
  EXPECT_TRUE(book().IsCompleteItemCollection(1));
  EXPECT_EQ(Of(book().ItemTotalStat(), eNetAbilityType::ATK_IN), 8.0f);
  EXPECT_EQ(Of(book().ItemTotalStat(), eNetAbilityType::HIT_IN), 2.0f);
  // The registered slot no longer accepts its item.
  EXPECT_EQ(TM::itemCollectionRecords().Find(1001), nullptr);

  // A collection with no slots to fill is complete from the start, while one that was never added
  // is not.
  book().AddRegistItemData(Basic(12), 0);
  EXPECT_TRUE(book().IsCompleteItemCollection(2));
  EXPECT_FALSE(book().IsCompleteItemCollection(9));
}

TEST_F(Book, RegisteringASlotLeavesTheSameSlotKeyOfAnotherCollectionListed) {
  book().AddRegistItemData(Basic(11), 3);
  book().AddRegistItemData(Basic(12), 1);
  const auto sword = Owned(1, 1001);
  const auto armour = Owned(2, 1002);
  dm->inventoryData().PutInItem(sword);
  book().ModifyRegistItemCollection(true, *armour, nullptr);
  EXPECT_TRUE(Listed(2, 2, 2));
  // Slot 2 of collection 1 is closed while slot 2 of collection 2 is still on offer. Clearing by
  // slot key alone would drop the armour as well and put out the alarm.
  book().RegistItemCollectionData(Slot(1, 2));
  EXPECT_TRUE(Listed(2, 2, 2));
  EXPECT_TRUE(ui.alarmMarks[ePanelBtnType::COLLECTION]);
}

TEST_F(Book, RegistrableSlotsFollowTheBagAndLightTheAlarm) {
  const auto potion = Owned(10, 2001, 3);
  // One call goes through every slot that takes the item, so the potion is listed in slots 1 and 3
  // together.
  book().ModifyRegistItemCollection(true, *potion, nullptr);
  EXPECT_TRUE(Listed(1, 1, 10));
  EXPECT_TRUE(Listed(1, 3, 10));
  EXPECT_TRUE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));
  EXPECT_EQ(book().IsValidHaveItemCollections(), (std::array<bool, 5>{true, false, false, false, false}));
  // A non-equipment item already listed in the first slot turns that pair
  // and every later one of the call into removals.
  const auto other = Owned(11, 2001, 1);
  // Removal goes by uid, so another stack of the same item leaves the potion's listing alone.
  book().ModifyRegistItemCollection(false, *other, nullptr);  // not listed: nothing
  EXPECT_TRUE(Listed(1, 3, 10));
  book().ModifyRegistItemCollection(true, *potion, nullptr);
  EXPECT_FALSE(Listed(1, 1, 10));
  EXPECT_FALSE(Listed(1, 3, 10));
  // When its last slot empties, the collection's whole entry goes. An empty entry left behind
  // would still be counted here.
  EXPECT_EQ(book().ValidItemCollectionItems().Count(), 0);
  EXPECT_FALSE(dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));
  EXPECT_FALSE(ui.alarmMarks[ePanelBtnType::COLLECTION]);

  // Equipment is listed only at the slot's refine count.
  const auto sword = Owned(20, 1001);
  book().ModifyRegistItemCollection(true, *sword, nullptr);
  EXPECT_FALSE(Listed(1, 2, 20));
  // The sword now has the refine count 2 that the slot asks for. Before this it had 0 and was
  // passed over.
  sword->SetEquipAbility(1001, 2);
  book().ModifyRegistItemCollection(true, *sword, nullptr);
  EXPECT_TRUE(Listed(1, 2, 20));
  // A new object with the same uid 20 but refine count 0. The listing is matched by uid, so the
  // old entry is found and dropped, although the call passes true.
  const auto refined = std::make_shared<cItemData>(uint64_t{20}, int64_t{1001}, int64_t{1});
  book().ModifyRegistItemCollection(true, *refined, nullptr);  // its refine count changed to 0
  EXPECT_FALSE(Listed(1, 2, 20));
}

TEST_F(Book, TabsAreMarkedOncePerEntryInMapOrder) {
  // Collection 2 is bookmarked (tabs 2 and 5), collection 3 is not (tab 2).
  book().ItemBookmarkIdxs() = {12};
  const auto belt = Owned(3, 1003);
  const auto armour = Owned(2, 1002);
  // Each entry marks one tab: its own if that is still free, otherwise the bookmark tab if it is
  // bookmarked. Here collection 3 takes tab 2 first, so the bookmarked collection 2 moves on to
  // tab 5.
  book().ModifyRegistItemCollection(true, *belt, nullptr);
  book().ModifyRegistItemCollection(true, *armour, nullptr);
  EXPECT_EQ(book().IsValidHaveItemCollections(), (std::array<bool, 5>{false, true, false, false, true}));
  book().Clear();
  // The bookmark is set again after Clear, so both halves start alike and differ only in the order
  // of the items.
  book().ItemBookmarkIdxs() = {12};
  // Now collection 2 takes tab 2 itself, and collection 3 finds it taken but has no bookmark, so
  // tab 5 stays dark.
  book().ModifyRegistItemCollection(true, *armour, nullptr);
  book().ModifyRegistItemCollection(true, *belt, nullptr);
  EXPECT_EQ(book().IsValidHaveItemCollections(), (std::array<bool, 5>{false, true, false, false, false}));
}

TEST_F(Book, BookmarksDropRepeatsAndJoinTheSearch) {
  book().AddRegistItemData(Basic(11), 3);
  book().RegistItemCollectionData(Slot(1, 1));
  // The second 11 is dropped and the order of the rest is kept. Index 3 has no basic row; it stays
  // in the list but does not appear in the search below.
  book().ItemBookmarkIdxs() = {11, 11, 3};
  EXPECT_EQ(book().ItemBookmarkIdxs(), (std::vector<int64_t>{11, 3}));
  const auto tabs = book().SearchItems(2001, 0, false);
  // The same collection is found twice, in its attack tab and in the bookmark tab, because it is
  // bookmarked.
  EXPECT_EQ(tabs[0], (std::vector<int64_t>{11}));
  EXPECT_EQ(tabs[4], (std::vector<int64_t>{11}));
  // Slot 2 is still open, so the collection is not complete. It leaves this search because no open
  // slot takes item 2001 any more.
  book().RegistItemCollectionData(Slot(1, 3));
  EXPECT_TRUE(book().SearchItems(2001, 0, true)[0].empty());  // both slots registered
}

TEST_F(Book, AFirstPetOfAGradeReachesItsFirstStep) {
  Rows(TM::petBasicTable(), R"([{"PET_INDEX":40,"PET_GRADE_TYPE":"RARE"},{"PET_INDEX":41,"PET_GRADE_TYPE":"RARE"}])");
  // The steps ask for 1 and 2 pets of the grade, so each new pet below reaches exactly one step.
  Rows(TM::PetCollectionTable(), R"([
    {"PET_COLLECTION_INDEX":600,"PET_COLLECTION_KEY":1,"PET_GRADE":"RARE","COLLECTION_VALUE":1,
     "ABILITY_TYPE_01":"MHP_IN","ABILITY_VALUE_01":30},
    {"PET_COLLECTION_INDEX":601,"PET_COLLECTION_KEY":2,"PET_GRADE":"RARE","COLLECTION_VALUE":2,
     "ABILITY_TYPE_01":"MHP_IN","ABILITY_VALUE_01":50}])");
  book().AddAcquirePet(40);
  const auto& rare = book().PetCollectionValues().At(eNetGradeType::RARE);
  EXPECT_EQ(rare.havePetCnt, 1);
  // This is the pet count the next step asks for. With the first step reached at 1 pet, it has
  // moved on to 2.
  EXPECT_EQ(rare.collectionVal, 2);
  EXPECT_EQ(book().AchieveAbilityValues().At(600).At(eNetAbilityType::MHP_IN), 30);
  book().AddAcquirePet(40);  // already counted
  EXPECT_EQ(rare.havePetCnt, 1);
  book().AddAcquirePet(41);
  EXPECT_EQ(book().AchieveAbilityValues().At(601).At(eNetAbilityType::MHP_IN), 50);

  // The map holds pet 40 alone, so the total is 30 and leaves out the 50 of the second step, even
  // though pet 41 was added to the book above.
  runtime::Dictionary<int64_t, std::shared_ptr<cPetPawnData>> pets;
  pets.Add(40, std::make_shared<cPetPawnData>(40, 1));
  book().SetPetTotalStat(pets);
  EXPECT_EQ(Of(book().PetTotalStat(), eNetAbilityType::MHP_IN), 30.0f);
}

TEST_F(Book, HeroGrowthAddsEveryRecordItsPointsReach) {
  // 25 points pass the records at 10 and 20 but not the one at 30, so the total is 1 + 2 = 3.
  book().HeroTotalGrowSkillLvValues().Add(8, 25);
  book().SetHeroTotalStat();
  EXPECT_EQ(Of(book().HeroTotalStat(), eNetAbilityType::ATK_IN), 3.0f);
  book().ModifyHeroAlarmAbilityType(eNetCollectionGrowType::SKILL_LEVEL, 8, true);
  EXPECT_TRUE(book().IsAcquireHeroAbility());
}

TEST_F(Book, MonsterTotalsCountRegisteredLevelsWithinThePeriod) {
  book().MonsterCollectionRegisterItems().Add(5, runtime::Dictionary<int64_t, uint8_t>{});
  // Levels 2 and 3 add up to 5, which reaches both grow rows, at 2 and at 5. The grow level is
  // therefore 2 and the ability total 4 + 6 = 10.
  book().MonsterCollectionRegisterItems().At(5).Add(3001, 2);
  book().MonsterCollectionRegisterItems().At(5).Add(3002, 3);
  EXPECT_EQ(book().MonsterCollectionGrowLv(Basic(15)), 2);
  book().SetMonsterTotalStat();
  EXPECT_EQ(Of(book().MonsterTotalStat(), eNetAbilityType::EVA_IN), 10.0f);
  // 40 days on is in February, past the period's end on 31 January. The registered levels are
  // still there, but the total is built again without them.
  SetClock(k2025 + 40 * kDay);
  book().SetMonsterTotalStat();
  EXPECT_EQ(book().MonsterTotalStat().Count(), 0);

  // The pair 5, 9 has no table row and is left out. Monster 0 means no filter and gives both
  // remaining records; 71 keeps only key 3.
  book().TableKeyPair() = {{5, 1}, {5, 3}, {5, 9}};
  EXPECT_EQ(book().MonsterRecords(0).size(), 2u);
  EXPECT_EQ(book().MonsterRecords(71).size(), 1u);
}

TEST_F(Book, AMonsterItemIsRegistrableWhenTheBagCoversEveryLowerStep) {
  const auto& first = *detail::Row(TM::MonsterCollectionTable(), int64_t{5}, int64_t{1});
  EXPECT_FALSE(book().IsHaveRegistMonsterItem());
  // Item 3001 is counted outside the bag's slots, so it is set through the non-inventory entry.
  // One piece falls short of the 2 that the first step asks for.
  dm->inventoryData().GetNonInvenItem(3001)->Apply(3001, 1, 0);
  EXPECT_FALSE(book().IsHaveRegistMonsterItem(first));
  dm->inventoryData().GetNonInvenItem(3001)->Apply(3001, 2, 0);
  EXPECT_TRUE(book().IsHaveRegistMonsterItem(first));
  EXPECT_TRUE(book().IsHaveRegistMonsterItem());
}

class Costume : public HeroTest {
 public:
  void SetUp() override {
    HeroTest::SetUp();
    // 7001 and 7002 are the defaults that come with the hero. The back costumes 7300 and 7400 used
    // below have no row here.
    Rows(TM::costumeBasicTable(), R"([{"COSTUME_INDEX":7001,"COSTUME_TYPE":"WEAPON"},
      {"COSTUME_INDEX":7002,"COSTUME_TYPE":"CLOTHES"},{"COSTUME_INDEX":7100,"COSTUME_TYPE":"CLOTHES"},
      {"COSTUME_INDEX":7200,"COSTUME_TYPE":"WEAPON"}])");
  }
  cCostumeData& costumes() { return dm->CostumeData(); }
  // The reply brings only the result. Hero, costume type and index are handed to the handler
  // beside it.
  static NetPacket::C2S::sNetRecv_CharacterCostumeUpdateT Reply(eNetResultType r) {
    NetPacket::C2S::sNetRecv_CharacterCostumeUpdateT reply;
    reply.Result = r;
    return reply;
  }
};

TEST_F(Costume, OwnedCostumesAndTheirCountsPerHeroKind) {
  // Costume 0 stands for none and must not be stored as owned.
  costumes().AddHaveCostume(100, 0);
  EXPECT_TRUE(costumes().HasCostumeIdxs().empty());
  costumes().DataSetAcquireCharacter(5, 100);  // the defaults 7002 and 7001
  costumes().AddHaveCostume(100, 7100);
  costumes().AddHaveCostume(100, 7100);
  costumes().AddHaveCostume(100, 9999);  // no row: never counted
  // The last argument decides whether the defaults count. With them there are 7002 and 7100 twice,
  // since a repeated add counts again; without them, and over all types, only the two 7100 remain.
  EXPECT_EQ(costumes().GetCharCostumeCnt(100, eNetCostumeType::CLOTHES, true), 3);
  EXPECT_EQ(costumes().GetCharCostumeCnt(100, eNetCostumeType::NONE, false), 2);
  EXPECT_EQ(costumes().GetCharCostumeCnt(101, eNetCostumeType::NONE, true), 0);

  NetPacket::C2S::sNetRecv_NtfyCostumeAddT add;
  // The notice is given no hero kind here, so 7200 is owned but does not raise the count of kind
  // 100.
  add.CostumeIdx = 7200;
  costumes().RecvPkt_NftyCostumeAdd(add);
  EXPECT_TRUE(costumes().CheckHaveCostume(7200));
  EXPECT_EQ(costumes().GetCharCostumeCnt(100, eNetCostumeType::WEAPON, false), 0);
}

TEST_F(Costume, BackVisibilityKeepsTheFirstRecordUnlessSetOnPurpose) {
  // A hero without a record shows its back costume.
  EXPECT_TRUE(costumes().GetBackCostumeVisible(5));
  costumes().DataSetCharacter(5, false);
  // Loading the character again keeps the first value. Only SetBackCostumeVisible changes a record
  // that exists.
  costumes().DataSetCharacter(5, true);
  EXPECT_FALSE(costumes().GetBackCostumeVisible(5));
  costumes().SetBackCostumeVisible(5, true);
  EXPECT_TRUE(costumes().GetBackCostumeVisible(5));
}

TEST_F(Costume, WearingTestsAskTheHeroAndTheTable) {
  Hero(5, 3);
  // Costume 0 with type NONE passes for any owned hero, whereas hero 6, who is not owned, fails
  // the same question.
  EXPECT_TRUE(costumes().CheckWearingCostume(5, 0, eNetCostumeType::NONE));
  EXPECT_FALSE(costumes().CheckWearingCostume(5, 9999, eNetCostumeType::CLOTHES));
  EXPECT_FALSE(costumes().CheckWearingCostume(6, 0, eNetCostumeType::NONE));
  dm->GetHaveCharacterData(5)->SetClothesCostumeIndex(7100);
  EXPECT_TRUE(costumes().CheckWearingCostume(5, 7100, eNetCostumeType::CLOTHES));
}

// Writes the visible costume calls down as text, so a test can compare their order and arguments
// in one step.
struct CostumePawn final : IStatePlayerPawn {
  int32_t id = 0;
  engine::Vector3 at{3, 0, 4};
  std::vector<std::string> calls;
  int64_t TableIndex() const override { return 100; }
  void CreateWeaponRefineEffect() override {}
  void ReturnWpnRefineEffect() override {}
  void ClearBackCostume(bool) override {}
  int32_t PawnId() const override { return id; }
  engine::Vector3 Position() const override { return at; }
  void SetupStanceWeapon(int64_t stance, int64_t costume) override {
    calls.push_back("weapon " + std::to_string(stance) + " " + std::to_string(costume));
  }
  void SetupBackCostume(int64_t costume) override { calls.push_back("back " + std::to_string(costume)); }
};

// The own pawns by party slot; the list the state reads holds only those
// present, in slot order, as the zone world gives it.
struct CostumeZone final : IStateZoneWorld {
  std::array<IStatePlayerPawn*, 3> bySlot{};
  std::vector<IStatePlayerPawn*> present;
  std::vector<std::string> calls;
  // The span points into the member list, so it holds only until the next call, which clears and
  // refills that list.
  std::span<IStatePlayerPawn* const> UserPawns() override {
    present.clear();
    for (IStatePlayerPawn* p : bySlot)
      if (p) present.push_back(p);
    return present;
  }
  void SetEquipBackCostume(uint64_t) override {}
  void ReturnUserPawn(int32_t slot) override { calls.push_back("return " + std::to_string(slot)); }
  void AppearMyPawn(int32_t slot, bool) override { calls.push_back("appear " + std::to_string(slot)); }
};

TEST_F(Costume, AnAcceptedUpdateChangesThePawnOfItsSlot) {
  CostumePawn pawn;
  pawn.id = 1001;
  CostumeZone zone;
  // The pawn stands in slot 1 but is the first in the list the state reads, so taking the slot as
  // a list position would miss it.
  zone.bySlot = {nullptr, &pawn, nullptr};
  world.zone = &zone;
  PutInSlot(1, 5);
  dm->UserPawnDatas()[1]->SetupStanceIndex(20);
  // Clothes are not changed on the standing pawn: it is returned and made to appear again. Its
  // position is stored first, so it comes back where it stood, at z 4.
  cCostumeData::RecvPkt_CostumeUpdate(5, eNetCostumeType::CLOTHES, 7100, Reply(eNetResultType::SUCCESS));
  EXPECT_EQ(zone.calls, (std::vector<std::string>{"return 1", "appear 1"}));
  EXPECT_EQ(dm->UserPawnDatas()[1]->ClothesCostumeIndex(), 7100);
  EXPECT_EQ(dm->UserPawnDatas()[1]->Position().z, 4.0f);
  cCostumeData::RecvPkt_CostumeUpdate(5, eNetCostumeType::WEAPON, 7200, Reply(eNetResultType::SUCCESS));
  // Weapons follow the stance outside the city, hence 20 in the first call. In the city the pawn
  // is given stance 0.
  dm->SetCurMapAreaType(eNetAreaType::ZONE_CITY);
  cCostumeData::RecvPkt_CostumeUpdate(5, eNetCostumeType::WEAPON, 7001, Reply(eNetResultType::SUCCESS));
  cCostumeData::RecvPkt_CostumeUpdate(5, eNetCostumeType::BACK, 7300, Reply(eNetResultType::SUCCESS));
  EXPECT_EQ(pawn.calls, (std::vector<std::string>{"weapon 20 7200", "weapon 0 7001", "back 7300"}));
  // Neither a refused reply nor a hero without a slot may reach the pawn, so the count stays at
  // three.
  cCostumeData::RecvPkt_CostumeUpdate(5, eNetCostumeType::BACK, 7400, Reply(eNetResultType::FAIL));
  cCostumeData::RecvPkt_CostumeUpdate(9, eNetCostumeType::BACK, 7400, Reply(eNetResultType::SUCCESS));  // no slot
  EXPECT_EQ(pawn.calls.size(), 3u);
}

// The list of present pawns closes up when a slot is empty or a hero is off the map, so positions
// in it and party slots drift apart. The handler has to find the hero's own pawn in each of these
// gaps, and do nothing when that pawn is not there.
TEST_F(Costume, AnAcceptedUpdateFindsItsHerosPawnWhateverSlotsStandEmpty) {
  Hero(5, 3);
  Hero(6, 3);
  Hero(8, 3);
  struct Case {
    const char* name;
    std::array<uint64_t, 3> team;  // 0: an empty slot
    // False keeps the hero's data in the slot but leaves its pawn out of the zone.
    std::array<bool, 3> onMap;
    uint64_t hero;
    eNetCostumeType type;
    std::array<std::vector<std::string>, 3> pawnCalls;
    std::vector<std::string> zoneCalls;
    // Checked only where zone calls are expected; the other cases leave it at 0.
    float z;  // where the clothed hero is made again
  };
  const Case cases[] = {
      {"the first slot empty", {0, 5, 6}, {false, true, true}, 5, eNetCostumeType::WEAPON,
       {{{}, {"weapon 0 7200"}, {}}}, {}, 0.0f},
      {"the middle slot empty", {5, 0, 6}, {true, false, true}, 6, eNetCostumeType::BACK,
       {{{}, {}, {"back 7300"}}}, {}, 0.0f},
      {"the hero before it off the map", {5, 6, 8}, {false, true, true}, 6, eNetCostumeType::CLOTHES,
       {{{}, {}, {}}}, {"return 1", "appear 1"}, 11.0f},
      {"the hero itself off the map", {5, 6, 8}, {true, false, true}, 6, eNetCostumeType::BACK,
       {{{}, {}, {}}}, {}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New pawns and a new zone for every case, so no recorded call carries over.
    std::array<CostumePawn, 3> pawns;
    CostumeZone zone;
    for (int32_t slot = 0; slot < 3; ++slot) {
      if (c.team[slot] == 0) {
        // The party data outlives a case: the first puts hero 5 in slot 1, which the second needs
        // empty.
        dm->SetUserPawnData(slot, nullptr);
        continue;
      }
      PutInSlot(slot, c.team[slot]);
      // Pawn ids are 1000 plus the slot, the same numbering as the pawn data, and this is how a
      // pawn is matched to its hero.
      pawns[slot].id = 1000 + slot;
      // Each slot gets its own z, so the 11 expected for slot 1 also shows whose position was
      // stored.
      pawns[slot].at = {0, 0, 10.0f + static_cast<float>(slot)};
      if (c.onMap[slot]) zone.bySlot[slot] = &pawns[slot];
    }
    world.zone = &zone;
    const int64_t costume = c.type == eNetCostumeType::WEAPON ? 7200 : c.type == eNetCostumeType::BACK ? 7300 : 7100;
    cCostumeData::RecvPkt_CostumeUpdate(c.hero, c.type, costume, Reply(eNetResultType::SUCCESS));
    // All three pawns are compared, so a call that lands on a neighbour fails as surely as one
    // that is missing.
    for (int32_t slot = 0; slot < 3; ++slot) EXPECT_EQ(pawns[slot].calls, c.pawnCalls[slot]) << slot;
    EXPECT_EQ(zone.calls, c.zoneCalls);
    if (!c.zoneCalls.empty()) {
      EXPECT_EQ(dm->GetUserPawnData(c.hero)->Position().z, c.z);
    }
    // The zone lives only inside the loop body, so the world must let go of it before the case
    // ends.
    world.zone = nullptr;
  }
}

}  // namespace
