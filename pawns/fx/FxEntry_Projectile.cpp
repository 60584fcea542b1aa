/*
 * Runs the flying shots and the link effects from their OnPlay routines. The shots that need a
 * target return at once without one; the flights step the transform frame by frame and end in
 * Return or, for an arc copy, in destruction. The cast goes out through SendPkt_CastSkill, which
 * must run before Return because Return clears the references it reads. The link effects rent
 * their follow-up through a callback and compare the rent generation there, so that a reused
 * pooled object is not taken for the one that asked.
 */
#include "pawns/fx/FxEntry_Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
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

// Object and id are set together, since TargetPawn answers null as soon as the two disagree; a
// null pawn stores id 0.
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

// Drops the pawns and nodes before the base takes over, so a returned shot keeps no hold on its
// last flight.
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
  // With the caster or target gone, a caster that is not the user's, or no level record, nothing
  // is sent; the calling routine still goes on to its Return.
  if (!caster || !dm || !dm->IsUserPawn(caster->PawnId()) || !_target || !target || !level) return;
  const int16_t hitCount = static_cast<int16_t>(_hitCount == 0 ? 1 : _hitCount);
  const engine::Vector3 at = transform()->position();
  // Cleared first, so that without a zone world the area branch sends an empty list and not the
  // last cast's targets.
  _sendTargets.clear();
  // A skill with two or more targets asks the zone world for them at the shot's position;
  // otherwise, or with _isOnlyTargetHit, just the tracked target is named.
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
  // Looked up after the flight, because the caster or the target may have gone or been rebound
  // while it lasted.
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
  // The start and this distance are fixed here while the end is read each frame: the arc bends
  // after a moving target, but its duration stays as first computed.
  const float d = engine::Vector3::Distance(p0, _target->position());
  // At the default 0.3 a distance of 20 raises both inner control points by 6, and at speed 10 the
  // flight takes 2 seconds.
  const float height = d * _heightAdjust;
  // No distance (or no speed) lands at once.
  const float rate = d > 1e-5f && _speed > 0.0f ? _speed / d : INFINITY;
  const engine::Vector3 up{0, height, 0};
  float progress = 0.0f;
  while (progress <= 1.0f) {
    engine::Transform* t = _target.Get();
    // A lost target ends the arc where it is; SendPkt_CastSkill then finds no _target and sends
    // nothing.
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
  // From milliseconds to seconds: 1500 becomes 1.5.
  const float fire = static_cast<float>(_skillBasicTableRecord->CAST_FIRE_TIME) * 0.001f;
  // The warning of where it falls, for the fire time.
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld()) {
    DataManager* dm = DataManager::inst();
    const int32_t casterId = _pawn->PawnId();
    const eTeamTags team = dm && dm->IsUserPawn(casterId) ? eTeamTags::BlueTeam : eTeamTags::RedTeam;
    zone->ShowSkillIndicator(casterId, transform(), transform()->position(), _skillLevelTableRecord, fire, team);
  }
  // The cast goes out at the fire time in both branches and the sign moves only the impact. With a
  // fire time of 1.5, a delay of 0.3 shows it at 1.8 and a delay of -0.3 at 1.2, before any
  // scaling.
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
  // The effect stays out until its particles have finished, so that Return does not cut the impact
  // short.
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

// ---- The fan of reverse arcs.

engine::Vector3 FxEntry_Projectile_ParabolaReverse::Direction(int32_t index) {
  // The x and y parts step through a half circle by 30 degrees, from -x over +y to +x. The four
  // slanted entries also lean along +z, which makes them longer than 1 and their arcs wider.
  static const engine::Vector3 kDegree[kDirectionCount] = {
      {-1.0f, 0.0f, 0.0f}, {-0.866f, 0.5f, 0.5f}, {-0.5f, 0.866f, 0.5f}, {0.0f, 1.0f, 0.0f},
      {0.5f, 0.866f, 0.5f}, {0.866f, 0.5f, 0.5f}, {1.0f, 0.0f, 0.0f}};
  // In C++ the remainder keeps the sign of the dividend, hence the shift below: -1 becomes 6,
  // while 8 wraps to 1.
  const int32_t i = index % kDirectionCount;
  return kDegree[i < 0 ? i + kDirectionCount : i];
}

engine::Routine FxEntry_Projectile_ParabolaReverse::OnPlay() {
  StopMain();
  if (!_target) {
    Return();
    co_return;
  }
  _particleList.clear();
  _particleList.emplace_back(this);
  engine::Transform* parent = transform()->parent();
  // The copies are made from the effect's own template (not pooled).
  auto* shape = _projectileAmount > 1
                    ? dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(_fxName))
                    : nullptr;
  // Starts at 1 because the origin flies arc 0 itself; if no shape could be loaded, that is the
  // only arc.
  for (int32_t i = 1; i < _projectileAmount && shape; ++i) {
    engine::GameObject* go = engine::GameObject::Instantiate(shape, parent, true);
    auto* copy = go ? go->GetComponent<FxEntry_Projectile_ParabolaReverse>() : nullptr;
    if (!copy) {
      if (go) engine::Object::Destroy(go);
      continue;
    }
    go->transform()->SetPosition(transform()->position());
    copy->Initialized();
    // A copy gets just what ParabolaReverse reads. It has no caster or skill data, and the cleared
    // _isOrigin makes it destroy itself on landing instead of sending the cast.
    copy->_target = _target;
    copy->_effectPoint = _effectPoint;
    copy->_speed = _speed;
    copy->_heightAdjust = _heightAdjust;
    copy->_isOrigin = false;
    _particleList.emplace_back(copy);
    go->SetActive(true);
    // Started directly, past the copy's own OnPlay, which would make further copies in turn.
    copy->StartRoutine(copy->ParabolaReverse(i));
  }
  if (shape) engine::AssetCatalogue::ReleaseAsset(_fxName);
  co_await ParabolaReverse(0);
}

engine::Routine FxEntry_Projectile_ParabolaReverse::ParabolaReverse(int32_t index) {
  const engine::Vector3 direction = Direction(index);
  PlayMain();
  engine::Transform* target = _target.Get();
  engine::Transform* end = _effectPoint.Get();
  const engine::Vector3 p0 = target ? target->position() : transform()->position();
  const float d = end ? engine::Vector3::Distance(p0, end->position()) : 0.0f;
  // Both inner control points are moved by this vector, so arc 0 bows out along -x and arc 3
  // straight up.
  const engine::Vector3 lift = direction * (d * _heightAdjust);
  // No distance (or no speed) lands at once.
  const float rate = d > 1e-5f && _speed > 0.0f ? _speed / d : INFINITY;
  float progress = 0.0f;
  // Losing either end stops the arc where it is; the code below still runs, so neither the origin
  // nor a copy is left behind.
  while (progress <= 1.0f && _target && _effectPoint) {
    const engine::Vector3 e = _effectPoint->position();
    transform()->SetPosition(CalculBezierCurvePoint(progress, p0, p0 + lift, e + lift, e));
    progress += engine::Time::deltaTime() * rate;
    if (progress > 1.0f) {
      transform()->SetPosition(e);
      break;
    }
    co_await engine::NextFrame{};
  }
  if (_isOrigin) {
    SendPkt_CastSkill();
    Return();
  } else {
    engine::Object::Destroy(gameObject());
  }
}

// ---- Linked flight and casting.

namespace {

// The factory that lent the entry comes first, the zone world's is the fallback; null if there is
// neither.
FxFactory* LinkFactory(FxEntry* entry) {
  if (FxFactory* f = entry->OwnerFactory()) return f;
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  return zone ? zone->fxFactory() : nullptr;
}

}  // namespace

void FxEntry_LinkProjectile::SetTargetPos(const engine::Vector3& pos) {
  _TargetPos = pos;
  const engine::Vector3 look = pos - transform()->position();
  // A point closer than 1e-5 units gives no usable direction, so the old rotation stays.
  if (look.sqrMagnitude() > 1e-10f) transform()->SetRotation(engine::Quaternion::LookRotation(look.normalized()));
}

engine::Routine FxEntry_LinkProjectile::OnPlay() {
  StopParticles();
  PlayParticles();
  PlayOwnSound(true);
  const engine::Vector3 start = transform()->position();
  // No flight time (or no number) lands at once.
  const float flight = ScaledSeconds(_ProjectileTime);
  float elapsed = 0.0f;
  float ratio = 0.0f;
  while (ratio < 1.0f) {
    elapsed += engine::Time::deltaTime();
    ratio = flight > 0.0f ? elapsed / flight : 1.0f;
    transform()->SetPosition(engine::Vector3::Lerp(start, _TargetPos, std::clamp(ratio, 0.0f, 1.0f)));
    // No wait after the last step, so the next effect is requested in the frame of the landing.
    if (ratio < 1.0f) co_await engine::NextFrame{};
  }
  transform()->SetPosition(_TargetPos);
  FxFactory* factory = _NextFxName.empty() ? nullptr : LinkFactory(this);
  if (!factory) {
    Return();
    co_return;
  }
  // Hidden but still rented: a return at this point would let the pool lend it out before the
  // callback below has run.
  gameObject()->SetActive(false);
  engine::Ref<FxEntry_LinkProjectile> self(this);
  const uint32_t generation = RentGeneration();
  const engine::Vector3 at = _TargetPos;
  factory->RentFx(_NextFxName, [self, generation, at](FxEntry* next) {
    FxEntry_LinkProjectile* flight = self.Get();
    // If the flight was taken back or lent again meanwhile, the next effect goes back unplayed and
    // the flight is not returned a second time.
    const bool mine = flight && flight->IsRented() && flight->RentGeneration() == generation;
    if (next) {
      if (mine) {
        next->Initialized();
        next->SetFxSpeed(1.0f);
        next->transform()->SetPosition(at);
        next->Play(true);
      } else {
        next->Return();
      }
    }
    if (mine) flight->Return();
  });
}

bool FxEntry_LinkCasting::IsCasterDead() const {
  CharacterPawn* caster = Caster();
  // A caster that is gone altogether does not count as dead, so the casting plays on without it.
  return caster && caster->IsDead();
}

// More than a query: on true the effect has already been returned, so the routine must leave at
// once, as OnPlay does.
bool FxEntry_LinkCasting::IsPawnDead() {
  if (!IsCasterDead()) return false;
  Return();
  return true;
}

void FxEntry_LinkCasting::LaunchNext(const engine::Vector3& targetPos) {
  FxFactory* factory = LinkFactory(this);
  if (!factory) {
    // Nothing can be handed over without a factory, so this releases the wait at the end of
    // OnPlay.
    _nextHanded = true;
    return;
  }
  engine::Ref<FxEntry_LinkCasting> self(this);
  const uint32_t generation = RentGeneration();
  factory->RentFx(_NextFxName, [self, generation, targetPos](FxEntry* next) {
    FxEntry_LinkCasting* casting = self.Get();
    const bool mine = casting && casting->IsRented() && casting->RentGeneration() == generation;
    // Set ahead of the null check, so that a failed rent also ends OnPlay's wait.
    if (mine) casting->_nextHanded = true;
    if (!next) return;
    // The rent may take some frames, in which the caster can die or this effect can be returned.
    if (!mine || casting->IsCasterDead()) {
      next->Return();
      return;
    }
    next->Initialized();
    if (auto* flight = dynamic_cast<FxEntry_LinkProjectile*>(next)) {
      // The position has to be set before SetTargetPos, which turns the flight from where it
      // stands. Any other kind of effect is placed right at the target point.
      flight->transform()->SetPosition(casting->transform()->position());
      flight->SetTargetPos(targetPos);
    } else {
      next->SetFxSpeed(1.0f);
      next->transform()->SetPosition(targetPos);
    }
    next->Play(true);
  });
}

engine::Routine FxEntry_LinkCasting::OnPlay() {
  StopParticles();
  CharacterPawn* target = TargetPawn();
  if (!target) {
    Return();
    co_return;
  }
  _nextHanded = false;
  PlayOwnSound(true);
  const engine::Vector3 targetPos = target->CachedTransform()->position();
  PlayParticles();
  bool launched = false;
  if (_IsExistCreateTime() && !_NextFxName.empty()) {
    co_await engine::WaitForSeconds{ScaledSeconds(_LinkEffectCreateTime)};
    if (IsPawnDead()) co_return;
    LaunchNext(targetPos);
    launched = true;
  }
  if (_EffectPlayTime != 0.0f) {
    // After an early launch only the remainder is waited: a play time of 3 with a create time of 1
    // leaves 2 seconds.
    const float rest = _EffectPlayTime - _LinkEffectCreateTime;
    if (rest > 0.0f) co_await engine::WaitForSeconds{ScaledSeconds(rest)};
    if (IsPawnDead()) co_return;
  } else {
    // A play time of 0 means as long as the particles run, up to a limit that keeps a looping
    // system from holding the effect forever.
    float waited = 0.0f;
    while (AnyParticlePlaying() && waited < kLongestWaitSeconds) {
      co_await engine::NextFrame{};
      waited += engine::Time::deltaTime();
      if (IsPawnDead()) co_return;
    }
  }
  if (!launched && !_NextFxName.empty()) {
    LaunchNext(targetPos);
    launched = true;
  }
  // The casting has to stay rented until the callback has run, because the callback reads its
  // position and drops the next effect if the rent is over. This wait is bounded as well.
  float waited = 0.0f;
  while (launched && !_nextHanded && waited < kLongestWaitSeconds) {
    co_await engine::NextFrame{};
    waited += engine::Time::deltaTime();
  }
  Return();
}

}  // namespace VORN
