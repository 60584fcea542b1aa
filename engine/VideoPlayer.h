#pragma once
// The video player, headless: a clip by asset key with a scripted length.
// Preparing takes `prepareFrames` frames; playing advances by the scaled
// frame time and raises loopPointReached at the clip's end (then stops
// unless it loops). Nothing is decoded or drawn.
#include <string>

#include "engine/Behaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class VideoPlayer final : public Behaviour {
  VORN_ENGINE_TYPE(VideoPlayer, Behaviour)

 public:
  std::string clip;          // the clip's asset key
  float length = 0.0f;       // seconds
  int prepareFrames = 1;
  bool isLooping = false;
  UIEvent<VideoPlayer*> loopPointReached;
  UIEvent<VideoPlayer*> prepareCompleted;

  void Prepare();
  bool isPrepared() const { return prepared_; }
  // Starts at once when prepared, else once prepared.
  void Play();
  // Stops and forgets the preparation and the position.
  void Stop();
  bool isPlaying() const { return playing_; }
  double time() const { return time_; }
  // The render texture it drew into is given back.
  void ReleaseTargetTexture() { hasTargetTexture_ = false; }
  bool hasTargetTexture() const { return hasTargetTexture_; }

 protected:
  void Update() override;

 private:
  bool preparing_ = false;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool hasTargetTexture_ = true;
  int prepareLeft_ = 0;
  double time_ = 0.0;
};

}  // namespace engine
