/*
 * Fills the reusable event records from live actors and turns them into diagnostic text. A From
 * call copies the actor's values as they stand at that moment, then adds what its own kind of
 * event needs, so later changes to the actor's numbers do not show in the record; the owner,
 * caster and team lists are kept as pointers and do follow the live objects. ToString reads only
 * what the last From and the caller left in the record, and takes the state as an argument because
 * no record stores it.
 */
#include "arena_sim/AiEvents.h"

#include "arena_sim/AiActor.h"
#include "arena_sim/AiCharacter.h"
#include "runtime/Format.h"

namespace AiArenaLib {

// The state's number is the index into the table, so the names must keep the enum's order: 3 gives
// "TargetChase" and 17 gives "End". A number outside 0 to 17 gives "?", so a new state needs a
// name here and a higher bound as well.
const char* EventStateName(eAiEventState s) {
  static const char* names[] = {"None",       "Start",      "Sight",     "TargetChase", "SkillCasting", "SkillCast",
                                "SkillOver",  "SkillCancel", "UpdateBuff", "UpdateHp",   "BuffAdd",      "Buff",
                                "BuffOver",   "Appear",     "Disappear", "Resurrect",   "GameOver",     "End"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < 18 ? names[i] : "?";
}

// Takes the part of the snapshot that is common to the actor events; their own From methods call
// it first and then add or replace fields. The actor is read straight away and must not be null.
void IAE::From(int64_t playTicks, AiActor* actor) {
  PlayTicks = playTicks;
  TeamSide = actor->TeamSide;
  ActorType = actor->getActorType();
  ActorId = actor->ActorId;
  Lv = actor->Lv;
  Hp = actor->Hp;
  MaxHp = actor->getMaxHp();
  // The record holds Sp as a whole number, so the actor's value goes through Trunc first.
  Sp = Trunc(actor->Sp);
  MaxSp = actor->getMaxSp();
  Position = actor->Position;
  Forward = actor->Forward;
  Owner = actor->GetOwner();
}

std::string IAE::PlayTime() const {
  // One second is 10000000 ticks. The division is done in float so that the tenth survives:
  // 125000000 ticks become 12.5.
  return runtime::ToString(static_cast<float>(PlayTicks) / 10000000.0f, "[0000.0]");
}

void AESkillPrepare::From(int64_t t, AiActor* actor, int64_t nextAttackTick) {
  IAE::From(t, actor);
  NextAttackTick = nextAttackTick;
}

// The division is between integers, so the part of a second is gone before the text is made:
// 25000000 ticks count as 2.
std::string AESkillPrepare::NextAttackTime() const { return runtime::ToString(NextAttackTick / 10000000, ".00"); }

void AEBuffOver::From(int64_t t, AiActor* actor, int64_t buffId) {
  IAE::From(t, actor);
  BuffId = buffId;
}

// Both actors must exist. The target's Hp is copied too, so the record shows it as it was at the
// sighting.
void AESight::From(int64_t t, AiActor* actor, AiActor* target) {
  IAE::From(t, actor);
  TargetActorId = target->ActorId;
  TargetHp = target->Hp;
}

// The target comes as an id and a position, not as an actor, so nothing is read from a target
// object here.
void AETargetChase::From(int64_t t, AiActor* actor, int32_t targetId, Vec3 targetPos, float speed, bool moved) {
  IAE::From(t, actor);
  TargetActorId = targetId;
  TargetPosition = targetPos;
  MoveSpeed = speed;
  IsMove = moved;
}

// Start and end are stored whether or not the cast moves the actor; isChangePos tells the reader
// if they matter.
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

// CastInfo is not touched here. It keeps its earlier contents until the code raising the event
// writes it, so it has to be filled separately for each cast.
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

// Sets only the common fields; UpdateInfo keeps what was last written to it and is filled
// separately.
void AEUpdateBuff::From(int64_t t, AiActor* actor) { IAE::From(t, actor); }

// The common fields describe the actor that bears the buff, while the caster appears only as an id
// taken from the buff.
void AEBuff::From(int64_t t, AiActor* defender, const AiBuff& buff) {
  IAE::From(t, defender);
  SkillIdx = buff.GetSkillIdx();
  SkillLevel = buff.GetSkillLevel();
  AttackerActorId = buff.GetCasterActorId();
  CastPos = buff.GetCastPos();
  BuffId = buff.getBuffId();
  AbilityIdx = buff.GetAbilityIdx();
  CalcValue = buff.getCalcValue();
  StackCount = buff.GetStackCount();
  // Ticks still to come: with a maximum of 5 and 2 already counted, 3 remain.
  RemainTickCount = buff.GetTickMaxCount() - buff.GetTickCount();
  TickMaxCount = buff.GetTickMaxCount();
  ReaminTickTime = buff.GetRemainTickTime();
}

// The caster may be null, and ToString then prints 0 for it. Hp is whatever the actor has when
// this is called; addHp is stored beside it and not added to it.
void AEUpdateHp::From(int64_t t, AiActor* actor, AiActor* caster, int32_t addHp) {
  IAE::From(t, actor);
  Caster = caster;
  AddHp = addHp;
}

void AEAppear::From(int64_t t, AiActor* newActor, int64_t survivalTime, int32_t summonerId, int64_t skillIdx) {
  IAE::From(t, newActor);
  // An object area is identified by the skill index passed in, any other newcomer by its own Idx.
  MonsterIdx = newActor->IsObjectArea() ? skillIdx : newActor->Idx;
  if (newActor->GetOwner()) OwenerActorId = newActor->GetOwner()->ActorId;
  SurvivalTime = survivalTime;
  SummonerActorId = summonerId;
  TeamSide = newActor->TeamSide;
}

void AEResurrect::From(int64_t t, AiActor* actor, int32_t hp, int32_t sp) {
  IAE::From(t, actor);
  // These must follow IAE::From, which has just written the actor's current Hp and Sp; the values
  // passed in replace them.
  Hp = hp;
  Sp = sp;
  CharacterIdx = actor->Idx;
}

// No actor belongs to this event, so IAE::From is not used and, of the common fields, only
// PlayTicks is set. The lists are kept as pointers and must outlive any reading of the record.
void AEGameOver::From(int64_t t, bool isHomeWin, const std::vector<AiActor*>* home,
                      const std::vector<AiActor*>* away) {
  PlayTicks = t;
  IsHomeWin = isHomeWin;
  HomeList = home;
  AwayList = away;
}

// Diagnostic texts. {0} is the play time, {1} the state's name in 15
// characters; vectors with "0.0" have one decimal per component.
namespace {

// The format is applied to each component by itself, so the brackets and commas are the same for
// every format.
std::string VecText(Vec3 v, std::string_view format) {
  return "(" + runtime::ToString(v.x, format) + ", " + runtime::ToString(v.y, format) + ", " +
         runtime::ToString(v.z, format) + ")";
}
// A vector without a format: two decimals per component.
std::string VecText(Vec3 v) { return VecText(v, "F2"); }

// A buff report in a list.
std::string BuffInfoText(const sNetBuffInfoT& b) {
  return runtime::Format("Buff(Id:{0}, AbilityIdx:{1}, Value:{2}, StackCount:{3}, RemainTickCount:{4}, RemainTime:{5})",
                         {b.BuffId, b.AbliltyIdx, b.Value, b.StackCount, b.RemainTickCount, b.RemainTime});
}

}  // namespace

// Serves the record kinds that have no text of their own, such as AESkillOver, AESkillCancel and
// AEGameOver; their extra fields do not appear.
std::string IAE::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} ActorUid:{2,-10}", {PlayTime(), EventStateName(state), ActorId});
}

std::string AESight::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} {2,-10} -> {3,-10} Pos:{4,-20} Hp:{5} MaxHp:{6} TargetHp:{7}",
                         {PlayTime(), EventStateName(state), ActorId, TargetActorId, VecText(Position, "0.0"), Hp,
                          MaxHp, TargetHp});
}

// The text is built by two Format calls, and the numbering of the arguments starts again at {0} in
// the second.
std::string AETargetChase::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} {2,-10} -> {3,-10} Pos:{4,-20} TargetPos:{5,-20} ",
                         {PlayTime(), EventStateName(state), ActorId, TargetActorId, VecText(Position, "0.0"),
                          VecText(TargetPosition, "0.0")}) +
         runtime::Format("Forward:{0,-20} IsMove:{1}", {VecText(Forward, "0.0"), IsMove});
}

std::string AESkillPrepare::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} ActorUid:{2,-10} NextAttackTick:{3}",
                         {PlayTime(), EventStateName(state), ActorId, NextAttackTime()});
}

std::string AESkillCasting::ToString(eAiEventState state) const {
  std::string s = runtime::Format("{0} {1,-15} {2,-10} -> {3,-10} Pos:{4,-20} SkillIdx:{5}",
                                  {PlayTime(), EventStateName(state), ActorId, TargetActorId,
                                   VecText(Position, "0.0"), SkillIdx});
  // Without a change of position the line ends after the skill index.
  if (IsChangePos) s += runtime::Format(", StartPos:{0}, EndPos:{1}", {VecText(StartPos), VecText(EndPos)});
  return s;
}

// Writes one line for the caster and then one row per target. MyHp and MyChangeHp come from
// CastInfo, whereas Sp comes from the snapshot of the actor. The empty argument {3} only fills a
// column, so that the positions line up with those of events that name a target.
std::string AESkillCast::ToString(eAiEventState state) const {
  const sNetCastSkillInfoT& c = CastInfo;
  std::string s = runtime::Format(
      "{0} {1,-15} {2,-10}    {3,-10} Pos:{4,-20} SkillIdx:{5} SkillLevel:{6} Sp:{7} ComboCnt:{8} UseComboCnt: {9} "
      "MyHp:{10} MyChangeHp:{11}",
      {PlayTime(), EventStateName(state), ActorId, "", VecText(Position, "0.0"), c.UseSkill.Idx, c.UseSkill.Level, Sp,
       ComboCnt, UseComboCnt, c.CurrHp, c.ChangeHp});
  s += '\n';
  // The break goes before each row but the first, so two targets give the caster's line and two
  // rows with no break at the end. With no target the text ends in the break added above.
  bool first = true;
  for (const sNetTargetInfoT& t : c.TargetActerList) {
    if (!first) s += '\n';
    first = false;
    // The target's Hp is printed twice, once after its label and once in front of MaxHp.
    s += runtime::Format("\t\t{0,-15}      > {1,-10} -> {2,-10} dmg:{3} Hp:{4} changeHp:{5} {6}/{7}",
                         {"", c.CastActorId, t.ActorId, t.Damage, t.Hp, t.ChangeHp, t.Hp, t.MaxHp});
    for (const sNetBuffInfoT& b : t.AddBuffList) s += runtime::Format(" addBuffId:{0}", {b.BuffId});
    for (int32_t id : t.DelBuffList) s += runtime::Format(" delBuffId:{0}", {id});
  }
  return s;
}

std::string AEUpdateBuff::ToString(eAiEventState state) const {
  std::string added, removed;
  // A comma follows each entry, the last one too: the ids 4 and 9 read "4,9,". Empty lists leave
  // empty text after their labels.
  for (const sNetBuffInfoT& b : UpdateInfo.BuffInfoList) added += BuffInfoText(b) + ",";
  for (int32_t id : UpdateInfo.DelBuffList) removed += runtime::ToString(id) + ",";
  return runtime::Format("{0} {1,-15} {2,-10} -> {3,-10} BuffInfoList:{4} DelBuffList:{5}",
                         {PlayTime(), EventStateName(state), ActorId, UpdateInfo.ActorId, added, removed});
}

// The arrow runs from attacker to bearer, so the record's own ActorId stands on the right here,
// unlike in the sight and chase texts.
std::string AEBuff::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} {2,-10} -> {3,-10} SkillIdx:{4}, BuffId:{5}, AbilityIdx:{6},",
                         {PlayTime(), EventStateName(state), AttackerActorId, ActorId, SkillIdx, BuffId, AbilityIdx}) +
         runtime::Format(" CalcValue:{0}, StackCount:{1}, RemainTickCount:{2}, ReaminTickTime:{3}",
                         {CalcValue, StackCount, RemainTickCount, ReaminTickTime});
}

std::string AEUpdateHp::ToString(eAiEventState state) const {
  // An Hp change without a caster prints 0 as the caster's id.
  return runtime::Format("{0} {1,-15} ActorUid:{2,-10}, CasterUid:{3,-10} addHp:{4}, Hp:{5}/{6}",
                         {PlayTime(), EventStateName(state), ActorId, Caster ? Caster->ActorId : 0, AddHp, Hp, MaxHp});
}

std::string AEBuffOver::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} ActorUid:{2,-10} BuffId:{3}",
                         {PlayTime(), EventStateName(state), ActorId, BuffId});
}

std::string AEAppear::ToString(eAiEventState state) const {
  return runtime::Format(
      "{0} {1,-15} {2,-10} owenerUid:{3}, MonsterIdx:{4}, SummonerUid:{5}, Position:{6}, SurvivalTime:{7}",
      {PlayTime(), EventStateName(state), ActorId, OwenerActorId, MonsterIdx, SummonerActorId, VecText(Position),
       SurvivalTime});
}

std::string AEDisappear::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} {2,-10}", {PlayTime(), EventStateName(state), ActorId});
}

std::string AEResurrect::ToString(eAiEventState state) const {
  return runtime::Format("{0} {1,-15} {2,-10} Hp:{3}, Sp:{4}, Pos:{5}",
                         {PlayTime(), EventStateName(state), ActorId, Hp, Sp, VecText(Position)});
}

}  // namespace AiArenaLib
