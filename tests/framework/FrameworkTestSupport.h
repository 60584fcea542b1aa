/*
 * Gives tests a known engine state and a list to log callbacks in: code under test calls Record,
 * perhaps with a text from At, and the test compares what TakeEvents returns. The fixture clears
 * that list before and after each test.
 */
#pragma once
// Shared pieces of the framework tests: an engine-resetting fixture and an
// event recorder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/Debug.h"
#include "framework/MyDebug.h"

namespace frameworktest {

using Strings = std::vector<std::string>;

// A static inside an inline function is one object for the whole program, so all test sources
// share this list.
inline Strings& Events() {
  static Strings events;
  return events;
}
// Empties the list as it returns it, so each call sees only the events since the last one.
inline Strings TakeEvents() {
  Strings out;
  out.swap(Events());
  return out;
}
inline void Record(const std::string& what) { Events().push_back(what); }
// `what` with the current frame count.
inline std::string At(const std::string& what) { return what + "@" + std::to_string(engine::Time::frameCount()); }

class FrameworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::PlayerPrefs::ResetForTests();
    engine::Random::ResetForTests();
    engine::Log::Reset();
    Debug::ResetForTests();
    VORN::MyDebug::ResetForTests();
    TakeEvents();
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Time::SetWallClock({});
    engine::Time::SetLocalUtcOffset(std::nullopt);
    engine::Log::Reset();
    Debug::ResetForTests();
    TakeEvents();
  }
  // A quarter is exact in binary, so summed frame times carry no rounding error: four frames make
  // exactly one second.
  static constexpr float kDt = 0.25f;
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }
};

}  // namespace frameworktest
