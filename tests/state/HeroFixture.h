/*
 * Loads a small fixed data set before each test, so that expected stats can be worked out by hand.
 * The rows are chained by index: hero to stances, stances to skills, skill levels to ability
 * values and from there to ability types; equipment leads to set and reinforcement rows. Item
 * builds a server record, Hero sends such records through the regular creation call into dm, and
 * PutInSlot places a pawn by uid. Rows replaces a whole table, so a test that wants other values
 * loads its own after SetUp.
 */
#pragma once
// A small world of tables for one hero (index 100): two stances (10 open,
// 20 locked behind an item), its level rows, constants, a set of
// equipment pieces and the battle-power rows; and helpers that build owned
// heroes and items from server records.
#include <memory>
#include <string>

#include "StateTestSupport.h"
#include "messages/common/Records_records.h"
#include "state/cInventoryData.h"
#include "tables/gen/cBattlePowerTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"
#include "tables/gen/cCharacterLevelTable.h"
#include "tables/gen/cConstantTable.h"
#include "tables/gen/cItemBasicTable.h"
#include "tables/gen/cItemEquipTable.h"
#include "tables/gen/cItemSetEffectTable.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cReinAbilityTable.h"
#include "tables/gen/cReinTable.h"
#include "tables/gen/cSkillAbilityTable.h"
#include "tables/gen/cSkillAbilityValueTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillBattlePowerTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace statetest {

using TM = VORN::TableManager;
namespace NP = VORN::NetPacket;

// Every constant the formulas read, 100 unless named.
inline std::string ConstantRows(std::initializer_list<std::pair<const char*, float>> overrides = {}) {
  // An override works only for a name in this list; any other name is dropped without a sign.
  const char* names[] = {"HIT_PROB_CONSTANT", "IDEF_CONSTANT", "FIRE_ATK_CONSTANT", "ICE_ATK_CONSTANT",
                         "LIGHT_ATK_CONSTANT", "PSY_ATK_CONSTANT", "CRI_PROB_CONSTANT", "CRI_ATK_CONSTANT",
                         "CRI_ATK_RES_CONSTANT", "MSPD_CONSTANT", "ASPD_CONSTANT", "CSPD_CONSTANT", "CSPD_MAX",
                         "COOL_TIME_CONSTANT", "BOSS_ATK_CONSTANT", "PVP_ATK_CONSTANT", "CC_HIT_PROB_CONSTANT",
                         "EVA_PROB_LEVEL_CONSTANT", "EVA_PROB_CONSTANT", "IDEF_DEF_CONSTANT", "BLK_PROB_CONSTANT",
                         "BLK_DEF_CONSTANT", "IBLK_RATE_CONSTANT", "FIRE_DEF_CONSTANT", "ICE_DEF_CONSTANT",
                         "LIGHT_DEF_CONSTANT", "PSY_DEF_CONSTANT", "CRI_RES_PROB_CONSTANT", "BOSS_DEF_CONSTANT",
                         "PVP_DEF_CONSTANT", "CC_RES_PROB_CONSTANT", "CONSTANTBASE_CRI_ATK", "CRI_ATK_MIN",
                         "CRI_ATK_MAX", "ASPD_MAX", "EXP_CONSTANT", "HP_POTION_CONSTANT", "SP_POTION_CONSTANT",
                         "VIS_CONSTANT"};
  std::string out = "[";
  for (const char* n : names) {
    float v = 100.0f;
    // The critical attack base of 1.5 has to lie between its bounds 1.2 and 3.0, which the common
    // 100 would not.
    if (std::string(n) == "CONSTANTBASE_CRI_ATK") v = 1.5f;
    if (std::string(n) == "CRI_ATK_MIN") v = 1.2f;
    if (std::string(n) == "CRI_ATK_MAX") v = 3.0f;
    if (std::string(n) == "ASPD_MAX" || std::string(n) == "CSPD_MAX") v = 0.5f;
    // Runs after the special values above, so an override wins over them too. If a name is given
    // twice, the later value stays.
    for (const auto& [name, value] : overrides)
      if (std::string(n) == name) v = value;
    // A length above 1 means a row already follows the opening bracket, so the comma goes between
    // rows and not before the first.
    if (out.size() > 1) out += ",";
    out += std::string(R"({"TYPE":")") + n + R"(","VALUE":)" + std::to_string(v) + "}";
  }
  return out + "]";
}

class HeroTest : public StateTest {
 public:
  void SetUp() override {
    StateTest::SetUp();
    Rows(TM::constantTable(), ConstantRows());
    // The two costume indexes are the defaults a hero shows while it wears no costume of its own.
    Rows(TM::characterBasicTable(),
         R"([{"CHARACTER_INDEX":100,"JOB_TYPE":"FIGHTER","STANCE_INDEX01":10,"STANCE_INDEX02":20,
              "WPN_COSTUME_INDEX":7001,"CLO_COSTUME_INDEX":7002}])");
    // Stance 20 is locked because it names an item to get. Stance 30 is not in the hero's row and
    // is marked HIDE, so a server record can list it to check that it is left out.
    Rows(TM::stanceBasicTable(), R"([
      {"STANCE_INDEX":10,"STANCE_USE_TYPE":"VIEW","ASPD":1.0,"MSPD":5.0,"PASSIVE_SKILL_INDEX":900,
       "SKILL_INDEX_01":501,"SKILL_INDEX_02":502},
      {"STANCE_INDEX":20,"STANCE_USE_TYPE":"VIEW","ASPD":1.2,"MSPD":4.0,"GET_ITEM_INDEX_01":1,"SKILL_INDEX_01":503},
      {"STANCE_INDEX":30,"STANCE_USE_TYPE":"HIDE"}])");
    // CHARACTER_EXP is a running total at which the level ends, not the amount for that level
    // alone: level 2 spans 100 to 300. The tier changes after level 3, which makes 600 the most a
    // NOVICE can hold.
    Rows(TM::characterExpTable(), R"([
      {"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":2,"CHARACTER_LEVEL":2,"CHARACTER_EXP":300,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":3,"CHARACTER_LEVEL":3,"CHARACTER_EXP":600,"TIER_TYPE":"NOVICE"},
      {"CHARACTER_LEVEL_INDEX":4,"CHARACTER_LEVEL":4,"CHARACTER_EXP":1000,"TIER_TYPE":"PAGE"}])");
    Rows(TM::characterLevelTable(), R"([
      {"CHARACTER_INDEX":100,"TIER_TYPE":"NOVICE","ATK":1000,"DEF":7,"MHP":100,"MSP":50,"HIT":10,"EVA":10,
       "CRI":5,"CRI_RES":5,"HP_REGEN":1,"SP_REGEN":1,"LEVELUP_ATK":10,"LEVELUP_MHP":20},
      {"CHARACTER_INDEX":100,"TIER_TYPE":"PAGE","ATK":2000,"DEF":9,"MHP":300,"MSP":60}])");
    Rows(TM::skillBasicTable(), R"([{"SKILL_INDEX":501,"COOL_TIME":5000},{"SKILL_INDEX":502},{"SKILL_INDEX":503}])");
    // Skill 502 has rows for levels 1 and 5 only, so levels between them have no row of their own.
    // Skills 900 and 910 are the passives of stance 10 and of pet 40.
    Rows(TM::skillLevelTable(), R"([
      {"SKILL_INDEX":501,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":502,"SKILL_LEVEL_INDEX":5,"REQUIRE_CHARACTER_LEVEL":10},
      {"SKILL_INDEX":503,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1},
      {"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001},
      {"SKILL_INDEX":910,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9101,"SKILL_ABILITYVALUE_INDEX_02":9102}])");
    // Followed through the tables, passive 900 gives 3 CRI_IN, while 910 gives 50 ATK_IN through
    // 9101 and 4 DEF_IN through 9102.
    Rows(TM::skillAbilityValueTable(), R"([
      {"SKILL_ABILITYVALUE_INDEX":9001,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":3},
      {"SKILL_ABILITYVALUE_INDEX":9101,"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE_VALUE_01":50},
      {"SKILL_ABILITYVALUE_INDEX":9102,"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE_VALUE_01":4}])");
    Rows(TM::skillAbilityTable(), R"([
      {"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"CRI_IN"},
      {"SKILL_ABILITY_INDEX":2,"ABILITY_TYPE":"ATK_IN"},
      {"SKILL_ABILITY_INDEX":3,"ABILITY_TYPE":"DEF_IN"}])");
    Rows(TM::petBasicTable(), R"([{"PET_INDEX":40,"PASSIVE_SKILL_INDEX_01":910}])");
    // Items 2001 and 2002 share a type but only the second states a stack size, so both the given
    // and the absent limit can be tried.
    Rows(TM::itemBasicTable(), R"([
      {"ITEM_INDEX":1001,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
      {"ITEM_INDEX":1002,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"ARMOR"},
      {"ITEM_INDEX":1003,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"BELT"},
      {"ITEM_INDEX":1004,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"GLOVE"},
      {"ITEM_INDEX":1005,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"WEAPON"},
      {"ITEM_INDEX":1006,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":"SHOES"},
      {"ITEM_INDEX":2001,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION"},
      {"ITEM_INDEX":2002,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION","MAXSTACK_COUNT":99},
      {"ITEM_INDEX":2003,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"FOOD","MAXSTACK_COUNT":99}])");
    // Four pieces for four different slots share set 7. Weapon 1005 and shoes 1006 belong to no
    // set, so their values can be checked without set effects mixed in.
    Rows(TM::itemEquipTable(), R"([
      {"ITEM_INDEX":1001,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":40,"SET_INDEX":7,"REIN_INDEX":60},
      {"ITEM_INDEX":1002,"MAIN_ABILITY_TYPE":"DEF_IN","MAIN_ABILITY_VALUE":20,"SET_INDEX":7},
      {"ITEM_INDEX":1003,"MAIN_ABILITY_TYPE":"DEF_IN","MAIN_ABILITY_VALUE":1,"SET_INDEX":7},
      {"ITEM_INDEX":1004,"MAIN_ABILITY_TYPE":"DEF_IN","MAIN_ABILITY_VALUE":1,"SET_INDEX":7},
      {"ITEM_INDEX":1005,"MAIN_ABILITY_TYPE":"ATK_IN","MAIN_ABILITY_VALUE":90},
      {"ITEM_INDEX":1006,"MAIN_ABILITY_TYPE":"BLK_DEF_RATE_IN","MAIN_ABILITY_VALUE":25}])");
    // HIT_IN stands in both rows with 10 and 100, so a total of 10, 100 or 110 tells which of them
    // were applied.
    Rows(TM::itemSetEffectTable(), R"([
      {"SET_INDEX":7,"SET_KEY":2,"SET_ABILITY_TYPE_01":"HIT_IN","SET_ABILITY_VALUE_01":10},
      {"SET_INDEX":7,"SET_KEY":4,"SET_ABILITY_TYPE_01":"HIT_IN","SET_ABILITY_VALUE_01":100,
       "SET_ABILITY_TYPE_02":"EVA_IN","SET_ABILITY_VALUE_02":1}])");
    // Step 2 leads to 5 ATK_IN through row 61, then to 3 CRI_IN and 9 EVA_IN through 62 and 63.
    // The 0 between them matches no ability row and leaves a gap in the middle of the list.
    Rows(TM::itemReinTable(), R"([{"REIN_INDEX":60,"REIN_STEP":2,"MAIN_ABILITY_INDEX":61,"REIN_ABILITY_INDEX":[62,0,63]}])");
    Rows(TM::itemReinAbilityTable(), R"([
      {"REIN_ABILITY_INDEX":61,"ABILITY_TYPE":"ATK_IN","ABILITY_VALUE":5},
      {"REIN_ABILITY_INDEX":62,"ABILITY_TYPE":"CRI_IN","ABILITY_VALUE":3},
      {"REIN_ABILITY_INDEX":63,"ABILITY_TYPE":"EVA_IN","ABILITY_VALUE":9}])");
    // Loaded empty so that rows from an earlier test cannot add to a battle power; a test about
    // power brings its own.
    Rows(TM::battlePowerTable(), R"([])");
    Rows(TM::skillBattlePowerTable(), R"([])");
    TM::CreateEnumDictionary();
  }

  // Returns a loose record that is not stored anywhere: it becomes an owned piece once it is
  // passed to Hero or otherwise handed to dm.
  static std::shared_ptr<NP::sNetItemDetailInfoT> Item(uint64_t uid, int64_t index, int8_t refine = 0,
                                                      int64_t stack = 1) {
    auto d = std::make_shared<NP::sNetItemDetailInfoT>();
    d->ItemBaseInfo = std::make_shared<NP::sNetItemBaseInfoT>();
    d->ItemBaseInfo->Uid = uid;
    d->ItemBaseInfo->Idx = index;
    d->ItemBaseInfo->Stack = stack;
    d->Refine = refine;
    return d;
  }
  // An owned hero of table index 100 at a level, with its two table stances
  // (20 locked) and the given equipment.
  std::shared_ptr<VORN::cCharacterData> Hero(uint64_t uid, int16_t level,
                                             std::vector<std::shared_ptr<NP::sNetItemDetailInfoT>> equip = {}) {
    // The record carries no active skills. A test that depends on certain skill levels has to
    // build its own record.
    NP::sNetCharacterBaseInfoT r;
    r.Uid = uid;
    r.Idx = 100;
    r.Level = level;
    r.BestLevel = level;
    r.StanceIdx = 10;
    for (auto [idx, lock] : {std::pair<int64_t, bool>{10, false}, {20, true}}) {
      auto s = std::make_shared<NP::sNetStanceInfoT>();
      s->StanceIdx = idx;
      s->IsLock = lock;
      r.StanceList.push_back(s);
    }
    for (auto& e : equip) r.Equip.push_back(e);
    // Create writes straight into dm's collections, so the hero is fetched back by uid afterwards.
    // This needs dm in place and therefore works only after SetUp.
    VORN::cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), r);
    return dm->GetHaveCharacterData(uid);
  }
  void PutInSlot(int32_t slot, uint64_t uid) {
    // The actor id comes from the slot, so slot 2 gets 1002 and pawns in different slots do not
    // clash. The table index is fixed at 100, whatever hero the uid belongs to.
    dm->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(uid, 1000 + slot, 100, 10));
  }
};

}  // namespace statetest
