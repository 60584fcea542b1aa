// The animator's step: conditions, any-state and exit-time transitions with
// their enter/exit order, clip events on entry, at the end and on loops, long
// frames, speed, stateInfo.length, Play and root motion.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/FrameWalk.h"
#include "engine/Transform.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/animation/AnimatorTestSupport.h"

namespace animtest {
namespace {

using Lines = std::vector<std::string>;

// Two states A (default) and X, both with the logging behaviour; a parameter
// of each type; one transition A -> X with `conditions`.
std::string TwoStates(const std::string& conditions, const std::string& extra = {}) {
  // The text closes the transition before `extra` is added, so `extra` stands inside the
  // transitions array and has to begin with a comma, such as ", {...}" for a second transition.
  // `conditions` may hold several objects separated by commas; they must then all be true.
  return R"({"parameters": [{"name": "B", "type": "bool"}, {"name": "T", "type": "trigger"},
                            {"name": "I", "type": "int", "default": 2}, {"name": "F", "type": "float", "default": 0.5}],
    "clips": [{"name": "clipA", "length": 1}, {"name": "clipX", "length": 1}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"],
      "states": [{"name": "A", "clip": "clipA", "loop": true}, {"name": "X", "clip": "clipX", "loop": true}],
      "transitions": [{"from": "A", "to": "X", "conditions": [)" +
         conditions + "]}" + extra + "]}]}";
}

TEST_F(AnimatorTest, ConditionsOfEachTypeDecideTheTransition) {
  struct Case {
    const char* what;
    const char* condition;
    void (*write)(engine::Animator&);
    bool moves;
  };
  const Case cases[] = {
      {"bool if, set", R"({"parameter": "B", "mode": "if"})", [](engine::Animator& a) { a.SetBool("B", true); }, true},
      {"bool if, unset", R"({"parameter": "B", "mode": "if"})", [](engine::Animator&) {}, false},
      {"bool ifNot, unset", R"({"parameter": "B", "mode": "ifNot"})", [](engine::Animator&) {}, true},
      {"trigger, set", R"({"parameter": "T", "mode": "if"})", [](engine::Animator& a) { a.SetTrigger("T"); }, true},
      {"trigger, set then reset", R"({"parameter": "T", "mode": "if"})",
       [](engine::Animator& a) {
         a.SetTrigger("T");
         a.ResetTrigger("T");
       },
       false},
      {"int equals", R"({"parameter": "I", "mode": "equals", "threshold": 3})",
       [](engine::Animator& a) { a.SetInteger("I", 3); }, true},
      {"int equals, other value", R"({"parameter": "I", "mode": "equals", "threshold": 3})",
       [](engine::Animator& a) { a.SetInteger("I", 4); }, false},
      {"int notEqual, default", R"({"parameter": "I", "mode": "notEqual", "threshold": 3})", [](engine::Animator&) {},
       true},
      {"int greater, equal value", R"({"parameter": "I", "mode": "greater", "threshold": 2})", [](engine::Animator&) {},
       false},
      {"int less", R"({"parameter": "I", "mode": "less", "threshold": 0})",
       [](engine::Animator& a) { a.SetInteger("I", -1); }, true},
      {"float greater", R"({"parameter": "F", "mode": "greater", "threshold": 0.75})",
       [](engine::Animator& a) { a.SetFloat("F", 0.8f); }, true},
      {"float less, default above", R"({"parameter": "F", "mode": "less", "threshold": 0.25})",
       [](engine::Animator&) {}, false},
      {"all of two", R"({"parameter": "B", "mode": "if"}, {"parameter": "I", "mode": "equals", "threshold": 2})",
       [](engine::Animator& a) { a.SetBool("B", true); }, true},
  };
  for (const Case& c : cases) {
    // The fixture was already set up once for the test; calling it again gives each row a fresh
    // animator, since X has no way back to A.
    SetUp();
    Use(TwoStates(c.condition));
    // Enters A with the default values. Where the condition already holds by default, as for
    // "ifNot" on an unset bool, the layer may leave A in this same frame; X has no transitions, so
    // the result after the second frame is the same.
    Frames(1);
    c.write(*animator);
    Frames(1);
    EXPECT_EQ(Current(), c.moves ? "X" : "A") << c.what;
  }
}

// The transition needs both T and B. A trigger is used up by the transition it helped to open and
// not by being tested, so T has to outlast the three frames in which B is false.
TEST_F(AnimatorTest, ATriggerStaysSetUntilTheTransitionThatTestsItIsTaken) {
  Use(TwoStates(R"({"parameter": "T", "mode": "if"}, {"parameter": "B", "mode": "if"})"));
  Frames(1);
  animator->SetTrigger("T");
  Frames(3);  // B is still false
  EXPECT_EQ(Current(), "A");
  // Reading a trigger through GetBool does not consume it.
  EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("T")));
  animator->SetBool("B", true);
  Frames(1);
  EXPECT_EQ(Current(), "X");
  EXPECT_FALSE(animator->GetBool(engine::Animator::StringToHash("T")));  // consumed
  EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("B")));   // a bool is not
}

// X is reached in the very step that enters A, because the bool is set before the first frame.
// With canTransitionToSelf the held condition then restarts X once in each later step, and each
// restart gives an enter and an exit.
TEST_F(AnimatorTest, AnyStateComesFirstAndNeverReentersItsDestinationUnlessAllowed) {
  struct Case {
    const char* what;
    bool toSelf;
    Lines expected;
  };
  const Case cases[] = {
      {"held condition enters once", false, {"enter A@1", "enter X@1", "exit A@1"}},
      {"allowed to itself: every step", true,
       {"enter A@1", "enter X@1", "exit A@1", "enter X@2", "exit X@2", "enter X@3", "exit X@3", "enter X@4",
        "exit X@4"}},
  };
  for (const Case& c : cases) {
    // A fresh animator for each row, so the frame numbers in the expected log start at 1 again.
    SetUp();
    // The state's own transition to B would hold too; the any-state one wins.
    Use(R"({"parameters": [{"name": "B", "type": "bool"}],
      "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"],
        "states": [{"name": "A"}, {"name": "X"}, {"name": "B"}],
        "anyStateTransitions": [{"to": "X", "conditions": [{"parameter": "B", "mode": "if"}],
                                 "canTransitionToSelf": )" +
        std::string(c.toSelf ? "true" : "false") + R"(}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "B", "mode": "if"}]}]}]})");
    animator->SetBool("B", true);
    Frames(4);
    EXPECT_EQ(TakeAnimLog(), c.expected) << c.what;
  }
}

// An enter is told when the transition starts and the exit of the source when it ends. With a
// duration of 0 both fall in one frame, and the enter still comes first.
TEST_F(AnimatorTest, ExitTimeAndDurationPlaceEnterAtTheStartAndExitAtTheEnd) {
  struct Case {
    const char* what;
    const char* loop;
    double exitTime;
    double duration;
    Lines expected;
  };
  // 1 s clip at 0.25 s a frame: normalised time 0.25 a frame from frame 2.
  const Case cases[] = {
      {"exit time 1, duration 0", "false", 1.0, 0.0, {"enter A@1", "enter X@5", "exit A@5"}},
      {"exit time 1, duration 0.2", "false", 1.0, 0.2, {"enter A@1", "enter X@5", "exit A@6"}},
      {"exit time 1, duration 0.5", "false", 1.0, 0.5, {"enter A@1", "enter X@5", "exit A@7"}},
      {"exit time 0.5", "false", 0.5, 0.0, {"enter A@1", "enter X@3", "exit A@3"}},
      {"looping, exit time 0.75", "true", 0.75, 0.0, {"enter A@1", "enter X@4", "exit A@4"}},
      {"looping, exit time 1.5", "true", 1.5, 0.0, {"enter A@1", "enter X@7", "exit A@7"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Use(std::string(R"({"clips": [{"name": "c", "length": 1}],
      "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"],
        "states": [{"name": "A", "clip": "c", "loop": )") +
        c.loop + R"(}, {"name": "X", "clip": "c", "loop": true}],
        "transitions": [{"from": "A", "to": "X", "hasExitTime": true, "exitTime": )" +
        std::to_string(c.exitTime) + R"(, "duration": )" + std::to_string(c.duration) + "}]}]}");
    // Eight frames leave one to spare after the latest expected exit, so a stray notice right
    // after it would show.
    Frames(8);
    EXPECT_EQ(TakeAnimLog(), c.expected) << c.what;
  }
}

// The source clip is 2 s long, which tells seconds from normalised time: the duration of 0.5 ends
// two frames after frame 3, at frame 5. Were it a share of the source clip it would take 1 s, four
// frames.
TEST_F(AnimatorTest, DuringATransitionTheSourceIsCurrentAndItsEventsComeFirst) {
  Use(R"({"parameters": [{"name": "Go", "type": "trigger"}],
    "clips": [{"name": "src", "length": 2, "events": [{"time": 0.5, "functionName": "Src"}]},
              {"name": "dst", "length": 1, "events": [{"time": 0, "functionName": "DstStart"},
                                                       {"time": 0.25, "functionName": "Dst"}]}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"],
      "states": [{"name": "A", "clip": "src"}, {"name": "X", "clip": "dst"}],
      "transitions": [{"from": "A", "to": "X", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
  Frames(2);  // A at 0.25
  animator->SetTrigger("Go");
  Frames(1);  // A at 0.5: its event, then the transition starts
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(Current(), "A");
  EXPECT_EQ(NameOfState(animator->GetNextAnimatorStateInfo(0)), "X");
  ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->name, "src");
  // 0.25 s each, which completes the 0.5 s transition and makes X the current state.
  Frames(2);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(Current(), "X");
  // X starts at 0 in frame 3, so its event at 0 fires there and the one at 0.25 in frame 4, while
  // A is still the current state. A's own event comes ahead of both the enter and X's events in
  // frame 3.
  EXPECT_EQ(TakeAnimLog(), (Lines{"enter A@1", "Src@3", "enter X@3", "DstStart@3", "Dst@4", "exit A@5"}));
}

// The clip lists its events out of order (End, Start, Half), and they must still fire by time. In
// frame 5 the looping clip stands exactly on 1, so the end of one loop and the start of the next
// fire in the same frame, End first.
TEST_F(AnimatorTest, EventsFireOnEntryAtTheLengthAndOnEveryLoop) {
  struct Case {
    const char* what;
    const char* loop;
    Lines expected;
  };
  const Case cases[] = {
      {"once", "false", {"Start@1", "Half@3", "End@5"}},
      {"looping", "true", {"Start@1", "Half@3", "End@5", "Start@5", "Half@7", "End@9", "Start@9"}},
  };
  for (const Case& c : cases) {
    SetUp();
    Use(std::string(R"({"clips": [{"name": "c", "length": 1, "events": [
        {"time": 1, "functionName": "End"}, {"time": 0, "functionName": "Start"}, {"time": 0.5, "functionName": "Half"}]}],
      "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": )") +
        c.loop + "}]}]}");
    // Long enough to pass the second loop's end in frame 9. The clip played once has stood at its
    // end since frame 5 and must not fire End again.
    Frames(10);
    EXPECT_EQ(TakeAnimLog(), c.expected) << c.what;
  }
}

// The number of loops replayed after a long frame is capped, which bounds the work and the number
// of notices a single frame can cause.
TEST_F(AnimatorTest, ALongFrameFiresEveryCrossedEventInOrderUpToSixteenLoops) {
  Use(R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0.25, "functionName": "Q", "int": 1},
                                                         {"time": 0.75, "functionName": "Q", "int": 3}]}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": true}]}]})");
  Frames(1);
  // Empties the log, so that what follows counts the long frames alone.
  TakeAnimLog();
  // Three seconds from time 0 cross three loops of two events each, six in all, in the order of
  // time.
  Frames(1, 3.0f);
  EXPECT_EQ(TakeAnimLog(), (Lines{"Q(1,0.00,)@2", "Q(3,0.00,)@2", "Q(1,0.00,)@2", "Q(3,0.00,)@2", "Q(1,0.00,)@2",
                                  "Q(3,0.00,)@2"}));
  // More than a thousand loops are crossed, but 16 loops of two events give 32. The state's time
  // is not capped with them: 3 + 1000.75 = 1003.75.
  Frames(1, 1000.75f);
  EXPECT_EQ(TakeAnimLog().size(), 32u);  // the last 16 loops
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1003.75f, 1e-3f);
  // So far out that one more loop does not change the time: still bounded.
  Frames(1, 1.0e30f);
  // At about 1e30 the gap between neighbouring doubles is far larger than 1, so a loop that
  // counted up by whole turns would not advance. The test has to come back at all, and within the
  // same bound.
  EXPECT_LE(TakeAnimLog().size(), 32u);
}

// Ten minutes of a 0.7 s clip come to about 857 loops. Adding roughly 0.024 to a float of that
// size rounds at each step, and over 36,000 steps the error could pass the 0.001 allowed here.
TEST_F(AnimatorTest, StateTimeKeepsToTheSumOfTheFrameTimes) {
  Use(R"({"clips": [{"name": "c", "length": 0.7}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": true}]}]})");
  const float dt = 1.0f / 60.0f;
  // Enters the state at time 0, so this frame adds nothing and is left out of the sum.
  Frames(1, dt);
  Frames(36000, dt);  // ten minutes
  // The float is widened before it is multiplied, so the expected value uses the very frame time
  // that was stepped and not an exact sixtieth.
  const double expected = 36000.0 * static_cast<double>(dt) / 0.7;
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, expected, 1e-3);
}

// With no time passing, neither the event at 0.5 nor the exit time of 1 may be reached, however
// many frames are stepped.
TEST_F(AnimatorTest, SpeedZeroFreezesTimeEventsAndExitTime) {
  Use(R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0.5, "functionName": "Half"}]}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"], "states": [{"name": "A", "clip": "c"}, {"name": "X"}],
      "transitions": [{"from": "A", "to": "X", "hasExitTime": true, "exitTime": 1}]}]})");
  // Enters A and moves it to 0.25, short of the event.
  Frames(2);
  animator->SetSpeed(0.0f);
  Frames(20);
  EXPECT_EQ(Current(), "A");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_EQ(TakeAnimLog(), Lines{"enter A@1"});
  // A negative speed and a NaN must leave the previous speed, 0, in place.
  animator->SetSpeed(-1.0f);  // refused
  animator->SetSpeed(std::nanf(""));
  EXPECT_EQ(animator->speed(), 0.0f);
  animator->SetSpeed(1.0f);
  Frames(3);
  // Frame 22 is the last frozen one. From 0.25 the three frames give 0.5, 0.75 and 1, so Half
  // comes in frame 23 and the exit time is met in frame 25.
  EXPECT_EQ(TakeAnimLog(), (Lines{"Half@23", "enter X@25", "exit A@25"}));
}

// The length is the clip's divided by the product of both speeds: 1.5 / (2 x 2) = 0.375. When the
// product is 0 there is nothing to divide by and the clip's own length stands, so state speed 0
// with animator speed 2 gives 1.5 and not 0.75.
TEST_F(AnimatorTest, StateLengthIsTheClipLengthOverTheSpeedAtEntry) {
  struct Case {
    const char* what;
    double stateSpeed;
    float animatorSpeed;
    float length;
  };
  const Case cases[] = {
      {"speed 1", 1.0, 1.0f, 1.5f},       {"animator speed 2", 1.0, 2.0f, 0.75f},
      {"state speed 2", 2.0, 1.0f, 0.75f}, {"both 2", 2.0, 2.0f, 0.375f},
      {"animator speed 0", 1.0, 0.0f, 1.5f}, {"state speed 0", 0.0, 2.0f, 1.5f},
  };
  for (const Case& c : cases) {
    SetUp();
    float entered = -1.0f;
    Use(R"({"clips": [{"name": "c", "length": 1.5}],
      "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "speed": )" +
        std::to_string(c.stateSpeed) + "}]}]}");
    // Set before the first step, because the length is worked out when the state is entered.
    animator->SetSpeed(c.animatorSpeed);
    Frames(1);
    entered = animator->GetCurrentAnimatorStateInfo(0).length;
    animator->SetSpeed(1.0f);  // taken at entry: a later change keeps it
    Frames(1);
    EXPECT_FLOAT_EQ(entered, c.length) << c.what;
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, c.length) << c.what;
  }
}

// A state nothing can leave still plays at its own speed times the
// animator's, and a change of the animator's speed reaches it at once.
TEST_F(AnimatorTest, AStateWithNoWayOutPlaysAtBothSpeeds) {
  struct Case {
    double stateSpeed;
    float animatorSpeed;
  };
  // The pairs with a 0 cover both ways of standing still. At {3, 0} the state starts moving once
  // the animator's speed is raised, while at {0, 2} no animator speed can move it.
  const Case cases[] = {{2.0, 1.0f}, {0.5, 2.0f}, {3.0, 0.0f}, {0.0, 2.0f}};
  for (const Case& c : cases) {
    // The pair of speeds is added to each failure message of this round.
    SCOPED_TRACE(testing::Message() << c.stateSpeed << " x " << c.animatorSpeed);
    SetUp();
    Use(R"({"clips": [{"name": "c", "length": 1}],
      "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": true, "speed": )" +
        std::to_string(c.stateSpeed) + "}]}]}");
    animator->SetSpeed(c.animatorSpeed);
    Frames(5);  // entered, then four frames standing
    // Four frames of 0.25 s make one second, so in a clip of 1 s the normalised time equals the
    // product of the speeds.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, c.stateSpeed * c.animatorSpeed);
    animator->SetSpeed(c.animatorSpeed + 1.0f);
    // Half a second at the new speed is added to what was there: for {2, 1} that is 2 + 0.5 x 2 x
    // 2 = 4.
    Frames(2);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime,
                    c.stateSpeed * c.animatorSpeed + 0.5 * c.stateSpeed * (c.animatorSpeed + 1.0f));
  }
}

// A request takes effect in the next step, where the state stands exactly at the time asked for
// and is not moved on by that frame. Requests are also recorded as asked, even those that change
// nothing.
TEST_F(AnimatorTest, PlayEntersAtTheNextStepAndKeepsTheRequestForTheScreens) {
  Use(R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0, "functionName": "Start"}]}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"],
      "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "X", "clip": "c"}]}]})");
  Frames(2);
  animator->Play("Base.X");
  // The request is still waiting, so the current state has not changed yet.
  EXPECT_EQ(Current(), "A");
  Frames(1);
  EXPECT_EQ(Current(), "X");
  animator->Play("X");  // the current state, no time: goes on
  Frames(1);
  // X was entered at 0 in the frame before and has moved one frame; a restart would read 0 here.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator->Play("X", 0, 0.5f);  // from half way: no notification, no entry event
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  // Neither request names something that exists, so X has to play on undisturbed.
  animator->Play("Nowhere");
  animator->Play("A", 3);  // no such layer
  Frames(1);
  EXPECT_EQ(Current(), "X");
  // One entry for A and one for X, with nothing logged for the later requests: playing the state
  // that is already current is no new entry.
  EXPECT_EQ(TakeAnimLog(), (Lines{"enter A@1", "Start@1", "enter X@3", "exit A@3", "Start@3"}));
  // Five calls to Play, the two that found nothing included.
  EXPECT_EQ(animator->playCount(), 5);
  EXPECT_EQ(animator->LastPlayed(0).state, "X");
  EXPECT_EQ(animator->LastPlayed(0).normalizedTime, 0.5f);
  // Requests are kept under the layer they were made with. "Nowhere" named no layer and is found
  // under -1; the later request for layer 3 did not replace it.
  EXPECT_EQ(animator->LastPlayed(-1).state, "Nowhere");
}

TEST_F(AnimatorTest, PlayDuringATransitionLeavesBothItsStates) {
  Use(R"({"parameters": [{"name": "Go", "type": "trigger"}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"], "states": [{"name": "A"}, {"name": "X"}, {"name": "C"}],
      "transitions": [{"from": "A", "to": "X", "duration": 1, "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})");
  // Set before the first frame, so A is entered and left in frame 1. Two frames are just 0.25 s
  // into the 1 s transition when C is asked for.
  animator->SetTrigger("Go");
  Frames(2);
  animator->Play("C");
  Frames(1);
  // The trigger was set before the first step: A is left at once.
  EXPECT_EQ(TakeAnimLog(), (Lines{"enter A@1", "enter X@1", "enter C@3", "exit A@3", "exit X@3"}));
  EXPECT_FALSE(animator->IsInTransition(0));
}

// Layer 0's clip is kept beside the controller for the pawns' per-tick
// questions: after every kind of change it must answer what the run and the
// timeline say, which the clip list works out afresh.
TEST_F(AnimatorTest, TheCurrentClipFollowsEveryStateTimelineAndControllerChange) {
  // State C has no clip, and the two ways to X differ: Go takes a transition of 0.5 s, Now is an
  // any-state transition of no duration. Between them they cover changes of the current clip with
  // and without a blend.
  const std::string json = R"({"parameters": [{"name": "Go", "type": "trigger"}, {"name": "Now", "type": "trigger"}],
    "clips": [{"name": "clipA", "length": 1}, {"name": "clipX", "length": 1}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "clipA", "loop": true},
                                           {"name": "X", "clip": "clipX", "loop": true}, {"name": "C"}],
      "anyStateTransitions": [{"to": "X", "conditions": [{"parameter": "Now", "mode": "if"}]}],
      "transitions": [{"from": "A", "to": "X", "duration": 0.5, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Upper", "states": [{"name": "U", "clip": "clipX"}]}]})";
  // Not part of the controller, so a name of "timeline" can come from the timeline clip alone.
  auto timeline = std::make_shared<engine::AnimationClip>();
  timeline->name = "timeline";
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* clip;  // "" for none
  };
  // The steps run in sequence on one animator, each starting from what the one before left, so
  // they cannot be reordered or left out singly.
  const Step steps[] = {
      {"no controller", [] {}, ""},
      {"a controller, not yet stepped", [&] { Use(json); }, ""},
      {"default state entered", [] { Frames(1); }, "clipA"},
      {"a transition started: the source stays",
       [&] {
         // Starts the 0.5 s transition; the two frames of the next step finish it.
         animator->SetTrigger("Go");
         Frames(1);
       },
       "clipA"},
      {"the transition ended", [] { Frames(2); }, "clipX"},
      {"played into a state without a clip",
       [&] {
         animator->Play("C");
         Frames(1);
       },
       ""},
      {"played back",
       [&] {
         animator->Play("A");
         Frames(1);
       },
       "clipA"},
      {"a transition of no duration",
       [&] {
         animator->SetTrigger("Now");
         Frames(1);
       },
       "clipX"},
      {"played during a transition into its destination",
       [&] {
         // Sets up the hard case: back in A, a transition into X under way, and then X itself
         // played. X must become current at once, without waiting for the transition's end.
         animator->Play("A");
         Frames(1);
         animator->SetTrigger("Go");
         Frames(1);
         animator->Play("X");
         Frames(1);
       },
       "clipX"},
      {"a timeline clip, at once", [&] { animator->SetTimelineClip(timeline, 0.5); }, "timeline"},
      {"a state change under the timeline",
       [&] {
         // The state changes from X to A while the timeline clip covers it. The change shows once
         // the timeline lets go, when the answer must be clipA without another frame.
         animator->Play("A");
         Frames(1);
       },
       "timeline"},
      {"the timeline let go", [&] { animator->SetTimelineClip(nullptr, 0.0); }, "clipA"},
      {"another controller, not yet stepped", [&] { Use(json); }, ""},
      {"its default state", [] { Frames(1); }, "clipA"},
      {"a timeline clip without a controller",
       [&] {
         // A timeline clip counts even when the animator has no controller and so no layers.
         animator->SetRuntimeAnimatorController(nullptr);
         animator->SetTimelineClip(timeline, 0.0);
       },
       "timeline"},
      {"no controller, no timeline", [&] { animator->SetTimelineClip(nullptr, 0.0); }, ""},
  };
  for (const Step& step : steps) {
    step.act();
    const engine::AnimationClip* kept = animator->GetCurrentAnimatorClip(0);
    const auto listed = animator->GetCurrentAnimatorClipInfo(0);
    // The stored clip must have the expected name, and it must be the same object that the freshly
    // built list gives, so a stale pointer to an equally named clip would be caught.
    EXPECT_EQ(kept ? kept->name : "", step.clip) << step.what;
    EXPECT_EQ(kept, listed.empty() ? nullptr : listed[0].clip) << step.what;
  }
  // The last step left no controller, so one is set and stepped again to ask about the second
  // layer and about layers outside the range, which answer null.
  Use(json);
  Frames(1);
  ASSERT_NE(animator->GetCurrentAnimatorClip(1), nullptr);
  EXPECT_EQ(animator->GetCurrentAnimatorClip(1)->name, "clipX");
  EXPECT_EQ(animator->GetCurrentAnimatorClip(2), nullptr);
  EXPECT_EQ(animator->GetCurrentAnimatorClip(-1), nullptr);
}

TEST_F(AnimatorTest, LayersStepInOrderEachWithItsOwnState) {
  Use(R"({"parameters": [{"name": "B", "type": "bool"}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"], "states": [{"name": "A"}, {"name": "X"}],
                "transitions": [{"from": "A", "to": "X", "conditions": [{"parameter": "B", "mode": "if"}]}]},
               {"name": "Upper", "behaviours": ["LoggingStateBehaviour"], "states": [{"name": "C"}, {"name": "X"}],
                "anyStateTransitions": [{"to": "X", "conditions": [{"parameter": "B", "mode": "if"}]}]}]})");
  Frames(1);
  animator->SetBool("B", true);
  Frames(1);
  // Layer 0 finishes its step before layer 1 begins, so its enter and exit come before the other's
  // in frame 2. The "/1" in the log marks the layer; layer 0 has no mark.
  EXPECT_EQ(TakeAnimLog(), (Lines{"enter A@1", "enter C/1@1", "enter X@2", "exit A@2", "enter X/1@2", "exit C/1@2"}));
  EXPECT_EQ(animator->layerCount(), 2);
  // Both layers have a state X, and the full name with the layer in front tells them apart.
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Upper.X"));
  EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(1).IsName("Base.X"));
}

// Each layer's run and each parameter keep their own place: stepping three
// layers writes no parameter, a parameter written moves only the layer that
// tests it, and a controller of another shape starts from its own defaults.
TEST_F(AnimatorTest, LayerRunsAndParametersKeepApartAndASwapStartsAfresh) {
  Use(R"({"parameters": [{"name": "F", "type": "float", "default": 0.5}, {"name": "I", "type": "int", "default": 2},
                        {"name": "B", "type": "bool", "default": true}, {"name": "T", "type": "trigger"}],
    "clips": [{"name": "c", "length": 1}],
    "layers": [
      {"name": "L0", "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "X"}],
       "transitions": [{"from": "A", "to": "X", "conditions": [{"parameter": "F", "mode": "greater", "threshold": 1}]}]},
      {"name": "L1", "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "X"}],
       "transitions": [{"from": "A", "to": "X", "conditions": [{"parameter": "I", "mode": "greater", "threshold": 2}]}]},
      {"name": "L2", "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "X"}],
       "transitions": [{"from": "A", "to": "X", "conditions": [{"parameter": "T", "mode": "if"}]}]}]})");
  // Checks the states of all three layers and the four values together after each change, so a
  // write that lands in the wrong place shows wherever it lands. B has no argument because it must
  // read true each time.
  const auto expect = [&](const char* when, const std::vector<std::string>& states, float f, int i, bool t) {
    for (int layer = 0; layer < 3; ++layer)
      EXPECT_EQ(Current(layer), states[size_t(layer)]) << when << " layer " << layer;
    EXPECT_EQ(animator->GetFloat(engine::Animator::StringToHash("F")), f) << when;
    EXPECT_EQ(animator->GetInteger(engine::Animator::StringToHash("I")), i) << when;
    EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("B"))) << when;
    EXPECT_EQ(animator->GetBool(engine::Animator::StringToHash("T")), t) << when;
  };
  // One frame to enter and three of 0.25 s, which puts each layer at 0.75.
  Frames(4);
  expect("stepped", {"A", "A", "A"}, 0.5f, 2, false);
  for (int layer = 0; layer < 3; ++layer)
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(layer).normalizedTime, 0.75f) << layer;
  animator->SetInteger("I", 3);
  Frames(1);
  expect("int written", {"A", "X", "A"}, 0.5f, 3, false);
  animator->SetTrigger("T");
  // Before the next step: the trigger is set but no layer has moved yet.
  expect("trigger set", {"A", "X", "A"}, 0.5f, 3, true);
  Frames(1);
  expect("trigger taken", {"A", "X", "X"}, 0.5f, 3, false);
  // Six frames in all, five of them moving. Layer 0 ran on undisturbed while the others changed
  // state.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);

  Use(R"({"parameters": [{"name": "I", "type": "int", "default": 7}],
    "layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "X"}],
                "transitions": [{"from": "A", "to": "X", "conditions": [{"parameter": "I", "mode": "less", "threshold": 5}]}]}]})");
  EXPECT_EQ(animator->layerCount(), 1);
  EXPECT_EQ(animator->GetInteger(engine::Animator::StringToHash("I")), 7);
  EXPECT_EQ(animator->GetFloat(engine::Animator::StringToHash("F")), 0.0f);
  Frames(1);
  EXPECT_EQ(Current(), "A");
  animator->SetInteger("I", 4);
  Frames(1);
  EXPECT_EQ(Current(), "X");
}

// A layer that has stood in a state stops testing its transitions until
// something can open one: each case stands for a few frames first, then
// makes the change that must be seen (or must not move it).
TEST_F(AnimatorTest, AStandingLayerTakesATransitionOnceAnythingCanOpenIt) {
  // L0: A -> X on B, A -> C when I equals 3 or F is over 1, and, when
  // `late`, any state -> C at A's second loop. L1: Loop -> Once when I equals 5.
  const auto controller = [](bool late) {
    // L1 watches the same int as L0 but for another value, so 3 moves the one and 5 moves the
    // other. T is tested by no transition, which lets a case change a parameter without opening
    // anything.
    return std::string(R"({"parameters": [{"name": "B", "type": "bool"}, {"name": "T", "type": "trigger"},
                                           {"name": "I", "type": "int"}, {"name": "F", "type": "float"}],
      "clips": [{"name": "c", "length": 1}],
      "layers": [
        {"name": "L0", "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "X"}, {"name": "C"}],
         "anyStateTransitions": [)") +
           (late ? R"({"to": "C", "hasExitTime": true, "exitTime": 2, "conditions": []})" : "") + R"(],
         "transitions": [
           {"from": "A", "to": "X", "conditions": [{"parameter": "B", "mode": "if"}]},
           {"from": "A", "to": "C", "conditions": [{"parameter": "I", "mode": "equals", "threshold": 3}]},
           {"from": "A", "to": "C", "conditions": [{"parameter": "F", "mode": "greater", "threshold": 1}]}]},
        {"name": "L1", "states": [{"name": "Loop", "clip": "c", "loop": true}, {"name": "Once"}],
         "transitions": [{"from": "Loop", "to": "Once", "conditions": [{"parameter": "I", "mode": "equals", "threshold": 5}]}]}]})";
  };
  // The act is given the animator so that it can also step frames itself; `frames` is what is
  // stepped after it returns.
  struct Case {
    const char* what;
    bool late;
    std::function<void(engine::Animator&)> act;  // after three frames standing
    int frames;                                  // then stepped
    const char* states;                          // layer 0's and 1's
  };
  const Case cases[] = {
      {"nothing changes", false, [](engine::Animator&) {}, 8, "A Loop"},
      {"the same values written every frame", false,
       [](engine::Animator& a) {
         // Four frames of writes that change no value; they must neither open a transition nor
         // upset the layer.
         for (int i = 0; i < 4; ++i) {
           a.SetBool("B", false);
           a.SetInteger("I", 0);
           a.SetFloat("F", 0.0f);
           a.ResetTrigger("T");
           Frames(1);
         }
       },
       1, "A Loop"},
      {"a trigger no transition tests", false, [](engine::Animator& a) { a.SetTrigger("T"); }, 2, "A Loop"},
      {"a bool", false, [](engine::Animator& a) { a.SetBool("B", true); }, 1, "X Loop"},
      {"an int", false, [](engine::Animator& a) { a.SetInteger("I", 3); }, 1, "C Loop"},
      {"an int the other layer tests", false, [](engine::Animator& a) { a.SetInteger("I", 5); }, 1, "A Once"},
      {"a float", false, [](engine::Animator& a) { a.SetFloat("F", 1.5f); }, 1, "C Loop"},
      {"a value set and set back before the step", false,
       [](engine::Animator& a) {
         // The step sees only the final value, which is the one it had before.
         a.SetBool("B", true);
         a.SetBool("B", false);
       },
       1, "A Loop"},
      {"played away and back", false,
       [](engine::Animator& a) {
         // Leaves A and enters it again before the bool is set. What the layer had settled about
         // its first stay in A must not keep the second from leaving.
         a.Play("X", 0);
         Frames(1);
         a.Play("A", 0);
         Frames(1);
         a.SetBool("B", true);
       },
       1, "X Loop"},
      {"an exit time among its transitions", true, [](engine::Animator&) {}, 6, "C Loop"},
  };
  for (const Case& c : cases) {
    SetUp();
    Use(controller(c.late));
    // Enters A and moves it to 0.5. In the case with the exit time, six more frames bring A to 2
    // in frame 9, exactly the time asked for, though no parameter was written.
    Frames(3);
    // Guards the case itself: if a layer had already moved, the check after the act would prove
    // nothing.
    ASSERT_EQ(Current(0) + " " + Current(1), "A Loop") << c.what;
    c.act(*animator);
    Frames(c.frames);
    EXPECT_EQ(Current(0) + " " + Current(1), c.states) << c.what;
  }
}

// Requests on two layers in one frame each start their own layer at their
// own time and leave the parameters as they were.
TEST_F(AnimatorTest, PlayTimesOnSeveralLayersKeepApart) {
  // The clip is 2 s long, so a frame of 0.25 s adds 0.125 to the normalised time.
  Use(R"({"parameters": [{"name": "F", "type": "float", "default": 0.5}, {"name": "I", "type": "int", "default": 2}],
    "clips": [{"name": "c", "length": 2}],
    "layers": [{"name": "L0", "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "X", "clip": "c"}]},
               {"name": "L1", "states": [{"name": "A", "clip": "c", "loop": true}, {"name": "Y", "clip": "c"}]},
               {"name": "L2", "states": [{"name": "A", "clip": "c", "loop": true}]}]})");
  Frames(2);
  animator->Play("X", 0, 0.25f);
  animator->Play("Y", 1, 0.75f);
  // Layer 2 is already in A. A time is given, so it jumps to 0.5 and does not simply go on.
  animator->Play("A", 2, 0.5f);
  Frames(1);
  EXPECT_EQ(Current(0), "X");
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("L1.Y"));
  // The times asked for, unmoved by the frame that applied them.
  const float expected[] = {0.25f, 0.75f, 0.5f};
  for (int layer = 0; layer < 3; ++layer)
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(layer).normalizedTime, expected[layer]) << layer;
  EXPECT_EQ(animator->GetFloat(engine::Animator::StringToHash("F")), 0.5f);
  EXPECT_EQ(animator->GetInteger(engine::Animator::StringToHash("I")), 2);
  Frames(1);
  // 0.25 + 0.25 / 2 = 0.375: the state runs on from the time it was started at.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

// The clip carries the model 2 along z in 1 s, so each frame of 0.25 s adds 0.5. The first frame
// enters the state and moves nothing. Played once, the motion stops at 2 with the clip's end in
// frame 5; looping, the next frame adds another 0.5.
TEST_F(AnimatorTest, RootMotionMovesTheModelByTheClipShareOfEachFrame) {
  struct Case {
    const char* what;
    const char* loop;
    bool apply;
    std::vector<float> z;
  };
  const Case cases[] = {
      {"once", "false", true, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.0f}},
      {"looping", "true", true, {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f}},
      {"not applied", "true", false, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SetUp();
    Use(std::string(R"({"clips": [{"name": "c", "length": 1, "rootMotion": [0, 0, 2]}],
      "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": )") +
        c.loop + "}]}]}");
    animator->SetApplyRootMotion(c.apply);
    // With no rotation, the clip's motion along z shows in the model's local z.
    model->transform()->SetLocalRotation(engine::Quaternion::identity());
    std::vector<float> z;
    for (int f = 0; f < 6; ++f) {
      Frames(1);
      z.push_back(model->transform()->localPosition().z);
    }
    // Compared exactly, which works because the positions are multiples of 0.5 and a float holds
    // those without rounding.
    EXPECT_EQ(z, c.z) << c.what;
  }
}

TEST_F(AnimatorTest, AnimatorsThatAreDisabledOrWithoutControllerStandStill) {
  Use(R"({"clips": [{"name": "c", "length": 1}], "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": true}]}]})");
  Frames(2);
  animator->SetEnabled(false);
  // Time spent disabled is not caught up on: the state holds 0.25 and goes on to 0.5 in the first
  // frame after being enabled.
  Frames(4);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator->SetEnabled(true);
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  animator->SetRuntimeAnimatorController(nullptr);
  Frames(1);
  EXPECT_EQ(animator->layerCount(), 0);
  // Without a controller there is no layer 0; the question is still allowed and answers an empty
  // info with a hash of 0.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
}

// The step reads each animator's speed, root motion and runs from a table by
// place: places move up when an animator goes, and what is set afterwards
// must reach the moved ones.
TEST_F(AnimatorTest, AnimatorsMovedUpByARemovalStepWithTheirOwnSettings) {
  // One controller is shared by all the animators here, so differences between them can come only
  // from their own settings.
  auto* controller = Use(R"({"clips": [{"name": "c", "length": 1, "rootMotion": [0, 0, 2]}],
    "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c", "loop": true}]}]})");
  struct Made {
    float speed;
    bool rootMotion;
    engine::GameObject* go = nullptr;
    engine::Animator* animator = nullptr;
  };
  // The first is the one removed. The other two differ in speed from it and from each other, so
  // settings read from a neighbour's place would give a wrong time or position.
  std::vector<Made> made = {{1.0f, false}, {2.0f, true}, {0.5f, true}};
  for (Made& m : made) {
    m.go = engine::GameObject::Create("moved");
    m.go->transform()->SetLocalRotation(engine::Quaternion::identity());
    m.animator = m.go->AddComponent<engine::Animator>();
    m.animator->SetRuntimeAnimatorController(controller);
    m.animator->SetSpeed(m.speed);
    m.animator->SetApplyRootMotion(m.rootMotion);
  }
  Frames(1);  // entered
  // made[0].go and made[0].animator are dead from here on and must not be touched.
  engine::Object::DestroyImmediate(made[0].go);
  // The second animator moves to 0.5 and z 1, the third to 0.125 and z 0.25.
  Frames(1);  // the places close up after this step
  made[1].animator->SetSpeed(4.0f);
  made[2].animator->SetApplyRootMotion(false);
  // Made after the removal, so it joins a table whose places have just moved.
  engine::GameObject* late = engine::GameObject::Create("late");
  auto* lateAnimator = late->AddComponent<engine::Animator>();
  lateAnimator->SetRuntimeAnimatorController(controller);
  Frames(1);
  // At speed 4 a frame of 0.25 s adds a whole second to the 0.5 it had, and the root motion of
  // that second takes z from 1 to 3.
  EXPECT_FLOAT_EQ(made[1].animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1.0f);
  EXPECT_FLOAT_EQ(made[1].go->transform()->localPosition().z, 3.0f);
  // The time still advances by 0.125 with root motion off, while z stays at the 0.25 reached
  // before the change.
  EXPECT_FLOAT_EQ(made[2].animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(made[2].go->transform()->localPosition().z, 0.25f);
  Frames(1);
  // Entered in the frame before, so it has moved for one frame.
  EXPECT_FLOAT_EQ(lateAnimator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f);
}

// A hidden window's or a pooled object's animators are not walked by the frame, and those shown again step
// in the order they were made, as their events show.
TEST_F(AnimatorTest, HiddenAnimatorsCostTheFrameNothingAndShownAgainStepInMakingOrder) {
  // Both states have a clip whose event at 0 carries the given name, so entering either one writes
  // that name to the log and shows which animator was stepped when.
  auto controllerWith = [&](const char* event) {
    // The fixture's list owns the controller; the animator is given a plain pointer, so the
    // controller has to be kept for as long as it is used.
    controllers.push_back(std::make_unique<engine::AnimatorController>(
        "Test", engine::AnimatorContent::ParseController(
                    std::string(R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0, "functionName": ")") +
                    event + R"("}]}, {"name": "d", "length": 1, "events": [{"time": 0, "functionName": ")" + event +
                    R"("}]}], "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c"}, {"name": "B", "clip": "d"}]}]})")));
    return controllers.back().get();
  };
  Use(R"({"clips": [{"name": "c", "length": 1}], "layers": [{"name": "Base", "states": [{"name": "A", "clip": "c"}]}]})");
  // The baseline includes the fixture's own animator; the later counts are compared with it.
  const size_t walked = engine::FrameWalkNow().animators;
  std::vector<engine::GameObject*> pooled;
  for (const char* event : {"first", "second", "third"}) {
    engine::GameObject* go = engine::GameObject::Create(event);
    go->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controllerWith(event));
    go->AddComponent<LoggingEventReceiver>();
    pooled.push_back(go);
  }
  // The new animators count as soon as they are made, before any frame is stepped.
  EXPECT_EQ(engine::FrameWalkNow().animators, walked + 3);
  Frames(1);
  EXPECT_EQ(TakeAnimLog(), (Lines{"first@1", "second@1", "third@1"}));
  for (engine::GameObject* go : pooled) go->SetActive(false);
  Frames(1);
  EXPECT_EQ(engine::FrameWalkNow().animators, walked) << "the hidden ones are off the walk";
  // Shown again last first: still stepped first made, first.
  for (auto it = pooled.rbegin(); it != pooled.rend(); ++it) (*it)->SetActive(true);
  // Switching the middle one off and on again, after all are shown, is a second way to disturb the
  // order.
  pooled[1]->GetComponent<engine::Animator>()->SetEnabled(false);
  pooled[1]->GetComponent<engine::Animator>()->SetEnabled(true);
  // B is a different state from the one each is in, so playing it from 0 is an entry and fires the
  // event at 0.
  for (engine::GameObject* go : pooled) go->GetComponent<engine::Animator>()->Play("B", 0, 0.0f);
  Frames(1);
  EXPECT_EQ(TakeAnimLog(), (Lines{"first@3", "second@3", "third@3"}));
  EXPECT_EQ(engine::FrameWalkNow().animators, walked + 3);
  // pooled[0] dangles after this. The frame that follows must find two of the three on the walk.
  engine::Object::DestroyImmediate(pooled[0]);
  Frames(1);
  EXPECT_EQ(engine::FrameWalkNow().animators, walked + 2);
}

// Logs like the logging behaviour and, at the first layer's enter, runs what
// the case does to the animators while the rest of the frame's notices wait.
class ActingStateBehaviour : public LoggingStateBehaviour {
  VORN_ENGINE_TYPE(ActingStateBehaviour, LoggingStateBehaviour)

 public:
  // The engine creates the behaviours from the names in the controller, so a test has no instance
  // to hand its act to. One static slot serves them all, and whoever fills it has to see that
  // nothing is left in it for a later test.
  static std::function<void(engine::Animator&)>& Act() {
    static std::function<void(engine::Animator&)> act;
    return act;
  }
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override {
    // Logged before the act runs, so the notice that caused the act is on record even when the act
    // does away with the animator.
    LoggingStateBehaviour::OnStateEnter(animator, info, layer);
    // The slot is emptied before the act is called, so the act runs once even if it brings about
    // further enters. The function then lives in a temporary of this call and survives the
    // behaviour being destroyed by its own act.
    if (layer == 0 && Act()) std::exchange(Act(), nullptr)(animator);
  }
};

// A handler that swaps, drops or destroys an animator leaves notices queued
// that name what it let go: they are dropped, never delivered to what took
// its place, and the frame goes on with the other animators.
TEST_F(AnimatorTest, WhatAHandlerDoesToAnAnimatorDropsOnlyItsOwnQueuedNotices) {
  // A controller naming an unknown behaviour is refused when it is parsed, so the type has to be
  // registered first.
  engine::TypeRegistry::Register<ActingStateBehaviour>();
  // Enough layers that the notices fetched ahead of the first reach past it.
  constexpr int kLayers = 16;
  std::string layers;
  for (int i = 0; i < kLayers; ++i) {
    layers += std::string(i ? "," : "") + R"({"name": "L)" + std::to_string(i) +
              R"(", "behaviours": ["ActingStateBehaviour"], "states": [{"name": "A", "clip": "c", "loop": true}]})";
  }
  const std::string many = R"({"clips": [{"name": "c", "length": 1}], "layers": [)" + layers + "]}";
  const std::string single = R"({"clips": [{"name": "c", "length": 1}],
    "layers": [{"name": "Base", "behaviours": ["LoggingStateBehaviour"], "states": [{"name": "B", "clip": "c"}]}]})";
  // What a complete first frame logs: "enter A@1", "enter A/1@1" and so on up to "enter A/15@1".
  Lines allLayers;
  for (int i = 0; i < kLayers; ++i) allLayers.push_back("enter A" + (i ? "/" + std::to_string(i) : "") + "@1");

  // The flags describe what may be lost. Replacing, dropping or destroying loses the acting
  // animator's remaining 15 notices; setting the same controller again, disabling or hiding loses
  // none.
  struct Case {
    const char* what;
    std::function<void(engine::Animator& acting, engine::GameObject* other)> act;
    bool actingDropped;  // the rest of the acting animator's notices
    bool otherHeard;     // the next animator's notice
    Lines next;          // what the frame after brings
    bool actingStands;   // its time stays where it was
  };
  const std::vector<Case> cases = {
      {"another controller",
       [&](engine::Animator&, engine::GameObject*) { Use(single); },
       true,
       true,
       {"enter B@2"},
       false},
      {"no controller",
       [](engine::Animator& a, engine::GameObject*) { a.SetRuntimeAnimatorController(nullptr); },
       true,
       true,
       {},
       false},
      {"the same controller",
       [](engine::Animator& a, engine::GameObject*) { a.SetRuntimeAnimatorController(a.runtimeAnimatorController()); },
       false,
       true,
       {},
       false},
      {"the animator destroyed",
       [](engine::Animator& a, engine::GameObject*) { engine::Object::DestroyImmediate(&a); },
       true,
       true,
       {},
       false},
      {"its object destroyed",
       [this](engine::Animator&, engine::GameObject*) { engine::Object::DestroyImmediate(model); },
       true,
       true,
       {},
       false},
      {"the next animator destroyed",
       [](engine::Animator&, engine::GameObject* other) { engine::Object::DestroyImmediate(other); },
       false,
       false,
       {},
       false},
      {"the animator disabled",
       [](engine::Animator& a, engine::GameObject*) { a.SetEnabled(false); },
       false,
       true,
       {},
       true},
      {"its object deactivated",
       [this](engine::Animator&, engine::GameObject*) { model->SetActive(false); },
       false,
       true,
       {},
       true},
      {"its parent deactivated",
       [this](engine::Animator&, engine::GameObject*) { model->transform()->parent()->gameObject()->SetActive(false); },
       false,
       true,
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Tears down what the last round built, so that no animator or object from it is stepped with
    // the next case; the behaviour type is registered anew afterwards.
    TearDown();
    SetUp();
    engine::TypeRegistry::Register<ActingStateBehaviour>();
    // The parent is there for the case that deactivates it, where the model itself stays active
    // but is hidden through its parent.
    engine::GameObject* parent = engine::GameObject::Create("PARENT");
    model->transform()->SetParent(parent->transform());
    Use(many);
    engine::GameObject* other = engine::GameObject::Create("OTHER");
    // Built by hand, since Use would give the controller to the fixture's animator. The object is
    // made after the model, so its notice comes after the acting animator's.
    controllers.push_back(
        std::make_unique<engine::AnimatorController>("Test", engine::AnimatorContent::ParseController(single)));
    other->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(controllers.back().get());
    // A copy of the pointer, used to check that the act runs for the intended animator.
    engine::Animator* acting = animator;
    // Refers to locals of this round, so it must be used up or replaced before the round ends;
    // layer 0's first enter uses it up.
    ActingStateBehaviour::Act() = [&, other](engine::Animator& a) {
      EXPECT_EQ(&a, acting);
      c.act(a, other);
    };
    Frames(1);
    // Layer 0's own notice has already been delivered when the act runs, so one line remains even
    // when the rest are dropped.
    Lines heard = c.actingDropped ? Lines{allLayers[0]} : allLayers;
    if (c.otherHeard) heard.push_back("enter B@1");
    EXPECT_EQ(TakeAnimLog(), heard);
    Frames(1);
    // A new controller enters its default state in the next frame. Setting the same controller
    // again brings no second entry, so nothing is logged there.
    EXPECT_EQ(TakeAnimLog(), c.next);
    // Checked just where the animator is known to be alive. It was entered at 0 and then switched
    // off, so the second frame must not have moved it.
    if (c.actingStands) { EXPECT_FLOAT_EQ(acting->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f); }
  }
  ActingStateBehaviour::Act() = nullptr;
}

// Runs its act at the first clip event it hears.
class ActingEventReceiver : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(ActingEventReceiver, engine::Behaviour)

 public:
  void OnAnimationEvent(std::string_view) override {}
  void OnAnimatorEvent(const engine::AnimationEvent&) override {
    // Emptied before it is called, so an event that comes during or after the act does not run it
    // again.
    if (act) std::exchange(act, nullptr)();
  }
  std::function<void()> act;
};

// A handler that lets the controller go, among several that hear one state
// notice or one clip event, is the last of them to hear it.
TEST_F(AnimatorTest, AHandlerThatLetsTheControllerGoIsTheLastToHearItsNotice) {
  // The entry is heard by the layer's acting behaviour and then by the state's logging one, and
  // the clip's event at 0 falls in the same frame, so both kinds of notice are pending in frame 1.
  const std::string controller =
      R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 0, "functionName": "Start"}]}],
    "layers": [{"name": "Base", "behaviours": ["ActingStateBehaviour"],
      "states": [{"name": "A", "clip": "c", "loop": true, "behaviours": ["LoggingStateBehaviour"]}]}]})";
  const std::string other = R"({"layers": [{"name": "Base", "states": [{"name": "B"}]}]})";
  // Four rounds: the controller is let go at the state notice or at the clip event, and either
  // replaced or dropped.
  for (const bool atEvent : {false, true}) {
    for (const bool swapped : {false, true}) {
      SCOPED_TRACE(std::string(atEvent ? "at the clip event" : "at the state notice") +
                   (swapped ? ", another controller" : ", none"));
      TearDown();
      SetUp();
      engine::TypeRegistry::Register<ActingStateBehaviour>();
      // The acting receiver comes before the logging one on the object.
      engine::GameObject* go = engine::GameObject::Create("EVENTS");
      // The order of adding matters: the receiver that acts has to hear the event before the one
      // that logs, or the log could not show that delivery stopped.
      auto* receiver = go->AddComponent<ActingEventReceiver>();
      go->AddComponent<LoggingEventReceiver>();
      // The fixture's pointer is turned to this object's animator, because Use and the act below
      // work on whatever it points to.
      animator = go->AddComponent<engine::Animator>();
      Use(controller);
      // `swapped` is copied while the rest is held by reference, so the act must run within this
      // round.
      const auto letGo = [&, swapped] {
        if (swapped) {
          Use(other);
        } else {
          animator->SetRuntimeAnimatorController(nullptr);
        }
      };
      if (atEvent) {
        receiver->act = letGo;
      } else {
        ActingStateBehaviour::Act() = [letGo](engine::Animator&) { letGo(); };
      }
      Frames(1);
      // The layer's behaviour hears the entry first, then the state's; the
      // clip event comes after both.
      EXPECT_EQ(TakeAnimLog(), atEvent ? (Lines{"enter A@1", "enter A@1"}) : Lines{"enter A@1"});
      ActingStateBehaviour::Act() = nullptr;
    }
  }
}

}  // namespace
}  // namespace animtest
