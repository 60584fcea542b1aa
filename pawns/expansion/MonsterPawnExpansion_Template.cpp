/*
 * Runs a monster's attacks from a table-like spec instead of code per monster. The helpers at the
 * top build specs; Compile turns state names into hashes and events, and the subscriptions tie
 * each hash to a handler. An announcement enters through OnAttack, which loads the skill's records
 * and plays the first animation; from there each animator state reaches OnStage, which raises its
 * effect and plays or schedules what follows. The cast clock _castingEndStartupSec and the current
 * skill records are shared by all these steps, so both must be set before a warning is shown.
 * Delayed and subscribed callbacks hold pointers into specs and compiled specs, which therefore
 * have to outlive every pawn.
 */
#include "pawns/expansion/MonsterPawnExpansion_Template.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "engine/Time.h"
#include "engine/animation/AnimatorData.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxTypes.h"
#include "pawns/model/RavevurirPawnModel.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "state/cBasePawnData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace expansion {

// Pads both numbers to two digits, so (3, 4) gives Skill_03_04. The animator hash and EventOfState
// both depend on this exact shape.
std::string SkillStateName(int32_t n, int32_t v) { return runtime::Format("Skill_{0:00}_{1:00}", {n, v}); }

// The default chain: stage 1 leads to 2, stage 2 to 3 with the casting flag, and stage 3 waits out
// its length and ends the skill.
std::vector<Stage> TemplateChain(int32_t n) {
  std::vector<Stage> chain(3);
  for (int32_t v = 1; v <= 3; ++v) chain[size_t(v - 1)].state = SkillStateName(n, v);
  chain[0].then = chain[1].then = Then::Next;
  chain[0].n = chain[1].n = n;
  chain[0].next = 2;
  // Sets three fields to 3 at once: the last stage for stages 1 and 2, and the next stage of stage
  // 2.
  chain[0].last = chain[1].next = chain[1].last = 3;
  chain[1].casting = true;
  chain[2].then = Then::After;
  // EndIfCurrent, unlike End, leaves the animation alone if another skill has been announced
  // since, so a late step does not cut that one short.
  chain[2].after = {{.verb = Verb::EndIfCurrent, .slot = n}};
  return chain;
}

// Position i in skill and use belongs to skill i + 1. Chains are left empty, which selects the
// default ones on compiling.
TemplateSpec MonsterSpec(std::string className, std::array<int64_t, 2> basic, std::array<int64_t, 5> skill,
                         std::array<bool, 5> use, std::vector<FxRow> fx) {
  TemplateSpec s;
  s.className = std::move(className);
  s.basic = basic;
  s.skill = skill;
  s.use = use;
  s.fx = std::move(fx);
  return s;
}

// Takes the new rows by value so their strings can be moved rather than copied.
void AppendRows(std::vector<FxRow>& rows, std::vector<FxRow> more) {
  rows.insert(rows.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::vector<Stage> SingleIdle(int32_t n) { return {AfterStage(n, 1, {{.verb = Verb::Idle}})}; }

// Two rows for each skill in use: stage 2 as a casting effect and stage 3 as the release. With
// skill 3 in use the names end in _Skill_03_02 and _Skill_03_03.
std::vector<FxRow> StdFx(const std::string& prefix, std::array<bool, 5> use) {
  std::vector<FxRow> rows;
  for (int32_t n = 1; n <= 5; ++n) {
    if (!use[size_t(n - 1)]) continue;
    rows.push_back({SkillEv(n, 2), true, runtime::Format("{0}_Skill_{1:00}_02", {prefix, n})});
    rows.push_back({SkillEv(n, 3), false, runtime::Format("{0}_Skill_{1:00}_03", {prefix, n})});
  }
  return rows;
}

Stage NextStage(int32_t n, int32_t v, int32_t next, int32_t last, bool casting) {
  Stage s;
  s.state = SkillStateName(n, v);
  s.then = Then::Next;
  s.n = n;
  s.next = next;
  s.last = last;
  s.casting = casting;
  return s;
}

Stage AfterStage(int32_t n, int32_t v, std::vector<Act> after) {
  Stage s;
  s.state = SkillStateName(n, v);
  s.then = Then::After;
  s.after = std::move(after);
  return s;
}

// Has the three stages of the default chain, but its closing verb is the caller's and is not tied
// to the skill still being current by this function.
std::vector<Stage> EndingChain(int32_t n, Verb end) {
  return {NextStage(n, 1, 2, 3, false), NextStage(n, 2, 3, 3, true), AfterStage(n, 3, {{.verb = end}})};
}

// Stages 1 to 3 belong to the announced skill. After stage 3 the FollowUp act loads followUp's
// records and starts stage 4, which leads to 5 and the end. The last argument goes to stages 1 and
// 2; stage 4 names 5 in any case.
std::vector<Stage> FiveStage(int32_t n, int64_t followUp, int32_t last) {
  return {NextStage(n, 1, 2, last, false), NextStage(n, 2, 3, last, true),
          AfterStage(n, 3, {{.verb = Verb::FollowUp, .index = followUp, .n = n, .v = 4}}),
          NextStage(n, 4, 5, 5, true), AfterStage(n, 5, {{.verb = Verb::End}})};
}

// As FiveStage, with a second follow-up: followUp1 starts stage 4 after stage 3, and followUp2
// starts stage 6 after stage 5.
std::vector<Stage> SevenStage(int32_t n, int64_t followUp1, int64_t followUp2) {
  return {NextStage(n, 1, 2, 3, false),
          NextStage(n, 2, 3, 3, true),
          AfterStage(n, 3, {{.verb = Verb::FollowUp, .index = followUp1, .n = n, .v = 4}}),
          NextStage(n, 4, 5, 5, true),
          AfterStage(n, 5, {{.verb = Verb::FollowUp, .index = followUp2, .n = n, .v = 6}}),
          NextStage(n, 6, 7, 7, true),
          AfterStage(n, 7, {{.verb = Verb::End}})};
}

// Skill events start at 3, after the three basic attacks, with nine to a skill. Event 14 gives i =
// 11, so 11 / 9 + 1 = 2 and 11 % 9 + 1 = 3, which reads 02_03. Not meant for events below 3.
std::string EventDigits(int32_t event) {
  const int32_t i = event - 3;
  return runtime::Format("{0:00}_{1:00}", {i / 9 + 1, i % 9 + 1});
}

std::vector<FxRow> ByEvent(const std::string& prefix, bool casting, std::initializer_list<int32_t> events) {
  std::vector<FxRow> rows;
  for (int32_t e : events) rows.push_back({e, casting, prefix + "_Skill_" + EventDigits(e)});
  return rows;
}

}  // namespace expansion

namespace {

using expansion::Act;
using expansion::Stage;
using expansion::TemplateSpec;
using expansion::Then;
using expansion::Verb;
using Ev = BasePawnExpansion::eStateEventType;

// Static because compiled stages keep pointers into these vectors.
const std::array<std::vector<Stage>, 5>& DefaultChains() {
  static const std::array<std::vector<Stage>, 5> chains = {
      expansion::TemplateChain(1), expansion::TemplateChain(2), expansion::TemplateChain(3),
      expansion::TemplateChain(4), expansion::TemplateChain(5)};
  return chains;
}

// Reads up to two digits and returns 0 when the text is too short or does not begin with a number.
// Callers accept values from 1 up, so 0 counts as no match.
int32_t Two(std::string_view s, size_t at) {
  int32_t v = 0;
  if (at + 2 > s.size() || std::from_chars(s.data() + at, s.data() + at + 2, v).ec != std::errc{}) return 0;
  return v;
}

// "Skill_NN_VV", "Attack_0N_01" or "Die_*": the event its entry raises.
Ev EventOfState(std::string_view state) {
  if (state.starts_with("Skill_")) {
    // In Skill_02_03 the skill number starts at position 6 and the stage at position 9.
    const int32_t n = Two(state, 6), v = Two(state, 9);
    if (n >= 1 && n <= 5 && v >= 1 && v <= 9) return BasePawnExpansion::SkillEvent(n, v);
  } else if (state.starts_with("Attack_")) {
    const int32_t n = Two(state, 7);
    // Basic attacks are events 0 to 2, so Attack_02_01 becomes 1.
    if (n >= 1 && n <= 3) return static_cast<Ev>(n - 1);
  }
  // Reached by Die states and by any name not matched above, such as Skill_06_01 with its number
  // out of range.
  return Ev::DIE_ENTER;
}

}  // namespace

// Starting from the default spec means _spec is not null even if SetSpec is not called; compiling
// waits until SetSpec or Setup.
MonsterPawnExpansion_Template::MonsterPawnExpansion_Template() : _spec(&DefaultSpec()) {}

const TemplateSpec& MonsterPawnExpansion_Template::DefaultSpec() {
  static const TemplateSpec spec;
  return spec;
}

const MonsterPawnExpansion_Template::CompiledSpec& MonsterPawnExpansion_Template::Compile(const TemplateSpec& spec) {
  // One per spec, and the specs are a closed set compiled in.
  static std::map<const TemplateSpec*, std::unique_ptr<CompiledSpec>> compiled;
  // Keyed by the spec's address, so pawns with the same spec share one compiled copy. Changing a
  // spec after its first use has no effect here.
  auto& slot = compiled[&spec];
  if (slot) return *slot;
  // Held by unique_ptr so its address stays put while the map grows; pawns and their handlers keep
  // pointers to it.
  slot = std::make_unique<CompiledSpec>();
  CompileInto(spec, *slot);
  return *slot;
}

// Starts from an empty result and stores pointers to the spec's own stages, so the spec's vectors
// must not change afterwards.
void MonsterPawnExpansion_Template::CompileInto(const TemplateSpec& spec, CompiledSpec& out) {
  out = CompiledSpec{};
  CompiledSpec* slot = &out;
  for (size_t i = 0; i < 5; ++i) {
    // An empty chain means the default for that skill; a non-empty one replaces it whole, not
    // stage by stage.
    const auto& chain = spec.chains[i].empty() ? DefaultChains()[i] : spec.chains[i];
    for (const Stage& s : chain) slot->chains[i].push_back({engine::AnimatorNameHash(s.state), EventOfState(s.state), &s});
  }
  for (int32_t n = 1; n <= 3; ++n)
    slot->basicHashes[size_t(n - 1)] = engine::AnimatorNameHash(runtime::Format("Attack_{0:00}_01", {n}));
  for (size_t i = 0; i < 3; ++i)
    for (const Stage& s : spec.basics[i])
      slot->basics[i].push_back({engine::AnimatorNameHash(s.state), EventOfState(s.state), &s});
  for (const expansion::FxRow& row : spec.fx) {
    // Skips a row whose event lies outside the table, which would otherwise be written past its
    // ends.
    if (row.event < 0 || row.event >= kStateEventCount) continue;
    // One slot per event, so when two rows name the same event the later one wins.
    slot->fx[size_t(row.event)] = {false, row.casting, row.name};
  }
}

// Null selects the default spec. Compiling at once keeps _compiled in step with _spec.
void MonsterPawnExpansion_Template::SetSpec(const TemplateSpec* spec) {
  _spec = spec ? spec : &DefaultSpec();
  _compiled = &Compile(*_spec);
}

void MonsterPawnExpansion_Template::Setup(IExpansionMonsterPawn* pawn) {
  // Covers a pawn whose script was added without SetSpec.
  if (!_compiled) _compiled = &Compile(*_spec);
  if (_spec->lodInGuildBattle) {
    const DataManager* dm = DataManager::inst();
    if (dm && dm->IsCurZoneGvg()) _IsNotUseLOD = false;
  }
  MonsterPawnExpansion::Setup(pawn);
  // Set after the base Setup, so these values replace whatever it left in the flags.
  _isOverrideOnAttack = true;
  _isOverrideAnimatorStateMachineTrigger = true;
  if (_spec->overrideDisappearDie) _isOverrideDisappear = _isOverrideDie = true;
  if (!_spec->bossZone.empty() && pawn) {
    IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
    if (zone && zone->CurZoneClassName() == _spec->bossZone) zone->ApplyBossMonsterPawn(pawn->ExpansionCharacterPawn());
  }
}

// Gives the shared empty entry for an event out of range or before compiling, so callers get a
// usable reference either way.
const BasePawnExpansion::FxData& MonsterPawnExpansion_Template::GetFxData(eStateEventType type) {
  const auto i = static_cast<int32_t>(type);
  if (!_compiled || i < 0 || i >= kStateEventCount) return NoFx();
  return _compiled->fx[size_t(i)];
}

void MonsterPawnExpansion_Template::SetupAnimatorStateMachineTrigger(Triggers triggers) {
  if (!_compiled) _compiled = &Compile(*_spec);
  // Drops the earlier handlers first; otherwise a second set-up would run each stage twice.
  ClearAnimatorSubscribers();
  StateHandlerBatch batch(*this);
  for (rx::ObservableStateMachineTrigger* trigger : triggers) {
    BasicAttack01_Observable(trigger);
    BasicAttack02_Observable(trigger);
    if (_spec->subscribeBasic3) BasicAttack03_Observable(trigger);
    // A skill not in use gets no handlers, so its states raise no effect and start no next stage.
    if (IsUseSkill01()) SkillAttack01_Observable(trigger);
    if (IsUseSkill02()) SkillAttack02_Observable(trigger);
    if (IsUseSkill03()) SkillAttack03_Observable(trigger);
    if (IsUseSkill04()) SkillAttack04_Observable(trigger);
    if (IsUseSkill05()) SkillAttack05_Observable(trigger);
  }
}

void MonsterPawnExpansion_Template::BasicAttackObservable(int32_t n, rx::ObservableStateMachineTrigger* trigger) {
  if (n < 1 || n > 3) return;
  engine::Ref<MonsterPawnExpansion_Template> self(this);
  const int32_t pawnId = _pawnId;
  // Stages of the spec's own replace the plain handling of this basic attack entirely;
  // OnBasicAttack is then not subscribed.
  if (!_compiled->basics[size_t(n - 1)].empty()) {
    for (const CompiledStage& stage : _compiled->basics[size_t(n - 1)]) {
      // Points into the compiled spec, which is kept for good, so the pointer stays valid in the
      // handler.
      const CompiledStage* at = &stage;
      Subscribe(trigger, stage.stage->exit, stage.hash, [self, pawnId, at](float length) {
        MonsterPawnExpansion_Template* s = self.Get();
        // The script may be gone or serve another pawn by the time the state fires. The id taken
        // at subscription must still match, or the event is dropped.
        if (s && s->_pawnId == pawnId) s->OnStage(*at, length);
      });
    }
    return;
  }
  // The false asks for the state's entry rather than its exit.
  Subscribe(trigger, false, _compiled->basicHashes[size_t(n - 1)], [self, pawnId, n](float) {
    MonsterPawnExpansion_Template* s = self.Get();
    if (s && s->_pawnId == pawnId) s->OnBasicAttack(n);
  });
}

// One handler per stage of the chain, on entry or exit as the stage says, with the same pawn check
// as for basic attacks.
void MonsterPawnExpansion_Template::SkillAttackObservable(int32_t n, rx::ObservableStateMachineTrigger* trigger) {
  if (n < 1 || n > 5) return;
  engine::Ref<MonsterPawnExpansion_Template> self(this);
  const int32_t pawnId = _pawnId;
  for (const CompiledStage& stage : _compiled->chains[size_t(n - 1)]) {
    const CompiledStage* at = &stage;
    Subscribe(trigger, stage.stage->exit, stage.hash, [self, pawnId, at](float length) {
      MonsterPawnExpansion_Template* s = self.Get();
      if (s && s->_pawnId == pawnId) s->OnStage(*at, length);
    });
  }
}

// The order of the filters matters. Ignored, fixAndStop and storeOnly look at the index as
// announced and return early; after the remap everything compares the staged index. Then the old
// casting effect goes, the pawn enters battle, the records are loaded and one animation is
// started.
void MonsterPawnExpansion_Template::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos,
                                             float startSkillDir, const engine::Vector3& endSkillPos,
                                             float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                                             int32_t targetPawnId) {
  if (std::find(_spec->ignored.begin(), _spec->ignored.end(), skillIndex) != _spec->ignored.end()) return;
  if (std::find(_spec->fixAndStop.begin(), _spec->fixAndStop.end(), skillIndex) != _spec->fixAndStop.end()) {
    // Moves the effect position alone; _attack and the running animation stay as they are.
    _fixFxPos = endSkillPos;
    return;
  }
  if (std::find(_spec->storeOnly.begin(), _spec->storeOnly.end(), skillIndex) != _spec->storeOnly.end()) {
    // Takes the new positions and target but keeps the old skill index, so EndIfCurrent still
    // recognises the running skill.
    _attack = {_attack.skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir,
               atkMotionNo,        attackCount,   targetPawnId};
    return;
  }
  // Stops at the first match, so remaps do not chain: with A to B and B to C, an announced A is
  // staged as B.
  for (const auto& [announced, staged] : _spec->remap)
    if (skillIndex == announced) {
      skillIndex = staged;
      break;
    }
  if (std::find(_spec->keepEndFor.begin(), _spec->keepEndFor.end(), skillIndex) != _spec->keepEndFor.end())
    _fixFxPos = endSkillPos;
  MonsterPawnExpansion::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo,
                                 attackCount, targetPawnId);
  RemoveCastingFx();
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  // Outside a "Fight" animation, delayed calls still pending are cancelled before the stand pose,
  // so that a step left from earlier does not interrupt the new attack.
  if (pawn->ExpansionCurrAnimationName().find("Fight") == std::string::npos) {
    CancelDelayCallAll();
    pawn->ExpansionPlayStand();
  }
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  // Without its records the skill has no cast time or warning, so nothing is started; the pawn is
  // already in battle state by then.
  if (!TrySetupSkillTable(skillIndex)) return;
  // The first three skills can be matched by the monster's own table record as well as by the
  // spec. Without a record these values are 0.
  const auto& record = _monsterBasicTableRecord;
  const int64_t record1 = record ? record->SKILL_INDEX_01 : 0;
  const int64_t record2 = record ? record->SKILL_INDEX_02 : 0;
  const int64_t record3 = record ? record->SKILL_INDEX_03 : 0;
  if (skillIndex == IDX_BASIC_ATTACK_1() || skillIndex == record1) {
    pawn->ExpansionPlayAnimation(eCharacterAnimation::ATTACK, 1, 0);
  } else if (skillIndex == IDX_BASIC_ATTACK_2() || skillIndex == record2) {
    pawn->ExpansionPlayAnimation(eCharacterAnimation::ATTACK, 2, 0);
  } else if (IsUseSkill01() && (skillIndex == IDX_SKILL_ATTACK_1() || skillIndex == record3)) {
    SkillAttack(1, 1);
  } else {
    // Skills 2 to 5 are matched by the spec's index alone, and the first match ends the search.
    for (int32_t n = 2; n <= 5; ++n) {
      // A skill without an index is started by no announcement.
      if (!IsUseSkill(n) || IDX_SKILL_ATTACK(n) == 0 || skillIndex != IDX_SKILL_ATTACK(n)) continue;
      SkillAttack(n, 1);
      break;
    }
  }
  // Runs after the normal start, not instead of it, and lets a further index start skill n from
  // stage 1.
  for (const auto& [further, n] : _spec->restartAs)
    if (skillIndex == further) SkillAttack(n, 1);
  // These acts come after the start, so they see the new records and cast clock.
  for (const auto& [announced, acts] : _spec->afterAttack)
    if (skillIndex == announced) RunActs(acts);
  // A zero basic3 means the monster has no third basic attack.
  if (_spec->basic3 != 0 && skillIndex == _spec->basic3) pawn->ExpansionPlayAnimation(eCharacterAnimation::ATTACK, 3, 0);
}

// Shows the warning for the time left on the cast clock: with the cast ending at 12.0 and now at
// 10.5 it lasts 1.5 seconds. Does nothing if either record is missing.
void MonsterPawnExpansion_Template::ShowCurrentWarning() {
  if (!_skillBasicTableRecord || !_skillLevelTableRecord) return;
  ShowSkillIndicator(_pawnId, _skillLevelTableRecord, _skillBasicTableRecord->TARGET_OBJECT_TYPE,
                     _castingEndStartupSec - engine::Time::realtimeSinceStartup(), engine::Vector3::zero());
}

// Starts stage animValue of a skill from the records now loaded, so the caller must load them
// first. The clock is set before the warning because the warning's length is worked out from it.
void MonsterPawnExpansion_Template::SkillAttack(int32_t animNumber, int32_t animValue) {
  if (IExpansionMonsterPawn* pawn = MonsterPawnPort())
    pawn->ExpansionPlayAnimation(eCharacterAnimation::SKILL, animNumber, animValue);
  // CAST_FIRE_TIME is in milliseconds: 1500 becomes 1.5 seconds. Without a record the cast ends at
  // once.
  const float fire = _skillBasicTableRecord ? float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f : 0.0f;
  _castingEndStartupSec = engine::Time::realtimeSinceStartup() + fire;
  // Zero warns on every start. Otherwise the warning shows just while the loaded record is the
  // named index, so follow-ups with their own records stay silent.
  if (_spec->warnAtStartOnly == 0 || (_skillBasicTableRecord && _skillBasicTableRecord->SKILL_INDEX == _spec->warnAtStartOnly))
    ShowCurrentWarning();
  if (_spec->second.skill != 0 && animNumber == _spec->second.skill) ScheduleSecondWarning();
}

void MonsterPawnExpansion_Template::Disappear(const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>& casting) {
  MonsterPawnExpansion::Disappear(casting);
  // Taken over, yet nothing of it is shown: the pawn leaves as it would without a script.
  if (_spec->overrideDisappearDie)
    if (IExpansionMonsterPawn* pawn = MonsterPawnPort()) pawn->ExpansionReturnPawn();
}

void MonsterPawnExpansion_Template::Clear() {
  // The key contains _pawnId, so the cancel comes before the base call has a chance to reset it.
  CancelSecondWarning();
  MonsterPawnExpansion::Clear();
}

void MonsterPawnExpansion_Template::OnDestroy() {
  CancelSecondWarning();
  MonsterPawnExpansion::OnDestroy();
}

// Rebuilds the key exactly as ScheduleSecondWarning does; the two formats must stay the same or
// the cancel finds nothing.
void MonsterPawnExpansion_Template::CancelSecondWarning() {
  if (_spec->second.skill == 0 || _delayCallPrefix.empty()) return;
  UpdateManager::CancelDelayCall(runtime::Format("{0}_{1}", {_pawnId, _spec->second.key}));
}

// Outside the script's steps: a new announcement does not cancel it, only
// the next start of its skill replaces it; it never outlives the pawn's script.
void MonsterPawnExpansion_Template::ScheduleSecondWarning() {
  const std::string key = runtime::Format("{0}_{1}", {_pawnId, _spec->second.key});
  UpdateManager::CancelDelayCall(key);
  engine::Ref<MonsterPawnExpansion_Template> self(this);
  const int32_t pawnId = _pawnId;
  UpdateManager::OnDelayCall(key, _spec->second.delay, [self, pawnId] {
    MonsterPawnExpansion_Template* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    const auto& second = s->_spec->second;
    // Reads the rows by the second warning's own index, since the current records may belong to
    // another skill when the delay is over.
    const auto skill = detail::Row(TableManager::skillBasicTable(), second.index);
    const auto level = detail::Row(TableManager::skillLevelTable(), second.index, int64_t{1});
    if (!skill || !level) return;
    // The length is the cast end moved by the delay, less the present time. A start at 10.0 with a
    // 2 second cast and a delay of 1.5 fires at 11.5 and shows 12.0 + 1.5 - 11.5 = 2.0 seconds,
    // provided the clock was not changed in between.
    s->ShowSkillIndicator(pawnId, level, skill->TARGET_OBJECT_TYPE,
                          s->_castingEndStartupSec + second.delay - engine::Time::realtimeSinceStartup(),
                          engine::Vector3::zero());
  });
}

// Plays the effect of basic attack n, which its subscriber has already limited to 1 to 3, then
// sets the clock and warns. Two settings leave early: a projectile for the first attack and a
// separate warning for the second.
void MonsterPawnExpansion_Template::OnBasicAttack(int32_t n) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  // Here the effect is handed over as a projectile and not played directly, and neither warning
  // nor cast clock is touched.
  if (n == 1 && !_spec->basic1Projectile.empty()) {
    pawn->ExpansionSetCurAttackDependanceFxData(eFxDependanceType::PROJECTILE, _spec->basic1Projectile);
    pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
    return;
  }
  // Plays at the stored position, which holds the last point kept by OnAttack or a FixFromEnd act.
  if (_spec->basicAtFixPos[size_t(n - 1)]) {
    PlayAttackFx(pawn->ExpansionBasicAttackFxName(n), _fixFxPos);
  } else {
    pawn->ExpansionPlayBasicAttackFx(n);
  }
  pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
  // Uses the second attack's own rows and its full cast time, and leaves the cast clock unchanged.
  if (n == 2 && _spec->basic2OwnWarning) {
    const auto skill = detail::Row(TableManager::skillBasicTable(), IDX_BASIC_ATTACK_2());
    const auto level = detail::Row(TableManager::skillLevelTable(), IDX_BASIC_ATTACK_2(), int64_t{1});
    if (skill && level)
      ShowSkillIndicator(_pawnId, level, skill->TARGET_OBJECT_TYPE, float(skill->CAST_FIRE_TIME) * 0.001f,
                         engine::Vector3::zero());
    return;
  }
  const float fire = _skillBasicTableRecord ? float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f : 0.0f;
  _castingEndStartupSec = engine::Time::realtimeSinceStartup() + fire;
  ShowCurrentWarning();
}

// Runs one stage in a fixed order: pre acts, the effect event, post acts, then the next animation
// or the delayed acts. Pre acts can therefore still change the position or the clock that the
// later parts use.
void MonsterPawnExpansion_Template::OnStage(const CompiledStage& compiled, float length) {
  const Stage& stage = *compiled.stage;
  RunActs(stage.pre, length);
  if (stage.raise)
    StateEvent(compiled.event, stage.fx, 0.0f, stage.fixPos ? _fixFxPos : engine::Vector3::zero(),
               stage.removeCasting);
  RunActs(stage.post, length);
  // Without a key of its own the stage's delayed step goes by its state name, for example
  // Skill_03_03.
  const std::string& key = stage.key.empty() ? stage.state : stage.key;
  if (stage.then == Then::Next) {
    PlayNextSkillAnimation(key, stage.n, stage.next, stage.last, length, stage.casting);
    if (stage.logLength)
      MyDebug::Log([length] { return runtime::Format("StateInfo ::: {0}", {length}); }, "#FF00FFFF");
  } else if (stage.then == Then::After) {
    engine::Ref<MonsterPawnExpansion_Template> self(this);
    const int32_t pawnId = _pawnId;
    const Stage* at = &stage;
    // By default the after acts wait for the length passed in for the state.
    float wait = length;
    if (stage.wait != expansion::Wait::Length) {
      // Any other wait counts to the end of the cast, and is zero or negative if that moment has
      // passed.
      wait = _castingEndStartupSec - engine::Time::realtimeSinceStartup();
      // Starts early enough for the clip's first hit to land as the cast ends: with 2.0 seconds
      // left and the hit 0.6 seconds into the clip, the wait is 1.4.
      if (stage.wait == expansion::Wait::CastBeforeFirstHit)
        if (IExpansionMonsterPawn* pawn = MonsterPawnPort()) wait -= pawn->ExpansionAnimationFirstHitEventSec(stage.clip);
    }
    DelayCall(key, wait, [self, pawnId, at] {
      MonsterPawnExpansion_Template* s = self.Get();
      // The state's length is not passed on here, so verbs that need it, such as CastAddLength,
      // belong in pre or post.
      if (s && s->_pawnId == pawnId) s->RunActs(at->after);
    });
  }
}

// Carries out the acts in order, each seeing what the one before changed. Without a pawn the verbs
// that act on it are skipped, while those that touch records, the clock or delayed calls still
// run.
void MonsterPawnExpansion_Template::RunActs(const std::vector<Act>& acts, float length) {
  for (const Act& act : acts) {
    IExpansionMonsterPawn* pawn = MonsterPawnPort();
    switch (act.verb) {
      case Verb::EndIfCurrent:
        // Compares with the last stored attack; if a different skill has taken over, its animation
        // is left running.
        if (pawn && _attack.skillIndex == IDX_SKILL_ATTACK(act.slot))
          pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
        break;
      case Verb::End:
        if (pawn) pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
        break;
      case Verb::Idle:
        if (pawn) pawn->ExpansionPlayAnimation(eCharacterAnimation::IDLE, 0, 0);
        break;
      case Verb::FollowUp:
        // Loading the follow-up's records first gives SkillAttack that part's cast time and
        // warning. If they are missing the skill is ended, so the pawn does not hang in the
        // previous stage.
        if (SetupSkillTable(act.index)) {
          SkillAttack(act.n, act.v);
        } else if (pawn) {
          pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
        }
        break;
      case Verb::Warn: {
        // SetupSkillTable overwrites the current records, so they are kept and put back, also when
        // loading fails. Later stages then still use the running skill's cast time.
        const SkillRecord keptSkill = _skillBasicTableRecord;
        const LevelRecord keptLevel = _skillLevelTableRecord;
        if (SetupSkillTable(act.index))
          ShowSkillIndicator(_pawnId, _skillLevelTableRecord, _skillBasicTableRecord->TARGET_OBJECT_TYPE,
                             float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f, engine::Vector3::zero());
        _skillBasicTableRecord = keptSkill;
        _skillLevelTableRecord = keptLevel;
        break;
      }
      case Verb::RemoveCasting: RemoveCastingFx(); break;
      case Verb::FixFromEnd: _fixFxPos = _attack.endSkillPos; break;
      case Verb::PlaySkill:
        // Changes the animation alone, with no new clock or warning, unlike FollowUp.
        if (pawn) pawn->ExpansionPlayAnimation(eCharacterAnimation::SKILL, act.n, act.v);
        break;
      case Verb::BasicFx:
        if (pawn) {
          pawn->ExpansionPlayBasicAttackFx(act.n);
          pawn->ExpansionPlayAnimation(eCharacterAnimation::NONE, 0, 0);
        }
        break;
      case Verb::InteractionArea: RaiseInteractionArea(act); break;
      case Verb::Custom: RunCustom(act, length); break;
      // Moves the cast end later by this state's length: 12.0 with a length of 0.8 becomes 12.8. A
      // WarnCurrent placed after it shows the longer time.
      case Verb::CastAddLength: _castingEndStartupSec += length; break;
      case Verb::WarnCurrent: ShowCurrentWarning(); break;
      case Verb::RemoveAttackFx:
        if (pawn) pawn->ExpansionRemoveCurAttackFx();
        break;
      case Verb::DelayedProjectile: LaunchDelayedProjectile(act); break;
      case Verb::TimedWarning: ScheduleTimedWarning(act); break;
      case Verb::ShowSubWeapon: {
        CharacterPawn* body = pawn ? pawn->ExpansionCharacterPawn() : nullptr;
        // Each step may yield null: no pawn, no body, another model type or no weapon. In those
        // cases nothing is shown.
        auto* model = body ? dynamic_cast<RavevurirPawnModel*>(body->Model()) : nullptr;
        if (engine::GameObject* weapon = model ? model->Weapon.Get() : nullptr) weapon->SetActive(true);
        break;
      }
    }
  }
}

// A window whose own or previous record is missing is skipped; one that
// does not last is not shown.
void MonsterPawnExpansion_Template::ScheduleTimedWarning(const Act& act) {
  // A previous index of 0 means the skill now loaded.
  const SkillRecord previous =
      act.previous == 0 ? _skillBasicTableRecord : detail::Row(TableManager::skillBasicTable(), act.previous);
  const auto current = detail::Row(TableManager::skillBasicTable(), act.index);
  if (!previous || !current) return;
  const float from = float(previous->CAST_FIRE_TIME) * 0.001f;
  // The window opens when the previous cast fires and closes when this one does. With 1000 and
  // 2500 milliseconds it appears after 1.0 second and lasts 1.5.
  const float lasts = float(current->CAST_FIRE_TIME) * 0.001f - from;
  engine::Ref<MonsterPawnExpansion_Template> self(this);
  const int32_t pawnId = _pawnId;
  // The act lives in the spec, so pointing to it is valid when the call fires. The act's name
  // serves as the key.
  const Act* at = &act;
  DelayCall(act.name, from, [self, pawnId, at, lasts] {
    MonsterPawnExpansion_Template* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    const auto skill = detail::Row(TableManager::skillBasicTable(), at->index);
    const auto level = detail::Row(TableManager::skillLevelTable(), at->index, int64_t{1});
    if (skill && level) s->ShowSkillIndicator(pawnId, level, skill->TARGET_OBJECT_TYPE, lasts, engine::Vector3::zero());
  });
}

void MonsterPawnExpansion_Template::LaunchDelayedProjectile(const Act& act) {
  engine::Ref<MonsterPawnExpansion_Template> self(this);
  const int32_t pawnId = _pawnId;
  const Act* at = &act;
  // For this verb slot holds a delay in milliseconds, not a skill number: 800 launches after 0.8
  // seconds.
  DelayCall_CreateFx(expansion::SkillStateName(act.n, act.v), float(act.slot) * 0.001f, [self, pawnId, at] {
    MonsterPawnExpansion_Template* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    // The range comes from the level 1 row of the act's index; without that row no projectile is
    // launched.
    const auto level = detail::Row(TableManager::skillLevelTable(), at->index, int64_t{1});
    IExpansionMonsterPawn* pawn = s->MonsterPawnPort();
    if (!level || !pawn) return;
    pawn->ExpansionPlayAttackFx(at->name, 1.0f, level->SKILL_LENGTH, 0.0f, eFxType::NONE, true,
                                engine::Vector3::zero(), engine::Vector3::zero(), 0);
  });
}

// Plays the area's effect at once, then raises the interaction event for the same index when its
// cast time is over.
void MonsterPawnExpansion_Template::RaiseInteractionArea(const Act& act) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  pawn->ExpansionPlayAttackFx(act.name, 1.0f, 0.0f, 0.0f, eFxType::NONE, true, engine::Vector3::zero(),
                              engine::Vector3::zero(), act.index);
  // Without the follow-up's record only the server's announcement sets the area off.
  const auto record = detail::Row(TableManager::skillBasicTable(), act.index);
  if (!record) return;
  const int64_t index = act.index;
  // The suffix keeps this key apart from the stage's own step, which by default uses the bare
  // state name. The call captures just the index, so it needs no check of the pawn.
  DelayCall(expansion::SkillStateName(act.n, act.v) + "_Interaction", float(record->CAST_FIRE_TIME) * 0.001f, [index] {
    if (EventManager* bus = EventManager::inst()) bus->OnLongArgEvent(eEventType::INTERACTION_FX, index);
  });
}

}  // namespace VORN
