// The animator's state streams as the pawns use them: the basic attack chain
// of the authored controller under tests/fixtures/animation/, requests made
// from inside a notification, disposal during a delivery and a controller
// swap.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "rx/Disposable.h"
#include "rx/ObservableStateMachineTrigger.h"
#include "rx/ObservableTriggers.h"
#include "tests/support/Fixtures.h"

namespace {

using engine::Animator;
using rx::ObservableStateMachineTrigger;

// Sums of this step stay exact too, so 64 frames make one second and the timing bounds below need
// to allow for whole frames, not for drift.
constexpr float kStreamDt = 1.0f / 64.0f;  // exact in binary
const char* const kChainStates[] = {"Idle", "Attack_01_01", "Attack_02_01", "Attack_03_01"};

// The model's receiver of clip events.
class ChainHitReceiver : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(ChainHitReceiver, engine::Behaviour)

 public:
  // Borrowed from the fixture; while it is null, only the hit times are kept.
  std::vector<std::string>* log = nullptr;
  std::vector<double> hits;
  void OnAnimationEvent(std::string_view) override {}
  void OnAnimatorEvent(const engine::AnimationEvent& e) override {
    // Other events on the clips are ignored, so hits holds one entry for each TargetHit and can be
    // matched to the attacks by index.
    if (e.functionName != "TargetHit") return;
    hits.push_back(engine::Time::timeAsDouble());
    if (log) log->push_back("TargetHit(" + std::to_string(e.intParameter) + ")");
  }
};

// The state info is asked about each known name in turn. A state outside kChainStates comes back
// as "?", which then shows up in the compared log.
std::string StateNameOf(const engine::AnimatorStateInfo& info) {
  for (const char* s : kChainStates) {
    if (info.IsName(s)) return s;
  }
  return "?";
}

// Gives each test a fresh engine with one animator running the authored controller. The object
// pointers are not deleted here; the engine is reset before and after each test instead.
class AnimatorStreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // The text has to be registered before LoadAsset asks for the same name. AControllerSwap...
    // also relies on this name as the base of its override.
    engine::AssetCatalogue::RegisterText("Anim/AttackChain", vorn::test::ReadFixture("animation/attack_chain.json"));
    controller = engine::AssetCatalogue::LoadAsset("Anim/AttackChain");
    // A failed fatal assertion ends SetUp here and keeps the test body from running with a null
    // animator.
    ASSERT_NE(dynamic_cast<engine::RuntimeAnimatorController*>(controller), nullptr);
    model = engine::GameObject::Create("MODEL");
    animator = model->AddComponent<Animator>();
    receiver = model->AddComponent<ChainHitReceiver>();
    // Clip events and the stream handlers write to the same log, so the tests can check how the
    // two interleave and not just what each delivers.
    receiver->log = &log;
    animator->SetRuntimeAnimatorController(dynamic_cast<engine::RuntimeAnimatorController*>(controller));
  }
  void TearDown() override { engine::Engine::Reset(); }

  // Looks the trigger up afresh on each call, because setting another controller replaces it. Null
  // means that there was not exactly one, which callers must check before use.
  ObservableStateMachineTrigger* Trigger() {
    auto triggers = animator->GetBehaviours<ObservableStateMachineTrigger>();
    return triggers.size() == 1 ? triggers[0] : nullptr;
  }
  static void Frames(int n) { engine::Engine::RunFrames(n, kStreamDt); }

  engine::Object* controller = nullptr;
  engine::GameObject* model = nullptr;
  Animator* animator = nullptr;
  ChainHitReceiver* receiver = nullptr;
  std::vector<std::string> log;
};

// The playback speed the pawn gives a basic attack: an attack interval less
// 0.28 s is the window the clip must fit in.
float AttackSpeedFor(float clipLength, float attackInterval) {
  // An interval of 1.0 s leaves 0.72 s: a 0.9 s clip then plays at 0.9 / 0.72 = 1.25, while a 0.7
  // s clip fits. With a positive window the result is never below 1, so short clips are not slowed
  // down.
  const float window = attackInterval - 0.28f;
  return clipLength <= window ? 1.0f : clipLength / window;
}

// Only the first attack is started from the test body. The enter handler clears the flag that
// started it, and the exit handler plays the next one, so the chain drives itself through the
// streams until the third attack has ended.
TEST_F(AnimatorStreamsTest, AttackChainHitsAtTheScaledEventTimeAndReturnsToIdleByExitTime) {
  ObservableStateMachineTrigger* trigger = Trigger();
  ASSERT_NE(trigger, nullptr);
  const int attack = Animator::StringToHash("Attack"), count = Animator::StringToHash("AttackCount");
  const float lengths[] = {0.9f, 0.9f, 0.7f};
  std::vector<double> enters, exits;
  std::vector<float> enterLengths;
  // Number of the attack being played, counted from 1. The exit handler raises it to 2 and 3, each
  // starting an attack, and to 4, which restores normal speed.
  int motion = 1;
  auto play = [&](int n) {
    // Attack numbers start at 1 and the lengths at index 0. The speed is set anew for each attack,
    // since the third clip needs a different one from the first two.
    animator->SetSpeed(AttackSpeedFor(lengths[n - 1], 1.0f));
    animator->SetInteger(count, n);
    animator->SetBool(attack, true);
  };
  trigger->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
    log.push_back("enter " + StateNameOf(i.StateInfo));
    // Idle is logged but not timed, which keeps enters, enterLengths and lengths aligned by index.
    // The exit handler skips it for the same reason, and also so that leaving Idle does not
    // advance the chain.
    if (i.StateInfo.IsName("Idle")) return;
    enters.push_back(engine::Time::timeAsDouble());
    enterLengths.push_back(i.StateInfo.length);
    // Without this the flag would still be set when the chain is back in Idle, and a return to
    // Idle could no longer be told from a new request.
    i.Animator->SetBool(attack, false);  // the pawn resets its parameters as the attack starts
  });
  trigger->OnStateExitAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
    log.push_back("exit " + StateNameOf(i.StateInfo));
    if (i.StateInfo.IsName("Idle")) return;
    exits.push_back(engine::Time::timeAsDouble());
    // The end of a basic attack advances the chain.
    if (++motion <= 3) {
      play(motion);
    } else {
      animator->SetSpeed(1.0f);
    }
  });
  // Lets the animator enter Idle first, so that the first attack starts from there and "enter
  // Idle" opens the log.
  Frames(1);
  play(1);
  // The first two attacks take (0.9 + 0.2) / 1.25 = 0.88 s each and the third 0.7 + 0.2 = 0.9 s,
  // about 2.66 s in all, so three seconds cover the chain with room for frame rounding.
  Frames(3 * 64);

  // The state being entered is announced before the one being left, both on the way into an attack
  // and on the way back to Idle.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "enter Idle",
                     "enter Attack_01_01", "exit Idle", "TargetHit(1)", "enter Idle", "exit Attack_01_01",
                     "enter Attack_02_01", "exit Idle", "TargetHit(1)", "enter Idle", "exit Attack_02_01",
                     "enter Attack_03_01", "exit Idle", "TargetHit(1)", "enter Idle", "exit Attack_03_01"}));
  ASSERT_EQ(receiver->hits.size(), 3u);
  ASSERT_EQ(enters.size(), 3u);
  ASSERT_EQ(exits.size(), 3u);
  // 1.0 s between attacks and 0.9 s clips: 1.25; the 0.7 s clip fits and plays at 1.
  EXPECT_FLOAT_EQ(AttackSpeedFor(0.9f, 1.0f), 1.25f);
  EXPECT_EQ(AttackSpeedFor(0.7f, 1.0f), 1.0f);
  for (size_t n = 0; n < 3; ++n) {
    const double speed = AttackSpeedFor(lengths[n], 1.0f);
    const double hitAfter = receiver->hits[n] - enters[n];
    // The event sits 0.4 s into the clip, so at speed 1.25 it is due after 0.32 s. That is 20.48
    // frames, so it is seen on frame 21, less than one frame late.
    EXPECT_GE(hitAfter, 0.4 / speed - 1e-9) << "attack " << n + 1;
    EXPECT_LT(hitAfter, 0.4 / speed + kStreamDt) << "attack " << n + 1;
    // Exit time 1 then a 0.2 s transition back to idle.
    const double exitAfter = exits[n] - enters[n];
    // For the first attack this is 1.1 / 1.25 = 0.88 s, since the speed shortens the transition
    // along with the clip. The upper bound leaves two frames of slack where the hit has one.
    EXPECT_GE(exitAfter, (lengths[n] + 0.2) / speed - 1e-9) << "attack " << n + 1;
    EXPECT_LT(exitAfter, (lengths[n] + 0.2) / speed + 2 * kStreamDt) << "attack " << n + 1;
    // The reported length is already divided by the speed: 0.9 s at 1.25 is reported as 0.72 s.
    EXPECT_FLOAT_EQ(enterLengths[n], static_cast<float>(lengths[n] / speed)) << "attack " << n + 1;
  }
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

// Play is called from the handler of the very state change being delivered. The handler must still
// see Idle, and the move to the attack must come on frame 2, not within frame 1.
TEST_F(AnimatorStreamsTest, RequestsMadeInsideANotificationTakeEffectAtTheNextStep) {
  ObservableStateMachineTrigger* trigger = Trigger();
  ASSERT_NE(trigger, nullptr);
  std::vector<int> enterFrames;
  bool played = false;
  trigger->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
    log.push_back("enter " + StateNameOf(i.StateInfo) + "@" + std::to_string(engine::Time::frameCount()));
    // The guard makes this a single request, which playCount confirms at the end.
    if (!played && i.StateInfo.IsName("Idle")) {
      played = true;
      i.Animator->Play("Attack_03_01");
      // Still the old state while the notification runs.
      log.push_back(i.Animator->GetCurrentAnimatorStateInfo(0).IsName("Idle") ? "still Idle" : "moved");
    }
  });
  trigger->OnStateExitAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
    log.push_back("exit " + StateNameOf(i.StateInfo) + "@" + std::to_string(engine::Time::frameCount()));
  });
  Frames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Idle@1", "still Idle", "enter Attack_03_01@2", "exit Idle@2"}));
  EXPECT_EQ(animator->LastPlayed(-1).state, "Attack_03_01");
  EXPECT_EQ(animator->playCount(), 1);
}

TEST_F(AnimatorStreamsTest, DisposingDuringADeliverySilencesTheLaterHandlersOfIt) {
  ObservableStateMachineTrigger* trigger = Trigger();
  ASSERT_NE(trigger, nullptr);
  rx::Disposable second;
  rx::CompositeDisposable all;
  // This subscription must come first, so that it runs ahead of the one it silences. It is left
  // out of the composite on purpose: it goes on to hear the second state as well, which accounts
  // for both "first" entries.
  trigger->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo&) {
    log.push_back("first");
    all.Dispose();  // as a pawn going back to its pool clears its observers
  });
  rx::AddTo(trigger->OnStateEnterAsObservable().Subscribe(
                [&](const ObservableStateMachineTrigger::OnStateInfo&) { log.push_back("second"); }),
            all);
  // Covers a different stream of the same trigger, to show that the composite silences that one
  // too.
  rx::AddTo(trigger->OnStateExitAsObservable().Subscribe(
                [&](const ObservableStateMachineTrigger::OnStateInfo&) { log.push_back("exit"); }),
            all);
  Frames(1);  // enter Idle
  // Had the disposal missed anything, this change would log "second" for the attack entered or
  // "exit" for Idle.
  animator->Play("Attack_01_01");
  Frames(1);  // enter Attack_01_01, exit Idle
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

TEST_F(AnimatorStreamsTest, AControllerSwapHandsOutTheNewControllersTriggersAndEndsTheOldStreams) {
  ObservableStateMachineTrigger* old = Trigger();
  ASSERT_NE(old, nullptr);
  bool oldCompleted = false;
  // The second callback runs when the stream completes, which is how the test learns that the old
  // controller's streams have ended.
  old->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo&) { log.push_back("old"); },
                                            [&] { oldCompleted = true; });
  Frames(1);
  // The override names its base by the asset name registered in SetUp. Its second clip slot
  // supplies the clip that Attack_01_01 is expected to play at the end.
  engine::AssetCatalogue::RegisterText("Anim/AttackChain_Sword",
                                       R"({"kind": "AnimatorOverrideController", "base": "Anim/AttackChain",
                                           "clips": [null, {"name": "Attack_01_01_Sword", "length": 0.5}]})");
  auto* sword = dynamic_cast<engine::AnimatorOverrideController*>(engine::AssetCatalogue::LoadAsset("Anim/AttackChain_Sword"));
  ASSERT_NE(sword, nullptr);
  animator->SetRuntimeAnimatorController(sword);
  // No frame has run since the swap, so the old streams must complete within the setter itself.
  EXPECT_TRUE(oldCompleted);
  // The trigger has to be asked for again; old must not be used from here on.
  ObservableStateMachineTrigger* now = Trigger();
  // The old trigger is gone, and its address may be the new one's: what tells them apart is that the old
  // streams ended and only the new ones hear the new controller's states.
  ASSERT_NE(now, nullptr);
  now->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
    log.push_back("new " + StateNameOf(i.StateInfo));
  });
  animator->Play("Attack_01_01");
  Frames(1);
  // The attack was requested before the first frame under the new controller, so the new stream
  // reports it without an Idle before it.
  EXPECT_EQ(log, (std::vector<std::string>{"old", "new Attack_01_01"}));
  ASSERT_EQ(animator->GetCurrentAnimatorClipInfo(0).size(), 1u);
  EXPECT_EQ(animator->GetCurrentAnimatorClipInfo(0)[0].clip->name, "Attack_01_01_Sword");
}

// A crowd's notices of one step are delivered one after another while later
// ones are read ahead: what an early handler does to the later animators and
// their streams is what those see.
TEST_F(AnimatorStreamsTest, AHandlerActingOnLaterAnimatorsOfTheSameStepIsSeenByTheirNotices) {
  // The handler of animator 0 acts on the others during the delivery: it silences 2, adds a second
  // subscriber to 4 and destroys 6 to 11. Animators 1, 3 and 5 are left alone as controls.
  constexpr int kCrowd = 12;
  std::vector<engine::GameObject*> models;
  std::vector<rx::Disposable> subscriptions;
  bool acted = false;
  for (int i = 0; i < kCrowd; ++i) {
    engine::GameObject* go = engine::GameObject::Create("CROWD_" + std::to_string(i));
    auto* a = go->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(dynamic_cast<engine::RuntimeAnimatorController*>(controller));
    models.push_back(go);
  }
  auto triggerOf = [&](int i) {
    auto triggers =
        models[static_cast<size_t>(i)]->GetComponent<Animator>()->GetBehaviours<ObservableStateMachineTrigger>();
    return triggers.size() == 1 ? triggers[0] : nullptr;
  };
  for (int i = 0; i < kCrowd; ++i) {
    ObservableStateMachineTrigger* t = triggerOf(i);
    ASSERT_NE(t, nullptr);
    // The position in this vector must equal the animator's number, because the handler disposes
    // subscriptions[2] by index. The number is captured by value, since the handlers run after the
    // loop has ended.
    subscriptions.push_back(
        t->OnStateEnterAsObservable().Subscribe([&, i](const ObservableStateMachineTrigger::OnStateInfo&) {
          log.push_back(std::to_string(i));
          // Acts once only: on the next frame animator 0 signals again, when animators 6 and up
          // are gone and 4 already has its extra subscriber.
          if (i != 0 || acted) return;
          acted = true;
          subscriptions[2].Dispose();
          // Added while the step's notices are being delivered, yet before that of animator 4, so
          // "4+" is expected in this same frame and not only in the next.
          triggerOf(4)->OnStateEnterAsObservable().Subscribe(
              [&](const ObservableStateMachineTrigger::OnStateInfo&) { log.push_back("4+"); });
          for (int gone = 6; gone < kCrowd; ++gone) engine::Object::DestroyImmediate(models[static_cast<size_t>(gone)]);
        }));
  }
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "3", "4", "4+", "5"}));
  log.clear();
  // The fixture's own animator has no subscriber, so whatever it does leaves no trace in the log.
  animator->Play("Idle");
  for (int i = 0; i < 6; ++i) models[static_cast<size_t>(i)]->GetComponent<Animator>()->Play("Attack_01_01");
  Frames(1);
  // The destroyed ones are gone, the disposed one stays silent.
  EXPECT_EQ(log, (std::vector<std::string>{"0", "1", "3", "4", "4+", "5"}));
  for (int i = 0; i < 6; ++i) engine::Object::DestroyImmediate(models[static_cast<size_t>(i)]);
}

// A stream's end comes when its binding goes: at once for an animator none
// of whose notices are out, after the step's notices for one whose are.
TEST_F(AnimatorStreamsTest, AStreamLetGoInsideAStepEndsWhenItsAnimatorHasNoNoticeOutElseAfterTheStep) {
  // Both rounds let go of B from A's handler and differ only in whether B also changed state in
  // that step. That alone decides whether "B done" comes before or after C's notice.
  for (const bool bHasNotice : {false, true}) {
    SCOPED_TRACE(bHasNotice ? "B has a notice out" : "B has none");
    std::vector<engine::GameObject*> models;
    std::vector<ObservableStateMachineTrigger*> triggers;
    for (const char* name : {"A", "B", "C"}) {
      engine::GameObject* go = engine::GameObject::Create(name);
      auto* a = go->AddComponent<Animator>();
      a->SetRuntimeAnimatorController(dynamic_cast<engine::RuntimeAnimatorController*>(controller));
      auto found = a->GetBehaviours<ObservableStateMachineTrigger>();
      ASSERT_EQ(found.size(), 1u);
      models.push_back(go);
      triggers.push_back(found[0]);
    }
    // Runs before the handlers are attached, so the entries into Idle are not heard and A's
    // handler first acts in the step under test.
    Frames(1);  // all three in Idle
    bool acted = false;
    triggers[0]->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
      log.push_back("A enter " + StateNameOf(i.StateInfo));
      if (acted) return;
      acted = true;
      // Taking the controller away ends B's binding, and with it the stream subscribed to below.
      models[1]->GetComponent<Animator>()->SetRuntimeAnimatorController(nullptr);
    });
    triggers[1]->OnStateEnterAsObservable().Subscribe(
        [&](const ObservableStateMachineTrigger::OnStateInfo& i) {
          log.push_back("B enter " + StateNameOf(i.StateInfo));
        },
        [&] { log.push_back("B done"); });
    triggers[2]->OnStateEnterAsObservable().Subscribe([&](const ObservableStateMachineTrigger::OnStateInfo& i) {
      log.push_back("C enter " + StateNameOf(i.StateInfo));
    });
    log.clear();
    models[0]->GetComponent<Animator>()->Play("Attack_01_01");
    // Gives B a notice of its own in the step. Even then "B enter" is not expected, because A's
    // handler has let the stream go before B's turn.
    if (bHasNotice) models[1]->GetComponent<Animator>()->Play("Attack_01_01");
    models[2]->GetComponent<Animator>()->Play("Attack_01_01");
    Frames(1);
    if (bHasNotice) {
      EXPECT_EQ(log, (std::vector<std::string>{"A enter Attack_01_01", "C enter Attack_01_01", "B done"}));
    } else {
      EXPECT_EQ(log, (std::vector<std::string>{"A enter Attack_01_01", "B done", "C enter Attack_01_01"}));
    }
    // The handlers refer to locals of this round, so the models go before those do. Clearing the
    // log afterwards starts the next round empty.
    for (engine::GameObject* go : models) engine::Object::DestroyImmediate(go);
    log.clear();
  }
}

}  // namespace
