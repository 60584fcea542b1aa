/*
 * Plays a BattleScenario in fixed frames and prints what happens as timed lines that also feed a
 * running hash. Delayed work waits in one queue ordered by due time and then by sequence number,
 * and each entry has an owner, so that StopAll can cancel the work of a single spawn point or
 * debuff. Step runs the due calls and then moves the pawns. A monster wanders through IdleAI until
 * Hit draws it into a cycle of BattleAI, Chase and Attack, and Disappear queues its return. AI and
 * ids draw on one random generator, so changing the order of calls changes the output.
 */
#include "tools/battle_sim/BattleSimulation.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

#include "runtime/Numbers.h"
#include "shell/EventManager.h"
#include "state/LocalSkillCaster.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN::Tool {

namespace {

using engine::Vector3;

// Owner of the scenario's own events. PendingCalls leaves it out of its count, so no spawn point
// or debuff may carry it.
constexpr uint64_t kScenarioOwner = 0;
// Calls due within this of a frame's time run in that frame: frame times are
// multiples of dt and waits sums of seconds, both in doubles.
constexpr double kDueSlack = 1e-9;

// The hash so far is passed in, so hashing pieces one after another equals hashing them joined.
// Reading unsigned characters keeps bytes above 127 from being sign-extended.
uint64_t Fnv1a(const std::string& text, uint64_t h) {
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Three decimals are printed, so smaller differences in position reach neither the output nor its
// hash.
std::string Pos(const Vector3& v) {
  char b[96];
  std::snprintf(b, sizeof b, "(%.3f,%.3f,%.3f)", v.x, v.y, v.z);
  return b;
}

float Distance(const Vector3& a, const Vector3& b) { return (b - a).magnitude(); }

// Degrees about the vertical axis the monster turns to for a destination.
float Direction(const Vector3& from, const Vector3& to) {
  // Height is ignored. A goal along +x gives 0 degrees and one along +z gives 90.
  return std::atan2(to.z - from.z, to.x - from.x) * 57.29578f;
}

// A wait of distance over a speed; a speed that does not move the pawn waits
// a second instead of dividing by it.
double TravelSeconds(float distance, float speed) {
  // Written as a negation so that NaN is caught as well. Otherwise 10 units at speed 4 take 2.5
  // seconds.
  if (!(speed > 0.0f) || !std::isfinite(speed)) return 1.0;
  return static_cast<double>(distance / speed);
}

// Must accept the same speeds as TravelSeconds, so that a pawn that cannot move is also the one
// that gets the one-second wait.
bool Moves(float speed) { return speed > 0.0f && std::isfinite(speed); }

}  // namespace

// Returns an empty text on success and the reason otherwise; the output is written only on
// success. The attack range comes from level 1 of the monster's first skill.
std::string ReadBattleMonsterKind(int64_t monsterIndex, BattleMonsterKind& out) {
  const auto monster = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(monsterIndex));
  if (!monster) return "MonsterBasicTable has no monster " + std::to_string(monsterIndex);
  const auto level = detail::Row(TableManager::skillLevelTable(), monster->SKILL_INDEX_01, int64_t{1});
  if (!level)
    return "SkillLevelTable has no row for skill " + std::to_string(monster->SKILL_INDEX_01) + " level 1 (monster " +
           std::to_string(monsterIndex) + ")";
  // Filled by position, so this order must match the order of the struct's fields.
  out = {monsterIndex,   monster->MONSTER_LV,        monster->MHP,           monster->WALK_SPEED, monster->RUN_SPEED,
         monster->ASPD,  level->SKILL_USE_DISTANCE, monster->SKILL_INDEX_01, monster};
  return {};
}

// A dt that is zero, negative or not finite is replaced by 1/60 second, so time always advances.
BattleSimulation::BattleSimulation(const BattleScenario& scenario, const BattleMonsterKind& kind, int32_t seed,
                                   float dt, Sink sink)
    : _scenario(scenario),
      _kind(kind),
      _random(seed),
      _dt(dt > 0.0f && std::isfinite(dt) ? dt : 1.0f / 60.0f),
      _sink(std::move(sink)),
      _hash(14695981039346656037ull),
      _count(scenario.count),
      _isAIMode(scenario.ai) {
  // The list must not grow after this loop: the AI methods work out an index from an element's
  // address, and queued calls keep that index.
  for (const BattleSpawnPoint& p : scenario.spawnPoints) {
    SpawnPoint sp;
    sp.name = p.name;
    sp.home = p.position;
    sp.owner = _nextOwner++;
    _spawnPoints.push_back(sp);
  }
  auto hero = std::make_shared<PawnData>();
  hero->pawnId = kHeroPawnId;
  hero->hp = hero->hpMax = scenario.heroHp;
  hero->position = scenario.hero;
  _pawns[kHeroPawnId] = hero;
  // The boss keys announce on the event bus, as the server's casts arrive.
  if (EventManager::inst())
    _casts = EventManager::OnEventAsObservable<cBattleCastingSkillEvent>(eEventType::BATTLE_CASTING_SKILL)
                 .Subscribe([this](const std::shared_ptr<cBattleCastingSkillEvent>& e) {
                   char b[160];
                   std::snprintf(b, sizeof b, "boss-cast pawn=%d skill=%lld dir=%.3f target=%d", e->_castPawnId,
                                 static_cast<long long>(e->_skillIdx), e->_startSkillDir, e->_targetPawnId);
                   Print(b);
                 });
  Print("hero pawn=" + std::to_string(kHeroPawnId) + " hp=" + std::to_string(hero->hp) + " at=" + Pos(hero->position));
  // Monsters are made before the events are queued, so their first idle calls have lower sequence
  // numbers and go first when due times are equal.
  CreateMonster();
  // Each queued call refers to the event inside _scenario, so that list must stay unchanged while
  // calls wait.
  for (const BattleScenarioEvent& e : _scenario.events)
    _calls.emplace(std::make_pair(e.at, ++_sequence), Call{kScenarioOwner, [this, &e] { Scenario(e); }});
}

// The subscription's callback holds this object's address, so it has to end with the object.
BattleSimulation::~BattleSimulation() { _casts.Dispose(); }

// The time shown is that of the current frame, not the moment a call was due. The line break is
// hashed as a separator, and the hash advances even without a sink.
void BattleSimulation::Print(const std::string& line) {
  char t[40];
  std::snprintf(t, sizeof t, "t=%.3f ", _now);
  const std::string full = t + line;
  _hash = Fnv1a(full + "\n", _hash);
  if (_sink) _sink(full);
}

// A zero wait must land on a later frame: Chase queues itself again that way, and Step's loop
// would otherwise keep running it within one frame.
void BattleSimulation::After(uint64_t owner, double seconds, std::function<void()> fn) {
  if (std::isinf(seconds) && seconds > 0) return;  // never resumes
  // No wait, a negative or a NaN one resumes on the next frame.
  const double due = _now + (seconds > 0 ? seconds : _dt);
  _calls.emplace(std::make_pair(due, ++_sequence), Call{owner, std::move(fn)});
}

void BattleSimulation::StopAll(uint64_t owner) {
  for (auto it = _calls.begin(); it != _calls.end();) it = it->second.owner == owner ? _calls.erase(it) : std::next(it);
}

size_t BattleSimulation::PendingCalls() const {
  size_t n = 0;
  for (const auto& [key, call] : _calls) n += call.owner != kScenarioOwner;
  return n;
}

// Zero or fewer frames means the whole scenario. The added frame is the one at time 0: 12 s at
// 1/60 s gives 720 + 1 = 721, so events at exactly 12 s still run.
void BattleSimulation::Run(int64_t frames) {
  // dt is a float: 12 s of 1/60 s frames divide to 719.99997.
  if (frames <= 0) frames = static_cast<int64_t>(std::floor(_scenario.seconds / _dt + 1e-3)) + 1;
  for (int64_t i = 0; i < frames; ++i) Step();
}

// Calls run before movement, so they see the positions the last frame left, and a move they start
// takes its first step in this frame.
void BattleSimulation::Step() {
  // Time is multiplied out from the frame number instead of summed, so rounding errors do not pile
  // up.
  _now = static_cast<double>(_frame) * _dt;
  // The front is looked up anew on each round because a call may queue or cancel others.
  while (!_calls.empty() && _calls.begin()->first.first <= _now + kDueSlack) {
    // The call is taken out of the queue before it runs, because it may cancel everything its own
    // owner has queued, which would destroy it while running.
    auto fn = std::move(_calls.begin()->second.fn);
    _calls.erase(_calls.begin());
    fn();
  }
  for (auto& [id, pawn] : _pawns) {
    if (!pawn->moving) continue;
    const Vector3 d = pawn->moveTo - pawn->position;
    const float len = d.magnitude();
    const float step = pawn->moveSpeed * static_cast<float>(_dt);
    // Snapping to the goal avoids overshooting and also keeps a length of zero out of the division
    // below. With a step of 0.1 and 0.25 to go, the pawn moves 0.1 twice and then lands.
    if (len <= step) {
      pawn->position = pawn->moveTo;
      pawn->moving = false;
    } else {
      pawn->position = pawn->position + d * (step / len);
    }
  }
  ++_frame;
}

int32_t BattleSimulation::PawnIdAt(size_t spawn) const {
  if (spawn >= _spawnPoints.size()) return 0;
  const int32_t id = _spawnPoints[spawn].pawnId;
  // A spawn point keeps its pawn's id after the pawn is gone, so the id counts only while the pawn
  // exists.
  return _pawns.count(id) ? id : 0;
}

// A missing pawn reads as 0. The hero can read below zero, since Hit does not stop at 0 and
// removes monsters only.
int32_t BattleSimulation::HpOf(int32_t pawnId) const {
  const auto it = _pawns.find(pawnId);
  return it == _pawns.end() ? 0 : it->second->hp;
}

Vector3 BattleSimulation::PositionOf(int32_t pawnId) const {
  const auto it = _pawns.find(pawnId);
  return it == _pawns.end() ? Vector3() : it->second->position;
}

BattleSimulation::PawnData* BattleSimulation::Find(int32_t pawnId) {
  const auto it = _pawns.find(pawnId);
  return it == _pawns.end() ? nullptr : it->second.get();
}

void BattleSimulation::Scenario(const BattleScenarioEvent& e) {
  SpawnPoint* sp = e.spawn >= 0 && static_cast<size_t>(e.spawn) < _spawnPoints.size() ? &_spawnPoints[e.spawn] : nullptr;
  // Hits, kills and debuffs aimed at a point without a monster do nothing and print nothing.
  PawnData* monster = sp && sp->pawnId ? Find(sp->pawnId) : nullptr;
  switch (e.action) {
    case eBattleAction::Hit:
      if (monster) Hit(kHeroPawnId, *monster, 1, 8);
      break;
    case eBattleAction::Kill:
      // A kill is a hit for all the remaining health, so it takes the same path through Hit,
      // including the respawn.
      if (monster) Hit(kHeroPawnId, *monster, monster->hp, 8);
      break;
    case eBattleAction::Debuff:
      if (monster) AddDebuff(kHeroPawnId, *monster, e.value, e.ticks, e.durationMs);
      break;
    case eBattleAction::Remove:
      if (sp) {
        sp->isAI = false;
        // Called even when no monster stands there, since this also cancels a respawn that is
        // still waiting.
        Remove(*sp);
      }
      break;
    case eBattleAction::HeroTo:
      _pawns[kHeroPawnId]->position = e.position;
      Print("hero pawn=1 at=" + Pos(e.position));
      break;
    case eBattleAction::Ai: SetAIMode(e.on); break;
    case eBattleAction::Count: SetMonsterCount(e.count); break;
    case eBattleAction::FixTarget: FixTarget(); break;
    case eBattleAction::Key: PressBossKey(e.key, true); break;
  }
}

void BattleSimulation::SetMonsterCount(int32_t count) {
  _count = count;
  Print("count " + std::to_string(count));
  CreateMonster();
}

void BattleSimulation::SetAIMode(bool isAIMode) {
  _isAIMode = isAIMode;
  Print(std::string("ai ") + (isAIMode ? "on" : "off"));
  for (SpawnPoint& p : _spawnPoints) RefreshAI(p, isAIMode);
}

// With ask set, the key reaches the controller only if it recognises it; without ask it is passed
// on directly. The press is printed either way.
void BattleSimulation::PressBossKey(int key, bool ask) {
  Print("key " + std::to_string(key));
  if (_bossSkillControl && (!ask || _bossSkillControl->IsKeypad(key))) _bossSkillControl->Keypad(key);
}

// Brings the spawn points in line with the count: going from 3 to 1 removes the monsters of points
// 1 and 2. The boss controller is rebuilt each time, so FixTarget has to be repeated afterwards.
void BattleSimulation::CreateMonster() {
  SetupBossSkillControl();
  for (size_t i = 0; i < _spawnPoints.size(); ++i) {
    SpawnPoint& sp = _spawnPoints[i];
    if (static_cast<int32_t>(i) < _count) {
      // A point whose monster is waiting to respawn is filled at once under a new id; Spawn then
      // cancels the waiting respawn through RefreshAI.
      if (!Find(sp.pawnId) || sp.pawnId == 0) Spawn(sp, RandomPawnId(), _isAIMode);
    } else {
      sp.isAI = false;
      Remove(sp);
    }
  }
}

// Without a table record the controller stays null, which is why its users test it first.
void BattleSimulation::SetupBossSkillControl() {
  _bossSkillControl.reset();
  _bossSkillsOffered = false;
  if (!_kind.record) return;
  auto control = std::make_unique<BattleSimulatorSkillController>();
  _bossSkillsOffered = control->SetupSkillControl(_kind.record.get());
  if (_bossSkillsOffered) Print("boss-keys groups=" + std::to_string(control->SkillTableData()->size()));
  _bossSkillControl = std::move(control);
}

void BattleSimulation::FixTarget() {
  std::vector<std::weak_ptr<const BossSkillPawn>> bosses;
  for (const SpawnPoint& sp : _spawnPoints)
    if (sp.pawnId != 0)
      if (const auto it = _pawns.find(sp.pawnId); it != _pawns.end()) bosses.push_back(it->second);
  const auto hero = _pawns.find(kHeroPawnId);
  if (bosses.empty() || hero == _pawns.end() || !_bossSkillControl) return;
  Print("fix-target casters=" + std::to_string(bosses.size()));
  // The bosses are handed over as weak pointers to their present data. A respawn creates new data,
  // so a returned monster is not among the casters until this runs again.
  _bossSkillControl->Setup(std::move(bosses), hero->second);
}

// Draws until no present pawn has the id; every rejected draw also moves the shared random
// sequence on.
int32_t BattleSimulation::RandomPawnId() {
  for (;;) {
    const int32_t id = _random.Range(1000, 10000);
    if (id != 0 && !Find(id)) return id;
  }
}

void BattleSimulation::Spawn(SpawnPoint& sp, int32_t pawnId, bool isAI) {
  sp.isRespawn = true;
  sp.pawnId = pawnId;
  auto data = std::make_shared<PawnData>();
  data->pawnId = pawnId;
  data->isMonster = true;
  data->hp = data->hpMax = _kind.hp;
  data->position = sp.home;
  data->yaw = -180.0f;
  // Must come before RefreshAI, which looks the pawn up by its id.
  _pawns[pawnId] = data;
  Print("appear pawn=" + std::to_string(pawnId) + " monster=" + std::to_string(_kind.index) +
        " hp=" + std::to_string(data->hp) + "/" + std::to_string(data->hpMax) + " at=" + Pos(sp.home) +
        " spawn=" + sp.name);
  RefreshAI(sp, isAI);
}

void BattleSimulation::RefreshAI(SpawnPoint& sp, bool isAI) {
  // Stored before the pawn is looked up, so a point waiting for its respawn also takes the new
  // setting and applies it when the monster returns.
  sp.isAI = isAI;
  PawnData* pawn = sp.pawnId ? Find(sp.pawnId) : nullptr;
  if (!pawn) return;
  // Drops everything queued for the point, be it wandering, fighting or a respawn, so two AI loops
  // never run side by side.
  StopAll(sp.owner);
  sp.inBattle = false;
  if (pawn->dead) return;  // it lies where it fell
  if (isAI) {
    IdleAI(sp);
    return;
  }
  pawn->position = sp.home;
  pawn->yaw = -180.0f;
  pawn->moving = false;
}

void BattleSimulation::Remove(SpawnPoint& sp) {
  // Cleared before Disappear runs, which would otherwise queue the monster's return.
  sp.isRespawn = false;
  sp.inBattle = false;
  StopAll(sp.owner);
  if (sp.pawnId != 0 && Find(sp.pawnId)) Disappear(sp.pawnId);
}

void BattleSimulation::Disappear(int32_t pawnId) {
  const auto it = _pawns.find(pawnId);
  if (it == _pawns.end()) return;
  // The buff effects end with the pawn data: a monster respawned under the
  // same id starts clean.
  for (const Buff& b : it->second->buffs) StopAll(b.owner);
  // Erased only after the loop above has read the owners stored in it. Pointers and references to
  // this pawn's data may be invalid from here on.
  _pawns.erase(it);
  Print("disappear pawn=" + std::to_string(pawnId));
  for (size_t i = 0; i < _spawnPoints.size(); ++i) {
    SpawnPoint& sp = _spawnPoints[i];
    if (sp.pawnId != pawnId || !sp.isRespawn) continue;
    sp.inBattle = false;
    StopAll(sp.owner);
    // The monster returns under its old id. The AI setting is read when the call runs, so a change
    // made during the wait counts.
    After(sp.owner, kRespawnSeconds, [this, i] {
      SpawnPoint& p = _spawnPoints[i];
      Spawn(p, p.pawnId, p.isAI);
    });
  }
}

void BattleSimulation::MoveMonster(PawnData& pawn, const Vector3& to, float speed) {
  const float dir = Direction(pawn.position, to);
  char b[64];
  std::snprintf(b, sizeof b, " speed=%.3f dir=%.3f", speed, dir);
  Print("move pawn=" + std::to_string(pawn.pawnId) + " to=" + Pos(to) + b);
  // The order has been printed by now, but a speed that cannot move the pawn leaves any earlier
  // move as it was.
  if (!Moves(speed)) return;
  pawn.moveTo = to;
  pawn.moveSpeed = speed;
  pawn.moving = true;
}

void BattleSimulation::IdleAI(SpawnPoint& sp) {
  // Queued calls keep the index and look the point and its pawn up again, since the pawn may be
  // gone by then.
  const size_t i = static_cast<size_t>(&sp - _spawnPoints.data());
  After(sp.owner, _random.Range(0.0f, 5.0f), [this, i] {
    SpawnPoint& p = _spawnPoints[i];
    PawnData* pawn = Find(p.pawnId);
    if (!pawn || pawn->dead) return;
    const float a = _random.Range(0.0f, 360.0f) * 0.017453292f;
    const float r = _random.Range(0.0f, 10.0f);
    // The goal is measured from home, not from where the monster stands, so wandering does not
    // drift away.
    p.destination = p.home + Vector3(r * std::cos(a), 0.0f, r * std::sin(a));
    MoveMonster(*pawn, p.destination, _kind.walkSpeed);
    // MoveMonster only sets the goal, so the position is still the start of the walk: 6 units at
    // speed 2 wait 3 seconds before the next round.
    After(p.owner, TravelSeconds(Distance(pawn->position, p.destination), _kind.walkSpeed),
          [this, i] { IdleAI(_spawnPoints[i]); });
  });
}

void BattleSimulation::BattleAI(SpawnPoint& sp, int32_t attacker) {
  const size_t i = static_cast<size_t>(&sp - _spawnPoints.data());
  PawnData* pawn = Find(sp.pawnId);
  if (!pawn || pawn->hp < 1 || pawn->dead) return;
  const float home = Distance(pawn->position, sp.home);
  // Tested once per attack cycle and not during Chase. inBattle stays set on the way home, so hits
  // taken there do not start a new fight.
  if (home > kLeashDistance) {
    Print("leash pawn=" + std::to_string(pawn->pawnId));
    MoveMonster(*pawn, sp.home, _kind.runSpeed);
    After(sp.owner, TravelSeconds(home, _kind.runSpeed), [this, i] {
      _spawnPoints[i].inBattle = false;
      IdleAI(_spawnPoints[i]);
    });
    return;
  }
  if (!Find(attacker)) {
    sp.inBattle = false;
    IdleAI(sp);
    return;
  }
  Chase(sp, attacker, 1);
}

void BattleSimulation::Chase(SpawnPoint& sp, int32_t attacker, int pass) {
  const size_t i = static_cast<size_t>(&sp - _spawnPoints.data());
  PawnData* pawn = Find(sp.pawnId);
  PawnData* target = Find(attacker);
  if (!pawn) return;
  if (!target) {
    sp.inBattle = false;
    IdleAI(sp);
    return;
  }
  // From the second pass on, the last goal is kept so that a target standing still can be
  // recognised below.
  if (pass > 1) sp.preDestination = sp.destination;
  const float distance = Distance(pawn->position, target->position);
  if (distance <= _kind.range) {
    Attack(sp, attacker);
    return;
  }
  const Vector3 d = target->position - pawn->position;
  // A target at almost the same place gives no direction, and this avoids dividing by a distance
  // near zero.
  const Vector3 dir = distance <= Vector3::kEpsilon ? Vector3::zero() : d * (1.0f / distance);
  // Stops one unit inside the range.
  sp.destination = pawn->position + dir * (distance - (_kind.range - 1.0f));
  MoveMonster(*pawn, sp.destination, _kind.runSpeed);
  // Running straight at a standing target gives the same goal on each pass. An unchanged goal
  // waits out the travel time over the full distance; a changed one is checked again on the next
  // frame.
  const bool still = (sp.destination - sp.preDestination).sqrMagnitude() < Vector3::kEqualitySqr;
  const double wait = !Moves(_kind.runSpeed) ? 1.0 : still ? TravelSeconds(distance, _kind.runSpeed) : 0.0;
  After(sp.owner, wait,
        [this, i, attacker, pass] { Chase(_spawnPoints[i], attacker, pass + 1); });
}

void BattleSimulation::Attack(SpawnPoint& sp, int32_t attacker) {
  const size_t i = static_cast<size_t>(&sp - _spawnPoints.data());
  PawnData* pawn = Find(sp.pawnId);
  if (!pawn) return;
  LocalSkillCaster::SendPkt_CastSpellSkill(pawn->pawnId, 0, 0, pawn->position, pawn->yaw, Vector3::zero(), 0.0f, 1, 1,
                                           1, attacker);
  Print("cast pawn=" + std::to_string(pawn->pawnId) + " skill=0 target=" + std::to_string(attacker));
  // The hit lands one second after the cast. The caster needs no check here, because its removal
  // cancels this call along with the point's others.
  After(sp.owner, 1.0, [this, i, attacker] {
    SpawnPoint& p = _spawnPoints[i];
    PawnData* target = Find(attacker);
    if (!target) {
      p.inBattle = false;
      IdleAI(p);
      return;
    }
    // The next cycle starts after the attack speed's wait, whatever the hit did.
    After(p.owner, static_cast<double>(_kind.aspd) + 1.0, [this, i, attacker] { BattleAI(_spawnPoints[i], attacker); });
    Hit(p.pawnId, *target, 1, 8);
  });
}

void BattleSimulation::Hit(int32_t attacker, PawnData& target, int32_t damage, int flags) {
  // Computed in 64 bits so that a large hit on health already far below zero cannot overflow; the
  // result is held at the lowest 32-bit value.
  const int64_t hp = static_cast<int64_t>(target.hp) - damage;
  target.hp = static_cast<int32_t>(hp < INT32_MIN ? INT32_MIN : hp);
  Print("victim pawn=" + std::to_string(target.pawnId) + " attacker=" + std::to_string(attacker) +
        " hp=" + std::to_string(target.hp) + "/" + std::to_string(target.hpMax) + " damage=" + std::to_string(damage) +
        " flags=" + std::to_string(flags));
  const int32_t id = target.pawnId;
  if (target.isMonster && target.hp < 1) {
    Disappear(id);  // `target` is gone from here on
    return;
  }
  for (SpawnPoint& sp : _spawnPoints) {
    // A hit starts a fight only for a monster with its AI on that is not fighting yet, so further
    // hits do not restart its cycle.
    if (sp.pawnId != id || !sp.isAI || sp.inBattle || target.dead) continue;
    StopAll(sp.owner);
    // Set before BattleAI, which may clear it again at once when the attacker is gone.
    sp.inBattle = true;
    BattleAI(sp, attacker);
  }
}

void BattleSimulation::AddDebuff(int32_t attacker, PawnData& target, float value, int32_t ticks, int32_t durationMs) {
  // Each debuff gets an owner of its own, so its ticks can be cancelled without touching the
  // monster's AI.
  Buff buff{LocalSkillCaster::NextBuffId(), value, _nextOwner++};
  target.buffs.push_back(buff);
  char b[96];
  std::snprintf(b, sizeof b, " ticks=%d ms=%d value=%.3f", ticks, durationMs, value);
  Print("buff-add pawn=" + std::to_string(target.pawnId) + " buff=" + std::to_string(buff.id) + b);
  const int32_t pawnId = target.pawnId;
  std::weak_ptr<PawnData> data = _pawns[pawnId];
  // Whole milliseconds: 3 ticks in 1000 ms are 333 apart, at 0, 0.333 and 0.666 s, with the
  // removal at 1 s. More ticks than milliseconds give a period of 0, and then all of them fire at
  // once.
  const int32_t period = ticks == 0 ? 0 : durationMs / ticks;
  if (period > 0)
    for (int32_t k = 1; k < ticks; ++k)
      After(buff.owner, k * (period / 1000.0),
            [this, attacker, data, id = buff.id, value] { TickDebuff(attacker, data, id, value); });
  // Queued before the immediate ticks below, since one of those may kill the target, and Disappear
  // can cancel only what is already in the queue.
  After(buff.owner, durationMs / 1000.0, [this, pawnId, id = buff.id] { RemoveBuff(pawnId, id); });
  // The first tick fires at once; without a period they all do.
  for (int32_t k = 0; k < (period > 0 ? std::min(ticks, 1) : ticks); ++k) TickDebuff(attacker, data, buff.id, value);
}

void BattleSimulation::TickDebuff(int32_t attacker, std::weak_ptr<PawnData> data, int32_t buffId, float value) {
  const auto d = data.lock();
  // The second test rejects data that is no longer the one registered under its id, so a tick
  // cannot reach a monster respawned with the same number. The local pointer keeps the data alive
  // while Hit removes the pawn.
  if (!d || Find(d->pawnId) != d.get()) return;
  Print("buff-tick pawn=" + std::to_string(d->pawnId) + " buff=" + std::to_string(buffId));
  // Halves go to the even number: 2.5 deals 2 and 3.5 deals 4. A result of 0 still counts as a hit
  // and can start a fight.
  Hit(attacker, *d, static_cast<int32_t>(runtime::RoundHalfEven(value)), 0);
}

void BattleSimulation::RemoveBuff(int32_t pawnId, int32_t buffId) {
  PawnData* d = Find(pawnId);
  if (!d) return;
  for (auto it = d->buffs.begin(); it != d->buffs.end(); ++it) {
    if (it->id != buffId) continue;
    // The owner is read from the entry, so its calls are cancelled before the entry is erased. The
    // loop must end here because the erase invalidates the iterator.
    StopAll(it->owner);
    d->buffs.erase(it);
    Print("buff-remove pawn=" + std::to_string(pawnId) + " buff=" + std::to_string(buffId));
    return;
  }
}

}  // namespace VORN::Tool
