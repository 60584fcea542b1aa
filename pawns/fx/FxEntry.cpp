/*
 * Runs the life of one pooled effect: Initialized gathers its particle systems and animators, Play
 * applies quality and starts the kind's routine, and Return ends it and hands it to the owning
 * factory. Particle limits and speeds are scaled from saved defaults, so repeated use does not
 * compound them. Initialized has to come first, because speed changes are ignored until the parts
 * are collected. The two Throw routines move the effect frame by frame and end by themselves.
 */
#include "pawns/fx/FxEntry.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/MyDebug.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/fx/FxFactory.h"
#include "shell/BaseFactory.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"

namespace VORN {

FxEntry::FxEntry() = default;
FxEntry::~FxEntry() = default;

void FxEntry::SetQualities(float low, float normal, float high, float best) {
  _lowQuality = low;
  _normalQuality = normal;
  _highQuality = high;
  _bestQuality = best;
}

// An empty path means that no node was asked for and gives null quietly; a path that finds nothing
// is logged.
engine::Transform* FxNodeAt(engine::Transform* root, std::string_view path) {
  if (!root || path.empty()) return nullptr;
  engine::Transform* found = root->Find(path);
  if (!found) MyDebug::LogError("Effect " + root->gameObject()->name() + ": no node " + std::string(path));
  return found;
}

// Nodes that aren't found are left out, so positions in the result may not match positions in the
// text. Spaces are not trimmed and count as part of a path.
std::vector<engine::Ref<engine::Transform>> FxNodesAt(engine::Transform* root, std::string_view paths) {
  std::vector<engine::Ref<engine::Transform>> nodes;
  while (!paths.empty()) {
    const size_t at = paths.find(';');
    if (engine::Transform* node = FxNodeAt(root, paths.substr(0, at))) nodes.emplace_back(node);
    paths = at == std::string_view::npos ? std::string_view() : paths.substr(at + 1);
  }
  return nodes;
}

void FxEntry::Initialized() {
  engine::GameObject* go = gameObject();
  if (!go) return;
  if (!_fx && !_fxPath.empty())
    if (engine::Transform* node = FxNodeAt(transform(), _fxPath)) _fx = node->gameObject()->GetComponent<engine::ParticleSystem>();
  // Falls back to the effect's own object when the path is empty, finds no node or leads to one
  // without a particle system.
  if (!_fx) _fx = go->GetComponent<engine::ParticleSystem>();
  // A flag, not a test for empty lists, so an effect with no particles isn't searched again.
  if (!_collected) {
    _collected = true;
    for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) _fxs.emplace_back(ps);
    for (auto* a : go->GetComponentsInChildren<engine::Animator>(true)) _animators.emplace_back(a);
  }
  // Has to be read before SetEffectQuality changes the systems. A lost system still gets an entry,
  // which keeps the indexes in step with _fxs.
  if (_fxDefaultDatas.empty()) {
    _fxDefaultDatas.reserve(_fxs.size());
    for (const auto& ref : _fxs) {
      engine::ParticleSystem* ps = ref.Get();
      _fxDefaultDatas.push_back(ps ? sParticleDefaultData{static_cast<float>(ps->maxParticles()),
                                                          ps->emission().rateOverTime.constantMax}
                                   : sParticleDefaultData{});
    }
  }
}

void FxEntry::OnRemoveFx(bool /*isOwnerDisappear*/) {
  StopAllRoutines();
  Return();
}

float FxEntry::QualityOf(int32_t graphicEffectSetting) const {
  switch (graphicEffectSetting) {
    case 1: return _lowQuality;
    case 2: return _normalQuality;
    case 4: return _highQuality;
    default: return _bestQuality;
  }
}

// Scales from the saved defaults, not the current values: a limit of 50 at 0.5 gives 25 however
// often it is applied, and 5 gives 2, since 2.5 rounds to even.
void FxEntry::SetEffectQuality(float q) {
  for (size_t i = 0; i < _fxs.size() && i < _fxDefaultDatas.size(); ++i) {
    const sParticleDefaultData& d = _fxDefaultDatas[i];
    engine::ParticleSystem* ps = _fxs[i].Get();
    if (!ps || (d._maxParticle == 0.0f && d._rateOverMaxConstantTime == 0.0f)) continue;
    // The default rounding mode: to nearest, halves to even.
    const float count = std::nearbyint(d._maxParticle * q);
    // As a float, 2147483647 becomes 2147483648, so the strict comparison keeps the cast within
    // int at the upper end.
    ps->SetMaxParticles(std::isfinite(count) && count < 2147483647.0f ? static_cast<int>(count) : 0);
    const float rate = d._rateOverMaxConstantTime * q;
    ps->emission().rateOverTime.constantMax = std::isfinite(rate) ? rate : 0.0f;
  }
}

void FxEntry::SetFxSpeed(float speed) {
  if (!_collected) return;
  DataManager* dm = DataManager::inst();
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (dm && dm->IsCurArenaWorld() && zone) speed *= zone->ArenaPlaySpeed();
  // Zero passes and freezes the effect; a negative or non-finite speed plays at normal rate.
  if (!std::isfinite(speed) || speed < 0.0f) speed = 1.0f;
  // Restores the template speeds before they are saved again. Without this, setting speed 2 twice
  // would save 2 as the default and play at 4.
  ResetFxSpeed();
  _fxPlaySpeed = speed;
  _defaultSimulationSpeed.resize(_fxs.size());
  for (size_t i = 0; i < _fxs.size(); ++i) {
    engine::ParticleSystem* ps = _fxs[i].Get();
    if (!ps) continue;
    _defaultSimulationSpeed[i] = ps->simulationSpeed();
    ps->SetSimulationSpeed(_defaultSimulationSpeed[i] * speed);
  }
  for (const auto& a : _animators)
    if (engine::Animator* animator = a.Get()) animator->SetSpeed(speed);
}

// Converts a duration to the play speed: 3 seconds at speed 1.5 last 2. At speed 0 the time stays
// unscaled, and negative or non-finite results become 0.
float FxEntry::ScaledSeconds(float seconds) const {
  const float s = _fxPlaySpeed > 0.0f ? seconds / _fxPlaySpeed : seconds;
  return std::isfinite(s) && s > 0.0f ? s : 0.0f;
}

void FxEntry::ResetFxSpeed() {
  for (size_t i = 0; i < _fxs.size() && i < _defaultSimulationSpeed.size(); ++i)
    if (engine::ParticleSystem* ps = _fxs[i].Get()) ps->SetSimulationSpeed(_defaultSimulationSpeed[i]);
  // Emptied so that a second reset can't write old speeds over newer ones.
  _defaultSimulationSpeed.clear();
  for (const auto& a : _animators)
    if (engine::Animator* animator = a.Get()) animator->SetSpeed(1.0f);
}

void FxEntry::SetFxTime(float time) {
  engine::ParticleSystem* fx = _fx.Get();
  if (!fx) return;
  StopAllRoutines();
  gameObject()->SetActive(true);
  fx->Simulate(time, true, true);
}

void FxEntry::Play(bool isStop) {
  gameObject()->SetActive(true);
  DataManager* dm = DataManager::inst();
  // Read at each Play, so a changed option shows the next time the effect is used. Without a
  // DataManager, 8 falls through to the best quality.
  SetEffectQuality(QualityOf(dm ? dm->OptionData().GetOptionGraphicEffectSetting() : 8));
  if (_fx && isStop) StopParticles();
  StartRoutine(OnPlay());
}

void FxEntry::Resume() {
  if (_fx) PlayParticles();
}

void FxEntry::PlayParticles() {
  if (!_collected) {
    if (engine::ParticleSystem* fx = _fx.Get()) fx->Play(true);
    return;
  }
  if (engine::ParticleSystem* fx = _fx.Get()) fx->Play(false);
  // _fx may also be in the list, so it is skipped here to avoid starting it twice.
  for (const auto& ref : _fxs)
    if (engine::ParticleSystem* ps = ref.Get(); ps && ps != _fx.Get()) ps->Play(false);
}

bool FxEntry::AnyParticlePlaying() const {
  for (const auto& ref : _fxs)
    if (engine::ParticleSystem* ps = ref.Get(); ps && ps->isPlaying()) return true;
  return false;
}

void FxEntry::PlayOwnSound(bool is3D) {
  if (_soundName.empty()) return;
  if (is3D)
    PawnServices::Sound().Play3DSound(transform(), _soundName);
  else
    PawnServices::Sound().PlaySE_Battle(transform(), _soundName);
}

void FxEntry::StopParticles() {
  if (!_collected) {
    if (engine::ParticleSystem* fx = _fx.Get()) fx->Stop(true);
    return;
  }
  if (engine::ParticleSystem* fx = _fx.Get()) fx->Stop(false);
  for (const auto& ref : _fxs)
    if (engine::ParticleSystem* ps = ref.Get(); ps && ps != _fx.Get()) ps->Stop(false);
}

void FxEntry::Return() { Return(eFactoryPoolingCountType::DEFAULT); }

void FxEntry::Return(eFactoryPoolingCountType poolingCountType) {
  if (IsDestroyed() || !gameObject() || gameObject()->IsDestroyed()) {
    MyDebug::Log("FXEntry Is Null", "#FF00FFFF");
    return;
  }
  // Returned already (or never rented): ends and pools once.
  if (_returned) return;
  // Set before the callback runs, so a callback that calls Return again stops at the check above.
  _returned = true;
  StopAllRoutines();
  _bindingPawnId = 0;
  _interactionIndex = 0;
  // Moved to a local first, so the callback may safely replace or clear the member while it runs.
  // It is called while the object is still active and not yet back in the factory.
  if (auto callback = std::move(_endCallback)) {
    _endCallback = nullptr;
    callback();
  }
  ResetFxSpeed();
  gameObject()->SetActive(false);
  // Comes last, when the state is reset, because the factory may reuse the effect from here on.
  if (FxFactory* owner = _ownerFactory.Get()) owner->ReturnFx(this, poolingCountType);
}

void FxEntry::OnDisable() { FxControl::OnDisable(); }

void FxEntry::OnDestroy() {
  if (FxFactory* owner = _ownerFactory.Get()) owner->Forget(this);
  // Destruction drops the end callback without calling it.
  _endCallback = nullptr;
  _fxDefaultDatas.clear();
  FxControl::OnDestroy();
}

// Follows a moving target until it is within 0.5, lost or dead, or 1.5 seconds have passed. The
// Refs are needed because either object may be destroyed between frames.
engine::Routine FxEntry::ThrowProjectile(CharacterPawn* targetPawn, engine::Transform* target, int32_t targetPawnId,
                                         float speed) {
  if (!targetPawn || !target) co_return;
  engine::Ref<CharacterPawn> pawnRef(targetPawn);
  engine::Ref<engine::Transform> targetRef(target);
  engine::Ref<engine::Transform> self(transform());
  float elapsed = 0.0f;
  while (true) {
    CharacterPawn* p = pawnRef.Get();
    engine::Transform* t = targetRef.Get();
    engine::Transform* me = self.Get();
    // The id check catches a pawn object that now stands for another pawn.
    if (!p || p->IsDead() || p->PawnId() != targetPawnId || !t || !me) co_return;
    const engine::Vector3 to = t->position() - me->position();
    const float distance = to.magnitude();
    if (distance <= 0.5f) co_return;
    const engine::Vector3 step = to / distance * (speed * engine::Time::deltaTime());
    // A step longer than the gap lands on the target; the next frame then measures 0 and ends.
    me->SetPosition(step.magnitude() > distance ? t->position() : me->position() + step);
    const engine::Vector3 facing = t->position() - me->position();
    // After such a landing there is no direction left to face, so the rotation is kept.
    if (facing.sqrMagnitude() > 1e-10f) me->SetRotation(engine::Quaternion::LookRotation(facing));
    elapsed += engine::Time::deltaTime();
    if (elapsed > 1.5f) co_return;
    co_await engine::NextFrame{};
  }
}

// Flies straight until the end point is no longer ahead, which may be up to one step past it. nor
// should have unit length for speed and distance to be in world units.
engine::Routine FxEntry::ThrowPenetrating(engine::Vector3 nor, float speed, float distance) {
  engine::Ref<engine::Transform> self(transform());
  const engine::Vector3 end = transform()->position() + nor * distance;
  while (engine::Transform* me = self.Get()) {
    const engine::Vector3 to = end - me->position();
    const float length = to.magnitude();
    const engine::Vector3 dir = length > 1e-5f ? to / length : engine::Vector3::zero();
    // Written as a negated comparison so that NaN ends the flight too.
    if (!(engine::Vector3::Dot(dir, nor) > 0.0f)) co_return;
    me->SetPosition(me->position() + nor * (speed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
}

// Cubic curve for t from 0 to 1: 0 gives p0, 1 gives p3, and 0.5 weighs the points 0.125, 0.375,
// 0.375 and 0.125.
engine::Vector3 FxEntry::CalculBezierCurvePoint(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                const engine::Vector3& p2, const engine::Vector3& p3) {
  const float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

}  // namespace VORN
