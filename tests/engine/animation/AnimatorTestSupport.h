/*
 * Gathers animator callbacks into one shared text log, where each line ends in the frame number it
 * was written on. The fixture starts from a reset engine and an empty log, then puts an animator
 * and an event receiver on one object. A test hands controller JSON to Use, steps time with
 * Frames, and reads the outcome through Current or by draining the log.
 */
#pragma once
// Shared pieces of the animator tests: a fixture with an animator on a model
// object, a behaviour and a receiver that log what reaches them, and small
// controller documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/AnimatorContent.h"

namespace animtest {

inline std::vector<std::string>& AnimLog() {
  static std::vector<std::string> log;
  return log;
}

// Swapping with an empty vector also clears the log, so each call returns just the lines added
// since the previous one.
inline std::vector<std::string> TakeAnimLog() {
  std::vector<std::string> out;
  out.swap(AnimLog());
  return out;
}

// The state names the tests' controllers use.
inline std::string NameOfState(const engine::AnimatorStateInfo& info) {
  // A state whose name is not in this list shows up as "?", so a controller with a new name needs
  // it added here.
  for (const char* s : {"A", "B", "C", "X", "Idle", "Loop", "Once"}) {
    if (info.IsName(s)) return s;
  }
  return "?";
}

class LoggingStateBehaviour : public engine::StateMachineBehaviour {
  VORN_ENGINE_TYPE(LoggingStateBehaviour, engine::StateMachineBehaviour)

 public:
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
    AnimLog().push_back("enter " + NameOfState(info) + Where(layer));
  }
  void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& info, int layer) override {
    AnimLog().push_back("exit " + NameOfState(info) + Where(layer));
  }

 private:
  static std::string Where(int layer) {
    // Layer 0 is left out: entering A on frame 3 logs "enter A@3", and on layer 1 "enter A/1@3".
    return (layer ? "/" + std::to_string(layer) : std::string()) + "@" + std::to_string(engine::Time::frameCount());
  }
};

// A second kind, to tell behaviours apart after a swap.
class OtherStateBehaviour : public engine::StateMachineBehaviour {
  VORN_ENGINE_TYPE(OtherStateBehaviour, engine::StateMachineBehaviour)
};

class LoggingEventReceiver : public engine::Behaviour, public engine::IAnimationEventReceiver {
  VORN_ENGINE_TYPE(LoggingEventReceiver, engine::Behaviour)

 public:
  void OnAnimationEvent(std::string_view) override {}
  void OnAnimatorEvent(const engine::AnimationEvent& e) override {
    std::string line = e.functionName;
    if (e.intParameter || e.floatParameter != 0.0f || !e.stringParameter.empty()) {
      // The float is cut to four characters, not rounded: 3, 0.5 and "x" give "(3,0.50,x)", while
      // -0.25 becomes "-0.2".
      line += "(" + std::to_string(e.intParameter) + "," + std::to_string(e.floatParameter).substr(0, 4) + "," +
              e.stringParameter + ")";
    }
    AnimLog().push_back(line + "@" + std::to_string(engine::Time::frameCount()));
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::TypeRegistry::Register<LoggingStateBehaviour>();
    engine::TypeRegistry::Register<OtherStateBehaviour>();
    TakeAnimLog();
    model = engine::GameObject::Create("MODEL");
    animator = model->AddComponent<engine::Animator>();
    model->AddComponent<LoggingEventReceiver>();
  }
  void TearDown() override {
    // Resetting before the log is drained also discards lines written during the reset.
    engine::Engine::Reset();
    TakeAnimLog();
  }
  // Puts a controller read from `json` on the animator.
  engine::RuntimeAnimatorController* Use(const std::string& json) {
    controllers.push_back(std::make_unique<engine::AnimatorController>(
        "Test", engine::AnimatorContent::ParseController(json)));
    // The animator gets a raw pointer; ownership stays in the vector, so earlier controllers
    // remain valid after another Use.
    animator->SetRuntimeAnimatorController(controllers.back().get());
    return controllers.back().get();
  }
  static void Frames(int n, float dt = 0.25f) { engine::Engine::RunFrames(n, dt); }
  std::string Current(int layer = 0) const { return NameOfState(animator->GetCurrentAnimatorStateInfo(layer)); }

  engine::GameObject* model = nullptr;
  engine::Animator* animator = nullptr;
  // Destroyed with the fixture, after TearDown has reset the engine.
  std::vector<std::unique_ptr<engine::AnimatorController>> controllers;
};

}  // namespace animtest
