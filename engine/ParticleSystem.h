#pragma once
// Particle effects as state: whether an effect plays, and the renderer's
// drawing order. Nothing is simulated or drawn headless.
#include <string>

#include "engine/Behaviour.h"

namespace engine {

class ParticleSystem final : public Component {
  VORN_ENGINE_TYPE(ParticleSystem, Component)

 public:
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_; }
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds; }

  void Play() { playing_ = true, paused_ = false; }
  void Pause() {
    if (playing_) paused_ = true;
  }
  void Stop() { playing_ = false, paused_ = false; }
  void Clear() {}

 private:
  bool playing_ = false;
  bool paused_ = false;
  bool loop_ = true;
  float duration_ = 5.0f;
};

class ParticleSystemRenderer final : public Behaviour {
  VORN_ENGINE_TYPE(ParticleSystemRenderer, Behaviour)

 public:
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }

 private:
  int sortingOrder_ = 0;
  std::string sortingLayerName_ = "Default";
};

}  // namespace engine
