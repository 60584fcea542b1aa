/*
 * Turns announced skill indexes into animations, a casting clock and warnings. The shared OnAttack
 * stores the announcement through the base class, loads the skill's records and passes the
 * matching start row to StartIndex, which calls either Attack or the boss's own CustomStart.
 * _castingEndStartupSec ties the steps together: it has to be set before a warning or a cast-timed
 * step reads the time left on it. Dilos holds its strike back until its teleport has risen, and
 * the golem joins the parts of one skill by letting the later of stage and announcement start the
 * next. Delayed callbacks compare the pawn id, because a script can come to serve another pawn.
 */
#include "pawns/expansion/DirectBosses.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "runtime/Format.h"
#include "shell/EventManager.h"
#include "shell/MainThreadManager.h"
#include "shell/UpdateManager.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {

using expansion::Act;
using expansion::BossStart;
using expansion::Fix;
using expansion::Verb;
using A = eCharacterAnimation;

// _castingEndStartupSec is a moment on this clock, in seconds. Use the same clock for every
// remaining time, or the differences mean nothing.
float BossNow() { return engine::Time::realtimeSinceStartup(); }

bool Contains(const std::vector<int64_t>& v, int64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool IsFinite(const engine::Vector3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

// ---- the direct bosses' interpreter -------------------------------------

void MonsterPawnExpansion_DirectBoss::SetBossSpec(const expansion::DirectBossSpec* spec) {
  // Sets the boss's spec and the base's together, so the two never describe different bosses. Only
  // the address is kept, so the spec must outlive the script.
  _boss = spec;
  SetSpec(spec ? &spec->base : nullptr);
}

bool MonsterPawnExpansion_DirectBoss::LoadSkill(int64_t skillIndex) {
  if (!TrySetupSkillTable(skillIndex)) return false;
  // The table holds milliseconds: 2500 puts the end of the cast 2.5 seconds from now. Setting it
  // here covers starts that show no warning too.
  if (_boss && _boss->tableSetsClock)
    _castingEndStartupSec = BossNow() + float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f;
  return true;
}

const BossStart* MonsterPawnExpansion_DirectBoss::FindStart(int64_t skillIndex) const {
  if (!_boss) return nullptr;
  // The first matching row wins. With no match OnAttack starts no animation, though the battle
  // state and the records are already set.
  for (const BossStart& s : _boss->starts)
    if (s.index == skillIndex) return &s;
  return nullptr;
}

void MonsterPawnExpansion_DirectBoss::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos,
                                               float startSkillDir, const engine::Vector3& endSkillPos,
                                               float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                                               int32_t targetPawnId) {
  // Has to come before the base call, which would replace the stored attack that a running chain
  // still uses.
  if (Contains(_spec->ignored, skillIndex)) {
    if (_boss && Contains(_boss->interactions, skillIndex))
      if (EventManager* bus = EventManager::inst()) bus->OnLongArgEvent(eEventType::INTERACTION_FX, skillIndex);
    return;
  }
  // Stores the announcement in _attack, which StartIndex reads for the fixed effect point, so it
  // cannot be moved below the start.
  MonsterPawnExpansion::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo,
                                 attackCount, targetPawnId);
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  // Outside a "Fight" clip, steps left over from the last attack are cancelled so that they cannot
  // break into this one. During such a clip they are left to run.
  if (pawn->ExpansionCurrAnimationName().find("Fight") == std::string::npos) {
    CancelDelayCallAll();
    pawn->ExpansionPlayStand();
  }
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  if (!LoadSkill(skillIndex)) return;
  if (const BossStart* start = FindStart(skillIndex)) StartIndex(*start);
}

void MonsterPawnExpansion_DirectBoss::StartIndex(const BossStart& start) {
  // Fix::Keep matches neither test, so the point from an earlier skill stays in force.
  if (start.fix == Fix::FromEnd) _fixFxPos = _attack.endSkillPos;
  if (start.fix == Fix::Zero) _fixFxPos = engine::Vector3::zero();
  // Zero means the row has no start of its own. A custom start skips Attack and must set the clock
  // and show any warning itself.
  if (start.custom != 0) {
    CustomStart(start);
    return;
  }
  Attack(start.kind, start.n, start.v, start.warn);
}

void MonsterPawnExpansion_DirectBoss::Attack(eCharacterAnimation kind, int32_t animNumber, int32_t animValue,
                                             bool warn) {
  // The animation plays even when no warning is wanted or no skill record is loaded; only the
  // clock and the warning depend on those.
  if (IExpansionMonsterPawn* pawn = MonsterPawnPort()) pawn->ExpansionPlayAnimation(kind, animNumber, animValue);
  if (!warn || !_skillBasicTableRecord) return;
  const float fire = float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f;
  if (_boss && _boss->noWarnLevelIndex != 0 && _skillLevelTableRecord &&
      _skillLevelTableRecord->SKILL_INDEX == _boss->noWarnLevelIndex) {
    // The clock stays as loading the records set it.
    if (_boss->tableSetsClock) _castingEndStartupSec = BossNow() + fire;
    return;
  }
  // Set before the warning, which lasts until this moment. With a fire time of 1500 at second
  // 20.0, the cast ends at 21.5.
  _castingEndStartupSec = BossNow() + fire;
  ShowCurrentWarning();
}

// Plays a skill stage with the warning asked for; Attack still holds it back for noWarnLevelIndex.
void MonsterPawnExpansion_DirectBoss::SkillAttack(int32_t animNumber, int32_t animValue) {
  if (_boss && _boss->tableSetsClock && _skillBasicTableRecord)
    _castingEndStartupSec = BossNow() + float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f;
  Attack(A::SKILL, animNumber, animValue, true);
}

// Registers with UpdateManager directly, so CancelDelayCallAll does not reach the call. Whoever
// uses it has to cancel it by key.
void MonsterPawnExpansion_DirectBoss::UnlistedCall(std::string_view key, float sec, Action act) {
  const std::string full = _delayCallPrefix + std::string(key);
  // One call per key: a new one takes the place of the one still waiting.
  UpdateManager::CancelDelayCall(full);
  // A zero or negative delay runs the action inside this call, before the caller's next line.
  if (sec <= 0.0f) {
    if (act) act();
    return;
  }
  UpdateManager::OnDelayCall(full, sec, [act = std::move(act)] { act(); });
}

void MonsterPawnExpansion_DirectBoss::CancelUnlistedCall(std::string_view key) {
  // Without a prefix the key would be the bare name, which does not belong to this pawn.
  if (_delayCallPrefix.empty()) return;
  UpdateManager::CancelDelayCall(_delayCallPrefix + std::string(key));
}

// ---- Dilos Latemn ---------------------------------------------------------

namespace {
constexpr std::string_view kFallbackKey = "Disappear_Fallback";
}

MonsterPawnExpansion_DilosLatemn::MonsterPawnExpansion_DilosLatemn() { SetBossSpec(&expansion::DilosLatemnSpec()); }

void MonsterPawnExpansion_DilosLatemn::Setup(IExpansionMonsterPawn* pawn) {
  MonsterPawnExpansion_DirectBoss::Setup(pawn);
  // These go with the Disappear and Die overrides below, and are set after the base Setup so that
  // it cannot overwrite them.
  _isOverrideDisappear = true;
  _isOverrideDie = true;
}

void MonsterPawnExpansion_DilosLatemn::Clear() {
  // Cancelled first, while the prefix that the key is built from is still in place.
  CancelUnlistedCall(kFallbackKey);
  MonsterPawnExpansion_DirectBoss::Clear();
}

void MonsterPawnExpansion_DilosLatemn::OnDestroy() {
  CancelUnlistedCall(kFallbackKey);
  MonsterPawnExpansion_DirectBoss::OnDestroy();
}

void MonsterPawnExpansion_DilosLatemn::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos,
                                                float startSkillDir, const engine::Vector3& endSkillPos,
                                                float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                                                int32_t targetPawnId) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  if (skillIndex == IDX_SKILL_ATTACK_1_2) {
    // The strike is only noted, not passed to the base. _attack must keep the teleport's data
    // until the sinking ends, because LandOrLeave takes the landing point and direction from it.
    _pendingStrike = AttackData{skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir,
                                atkMotionNo, attackCount, targetPawnId};
    _pendingStrikePawnId = _pawnId;
    // One routine is enough. A second strike arriving during the wait replaces the first, and the
    // running routine picks up the newer one.
    if (!_isWaitingForTeleport) {
      _isWaitingForTeleport = true;
      StartRoutine(WaitForTeleport());
    }
    return;
  }
  if (pawn->ExpansionCurrAnimationName().find("Fight") == std::string::npos) {
    CancelDelayCallAll();
    pawn->ExpansionPlayStand();
  }
  // LandOrLeave checks this when the sinking ends; left true from an earlier Disappear, it would
  // return the pawn where a teleport should land it.
  _isDisppear = false;
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  MonsterPawnExpansion::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo,
                                 attackCount, targetPawnId);
  if (!TrySetupSkillTable(skillIndex)) return;
  if (const BossStart* start = FindStart(skillIndex)) StartIndex(*start);
}

engine::Routine MonsterPawnExpansion_DilosLatemn::WaitForTeleport() {
  // The engine ends the routine with the object; nothing outlives it here.
  const engine::WaitUntil waited{[this] { return _isTeleportComplete; }};
  // CustomStart clears the flag when a teleport begins and the kRisen act sets it. If the rise is
  // already over when the strike is announced, there is nothing left to wait for.
  co_await waited;
  // Cleared ahead of the early exits, so that a dropped strike does not keep the next one from
  // starting a routine.
  _isWaitingForTeleport = false;
  if (!_pendingStrike) co_return;
  const AttackData strike = *_pendingStrike;
  _pendingStrike.reset();
  // A pawn re-used since the announcement is not the one that was told.
  if (_pendingStrikePawnId != _pawnId || !BoundPawn()) co_return;
  Strike(strike);
}

// Does for the held strike what OnAttack does for other skills, now that the landing no longer
// needs the teleport's data. It goes straight to SkillAttack_1, as this index has no start row.
void MonsterPawnExpansion_DilosLatemn::Strike(const AttackData& strike) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  _isDisppear = false;
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  MonsterPawnExpansion::OnAttack(strike.skillIndex, strike.startSkillPos, strike.startSkillDir, strike.endSkillPos,
                                 strike.endSkillDir, strike.atkMotionNo, strike.attackCount, strike.targetPawnId);
  if (!TrySetupSkillTable(strike.skillIndex)) return;
  SkillAttack_1();
}

void MonsterPawnExpansion_DilosLatemn::SkillAttack_1() {
  // The teleport's clock: the strike lands at its cast moment, or at once.
  engine::Ref<MonsterPawnExpansion_DilosLatemn> self(this);
  const int32_t pawnId = _pawnId;
  // The delay is what remains of the clock set when the teleport began; loading the strike's
  // records does not restart it.
  DelayCall("Skill_01_03", _castingEndStartupSec - BossNow(), [self, pawnId] {
    MonsterPawnExpansion_DilosLatemn* s = self.Get();
    // The script may be serving another pawn by the time this runs, and the strike must not play
    // on that one.
    if (!s || s->_pawnId != pawnId) return;
    if (IExpansionMonsterPawn* p = s->MonsterPawnPort()) p->ExpansionPlayAnimation(A::SKILL, 1, 4);
  });
}

void MonsterPawnExpansion_DilosLatemn::CustomStart(const BossStart& start) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn || !_skillBasicTableRecord) return;
  const float fire = float(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f;
  if (start.custom == kTeleport) {
    // Left true from the last teleport, this would let the coming strike go before the boss has
    // sunk and risen.
    _isTeleportComplete = false;
    // Covers the sinking, the rising and the cast, less one second. With clips of 1.2 and 0.8 and
    // a fire time of 2.0, the strike is due 3.0 seconds from now. No warning is shown yet; the
    // kRisen act does that.
    _castingEndStartupSec = BossNow() + pawn->ExpansionAnimationLength("Skill_01_01") +
                            pawn->ExpansionAnimationLength("Skill_01_02") + fire - 1.0f;
    pawn->ExpansionPlayAnimation(A::SKILL, 1, 1);
  } else if (start.custom == kSkill2Or4) {
    // Ends the cast half a second early: a fire time of 2.0 leaves 1.5 seconds. The warning below
    // uses the same shortened time.
    _castingEndStartupSec = BossNow() + fire - 0.5f;
    pawn->ExpansionPlayAnimation(A::SKILL, start.n, 1);
    ShowCurrentWarning();
  }
}

void MonsterPawnExpansion_DilosLatemn::RunCustom(const Act& act, float /*length*/) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  switch (act.slot) {
    case kBasicFx: {
      // A missing record gives an empty part, not an early exit. With codes A and B the names are
      // FX_Skill_Mon_A_B and FX_Skill_Mon_A_B_Meteo, the second shown at the attack's end point.
      const std::string code = _monsterBasicTableRecord ? _monsterBasicTableRecord->MONSTER_CODE : std::string();
      const std::string skill = _skillBasicTableRecord ? _skillBasicTableRecord->SKILL_CODE : std::string();
      const std::string name = runtime::Format("FX_Skill_Mon_{0}_{1}", {code, skill});
      pawn->ExpansionPlayAttackFx(name, 1.0f, 0.0f, 0.0f, eFxType::NONE, true, engine::Vector3::zero(),
                                  engine::Vector3::zero(), 0);
      pawn->ExpansionPlayMeteoFx(name + "_Meteo", _attack.endSkillPos, _attack.endSkillDir);
      break;
    }
    case kLandOrLeave: LandOrLeave(); break;
    case kRisen: {
      // The strike's rows are read from the tables because the loaded records are still the
      // teleport's. If either is missing, only the warning is skipped.
      const auto skill = detail::Row(TableManager::skillBasicTable(), IDX_SKILL_ATTACK_1_2);
      const auto level = detail::Row(TableManager::skillLevelTable(), IDX_SKILL_ATTACK_1_2, int64_t{1});
      if (skill && level)
        ShowSkillIndicator(_pawnId, level, skill->TARGET_OBJECT_TYPE, _castingEndStartupSec - BossNow(),
                           pawn->ExpansionWorldPos());
      // Releases WaitForTeleport. It stands outside the test above so that a missing row cannot
      // leave the strike waiting.
      _isTeleportComplete = true;
      break;
    }
    default: break;
  }
}

void MonsterPawnExpansion_DilosLatemn::LandOrLeave() {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  if (_isDisppear) {
    // The pawn is returned here, so the fallback must not return it a second time.
    CancelUnlistedCall(kFallbackKey);
    pawn->ExpansionReturnPawn();
    return;
  }
  engine::Vector3 landing;
  // A point that is not finite, or has no walkable ground near it, leaves the boss where it is.
  // The turn and the rise still follow, so the skill goes on.
  if (IsFinite(_attack.endSkillPos) && pawn->ExpansionSampleOnMesh(_attack.endSkillPos, landing)) {
    pawn->ExpansionSetWorldPos(landing);
    // The destination moves along with the boss, so an older one cannot draw it away from the
    // landing.
    pawn->ExpansionSetDestination(landing);
  } else if (!_loggedOffMesh) {
    // Logged once per script, however many landings fail.
    _loggedOffMesh = true;
    MyDebug::LogError(runtime::Format("{0} : no walkable landing near ({1}, {2}, {3}); the boss stays",
                                      {ClassName(), _attack.endSkillPos.x, _attack.endSkillPos.y,
                                       _attack.endSkillPos.z}));
  }
  // Degrees to radians: 90 becomes about 1.571.
  if (std::isfinite(_attack.endSkillDir)) pawn->ExpansionSetYaw(_attack.endSkillDir * 0.017453292f);
  pawn->ExpansionPlayAnimation(A::SKILL, 1, 2);
}

void MonsterPawnExpansion_DilosLatemn::Disappear(const std::shared_ptr<NetPacket::sNetCastingSkillInfoT>&) {
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  // Tells LandOrLeave that this sinking is a departure, as the animation is the same one the
  // teleport uses.
  _isDisppear = true;
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  pawn->ExpansionPlayAnimation(A::SKILL, 1, 1);
  // The sinking's end returns the pawn; should that state never be entered,
  // or an announcement cancel its step, this one does.
  engine::Ref<MonsterPawnExpansion_DilosLatemn> self(this);
  const int32_t pawnId = _pawnId;
  // Waits one second beyond the sinking, so the normal path gets there first and cancels this.
  // Being an unlisted call, it survives CancelDelayCallAll.
  UnlistedCall(kFallbackKey, pawn->ExpansionAnimationLength("Skill_01_01") + 1.0f, [self, pawnId] {
    MonsterPawnExpansion_DilosLatemn* s = self.Get();
    if (!s || s->_pawnId != pawnId) return;
    if (IExpansionMonsterPawn* p = s->MonsterPawnPort()) p->ExpansionReturnPawn();
  });
}

void MonsterPawnExpansion_DilosLatemn::Die() {
  MonsterPawnExpansion_DirectBoss::Die();
  // Not inside the behaviour tree's own tick: the removal runs next frame,
  // and only while this script still belongs to that pawn.
  engine::Ref<MonsterPawnExpansion_DilosLatemn> self(this);
  const int32_t pawnId = _pawnId;
  MainThreadManager::GetAction([self, pawnId] {
    MonsterPawnExpansion_DilosLatemn* s = self.Get();
    if (!s || s->_pawnId != pawnId || !s->MonsterPawnPort()) return;
    if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(pawnId, nullptr, false);
  });
}

// ---- the treasure golem ---------------------------------------------------

MonsterPawnExpansion_TreasureGolem::MonsterPawnExpansion_TreasureGolem() {
  SetBossSpec(&expansion::TreasureGolemSpec());
}

void MonsterPawnExpansion_TreasureGolem::OnAttack(int64_t skillIndex, const engine::Vector3& startSkillPos,
                                                  float startSkillDir, const engine::Vector3& endSkillPos,
                                                  float endSkillDir, int16_t atkMotionNo, int16_t attackCount,
                                                  int32_t targetPawnId) {
  // Read before the base call below replaces _attack with the new announcement.
  const int64_t previous = _attack.skillIndex;
  // Part 2 right after part 1, or part 3 right after part 2, carries on a running chain.
  // Cancelling the steps then would stop the chain before the stage where the two meet. Any other
  // order counts as a new attack.
  const bool continues = (skillIndex == IDX_SKILL_ATTACK_2_2 && previous == IDX_SKILL_ATTACK_2_1) ||
                         (skillIndex == IDX_SKILL_ATTACK_2_3 && previous == IDX_SKILL_ATTACK_2_2);
  MonsterPawnExpansion::OnAttack(skillIndex, startSkillPos, startSkillDir, endSkillPos, endSkillDir, atkMotionNo,
                                 attackCount, targetPawnId);
  RemoveCastingFx();
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!pawn) return;
  if (!continues && pawn->ExpansionCurrAnimationName().find("Fight") == std::string::npos) {
    CancelDelayCallAll();
    pawn->ExpansionPlayStand();
  }
  pawn->ExpansionSetState(ePawnState::STATE_BATTLE);
  if (!LoadSkill(skillIndex)) return;
  if (const BossStart* start = FindStart(skillIndex)) StartIndex(*start);
}

void MonsterPawnExpansion_TreasureGolem::CustomStart(const BossStart& start) {
  switch (start.custom) {
    case kPart1:
      // Clears both meetings for the new cast; a flag left from one that was cut short would start
      // a part on the first arrival instead of the second.
      _isUsingSkill2 = {false, false};
      SkillAttack_2(IDX_SKILL_ATTACK_2_1, 1);
      break;
    // The announcement passes no key, so when it is the second to arrive the part starts at once.
    case kPart2: Rendezvous(0, IDX_SKILL_ATTACK_2_2, 4, 0.0f, {}); break;
    case kPart3: Rendezvous(1, IDX_SKILL_ATTACK_2_3, 6, 0.0f, {}); break;
    default: break;
  }
}

void MonsterPawnExpansion_TreasureGolem::RunCustom(const Act& act, float length) {
  // Unpacks what meet stored: n is the flag's slot, v the stage to start. The length is that of
  // the stage just entered.
  if (act.slot == kRendezvous) Rendezvous(size_t(act.n), act.index, act.v, length, act.name);
}

void MonsterPawnExpansion_TreasureGolem::Rendezvous(size_t flag, int64_t index, int32_t value, float wait,
                                                    std::string_view key) {
  // The later of the stage and the announcement starts the part.
  if (!_isUsingSkill2[flag]) {
    // The first to arrive only leaves its mark. If stage 3 comes first, the announcement of 2_2
    // then plays stage 4 immediately. If the announcement comes first, stage 3 finds the mark and
    // plays stage 4 after its own length. The mark stays set until the next part 1.
    _isUsingSkill2[flag] = true;
    return;
  }
  if (key.empty()) {
    SkillAttack_2(index, value);
    return;
  }
  engine::Ref<MonsterPawnExpansion_TreasureGolem> self(this);
  const int32_t pawnId = _pawnId;
  DelayCall(key, wait, [self, pawnId, index, value] {
    MonsterPawnExpansion_TreasureGolem* s = self.Get();
    if (s && s->_pawnId == pawnId) s->SkillAttack_2(index, value);
  });
}

void MonsterPawnExpansion_TreasureGolem::SkillAttack_2(int64_t index, int32_t value) {
  // The rows are looked up by the part's own index at level 1. If one is missing, nothing plays
  // and the old clock stays.
  const auto skill = detail::Row(TableManager::skillBasicTable(), index);
  const auto level = detail::Row(TableManager::skillLevelTable(), index, int64_t{1});
  IExpansionMonsterPawn* pawn = MonsterPawnPort();
  if (!skill || !level || !pawn) return;
  // Set before the animation, because the stage it enters times its next step by this clock.
  _castingEndStartupSec = BossNow() + float(skill->CAST_FIRE_TIME) * 0.001f;
  pawn->ExpansionPlayAnimation(A::SKILL, 2, value);
  if (_skillBasicTableRecord)
    ShowSkillIndicator(_pawnId, level, _skillBasicTableRecord->TARGET_OBJECT_TYPE, _castingEndStartupSec - BossNow(),
                       engine::Vector3::zero());
}

}  // namespace VORN
