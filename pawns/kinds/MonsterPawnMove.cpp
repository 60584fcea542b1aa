// The monster's server moves, its per-frame step towards the destination,
// and the names and plays of its attack, skill and death effects.
#include <cmath>
#include <deque>
#include <string>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/BaseAssetManager.h"
#include "messages/common/FieldRecords_records.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/model/PawnModel.h"
#include "runtime/Format.h"
#include "shell/Consts.h"
#include "shell/EventManager.h"
#include "shell/Extensions.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cMonsterBasicTable.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "tables/gen/cStanceBasicTable.h"

namespace VORN {

namespace {

// Compared with squared lengths: 1e-10 stands for a length of 1e-5, below which a vector counts as
// no movement or no direction.
constexpr float kSameSq = 1e-10f;

// Null cast data, skill 0 and a skill without a table row all answer false, so OnMonsterMove then
// treats the event as a plain move.
bool IsMovingCast(const CharacterPawn::CastingInfo& cast) {
  if (!cast || cast->SkillIdx == 0) return false;
  auto row = detail::Row(TableManager::skillBasicTable(), cast->SkillIdx);
  return row && (row->CASTING_TYPE == eSkillCastingType::MOVE || row->CASTING_TYPE == eSkillCastingType::TELEPORT);
}

}  // namespace

void MonsterPawn::OnMonsterMove(const cMonsterMoveEvent& e) {
  // Checked before anything is written, so a zero or non-finite speed leaves destination, speed
  // and state as they were. It also comes before the cast test, so such an event starts no cast
  // either.
  if (e._moveSpeed == 0.0f || !std::isfinite(e._moveSpeed)) return;
  // A moving cast takes the whole event: its own start and end positions are used, and the event's
  // position and speed are not stored.
  if (IsMovingCast(e._skillCastingData)) {
    MoveSkillCastingData(e._skillCastingData);
    return;
  }
  PawnModel* model = Model();
  if (!model) return;
  SetDestination(e._position, false);
  _moveSpeed = e._moveSpeed;
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  // An exact match with the row's WALK_SPEED selects 0; every other speed, and a monster without a
  // row, gets 1.
  const bool walk = record && _moveSpeed == record->WALK_SPEED;
  model->SetAnimatorParameter(Consts::ANIM_PARAM_HASH_MOVESPEED, walk ? 0.0f : 1.0f);
  // Must follow the assignment of _moveSpeed, because IsRun reads it to decide the fight mode.
  RefreshBattleMode();
  SetState(ePawnState::STATE_MOVE);
}

// The base handles the cast first, even a null one. The cast then continues as an ordinary attack
// through OnAttack, but only if both of its positions are accepted; a missing position is passed
// on as the zero vector with direction 0.
void MonsterPawn::MoveSkillCastingData(const CastingInfo& cast) {
  CharacterPawn::MoveSkillCastingData(cast);
  if (!cast) return;
  const auto pos = [](const auto& p) {
    return p ? engine::Vector3(p->X, p->Y, p->Z) : engine::Vector3::zero();
  };
  const engine::Vector3 start = pos(cast->StartPos), end = pos(cast->EndPos);
  if (!AcceptServerPosition(start, "a moving cast") || !AcceptServerPosition(end, "a moving cast")) return;
  OnAttack(cast->SkillIdx, start, cast->StartPos ? cast->StartPos->Direction : 0.0f, end,
           cast->EndPos ? cast->EndPos->Direction : 0.0f, cast->MotionNo, cast->ComboNo, cast->ComboUseCnt,
           cast->TargetActorId);
}

// A speed equal to RUN_SPEED already counts as running. Without a table row the answer is false.
bool MonsterPawn::IsRun() const {
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  return record && !(_moveSpeed < record->RUN_SPEED);
}

// A running monster is in fight mode even without a target, and one with a target stays in it at
// any speed.
void MonsterPawn::RefreshBattleMode() { SetIsFightMode(IsRun() || InteractionTarget() != nullptr); }

void MonsterPawn::SetMove(bool isOnlyPositionMove) {
  engine::Transform* tm = CachedTransform();
  const engine::Vector3 position = tm->position();
  const engine::Vector3 dir = MoveDirection();
  // With no direction left, the current position becomes the destination and the pawn neither
  // moves nor turns in this call.
  if (dir.sqrMagnitude() < kSameSq) {
    SetDestination(position, false);
    return;
  }
  const float length = dir.magnitude();
  // The squared test above has already stopped lengths below about 1e-5, so the zero vector only
  // covers rounding at that border and keeps the division sound.
  const engine::Vector3 d = length > 1e-5f ? dir / length : engine::Vector3::zero();
  engine::Vector3 step = position + d * (_moveSpeed * engine::Time::deltaTime());
  // The sampled goal only limits the step and gives the landing point; the heading comes from
  // MoveDirection.
  const engine::Vector3 goal = Extensions::ToSamplePosition(DestinationPosition());
  const float stepDistance = engine::Vector3::Distance(step, position);
  // Zero frame time or zero speed gives no distance, and the pawn then keeps its exact position.
  if (stepDistance == 0.0f) {
    step = position;
  } else if (stepDistance >= engine::Vector3::Distance(goal, position)) {
    step = goal;  // no overshoot
  }
  // Height is left out of the heading, so the pawn turns towards its path without tilting on a
  // slope. A purely vertical step moves it and keeps its rotation.
  const engine::Vector3 flat(step.x - position.x, 0.0f, step.z - position.z);
  if (flat.sqrMagnitude() < kSameSq || isOnlyPositionMove) {
    tm->SetPosition(step);
    return;
  }
  const engine::Vector3 forward(tm->forward().x, 0.0f, tm->forward().z);
  // A pawn facing almost straight up or down has no flat forward to build a rotation from, so its
  // current rotation is the starting point.
  const engine::Quaternion from = forward.sqrMagnitude() < kSameSq
                                      ? tm->rotation()
                                      : engine::Quaternion::LookRotation(forward, engine::Vector3::up());
  const engine::Quaternion to = engine::Quaternion::LookRotation(flat, engine::Vector3::up());
  // Position takes the full step while the heading eases in by a fifth per call: 90 degrees off
  // leaves about 73, then about 59.
  tm->SetPositionAndRotation(step, engine::Quaternion::Lerp(from, to, 0.2f));
}

const std::string& MonsterPawn::GetBasicAttackFxName(int32_t value) const {
  using Arvelin::BaseAssetManager;
  // Built once per model, table row and attack and kept until the engine
  // resets: a crowd of monsters strikes every few frames. Stable addresses,
  // a bound past which the name is built each time again.
  struct Built {
    std::string code;
    int64_t index;
    int32_t value;
    std::string name;
  };
  static std::deque<Built> built;
  // One string shared by all calls past the bound: the next such call overwrites it, so a
  // reference to it should be used at once and not held.
  static std::string unkept;
  // The static initialiser registers the hook once. References into the list end with the reset.
  [[maybe_unused]] static const int reset = engine::Engine::AddResetHook([] { built.clear(); });
  // The two integers are compared first, so the string comparison runs only for entries that
  // already match on both.
  for (const Built& b : built)
    if (b.value == value && b.index == TableIndex() && b.code == PawnCode()) return b.name;
  std::string name = runtime::Format("FX_Attack_Mon_{0}_{1:0#}", {PawnCode(), value});
  if (!BaseAssetManager::ContainsAssetKey(name)) {
    auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
    auto stance = record ? detail::Row(TableManager::stanceBasicTable(), record->STANCE_INDEX) : nullptr;
    if (!stance) {
      // The empty name is kept like any other, so the failed look-up is not repeated, and
      // PlayAttackEffect ignores it.
      name.clear();
    } else {
      const std::string code = stance->STANCE_CODE.str();
      name = runtime::Format("FX_Attack_PC_{0}_{1}_{2:0#}", {PawnCode(), code, value});
      // Attack 0 of the same stance is the last resort, returned without asking whether its asset
      // exists.
      if (!BaseAssetManager::ContainsAssetKey(name))
        name = runtime::Format("FX_Attack_PC_{0}_{1}_{2:0#}", {PawnCode(), code, 0});
    }
  }
  constexpr size_t kKept = 256;
  if (built.size() >= kKept) return unkept = std::move(name);
  return built.emplace_back(Built{PawnCode(), TableIndex(), value, std::move(name)}).name;
}

void MonsterPawn::PlayAttackEffect(const std::string& name, float speed, float distance) {
  if (name.empty() || IsEffectOff()) return;
  // Through the attack-effect player: it aims at the target and keeps the
  // dependants (a ranged monster's bolt flies from them at the hit).
  PlayAttackFx(name, speed, distance, 0.0f, eFxType::NONE, true, engine::Vector3::zero(), engine::Quaternion::identity(),
               0);
}

void MonsterPawn::PlayBasicAttackFx(int32_t attackNumber) {
  PlayAttackEffect(GetBasicAttackFxName(attackNumber), 1.0f, 0.0f);
}

// Needs the monster, skill and level rows together. A stance index of 0 selects the monster
// naming; any other index selects the stance naming, and if that stance has no row the name stays
// empty and nothing plays.
void MonsterPawn::PlaySkillFx() {
  auto record = detail::Row(TableManager::monsterBasicTable(), TableIndex());
  auto skill = detail::Row(TableManager::skillBasicTable(), CastSkillIndex());
  // The level 1 row supplies the distance, whatever level is being cast.
  auto level = detail::Row(TableManager::skillLevelTable(), cSkillLevelTable::Key(CastSkillIndex(), 1));
  if (!record || !skill || !level) return;
  std::string name;
  if (record->STANCE_INDEX != 0) {
    if (auto stance = detail::Row(TableManager::stanceBasicTable(), record->STANCE_INDEX))
      name = runtime::Format("FX_Skill_PC_{0}_{1}_{2}", {PawnCode(), stance->STANCE_CODE.str(), skill->SKILL_CODE.str()});
  } else {
    name = runtime::Format("FX_Skill_Mon_{0}_{1}", {PawnCode(), skill->SKILL_CODE.str()});
  }
  PlayAttackEffect(name, 1.0f, level->SKILL_USE_DISTANCE);
}

// Goes straight to PlayFx, so both the asset key and the effect switch are tested here; a monster
// without its own death asset dies without an effect.
void MonsterPawn::PlayDeadFx() {
  const std::string name = runtime::Format("FX_Dead_{0}", {PawnCode()});
  if (Arvelin::BaseAssetManager::ContainsAssetKey(name) && !IsEffectOff())
    PlayFx(name, nullptr, kFxTypeNone, engine::Vector3::zero());
}

}  // namespace VORN
