/*
 * Defines the states a battle reports and one record type per group of values, all derived from
 * IAE. The side raising an event calls From on the concrete record and passes it with its state to
 * the callback, which sees it as a const IAE pointer. From is not virtual: each kind has its own
 * parameters and hides the base version, so it must be called through the concrete type. ToString
 * is virtual and works through the base pointer.
 */
#pragma once
// Battle events: the state of each event and the reusable records that carry
// its values. A record handed to the receiver is valid until the same actor
// raises the same kind of event again; receivers copy what they keep.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arena_sim/ArenaRecords.h"

namespace AiArenaLib {

// Only pointers and references to these are used here, so their definitions are needed just where
// the records are filled.
class AiActor;
class AiBuff;

// The numbers are also indexes into the name table of EventStateName, so they must stay without
// gaps and in the same order as the names.
enum class eAiEventState : int8_t {
  None = 0, Start = 1, Sight = 2, TargetChase = 3, SkillCasting = 4, SkillCast = 5, SkillOver = 6, SkillCancel = 7,
  UpdateBuff = 8, UpdateHp = 9, BuffAdd = 10, Buff = 11, BuffOver = 12, Appear = 13, Disappear = 14,
  Resurrect = 15, GameOver = 16, End = 17,
};
const char* EventStateName(eAiEventState s);

// The values shared by the events, copied from one actor. The state is not among them; it travels
// beside the record.
class IAE {
 public:
  virtual ~IAE() = default;
  // Battle time in ticks of which 10000000 make one second.
  int64_t PlayTicks = 0;
  eTeamSideType TeamSide = eTeamSideType::Home;  // the record's eTeamSideType field
  eNetActorType ActorType = eNetActorType::NONE;  // the record's eNetActorType field
  int32_t ActorId = 0;
  int32_t Lv = 0;
  int32_t Hp = 0;
  int32_t MaxHp = 0;
  int32_t ReinHp = 0;
  int32_t Sp = 0;
  int32_t MaxSp = 0;
  Vec3 Position;
  Vec3 Forward;
  // Not owned by the record, and null for an actor without an owner.
  AiActor* Owner = nullptr;

  void From(int64_t playTicks, AiActor* actor);
  // PlayTicks in seconds as "[0000.0]".
  std::string PlayTime() const;
  // Diagnostic text of the event; nothing in the battle writes it.
  virtual std::string ToString(eAiEventState state) const;
};

class AESight : public IAE {
 public:
  int32_t TargetActorId = 0;
  int64_t TargetHp = 0;
  void From(int64_t t, AiActor* actor, AiActor* target);
  std::string ToString(eAiEventState state) const override;
};

class AETargetChase : public IAE {
 public:
  int32_t TargetActorId = 0;
  Vec3 TargetPosition;
  float MoveSpeed = 0.0f;
  bool IsMove = false;
  void From(int64_t t, AiActor* actor, int32_t targetId, Vec3 targetPos, float speed, bool moved);
  std::string ToString(eAiEventState state) const override;
};

class AESkillPrepare : public IAE {
 public:
  // In the same ticks as PlayTicks.
  int64_t NextAttackTick = 0;
  void From(int64_t t, AiActor* actor, int64_t nextAttackTick);
  // NextAttackTick in whole seconds as ".00".
  std::string NextAttackTime() const;
  std::string ToString(eAiEventState state) const override;
};

class AESkillCasting : public IAE {
 public:
  int32_t TargetActorId = 0;
  int64_t SkillIdx = 0;
  int64_t SkillLv = 0;
  Vec3 StartPos;
  float StartDir = 0.0f;
  Vec3 EndPos;
  float EndDir = 0.0f;
  // StartPos and EndPos are shown in the text only when this is true.
  bool IsChangePos = false;
  float Aspd = 0.0f;
  float Cspd = 0.0f;
  void From(int64_t t, AiActor* actor, int32_t targetId, int64_t skillIdx, int64_t skillLv, Vec3 startPos,
            float startDir, Vec3 endPos, float endDir, bool isChangePos, float aspd, float cspd);
  std::string ToString(eAiEventState state) const override;
};

class AESkillCast : public IAE {
 public:
  int32_t ComboCnt = 0;
  int32_t UseComboCnt = 0;
  // Not written by From: the results for the targets are filled in separately, and old ones stay
  // until then.
  sNetCastSkillInfoT CastInfo;
  void From(int64_t t, AiActor* actor, int32_t comboCnt, int32_t useComboCnt);
  std::string ToString(eAiEventState state) const override;
};

// Adds the skill's index but no text of its own, so ToString gives the base line without the
// index.
class AESkillOver : public IAE {
 public:
  int64_t SkillIdx = 0;
  void From(int64_t t, AiActor* actor, int64_t skillIdx);
};

class AESkillCancel : public IAE {
 public:
  int64_t SkillIdx = 0;
  void From(int64_t t, AiActor* actor, int64_t skillIdx);
};

class AEUpdateBuff : public IAE {
 public:
  // Not written by From; it has its own ActorId, which the text shows as the receiving side.
  sNetUpdateBuffInfoT UpdateInfo;
  void From(int64_t t, AiActor* actor);
  std::string ToString(eAiEventState state) const override;
};

// ActorId is the actor bearing the buff and AttackerActorId the one that cast it.
class AEBuff : public IAE {
 public:
  int64_t SkillIdx = 0, SkillLevel = 0;
  int32_t AttackerActorId = 0;
  Vec3 CastPos;
  int64_t BuffId = 0, AbilityIdx = 0;
  float CalcValue = 0.0f;
  // RemainTickCount is TickMaxCount less the ticks already counted when the record was filled.
  int64_t StackCount = 0, RemainTickCount = 0, TickMaxCount = 0, ReaminTickTime = 0;
  void From(int64_t t, AiActor* defender, const AiBuff& buff);
  std::string ToString(eAiEventState state) const override;
};

class AEUpdateHp : public IAE {
 public:
  int32_t AddHp = 0;
  // Not owned, and null when the change has no caster.
  AiActor* Caster = nullptr;
  void From(int64_t t, AiActor* actor, AiActor* caster, int32_t addHp);
  std::string ToString(eAiEventState state) const override;
};

class AEBuffOver : public IAE {
 public:
  int64_t BuffId = 0;
  void From(int64_t t, AiActor* actor, int64_t buffId);
  std::string ToString(eAiEventState state) const override;
};

class AEAppear : public IAE {
 public:
  // The skill's index for an object area, otherwise the new actor's own Idx.
  int64_t MonsterIdx = 0;
  int32_t SummonerActorId = 0;
  int64_t SurvivalTime = 0;
  int32_t OwenerActorId = 0;
  void From(int64_t t, AiActor* newActor, int64_t survivalTime, int32_t summonerId, int64_t skillIdx);
  std::string ToString(eAiEventState state) const override;
};

// Needs nothing beyond the common fields, so it is filled with the From of IAE.
class AEDisappear : public IAE {
 public:
  std::string ToString(eAiEventState state) const override;
};

// Hp and Sp of the base hold the values passed to From, not those read from the actor.
class AEResurrect : public IAE {
 public:
  int64_t CharacterIdx = 0;
  void From(int64_t t, AiActor* actor, int32_t hp, int32_t sp);
  std::string ToString(eAiEventState state) const override;
};

class AEGameOver : public IAE {
 public:
  bool IsHomeWin = false;
  // Both lists belong to the caller and are neither copied nor freed here.
  const std::vector<AiActor*>* HomeList = nullptr;
  const std::vector<AiActor*>* AwayList = nullptr;
  void From(int64_t t, bool isHomeWin, const std::vector<AiActor*>* home, const std::vector<AiActor*>* away);
};

// The receiver of every battle event, called synchronously; record is null
// for Start and End.
using AiEventCallback = std::function<void(eAiEventState, const IAE*)>;

}  // namespace AiArenaLib
