/*
 * Turns each battle event into one line of text and folds the lines into a running hash.
 * EventRecorder receives an event, has FormatEvent write it, hashes the line with its line end,
 * and keeps the text only if asked to. Field order, spacing and number formats are all part of the
 * hash, so changing a format string here changes the hash of every battle that prints it.
 */
#include "arena_sim/EventStream.h"

#include <cstdio>

#include "arena_sim/AiActor.h"

namespace AiArenaLib {

namespace {

// Appends one formatted piece. The arguments pass through C varargs unchecked, so callers cast
// 64-bit integers to long long and floats to double to match the format. A single piece is cut at
// 255 characters; the line built from several pieces has no such limit.
void Add(std::string& s, const char* fmt, auto... args) {
  char buf[256];
  std::snprintf(buf, sizeof buf, fmt, args...);
  s += buf;
}

void AddVec(std::string& s, const char* name, Vec3 v) {
  Add(s, " %s=(%.9g,%.9g,%.9g)", name, static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
}

// CastPos, EventBuffType, StrKey and the Hp and Sp fields are not written, so a difference in them
// alone does not show in the line or the hash.
void AddBuffInfo(std::string& s, const sNetBuffInfoT& b) {
  Add(s, " {buff=%d skill=%lld/%d ability=%lld caster=%d value=%.9g stack=%d remainTick=%d tickMax=%d remainTime=%lld "
         "rein=%d/%d link=%d}",
      b.BuffId, static_cast<long long>(b.SkillBaseInfo.Idx), b.SkillBaseInfo.Level, static_cast<long long>(b.AbliltyIdx),
      b.CasterActorId, static_cast<double>(b.Value), b.StackCount, b.RemainTickCount, b.TickMaxCount,
      static_cast<long long>(b.RemainTime), b.ReinHp, b.MaxReinHp, b.LinkBuffGroupId);
}

}  // namespace

std::string FormatEvent(eAiEventState state, const IAE* r) {
  std::string s;
  s.reserve(160);
  // With no record there is no play tick either; a dash takes its place before the state name.
  if (!r) {
    Add(s, "- %s", EventStateName(state));
    return s;
  }
  Add(s, "%lld %s", static_cast<long long>(r->PlayTicks), EventStateName(state));
  // The end of the battle belongs to no single actor, so it returns before the shared actor fields
  // below.
  if (state == eAiEventState::GameOver) {
    const auto* g = static_cast<const AEGameOver*>(r);
    Add(s, " homeWin=%d", g->IsHomeWin ? 1 : 0);
    // Each actor is written as id:hp/maxHp. One home actor with id 1 and 350 of 500 hp gives "
    // home=[ 1:350/500 ]". A null list still prints its brackets.
    for (const auto* list : {g->HomeList, g->AwayList}) {
      s += list == g->HomeList ? " home=[" : " away=[";
      if (list)
        for (const AiActor* a : *list) Add(s, " %d:%d/%d", a->ActorId, a->Hp, a->getMaxHp());
      s += " ]";
    }
    return s;
  }
  Add(s, " side=%d type=%u id=%d lv=%d hp=%d/%d sp=%d/%d", static_cast<int>(r->TeamSide),
      static_cast<unsigned>(r->ActorType), r->ActorId, r->Lv, r->Hp, r->MaxHp, r->Sp, r->MaxSp);
  AddVec(s, "pos", r->Position);
  AddVec(s, "fwd", r->Forward);
  // The state alone decides which record type the casts below assume. Nothing checks it at run
  // time, so the caller must pass the record that belongs to the state.
  switch (state) {
    case eAiEventState::Sight: {
      const auto* e = static_cast<const AESight*>(r);
      Add(s, " target=%d targetHp=%lld", e->TargetActorId, static_cast<long long>(e->TargetHp));
      break;
    }
    case eAiEventState::TargetChase: {
      const auto* e = static_cast<const AETargetChase*>(r);
      Add(s, " target=%d speed=%.9g moved=%d", e->TargetActorId, static_cast<double>(e->MoveSpeed), e->IsMove ? 1 : 0);
      AddVec(s, "targetPos", e->TargetPosition);
      break;
    }
    case eAiEventState::SkillCasting: {
      const auto* e = static_cast<const AESkillCasting*>(r);
      Add(s, " target=%d skill=%lld/%lld dir=%.9g changePos=%d aspd=%.9g cspd=%.9g", e->TargetActorId,
          static_cast<long long>(e->SkillIdx), static_cast<long long>(e->SkillLv), static_cast<double>(e->StartDir),
          e->IsChangePos ? 1 : 0, static_cast<double>(e->Aspd), static_cast<double>(e->Cspd));
      AddVec(s, "start", e->StartPos);
      AddVec(s, "end", e->EndPos);
      break;
    }
    case eAiEventState::SkillCast: {
      const auto* e = static_cast<const AESkillCast*>(r);
      const sNetCastSkillInfoT& c = e->CastInfo;
      // Values in parentheses are the changes: a caster left with 480 hp after losing 20 shows as
      // hp=480(-20). The combo numbers come from the event itself; ComboNo, ComboUseCnt and
      // EndTime of the cast record are not written.
      Add(s, " combo=%d/%d caster=%d skill=%lld/%d motion=%d hp=%d(%d) sp=%d(%d) rein=%d(%d)", e->ComboCnt,
          e->UseComboCnt, c.CastActorId, static_cast<long long>(c.UseSkill.Idx), c.UseSkill.Level, c.MotionNo, c.CurrHp,
          c.ChangeHp, c.CurrSp, c.ChangeSp, c.CurrReinHp, c.ChangeReinHp);
      // A cast may have no target or several; the bar marks where each one starts, followed by its
      // move, its added buffs and its removed buff ids.
      for (const sNetTargetInfoT& t : c.TargetActerList) {
        Add(s, " | target=%d hp=%d/%d sp=%d/%d rein=%d/%d dmg=%d counter=%d flags=%d change=%d,%d,%d", t.ActorId, t.Hp,
            t.MaxHp, t.Sp, t.MaxSp, t.CurReinHp, t.MaxReinHp, t.Damage, t.CounterDmg, t.AttackResultBitFlag, t.ChangeHp,
            t.ChangeSp, t.ChangeReinHp);
        Add(s, " move=(%.9g,%.9g,%.9g)", static_cast<double>(t.ChangePos.X), static_cast<double>(t.ChangePos.Y),
            static_cast<double>(t.ChangePos.Z));
        for (const sNetBuffInfoT& b : t.AddBuffList) AddBuffInfo(s, b);
        for (int32_t id : t.DelBuffList) Add(s, " del=%d", id);
      }
      break;
    }
    case eAiEventState::SkillOver:
      Add(s, " skill=%lld", static_cast<long long>(static_cast<const AESkillOver*>(r)->SkillIdx));
      break;
    case eAiEventState::SkillCancel:
      Add(s, " skill=%lld", static_cast<long long>(static_cast<const AESkillCancel*>(r)->SkillIdx));
      break;
    case eAiEventState::UpdateBuff: {
      const auto* e = static_cast<const AEUpdateBuff*>(r);
      Add(s, " of=%d", e->UpdateInfo.ActorId);
      for (const sNetBuffInfoT& b : e->UpdateInfo.BuffInfoList) AddBuffInfo(s, b);
      for (int32_t id : e->UpdateInfo.DelBuffList) Add(s, " del=%d", id);
      break;
    }
    case eAiEventState::UpdateHp: {
      const auto* e = static_cast<const AEUpdateHp*>(r);
      // A change without a caster prints 0, which ParamFamily gives to no home or away character,
      // as their ids start at 1 and 4.
      Add(s, " add=%d caster=%d", e->AddHp, e->Caster ? e->Caster->ActorId : 0);
      break;
    }
    case eAiEventState::BuffAdd: {
      const auto* e = static_cast<const AEBuff*>(r);
      Add(s, " buff=%lld skill=%lld/%lld ability=%lld attacker=%d value=%.9g stack=%lld remainTick=%lld tickMax=%lld "
             "remainTime=%lld",
          static_cast<long long>(e->BuffId), static_cast<long long>(e->SkillIdx), static_cast<long long>(e->SkillLevel),
          static_cast<long long>(e->AbilityIdx), e->AttackerActorId, static_cast<double>(e->CalcValue),
          static_cast<long long>(e->StackCount), static_cast<long long>(e->RemainTickCount),
          static_cast<long long>(e->TickMaxCount), static_cast<long long>(e->ReaminTickTime));
      break;
    }
    case eAiEventState::Appear: {
      const auto* e = static_cast<const AEAppear*>(r);
      Add(s, " index=%lld summoner=%d owner=%d survival=%lld", static_cast<long long>(e->MonsterIdx), e->SummonerActorId,
          e->OwenerActorId, static_cast<long long>(e->SurvivalTime));
      break;
    }
    case eAiEventState::Resurrect:
      Add(s, " character=%lld", static_cast<long long>(static_cast<const AEResurrect*>(r)->CharacterIdx));
      break;
    // States without fields of their own end with the shared actor fields.
    default:
      break;
  }
  return s;
}

// Passing an earlier result as the hash continues it: hashing "a" and then "b" from that result
// equals hashing "ab" at once. Bytes are read unsigned so that those above 127 are not
// sign-extended into the upper bits, and the product wraps modulo 2^64.
uint64_t Fnv1a(const std::string& text, uint64_t hash) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

void EventRecorder::operator()(eAiEventState state, const IAE* record) {
  std::string line = FormatEvent(state, record);
  hash_ = Fnv1a(line, hash_);
  // The line end keeps event boundaries in the hash: without it the lines "ab", "c" and "a", "bc"
  // would hash alike. The result equals Fnv1a over the whole text with a line end after each line.
  hash_ = Fnv1a("\n", hash_);
  ++count_;
  // Until a GameOver with a record arrives, HomeWin() stays false and GameOverTick() stays -1, so
  // the tick tells an unfinished battle from a lost one.
  if (state == eAiEventState::GameOver && record) {
    homeWin_ = static_cast<const AEGameOver*>(record)->IsHomeWin;
    gameOverTick_ = record->PlayTicks;
  }
  // Comes last because the move empties the line that the hash reads.
  if (keepLines_) lines_.push_back(std::move(line));
}

}  // namespace AiArenaLib
