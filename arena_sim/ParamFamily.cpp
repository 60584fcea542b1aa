/*
 * Turns a team's deck records into the characters a battle starts with. For each character the
 * family constructor picks an actor id, merges the basic and extended records, looks up the start
 * position, and gathers the formation's and the family's passive skills, which ParamCharacter then
 * stores as buffs. Missing table records do not stop the set-up: they give a zero position or no
 * skills.
 */
#include "arena_sim/ParamFamily.h"

#include "arena_sim/ArenaTables.h"
#include "runtime/Exceptions.h"

namespace AiArenaLib {

// Equips is never null: a character without an equipment list gets an empty one. Stats and an
// existing equipment list are taken over as they are in the info record.
ParamCharacter::ParamCharacter(const stArenaCharacterInfo& t, Vec3 startPosition, Vec3 forward,
                               const std::vector<stFormationSkill>& passiveSkillList)
    : ActorId(t.ActorId),
      StartPos(startPosition),
      Forward(forward),
      CharIdx(t.Idx),
      CostumeClothesIdx(t.CostumeClothesIdx),
      CostumeWeaponIdx(t.CostumeWeaponIdx),
      IsBackVisible(t.IsBackVisible),
      Lv(t.Level),
      StanceIdx(t.StanceIdx),
      BattlePower(t.BattlePower),
      Stats(t.Stats),
      Skills(t.Skills),
      Equips(t.Equip ? t.Equip : std::make_shared<std::vector<sNetDeckEquipDetailInfoT>>()) {
  for (const stFormationSkill& f : passiveSkillList) {
    sNetDBBuffInfoT b;
    b.skillIdx = f.SkillIdx;
    b.skillLevel = f.SkillLevel;
    b.abilityValueIdx = f.AbilityValueIdx;
    b.abilityValue = static_cast<float>(f.AbilityValue);
    // The largest 32-bit value, so that passive buffs last far beyond a battle.
    b.remainTime = 2147483647;
    BuffList->push_back(b);
  }
}

ParamFamily::ParamFamily(eTeamSideType side, int64_t petIndex,
                         const std::vector<sNetArenaCharacterBasicInfoT>& charBasics,
                         std::vector<sNetArenaCharacterExtInfoT>& charExts, int64_t formationIndex,
                         int16_t formationLevel, Vec3 forward, stConfig config, int64_t familyIndex,
                         int32_t familyLevel) {
  // The two lists come from another player's deck: a short one would be read past its end.
  if (charExts.size() < charBasics.size())
    throw runtime::ArgumentException("the deck's extended records are fewer than its characters");
  PetUid = petIndex;
  PetGrade = 1;
  BattlePower = 0;
  Config = config;
  Characters.reserve(charBasics.size());
  // Stays 0 for every character if the side is neither Home nor Away.
  int32_t actorId = 0;
  for (size_t i = 0; i < charBasics.size(); ++i) {
    // Home takes ids from 1 and Away from 4, so three characters a side give 1 to 3 and 4 to 6.
    // The ranges stay apart only while a team has at most three; a fourth home character would
    // also get 4.
    if (side == eTeamSideType::Away)
      actorId = static_cast<int32_t>(i) + 4;
    else if (side == eTeamSideType::Home)
      actorId = static_cast<int32_t>(i) + 1;
    stArenaCharacterInfo info = MakeCharacterInfo(actorId, charBasics[i], charExts[i]);
    Vec3 pos = GetStartPosition(side, static_cast<int32_t>(i), formationIndex, formationLevel);
    // Every character takes the formation's first passive skill.
    std::vector<stFormationSkill> skills = GetFormationSkillList(0, formationIndex, formationLevel);
    // Family skills go after the formation's, and ParamCharacter adds buffs in this same order.
    for (auto& s : GetFamilySkillList(familyIndex, familyLevel)) skills.push_back(s);
    Characters.emplace_back(info, pos, forward, skills);
    BattlePower += Characters.back().BattlePower;  // wraps modulo 2^32
  }
}

// Pads charExt.Stats with zeros up to eNetStatType::COUNT, so that every stat can be read by its
// number. The padding happens in the caller's record, which is why charExt is not const; a longer
// list is left as it is.
stArenaCharacterInfo ParamFamily::MakeCharacterInfo(int32_t actorId, const sNetArenaCharacterBasicInfoT& charBasic,
                                                    sNetArenaCharacterExtInfoT& charExt) {
  while (charExt.Stats.size() < static_cast<size_t>(eNetStatType::COUNT)) charExt.Stats.push_back(0.0f);
  stArenaCharacterInfo r;
  r.ActorId = actorId;
  r.Uid = charBasic.Uid;
  r.Idx = charBasic.Idx;
  r.CostumeClothesIdx = charExt.CostumeClothesIdx;
  r.CostumeWeaponIdx = charExt.CostumeWeaponIdx;
  r.IsBackVisible = charExt.IsBackVisible;
  r.Level = charBasic.Level;
  r.BattlePower = charBasic.BattlePower;
  r.StanceIdx = charExt.StanceIdx;
  r.Skills = charExt.Skills;
  // Shared with the deck record, not copied, and possibly null; ParamCharacter deals with null.
  r.Equip = charExt.Equip;
  // A fresh copy, so later changes to the character's stats do not reach the deck record.
  r.Stats = std::make_shared<std::vector<float>>(charExt.Stats);
  return r;
}

// One formation record holds both line-ups: Away stands on the DEF positions, any other side on
// the ATK ones. An unknown formation or a slot outside 0 to 2 gives the zero position.
Vec3 ParamFamily::GetStartPosition(eTeamSideType side, int32_t slot, int64_t formationIdx, int32_t formationLevel) {
  VORN::cArenaFormationTable::RecordPtr r;
  auto* t = TableManager::arenaFormationTable();
  if (!t || !t->Records() || !t->TryGetRecord(formationIdx, formationLevel, r) || !r) return {};
  const bool away = side == eTeamSideType::Away;
  switch (slot) {
    case 0: return away ? Vec3{r->DEF_POS_X_0, r->DEF_POS_Y_0, r->DEF_POS_Z_0} : Vec3{r->ATK_POS_X_0, r->ATK_POS_Y_0, r->ATK_POS_Z_0};
    case 1: return away ? Vec3{r->DEF_POS_X_1, r->DEF_POS_Y_1, r->DEF_POS_Z_1} : Vec3{r->ATK_POS_X_1, r->ATK_POS_Y_1, r->ATK_POS_Z_1};
    case 2: return away ? Vec3{r->DEF_POS_X_2, r->DEF_POS_Y_2, r->DEF_POS_Z_2} : Vec3{r->ATK_POS_X_2, r->ATK_POS_Y_2, r->ATK_POS_Z_2};
    default: return {};
  }
}

std::vector<stFormationSkill> ParamFamily::GetFormationSkillList(int32_t seq, int64_t formationIdx,
                                                                 int32_t formationLevel) {
  VORN::cArenaFormationTable::RecordPtr r;
  auto* t = TableManager::arenaFormationTable();
  if (!t || !t->Records() || !t->TryGetRecord(formationIdx, formationLevel, r) || !r) return {};
  // A seq outside 0 to 2 keeps these values and so looks up skill 0 at level 1, which gives an
  // empty list unless the tables hold such a skill.
  int64_t skill = 0, level = 1;
  switch (seq) {
    case 0: skill = r->FORMATION_PASSIVE_SKILL_INDEX_0; level = r->SKILL_LEVEL_INDEX_0; break;
    case 1: skill = r->FORMATION_PASSIVE_SKILL_INDEX_1; level = r->SKILL_LEVEL_INDEX_1; break;
    case 2: skill = r->FORMATION_PASSIVE_SKILL_INDEX_2; level = r->SKILL_LEVEL_INDEX_2; break;
    default: break;
  }
  return GetFamilySkillList(skill, static_cast<int32_t>(level));
}

// Gives one entry per ability value of the skill at that level, each carrying the value's first
// number. It goes from the skill's basic record to its level record to the ability values, and a
// gap in the first two gives an empty list.
std::vector<stFormationSkill> ParamFamily::GetFamilySkillList(int64_t skillIdx, int32_t skillLevel) {
  std::vector<stFormationSkill> out;
  auto* bt = TableManager::skillBasicTable();
  if (!bt || !bt->Records()) return out;
  auto basic = bt->GetRecord(skillIdx);
  if (!basic) return out;
  const SkillLevelRecord* level = FindSkillLevel(basic->SKILL_INDEX, skillLevel);
  if (!level) return out;
  for (int64_t idx : level->SKILL_ABILITYVALUE_INDEXS) {
    const AbilityValueRecord* v = FindAbilityValue(idx);
    // An index without a record is skipped: three indexes with one unknown give two entries.
    if (v) out.emplace_back(skillIdx, skillLevel, idx, v->ABILITY_TYPE_VALUE_01);
  }
  return out;
}

}  // namespace AiArenaLib
