/*
 * Flies pooled loot trails in three stages: out to a random scatter point, a one-second hold, then
 * a rush at the target that gains speed with each frame. Setup stores the start position and finds
 * the trail renderers, and OnPlay reads both, so Setup has to run before the play. One variant
 * moves its own transform; the other moves a list of nodes that share one speed and one end
 * condition. Both end with the pickup sound and their own return, also when the target is lost.
 */
#include "pawns/fx/FxEntry_Obtain.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/math/Random.h"
#include "pawns/core/PawnServices.h"
#include "shell/BaseFactory.h"

namespace VORN {

namespace {

constexpr float kArrived = 0.25f;
constexpr float kDegToRad = 0.017453292519943295f;

// The angle runs from +z towards +x, and h is a plain rise, not part of the radius. With r = 1, h
// = 0.5 and 90 degrees the point is start + (1, 0.5, 0).
engine::Vector3 ScatterPoint(const engine::Vector3& start, float r, float h) {
  // A whole number of degrees, 0 to 359.
  const float theta = static_cast<float>(engine::Random::Range(0, 360)) * kDegToRad;
  return start + engine::Vector3(std::sin(theta) * r, h, std::cos(theta) * r);
}

// A flight that never gathers speed never arrives: it counts as arrived.
bool Stalled(float speed, const sObtainFlight& flight) { return !(speed > 0.0f) && !(flight._acceleration > 0.0f); }

// One NaN or infinite component discards the whole vector, since it would carry into the positions
// and distances computed from it.
engine::Vector3 StartOf(std::span<const FxArg> args) {
  const engine::Vector3 start = FxArgAt(args, 0, engine::Vector3::zero());
  if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(start.z)) return engine::Vector3::zero();
  return start;
}

}  // namespace

void FxEntry_Obtain::Setup(std::span<const FxArg> args) {
  _startPos = StartOf(args);
  _trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
}

engine::Routine FxEntry_Obtain::OnPlay() {
  // Emission stays off while the transform jumps to the start, so that the trail draws no streak
  // from where the effect stood before.
  if (auto* trail = _trailRenderer.Get()) trail->SetEmitting(false);
  const float r = engine::Random::Range(_flight._minDistance, _flight._maxDistance);
  const float h = engine::Random::Range(_flight._minHeight, _flight._maxHeight);
  const engine::Vector3 scatter = ScatterPoint(_startPos, r, h);
  transform()->SetPosition(_startPos);
  PlayParticles();
  if (auto* trail = _trailRenderer.Get()) trail->SetEmitting(true);
  // A template without a spreading speed scatters nowhere: it flies from where it starts.
  while (_flight._spreadingSpeed > 0.0f && engine::Vector3::Distance(transform()->position(), scatter) > kArrived) {
    transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), scatter,
                                                          _flight._spreadingSpeed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  co_await engine::WaitForSeconds{1.0f};
  _curSpeed = _flight._startSpeed;
  while (true) {
    // Read anew each frame, so the rush follows a moving target and ends if it is destroyed. The
    // negated comparisons also break on NaN.
    engine::Transform* target = _target.Get();
    if (!target || !(engine::Vector3::Distance(transform()->position(), target->position()) > kArrived) ||
        !(_curSpeed < kSpeedCap) || Stalled(_curSpeed, _flight))
      break;
    // From the default start speed of 1, steps of 0.5 reach the cap of 20 at the 38th; the loop
    // then ends even short of the target, so the cap also bounds the rush's length.
    _curSpeed += _flight._acceleration;
    transform()->SetPosition(
        engine::Vector3::MoveTowards(transform()->position(), target->position(), _curSpeed * engine::Time::deltaTime()));
    co_await engine::NextFrame{};
  }
  PawnServices::Sound().PlaySE("SE_UI_GET_GOODS");
  Return(eFactoryPoolingCountType::DEFAULT);
}

void FxEntry_Obtain_New::Setup(std::span<const FxArg> args) {
  _startPos = StartOf(args);
  // Paths are resolved only while the list is empty: nodes given by SetTemplate or found by an
  // earlier Setup are kept.
  if (_fxTrsfs.empty()) _fxTrsfs = FxNodesAt(transform(), _fxTrsfsPaths);
  _trailRenderers.clear();
  for (const auto& node : _fxTrsfs)
    if (engine::Transform* t = node.Get())
      if (auto* trail = t->gameObject()->GetComponent<engine::TrailRenderer>()) _trailRenderers.emplace_back(trail);
}

engine::Routine FxEntry_Obtain_New::OnPlay() {
  for (const auto& trail : _trailRenderers)
    if (engine::TrailRenderer* t = trail.Get()) t->SetEmitting(false);
  for (const auto& node : _fxTrsfs)
    if (engine::Transform* t = node.Get()) t->SetPosition(_startPos);
  const float r = engine::Random::Range(_flight._minDistance, _flight._maxDistance);
  const float h = engine::Random::Range(_flight._minHeight, _flight._maxHeight);
  // At most a few trails a template: the points live in the routine's frame.
  std::array<engine::Vector3, 16> points{};
  const size_t count = std::min(_fxTrsfs.size(), points.size());
  // Radius and height are shared and only the angle is drawn per trail, so the points lie on one
  // ring.
  for (size_t i = 0; i < count; ++i) points[i] = ScatterPoint(_startPos, r, h);
  PlayParticles();
  for (const auto& trail : _trailRenderers)
    if (engine::TrailRenderer* t = trail.Get()) t->SetEmitting(true);
  float nearest = std::numeric_limits<float>::max();
  // Without a spreading speed, or once every trail is gone, the scatter is over.
  bool anyTrail = _flight._spreadingSpeed > 0.0f;
  while (anyTrail && nearest > kArrived) {
    // Cleared each pass and set again by a live node, so losing all nodes ends the loop although
    // nearest no longer changes.
    anyTrail = false;
    for (size_t i = 0; i < count; ++i)
      if (engine::Transform* t = _fxTrsfs[i].Get()) {
        anyTrail = true;
        t->SetPosition(engine::Vector3::MoveTowards(t->position(), points[i],
                                                    _flight._spreadingSpeed * engine::Time::deltaTime()));
        // The smallest distance of any trail so far: the first to arrive ends the scatter for all.
        nearest = std::min(nearest, engine::Vector3::Distance(t->position(), points[i]));
      }
    co_await engine::NextFrame{};
  }
  co_await engine::WaitForSeconds{1.0f};
  _curSpeed = _flight._startSpeed;
  // Reset because the scatter can leave it at or below kArrived, which would skip the rush.
  nearest = std::numeric_limits<float>::max();
  while (nearest > kArrived && _curSpeed < kSpeedCap) {
    engine::Transform* target = _target.Get();
    if (!target || count == 0 || Stalled(_curSpeed, _flight)) break;
    _curSpeed += _flight._acceleration;
    for (size_t i = 0; i < count; ++i)
      if (engine::Transform* t = _fxTrsfs[i].Get()) {
        t->SetPosition(
            engine::Vector3::MoveTowards(t->position(), target->position(), _curSpeed * engine::Time::deltaTime()));
        nearest = std::min(nearest, engine::Vector3::Distance(t->position(), target->position()));
      }
    co_await engine::NextFrame{};
  }
  PawnServices::Sound().PlaySE("SE_UI_GET_GOODS");
  Return(eFactoryPoolingCountType::VERY_HIGH);
}

}  // namespace VORN
