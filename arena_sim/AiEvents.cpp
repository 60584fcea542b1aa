#include "arena_sim/AiEvents.h"

#include <cmath>
#include <cstdio>

#include "arena_sim/AiActor.h"
#include "arena_sim/AiCharacter.h"

namespace AiArenaLib {

const char* EventStateName(eAiEventState s) {
  static const char* names[] = {"None",       "Start",      "Sight",     "TargetChase", "SkillCasting", "SkillCast",
                                "SkillOver",  "SkillCancel", "UpdateBuff", "UpdateHp",   "BuffAdd",      "Buff",
                                "BuffOver",   "Appear",     "Disappear", "Resurrect",   "GameOver",     "End"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < 18 ? names[i] : "?";
}

void IAE::From(int64_t playTicks, AiActor* actor) {
  PlayTicks = playTicks;
  TeamSide = actor->TeamSide;
  ActorType = actor->getActorType();
  ActorId = actor->ActorId;
  Lv = actor->Lv;
  Hp = actor->Hp;
  MaxHp = actor->getMaxHp();
  Sp = Trunc(actor->Sp);
  MaxSp = actor->getMaxSp();
  Position = actor->Position;
  Forward = actor->Forward;
  Owner = actor->GetOwner();
}

std::string IAE::PlayTime() const {
  // Custom format "[0000.0]": away-from-zero rounding to one decimal, as the
  // runtime's custom numeric format does.
  const float s = static_cast<float>(PlayTicks) / 10000000.0f;
  const double d = static_cast<double>(s);
  const double r = d < 0 ? -std::floor(-d * 10.0 + 0.5) : std::floor(d * 10.0 + 0.5);
  const long long tenths = static_cast<long long>(r < 0 ? -r : r);
  char buf[48];
  std::snprintf(buf, sizeof buf, "[%s%04lld.%lld]", r < 0 ? "-" : "", tenths / 10, tenths % 10);
  return buf;
}

void AESight::From(int64_t t, AiActor* actor, AiActor* target) {
  IAE::From(t, actor);
  TargetActorId = target->ActorId;
  TargetHp = target->Hp;
}

void AETargetChase::From(int64_t t, AiActor* actor, int32_t targetId, Vec3 targetPos, float speed, bool moved) {
  IAE::From(t, actor);
  TargetActorId = targetId;
  TargetPosition = targetPos;
  MoveSpeed = speed;
  IsMove = moved;
}

void AESkillCasting::From(int64_t t, AiActor* actor, int32_t targetId, int64_t skillIdx, int64_t skillLv,
                          Vec3 startPos, float startDir, Vec3 endPos, float endDir, bool isChangePos, float aspd,
                          float cspd) {
  IAE::From(t, actor);
  TargetActorId = targetId;
  SkillIdx = skillIdx;
  SkillLv = skillLv;
  StartPos = startPos;
  StartDir = startDir;
  EndPos = endPos;
  EndDir = endDir;
  IsChangePos = isChangePos;
  Aspd = aspd;
  Cspd = cspd;
}

void AESkillCast::From(int64_t t, AiActor* actor, int32_t comboCnt, int32_t useComboCnt) {
  IAE::From(t, actor);
  ComboCnt = comboCnt;
  UseComboCnt = useComboCnt;
}

void AESkillOver::From(int64_t t, AiActor* actor, int64_t skillIdx) {
  IAE::From(t, actor);
  SkillIdx = skillIdx;
}

void AESkillCancel::From(int64_t t, AiActor* actor, int64_t skillIdx) {
  IAE::From(t, actor);
  SkillIdx = skillIdx;
}

void AEUpdateBuff::From(int64_t t, AiActor* actor) { IAE::From(t, actor); }

void AEBuff::From(int64_t t, AiActor* defender, const AiBuff& buff) {
  IAE::From(t, defender);
  SkillIdx = buff.GetSkillIdx();
  SkillLevel = buff.GetSkillLevel();
  AttackerActorId = buff.m_casterActorId;
  CastPos = buff.m_castPos;
  BuffId = buff.m_buffId;
  AbilityIdx = buff.GetAbilityIdx();
  CalcValue = buff.m_calcValue;
  StackCount = buff.m_stackCount;
  RemainTickCount = buff.m_tickMaxCount - buff.m_tickCount;
  TickMaxCount = buff.m_tickMaxCount;
  ReaminTickTime = buff.GetRemainTickTime();
}

void AEUpdateHp::From(int64_t t, AiActor* actor, AiActor* caster, int32_t addHp) {
  IAE::From(t, actor);
  Caster = caster;
  AddHp = addHp;
}

void AEAppear::From(int64_t t, AiActor* newActor, int64_t survivalTime, int32_t summonerId, int64_t skillIdx) {
  IAE::From(t, newActor);
  MonsterIdx = newActor->IsObjectArea() ? skillIdx : newActor->Idx;
  if (newActor->GetOwner()) OwenerActorId = newActor->GetOwner()->ActorId;
  SurvivalTime = survivalTime;
  SummonerActorId = summonerId;
  TeamSide = newActor->TeamSide;
}

void AEResurrect::From(int64_t t, AiActor* actor, int32_t hp, int32_t sp) {
  IAE::From(t, actor);
  Hp = hp;
  Sp = sp;
  CharacterIdx = actor->Idx;
}

void AEGameOver::From(int64_t t, bool isHomeWin, const std::vector<AiActor*>* home,
                      const std::vector<AiActor*>* away) {
  PlayTicks = t;
  IsHomeWin = isHomeWin;
  HomeList = home;
  AwayList = away;
}

}  // namespace AiArenaLib
