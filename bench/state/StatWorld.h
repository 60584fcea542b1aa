/*
 * Fills the process-wide tables from JSON text, then builds item and hero records whose indices
 * point into those rows. SetUp must run before the first GearedHero, which registers its hero in
 * the shared DataManager and returns it from there. Heroes stay registered between benchmarks
 * until a caller clears HaveCharacterDatas. The indices are plain numbers repeated across tables
 * and builders, so changing one means changing each place that names it. Functions and arrays are
 * inline or templates because several benchmark sources include this header.
 */
#pragma once
// The stat road's bench world: the tables of one hero kind (two stances, six
// skills, battle-power rows for every other stat, ten equipment pieces with
// a set), and heroes at level 50 in full gear.
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "messages/common/Records_records.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/gen/AllTables.h"

namespace benchstate {

using namespace VORN;
namespace NP = NetPacket;
using TM = TableManager;

// Replaces a table's contents, since it clears before it parses. A caller that wants one more row
// after SetUp must also repeat the rows it wants to keep, as ArenaSetUp does with the skill
// levels.
template <class T>
void Rows(T* table, const std::string& json) {
  engine::TextAsset text("bench", std::vector<uint8_t>(json.begin(), json.end()));
  table->Clear();
  table->Parse(&text);
}

// Read in parallel with kMains: entry i describes item 1000 + i, so item 1000 is a WEAPON with
// ATK_IN and item 1009 a BACK with BLK_DEF_IN. The loops in SetUp and GearedHero count to ten and
// rely on both lengths.
inline const char* kSlots[] = {"WEAPON", "ARMOR", "BELT", "GLOVE", "SHOES", "EARRING", "NECKLACE", "RING", "ARTIFACT", "BACK"};
inline const char* kMains[] = {"ATK_IN", "DEF_IN", "MHP_IN", "EVA_IN", "MSPD_IN", "CRI_IN", "HIT_IN", "CRI_ATK_IN", "MSP_IN", "BLK_DEF_IN"};

inline void SetUp() {
  engine::Log::SetEnabled(false);
  std::string constants = "[";
  // Every constant gets the same value, 100. The text starts as "[", so the size test leaves out
  // the comma before the first row only; the other row lists below are joined in the same way.
  for (const char* n : {"HIT_PROB_CONSTANT", "IDEF_CONSTANT", "FIRE_ATK_CONSTANT", "ICE_ATK_CONSTANT", "LIGHT_ATK_CONSTANT",
                        "PSY_ATK_CONSTANT", "CRI_PROB_CONSTANT", "CRI_ATK_CONSTANT", "CRI_ATK_RES_CONSTANT",
                        "MSPD_CONSTANT", "ASPD_CONSTANT", "CSPD_CONSTANT", "CSPD_MAX", "COOL_TIME_CONSTANT",
                        "BOSS_ATK_CONSTANT", "PVP_ATK_CONSTANT", "CC_HIT_PROB_CONSTANT", "EVA_PROB_LEVEL_CONSTANT",
                        "EVA_PROB_CONSTANT", "IDEF_DEF_CONSTANT", "BLK_PROB_CONSTANT", "BLK_DEF_CONSTANT",
                        "IBLK_RATE_CONSTANT", "FIRE_DEF_CONSTANT", "ICE_DEF_CONSTANT", "LIGHT_DEF_CONSTANT",
                        "PSY_DEF_CONSTANT", "CRI_RES_PROB_CONSTANT", "BOSS_DEF_CONSTANT", "PVP_DEF_CONSTANT",
                        "CC_RES_PROB_CONSTANT", "CONSTANTBASE_CRI_ATK", "CRI_ATK_MIN", "CRI_ATK_MAX", "ASPD_MAX",
                        "EXP_CONSTANT", "HP_POTION_CONSTANT", "SP_POTION_CONSTANT", "VIS_CONSTANT"})
    constants += std::string(constants.size() > 1 ? "," : "") + R"({"TYPE":")" + n + R"(","VALUE":100})";
  Rows(TM::constantTable(), constants + "]");
  // Index 100 is the Idx that GearedHero sets, and stance 10 its StanceIdx.
  Rows(TM::characterBasicTable(), R"([{"CHARACTER_INDEX":100,"STANCE_INDEX01":10,"STANCE_INDEX02":20}])");
  // Only stance 10 has a passive skill. It is followed through the tables below: skill 900 at
  // level 1 names ability value 9001, which names ability 1 with value 3, and ability 1 is CRI_IN.
  Rows(TM::stanceBasicTable(), R"([
    {"STANCE_INDEX":10,"STANCE_USE_TYPE":"VIEW","ASPD":1,"MSPD":5,"PASSIVE_SKILL_INDEX":900,
     "SKILL_INDEX_01":501,"SKILL_INDEX_02":502,"SKILL_INDEX_03":503,"SKILL_INDEX_04":504},
    {"STANCE_INDEX":20,"STANCE_USE_TYPE":"VIEW","ASPD":1.2,"MSPD":4,"SKILL_INDEX_01":505,"SKILL_INDEX_02":506}])");
  // Only levels 1 and 50 have rows, and GearedHero uses 50. A hero at another level would need its
  // own row here.
  Rows(TM::characterExpTable(), R"([{"CHARACTER_LEVEL_INDEX":1,"CHARACTER_LEVEL":1,"CHARACTER_EXP":100,"TIER_TYPE":"NOVICE"},
    {"CHARACTER_LEVEL_INDEX":50,"CHARACTER_LEVEL":50,"CHARACTER_EXP":90000,"TIER_TYPE":"NOVICE"}])");
  Rows(TM::characterLevelTable(), R"([{"CHARACTER_INDEX":100,"TIER_TYPE":"NOVICE","ATK":100,"DEF":50,"MHP":1000,"MSP":300,
    "HIT":40,"EVA":30,"CRI":20,"CRI_RES":10,"HP_REGEN":5,"SP_REGEN":3,"LEVELUP_ATK":10,"LEVELUP_MHP":50}])");
  std::string skills = "[", levels = "[", bp = "[";
  // Covers 501 to 504 of stance 10 and 505 and 506 of stance 20.
  for (int s = 501; s <= 506; ++s) {
    skills += std::string(skills.size() > 1 ? "," : "") + R"({"SKILL_INDEX":)" + std::to_string(s) + R"(,"COOL_TIME":5000})";
    levels += std::string(levels.size() > 1 ? "," : "") + R"({"SKILL_INDEX":)" + std::to_string(s) +
              R"(,"SKILL_LEVEL_INDEX":1,"REQUIRE_CHARACTER_LEVEL":1})";
  }
  levels += R"(,{"SKILL_INDEX":900,"SKILL_LEVEL_INDEX":1,"SKILL_ABILITYVALUE_INDEX_01":9001})";
  Rows(TM::skillBasicTable(), skills + "]");
  Rows(TM::skillLevelTable(), levels + "]");
  Rows(TM::skillAbilityValueTable(), R"([{"SKILL_ABILITYVALUE_INDEX":9001,"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE_VALUE_01":3}])");
  Rows(TM::skillAbilityTable(), R"([{"SKILL_ABILITY_INDEX":1,"ABILITY_TYPE":"CRI_IN"}])");
  Rows(TM::skillBattlePowerTable(), R"([{"SKILL_LEVEL":1,"BATTLEPOWER_MULTIPLICATION":5.45}])");
  // Even stat numbers from 0 to 56, which makes 29 rows.
  for (int s = 0; s < 58; s += 2)
    bp += std::string(bp.size() > 1 ? "," : "") + R"({"STAT_TYPE":)" + std::to_string(s) +
          R"(,"BATTLEPOWER_MULTIPLICATION":1.5,"BATTLEPOWER_SUB":0.5})";
  Rows(TM::battlePowerTable(), bp + "]");
  std::string basic = "[", equip = "[";
  // All ten pieces carry SET_INDEX 7, the index of both rows in itemSetEffectTable, so a hero in
  // full gear wears a single set.
  for (int i = 0; i < 10; ++i) {
    basic += std::string(basic.size() > 1 ? "," : "") + R"({"ITEM_INDEX":)" + std::to_string(1000 + i) +
             R"(,"ITEM_TYPE_01":"EQUIP","ITEM_TYPE_02":")" + kSlots[i] + R"("})";
    equip += std::string(equip.size() > 1 ? "," : "") + R"({"ITEM_INDEX":)" + std::to_string(1000 + i) +
             R"(,"MAIN_ABILITY_TYPE":")" + kMains[i] + R"(","MAIN_ABILITY_VALUE":40,"SET_INDEX":7})";
  }
  // The one item that is not equipment; BM_InventoryListOfAThousand uses it for every fourth
  // entry.
  basic += R"(,{"ITEM_INDEX":2001,"ITEM_TYPE_01":"CONSUME","ITEM_TYPE_02":"HP_POTION"}])";
  Rows(TM::itemBasicTable(), basic);
  Rows(TM::itemEquipTable(), equip + "]");
  Rows(TM::itemSetEffectTable(), R"([{"SET_INDEX":7,"SET_KEY":2,"SET_ABILITY_TYPE_01":"HIT_IN","SET_ABILITY_VALUE_01":10},
    {"SET_INDEX":7,"SET_KEY":6,"SET_ABILITY_TYPE_01":"ATK_IN_RATE","SET_ABILITY_VALUE_01":5}])");
  TM::CreateEnumDictionary();
  DataManager::inst()->Initialize(nullptr);
}

inline std::shared_ptr<NP::sNetItemDetailInfoT> Item(uint64_t uid, int64_t index) {
  auto d = std::make_shared<NP::sNetItemDetailInfoT>();
  d->ItemBaseInfo = std::make_shared<NP::sNetItemBaseInfoT>();
  d->ItemBaseInfo->Uid = uid;
  d->ItemBaseInfo->Idx = index;
  d->ItemBaseInfo->Stack = 1;
  // The first pair spells out its type so that the second, given only in braces, can take the same
  // one. Ten such items give a hero ten CRI_IN entries of 12 and ten MELEE_ATK_IN_RATE entries of
  // 3.
  for (auto [type, value] : {std::pair{eNetAbilityType::CRI_IN, 12}, {eNetAbilityType::MELEE_ATK_IN_RATE, 3}}) {
    auto a = std::make_shared<NP::sNetItemAbilityT>();
    a->Type = type;
    a->Value = value;
    d->MinorAbility.push_back(a);
  }
  return d;
}

inline std::shared_ptr<cCharacterData> GearedHero(uint64_t uid) {
  NP::sNetCharacterBaseInfoT r;
  r.Uid = uid;
  r.Idx = 100;
  r.Level = 50;
  r.BestLevel = 50;
  r.StanceIdx = 10;
  // Item uids are the hero's uid times 100 plus the piece: hero 1 has 100 to 109, hero 2 has 200
  // to 209. Different heroes therefore never share an item uid.
  for (int i = 0; i < 10; ++i) r.Equip.push_back(Item(uid * 100 + i, 1000 + i));
  auto* dm = DataManager::inst();
  cCharacterData::Create(dm->HaveCharacterDatas(), dm->HaveCharacterIndexs(), r);
  return dm->GetHaveCharacterData(uid);
}

}  // namespace benchstate
