#pragma once
// Animation content as JSON, as the catalogue lists it. Every document is an
// object; "kind" is optional and, when present, must come first and name the
// document's kind (the catalogue reads files and bundle entries of these
// kinds into their assets). Unknown members are refused.
//
// Clip ("AnimationClip"):
//   {"name": "Attack_01_01", "length": 0.9, "empty": false,
//    "events": [{"time": 0.4, "functionName": "TargetHit", "int": 1, "float": 0, "string": ""}],
//    "rootMotion": [0, 0, 0]}
//   length in seconds, > 0 unless empty; event times within [0, length].
// Controller ("AnimatorController"):
//   {"name": "...",
//    "parameters": [{"name": "Attack", "type": "bool" | "int" | "float" | "trigger", "default": false}],
//    "clips": [<clip>, ...],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle", "behaviours": ["<type>"],
//      "states": [{"name": "Idle", "clip": "Idle_01_01", "speed": 1, "loop": true, "behaviours": ["<type>"]}],
//      "anyStateTransitions": [<transition without "from">],
//      "transitions": [{"from": "Idle", "to": "Attack_01_01",
//        "conditions": [{"parameter": "Attack", "mode": "if"},
//                       {"parameter": "AttackCount", "mode": "equals", "threshold": 1}],
//        "hasExitTime": false, "exitTime": 1, "duration": 0, "canTransitionToSelf": false}]}]}
//   Condition modes: bool "if"/"ifNot", trigger "if", int "greater"/"less"/"equals"/"notEqual",
//   float "greater"/"less". exitTime is normalised, duration in seconds. The
//   default state defaults to the first. Behaviours are type names of
//   registered StateMachineBehaviour classes.
// Override controller ("AnimatorOverrideController"):
//   {"name": "...", "base": "<catalogue key of a controller>", "clips": [<clip> | null, ...]}
//   clips by the base's clip positions; null keeps the base's clip.
//
// Timeline ("TimelineAsset"): see engine/Timeline.h; at most 256 tracks,
// 1,024 clips a track and 1,024 markers a track, times finite and >= 0.
//
// A refused document throws AnimatorContentError naming the path of the
// fault ("layers[0].states[2].speed: ...").
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorData.h"

namespace engine {

class TimelineAsset;

class AnimatorContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  ~AnimatorContentError() override;
};

struct AnimatorOverrideContent {
  std::string name;
  std::string baseKey;
  std::vector<std::shared_ptr<const AnimationClip>> clips;  // by base position; null: the base's
};

namespace AnimatorContent {

inline constexpr std::string_view kClipKind = "AnimationClip";
inline constexpr std::string_view kControllerKind = "AnimatorController";
inline constexpr std::string_view kOverrideKind = "AnimatorOverrideController";
inline constexpr std::string_view kTimelineKind = "TimelineAsset";

std::shared_ptr<const AnimationClip> ParseClip(std::string_view json);
std::shared_ptr<const AnimatorControllerData> ParseController(std::string_view json);
AnimatorOverrideContent ParseOverride(std::string_view json);
// A timeline document (see engine/Timeline.h), named `name` when it names
// none itself.
std::unique_ptr<TimelineAsset> ParseTimeline(std::string_view json, const std::string& name = {});

// The base's data with its clips replaced by position (null entries keep
// the base's; entries past the base's clips are refused).
std::shared_ptr<const AnimatorControllerData> ApplyOverride(const AnimatorControllerData& base,
                                                            const AnimatorOverrideContent& override);

// The value of a document's leading "kind" member, read without parsing the
// rest; empty when the text does not start that way.
std::string_view DocumentKind(std::string_view text);

}  // namespace AnimatorContent

}  // namespace engine
