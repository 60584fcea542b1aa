#pragma once
// What an animator controller is made of, read once from content and shared
// read-only by every animator that plays it. Parsing lives in
// engine/animation/AnimatorContent.h.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation.h"

namespace engine {

// The animation system's 32-bit name hash: FNV-1a over the name's UTF-8 bytes.
constexpr int32_t AnimatorNameHash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (char c : name) {
    h ^= static_cast<uint8_t>(c);
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  int parameter = 0;  // index into the controller's parameters
  double threshold = 0.0;
};

struct AnimatorTransitionData {
  int source = -1;  // state index in the layer; -1: any state
  int destination = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  double exitTime = 0.0;  // normalised time of the source state
  double duration = 0.0;  // seconds
  bool canTransitionToSelf = false;
};

struct AnimatorStateData {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;  // of "Layer.State"
  int clip = -1;         // index into the controller's clips; -1: none
  double speed = 1.0;
  bool loop = false;
  std::vector<int> behaviours;  // indices into the controller's behaviour types
  // This state's own transitions: [transitionsBegin, transitionsEnd) of the layer's list.
  int transitionsBegin = 0;
  int transitionsEnd = 0;
};

struct AnimatorLayerData {
  std::string name;
  int defaultState = -1;  // -1 only for a layer without states
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransitionData> anyStateTransitions;
  std::vector<AnimatorTransitionData> transitions;  // grouped by source, authored order kept within a source
  std::vector<int> behaviours;  // on the layer's state machine: every state's entry and exit
};

struct AnimatorControllerData {
  std::string name;
  std::vector<AnimatorControllerParameter> parameters;
  // (name hash, parameter index) by hash, for look-ups by hash.
  std::vector<std::pair<int, int>> parameterIndex;
  std::vector<std::shared_ptr<const AnimationClip>> clips;  // as listed; a name may repeat
  std::vector<AnimatorLayerData> layers;
  // Type names of the state machine behaviours, in controller order (layer
  // first, then its states, layer by layer); one instance of each per animator.
  std::vector<std::string> behaviourTypes;

  // The parameter of that hash, or -1.
  int FindParameter(int nameHash) const;
  // The first clip of that name, or -1.
  int FindClip(std::string_view clipName) const;
};

// Limits on downloaded animation content.
struct AnimatorContentLimits {
  static constexpr size_t kMaxStates = 1024;       // all layers together
  static constexpr size_t kMaxTransitions = 4096;  // all layers together, any-state ones included
  static constexpr size_t kMaxConditions = 16;     // a transition
  static constexpr size_t kMaxEvents = 256;        // a clip
  static constexpr size_t kMaxNameBytes = 128;
  static constexpr size_t kMaxLayers = 32;
  static constexpr size_t kMaxParameters = 1024;
  static constexpr size_t kMaxClips = 1024;
  static constexpr size_t kMaxBehaviours = 16;  // a state or a layer
};

}  // namespace engine
