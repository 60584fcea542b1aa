/*
 * Plain value structs that nest from small to large: a skill reference sits in a buff, buff lists
 * sit in a target, and a target list sits in a cast. Numbers start at zero and flags at false, so
 * a default-made record is a complete empty one. Lists inside the event records are RecycleList,
 * while the deck records that ParamFamily reads use ordinary vectors.
 */
#pragma once
// The message records the battle fills for its events and reads from its
// inputs, in the object form of the messages (plain values). Records that are
// refilled for every event keep their list storage (RecycleList), pooled
// through the policies of PoolPolicys.h.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "arena_sim/AiDefine.h"
#include "arena_sim/PoolPolicys.h"

namespace AiArenaLib {

struct sNetVector3T {
  float X = 0.0f, Y = 0.0f, Z = 0.0f;
  sNetVector3T() = default;
  // Not explicit, so battle code can assign a Vec3 straight to a record's position field.
  sNetVector3T(Vec3 v) : X(v.x), Y(v.y), Z(v.z) {}
};

struct sNetSkillBaseT {
  int64_t Idx = 0;
  int16_t Level = 0;
};

struct sNetUseSkillInfoT {
  int64_t Idx = 0;
  int16_t Level = 0;
  uint64_t EndTime = 0;
};

struct sNetBuffInfoT {
  sNetSkillBaseT SkillBaseInfo;
  int32_t CasterActorId = 0;
  sNetVector3T CastPos;
  int32_t BuffId = 0;
  int64_t AbliltyIdx = 0;
  float Value = 0.0f;
  int32_t StackCount = 0;
  int32_t RemainTickCount = 0;
  int32_t TickMaxCount = 0;
  int64_t RemainTime = 0;
  int32_t EventBuffType = 0;
  int32_t ReinHp = 0;
  int32_t MaxReinHp = 0;
  int32_t LinkBuffGroupId = 0;
  std::string StrKey;
  int32_t Hp = 0, MaxHp = 0, Sp = 0, MaxSp = 0;
};

// One target's share of a cast: the values it stands at, the changes the cast made to them, and
// the buffs it gained and lost.
struct sNetTargetInfoT {
  int32_t ActorId = 0, Hp = 0, MaxHp = 0, CurReinHp = 0, MaxReinHp = 0, Sp = 0, MaxSp = 0, Damage = 0;
  int32_t ChangeReinHp = 0, ChangeHp = 0, ChangeSp = 0, CounterDmg = 0, AttackResultBitFlag = 0;
  sNetVector3T ChangePos;
  RecycleList<sNetBuffInfoT, PoolPolicysNetBuffInfoT> AddBuffList;
  RecycleList<int32_t> DelBuffList;
};

// The Curr and Change fields here are the caster's own; those of the actors it hit are in
// TargetActerList, one entry per target.
struct sNetCastSkillInfoT {
  int32_t CastActorId = 0;
  sNetUseSkillInfoT UseSkill;
  int16_t ComboNo = 0, ComboUseCnt = 0, MotionNo = 0;
  int32_t CurrReinHp = 0, CurrHp = 0, CurrSp = 0, ChangeReinHp = 0, ChangeHp = 0, ChangeSp = 0;
  RecycleList<sNetTargetInfoT, PoolPolicysNetTargetInfoT> TargetActerList;
};

struct sNetUpdateBuffInfoT {
  int32_t ActorId = 0;
  RecycleList<sNetBuffInfoT, PoolPolicysNetBuffInfoT> BuffInfoList;
  RecycleList<int32_t> DelBuffList;
};

struct sNetItemAbilityT {
  int16_t Type = 0;  // eNetAbilityType; 0 marks an empty entry
  int32_t Value = 0;
};

struct sNetItemBaseInfoT {
  uint64_t Uid = 0;
  int64_t Idx = 0;
  int64_t Stack = 0;
  bool IsLock = false;
};

struct sNetDeckEquipDetailInfoT {
  int64_t ItemIdx = 0;
  uint8_t Refine = 0;
  std::vector<sNetItemAbilityT> MinorAbility;
  std::vector<sNetItemAbilityT> EnchantAbility;
};

struct sNetArenaDeckSkillInfoT {
  int64_t SkillIdx = 0;
  int16_t SkillLevel = 0;
  uint8_t SkillPriority = 0;  // 0..2 = eSkillOrderType, 3 = not used in battle
};

struct sNetArenaCharacterBasicInfoT {
  uint64_t Uid = 0;
  int64_t Idx = 0;
  int16_t Level = 0;
  uint32_t BattlePower = 0;
};

struct sNetArenaCharacterExtInfoT {
  uint64_t Uid = 0;
  int64_t CostumeClothesIdx = 0;
  int64_t CostumeWeaponIdx = 0;
  bool IsBackVisible = false;
  int64_t StanceIdx = 0;
  std::vector<sNetArenaDeckSkillInfoT> Skills;
  // Starts as an empty list, not null. Copying the record copies only the pointer, so both copies
  // then see the same equipment.
  std::shared_ptr<std::vector<sNetDeckEquipDetailInfoT>> Equip = std::make_shared<std::vector<sNetDeckEquipDetailInfoT>>();
  // May be shorter than eNetStatType::COUNT on arrival; ParamFamily::MakeCharacterInfo fills the
  // rest with zeros before the battle reads it.
  std::vector<float> Stats;
};

struct sNetFamilyAbilityInfoT {
  int64_t FamilyAbilityIdx = 0;
  int16_t Level = 0;
};

}  // namespace AiArenaLib
