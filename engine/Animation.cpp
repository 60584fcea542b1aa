#include "engine/Animation.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"

namespace engine {

void Animation::AddClip(AnimationClip clip) {
  for (AnimationState& s : states_) {
    if (s.clip.name == clip.name) {
      s.clip = std::move(clip);
      return;
    }
  }
  states_.push_back(AnimationState{std::move(clip)});
}

AnimationState* Animation::state(std::string_view name) {
  for (AnimationState& s : states_)
    if (s.clip.name == name) return &s;
  return nullptr;
}

AnimationState* Animation::defaultState() { return states_.empty() ? nullptr : &states_.front(); }

bool Animation::Play() {
  AnimationState* s = defaultState();
  if (!s) return false;
  s->enabled = true;
  return true;
}

bool Animation::Play(std::string_view name) {
  AnimationState* s = state(name);
  if (!s) return false;
  s->enabled = true;
  return true;
}

void Animation::Stop() {
  for (AnimationState& s : states_) {
    s.enabled = false;
    s.time = 0.0f;
  }
}

void Animation::Rewind() {
  for (AnimationState& s : states_) s.time = 0.0f;
}

bool Animation::isPlaying() const {
  for (const AnimationState& s : states_)
    if (s.enabled) return true;
  return false;
}

void Animation::Fire(const AnimationState& state, float from, float to, bool toIncluded) {
  auto due = [from, to, toIncluded](const AnimationEvent& e) {
    return !(e.time < from || e.time > to || (!toIncluded && e.time == to));
  };
  // Most frames of a clip hold no event: nothing to copy then.
  if (std::none_of(state.clip.events.begin(), state.clip.events.end(), due)) return;
  // Copied into storage kept from the last time: a receiver may change the clips.
  firingEvents_ = state.clip.events;
  firingClip_ = state.clip.name;
  for (const AnimationEvent& e : firingEvents_) {
    if (!due(e)) continue;
    firingReceivers_.clear();
    gameObject()->GetComponents(firingReceivers_);
    for (Component* c : firingReceivers_) {
      if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c)) receiver->OnAnimationEvent(e.functionName);
    }
    // A receiver stopped or rewound the clip: later events wait for the next play.
    AnimationState* now = this->state(firingClip_);
    if (!now || !now->enabled || now->time != from) return;
  }
}

void Animation::Update() {
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.enabled || s.speed == 0.0f) continue;
    const float from = s.time;
    const float to = from + Time::deltaTime() * s.speed;
    const bool ends = to >= s.clip.length;
    Fire(s, from, ends ? s.clip.length : to, ends);
    AnimationState& after = states_[i];
    if (!after.enabled || after.time != from) continue;
    if (ends) {
      after.enabled = false;
      after.time = 0.0f;
    } else {
      after.time = to;
    }
  }
}

}  // namespace engine
