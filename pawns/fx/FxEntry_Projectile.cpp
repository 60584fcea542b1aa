#include "pawns/fx/FxEntry_Projectile.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cSkillBasicTable.h"
#include "tables/gen/cSkillLevelTable.h"

namespace VORN {

namespace {


}  // namespace

void FxEntry_Projectile::SetPawnControl(CharacterPawn* pawn) { _pawn = pawn; }

void FxEntry_Projectile::SetTargetPawnControl(CharacterPawn* pawn) {
  _targetPawn = pawn;
  _targetPawnId = pawn ? pawn->PawnId() : 0;
}

void FxEntry_Projectile::SetupSkillData(int64_t skillIndex, const SkillBasicRecord& basic,
                                        const SkillLevelRecord& level, int16_t motionNo, int16_t attackHitCount) {
  _castSkillIndex = skillIndex;
  _skillBasicTableRecord = basic;
  _skillLevelTableRecord = level;
  _motionNo = motionNo;
  _attackHitCount = attackHitCount;
}

void FxEntry_Projectile::Return(eFactoryPoolingCountType poolingCountType) {
  _pawn = nullptr;
  _targetPawn = nullptr;
  _target = nullptr;
  _effectPoint = nullptr;
  FxEntry::Return(poolingCountType);
}

CharacterPawn* FxEntry_Projectile::TargetPawn() const {
  CharacterPawn* p = _targetPawn.Get();
  return p && p->PawnId() == _targetPawnId ? p : nullptr;
}

void FxEntry_Projectile::StopMain() {
  StopParticles();
}

void FxEntry_Projectile::PlayMain() {
  PlayParticles();
}

void FxEntry_Projectile::SendPkt_CastSkill() {
  CharacterPawn* caster = _pawn.Get();
  DataManager* dm = DataManager::inst();
  CharacterPawn* target = TargetPawn();
  const tbl::cSkillLevelTable_Record* level = _skillLevelTableRecord.get();
  if (!caster || !dm || !dm->IsUserPawn(caster->PawnId()) || !_target || !target || !level) return;
  const int16_t hitCount = static_cast<int16_t>(_hitCount == 0 ? 1 : _hitCount);
  const engine::Vector3 at = transform()->position();
  _sendTargets.clear();
  if (level->SKILL_TARGET_COUNT >= 2 && !_isOnlyTargetHit) {
    if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld())
      _sendTargets = zone->FindSkillTargetPawnIds(caster, at, detail::Row(TableManager::skillBasicTable(), _castSkillIndex),
                                                  _skillLevelTableRecord, false);
  } else {
    _sendTargets.push_back(target->PawnId());
  }
  caster->SendPkt_CastSkill(_castSkillIndex, level->SKILL_LEVEL_INDEX, _motionNo, _attackHitCount, hitCount, at,
                            _sendTargets);
}

engine::Routine FxEntry_Projectile::OnPlay() {
  StopMain();
  if (!_target) {
    Return();
    co_return;
  }
  PlayMain();
  co_await ThrowProjectile(_targetPawn.Get(), _target.Get(), _targetPawnId, _speed);
  CharacterPawn* caster = _pawn.Get();
  if (CharacterPawn* target = TargetPawn(); target && caster && !_togetherFxName.empty()) {
    _togetherTargets.assign(1, target);
    caster->PlayTogetherHitFx(_togetherFxName, 1.0f, &_togetherTargets, nullptr);
  }
  SendPkt_CastSkill();
  Return();
}

engine::Routine FxEntry_Projectile_TogetherHit::OnPlay() {
  StopMain();
  if (!_target) {
    Return();
    co_return;
  }
  PlayMain();
  co_await ThrowProjectile(_targetPawn.Get(), _target.Get(), _targetPawnId, _speed);
  SendPkt_CastSkill();
  Return();
}

engine::Routine FxEntry_Projectile_Parabola::OnPlay() {
  StopMain();
  engine::Transform* start = _effectPoint.Get();
  if (!_target) {
    Return();
    co_return;
  }
  PlayMain();
  const engine::Vector3 p0 = start ? start->position() : transform()->position();
  const float d = engine::Vector3::Distance(p0, _target->position());
  const float height = d * _heightAdjust;
  // No distance (or no speed) lands at once.
  const float rate = d > 1e-5f && _speed > 0.0f ? _speed / d : INFINITY;
  const engine::Vector3 up{0, height, 0};
  float progress = 0.0f;
  while (progress <= 1.0f) {
    engine::Transform* t = _target.Get();
    if (!t) break;
    const engine::Vector3 end = t->position();
    transform()->SetPosition(CalculBezierCurvePoint(progress, p0, p0 + up, end + up, end));
    progress += engine::Time::deltaTime() * rate;
    if (progress > 1.0f) {
      transform()->SetPosition(end);
      break;
    }
    co_await engine::NextFrame{};
  }
  SendPkt_CastSkill();
  Return();
}

engine::Routine FxEntry_Projectile_Meteo::OnPlay() {
  StopMain();
  CharacterPawn* target = TargetPawn();
  if (!target || !_pawn || !_skillBasicTableRecord) {
    Return();
    co_return;
  }
  transform()->SetPosition(target->CachedTransform()->position());
  const float fire = static_cast<float>(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f;
  if (_delay > 0.0f) {
    co_await engine::WaitForSeconds{ScaledSeconds(fire)};
    SendPkt_CastSkill();
    co_await engine::WaitForSeconds{ScaledSeconds(_delay)};
    PlayMain();
  } else {
    co_await engine::WaitForSeconds{ScaledSeconds(fire + _delay)};
    PlayMain();
    co_await engine::WaitForSeconds{ScaledSeconds(-_delay)};
    SendPkt_CastSkill();
  }
  auto playing = [this] {
    for (const auto& ref : _fxs)
      if (engine::ParticleSystem* ps = ref.Get(); ps && ps->isPlaying()) return true;
    return false;
  };
  // Bounded: a looping system never reports its end.
  for (float waited = 0.0f; playing() && waited < 10.0f; waited += engine::Time::deltaTime())
    co_await engine::NextFrame{};
  Return();
}

}  // namespace VORN
