#pragma once
// Shared pieces of the asset and typed-step tests: tables written as JSON in
// the test, a catalogue with a chosen latency, a runner that drives a
// routine frame by frame, and small component classes standing in for the
// higher layers' pawns, models and entries.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ShellTestSupport.h"
#include "engine/AssetCatalogue.h"
#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/ui/Sprite.h"
#include "framework/BaseAssetManager.h"
#include "shell/AssetManager.h"
#include "tables/TableManager.h"

namespace shelltest {

class Runner : public engine::Behaviour {
  VORN_ENGINE_TYPE(Runner, engine::Behaviour)
};

// Stand-ins of higher-layer classes.
#define SHELLTEST_COMPONENT(Name)              \
  class Name : public engine::Behaviour {      \
    VORN_ENGINE_TYPE(Name, engine::Behaviour)  \
  };
SHELLTEST_COMPONENT(TestPawn)
SHELLTEST_COMPONENT(TestBaseModel)
SHELLTEST_COMPONENT(TestUnit)
SHELLTEST_COMPONENT(TestFxEntry)
SHELLTEST_COMPONENT(TestLODList)
#undef SHELLTEST_COMPONENT

class AssetTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ResetAssets();
    engine::AssetCatalogue::SetCompletionLatencyFrames(latency);
    runner = engine::GameObject::Create("Runner")->AddComponent<Runner>();
    assets = StartManager<VORN::AssetManager>("AssetManager");
  }
  void TearDown() override {
    ResetAssets();
    ShellTest::TearDown();
  }
  static void ResetAssets() {
    VORN::TableManager::ResetForTests();
    VORN::AssetManager::ResetForTests();
    VORN::AssetManager::SetServices(nullptr);
    engine::AssetCatalogue::ClearFailures();
    engine::AssetCatalogue::SetCompletionLatencyFrames(1);
  }
  // Replaces a table's rows with the JSON list.
  template <class T>
  static void Rows(T* table, std::string_view json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("test", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }
  // The catalogue's keys are read once the asset manager is initialised.
  static void Relist() { Arvelin::BaseAssetManager::UpdateAddressableResourceLocators(); }
  static void Atlas(const std::string& key, std::vector<std::string> sprites) {
    engine::SpriteAtlas::Register(key, std::move(sprites));
  }
  static void Single(const std::string& key) {
    engine::AssetCatalogue::RegisterAsset(key, [key] { return std::make_unique<engine::Sprite>(key, ""); });
  }
  // Runs the routine on the runner; the frames it took after its first
  // step, or -1 when it had not ended after `limit` frames.
  int Drive(engine::Routine routine, int limit = 40) {
    engine::RoutineHandle handle = runner->StartRoutine(std::move(routine));
    for (int frames = 0; frames <= limit; ++frames) {
      if (!handle.IsRunning()) return frames;
      Tick();
    }
    return -1;
  }

  int latency = 1;
  Runner* runner = nullptr;
  VORN::AssetManager* assets = nullptr;
};

}  // namespace shelltest
