/*
 * Keeps a mixer's groups as a flat list whose hierarchy exists just in their path strings, and its
 * parameters as a map from name to a current and an initial value. The constructor adds "Master"
 * first, which masterGroup relies on when it takes the front of the list. Two free functions
 * convert between linear volume and decibels, with -80 dB as silence.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::string path, AudioMixer* mixer)
    : Object(std::move(name)), path_(std::move(path)), mixer_(mixer) {}

AudioMixer::AudioMixer(std::string name) : Object(std::move(name)) {
  groups_.push_back(std::make_unique<AudioMixerGroup>("Master", "Master", this));
}

AudioMixer::~AudioMixer() = default;

// The parent path is not looked up, just prefixed; an empty one makes a top-level group. The mixer
// owns the group, and its pointer survives later additions because each group has its own
// allocation.
AudioMixerGroup* AudioMixer::AddGroup(std::string name, std::string_view parentPath) {
  std::string path = parentPath.empty() ? name : std::string(parentPath) + "/" + name;
  groups_.push_back(std::make_unique<AudioMixerGroup>(std::move(name), std::move(path), this));
  return groups_.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : groups_) {
    if (g->path().find(subPath) != std::string::npos) out.push_back(g.get());
  }
  return out;
}

AudioMixerGroup* AudioMixer::FindGroupByName(std::string_view name) const {
  for (const auto& g : groups_) {
    const std::string& path = g->path();
    const size_t slash = path.rfind('/');
    const std::string_view last = slash == std::string::npos ? std::string_view(path)
                                                             : std::string_view(path).substr(slash + 1);
    if (last == name) return g.get();
  }
  return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, float value) {
  // Exposing a name again replaces both values, so ClearFloat then returns to the newer one.
  parameters_[std::move(name)] = Parameter{value, value};
}

bool AudioMixer::HasParameter(std::string_view name) const { return parameters_.find(name) != parameters_.end(); }

bool AudioMixer::SetFloat(std::string_view name, float value) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  value = it->second.value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  auto it = parameters_.find(name);
  if (it == parameters_.end()) return false;
  it->second.value = it->second.initial;
  return true;
}

float LinearToDecibel(float linear) {
  // Written as a negation so that NaN also lands on silence.
  if (!(linear > 0.0f)) return -80.0f;
  const float db = 20.0f * std::log10(linear);
  // 0.5 gives about -6 dB; 0.00001 would give -100 and is raised to -80.
  return db < -80.0f ? -80.0f : db;
}

// The floor maps to exactly 0, not the 0.0001 the formula would give.
float DecibelToLinear(float decibel) { return decibel <= -80.0f ? 0.0f : std::pow(10.0f, decibel / 20.0f); }

}  // namespace engine
