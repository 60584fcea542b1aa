#pragma once
// Particle effects, headless: no particle is simulated or drawn, but the
// timing is, so that code waiting for an effect to end waits as long as a
// drawing engine would make it.
//
// Every system is advanced once a frame in the Animation phase (after the
// animators) by the scaled frame time x simulationSpeed. A looping system
// plays until stopped, going round its duration; a system that does not
// loop plays for duration + startLifetime (the last particles live out their
// life) from the start of its cycle. After Stop it plays on until the
// particles already out have lived (at most startLifetime). Right after Play
// a system counts as playing until its first advance, so one of duration
// and lifetime 0 is playing when started and no longer at the next step.
// Paused systems keep their time and do not count as playing; a system on
// an inactive object is over at the next step.
#include <string>

#include "engine/Behaviour.h"
#include "engine/Renderer.h"
#include "engine/math/Color.h"

namespace engine {

class ParticleSystem final : public Component {
  VORN_ENGINE_TYPE(ParticleSystem, Component)

 public:
  struct MinMaxCurve {
    float constantMin = 0.0f;
    float constantMax = 0.0f;
  };
  struct EmissionModule {
    MinMaxCurve rateOverTime{10.0f, 10.0f};
  };

  ParticleSystem();
  ~ParticleSystem() override;

  // Advances every system (the Animation phase's pump runs it).
  static void StepAll();

  bool isPlaying() const;
  bool isPaused() const;
  bool isStopped() const;
  // Emitting: played, not paused, not stopped and within its cycles.
  bool isEmitting() const;
  // Seconds into the current cycle.
  float time() const;

  bool loop() const;
  // Turning looping off lets the cycle in progress run out.
  void SetLoop(bool loop);
  float duration() const;
  // Non-finite and negative values are refused (the value stays).
  void SetDuration(float seconds);
  // The longest life of a particle.
  float startLifetime() const;
  void SetStartLifetime(float seconds);
  float simulationSpeed() const;
  void SetSimulationSpeed(float speed);
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count) { maxParticles_ = count < 0 ? 0 : count; }
  // The colour new particles start with (effects tinted by code).
  const Color& startColor() const { return startColor_; }
  void SetStartColor(const Color& color) { startColor_ = color; }
  EmissionModule& emission() { return emission_; }
  const EmissionModule& emission() const { return emission_; }

  // With children: also every particle system on the objects below.
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true);
  // Removes the particles out: a stopped system ends at once.
  void Clear(bool withChildren = true);
  // Advances by `t` seconds at once (from the start with `restart`) and
  // leaves the system paused there; Play goes on from it.
  void Simulate(float t, bool withChildren = true, bool restart = true);

  // Advances this system alone by `seconds` of its own time.
  void Advance(double seconds);

  // The timing, kept beside the frame's list of systems (engine-internal).
  struct State;

 protected:
  void OnDestroyRequested() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F&& f);
  State& state() const;
  // Every change of alive goes through here: the frame steps the live ones only.
  void SetAlive(bool alive);

  int maxParticles_ = 1000;
  EmissionModule emission_;
  Color startColor_{1.0f, 1.0f, 1.0f, 1.0f};
  size_t registryIndex_ = 0;
};

class ParticleSystemRenderer final : public Renderer {
  VORN_ENGINE_TYPE(ParticleSystemRenderer, Renderer)

 public:
  bool isParticleRenderer() const override { return true; }
};

}  // namespace engine
