/*
 * Turns JSON documents into animation clips, controllers and override sets, and refuses a bad one
 * by throwing an error that names the place, such as layers[0].states[2].name. The small readers
 * in contentjson check one value each; the larger ones build on them and carry the path down. A
 * controller is read in a fixed order, because later parts refer to earlier ones by index:
 * parameters, then clips, then each layer's states, then its transitions. ApplyOverride swaps
 * clips by position in a copy, which leaves those indices valid.
 */
#include "engine/animation/AnimatorContent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "engine/Animator.h"
#include "engine/TypeInfo.h"
#include "engine/animation/ContentJson.h"
#include "runtime/Utf8.h"

namespace engine {

AnimatorContentError::~AnimatorContentError() = default;

// Binary search by hash; it relies on parameterIndex being sorted, which ReadParameters does last.
// The result indexes parameters, not parameterIndex, and is -1 for an unknown hash.
int AnimatorControllerData::FindParameter(int nameHash) const {
  auto it = std::lower_bound(parameterIndex.begin(), parameterIndex.end(), std::make_pair(nameHash, 0),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
  return it != parameterIndex.end() && it->first == nameHash ? it->second : -1;
}

// The first clip of that name wins, since clip names are not checked for duplicates. Each entry is
// dereferenced, so clips must hold no null pointer.
int AnimatorControllerData::FindClip(std::string_view clipName) const {
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i]->name == clipName) return static_cast<int>(i);
  }
  return -1;
}

namespace contentjson {

// Never returns, so the readers can use a value right after its check without an else branch. An
// empty path stands for the whole document and reads "document: ..." in the message.
[[noreturn]] void ContentFail(const std::string& path, const std::string& why) {
  throw AnimatorContentError((path.empty() ? std::string("document") : path) + ": " + why);
}

// At the top, where the path is empty, no dot is put before the key: "layers", but
// "layers[0].name" further down.
std::string ContentMember(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string ContentIndex(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// Refuses members outside `allowed` ("kind" is always allowed at the top).
void OnlyMembers(const Json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
  // This also protects the lookups that follow, so the readers call it before they ask for
  // members.
  if (!j.is_object()) ContentFail(path, "not an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // Without this a misspelt optional member, such as "lop" for "loop", would quietly take its
    // fallback.
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) ContentFail(ContentMember(path, k), "unknown member");
  }
}

// The pointer leads into j and lasts only as long as j does. A member written as null is found,
// not missing, so the typed readers refuse it instead of using their fallback.
const Json* Member(const Json& j, std::string_view key) {
  auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

std::string ReadName(const Json& j, const std::string& path, bool allowEmpty) {
  if (!j.is_string()) ContentFail(path, "not a string");
  const auto& s = j.get_ref<const std::string&>();
  // The size counts UTF-8 bytes, so a name in a non-Latin script reaches the limit with fewer
  // characters.
  if (s.size() > AnimatorContentLimits::kMaxNameBytes) ContentFail(path, "longer than 128 bytes");
  if (!allowEmpty && s.empty()) ContentFail(path, "empty");
  return s;
}

// An absent optional member comes back as an empty string. One that is present but empty is still
// refused unless allowEmpty is set, so without allowEmpty an empty result means the member was
// absent.
std::string NameMember(const Json& j, const std::string& path, std::string_view key, bool required,
                       bool allowEmpty) {
  const Json* m = Member(j, key);
  if (!m) {
    if (required) ContentFail(ContentMember(path, key), "missing");
    return {};
  }
  return ReadName(*m, ContentMember(path, key), allowEmpty);
}

// The fallback is returned as it is, without the checks; a value in the document must be a number
// that also fits a float, although it is returned as a double.
double FiniteMember(const Json& j, const std::string& path, std::string_view key, double fallback) {
  const Json* m = Member(j, key);
  if (!m) return fallback;
  if (!m->is_number()) ContentFail(ContentMember(path, key), "not a number");
  const double v = m->get<double>();
  // Also refuses what a float cannot hold: clip times are kept as floats.
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) {
    ContentFail(ContentMember(path, key), "not a finite number");
  }
  return v;
}

double NonNegativeMember(const Json& j, const std::string& path, std::string_view key, double fallback) {
  const double v = FiniteMember(j, path, key, fallback);
  if (v < 0.0) ContentFail(ContentMember(path, key), "negative");
  return v;
}

bool BoolMember(const Json& j, const std::string& path, std::string_view key, bool fallback) {
  const Json* m = Member(j, key);
  if (!m) return fallback;
  if (!m->is_boolean()) ContentFail(ContentMember(path, key), "not true or false");
  return m->get<bool>();
}

// Takes only numbers written as integers: 3 passes, 3.0 and 3e0 do not, as the parser keeps those
// as floating point.
int IntValue(const Json& j, const std::string& path) {
  if (!j.is_number_integer()) ContentFail(path, "not an integer");
  // Large positive values are stored unsigned; read as int64_t first, one above that type's
  // maximum could wrap to a negative number and pass the range test. Here 2147483648 is already
  // refused.
  if (j.is_number_unsigned()) {
    if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())) ContentFail(path, "out of range");
    return static_cast<int>(j.get<uint64_t>());
  }
  const int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) ContentFail(path, "out of range");
  return static_cast<int>(v);
}

// Gives the member itself, not a copy, so j must outlive the result. An absent member yields one
// shared empty array, which lets callers loop without a null test. limitText is only the wording
// for the error and has to be kept in step with limit by hand.
const Json& ArrayMember(const Json& j, const std::string& path, std::string_view key, size_t limit,
                        const char* limitText) {
  static const Json kNone = Json::array();
  const Json* m = Member(j, key);
  if (!m) return kNone;
  if (!m->is_array()) ContentFail(ContentMember(path, key), "not an array");
  if (m->size() > limit) ContentFail(ContentMember(path, key), std::string("more than ") + limitText);
  return *m;
}

Json ParseDocument(std::string_view text, std::string_view kind) {
  Json j;
  try {
    j = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // Numbers beyond a double (1e999) end here too, with their place.
    ContentFail("", std::string("not JSON: ") + e.what());
  }
  if (!j.is_object()) ContentFail("", "not an object");
  // The kind is optional, but when given it must be the expected one, so a clip document handed to
  // the controller parser fails here and not at some later member.
  if (const Json* k = Member(j, "kind")) {
    if (!k->is_string() || k->get_ref<const std::string&>() != kind) {
      ContentFail("kind", "not " + std::string(kind));
    }
  }
  return j;
}

// Reads a clip either as a document of its own or as an entry of a clip list; only the former may
// carry a "kind". The clip is filled while still mutable and handed out as const, so it can be
// shared between controllers.
std::shared_ptr<const AnimationClip> ReadClip(const Json& j, const std::string& path, bool topLevel) {
  if (topLevel) {
    OnlyMembers(j, path, {"kind", "name", "length", "empty", "events", "rootMotion"});
  } else {
    OnlyMembers(j, path, {"name", "length", "empty", "events", "rootMotion"});
  }
  auto clip = std::make_shared<AnimationClip>();
  clip->name = NameMember(j, path, "name");
  clip->empty = BoolMember(j, path, "empty", false);
  const double length = NonNegativeMember(j, path, "length", 0.0);
  // Only a clip marked empty may have no length. Its length is then 0, and its events can only lie
  // at time 0.
  if (!clip->empty && length <= 0.0) ContentFail(ContentMember(path, "length"), "not above 0 on a clip that is not empty");
  clip->length = static_cast<float>(length);
  // A second test after the conversion: a length such as 1e-60 is above 0 as a double but becomes
  // 0 as a float.
  if (!clip->empty && !(clip->length > 0.0f)) ContentFail(ContentMember(path, "length"), "too small");
  const std::string eventsPath = ContentMember(path, "events");
  const Json& events = ArrayMember(j, path, "events", AnimatorContentLimits::kMaxEvents, "256 events");
  for (size_t i = 0; i < events.size(); ++i) {
    const std::string p = ContentIndex(eventsPath, i);
    OnlyMembers(events[i], p, {"time", "functionName", "int", "float", "string"});
    AnimationEvent e;
    const double t = NonNegativeMember(events[i], p, "time", 0.0);
    // Both sides are compared as floats. With a length and a time of 0.7 the stored length is
    // slightly below the double 0.7, so comparing the unconverted time would refuse an event
    // placed exactly at the end.
    if (static_cast<float>(t) > clip->length) ContentFail(ContentMember(p, "time"), "after the clip's end");
    e.time = static_cast<float>(t);
    e.functionName = NameMember(events[i], p, "functionName");
    if (const Json* v = Member(events[i], "int")) e.intParameter = IntValue(*v, ContentMember(p, "int"));
    e.floatParameter = static_cast<float>(FiniteMember(events[i], p, "float", 0.0));
    e.stringParameter = NameMember(events[i], p, "string", false, true);
    clip->events.push_back(std::move(e));
  }
  // Crossing order is time order; events at one time keep their order.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  if (const Json* m = Member(j, "rootMotion")) {
    const std::string p = ContentMember(path, "rootMotion");
    // Unlike the other lists this one has a fixed size, so xyz is completely filled before it is
    // used.
    if (!m->is_array() || m->size() != 3) ContentFail(p, "not three numbers");
    float xyz[3];
    for (size_t i = 0; i < 3; ++i) {
      const Json& v = (*m)[i];
      if (!v.is_number()) ContentFail(ContentIndex(p, i), "not a number");
      const double d = v.get<double>();
      if (!std::isfinite(d) || std::fabs(d) > 1.0e6) ContentFail(ContentIndex(p, i), "not a finite distance");
      xyz[i] = static_cast<float>(d);
    }
    clip->rootMotion = Vector3(xyz[0], xyz[1], xyz[2]);
  }
  return clip;
}

// Inside contentjson, so that its `Json` wins over another file's local `Json`
// where several files are compiled as one.
namespace {

struct ParameterKind {
  std::string_view name;
  AnimatorControllerParameterType type;
};
constexpr ParameterKind kParameterKinds[] = {
    {"float", AnimatorControllerParameterType::Float},
    {"int", AnimatorControllerParameterType::Int},
    {"bool", AnimatorControllerParameterType::Bool},
    {"trigger", AnimatorControllerParameterType::Trigger},
};

// One row for each mode a condition can name: which parameter types it may test, and whether it
// must bring a threshold. ReadTransition takes its checks from this table, so a new mode needs its
// flags set here.
struct ConditionKind {
  std::string_view name;
  AnimatorConditionMode mode;
  bool forBool, forTrigger, forInt, forFloat, needsThreshold;
};
// The flags follow the field order: bool, trigger, int, float, needsThreshold. So "equals" tests
// an int but not a float, and "ifNot" a bool but not a trigger.
constexpr ConditionKind kConditionKinds[] = {
    {"if", AnimatorConditionMode::If, true, true, false, false, false},
    {"ifNot", AnimatorConditionMode::IfNot, true, false, false, false, false},
    {"greater", AnimatorConditionMode::Greater, false, false, true, true, true},
    {"less", AnimatorConditionMode::Less, false, false, true, true, true},
    {"equals", AnimatorConditionMode::Equals, false, false, true, false, true},
    {"notEqual", AnimatorConditionMode::NotEqual, false, false, true, false, true},
};

// Fills parameters in document order and parameterIndex as pairs of hash and position. It has to
// finish before ReadLayers, whose conditions look parameters up through that index.
void ReadParameters(const Json& j, AnimatorControllerData& data) {
  const Json& params = ArrayMember(j, "", "parameters", AnimatorContentLimits::kMaxParameters, "1,024 parameters");
  std::set<int> seen;
  for (size_t i = 0; i < params.size(); ++i) {
    const std::string p = ContentIndex("parameters", i);
    OnlyMembers(params[i], p, {"name", "type", "default"});
    AnimatorControllerParameter param;
    param.name = NameMember(params[i], p, "name");
    param.nameHash = AnimatorNameHash(param.name);
    const std::string typeName = NameMember(params[i], p, "type");
    const ParameterKind* kind = nullptr;
    for (const ParameterKind& k : kParameterKinds) {
      if (k.name == typeName) kind = &k;
    }
    if (!kind) ContentFail(ContentMember(p, "type"), "unknown type " + runtime::QuotedText(typeName));
    param.type = kind->type;
    // Without a "default" the parameter keeps the initial values of its struct. With one, the
    // declared type decides which field is written and what JSON type is accepted.
    if (const Json* d = Member(params[i], "default")) {
      const std::string dp = ContentMember(p, "default");
      switch (param.type) {
        case AnimatorControllerParameterType::Float:
          param.defaultFloat = static_cast<float>(FiniteMember(params[i], p, "default", 0.0));
          break;
        case AnimatorControllerParameterType::Int:
          param.defaultInt = IntValue(*d, dp);
          break;
        case AnimatorControllerParameterType::Bool:
        // A trigger shares the bool's field, so its default is written as true or false.
        case AnimatorControllerParameterType::Trigger:
          param.defaultBool = BoolMember(params[i], p, "default", false);
          break;
      }
    }
    // Compares hashes, not names: parameters are found by hash alone, so two different names with
    // the same hash could not be told apart later.
    if (!seen.insert(param.nameHash).second) ContentFail(ContentMember(p, "name"), "a second parameter of that name or hash");
    data.parameters.push_back(std::move(param));
    // The hash is read back from the stored parameter because param has just been moved from.
    data.parameterIndex.emplace_back(data.parameters.back().nameHash, static_cast<int>(i));
  }
  // Sorted only once all are in. Hashes 50, 10 and 30 give the pairs (10,1), (30,2) and (50,0),
  // and FindParameter(30) then returns 2.
  std::sort(data.parameterIndex.begin(), data.parameterIndex.end());
}

// Returns indices into data.behaviourTypes, one list shared by all layers and states of the
// controller. With three types already there, a list of two yields 3 and 4. A type named twice
// gets two entries, so each use has its own index.
std::vector<int> ReadBehaviours(const Json& j, const std::string& path, AnimatorControllerData& data) {
  std::vector<int> out;
  const Json& list = ArrayMember(j, path, "behaviours", AnimatorContentLimits::kMaxBehaviours, "16 behaviours");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string p = ContentIndex(ContentMember(path, "behaviours"), i);
    std::string type = ReadName(list[i], p);
    const TypeInfo* info = TypeRegistry::Find(type);
    // The class must be registered, derive from StateMachineBehaviour and have a factory, so
    // registration has to come before parsing. The null test goes first because IsA is called
    // through info.
    if (!info || !info->IsA(StateMachineBehaviour::StaticType()) || !TypeRegistry::FindFactory(type)) {
      ContentFail(p, runtime::QuotedText(type) + " is no state machine behaviour");
    }
    out.push_back(static_cast<int>(data.behaviourTypes.size()));
    data.behaviourTypes.push_back(std::move(type));
  }
  return out;
}

// Searches the states read so far and returns -1 when there is none of that name. ReadLayers uses
// it both to refuse duplicates and to resolve references.
int StateByName(const AnimatorLayerData& layer, const std::string& name) {
  for (size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Turns the names in a transition into indices, so the layer's states and the controller's
// parameters must already be complete. An any-state transition has no "from": the member is
// refused there, and source is left as the struct sets it.
AnimatorTransitionData ReadTransition(const Json& j, const std::string& path, const AnimatorLayerData& layer,
                                      const AnimatorControllerData& data, bool anyState) {
  if (anyState) {
    OnlyMembers(j, path, {"to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
  } else {
    OnlyMembers(j, path, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"});
  }
  AnimatorTransitionData t;
  if (!anyState) {
    const std::string from = NameMember(j, path, "from");
    t.source = StateByName(layer, from);
    if (t.source < 0) ContentFail(ContentMember(path, "from"), "no state " + runtime::QuotedText(from) +
        " in the layer");
  }
  const std::string to = NameMember(j, path, "to");
  t.destination = StateByName(layer, to);
  if (t.destination < 0) ContentFail(ContentMember(path, "to"), "no state " + runtime::QuotedText(to) +
      " in the layer");
  t.hasExitTime = BoolMember(j, path, "hasExitTime", false);
  t.exitTime = NonNegativeMember(j, path, "exitTime", 1.0);
  t.duration = NonNegativeMember(j, path, "duration", 0.0);
  t.canTransitionToSelf = BoolMember(j, path, "canTransitionToSelf", false);
  const std::string condPath = ContentMember(path, "conditions");
  const Json& conds = ArrayMember(j, path, "conditions", AnimatorContentLimits::kMaxConditions, "16 conditions");
  for (size_t i = 0; i < conds.size(); ++i) {
    const std::string p = ContentIndex(condPath, i);
    OnlyMembers(conds[i], p, {"parameter", "mode", "threshold"});
    const std::string paramName = NameMember(conds[i], p, "parameter");
    const int param = data.FindParameter(AnimatorNameHash(paramName));
    if (param < 0) ContentFail(ContentMember(p, "parameter"), "no parameter " + runtime::QuotedText(paramName));
    const std::string modeName = NameMember(conds[i], p, "mode");
    const ConditionKind* kind = nullptr;
    for (const ConditionKind& k : kConditionKinds) {
      if (k.name == modeName) kind = &k;
    }
    if (!kind) ContentFail(ContentMember(p, "mode"), "unknown mode " + runtime::QuotedText(modeName));
    // Stays false unless the row allows the parameter's type; "greater" on a bool, for example, is
    // refused here and not left for the running animator.
    bool fits = false;
    switch (data.parameters[static_cast<size_t>(param)].type) {
      case AnimatorControllerParameterType::Bool: fits = kind->forBool; break;
      case AnimatorControllerParameterType::Trigger: fits = kind->forTrigger; break;
      case AnimatorControllerParameterType::Int: fits = kind->forInt; break;
      case AnimatorControllerParameterType::Float: fits = kind->forFloat; break;
    }
    if (!fits) ContentFail(ContentMember(p, "mode"), runtime::QuotedText(modeName) +
        " does not test a parameter of that type");
    // Only a missing threshold is an error. One given to a mode that needs none is still checked
    // as a number and stored.
    if (kind->needsThreshold && !Member(conds[i], "threshold")) ContentFail(ContentMember(p, "threshold"), "missing");
    AnimatorCondition c;
    c.mode = kind->mode;
    c.parameter = param;
    c.threshold = FiniteMember(conds[i], p, "threshold", 0.0);
    t.conditions.push_back(c);
  }
  return t;
}

void ReadLayers(const Json& j, AnimatorControllerData& data) {
  const Json& layers = ArrayMember(j, "", "layers", AnimatorContentLimits::kMaxLayers, "32 layers");
  // Both totals run over all layers, since the limits hold for the controller as a whole as well
  // as for each list.
  size_t states = 0, transitions = 0;
  std::set<std::string> layerNames;
  for (size_t li = 0; li < layers.size(); ++li) {
    const std::string lp = ContentIndex("layers", li);
    OnlyMembers(layers[li], lp, {"name", "defaultState", "behaviours", "states", "anyStateTransitions", "transitions"});
    AnimatorLayerData layer;
    layer.name = NameMember(layers[li], lp, "name");
    if (!layerNames.insert(layer.name).second) ContentFail(ContentMember(lp, "name"), "a second layer of that name");
    layer.behaviours = ReadBehaviours(layers[li], lp, data);
    const std::string sp = ContentMember(lp, "states");
    const Json& list = ArrayMember(layers[li], lp, "states", AnimatorContentLimits::kMaxStates, "1,024 states");
    // Two layers of 600 states each pass the check of the single list but fail here at 1,200.
    states += list.size();
    if (states > AnimatorContentLimits::kMaxStates) ContentFail(sp, "more than 1,024 states in the controller");
    for (size_t si = 0; si < list.size(); ++si) {
      const std::string p = ContentIndex(sp, si);
      OnlyMembers(list[si], p, {"name", "clip", "speed", "loop", "behaviours"});
      AnimatorStateData s;
      s.name = NameMember(list[si], p, "name");
      // Tested before the state is added, so it cannot match itself. The same name in another
      // layer is allowed.
      if (StateByName(layer, s.name) >= 0) ContentFail(ContentMember(p, "name"), "a second state of that name");
      s.shortNameHash = AnimatorNameHash(s.name);
      // The layer name is part of this hash: state "Idle" in layer "Base" is hashed as
      // "Base.Idle", while shortNameHash covers "Idle" alone.
      s.fullPathHash = AnimatorNameHash(layer.name + "." + s.name);
      const std::string clip = NameMember(list[si], p, "clip", false);
      // A state may go without a clip, in which case s.clip keeps its initial value; a name that
      // is given has to be found.
      if (!clip.empty()) {
        s.clip = data.FindClip(clip);
        if (s.clip < 0) ContentFail(ContentMember(p, "clip"), "no clip " + runtime::QuotedText(clip) +
            " in the controller");
      }
      s.speed = NonNegativeMember(list[si], p, "speed", 1.0);
      s.loop = BoolMember(list[si], p, "loop", false);
      s.behaviours = ReadBehaviours(list[si], p, data);
      layer.states.push_back(std::move(s));
    }
    // Resolved after all states are read, so it may name any of them. When absent, the first state
    // is taken; a layer without states keeps the struct's initial value.
    if (const Json* d = Member(layers[li], "defaultState")) {
      const std::string name = ReadName(*d, ContentMember(lp, "defaultState"));
      layer.defaultState = StateByName(layer, name);
      if (layer.defaultState < 0) ContentFail(ContentMember(lp, "defaultState"), "no state " +
          runtime::QuotedText(name) + " in the layer");
    } else if (!layer.states.empty()) {
      layer.defaultState = 0;
    }
    const Json& any = ArrayMember(layers[li], lp, "anyStateTransitions", AnimatorContentLimits::kMaxTransitions,
                                  "4,096 transitions");
    const Json& own = ArrayMember(layers[li], lp, "transitions", AnimatorContentLimits::kMaxTransitions,
                                  "4,096 transitions");
    transitions += any.size() + own.size();
    if (transitions > AnimatorContentLimits::kMaxTransitions) {
      ContentFail(ContentMember(lp, "transitions"), "more than 4,096 transitions in the controller");
    }
    // From here on layer.states is complete, so a transition may lead to a state listed after its
    // source.
    for (size_t ti = 0; ti < any.size(); ++ti) {
      layer.anyStateTransitions.push_back(
          ReadTransition(any[ti], ContentIndex(ContentMember(lp, "anyStateTransitions"), ti), layer, data, true));
    }
    for (size_t ti = 0; ti < own.size(); ++ti) {
      layer.transitions.push_back(
          ReadTransition(own[ti], ContentIndex(ContentMember(lp, "transitions"), ti), layer, data, false));
    }
    // Groups the transitions by source state so that each state needs only a range into the one
    // list. The sort must be stable to keep the document's order among the transitions of one
    // state.
    std::stable_sort(layer.transitions.begin(), layer.transitions.end(),
                     [](const AnimatorTransitionData& a, const AnimatorTransitionData& b) { return a.source < b.source; });
    // An end of 0 marks a state with no transition seen yet, since the first one found sets it to
    // at least 1. Sources 0, 0, 2 give state 0 the range 0 to 2, state 1 the empty range 0 to 0,
    // and state 2 the range 2 to 3, the end excluded.
    for (AnimatorStateData& s : layer.states) s.transitionsBegin = s.transitionsEnd = 0;
    for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
      AnimatorStateData& s = layer.states[static_cast<size_t>(layer.transitions[ti].source)];
      if (s.transitionsEnd == 0) s.transitionsBegin = static_cast<int>(ti);
      s.transitionsEnd = static_cast<int>(ti) + 1;
    }
    data.layers.push_back(std::move(layer));
  }
}

// With nullable set, a null entry becomes a null pointer that keeps its place, so that entry i of
// an override still lines up with clip i of the base. Otherwise a null is refused by ReadClip as
// not an object, and the result holds no null pointers.
std::vector<std::shared_ptr<const AnimationClip>> ReadClipList(const Json& j, bool nullable) {
  std::vector<std::shared_ptr<const AnimationClip>> out;
  const Json& clips = ArrayMember(j, "", "clips", AnimatorContentLimits::kMaxClips, "1,024 clips");
  for (size_t i = 0; i < clips.size(); ++i) {
    if (nullable && clips[i].is_null()) {
      out.push_back(nullptr);
      continue;
    }
    out.push_back(ReadClip(clips[i], ContentIndex("clips", i), false));
  }
  return out;
}

}  // namespace

}  // namespace contentjson

namespace AnimatorContent {

using contentjson::Json;
using namespace contentjson;

std::shared_ptr<const AnimationClip> ParseClip(std::string_view json) {
  return Guarded([&] { return ReadClip(ParseDocument(json, kClipKind), "", true); });
}

std::shared_ptr<const AnimatorControllerData> ParseController(std::string_view json) {
  return Guarded([&] {
    // Held in a local for the whole read, because the readers work on references into it; the
    // result copies what it needs.
    const Json j = ParseDocument(json, kControllerKind);
    OnlyMembers(j, "", {"kind", "name", "parameters", "clips", "layers"});
    auto data = std::make_shared<AnimatorControllerData>();
    data->name = NameMember(j, "", "name", false);
    // These three calls must keep their order: layers look up parameters by hash and clips by name
    // in data.
    ReadParameters(j, *data);
    data->clips = ReadClipList(j, false);
    ReadLayers(j, *data);
    return std::shared_ptr<const AnimatorControllerData>(std::move(data));
  });
}

AnimatorOverrideContent ParseOverride(std::string_view json) {
  return Guarded([&] {
    const Json j = ParseDocument(json, kOverrideKind);
    OnlyMembers(j, "", {"kind", "name", "base", "clips"});
    AnimatorOverrideContent out;
    out.name = NameMember(j, "", "name", false);
    // The base is kept only as a key; nothing is looked up here, so the clip count is not checked
    // until ApplyOverride has the base at hand.
    out.baseKey = NameMember(j, "", "base", false);
    out.clips = ReadClipList(j, true);
    return out;
  });
}

// Builds a new controller and leaves the base untouched. An override may list fewer clips than the
// base: with five in the base and an override of [null, X], only the second changes. More clips
// than the base has is an error, as no state could refer to them.
std::shared_ptr<const AnimatorControllerData> ApplyOverride(const AnimatorControllerData& base,
                                                            const AnimatorOverrideContent& override) {
  if (override.clips.size() > base.clips.size()) {
    ContentFail("clips", "more clips than the base controller's " + std::to_string(base.clips.size()));
  }
  // Copies the lists but shares the clips themselves, which are const.
  auto data = std::make_shared<AnimatorControllerData>(base);
  data->name = override.name;
  for (size_t i = 0; i < override.clips.size(); ++i) {
    // The position is what counts, not the name: states hold clip indices, so they play the
    // replacement without being changed. FindClip on the result then answers to the replacement's
    // name.
    if (override.clips[i]) data->clips[i] = override.clips[i];
  }
  return data;
}

// Reads the kind off the start of the text without parsing the rest. It succeeds only when "kind"
// is the first member; otherwise the result is empty, even if the document is valid. The view
// points into text and must not outlive it.
std::string_view DocumentKind(std::string_view text) {
  size_t i = 0;
  auto skip = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
  };
  auto literal = [&](std::string_view s) {
    // The index never passes the end of text, where substr would throw; at the end it yields an
    // empty view, which matches no literal.
    if (text.substr(i, s.size()) != s) return false;
    i += s.size();
    return true;
  };
  skip();
  if (!literal("{")) return {};
  skip();
  if (!literal("\"kind\"")) return {};
  skip();
  if (!literal(":")) return {};
  skip();
  if (!literal("\"")) return {};
  const size_t start = i;
  while (i < text.size() && text[i] != '"' && text[i] != '\\' && i - start <= 64) ++i;
  // Reached at the closing quote, at a backslash, at the length bound or at the end of the text;
  // only the first gives a result, so a kind written with escapes counts as none.
  if (i >= text.size() || text[i] != '"') return {};
  return text.substr(start, i - start);
}

}  // namespace AnimatorContent

}  // namespace engine
