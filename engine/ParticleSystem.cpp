#include "engine/ParticleSystem.h"

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/AnimationPump.h"
#include "engine/internal/StepList.h"

namespace engine {

namespace {

// A bit for each system played and not yet over.
struct ParticleRegistry {
  detail::StepList<ParticleSystem> systems;
};

ParticleRegistry& Particles() {
  static ParticleRegistry* r = new ParticleRegistry();
  return *r;
}

bool Usable(float v) { return std::isfinite(v) && v >= 0.0f; }

}  // namespace

ParticleSystem::ParticleSystem() {
  registryIndex_ = Particles().systems.Add(this);
  detail::EnsureAnimationPump();
}

ParticleSystem::~ParticleSystem() {
  auto& list = Particles().systems;
  if (list.Holds(this, registryIndex_)) list.Remove(registryIndex_);
}

void ParticleSystem::SetAlive(bool alive) {
  alive_ = alive;
  auto& list = Particles().systems;
  if (list.Holds(this, registryIndex_)) list.Set(registryIndex_, alive);
}

void ParticleSystem::SetDuration(float seconds) {
  if (Usable(seconds)) duration_ = seconds;
}
void ParticleSystem::SetStartLifetime(float seconds) {
  if (Usable(seconds)) startLifetime_ = seconds;
}
void ParticleSystem::SetSimulationSpeed(float speed) {
  if (Usable(speed)) simulationSpeed_ = speed;
}

bool ParticleSystem::isPlaying() const { return alive_ && !paused_; }

bool ParticleSystem::isEmitting() const {
  return alive_ && !paused_ && !stopping_ && (loop_ || fresh_ || elapsed_ < duration_);
}

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren || !gameObject()) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.alive_ && p.paused_) {
      p.paused_ = false;
      return;
    }
    if (p.alive_ && !p.stopping_) return;
    p.SetAlive(true);
    p.paused_ = false;
    p.stopping_ = false;
    p.fresh_ = true;
    p.elapsed_ = 0.0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.alive_) p.paused_ = true;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (!p.alive_ || p.stopping_) return;
    p.stopping_ = true;
    p.paused_ = false;
    // The particles out live at most a lifetime, and no longer than the
    // cycle would have let them.
    double left = p.startLifetime_;
    if (!p.loop_) {
      const double natural = static_cast<double>(p.duration_) + p.startLifetime_ - p.elapsed_;
      if (natural < left) left = natural;
    }
    p.remaining_ = left > 0.0 ? left : 0.0;
    if (p.remaining_ <= 0.0 && !p.fresh_) p.SetAlive(false);
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.stopping_) p.SetAlive(false);
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [&](ParticleSystem& p) {
    if (restart || !p.alive_) {
      p.SetAlive(true);
      p.stopping_ = false;
      p.elapsed_ = 0.0;
    }
    p.paused_ = false;
    p.fresh_ = false;
    if (std::isfinite(t) && t > 0.0f) p.Advance(t);
    if (p.alive_) p.paused_ = true;
  });
}

void ParticleSystem::Advance(double seconds) {
  if (!alive_ || paused_) return;
  fresh_ = false;
  if (!(seconds > 0.0)) seconds = 0.0;
  if (stopping_) {
    remaining_ -= seconds;
    if (remaining_ <= 0.0) SetAlive(false);
    return;
  }
  elapsed_ += seconds;
  const double cycle = duration_;
  if (loop_) {
    // Round the cycle; a cycle of 0 loops in place.
    if (cycle > 0.0 && elapsed_ >= cycle) elapsed_ = std::fmod(elapsed_, cycle);
    return;
  }
  if (elapsed_ >= cycle + static_cast<double>(startLifetime_)) SetAlive(false);
}

void ParticleSystem::StepAll() {
  ParticleRegistry& r = Particles();
  r.systems.Compact([](ParticleSystem* p, size_t place) { p->registryIndex_ = place; });
  const float dt = Time::deltaTime();
  if (!std::isfinite(dt) || dt < 0.0f) return;
  r.systems.Walk([dt](ParticleSystem* p) {
    if (!p->alive_ || p->IsDestroyed()) return;
    GameObject* go = p->gameObject();
    if (go && !go->activeInHierarchy()) {
      // A deactivated effect is over, as its particles are gone.
      p->SetAlive(false);
      p->paused_ = p->stopping_ = false;
      return;
    }
    p->Advance(static_cast<double>(dt) * p->simulationSpeed_);
  });
}

namespace detail {
size_t ParticlesStepped() { return Particles().systems.Stepped(); }
void ForEachParticleSystemStepped(const std::function<void(const Component*)>& visit) {
  Particles().systems.ForEachSet(visit);
}
}  // namespace detail

}  // namespace engine
