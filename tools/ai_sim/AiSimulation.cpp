/*
 * Turns a team's character indexes into the parameter family an arena battle takes, and paces the
 * battle's ticks. MakeAiSimulatorFamily checks each character, works out its actor id and stance,
 * and passes the actors to MakeParamActors, which adds skills, stats, start position and facing.
 * Both need the tables loaded and return an empty text on success, so the result has to be checked
 * before the family is used. AiTickDriver is independent of them and keeps only its accumulated
 * time.
 */
#include "tools/ai_sim/AiSimulation.h"

#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN::Tool {

using namespace AiArenaLib;

namespace {

// Given to every actor alike, whatever its character, level or stat block.
constexpr uint32_t kBattlePower = 10000;

// One entry of a sparse stat block: stat is an index into the full stat array, so it has to stay
// below S::COUNT. Whole-number constants in the braces compile only if a float holds them exactly,
// as it does 1000402.
struct StatValue {
  int16_t stat;
  float value;
};
namespace S = AiArenaLib::eNetStatType;

// The simulator's three fixed stat blocks, by actor position, both teams.
const std::vector<StatValue> kStatBlocks[3] = {
    {{S::MHP, 11526}, {S::MSP, 1664}, {S::HP_REGEN, 2}, {S::SP_REGEN, 2}, {S::MSPD, 6}, {S::RSPD, 9},
     {S::WSPD, 1.2f}, {S::ATK, 271}, {S::HIT, 287}, {S::HIT_PROB, 0.41897f}, {S::CRI, 364},
     {S::CRI_PROB, 0.266862f}, {S::CRI_ATK_RATE, 1.5f}, {S::ASPD, 1.2f}, {S::PVP_ATK_RATE, 0.09999f},
     {S::DEF, 506}, {S::EVA, 301}, {S::EVA_PROB, 0.43f}, {S::CRI_RES, 361}, {S::CRI_RES_PROB, 0.265246f},
     {S::PVP_SKILL_DEF_PROB, 1000}, {S::THORNS_DMG_PROB, 1000}, {S::EXP_RATE, 0.04f}, {S::BLK_DEF_RATE, 0.3f},
     {S::CSPD, 1}},
    {{S::MHP, 32954}, {S::MSP, 3472}, {S::HP_REGEN, 7}, {S::SP_REGEN, 7}, {S::MSPD, 18}, {S::RSPD, 27},
     {S::WSPD, 3.6f}, {S::ATK, 1000402}, {S::HIT, 2047}, {S::HIT_PROB, 0.83721f}, {S::FIRE_ATK_RATE, 0.0185f},
     {S::CRI, 2858}, {S::CRI_PROB, 0.740798f}, {S::CRI_ATK_RATE, 2.116f}, {S::ASPD, 0.5f},
     {S::PVP_ATK_RATE, 0.081f}, {S::CC_HIT_PROB, 0.06749f}, {S::DEF, 1706}, {S::EVA, 519},
     {S::EVA_PROB, 0.565359f}, {S::BLK, 27}, {S::BLK_PROB, 0.162f}, {S::FIRE_DEF_RATE, 0.0035f},
     {S::ICE_DEF_RATE, 0.06099f}, {S::CRI_RES, 334}, {S::CRI_RES_PROB, 0.250375f}, {S::PVP_SKILL_DEF_PROB, 1000},
     {S::PVP_SKILL_DEF, 0.29999f}, {S::THORNS_DMG_PROB, 1000}, {S::HP_HEAL_POTION_RATE, 0.12f},
     {S::EXP_RATE, 2.24f}, {S::BLK_DEF_RATE, 0.3f}, {S::CSPD, 1}},
    {{S::MHP, 7490}, {S::MSP, 1866}, {S::HP_REGEN, 2}, {S::SP_REGEN, 2}, {S::MSPD, 6}, {S::RSPD, 9},
     {S::WSPD, 1.2f}, {S::ATK, 247}, {S::HIT, 280}, {S::HIT_PROB, 0.41297f}, {S::PSY_ATK_RATE, 0.09999f},
     {S::CRI, 324}, {S::CRI_PROB, 0.244713f}, {S::CRI_ATK_RATE, 1.5f}, {S::ASPD, 1.3f}, {S::DEF, 475},
     {S::EVA, 255}, {S::EVA_PROB, 0.389908f}, {S::CRI_RES, 287}, {S::CRI_RES_PROB, 0.222999f},
     {S::PVP_SKILL_DEF_PROB, 1000}, {S::THORNS_DMG_PROB, 1000}, {S::EXP_RATE, 0.04f}, {S::BLK_DEF_RATE, 0.3f},
     {S::CSPD, 1}},
};

}  // namespace

// True tells the caller to run one tick. A 0.25 s frame returns true and leaves 0.15; a following
// 0.02 s frame makes 0.17, returns true again and leaves 0.07.
bool AiTickDriver::Advance(float dt) {
  _accumulator += dt;
  if (!(_accumulator >= kTickSeconds)) return false;
  _accumulator -= kTickSeconds;
  return true;
}

// Away actor 2 gets 2200. The two sides' ids stay apart only while i is below 10, since home actor
// 10 would also get 2000.
int32_t AiSimulatorActorId(eTeamSideType side, size_t i) {
  return (side == eTeamSideType::Home ? 1000 : 2000) + 100 * static_cast<int32_t>(i);
}

// Gives 0 for an unknown character. A second stance of 0 or less counts as not set, so second 0
// and first 12 give 12.
int64_t AiSimulatorStance(int64_t characterIdx) {
  const auto hero = detail::Row(TableManager::characterBasicTable(), characterIdx);
  if (!hero) return 0;
  return hero->STANCE_INDEX02 >= 1 ? hero->STANCE_INDEX02 : hero->STANCE_INDEX01;
}

std::string MakeParamActors(eTeamSideType side, const std::vector<AiSimulatorActor>& actors, ParamFamily& out) {
  // Cleared first so that nothing of an earlier family remains. If a stance is missing further on,
  // the actors before it are already in out.
  out = ParamFamily();
  out.Config = stConfig(0.0f, 0.0f);
  const Vec3 forward = side == eTeamSideType::Home ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
  // The limit of three matches kStatBlocks, which is indexed by position; further actors are
  // ignored without an error.
  for (size_t i = 0; i < actors.size() && i < 3; ++i) {
    const AiSimulatorActor& a = actors[i];
    const auto stance = detail::Row(TableManager::stanceBasicTable(), a.stanceIdx);
    if (!stance)
      return "StanceBasicTable has no stance " + std::to_string(a.stanceIdx) + " (character " +
             std::to_string(a.characterIdx) + ")";
    stArenaCharacterInfo info;
    info.ActorId = a.actorId;
    info.Idx = a.characterIdx;
    info.Level = a.level;
    info.StanceIdx = a.stanceIdx;
    info.BattlePower = kBattlePower;
    // The fifth skill shares the fourth's "not used" priority.
    const int64_t skills[] = {stance->SKILL_INDEX_01, stance->SKILL_INDEX_02, stance->SKILL_INDEX_03,
                              stance->SKILL_INDEX_04, stance->SKILL_INDEX_05};
    const uint8_t priority[] = {0, 1, 2, 3, 3};
    // An empty slot is left out but the others keep their slot's priority: skills 11, 0, 13, 0, 15
    // get 0, 2 and 3.
    for (size_t k = 0; k < 5; ++k)
      if (skills[k] != 0) info.Skills.push_back({skills[k], 1, priority[k]});
    info.Equip = std::make_shared<std::vector<sNetDeckEquipDetailInfoT>>();
    // Full length and zero-filled, so stats can be looked up by index and those a block does not
    // name read as 0.
    info.Stats = std::make_shared<std::vector<float>>(S::COUNT, 0.0f);
    for (const StatValue& s : kStatBlocks[i]) (*info.Stats)[s.stat] = s.value;
    out.Characters.emplace_back(
        info, ParamFamily::GetStartPosition(side, static_cast<int32_t>(i), kAiSimulatorFormation, kAiSimulatorFormationLevel),
        forward, ParamFamily::GetFormationSkillList(static_cast<int32_t>(i), kAiSimulatorFormation, kAiSimulatorFormationLevel));
  }
  return {};
}

std::string MakeAiSimulatorFamily(eTeamSideType side, const std::vector<int64_t>& characters, ParamFamily& out) {
  std::vector<AiSimulatorActor> actors;
  for (size_t i = 0; i < characters.size() && i < 3; ++i) {
    // Checked before the stance lookup, so an unknown character is reported as such and not as a
    // missing stance.
    if (!detail::Row(TableManager::characterBasicTable(), characters[i])) {
      out = ParamFamily();
      return "CharacterBasicTable has no character " + std::to_string(characters[i]);
    }
    actors.push_back({AiSimulatorActorId(side, i), characters[i], AiSimulatorStance(characters[i]), kAiSimulatorLevel});
  }
  return MakeParamActors(side, actors, out);
}

}  // namespace VORN::Tool
