// The sweep's rows of the account's possessions: heroes, the family,
// currencies, death penalties, the bag, costumes, pets and the collection book.
#include "state/cCharacterData.h"
#include "state/cCollectionData.h"
#include "state/cCostumeData.h"
#include "state/cInventoryData.h"
#include "state/cItemData.h"
#include "state/cPetData.h"
#include "state/cUserPawnData.h"
#include "state/models/cPenaltyData.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCollectionBasicTable.h"
#include "tables/gen/cHeroGrowTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemCollectionTable.h"
#include "tables/gen/cMonsterCollectionTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tests/state/PushSweepSupport.h"

namespace pushsweep {

namespace {

using E = eEventType;

// Level 2 is the last row of this table, so the 900 experience in the NtfyUpdateCharExp row runs
// past its end; the expected text holds the hero at level 2 with 300.
void ExpRows() {
  statetest::StateTest::Rows(TableManager::characterExpTable(), R"([
    {"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"TIER_TYPE":"NOVICE"},
    {"CHARACTER_LEVEL_INDEX":2,"CHARACTER_LEVEL":2,"CHARACTER_EXP":300,"TIER_TYPE":"NOVICE"}])");
}

// Writes the word heroes and then one group for each owned hero, so an account with none reads as
// the bare word. Groups follow the container's own order, and a row with several heroes therefore
// fixes that order in its expected text.
std::string OwnedHeroes(Fixture& f) {
  std::string out = "heroes";
  for (const auto& [uid, hero] : f.dm->HaveCharacterDatas())
    out += " " + std::to_string(uid) + " lv " + std::to_string(hero->Level()) + " exp " + std::to_string(hero->Exp());
  return out;
}

// Hero 5001 owned, on the field as the player's own pawn 610.
void OwnHeroOnField(Fixture& f) {
  // The hero is owned before its pawn is set, and uid 5001 links the two. The level-up row relies
  // on that link: its push names only actor 610, yet the owned hero 5001 must rise to level 2 and
  // appear in the event as charUid.
  OwnHeroes(f, {{5001, 100}});
  f.dm->SetUserPawnData(0, std::make_shared<cUserPawnData>(5001, 610, 100, 900));
}

// The stack limit of 9999 lies far above any count the rows send, so no stack in these rows
// reaches it.
void BagRows(Fixture&) {
  statetest::StateTest::Rows(TableManager::itemBasicTable(), R"([
    {"ITEM_INDEX":7001,"ITEM_NAME_STRKEY":"ITEM_ORE","ITEM_TYPE_01":"ETC","STACK_MAX":9999},
    {"ITEM_INDEX":7002,"ITEM_NAME_STRKEY":"ITEM_GEM","ITEM_TYPE_01":"ETC","STACK_MAX":9999}])");
}

// Uid 9001 holds three of item 7001.
void BagWithOre(Fixture& f) {
  // The item table is filled first, so index 7001 already has its row when the bag receives the
  // ore.
  BagRows(f);
  NetPacket::sNetItemDetailInfoT ore;
  // The base info is a nested object held by pointer, so it has to be made before its fields are
  // written.
  ore.ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
  ore.ItemBaseInfo->Uid = 9001;
  ore.ItemBaseInfo->Idx = 7001;
  ore.ItemBaseInfo->Stack = 3;
  f.dm->inventoryData().PutInItem(ore);
}

// Each item reads uid:index x count, for example 9001:7001x3. Uid and index are both shown because
// an update must change the right stack as well as the right kind of item.
std::string Bag(Fixture& f) {
  std::string out = "bag";
  for (const auto& item : f.dm->inventoryData().GetAllInvenItems())
    out += " " + std::to_string(item->Uid()) + ":" + std::to_string(item->Index()) + "x" +
           std::to_string(item->StackCount());
  return out;
}

// Pairs the bag with the update event, so a handler that changes the items but raises nothing
// still fails. The delete row ends as the word bag followed by INVENTORY_UPDATE, with no item
// between them.
std::string BagAndUpdates(Fixture& f) { return Bag(f) + " " + f.Events({E::INVENTORY_UPDATE}); }

// Shows two separate views, the costumes the account owns and those listed under each hero index.
// NtfyCostumeList sends the pair 100 and 3001 twice and must yield it once in both views;
// NtfyCostumeAdd names no hero, so only the owned part may change.
std::string Costumes(Fixture& f) {
  std::string out = "owned";
  for (const int64_t c : f.dm->CostumeData().HasCostumeIdxs()) out += " " + std::to_string(c);
  for (const auto& [hero, list] : f.dm->CostumeData().CharCostumeDatas()) {
    out += " hero " + std::to_string(hero);
    for (const int64_t c : list) out += " " + std::to_string(c);
  }
  return out;
}

// The equipped index reads 0 when no pet is equipped, as in the NtfyPetCntModify row, where a
// count of 5 arrives for pet 31 without any equip.
std::string Pets(Fixture& f) {
  std::string out = "equipped " + std::to_string(f.dm->PetData().EquipPetIdx());
  for (const auto& [idx, pet] : f.dm->PetData().HavePetDatas())
    out += " pet " + std::to_string(idx) + "x" + std::to_string(pet->OverlapCnt());
  return out;
}

void PetRows(Fixture&) {
  statetest::StateTest::Rows(TableManager::petBasicTable(), R"([{"PET_INDEX":31,"PET_GRADE_TYPE":2}])");
}

// Prints the free uses even when there are no penalties. NtfyDiePenaltyList sends two entries, and
// the one for hero 5002, whose time of 1 is long past, must not show; the single-penalty row
// leaves the free uses at 0.
std::string Penalties(Fixture& f) {
  std::string out = "free uses " + std::to_string(f.dm->PenaltyData().FreeTicketUseCnt());
  for (const auto& p : f.dm->PenaltyData().PenaltyInfos())
    out += " penalty " + std::to_string(p.DiePenaltyId) + " of " + std::to_string(p.CharUid);
  return out;
}

// Hero-grow index 7 of hero collection 55 (collection 100), two level rows.
void HeroGrowRows(Fixture&) {
  // Both rows share index 7 and differ by SUB_KEY, with thresholds of 10 and 20 points. At 10
  // points only type 3 gains 5; at 20 points the rows add up, giving type 3 a total of 5 + 6 = 11
  // and type 4 a total of 1.
  statetest::StateTest::Rows(TableManager::heroGrowTable(), R"([
    {"HERO_GROW_INDEX":7,"SUB_KEY":1,"GROW_TYPE":0,"GROW_VALUE":10,"ABILITY_TYPE_01":3,"ABILITY_VALUE_01":5},
    {"HERO_GROW_INDEX":7,"SUB_KEY":2,"GROW_TYPE":0,"GROW_VALUE":20,"ABILITY_TYPE_01":3,"ABILITY_VALUE_01":6,
     "ABILITY_TYPE_02":4,"ABILITY_VALUE_02":1}])");
  // This call takes no rows of its own, so it has to follow the loading of the grow table.
  TableManager::SetCustomHeroGrowTable();
  // GROW_INDEX joins collection 100 to the grow rows above, and the connect index 55 is the key
  // under which the hero's marks are read later.
  statetest::StateTest::Rows(TableManager::collectionBasicTable(), R"([
    {"COLLECTION_INDEX":100,"COLLECTION_TYPE":1,"COLLECTION_CONNECT_INDEX":55,"GROW_INDEX":7}])");
}

// Joins the stored grow value with the lines of both recording UIs, the push side before the slash
// and the state side after it.
std::string HeroGrowth(Fixture& f) {
  // The lookup uses grow index 7, not collection 100 or hero 55. A missing entry gives a null
  // pointer and prints -1, which sets it apart from a stored value of 0.
  const int32_t* level = f.dm->CollectionData().HeroTotalGrowLvValues().Find(7);
  return "grow " + std::to_string(level ? *level : -1) + " " + f.Lines(f.pushUi.lines) + " / " +
         f.Lines(f.stateUi.lines);
}

}  // namespace

// Each row gives the push name, its JSON, an optional arrange step, the observer and the expected
// text. A null arrange means the fixture's starting state is enough. Some pushes carry gaps or
// strangers on purpose: hero 5002 comes without level or experience and reads lv 1 exp 0, and uid
// 5999 is not owned and must add nothing.
std::vector<SweepRow> PossessionSweepRows() {
  return {
      {"NtfyCharacterList", R"({"CharList":[{"Uid":5001,"Idx":100,"Level":3,"Exp":40},{"Uid":5002,"Idx":100}]})",
       nullptr, OwnedHeroes, "heroes 5001 lv 3 exp 40 5002 lv 1 exp 0"},
      {"NtfyCharacterAcquire", R"({"Result":"SUCCESS","CharList":[{"Uid":5003,"Idx":100,"Level":1}]})", nullptr,
       [](Fixture& f) {
         // The marks are turned into numbers, so a raised mark reads 1.
         return OwnedHeroes(f) + " / hero mark " + std::to_string(f.dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::HERO)) +
                " collection mark " + std::to_string(f.dm->IsShowRunMainPanelMenuAlarm(ePanelBtnType::COLLECTION));
       },
       "heroes 5003 lv 1 exp 0 / hero mark 1 collection mark 1"},
      {"NtfyUpdateCharExp", R"({"UpdateList":[{"CharUid":5001,"Exp":900},{"CharUid":5999,"Exp":5}]})",
       [](Fixture& f) {
         ExpRows();
         OwnHeroes(f, {{5001, 100}});
       },
       OwnedHeroes, "heroes 5001 lv 2 exp 300"},
      {"NtfyCharLevelUp", R"({"ActorId":600,"Level":14})", [](Fixture& f) { AppearHero(f, 600); },
       [](Fixture& f) {
         // A missing pawn prints level -1 instead of dereferencing null, so the check made before
         // the push can still run and compare.
         const auto other = f.dm->GetOtherPawnData(600, true);
         return "level " + std::to_string(other ? other->GetLevel() : -1) + " " + f.Events({E::USER_CHARACTER_LEVEL_UP});
       },
       "level 14 USER_CHARACTER_LEVEL_UP pawnId=600 charUid=0 level=14"},
      {"NtfyCharLevelUpToMe", R"({"ActorId":610,"Level":2,"MaxHp":1500,"MaxSp":120})", OwnHeroOnField,
       [](Fixture& f) {
         // The same event type serves both level-up pushes. Here it must carry charUid 5001, while
         // the row above, for another player's pawn, expects charUid 0.
         const auto own = f.dm->GetPawnData(610);
         return OwnedHeroes(f) + " max " + std::to_string(own ? own->HpMax() : -1) + "/" +
                std::to_string(own ? own->SpMax() : -1) + " " + f.Events({E::USER_CHARACTER_LEVEL_UP});
       },
       "heroes 5001 lv 2 exp 100 max 1500/120 USER_CHARACTER_LEVEL_UP pawnId=610 charUid=5001 level=2"},
      {"NtfyUpdateFamilyExp", R"({"Exp":777})", nullptr,
       [](Fixture& f) {
         return std::to_string(f.dm->FamilyLevelExp()) + " " + f.Events({E::USER_FAMILY_UPDATE_EXP});
       },
       "777 USER_FAMILY_UPDATE_EXP exp=777"},
      {"NtfyUpdateCurrency", R"({"PaidType":"FESO_CHARGED","PaidValue":40,"FreeType":"FESO_FREE","FreeValue":25})",
       nullptr,
       [](Fixture& f) {
         // One push carries a paid and a free amount; reading both types shows that 40 and 25 land
         // under their own type.
         return std::to_string(f.dm->GetCurrencyCount(eNetCurrencyType::FESO_CHARGED)) + " " +
                std::to_string(f.dm->GetCurrencyCount(eNetCurrencyType::FESO_FREE));
       },
       "40 25"},
      {"NtfyDiePenaltyList",
       R"({"DiePenalty":{"FreeTicketUseCnt":2,"List":[{"DiePenaltyId":3,"CharUid":5001,"ExperioedTime":4102444800},
                                                      {"DiePenaltyId":4,"CharUid":5002,"ExperioedTime":1}]}})",
       nullptr, Penalties, "free uses 2 penalty 3 of 5001"},
      {"NtfyDiePenaltyInfo", R"({"DiePenalty":{"DiePenaltyId":5,"CharUid":5001,"ExperioedTime":4102444800}})",
       nullptr, Penalties, "free uses 0 penalty 5 of 5001"},
      {"NtfyInventoryList",
       R"({"Sequence":1,"List":[{"ItemBaseInfo":{"Uid":9002,"Idx":7002,"Stack":4}}]})", BagWithOre, Bag,
       "bag 9002:7002x4"},
      {"NtfyItemCreate", R"({"List":[{"ItemBaseInfo":{"Uid":9003,"Idx":7002,"Stack":1}}]})", BagWithOre,
       BagAndUpdates, "bag 9001:7001x3 9003:7002x1 INVENTORY_UPDATE"},
      {"NtfyItemModify", R"({"List":[{"ItemBaseInfo":{"Uid":9001,"Idx":7001,"Stack":8}}]})", BagWithOre,
       BagAndUpdates, "bag 9001:7001x8 INVENTORY_UPDATE"},
      {"NtfyItemDelete", R"({"List":[9001]})", BagWithOre, BagAndUpdates, "bag INVENTORY_UPDATE"},
      {"NtfyTimeChargeTicketInfo", R"({"Info":{"ItemIdx":7101,"Count":4,"LastTime":1700000000}})", nullptr,
       [](Fixture& f) { return std::to_string(f.dm->inventoryData().GetNonInvenItemCnt(7101)); }, "4"},
      {"NtfyCostumeList", R"({"CostumeList":[{"CharIdx":100,"CostumeIdx":3001},{"CharIdx":100,"CostumeIdx":3001}]})",
       nullptr, Costumes, "owned 3001 hero 100 3001"},
      {"NtfyCostumeAdd", R"({"CostumeIdx":3002})", nullptr, Costumes, "owned 3002"},
      {"NtfyCharacterCostumeUpdate", R"({"ActorId":600,"CostumeType":"WEAPON","CostumeIdx":3005})",
       [](Fixture& f) { AppearHero(f, 600); },
       [](Fixture& f) {
         const auto other = f.dm->GetOtherPawnData(600, true);
         return "weapon " + std::to_string(other ? other->WeaponCostumeIndex() : -1);
       },
       "weapon 3005"},
      {"NtfyCharacterItemUpdate",
       R"({"ActorId":600,"ItemInfo":{"CostumeClothesIdx":3001,"CostumeWeaponIdx":3006,"EquipBackIdx":3100}})",
       [](Fixture& f) { AppearHero(f, 600); },
       [](Fixture& f) {
         const auto other = f.dm->GetOtherPawnData(600, true);
         return "weapon " + std::to_string(other ? other->WeaponCostumeIndex() : -1) + " back " +
                std::to_string(other ? other->BackCostumeIndex() : -1);
       },
       "weapon 3006 back 3100"},
      {"NtfyPetInfo", R"({"EquipIdx":31,"PetList":[{"PetIdx":31,"StackCount":2}]})", PetRows, Pets, "equipped 31 pet 31x2"},
      {"NtfyPetCntModify", R"({"PetIdx":31,"StackCnt":5})", PetRows, Pets, "equipped 0 pet 31x5"},
      {"NtfyCollectionHeroGrowList", R"({"List":[{"CollectionIdx":100,"GrowType":"LEVEL","GrowPoint":20}]})",
       [](Fixture& f) {
         HeroGrowRows(f);
         // With the main panel marked open, this row expects a collection line from the push UI.
         // The update row below leaves it closed and expects none, which is why its text has two
         // spaces after grow 10.
         f.pushUi.open.insert(ePushWindow::UIPanel_RunMain);
       },
       HeroGrowth, "grow 20 collection 55 3=11 4=1 / alarm 15 on"},
      {"NtfyCollectionHeroGrowUpdate", R"({"Data":{"CollectionIdx":100,"GrowType":"LEVEL","GrowPoint":10}})",
       HeroGrowRows,
       [](Fixture& f) {
         // Ten points reach only the first threshold, so type 3 stands at 5 and just the first of
         // the four marks is set. The sums are keyed by collection 100, the marks by hero
         // collection 55.
         std::string out = HeroGrowth(f) + " / reached";
         if (const auto* sums = f.dm->CollectionData().AchieveAbilityValues().Find(100))
           for (const auto& [type, value] : *sums) out += " " + std::to_string(static_cast<int>(type)) + "=" + std::to_string(value);
         if (const auto* marks = f.dm->CollectionData().HeroAcquireAbilityType().Find(55))
           for (const bool m : *marks) out += m ? " marked" : " -";
         return out;
       },
       "grow 10  / alarm 15 on / reached 3=5 marked - - -"},
      {"NtfyCollectionList", R"({"Data":[{"CollectionIdx":2,"Data":[3]}]})",
       [](Fixture&) {
         // Item 900 has rows at levels 1, 3 and 5, so the text can tell them apart; after the push
         // only level 5 may be listed.
         statetest::StateTest::Rows(TableManager::collectionBasicTable(), R"([
           {"COLLECTION_INDEX":2,"COLLECTION_TYPE":4,"COLLECTION_CONNECT_INDEX":20}])");
         statetest::StateTest::Rows(TableManager::MonsterCollectionTable(), R"([
           {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":1,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":1},
           {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":2,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":3},
           {"MONSTER_COLLECTION_INDEX":20,"MONSTER_COLLECTION_KEY":3,"ITEM_INDEX":900,"MONSTER_COLLECTION_LEVEL":5}])");
         TableManager::SetCustomMonsterCollectionTable();
       },
       [](Fixture&) {
         // The result is read from the table manager's records and not from the client state, so
         // the fixture parameter stays unnamed.
         std::string out = "open levels";
         if (const auto* open = TableManager::monsterCollectionRecords().Find(900))
           for (const auto& r : *open) out += " " + std::to_string(r->MONSTER_COLLECTION_LEVEL);
         return out;
       },
       "open levels 5"},
      {"NtfyAutoExtract", R"({"Extract":7001,"ResultList":[{"ItemUid":9004,"ItemIdx":7002,"SellCount":2}]})",
       BagRows, BagAndUpdates, "bag 9004:7002x2 INVENTORY_UPDATE"},
  };
}

}  // namespace pushsweep
