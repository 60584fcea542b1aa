// Particle timing: how long an effect counts as playing, looping or not,
// stopped, paused, simulated, sped up and on an inactive object.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/Engine.h"
#include "engine/FrameWalk.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace particletest {
namespace {

constexpr float kStep = 0.125f;  // exact in binary: times add up without drift

class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  static engine::ParticleSystem* Make(const char* name, float duration, float lifetime, bool loop) {
    auto* ps = engine::GameObject::Create(name)->AddComponent<engine::ParticleSystem>();
    ps->SetDuration(duration);
    ps->SetStartLifetime(lifetime);
    ps->SetLoop(loop);
    return ps;
  }
  // Game time at the end of the first frame after which the system no
  // longer plays; -1 when it still plays after `limit` seconds.
  static double EndsAt(engine::ParticleSystem& ps, double limit = 20.0) {
    while (engine::Time::timeAsDouble() < limit) {
      engine::Engine::Tick(kStep);
      if (!ps.isPlaying()) return engine::Time::timeAsDouble();
    }
    return -1.0;
  }
};

TEST_F(ParticleTest, PlayingLastsForTheDurationAndTheLifetimeUnlessItLoopsOrIsStopped) {
  struct Case {
    const char* what;
    float duration, lifetime;
    bool loop;
    double stopAt;  // game time of a Stop; < 0 for none
    double endsAt;
  };
  const Case cases[] = {
      {"once: duration + lifetime", 1.0f, 0.5f, false, -1, 1.5},
      {"once, no lifetime", 2.0f, 0.0f, false, -1, 2.0},
      {"looping never ends by itself", 1.0f, 0.5f, true, -1, -1},
      {"looping marker stopped: its lifetime on", 1.0f, 0.5f, true, 3.0, 3.5},
      {"stopped late in a single cycle: what the cycle leaves", 1.0f, 0.5f, false, 1.25, 1.5},
      {"stopped early: a lifetime on", 4.0f, 0.5f, false, 1.0, 1.5},
      {"duration and lifetime 0: over at the next step", 0.0f, 0.0f, false, -1, kStep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Engine::Reset();
    engine::ParticleSystem* ps = Make("FX", c.duration, c.lifetime, c.loop);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());  // from Play on, also when nothing would live
    if (c.stopAt >= 0) {
      while (engine::Time::timeAsDouble() < c.stopAt) engine::Engine::Tick(kStep);
      ps->Stop();
      EXPECT_TRUE(ps->isPlaying());
      EXPECT_FALSE(ps->isEmitting());
    }
    EXPECT_DOUBLE_EQ(EndsAt(*ps), c.endsAt);
    if (c.endsAt > 0) { EXPECT_TRUE(ps->isStopped()); }
  }
}

TEST_F(ParticleTest, AWaitWhilePlayingEndsOnceDurationAndLifetimeHavePassed) {
  engine::ParticleSystem* ps = Make("FX_Hit", 1.0f, 0.5f, false);
  auto* host = engine::GameObject::Create("Entry")->AddComponent<engine::ParticleSystemRenderer>();
  double endedAt = -1;
  ps->Play();
  host->StartRoutine([](engine::ParticleSystem* p, double* out) -> engine::Routine {
    const engine::WaitWhile waited{[p] { return p->isPlaying(); }};
    co_await waited;
    *out = engine::Time::timeAsDouble();
  }(ps, &endedAt));
  engine::Engine::RunFrames(20, kStep);
  // Routines test before the particles advance: the wait sees the end in
  // the frame after the one that reaches 1.5 s.
  EXPECT_DOUBLE_EQ(endedAt, 1.5 + kStep);
}

TEST_F(ParticleTest, TurningLoopingOffLetsTheCycleInProgressRunOut) {
  // The floor marker's fade: no longer looping, it ends at the end of its
  // cycle plus the lifetime.
  engine::ParticleSystem* ps = Make("FX_UI_Picking", 1.0f, 0.25f, true);
  ps->Play();
  engine::Engine::RunFrames(18, kStep);  // 2.25 s: a quarter into the third cycle
  EXPECT_DOUBLE_EQ(ps->time(), 0.25);
  ps->SetLoop(false);
  EXPECT_DOUBLE_EQ(EndsAt(*ps), 3.25);
}

TEST_F(ParticleTest, ChildrenFollowAndSpeedPauseSimulateAndInactivityTell) {
  engine::ParticleSystem* root = Make("FX", 1.0f, 1.0f, false);
  auto* childObject = engine::GameObject::Create("Sub");
  childObject->transform()->SetParent(root->transform());
  auto* child = childObject->AddComponent<engine::ParticleSystem>();
  child->SetLoop(false);
  child->SetDuration(1.0f);
  child->SetStartLifetime(1.0f);
  child->SetSimulationSpeed(2.0f);
  root->Play();
  EXPECT_TRUE(child->isPlaying());
  engine::Engine::RunFrames(8, kStep);  // 1 s: the child at twice the speed is over
  EXPECT_TRUE(root->isPlaying());
  EXPECT_FALSE(child->isPlaying());

  root->Pause(false);
  engine::Engine::RunFrames(16, kStep);
  EXPECT_TRUE(root->isPaused());
  EXPECT_FALSE(root->isPlaying());
  root->Play(false);  // goes on from where it paused
  EXPECT_DOUBLE_EQ(EndsAt(*root), 3.0 + 1.0);

  // Simulate restarts, jumps and stays paused; Play goes on from there.
  root->Simulate(1.5f, false);
  EXPECT_TRUE(root->isPaused());
  EXPECT_DOUBLE_EQ(root->time(), 1.5);
  root->Play(false);
  const double now = engine::Time::timeAsDouble();
  EXPECT_DOUBLE_EQ(EndsAt(*root), now + 0.5);

  // Refused values keep what was there; an inactive object's effect is over.
  root->SetDuration(-1.0f);
  root->SetSimulationSpeed(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(root->duration(), 1.0f);
  EXPECT_FLOAT_EQ(root->simulationSpeed(), 1.0f);
  root->SetLoop(true);
  root->Play();
  root->gameObject()->SetActive(false);
  engine::Engine::Tick(kStep);
  EXPECT_FALSE(root->isPlaying());
  EXPECT_FALSE(child->isPlaying());
}

// Only a live effect costs the frame: one made and never played, one over, one on a hidden object (a closed
// window's, a pooled one) or a destroyed one is off the walk; played again, it is walked and times as before.
TEST_F(ParticleTest, OnlyLiveEffectsAreWalkedAndAHiddenOrDestroyedOneLeavesTheWalk) {
  const size_t walked = engine::FrameWalkNow().particles;
  engine::ParticleSystem* once = Make("Once", 1.0f, 1.0f, false);
  engine::ParticleSystem* loop = Make("Loop", 1.0f, 1.0f, true);
  engine::ParticleSystem* spare = Make("Spare", 1.0f, 1.0f, true);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked) << "made, not played";
  once->Play();
  loop->Play();
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 2);
  EXPECT_DOUBLE_EQ(EndsAt(*once), 2.0);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 1) << "over";
  loop->gameObject()->SetActive(false);
  engine::Engine::Tick(kStep);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked) << "hidden";
  loop->gameObject()->SetActive(true);
  loop->Play();
  once->Play();
  const double now = engine::Time::timeAsDouble();
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 2);
  EXPECT_DOUBLE_EQ(EndsAt(*once), now + 2.0) << "played again, it times from its start";
  spare->Play();
  engine::Object::DestroyImmediate(loop->gameObject());
  engine::Object::DestroyImmediate(spare->gameObject());
  engine::Engine::Tick(kStep);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked) << "destroyed";
  // A system destroyed on its own leaves the walk at once; the one beside it
  // on the same active object plays on.
  engine::ParticleSystem* kept = Make("Kept", 1.0f, 1.0f, true);
  auto* gone = kept->gameObject()->AddComponent<engine::ParticleSystem>();
  kept->Play();
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 2);
  engine::Object::DestroyImmediate(gone);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 1) << "destroyed alone";
  engine::Engine::Tick(kStep);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 1);
  EXPECT_TRUE(kept->isPlaying());
  EXPECT_DOUBLE_EQ(kept->time(), kStep);
}

// Systems destroyed between others close their gaps in the frame's list: each one that stays keeps its own
// settings and timing, and one made afterwards starts from the defaults.
TEST_F(ParticleTest, ASystemKeepsItsOwnTimingWhenOthersAroundItAreDestroyed) {
  struct Case {
    const char* name;
    float duration;
    float speed;
    bool loop;
    bool destroyed;
    double time;  // seconds into the cycle after three frames
  };
  const Case cases[] = {
      {"Gone1", 1.0f, 1.0f, true, true, 0.0},  {"A", 1.0f, 1.0f, false, false, 0.375},
      {"Gone2", 2.0f, 1.0f, false, true, 0.0}, {"B", 0.5f, 2.0f, true, false, 0.25},
      {"Gone3", 3.0f, 3.0f, true, true, 0.0},  {"C", 2.0f, 0.5f, false, false, 0.1875},
  };
  const size_t walked = engine::FrameWalkNow().particles;
  std::vector<engine::ParticleSystem*> made;
  for (const Case& c : cases) {
    engine::ParticleSystem* ps = Make(c.name, c.duration, 1.0f, c.loop);
    ps->SetSimulationSpeed(c.speed);
    ps->Play();
    made.push_back(ps);
  }
  engine::Engine::RunFrames(2, kStep);
  for (size_t i = 0; i < made.size(); ++i)
    if (cases[i].destroyed) engine::Object::DestroyImmediate(made[i]->gameObject());
  engine::Engine::Tick(kStep);
  EXPECT_EQ(engine::FrameWalkNow().particles, walked + 3);
  engine::ParticleSystem* fresh = engine::GameObject::Create("Fresh")->AddComponent<engine::ParticleSystem>();
  EXPECT_TRUE(fresh->isStopped());
  EXPECT_TRUE(fresh->loop());
  EXPECT_FLOAT_EQ(fresh->duration(), 5.0f);
  EXPECT_FLOAT_EQ(fresh->startLifetime(), 5.0f);
  EXPECT_FLOAT_EQ(fresh->simulationSpeed(), 1.0f);
  for (size_t i = 0; i < made.size(); ++i) {
    const Case& c = cases[i];
    if (c.destroyed) continue;
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(made[i]->isPlaying());
    EXPECT_FLOAT_EQ(made[i]->duration(), c.duration);
    EXPECT_FLOAT_EQ(made[i]->simulationSpeed(), c.speed);
    EXPECT_EQ(made[i]->loop(), c.loop);
    EXPECT_DOUBLE_EQ(made[i]->time(), c.time);
  }
  // Each ends at its own duration and lifetime at its own speed; the looping one plays on.
  EXPECT_DOUBLE_EQ(EndsAt(*made[1]), 2.0);
  EXPECT_DOUBLE_EQ(EndsAt(*made[5]), 6.0);
  EXPECT_TRUE(made[3]->isPlaying());
}

}  // namespace
}  // namespace particletest
