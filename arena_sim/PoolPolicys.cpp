/*
 * Makes the message records for the pools and resets used ones in place. Create and Return of a
 * policy have to agree on the starting values, since a refilled record must look like a new one. A
 * field added to a record needs its reset in the matching Return, or the value of an earlier event
 * stays in it.
 */
#include "arena_sim/PoolPolicys.h"

#include "arena_sim/ArenaRecords.h"

// The lists of a new record start without storage: pooled records keep what
// their lists grew to, and a new summon's first events would otherwise pay
// for room most targets never use.
namespace AiArenaLib {

sNetBuffInfoT PoolPolicysNetBuffInfoT::Create() const {
  sNetBuffInfoT info;
  info.EventBuffType = 0;  // NONE
  return info;
}

bool PoolPolicysNetBuffInfoT::Return(sNetBuffInfoT& info) const {
  info.SkillBaseInfo.Idx = 0;
  // A reset buff has skill level 1, while a reset cast skill below has level 0.
  info.SkillBaseInfo.Level = 1;
  info.CastPos = {};
  info.StrKey.clear();
  info.CasterActorId = 0;
  info.BuffId = 0;
  info.EventBuffType = 0;
  info.LinkBuffGroupId = 0;
  info.Hp = info.MaxHp = info.ReinHp = info.MaxReinHp = info.Sp = info.MaxSp = 0;
  info.AbliltyIdx = 0;
  info.Value = 0.0f;
  info.StackCount = info.RemainTickCount = info.TickMaxCount = 0;
  info.RemainTime = 0;
  return true;
}

sNetCastSkillInfoT PoolPolicysNetCastSkillInfoT::Create() const {
  // Nothing is set here, so the starting values are those the record's own definition gives.
  sNetCastSkillInfoT info;
  return info;
}

bool PoolPolicysNetCastSkillInfoT::Return(sNetCastSkillInfoT& info) const {
  info.UseSkill.Idx = 0;
  info.UseSkill.Level = 0;
  info.UseSkill.EndTime = 0;
  info.CastActorId = 0;
  info.ComboNo = info.ComboUseCnt = info.MotionNo = 0;
  info.CurrHp = info.ChangeHp = info.CurrSp = info.ChangeSp = info.CurrReinHp = info.ChangeReinHp = 0;
  // Emptied in place, because assigning a new list would give up the room this one has grown to.
  info.TargetActerList.Clear();
  return true;
}

sNetTargetInfoT PoolPolicysNetTargetInfoT::Create() const {
  sNetTargetInfoT info;
  return info;
}

bool PoolPolicysNetTargetInfoT::Return(sNetTargetInfoT& info) const {
  info.AttackResultBitFlag = 0;
  info.ActorId = info.Hp = info.MaxHp = info.CurReinHp = info.MaxReinHp = info.Sp = info.MaxSp = 0;
  info.Damage = info.ChangeReinHp = info.ChangeHp = info.ChangeSp = info.CounterDmg = 0;
  info.ChangePos = {};
  info.AddBuffList.Clear();
  info.DelBuffList.Clear();
  return true;
}

sNetUpdateBuffInfoT PoolPolicysNetUpdateBuffInfoT::Create() const {
  sNetUpdateBuffInfoT info;
  // Return sets the same value, so change both together.
  info.ActorId = 0;
  return info;
}

bool PoolPolicysNetUpdateBuffInfoT::Return(sNetUpdateBuffInfoT& info) const {
  info.ActorId = 0;
  info.BuffInfoList.Clear();
  info.DelBuffList.Clear();
  return true;
}

}  // namespace AiArenaLib
