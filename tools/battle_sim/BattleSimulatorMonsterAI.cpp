/*
 * Runs monsters in the battle simulator without a server by feeding the client the same events and
 * state that a server would cause. The monster AI object matches the spawn points to the chosen
 * kind and count, and each point then looks after its own monster through routines. A hit turns
 * wandering into battle, a disappearance leads to a respawn, and both arrive through the event
 * bus. Almost everything is keyed by pawn id, because the pawn itself may appear some frames after
 * its data. The AI object's Init must fill the list of points before CreateMonster can do
 * anything.
 */
#include "tools/battle_sim/BattleSimulatorMonsterAI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/InputDevices.h"
#include "engine/math/Random.h"
#include "framework/MyDebug.h"
#include "messages/common/FieldRecords_records.h"
#include "messages/common/Records_records.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "state/LocalSkillCaster.h"
#include "state/cBasePawnData.h"
#include "state/cMonsterPawnData.h"
#include "state/cTargetData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tools/battle_sim/BattleSimulatorMain.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

VORN_REGISTER_TYPE(BattleSimulatorMonsterController)
VORN_REGISTER_TYPE(BattleSimulatorMonsterAI)

namespace {

using engine::Vector3;

// The squared step below which a chase's destination counts as unchanged.
constexpr float kSameDestinationSqr = 9.9999994e-11f;

// NaN fails the first comparison and infinity the second, so zero, negative and non-numeric speeds
// from the table all count as standing still.
bool MovesAt(float speed) { return speed > 0.0f && std::isfinite(speed); }

// Distance over speed; a speed that moves nothing and a time that is no
// number wait the still time instead.
float MonsterTravelSeconds(float distance, float speed) {
  if (!MovesAt(speed)) return BattleSimulatorMonsterController::kStillSeconds;
  // For example, 12 units at speed 4 wait 3 seconds. A speed so small that the quotient overflows
  // to infinity falls back to the still time below.
  const float seconds = distance / speed;
  return std::isfinite(seconds) && seconds >= 0.0f ? seconds : BattleSimulatorMonsterController::kStillSeconds;
}

// Guards waits whose length comes from a caller or the table: -2 or NaN becomes kStillSeconds,
// while 0 is kept as it is.
float FiniteSeconds(float seconds) {
  return std::isfinite(seconds) && seconds >= 0.0f ? seconds : BattleSimulatorMonsterController::kStillSeconds;
}

std::shared_ptr<NetPacket::sNetCastingSkillInfoT> NoCasting() {
  return std::make_shared<NetPacket::sNetCastingSkillInfoT>();
}

}  // namespace

// ---- The spawn point.

// The scene stands before the game's entry has made the event bus: the
// point listens from its first spawn on.
void BattleSimulatorMonsterController::Listen() {
  // With no bus yet the flag stays false, so the next Spawn tries again. Once it is set, respawns
  // pass through here without subscribing twice, which would handle every hit and disappearance
  // double.
  if (_listening || !EventManager::inst()) return;
  _listening = true;
  engine::Ref<BattleSimulatorMonsterController> self(this);
  _victims = EventManager::OnEventAsObservable<cBattleVictimEvent>(eEventType::BATTLE_VICTIM)
                 .Subscribe([self](const std::shared_ptr<cBattleVictimEvent>& e) {
                   if (auto* c = self.Get(); c && e && e->_targetData)
                     c->OnVictim(e->_targetData->ActorId(), e->_targetData->AttackerId());
                 });
  _disappears = EventManager::OnEventAsObservable<cMonsterDisappearEvent>(eEventType::MONSTER_DISAPPEAR)
                    .Subscribe([self](const std::shared_ptr<cMonsterDisappearEvent>& e) {
                      if (auto* c = self.Get(); c && e) c->OnDisappear(e->_pawnId);
                    });
  // A monster's data leaves at its death, so its pawn's going after the
  // death comes as a dataless one's: the point's monster is gone all the same.
  _deathEnds = EventManager::OnEventAsObservable<cSkillDisappearEvent>(eEventType::SKILL_DISAPPEAR)
                   .Subscribe([self](const std::shared_ptr<cSkillDisappearEvent>& e) {
                     if (auto* c = self.Get(); c && e) c->OnDisappear(e->_pawnId);
                   });
}

void BattleSimulatorMonsterController::OnDestroy() {
  _victims.Dispose();
  _disappears.Dispose();
  _deathEnds.Dispose();
}

// Hits on other monsters reach this handler too, since every listening point hears the whole bus;
// the id picks out its own. With AI off a hit changes nothing.
void BattleSimulatorMonsterController::OnVictim(int32_t victimId, int32_t attackerId) {
  if (_pawnId == 0 || victimId != _pawnId || !_isAI) return;
  // Only the first hit starts a battle: its attacker stays the target.
  if (_crtBattleAI) return;
  // Ends the wander routine, which would otherwise go on sending walk moves during the fight. It
  // has to come before the new routine starts, or it would stop that one as well.
  StopAllRoutines();
  _crtBattleAI = StartRoutine(BattleAI(attackerId));
}

// Two kinds of notice lead here and may both come for one death. The second stops the wait begun
// by the first and starts another, so one respawn follows, kRespawnSeconds after the last notice.
// After Remove, _isRespawn is false and the notice is ignored.
void BattleSimulatorMonsterController::OnDisappear(int32_t pawnId) {
  if (_pawnId == 0 || pawnId != _pawnId || !_isRespawn) return;
  _monsterPawn = {};
  _crtBattleAI.reset();
  StopAllRoutines();
  _respawnPending = true;
  engine::Ref<BattleSimulatorMonsterController> self(this);
  StartRoutine(WaitForSecond(kRespawnSeconds, [self] {
    // Kind and AI mode are read when the wait ends, not when it starts, so an AI switch made in
    // between applies to the returning monster. It comes back under the same pawn id.
    if (auto* c = self.Get(); c && c->_isRespawn) c->Spawn(c->_pawnId, c->_tableIndex, c->_isAI);
  }));
}

// Each spawn point polls the same keys, so one press acts on every point that has a pawn: left
// Ctrl with Space plays the obtain effect, keypad minus puts the pawn into its death state.
void BattleSimulatorMonsterController::Update() {
  CharacterPawn* pawn = nullptr;
  const bool obtain = engine::input::InputDevices::IsKeyPressed(engine::KeyCode::LeftControl) &&
                      engine::Input::GetKeyDown(engine::KeyCode::Space);
  const bool kill = engine::Input::GetKeyDown(engine::KeyCode::KeypadMinus);
  if (!obtain && !kill) return;
  pawn = GetMonsterPawn();
  if (!pawn) return;
  if (obtain)
    if (auto* monster = dynamic_cast<MonsterPawn*>(pawn)) monster->ShowObtainFx(true);
  if (kill) pawn->SetState(ePawnState::STATE_DEAD);
}

// Serves first creation and respawn alike. Id and kind are stored before the data and the appear
// event go out, so that anything looking this point up from then on finds the new monster.
void BattleSimulatorMonsterController::Spawn(int32_t pawnId, int64_t monsterIndex, bool isAI) {
  Listen();
  _respawnPending = false;
  _isRespawn = true;
  _tableIndex = monsterIndex;
  _monsterBasicTableRecord = detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(monsterIndex));
  _pawnId = pawnId;
  _monsterPawn = {};
  DataManager* dm = DataManager::inst();
  EventManager* bus = EventManager::inst();
  // A failed spawn leaves id and kind set. With neither pawn nor data under that id HoldsMonster
  // still answers false, so a later CreateMonster tries the point again.
  if (!_monsterBasicTableRecord || !dm || !bus) {
    MyDebug::LogError("BattleSimulatorMonsterController.Spawn : no monster " + std::to_string(monsterIndex));
    return;
  }
  auto data = cMonsterPawnData::New();
  data->SetPawnId(pawnId);
  data->SetLevel(_monsterBasicTableRecord->MONSTER_LV);
  data->SetTableIndex(monsterIndex);
  data->SetHp(_monsterBasicTableRecord->MHP);
  data->SetHpMax(_monsterBasicTableRecord->MHP);
  data->SetPosition(Extensions::ToSamplePosition(transform()->position()));
  data->SetDirection(kYawAtHome);
  // The data enters the client state before the appear event. Until the pawn exists, this entry is
  // what makes HoldsMonster and the id search see the monster.
  dm->AddMonsterData(data);
  bus->OnMonsterAppearEvent(data, nullptr, false);
  RefreshAI(isAI);
  // The game's monster path makes the pawn on a later frame: its AI starts
  // then, as it would had the pawn been there.
  if (!GetMonsterPawn()) StartRoutine(StartAIOnceMade(pawnId));
}

engine::Routine BattleSimulatorMonsterController::StartAIOnceMade(int32_t pawnId) {
  engine::Ref<BattleSimulatorMonsterController> self(this);
  const float deadline = engine::Time::time() + kPawnWaitSeconds;
  // Polls until the pawn is there, the deadline passes, the point is gone or it has moved on to
  // another id. The last case keeps an old wait from starting AI for a newer monster.
  const engine::WaitUntil waited{[self, pawnId, deadline] {
    return !self || self->_pawnId != pawnId || self->GetMonsterPawn() || engine::Time::time() >= deadline;
  }};
  co_await waited;
  // The wait also ends when the point is gone, so self has to be tested before any member is read.
  if (!self || _pawnId != pawnId) co_return;
  if (!GetMonsterPawn()) {
    MyDebug::LogError("BattleSimulatorMonsterController.Spawn : the pawn of monster " + std::to_string(_tableIndex) +
                      " (pawn id " + std::to_string(pawnId) + ") was not made");
    co_return;
  }
  // RefreshAI stops all routines of this point, including this one, so nothing may follow it here.
  RefreshAI(_isAI);
}

// A monster that went without the disappear notice (its death played out
// by the pawn alone) leaves the point free for the next creation.
bool BattleSimulatorMonsterController::HoldsMonster() {
  if (!_isRespawn || _pawnId == 0) return false;
  // During the respawn wait there may be neither pawn nor data. The pending flag then keeps
  // CreateMonster from placing a second monster on the point.
  if (_respawnPending || GetMonsterPawn()) return true;
  DataManager* dm = DataManager::inst();
  return dm && dm->HasPawnData(_pawnId);
}

CharacterPawn* BattleSimulatorMonsterController::GetMonsterPawn() {
  // A pooled pawn bound again under another id is no longer ours.
  if (_monsterPawn && _monsterPawn->PawnId() != _pawnId) _monsterPawn = {};
  // The search is repeated on each call until the zone has the pawn; after that the kept reference
  // answers.
  if (!_monsterPawn && _pawnId != 0)
    if (ZoneWorld* zone = WorldManager::curZoneWorld()) _monsterPawn = engine::Ref<CharacterPawn>(zone->FindPawn(_pawnId));
  return _monsterPawn.Get();
}

void BattleSimulatorMonsterController::RefreshAI(bool isAI) {
  // Stored before the pawn test, so a switch made while no pawn exists is picked up by the waiting
  // spawn or respawn. Returning early also leaves that wait running, which StopAllRoutines would
  // end.
  _isAI = isAI;
  CharacterPawn* pawn = GetMonsterPawn();
  if (!pawn) return;
  StopAllRoutines();
  _crtBattleAI.reset();
  // Either switch ends a running battle: on starts the monster wandering afresh, off puts it back
  // on its spawn point facing kYawAtHome.
  if (isAI) {
    StartRoutine(IdleAI());
    return;
  }
  const Vector3 home = transform()->position();
  pawn->transform()->SetPosition(home);
  pawn->transform()->SetEulerAngles({0.0f, kYawAtHome, 0.0f});
  std::shared_ptr<cBasePawnData> data;
  if (DataManager* dm = DataManager::inst(); dm && dm->TryGetPawnData(_pawnId, data) && data) {
    // Taken from the pawn after the move, so the client state agrees with where the monster now
    // stands.
    data->SetPosition(pawn->transform()->position());
    data->SetDirection(pawn->transform()->eulerAngles().y);
  }
}

void BattleSimulatorMonsterController::Remove() {
  // Cleared before the disappear notice is sent at the end; otherwise OnDisappear would take the
  // removal for a death and bring the monster back. The pawn id is kept, so a repeated Remove
  // sends the same id again.
  _isRespawn = false;
  _respawnPending = false;
  _crtBattleAI.reset();
  _monsterPawn = {};
  StopAllRoutines();
  if (_pawnId != 0)
    if (DataManager* dm = DataManager::inst()) dm->SetupNtfyPkt_Disappear(_pawnId, nullptr, false);
}

void BattleSimulatorMonsterController::SetFixTargetPawn() {
  _tempFixTargetPawn = {};
  ZoneWorld* zone = WorldManager::curZoneWorld();
  CharacterPawn* pawn = zone ? zone->FindPawn(_fixPawnId) : nullptr;
  // The exact type is compared, so a class derived from PlayerPawn does not count, and the static
  // cast is valid. If nothing fits, the target stays empty from the reset above.
  if (pawn && typeid(*pawn) == typeid(PlayerPawn)) _tempFixTargetPawn = engine::Ref<PlayerPawn>(static_cast<PlayerPawn*>(pawn));
}

engine::Routine BattleSimulatorMonsterController::WaitForSecond(float sec, std::function<void()> actAssign) {
  co_await engine::WaitForSeconds{FiniteSeconds(sec)};
  if (actAssign) actAssign();
}

// Picks an angle and a radius around the spawn point, not around the monster, so repeated walks
// cannot drift beyond kWanderRadius. An angle of 90 degrees and a radius of 5 give a point 5 units
// along +z. As the radius is drawn evenly, goals gather towards the centre.
Vector3 BattleSimulatorMonsterController::GetDestination() {
  const float a = engine::Random::Range(0.0f, 360.0f) * 0.017453292f;
  const float r = engine::Random::Range(0.0f, kWanderRadius);
  _destination = transform()->position() + Vector3(r * std::cos(a), 0.0f, r * std::sin(a));
  return _destination;
}

// Degrees in the ground plane, counted from +x towards +z: a goal 3 units along both axes gives
// 45, one straight along +z gives 90. Height is ignored.
float BattleSimulatorMonsterController::GetDirection(const Vector3& destination) {
  CharacterPawn* pawn = GetMonsterPawn();
  const Vector3 p = pawn ? pawn->transform()->position() : transform()->position();
  return std::atan2(destination.z - p.z, destination.x - p.x) * 57.29578f;
}

float BattleSimulatorMonsterController::GetMonsterPawnDistance(const Vector3& pos) {
  CharacterPawn* pawn = GetMonsterPawn();
  return pawn ? (pos - pawn->transform()->position()).magnitude() : 0.0f;
}

// One walk per routine: a random pause, a move, a wait for the arrival, then a new routine of the
// same kind. Without a pawn or a table row the chain ends, until RefreshAI or GoIdle starts it
// again.
engine::Routine BattleSimulatorMonsterController::IdleAI() {
  co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 5.0f)};
  if (!GetMonsterPawn() || !_monsterBasicTableRecord) co_return;
  const Vector3 destination = GetDestination();
  const float speed = _monsterBasicTableRecord->WALK_SPEED;
  // A speed that moves nothing sends no move.
  if (MovesAt(speed))
    if (EventManager* bus = EventManager::inst())
      bus->OnMonsterMoveEvent(_pawnId, destination, GetDirection(destination), speed, NoCasting());
  // Waits out the walk: 8 units at speed 2 take 4 seconds. A monster that cannot move waits
  // kStillSeconds and then begins the next round.
  co_await engine::WaitForSeconds{MonsterTravelSeconds(GetMonsterPawnDistance(destination), speed)};
  StartRoutine(IdleAI());
}

void BattleSimulatorMonsterController::GoIdle() {
  // While the handle is set OnVictim ignores hits, so clearing it is what allows a new battle. The
  // battle routine calls this itself and returns right after, hence no StopAllRoutines here.
  _crtBattleAI.reset();
  StartRoutine(IdleAI());
}

// One round of battle: run home if too far out, chase the attacker into range, cast, pause, then
// start the next round as a new routine. Returning because the monster is dead leaves the battle
// handle set, so further hits on it start nothing.
engine::Routine BattleSimulatorMonsterController::BattleAI(int32_t attacker) {
  CharacterPawn* pawn = GetMonsterPawn();
  if (!pawn || pawn->IsDead() || !_monsterBasicTableRecord) co_return;
  // An own shared pointer keeps this row alive through the waits, even if Spawn replaces the
  // member meanwhile.
  const auto record = _monsterBasicTableRecord;
  EventManager* bus = EventManager::inst();
  const Vector3 home = transform()->position();
  const float fromHome = GetMonsterPawnDistance(home);
  // Tested once per round, so a chase already under way may lead past the leash. From 25 units out
  // at run speed 5 the way home takes 5 seconds, during which hits are ignored because the battle
  // handle is still set.
  if (fromHome > kLeashDistance) {
    if (bus && MovesAt(record->RUN_SPEED))
      bus->OnMonsterMoveEvent(_pawnId, home, GetDirection(home), record->RUN_SPEED, NoCasting());
    co_await engine::WaitForSeconds{MonsterTravelSeconds(fromHome, record->RUN_SPEED)};
    GoIdle();
    co_return;
  }
  ZoneWorld* zone = WorldManager::curZoneWorld();
  engine::Ref<CharacterPawn> target(zone ? zone->FindPawn(attacker) : nullptr);
  if (!target) {
    GoIdle();
    co_return;
  }
  // The first skill at level 1 sets the attack range. Without its row there is no distance to stop
  // at, so the monster gives up the fight.
  const auto level = detail::Row(TableManager::skillLevelTable(), record->SKILL_INDEX_01, int64_t{1});
  if (!level) {
    MyDebug::LogError("BattleSimulatorMonsterController.BattleAI : no skill level row of skill " +
                      std::to_string(record->SKILL_INDEX_01) + " level 1");
    GoIdle();
    co_return;
  }
  const float range = level->SKILL_USE_DISTANCE;
  for (int pass = 1;; ++pass) {
    pawn = GetMonsterPawn();
    // Its death may play out before any notice: a dead monster stops fighting.
    if (!pawn || pawn->IsDead()) co_return;
    if (!target) {
      GoIdle();
      co_return;
    }
    // Remembers the goal of the pass before, for the comparison below. On the first pass it still
    // holds what an earlier round left there.
    if (pass > 1) _preDestination = _destination;
    const Vector3 at = pawn->transform()->position();
    const Vector3 to = target->transform()->position() - at;
    const float distance = to.magnitude();
    if (distance <= range) break;
    // The check avoids dividing by a distance near zero. With a distance of 10 and a range of 3,
    // the goal lies 10 - (3 - 1) = 8 units along this direction, 2 units short of the target.
    const Vector3 direction = distance <= 1e-5f ? Vector3::zero() : to * (1.0f / distance);
    // It stops one unit inside its range.
    _destination = at + direction * (distance - (range - 1.0f));
    // A monster that cannot run looks again after each still time, so it still attacks once the
    // target comes into range by itself.
    if (!MovesAt(record->RUN_SPEED)) {
      co_await engine::WaitForSeconds{kStillSeconds};
      continue;
    }
    if (bus) bus->OnMonsterMoveEvent(_pawnId, _destination, GetDirection(_destination), record->RUN_SPEED, NoCasting());
    // A target that stands still gives the same goal twice, and the routine then sleeps for the
    // travel time; a moving one gives a new goal, and so a new move, on the next frame. The sleep
    // uses the full distance to the target: 10 units at speed 5 wait 2 seconds, though the goal is
    // nearer.
    if ((_destination - _preDestination).sqrMagnitude() < kSameDestinationSqr)
      co_await engine::WaitForSeconds{MonsterTravelSeconds(distance, record->RUN_SPEED)};
    else
      co_await engine::NextFrame{};
  }
  pawn = GetMonsterPawn();
  if (!pawn || pawn->IsDead()) co_return;
  // The attack goes out in two steps, first the spell cast and one second later the skill with its
  // target list. Monster and target are checked again in between, as either may be gone by then.
  LocalSkillCaster::SendPkt_CastSpellSkill(_pawnId, 0, 0, pawn->transform()->position(),
                                           pawn->transform()->eulerAngles().y, Vector3::zero(), 0.0f, 1, 1, 1,
                                           attacker);
  co_await engine::WaitForSeconds{1.0f};
  pawn = GetMonsterPawn();
  if (!pawn || pawn->IsDead()) co_return;
  if (!target) {
    GoIdle();
    co_return;
  }
  const int32_t targets[] = {target->PawnId()};
  LocalSkillCaster::SendPkt_CastSkill(_pawnId, 0, 1, 1, 1, targets);
  // An ASPD of 2 gives a pause of 3 seconds before the next round.
  co_await engine::WaitForSeconds{FiniteSeconds(record->ASPD + 1.0f)};
  // The battle mark stays the first routine's: a new hit does not restart it.
  StartRoutine(BattleAI(attacker));
}

// ---- The monster AI object.

engine::Routine BattleSimulatorMonsterAI::Start() {
  if (BattleSimulatorMain* sim = BattleSimulatorMain::inst()) {
    engine::Ref<BattleSimulatorMonsterAI> self(this);
    // A changed count runs CreateMonster again with the current kind, which adds or removes just
    // the points that differ.
    _countChanges = sim->MonsterCount().Subscribe([self](const int32_t&) {
      if (auto* ai = self.Get()) ai->CreateMonster(ai->_curMonsterTableIndex);
    });
  }
  co_return;
}

void BattleSimulatorMonsterAI::OnDestroy() { _countChanges.Dispose(); }

void BattleSimulatorMonsterAI::Update() {
  if (!_bossSkillControl) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Keypad0)) FixTarget();
  for (int key = 1; key <= BattleSimulatorBaseBossSkillControl::kPadKeys; ++key) {
    // Relies on the keypad key codes following one another, so that Keypad0 plus 3 is keypad 3.
    const auto pad = static_cast<engine::KeyCode>(static_cast<int32_t>(engine::KeyCode::Keypad0) + key);
    if (_bossSkillControl && engine::Input::GetKeyDown(pad) && _bossSkillControl->IsKeypad(key))
      _bossSkillControl->Keypad(key);
  }
}

// Rebuilds both lists from the table and the scene, so it can be called again. The order of the
// points matters: CreateMonster fills them from the front.
void BattleSimulatorMonsterAI::Init() {
  _monsterTableIndexs.clear();
  detail::ForEachRow(TableManager::monsterBasicTable(),
                     [this](const auto& r) { _monsterTableIndexs.push_back(r->MONSTER_INDEX); });
  _monsterControllers.clear();
  for (auto* c : engine::Object::FindObjectsOfType<BattleSimulatorMonsterController>())
    _monsterControllers.emplace_back(c);
  // Ordinal order of the objects' names.
  std::stable_sort(_monsterControllers.begin(), _monsterControllers.end(), [](const auto& a, const auto& b) {
    // Names are compared as text, so of two names ending in 10 and 2 the one ending in 10 comes
    // first.
    return a->gameObject()->name() < b->gameObject()->name();
  });
}

// Brings the points in line with kind and count instead of rebuilding them all. Going from 3 to 5
// with the same kind leaves points 0 to 2 alone and fills 3 and 4; going back to 3 removes those
// two.
void BattleSimulatorMonsterAI::CreateMonster(int64_t monsterTableIndex) {
  if (_monsterControllers.empty()) return;
  _curMonsterTableIndex = monsterTableIndex;
  SetupBossSkillControl();
  BattleSimulatorMain* sim = BattleSimulatorMain::inst();
  const int32_t count = sim ? sim->MonsterCount().Value() : 0;
  for (size_t i = 0; i < _monsterControllers.size(); ++i) {
    BattleSimulatorMonsterController* c = _monsterControllers[i].Get();
    if (!c) continue;
    if (static_cast<int64_t>(i) < count) {
      // A point with another kind is emptied first. Remove clears its respawn state, so
      // HoldsMonster below answers false and the new kind can move in. An id of 0 means none was
      // free, and the point stays empty.
      if (c->TableIndex() != monsterTableIndex) {
        c->ClearAI();
        c->Remove();
      }
      if (!c->HoldsMonster())
        if (const int32_t id = GetRandomPawnId(); id != 0) c->Spawn(id, monsterTableIndex, _isAIMode);
    } else {
      c->ClearAI();
      c->Remove();
    }
  }
}

void BattleSimulatorMonsterAI::SetupBossSkillControl() {
  _bossSkillControl.reset();
  const auto record =
      detail::Row(TableManager::monsterBasicTable(), tbl::cMonsterBasicTable_Key(_curMonsterTableIndex));
  if (!record) return;
  auto control = std::make_unique<BattleSimulatorSkillController>();
  const bool offered = control->SetupSkillControl(record.get());
  // Stored before the screen is refreshed, so that the screen can already reach the new control
  // through BossSkillControl.
  _bossSkillControl = std::move(control);
  if (offered)
    if (auto* screen = UIManager::GetWindow<UIPanel_BattleSimulatorMain>()) screen->RefreshBossSkillControlUI();
}

void BattleSimulatorMonsterAI::RefreshMonsterAIMode(bool isAIMode) {
  // Kept for monsters spawned later as well; the loop passes it to the points that exist now.
  _isAIMode = isAIMode;
  for (const auto& c : _monsterControllers)
    if (c) c->RefreshAI(isAIMode);
}

int32_t BattleSimulatorMonsterAI::GetRandomPawnId() const {
  ZoneWorld* zone = WorldManager::curZoneWorld();
  DataManager* dm = DataManager::inst();
  // A pawn still being made is in the client state before the world. The
  // last id of a point stays that point's, held or not: its later removals
  // take that id away, which must never be another point's monster.
  const auto taken = [&](int32_t id) {
    if (zone && zone->FindPawn(id)) return true;
    if (dm && dm->HasPawnData(id)) return true;
    return std::any_of(_monsterControllers.begin(), _monsterControllers.end(),
                       [id](const auto& c) { return c && c->PawnId() == id; });
  };
  // 1000 to 9999 are 9000 ids, so at most 36000 draws are made before the scan.
  constexpr int32_t kIds = kLastPawnId - kFirstPawnId + 1;
  for (int32_t tries = 0; tries < kIds * 4; ++tries) {
    const int32_t id = engine::Random::Range(kFirstPawnId, kLastPawnId + 1);
    if (id != 0 && !taken(id)) return id;
  }
  // Draws that keep landing on used ids end in a scan: the loop is bounded.
  for (int32_t id = kFirstPawnId; id <= kLastPawnId; ++id)
    if (!taken(id)) return id;
  MyDebug::LogError("BattleSimulatorMonsterAI.GetRandomPawnId : every pawn id is taken");
  return 0;
}

// Gathers the pawns of all points as bosses and the hero as their target. A point without a pawn
// is skipped, and the target found by the last point counts. With no monster, hero or control
// nothing is set up.
void BattleSimulatorMonsterAI::FixTarget() {
  std::vector<engine::Ref<CharacterPawn>> bosses;
  engine::Ref<PlayerPawn> target;
  for (const auto& c : _monsterControllers) {
    CharacterPawn* pawn = c ? c->GetMonsterPawn() : nullptr;
    if (!pawn) continue;
    c->SetFixTargetPawn();
    target = engine::Ref<PlayerPawn>(c->FixTargetPawn());
    bosses.emplace_back(pawn);
  }
  if (bosses.empty() || !target || !_bossSkillControl) return;
  _bossSkillControl->Setup(bosses, engine::Ref<CharacterPawn>(target.Get()));
}

void BattleSimulatorMonsterAI::UseSkill(int32_t index) {
  // An index outside the range, such as 0 or 10, does nothing, as does a call before a control
  // exists.
  if (_bossSkillControl && index >= 1 && index <= BattleSimulatorBaseBossSkillControl::kPadKeys)
    _bossSkillControl->Keypad(index);
}

}  // namespace VORN::Tool
