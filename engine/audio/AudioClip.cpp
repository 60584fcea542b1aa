/*
 * Clips carry no audio data: a clip is built from a length and a format, and registering a key
 * stores a factory that makes a new one per call.
 */
#include "engine/audio/AudioClip.h"

#include <memory>

#include "engine/AssetCatalogue.h"

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, int frequency, int channels)
    : Object(std::move(name)),
      length_(lengthSeconds > 0.0f ? lengthSeconds : 0.0f),
      frequency_(frequency),
      channels_(channels) {}

int AudioClip::samples() const { return static_cast<int>(length_ * static_cast<float>(frequency_)); }

void AudioClip::Register(std::string key, float lengthSeconds) {
  std::string name = key;
  if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  // Cuts at the last dot, so "BGM/title.v2.ogg" gives "title.v2"; a leading dot is kept.
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  AssetCatalogue::RegisterAsset(std::move(key), [name, lengthSeconds]() -> std::unique_ptr<Object> {
    return std::make_unique<AudioClip>(name, lengthSeconds);
  });
}

}  // namespace engine
