/*
 * Builds one side's battle input from a team file, stopping at the first missing table row with a
 * text that names it. For each hero it fills the record a server reply would carry, has
 * cCharacterData::Create turn that into a hero object, and asks cArenaData for the hero's stats
 * and battle power. The results go into two lists with one entry per hero in the same order, which
 * become the ParamFamily together with formation, pet and facing. The tables have to be loaded
 * before the call.
 */
#include "tools/pvp_sim/PvpSimulation.h"

#include <array>

#include "state/cCharacterData.h"
#include "state/cSkillData.h"
#include "state/models/cArenaData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/Enums.h"
#include "tables/gen/cArenaFormationTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterExpTable.h"

namespace VORN::Tool {

using namespace AiArenaLib;

namespace {

// Used both for the table lookup and for the family, so the row that was checked is the one the
// battle is told about.
constexpr int16_t kFormationLevel = 1;  // the simulator's player knows no formation level

// The battle's stat slots by name, in their order.
constexpr std::array<std::string_view, AiArenaLib::eNetStatType::COUNT> kBattleStatNames = {
    "MHP", "MSP", "HP_REGEN", "SP_REGEN", "MSPD", "RSPD", "WSPD", "ATK", "HIT", "HIT_PROB", "IDEF_RATE",
    "FIRE_ATK_RATE", "ICE_ATK_RATE", "LIGHT_ATK_RATE", "PSY_ATK_RATE", "CRI", "CRI_PROB", "CRI_ATK_RATE", "ASPD",
    "COOL_TIME_RATE", "BOSS_ATK_RATE", "PVP_ATK_RATE", "CC_HIT_PROB", "DEF", "DEF_RATE", "EVA", "EVA_PROB",
    "IDEF_DEF_RATE", "BLK", "BLK_PROB", "FIRE_DEF_RATE", "ICE_DEF_RATE", "LIGHT_DEF_RATE", "PSY_DEF_RATE", "CRI_RES",
    "CRI_RES_PROB", "BOSS_DEF_RATE", "PVP_DEF_RATE", "CC_RES_PROB", "REFLECT_DMG_PROB", "REFLECT_DMG_RATE",
    "PVP_SKILL_DEF_PROB", "PVP_SKILL_DEF", "THORNS_DMG_PROB", "THORNS_DMG_RATE", "HP_HEAL", "SP_HEAL",
    "HP_HEAL_POTION_RATE", "SP_HEAL_POTION_RATE", "EXP_RATE", "MELEE_ATK", "RANGE_ATK", "MAGIC_ATK", "MELEE_DEF",
    "RANGE_DEF", "MAGIC_DEF", "CRI_ATK_RES", "BLK_DEF", "BLK_DEF_RATE", "IBLK_RATE", "CSPD", "IMMUN",
};

// The client's stat totals in the battle's slots; a stat the battle has no slot for stays out.
std::vector<float> ToBattleStats(const StatResult& totals) {
  // Stats are matched by member name, not by number, so the two enums need not share an order.
  // ATK, the eighth name, lands in slot 7 whatever its value in eCharacterStatType. A slot with no
  // total stays 0.
  std::vector<float> out(AiArenaLib::eNetStatType::COUNT, 0.0f);
  for (const EnumMemberInfo& m : EnumInfo<eCharacterStatType>::Members()) {
    float v = 0.0f;
    if (!totals.TryGetValue(static_cast<eCharacterStatType>(m.value), v)) continue;
    for (size_t slot = 0; slot < kBattleStatNames.size(); ++slot)
      if (kBattleStatNames[slot] == m.name) out[slot] = v;
  }
  return out;
}

}  // namespace

// Any value but the two teams, Max included, reads "None Win !!".
std::string PvpResultText(eTeamTags winner) {
  const char* name = winner == eTeamTags::BlueTeam ? "BlueTeam" : winner == eTeamTags::RedTeam ? "RedTeam" : "None";
  return std::string(name) + " Win !!";
}

// An empty return means success. The family is assigned only at the very end, so on an error out
// keeps what the caller had in it.
std::string MakePvpFamily(eTeamSideType side, const PvpTeamFile& team, ParamFamily& out) {
  VORN::cArenaFormationTable::RecordPtr formation;
  auto* formations = TableManager::arenaFormationTable();
  if (!formations || !formations->Records() || !formations->TryGetRecord(team.formation, kFormationLevel, formation) ||
      !formation)
    return "ArenaFormationTable has no formation " + std::to_string(team.formation) + " at level 1";
  cCharacterData::HeroMap heroes;
  std::vector<int64_t> tableIndexes;
  std::vector<sNetArenaCharacterBasicInfoT> basics;
  std::vector<sNetArenaCharacterExtInfoT> exts;
  for (size_t i = 0; i < team.heroes.size(); ++i) {
    const PvpHero& h = team.heroes[i];
    const auto row = detail::Row(TableManager::characterBasicTable(), h.character);
    if (!row) return "CharacterBasicTable has no character " + std::to_string(h.character);
    // The row is only a proof that the level exists; nothing is read from it.
    if (!detail::Row(TableManager::characterExpTable(), static_cast<int64_t>(h.level)))
      return "CharacterExpTable has no level " + std::to_string(h.level);
    // A stance given in the file is taken as it stands here; one that has no stats is turned down
    // further below, when GetDetailStat returns nothing.
    const int64_t stance = h.stance != 0 ? h.stance : row->STANCE_INDEX01;
    // The hero as the hero list's reply makes it: its stance and its equipment.
    NetPacket::sNetCharacterBaseInfoT r;
    // Home heroes get 1000, 1001, 1002 and away heroes 2000, 2001, 2002, so no id is shared
    // between the sides.
    r.Uid = static_cast<uint64_t>(side == eTeamSideType::Home ? 1000 : 2000) + i;
    r.Idx = h.character;
    r.Level = h.level;
    r.StanceIdx = stance;
    auto stanceInfo = std::make_shared<NetPacket::sNetStanceInfoT>();
    stanceInfo->StanceIdx = stance;
    r.StanceList.push_back(stanceInfo);
    for (size_t k = 0; k < h.equip.size(); ++k) {
      auto item = std::make_shared<NetPacket::sNetItemDetailInfoT>();
      item->ItemBaseInfo = std::make_shared<NetPacket::sNetItemBaseInfoT>();
      // Item ids derive from the hero's: the third item of hero 1001 is 100103. They stay distinct
      // across heroes while a hero carries fewer than 100 items.
      item->ItemBaseInfo->Uid = r.Uid * 100 + k + 1;
      item->ItemBaseInfo->Idx = h.equip[k];
      item->ItemBaseInfo->Stack = 1;
      r.Equip.push_back(item);
    }
    // The map is local to this call and the hero is read back by the Uid set above, so a repeated
    // character still gives separate heroes.
    cCharacterData::Create(heroes, tableIndexes, r);
    const std::shared_ptr<cCharacterData> hero = heroes.At(r.Uid);
    const std::optional<StatResult> stats = cArenaData::GetDetailStat(hero.get(), stance, team.pet, team.formation, true);
    if (!stats) return "StanceBasicTable has no viewable stance " + std::to_string(stance) + " (character " +
                       std::to_string(h.character) + ")";
    sNetArenaCharacterBasicInfoT basic;
    basic.Uid = r.Uid;
    basic.Idx = h.character;
    basic.Level = h.level;
    // The wire field is 32 bits, as the deck's save form writes it.
    basic.BattlePower = static_cast<uint32_t>(cArenaData::GetBattlePowerArena(hero.get(), stance, team.pet, team.formation));
    sNetArenaCharacterExtInfoT ext;
    ext.Uid = r.Uid;
    ext.StanceIdx = stance;
    for (const auto& skill : hero->GetSkillDatas(stance))
      if (skill)
        ext.Skills.push_back({skill->TableIndex(), skill->Level(), static_cast<uint8_t>(skill->SkillPvpOrderType())});
    for (int64_t item : h.equip) ext.Equip->push_back({item, 0, {}, {}});
    ext.Stats = ToBattleStats(*stats);
    basics.push_back(basic);
    exts.push_back(std::move(ext));
  }
  // The two sides face each other along the x axis.
  const Vec3 forward = side == eTeamSideType::Home ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
  out = ParamFamily(side, team.pet, basics, exts, team.formation, kFormationLevel, forward, stConfig(0.0f, 0.0f), 0, 0);
  return {};
}

}  // namespace VORN::Tool
