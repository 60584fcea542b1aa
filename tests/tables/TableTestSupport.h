#pragma once
// Shared helpers of the table tests: text assets made in the test, and a
// fixture that drives routines through a fresh engine with the asset
// catalogue behind the asset manager.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/StepRoutine.h"
#include "engine/TextAsset.h"
#include "framework/BaseAssetManager.h"
#include "tables/TableManager.h"

namespace tabletest {

// A text asset made in the test, alive until the end of the full expression.
struct TextHolder {
  std::unique_ptr<engine::TextAsset> asset;
  operator const engine::TextAsset*() const { return asset.get(); }  // NOLINT(google-explicit-constructor)
};
inline TextHolder Text(std::string_view text) {
  return {std::make_unique<engine::TextAsset>("test", std::vector<uint8_t>(text.begin(), text.end()))};
}

// Runs a routine held elsewhere to its end (a step routine's current value).
inline engine::Routine Await(std::shared_ptr<engine::Routine> routine) {
  if (routine) co_await std::move(*routine);
}

class Runner : public engine::Behaviour {
  VORN_ENGINE_TYPE(Runner, engine::Behaviour)
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
    runner = engine::GameObject::Create("runner")->AddComponent<Runner>();
  }
  void TearDown() override {
    // Routines stop before the tables they load go away.
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::TableManager::ResetForTests();
  }
  // A catalogued asset the asset manager knows.
  static void Put(const std::string& key, std::string_view text) {
    engine::AssetCatalogue::RegisterText(key, std::string(text));
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  static void PutBytes(const std::string& key, std::vector<uint8_t> bytes) {
    engine::AssetCatalogue::RegisterBytes(key, std::move(bytes));
    Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();
  }
  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, 1.0f / 30.0f); }
  // Runs the routine on the runner frame by frame; the frames it took after
  // its first step, or -1 when it had not ended after `limit` frames.
  int Drive(engine::Routine routine, int limit = 50) { return Wait(runner->StartRoutine(std::move(routine)), limit); }
  int Drive(std::shared_ptr<engine::IStepRoutine> steps, int limit = 50) {
    return Wait(runner->StartRoutine(std::move(steps)), limit);
  }
  static int Wait(const engine::RoutineHandle& handle, int limit) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (!handle.IsRunning()) return frames;
      Tick();
    }
    return -1;
  }
  VORN::TableManager* AddManager() {
    return engine::GameObject::Create("TableManager")->AddComponent<VORN::TableManager>();
  }

  Runner* runner = nullptr;
};

}  // namespace tabletest
