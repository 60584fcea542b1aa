#include "engine/ParticleSystem.h"

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Time.h"
#include "engine/animation/AnimationPump.h"
#include "engine/internal/ObjectAccess.h"
#include "engine/internal/StepList.h"

namespace engine {

// What the frame's step reads, in one place a system: the step touches no
// system object and, of its scene object, the active flag only.
struct ParticleSystem::State {
  Ref<ParticleSystem> self;      // never set once the system is gone
  GameObject* object = nullptr;  // taken when played: a component keeps its object
  double elapsed = 0.0;          // seconds into the current cycle
  double remaining = 0.0;        // after Stop: how long the last particles live
  float duration = 5.0f;
  float startLifetime = 5.0f;
  float simulationSpeed = 1.0f;
  bool alive = false;  // played and not yet over
  bool paused = false;
  bool stopping = false;  // Stop called: no emission, particles living out
  bool fresh = false;     // played since the last advance
  bool loop = true;
};

namespace {

using ParticleState = ParticleSystem::State;

// A bit for each system played and not yet over; each system's state at its
// place.
struct ParticleRegistry {
  detail::StepList<ParticleSystem> systems;
  std::vector<ParticleState> states;
};

ParticleRegistry& Particles() {
  static ParticleRegistry* r = new ParticleRegistry();
  return *r;
}

constexpr size_t kFetchAhead = 12;

bool Usable(float v) { return std::isfinite(v) && v >= 0.0f; }

// Advances a live, unpaused system's state; false when that ends it.
bool AdvanceState(ParticleState& s, double seconds) {
  s.fresh = false;
  if (!(seconds > 0.0)) seconds = 0.0;
  if (s.stopping) {
    s.remaining -= seconds;
    // Written as the negated end test so a NaN keeps the system alive, as it always has.
    return !(s.remaining <= 0.0);
  }
  s.elapsed += seconds;
  const double cycle = s.duration;
  if (s.loop) {
    // Round the cycle; a cycle of 0 loops in place.
    if (cycle > 0.0 && s.elapsed >= cycle) s.elapsed = std::fmod(s.elapsed, cycle);
    return true;
  }
  return !(s.elapsed >= cycle + static_cast<double>(s.startLifetime));
}

}  // namespace

ParticleSystem::ParticleSystem() {
  ParticleRegistry& r = Particles();
  registryIndex_ = r.systems.Add(this);
  r.states.emplace_back().self = this;
  detail::EnsureAnimationPump();
}

ParticleSystem::~ParticleSystem() {
  ParticleRegistry& r = Particles();
  if (!r.systems.Holds(this, registryIndex_)) return;
  r.systems.Remove(registryIndex_);
  r.states[registryIndex_].self.Reset();
}

ParticleSystem::State& ParticleSystem::state() const { return Particles().states[registryIndex_]; }

void ParticleSystem::SetAlive(bool alive) {
  ParticleRegistry& r = Particles();
  State& s = r.states[registryIndex_];
  s.alive = alive;
  if (alive) s.object = gameObject();
  r.systems.Set(registryIndex_, alive);
}

bool ParticleSystem::isPaused() const { return state().paused; }
bool ParticleSystem::isStopped() const { return !state().alive; }
float ParticleSystem::time() const { return static_cast<float>(state().elapsed); }
bool ParticleSystem::loop() const { return state().loop; }
void ParticleSystem::SetLoop(bool loop) { state().loop = loop; }
float ParticleSystem::duration() const { return state().duration; }
float ParticleSystem::startLifetime() const { return state().startLifetime; }
float ParticleSystem::simulationSpeed() const { return state().simulationSpeed; }

void ParticleSystem::SetDuration(float seconds) {
  if (Usable(seconds)) state().duration = seconds;
}
void ParticleSystem::SetStartLifetime(float seconds) {
  if (Usable(seconds)) state().startLifetime = seconds;
}
void ParticleSystem::SetSimulationSpeed(float speed) {
  if (Usable(speed)) state().simulationSpeed = speed;
}

bool ParticleSystem::isPlaying() const {
  const State& s = state();
  return s.alive && !s.paused;
}

bool ParticleSystem::isEmitting() const {
  const State& s = state();
  return s.alive && !s.paused && !s.stopping && (s.loop || s.fresh || s.elapsed < s.duration);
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
    State& s = p.state();
    if (s.alive && s.paused) {
      s.paused = false;
      return;
    }
    if (s.alive && !s.stopping) return;
    p.SetAlive(true);
    s.paused = false;
    s.stopping = false;
    s.fresh = true;
    s.elapsed = 0.0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    State& s = p.state();
    if (s.alive) s.paused = true;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    State& s = p.state();
    if (!s.alive || s.stopping) return;
    s.stopping = true;
    s.paused = false;
    // The particles out live at most a lifetime, and no longer than the
    // cycle would have let them.
    double left = s.startLifetime;
    if (!s.loop) {
      const double natural = static_cast<double>(s.duration) + s.startLifetime - s.elapsed;
      if (natural < left) left = natural;
    }
    s.remaining = left > 0.0 ? left : 0.0;
    if (s.remaining <= 0.0 && !s.fresh) p.SetAlive(false);
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& p) {
    if (p.state().stopping) p.SetAlive(false);
  });
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  ForEach(withChildren, [&](ParticleSystem& p) {
    State& s = p.state();
    if (restart || !s.alive) {
      p.SetAlive(true);
      s.stopping = false;
      s.elapsed = 0.0;
    }
    s.paused = false;
    s.fresh = false;
    if (std::isfinite(t) && t > 0.0f) p.Advance(t);
    if (s.alive) s.paused = true;
  });
}

void ParticleSystem::OnDestroyRequested() {
  Component::OnDestroyRequested();
  if (Particles().systems.Holds(this, registryIndex_)) SetAlive(false);
}

void ParticleSystem::Advance(double seconds) {
  State& s = state();
  if (!s.alive || s.paused) return;
  if (!AdvanceState(s, seconds)) SetAlive(false);
}

void ParticleSystem::StepAll() {
  ParticleRegistry& r = Particles();
  size_t from = 0;
  r.systems.Compact([&r, &from](ParticleSystem* p, size_t place) {
    while (r.states[from].self.IsNullReference()) ++from;
    if (from != place) r.states[place] = r.states[from];
    ++from;
    p->registryIndex_ = place;
  });
  r.states.resize(r.systems.Size());
  const float dt = Time::deltaTime();
  if (!std::isfinite(dt) || dt < 0.0f) return;
  r.systems.WalkPlaces([&r, dt](size_t place, size_t count) {
    // What a system's test reads lies apart from the states (its life's
    // generation, its scene object's active flag): asked for well ahead, as
    // a step is too short to cover a miss.
    if (place + kFetchAhead < count) {
      const State& next = r.states[place + kFetchAhead];
      if (next.alive) {
        if (next.object) __builtin_prefetch(&GameObjectAccess::ActiveInHierarchy(next.object));
      }
    }
    State& s = r.states[place];
    if (!s.alive) return;
    // A destroyed scene object is inactive from the start of its destruction,
    // and a system destroyed alone leaves the walk then: the life's
    // generation, a line a system apart from the states, need not be read.
    if (!s.object && !s.self.IsAlive()) return;
    if (s.object && !s.object->activeInHierarchy()) {
      // A deactivated effect is over, as its particles are gone.
      s.alive = s.paused = s.stopping = false;
      r.systems.Set(place, false);
      return;
    }
    if (!s.paused && !AdvanceState(s, static_cast<double>(dt) * s.simulationSpeed)) {
      s.alive = false;
      r.systems.Set(place, false);
    }
  });
}

namespace detail {
size_t ParticlesStepped() { return Particles().systems.Stepped(); }
void ForEachParticleSystemStepped(const std::function<void(const Component*)>& visit) {
  Particles().systems.ForEachSet(visit);
}
}  // namespace detail

}  // namespace engine
