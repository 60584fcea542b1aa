// Animation content: refusals with their path, the bounds, the catalogue's
// reading of the three document kinds, override clips by position, typed
// parameter setters and behaviours per controller.
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "tests/engine/animation/AnimatorTestSupport.h"

namespace animtest {
namespace {

using engine::AnimatorContentError;
namespace content = engine::AnimatorContent;

// Joins n copies with commas, the comma going before each item but the first, so the result drops
// straight into a JSON array: Repeat("x", 3) gives "x,x,x" and n of 0 gives an empty string. The
// bound cases use it to build lists one entry over a limit.
std::string Repeat(const std::string& item, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + item;
  return out;
}

// Turns the outcome of a parse into text that a table can compare: the refusal's message, or
// "(read)" when the document is accepted. No expected text begins with "(read)", so a document
// accepted by mistake fails its case. An exception of another type is not caught here and fails
// the test by itself.
std::string RefusalOf(const std::string& json) {
  try {
    content::ParseController(json);
  } catch (const AnimatorContentError& e) {
    return e.what();
  }
  return "(read)";
}

// The same for a single clip document. Paths here start at the clip itself, so a fault reads
// "length: ..." where the controller's parser says "clips[0].length: ...".
std::string ClipRefusalOf(const std::string& json) {
  try {
    content::ParseClip(json);
  } catch (const AnimatorContentError& e) {
    return e.what();
  }
  return "(read)";
}

// Each document is kept valid up to the one fault it is about, since a parse reports a single
// refusal and an earlier fault would hide the intended one. The path in the expected text counts
// from 0: the second of two states named S is states[1].
TEST(AnimatorContentRefusals, EachFaultIsRefusedNamingItsPath) {
  struct Case {
    const char* what;
    std::string json;
    const char* starts;  // the refusal begins so
  };
  // Two cases look alike but fail at different stages. 1e999 fits no double, so the JSON library
  // itself gives up and the path is "document"; 1e300 is a valid double but far above a float's
  // largest value of about 3.4e38, so the refusal comes with the member's own path.
  const Case cases[] = {
      {"not JSON", "{", "document: not JSON"},
      {"not an object", "[]", "document: not an object"},
      {"wrong kind", R"({"kind": "AnimationClip"})", "kind: not AnimatorController"},
      {"unknown member", R"({"layerz": []})", "layerz: unknown member"},
      {"negative state speed", R"({"layers": [{"name": "L", "states": [{"name": "S", "speed": -1}]}]})",
       "layers[0].states[0].speed: negative"},
      {"infinite exit time",
       R"({"layers": [{"name": "L", "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S", "exitTime": 1e999}]}]})",
       "document: not JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
      {"duration beyond a float",
       R"({"layers": [{"name": "L", "states": [{"name": "S"}], "transitions": [{"from": "S", "to": "S", "duration": 1e300}]}]})",
       "layers[0].transitions[0].duration: not a finite number"},
      {"unknown parameter",
       R"({"layers": [{"name": "L", "states": [{"name": "S"}], "anyStateTransitions": [{"to": "S", "conditions": [{"parameter": "Nope", "mode": "if"}]}]}]})",
       "layers[0].anyStateTransitions[0].conditions[0].parameter: no parameter 'Nope'"},
      {"mode of another type",
       R"({"parameters": [{"name": "F", "type": "float"}], "layers": [{"name": "L", "states": [{"name": "S"}],
          "anyStateTransitions": [{"to": "S", "conditions": [{"parameter": "F", "mode": "equals", "threshold": 1}]}]}]})",
       "layers[0].anyStateTransitions[0].conditions[0].mode: 'equals' does not test"},
      {"compare without threshold",
       R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"name": "L", "states": [{"name": "S"}],
          "anyStateTransitions": [{"to": "S", "conditions": [{"parameter": "I", "mode": "less"}]}]}]})",
       "layers[0].anyStateTransitions[0].conditions[0].threshold: missing"},
      {"unknown destination", R"({"layers": [{"name": "L", "states": [{"name": "S"}], "anyStateTransitions": [{"to": "T"}]}]})",
       "layers[0].anyStateTransitions[0].to: no state 'T'"},
      {"unknown clip", R"({"layers": [{"name": "L", "states": [{"name": "S", "clip": "c"}]}]})",
       "layers[0].states[0].clip: no clip 'c'"},
      {"unknown default", R"({"layers": [{"name": "L", "defaultState": "T", "states": [{"name": "S"}]}]})",
       "layers[0].defaultState: no state 'T'"},
      {"unknown behaviour", R"({"layers": [{"name": "L", "behaviours": ["Transform"], "states": []}]})",
       "layers[0].behaviours[0]: 'Transform' is no state machine behaviour"},
      {"two states of a name", R"({"layers": [{"name": "L", "states": [{"name": "S"}, {"name": "S"}]}]})",
       "layers[0].states[1].name: a second state"},
      {"two parameters of a name", R"({"parameters": [{"name": "P", "type": "int"}, {"name": "P", "type": "bool"}]})",
       "parameters[1].name: a second parameter"},
      {"int default out of range", R"({"parameters": [{"name": "P", "type": "int", "default": 3000000000}]})",
       "parameters[0].default: out of range"},
      {"name of 129 bytes", R"({"layers": [{"name": ")" + std::string(129, 'n') + R"(", "states": []}]})",
       "layers[0].name: longer than 128 bytes"},
      {"1,025 states",
       R"({"layers": [{"name": "L", "states": [)" + Repeat(R"({"name": "S"})", 1025) + "]}]}",
       "layers[0].states: more than 1,024 states"},
      {"1,025 states over two layers",
       R"({"layers": [{"name": "L", "states": [{"name": "S"}]}, {"name": "M", "states": [)" + [] {
             // These 1,024 names differ (S0 to S1023), so no duplicate name can be reported first.
             // Layer M alone is exactly at the bound; the one state of layer L brings the
             // controller to 1,025, which shows that the count runs across layers. The
             // single-layer case above repeats one name instead, and still expects the count to be
             // what is reported.
             std::string s;
             for (int i = 0; i < 1024; ++i) s += (i ? "," : "") + std::string(R"({"name": "S)") + std::to_string(i) + "\"}";
             return s;
           }() + "]}]}",
       "layers[1].states: more than 1,024 states in the controller"},
      {"4,097 transitions",
       R"({"layers": [{"name": "L", "states": [{"name": "S"}], "anyStateTransitions": [)" +
           Repeat(R"({"to": "S"})", 2049) + R"(], "transitions": [)" + Repeat(R"({"from": "S", "to": "S"})", 2048) + "]}]}",
       "layers[0].transitions: more than 4,096 transitions in the controller"},
      {"17 conditions",
       R"({"parameters": [{"name": "B", "type": "bool"}], "layers": [{"name": "L", "states": [{"name": "S"}],
          "anyStateTransitions": [{"to": "S", "conditions": [)" +
           Repeat(R"({"parameter": "B", "mode": "if"})", 17) + "]}]}]}",
       "layers[0].anyStateTransitions[0].conditions: more than 16 conditions"},
      {"a clip's fault", R"({"clips": [{"name": "c", "length": 0}]})",
       "clips[0].length: not above 0 on a clip that is not empty"},
  };
  // The transition bound is also a sum: 2,049 any-state transitions and 2,048 ordinary ones make
  // 4,097, one over 4,096. The expected path is the ordinary list, so the any-state list has to be
  // counted before it.
  for (const Case& c : cases) {
    const std::string got = RefusalOf(c.json);
    // rfind with a start position of 0 can match at index 0 alone, so this is a test for "begins
    // with"; anything else gives npos. The message may go on after the expected part, and the
    // actual text is printed on failure.
    EXPECT_EQ(got.rfind(c.starts, 0), 0u) << c.what << ": " << got;
  }
}

// Clip documents read on their own, without a controller around them. A length of 0 is refused
// unless the clip is marked empty, while a negative length is refused even then, which is why that
// case sets "empty" to true.
TEST(AnimatorContentRefusals, ClipsRefuseBadLengthsTimesAndTooManyEvents) {
  struct Case {
    const char* what;
    std::string json;
    const char* starts;
  };
  // The event after the end sits at 1.5 in a clip of length 1. Root motion reports the index of
  // the bad component, so the 1e300 in the middle of the three gives rootMotion[1].
  const Case cases[] = {
      {"length 0, not empty", R"({"name": "c", "length": 0})", "length: not above 0"},
      {"negative length", R"({"name": "c", "length": -1, "empty": true})", "length: negative"},
      {"no name", R"({"length": 1})", "name: missing"},
      {"event after the end", R"({"name": "c", "length": 1, "events": [{"time": 1.5, "functionName": "F"}]})",
       "events[0].time: after the clip's end"},
      {"event of no name", R"({"name": "c", "length": 1, "events": [{"time": 0.5, "functionName": ""}]})",
       "events[0].functionName: empty"},
      {"root motion beyond a float", R"({"name": "c", "length": 1, "rootMotion": [0, 1e300, 0]})",
       "rootMotion[1]: not a finite distance"},
      {"257 events",
       R"({"name": "c", "length": 1, "events": [)" + Repeat(R"({"time": 0.5, "functionName": "F"})", 257) + "]}",
       "events: more than 256 events"},
      {"int argument not whole", R"({"name": "c", "length": 1, "events": [{"time": 0, "functionName": "F", "int": 1.5}]})",
       "events[0].int: not an integer"},
  };
  // As for controllers, the refusal has to begin with the expected path and reason.
  for (const Case& c : cases) {
    const std::string got = ClipRefusalOf(c.json);
    EXPECT_EQ(got.rfind(c.starts, 0), 0u) << c.what << ": " << got;
  }
  // What may be read: an empty clip of length 0 with an event at 0; 256 events.
  EXPECT_EQ(ClipRefusalOf(R"({"name": "c", "empty": true, "events": [{"time": 0, "functionName": "F"}]})"), "(read)");
  // 256 events is the largest list that may be read; the table above refuses 257. Testing both
  // sides pins the bound exactly, so a slip between "more than" and "at least" would show.
  EXPECT_EQ(ClipRefusalOf(R"({"name": "c", "length": 1, "events": [)" +
                          Repeat(R"({"time": 0.5, "functionName": "F"})", 256) + "]}"),
            "(read)");
}

// Checks both the order of delivery and the arguments. Arguments left out of an event arrive as 0,
// 0.00 and an empty string, which the log prints as name(int,float,string)@frame.
TEST_F(AnimatorTest, EventsReachTheModelsReceiversWithTheirArguments) {
  Use(R"({"clips": [{"name": "c", "length": 1, "events": [
      {"time": 0.25, "functionName": "PlayFx", "string": "FX_Hit_Common_01"},
      {"time": 0.25, "functionName": "TargetHit", "int": 2, "float": 0.5}]}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c"}]}]})");
  // Two receivers now sit on the model, so each event should be logged twice.
  auto* second = model->AddComponent<LoggingEventReceiver>();
  // The first frame enters A at time 0 and the second moves it to 0.25, where both events lie;
  // hence the "@2" on each line.
  Frames(2);
  // The expected order is by event, then by receiver: both receivers hear PlayFx before either
  // hears TargetHit. Events of equal time keep the order of the document.
  EXPECT_EQ(TakeAnimLog(), (std::vector<std::string>{"PlayFx(0,0.00,FX_Hit_Common_01)@2",
                                                     "PlayFx(0,0.00,FX_Hit_Common_01)@2", "TargetHit(2,0.50,)@2",
                                                     "TargetHit(2,0.50,)@2"}));
  // The pointer is dead after this line. The next frame takes the clip from 0.25 to 0.5, where
  // there is no event, so events already fired must not come again.
  engine::Object::DestroyImmediate(second);
  Frames(1);
  EXPECT_TRUE(TakeAnimLog().empty());
}

TEST_F(AnimatorTest, TypedSettersChangeOnlyAParameterOfTheirType) {
  Use(R"({"parameters": [{"name": "F", "type": "float", "default": 1.5}, {"name": "I", "type": "int", "default": 7},
                         {"name": "B", "type": "bool", "default": true}, {"name": "T", "type": "trigger"}]})");
  // Parameters are addressed by the hash of their name, so these ids stay usable when the
  // controller is replaced by another that has parameters of the same names.
  const int f = engine::Animator::StringToHash("F"), i = engine::Animator::StringToHash("I"),
            b = engine::Animator::StringToHash("B"), t = engine::Animator::StringToHash("T");
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the id
    // is passed in so that one setter can be aimed at several parameters.
    void (*write)(engine::Animator&, int);
    int target;
  };
  // Each setter aimed at every parameter; only its own type changes.
  const Case cases[] = {
      {"SetFloat", [](engine::Animator& a, int id) { a.SetFloat(id, 9.0f); }, f},
      {"SetInteger", [](engine::Animator& a, int id) { a.SetInteger(id, 9); }, i},
      {"SetBool", [](engine::Animator& a, int id) { a.SetBool(id, false); }, b},
      {"SetTrigger", [](engine::Animator& a, int id) { a.SetTrigger(id); }, t},
  };
  // The controller is set again for each setter so that the values start from their defaults and
  // one case's write cannot show up in the next.
  for (const Case& c : cases) {
    Use(R"({"parameters": [{"name": "F", "type": "float", "default": 1.5}, {"name": "I", "type": "int", "default": 7},
                           {"name": "B", "type": "bool", "default": true}, {"name": "T", "type": "trigger"}]})");
    // Five writes with one setter: one id of its own type, three of other types and one that names
    // no parameter. The last four must be ignored without disturbing anything.
    for (int id : {f, i, b, t, engine::Animator::StringToHash("Missing")}) c.write(*animator, id);
    // The values written differ from the defaults (9 against 1.5 and 7, false against true, set
    // against unset), so each expectation can tell a write from no write.
    EXPECT_EQ(animator->GetFloat(f), c.target == f ? 9.0f : 1.5f) << c.what;
    EXPECT_EQ(animator->GetInteger(i), c.target == i ? 9 : 7) << c.what;
    // SetBool writes false over a default of true, so B should read true in the cases of the other
    // three setters.
    EXPECT_EQ(animator->GetBool(b), c.target != b) << c.what;
    // GetBool also reads a trigger, which is how the test sees whether it is set.
    EXPECT_EQ(animator->GetBool(t), c.target == t) << c.what;
  }
  // Asserted, because the next line indexes the list. Parameters are listed in document order, so
  // index 1 is I.
  ASSERT_EQ(animator->parameterCount(), 4);
  EXPECT_EQ(animator->parameters()[1].type, engine::AnimatorControllerParameterType::Int);
  // A swap takes the new controller's defaults.
  animator->SetInteger("I", 1);
  // Both controllers have an int named I. Reading 7 and not the 1 just written shows that values
  // are not carried over by name.
  Use(R"({"parameters": [{"name": "I", "type": "int", "default": 7}]})");
  EXPECT_EQ(animator->GetInteger(i), 7);
}

// The order expected is the layer's own behaviours first, then those of its states as listed.
// Instances belong to one animator and one controller: sharing the controller does not share them,
// and swapping it destroys them.
TEST_F(AnimatorTest, BehavioursAreTheCurrentControllersInControllerOrder) {
  Use(R"({"layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"],
    "states": [{"name": "A", "behaviours": ["OtherStateBehaviour", "LoggingStateBehaviour"]}]}]})");
  const auto first = animator->GetBehaviours<engine::StateMachineBehaviour>();
  // Stops the test here on a wrong count, since the next lines index the list.
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(dynamic_cast<LoggingStateBehaviour*>(first[0]), nullptr);
  EXPECT_NE(dynamic_cast<OtherStateBehaviour*>(first[1]), nullptr);
  EXPECT_EQ(animator->GetBehaviours<LoggingStateBehaviour>().size(), 2u);
  // Another animator on the same controller has its own.
  auto* other = engine::GameObject::Create("OTHER")->AddComponent<engine::Animator>();
  other->SetRuntimeAnimatorController(animator->runtimeAnimatorController());
  // Compares addresses: the same place in the same controller must give two distinct objects.
  EXPECT_NE(other->GetBehaviours<OtherStateBehaviour>()[0], animator->GetBehaviours<OtherStateBehaviour>()[0]);
  Frames(1);
  // The layer's behaviour and the state's: the state's entry reaches both loggers, twice per animator.
  EXPECT_EQ(TakeAnimLog(), (std::vector<std::string>{"enter A@1", "enter A@1", "enter A@1", "enter A@1"}));
  // Ref notices when its object is destroyed and then tests as false. The raw pointers in `first`
  // cannot do that, and must not be followed after the swap below.
  engine::Ref<engine::StateMachineBehaviour> old = first[1];
  Use(R"({"layers": [{"name": "Base", "states": [{"name": "A", "behaviours": ["OtherStateBehaviour"]}]}]})");
  EXPECT_FALSE(old);  // gone with the old controller
  const auto swapped = animator->GetBehaviours<engine::StateMachineBehaviour>();
  ASSERT_EQ(swapped.size(), 1u);
  EXPECT_NE(dynamic_cast<OtherStateBehaviour*>(swapped[0]), nullptr);
  animator->SetRuntimeAnimatorController(nullptr);
  EXPECT_TRUE(animator->GetBehaviours<engine::StateMachineBehaviour>().empty());
}

// Adds nothing to the fixture; it gives the catalogue tests a suite name of their own.
class AnimationCatalogueTest : public AnimatorTest {};

// An override lists its clips by their position in the base. Here position 0 is null and keeps
// Idle, position 1 replaces Attack_01_01, and position 2 is beyond the override's list and keeps
// the base's clip.
TEST_F(AnimationCatalogueTest, OverrideClipsGoByTheBasePosition) {
  engine::AnimatorController::RegisterJson("Anim/Base", R"({"clips": [
      {"name": "Idle", "length": 1}, {"name": "Attack_01_01", "length": 0.9}, {"name": "Idle", "length": 2}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "Attack_01_01"}]}]})");
  engine::AnimatorOverrideController::RegisterJson(
      "Anim/Sword", R"({"base": "Anim/Base", "clips": [null, {"name": "Attack_01_01_Sword", "length": 0.6}]})");
  // One null check covers both a load that failed and an asset of some other type, because
  // dynamic_cast gives null for either.
  auto* o = dynamic_cast<engine::AnimatorOverrideController*>(engine::AssetCatalogue::LoadAsset("Anim/Sword"));
  ASSERT_NE(o, nullptr);
  struct Case {
    const char* asked;
    const char* answered;  // nullptr: none
    float length;
  };
  const Case cases[] = {
      {"Attack_01_01", "Attack_01_01_Sword", 0.6f},
      {"Idle", "Idle", 1.0f},  // the first of the name, not overridden
      {"Attack_01_01_Sword", nullptr, 0.0f},  // only the base's names are looked up
      {"Run", nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    const engine::AnimationClip* clip = o->GetClip(c.asked);
    // A name that is not the base's must answer null, and the checks below would follow that null
    // pointer, so the case ends here.
    if (!c.answered) {
      EXPECT_EQ(clip, nullptr) << c.asked;
      continue;
    }
    ASSERT_NE(clip, nullptr) << c.asked;
    EXPECT_EQ(clip->name, c.answered) << c.asked;
    EXPECT_EQ(clip->length, c.length) << c.asked;
  }
  EXPECT_EQ(o->ClipFor("Attack_01_01"), "Attack_01_01_Sword");
  EXPECT_EQ(o->baseControllerName(), "Anim/Base");
  // Three clips, though the override lists two: the list has the base's size. The base's own list
  // still shows the name from before the override.
  ASSERT_EQ(o->animationClips().size(), 3u);
  EXPECT_EQ(o->baseAnimationClips()[1]->name, "Attack_01_01");
  // The animator plays the override's clip in the base's state.
  animator->SetRuntimeAnimatorController(o);
  Frames(1);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0).at(0).clip->name, "Attack_01_01_Sword");
  // The state's length follows the clip that is played, 0.6, and not the 0.9 of the clip it
  // replaced.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 0.6f);
}

TEST_F(AnimationCatalogueTest, DocumentsLoadAsTheirAssetsAndRefusalsFailTheLoad) {
  std::vector<std::string> logged;
  // The sink refers to the local vector above, so it has to be taken off again before the test
  // returns. It receives a view, which is copied into a string here.
  engine::Log::SetSink([&](engine::LogType, std::string_view m) { logged.emplace_back(m); });
  engine::AssetCatalogue::RegisterText("Anim/Clip", R"({"kind": "AnimationClip", "name": "Die_01_01", "length": 1.5})");
  // The leading spaces and the missing space after the colon are deliberate: the kind must be
  // found whatever the white space around it.
  engine::AssetCatalogue::RegisterText("Anim/Ctl", R"(  {"kind":"AnimatorController", "layers": []})");
  engine::AssetCatalogue::RegisterText("Anim/Bad", R"({"kind": "AnimatorController", "layers": [{"name": 3}]})");
  engine::AssetCatalogue::RegisterText("Anim/NoBase", R"({"kind": "AnimatorOverrideController", "base": "Anim/Gone"})");
  engine::AssetCatalogue::RegisterText("Anim/Self", R"({"kind": "AnimatorOverrideController", "base": "Anim/Self"})");
  engine::AssetCatalogue::RegisterText("Doc", R"({"kinds": "AnimatorController"})");
  // Registered directly as a controller, so no "kind" is given; its refusal must fail the load
  // just as one from a text document does.
  engine::AnimatorController::RegisterJson("Anim/BadJson", R"({"layers": [{"name": "L", "states": [{"name": "S", "speed": -2}]}]})");
  engine::AssetHandle clip = engine::AssetCatalogue::LoadAssetAsync("Anim/Clip");
  engine::AssetHandle ctl = engine::AssetCatalogue::LoadAssetAsync("Anim/Ctl");
  engine::AssetHandle bad = engine::AssetCatalogue::LoadAssetAsync("Anim/Bad");
  engine::AssetHandle badJson = engine::AssetCatalogue::LoadAssetAsync("Anim/BadJson");
  engine::AssetHandle noBase = engine::AssetCatalogue::LoadAssetAsync("Anim/NoBase");
  engine::AssetHandle self = engine::AssetCatalogue::LoadAssetAsync("Anim/Self");
  engine::AssetHandle doc = engine::AssetCatalogue::LoadAssetAsync("Doc");
  // The loads were only requested above; these frames let them finish before the handles are
  // looked at.
  Frames(2);
  ASSERT_NE(clip.ResultAs<engine::AnimationClipAsset>(), nullptr);
  EXPECT_EQ(clip.ResultAs<engine::AnimationClipAsset>()->clip()->length, 1.5f);
  EXPECT_NE(ctl.ResultAs<engine::RuntimeAnimatorController>(), nullptr);
  EXPECT_NE(doc.ResultAs<engine::TextAsset>(), nullptr);  // not a kind: stays text
  struct Refused {
    const engine::AssetHandle* handle;
    const char* reason;
  };
  for (const Refused& r : {Refused{&bad, "layers[0].name: not a string"},
                           Refused{&badJson, "layers[0].states[0].speed: negative"},
                           Refused{&noBase, "base: no controller 'Anim/Gone'"},
                           Refused{&self, "base: 'Anim/Self' is its own base"}}) {
    EXPECT_EQ(r.handle->Status(), engine::AsyncOperationStatus::Failed) << r.reason;
    // Searched for anywhere in the error, unlike in the refusal tables, because the load's message
    // may have other text ahead of the parser's reason.
    EXPECT_NE(r.handle->operation()->error().find(r.reason), std::string::npos)
        << r.reason << " / " << r.handle->operation()->error();
  }
  engine::Log::SetSink(nullptr);
}

}  // namespace
}  // namespace animtest
