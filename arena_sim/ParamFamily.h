/*
 * Holds the values a battle starts from and declares the steps that turn deck records into them.
 * MakeCharacterInfo joins a hero's basic and ext records into one stArenaCharacterInfo. A
 * ParamCharacter is then built from that, together with a start position, a facing and a list of
 * passive skills in the form GetFormationSkillList and GetFamilySkillList return.
 */
#pragma once
// The battle's inputs: one ParamFamily per team, one ParamCharacter per hero,
// built from the deck records of an arena round.
#include <cstdint>
#include <memory>
#include <vector>

#include "arena_sim/ArenaRecords.h"
#include "arena_sim/stDBBuffInfo.h"

namespace AiArenaLib {

struct stConfig {
  float StartHp = 0.0f;
  float StartSp = 0.0f;
  // Declaring the constructor below suppresses the implicit default one, which ParamFamily() needs
  // for its Config member.
  stConfig() = default;
  stConfig(float startHp, float startSp) : StartHp(startHp), StartSp(startSp) {}
};

// Has the same fields as stDBBuffInfo in another order, so copy them by name: the first value of a
// braced list is remainTime here but casterUid there.
struct sNetDBBuffInfoT {
  int64_t remainTime = 0;
  int64_t casterUid = 0;
  int64_t skillIdx = 0;
  int32_t skillLevel = 0;
  int64_t abilityValueIdx = 0;
  float abilityValue = 0.0f;
  int32_t stakCnt = 0;
  int32_t tickCnt = 0;
};

struct stFormationSkill {
  int64_t SkillIdx = 0;
  int32_t SkillLevel = 0;
  int64_t AbilityValueIdx = 0;
  // A whole number here, but a float in sNetDBBuffInfoT. Above 16,777,216 a float can't hold every
  // whole number: 16,777,217 would become 16,777,216.
  int64_t AbilityValue = 0;
  stFormationSkill() = default;
  stFormationSkill(int64_t skillIdx, int32_t skillLevel, int64_t abilityValueIdx, int64_t abilityValue)
      : SkillIdx(skillIdx), SkillLevel(skillLevel), AbilityValueIdx(abilityValueIdx), AbilityValue(abilityValue) {}
};

using StatArray = std::shared_ptr<std::vector<float>>;
using EquipList = std::shared_ptr<std::vector<sNetDeckEquipDetailInfoT>>;

struct stArenaCharacterInfo {
  int32_t ActorId = 0;
  uint64_t Uid = 0;
  int64_t Idx = 0;
  int64_t CostumeClothesIdx = 0;
  int64_t CostumeWeaponIdx = 0;
  bool IsBackVisible = false;
  int16_t Level = 0;
  uint32_t BattlePower = 0;
  int64_t StanceIdx = 0;
  std::vector<sNetArenaDeckSkillInfoT> Skills;
  // Null until assigned, as is Stats below, whereas a default-made ParamCharacter starts with
  // empty vectors for both.
  EquipList Equip;
  stFormationSkill FormationSkill;
  StatArray Stats;
};

struct ParamCharacter {
  int32_t ActorId = 0;
  Vec3 StartPos;
  Vec3 Forward;
  int64_t CharIdx = 0;
  int64_t CostumeClothesIdx = 0;
  int64_t CostumeWeaponIdx = 0;
  bool IsBackVisible = false;
  int32_t Lv = 0;
  int64_t StanceIdx = 0;
  uint32_t BattlePower = 0;
  // Each default-made character gets its own vector, empty at first, so indexing it by stat type
  // is out of range until it is filled. Copying a character copies only the pointer: a stat
  // written through one copy shows in the other.
  StatArray Stats = std::make_shared<std::vector<float>>();
  std::vector<sNetArenaDeckSkillInfoT> Skills;
  EquipList Equips = std::make_shared<std::vector<sNetDeckEquipDetailInfoT>>();
  std::shared_ptr<std::vector<sNetDBBuffInfoT>> BuffList = std::make_shared<std::vector<sNetDBBuffInfoT>>();

  ParamCharacter() = default;
  ParamCharacter(const stArenaCharacterInfo& t, Vec3 startPosition, Vec3 forward,
                 const std::vector<stFormationSkill>& passiveSkillList);
};

class ParamFamily {
 public:
  std::vector<ParamCharacter> Characters;
  uint32_t BattlePower = 0;
  int64_t PetUid = 0;
  int32_t PetGrade = 0;
  std::vector<sNetFamilyAbilityInfoT> AttackList, DefenseList, UtilityList;
  stConfig Config;

  ParamFamily() = default;
  // charExts is paired with charBasics by position; a shorter charExts is
  // refused with ArgumentException (the deck records are other players' data).
  ParamFamily(eTeamSideType side, int64_t petIndex, const std::vector<sNetArenaCharacterBasicInfoT>& charBasics,
              std::vector<sNetArenaCharacterExtInfoT>& charExts, int64_t formationIndex, int16_t formationLevel,
              Vec3 forward, stConfig config, int64_t familyIndex, int32_t familyLevel);

  // Static, so it needs no finished family. charExt is not const, so the caller's record can be
  // changed by the call.
  static stArenaCharacterInfo MakeCharacterInfo(int32_t actorId, const sNetArenaCharacterBasicInfoT& charBasic,
                                                sNetArenaCharacterExtInfoT& charExt);
  static Vec3 GetStartPosition(eTeamSideType side, int32_t slot, int64_t formationIdx, int32_t formationLevel);
  static std::vector<stFormationSkill> GetFormationSkillList(int32_t seq, int64_t formationIdx, int32_t formationLevel);
  static std::vector<stFormationSkill> GetFamilySkillList(int64_t skillIdx, int32_t skillLevel);
};

}  // namespace AiArenaLib
