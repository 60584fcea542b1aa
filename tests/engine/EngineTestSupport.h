/*
 * Keeps one shared list of event strings that test behaviours add to and tests take from, with a
 * fixture that resets the engine and empties that list around each test. Probe writes one entry
 * per hook as it is called, so a test can compare a whole sequence at once.
 */
#pragma once
// Shared pieces of the engine tests: a fixture that resets the engine and a
// behaviour that records its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

namespace enginetest {

// The static of an inline function is a single object across the program, so all files including
// this header record into the same list.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Events recorded since the last call.
inline std::vector<std::string> TakeEvents() {
  // Swapping hands over the strings without copying and leaves the shared list empty.
  std::vector<std::string> out;
  out.swap(Events());
  return out;
}

inline void Record(const std::string& what) { Events().push_back(what); }

class Probe : public engine::Behaviour {
  VORN_ENGINE_TYPE(Probe, engine::Behaviour)

 public:
  // Falls back to "?" so that a hook can still be recorded without a game object.
  std::string label() const { return gameObject() ? gameObject()->name() : std::string("?"); }

 protected:
  void Awake() override { Record(label() + ".Awake"); }
  void OnEnable() override { Record(label() + ".OnEnable"); }
  engine::Routine Start() override {
    Record(label() + ".Start");
    return {};
  }
  void Update() override { Record(label() + ".Update"); }
  void LateUpdate() override { Record(label() + ".LateUpdate"); }
  void OnDisable() override { Record(label() + ".OnDisable"); }
  void OnDestroy() override { Record(label() + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { Record(label() + ".Pause(" + (paused ? "true" : "false") + ")"); }
  void OnApplicationQuit() override { Record(label() + ".Quit"); }
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    // Comes after the reset, so whatever hooks record during it is dropped as well.
    TakeEvents();
  }
  void TearDown() override {
    engine::Engine::Reset();
    TakeEvents();
  }
  static constexpr float kDt = 0.25f;  // exact in binary: deadlines fall on frames
  void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }
};

using Strings = std::vector<std::string>;

}  // namespace enginetest
