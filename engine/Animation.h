#pragma once
// The legacy animation component, headless: named clips with a length and
// events at authored times that call named methods of the object's
// components. Playing advances the clip by the scaled frame time times the
// state's speed (0 freezes it); a clip plays once and stops at its end.
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

// A call of a named method at a time of a clip, with the arguments the
// method may take.
struct AnimationEvent {
  float time = 0.0f;
  std::string functionName;
  int intParameter = 0;
  float floatParameter = 0.0f;
  std::string stringParameter;
};

struct AnimationClip {
  std::string name;
  float length = 0.0f;
  std::vector<AnimationEvent> events;  // any order here; clips read from content are sorted by time
  // Holds no animation data (a placeholder state's clip).
  bool empty = false;
  // How far the clip moves its object's local position over one play.
  Vector3 rootMotion;
};

// A component that takes a clip's events. The legacy animation calls
// OnAnimationEvent with the method name; the animator calls OnAnimatorEvent
// with the whole event, which by default forwards the name.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(std::string_view functionName) = 0;
  virtual void OnAnimatorEvent(const AnimationEvent& e) { OnAnimationEvent(e.functionName); }
};

struct AnimationState {
  AnimationClip clip;
  float time = 0.0f;
  float speed = 1.0f;
  bool enabled = false;
};

class Animation final : public Behaviour {
  VORN_ENGINE_TYPE(Animation, Behaviour)

 public:
  // The first clip added is the default clip.
  void AddClip(AnimationClip clip);
  AnimationState* state(std::string_view name);
  // The default clip's state, or none.
  AnimationState* defaultState();

  // Plays the default or the named clip from where it stands; false when
  // there is no such clip.
  bool Play();
  bool Play(std::string_view name);
  // Stops every clip and sets it back to its start.
  void Stop();
  // Sets every clip back to its start, playing or not.
  void Rewind();
  bool isPlaying() const;

 protected:
  void Update() override;

 private:
  void Fire(const AnimationState& state, float from, float to, bool toIncluded);
  std::vector<AnimationState> states_;
  // What one firing works on, kept so that a clip played again takes no heap.
  std::vector<AnimationEvent> firingEvents_;
  std::string firingClip_;
  std::vector<Component*> firingReceivers_;
};

}  // namespace engine
