#pragma once
// An audio mixer, silent: named groups (paths from the master group down,
// "Master/BGM") and exposed float parameters, in decibels for volumes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class AudioMixer;

class AudioMixerGroup final : public Object {
  VORN_ENGINE_TYPE(AudioMixerGroup, Object)

 public:
  AudioMixerGroup(std::string name, std::string path, AudioMixer* mixer);
  // "Master/BGM".
  const std::string& path() const { return path_; }
  AudioMixer* audioMixer() const { return mixer_; }

 private:
  std::string path_;
  AudioMixer* mixer_;
};

class AudioMixer final : public Object {
  VORN_ENGINE_TYPE(AudioMixer, Object)

 public:
  // A mixer with its "Master" group.
  explicit AudioMixer(std::string name);
  ~AudioMixer() override;

  // A group under `parentPath` ("Master" by default); returns it.
  AudioMixerGroup* AddGroup(std::string name, std::string_view parentPath = "Master");
  // Groups whose path contains `subPath`, in the order they were added.
  std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
  // The first group whose path ends in the segment `name` ("SE" is never
  // "BattleSE"); none when no group has that name.
  AudioMixerGroup* FindGroupByName(std::string_view name) const;
  AudioMixerGroup* masterGroup() const { return groups_.front().get(); }

  // Makes a parameter settable, with its value.
  void ExposeParameter(std::string name, float value);
  bool HasParameter(std::string_view name) const;
  // False (and no change) for a parameter that is not exposed.
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& value) const;
  // Back to the value it was exposed with.
  bool ClearFloat(std::string_view name);

 private:
  struct Parameter {
    float initial;
    float value;
  };
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Parameter, std::less<>> parameters_;
};

// 20 log10(linear); 0 or less gives -80 dB (silence).
float LinearToDecibel(float linear);
float DecibelToLinear(float decibel);

}  // namespace engine
