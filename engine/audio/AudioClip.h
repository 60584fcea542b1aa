#pragma once
// A sound asset, silent: a name and a length. Clips are registered in the
// asset catalogue by key (AudioClip::Register) and loaded like any asset.
#include <string>

#include "engine/Object.h"

namespace engine {

class AudioClip final : public Object {
  VORN_ENGINE_TYPE(AudioClip, Object)

 public:
  AudioClip(std::string name, float lengthSeconds, int frequency = 44100, int channels = 2);
  float length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int samples() const;

  // Lists a clip of that length under `key` in the asset catalogue; the
  // clip's name is the key's last path segment without extension.
  static void Register(std::string key, float lengthSeconds);

 private:
  float length_;
  int frequency_;
  int channels_;
};

}  // namespace engine
