#pragma once
// Shared pieces of the widget, icon and waiting-window tests: a fixture that
// resets the engine and the tables, tiny tables written as JSON rows, and a
// canvas to put widgets on.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/TextAsset.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/BaseAssetManager.h"
#include "rx/MainThreadScheduler.h"
#include "shell/AssetManager.h"
#include "tables/TableManager.h"

namespace uitest {

class BatchTest : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    engine::Engine::Reset();
    rx::MainThreadScheduler::Instance().Reset();
    VORN::TableManager::ResetForTests();
    VORN::AssetManager::ResetForTests();
    engine::AssetCatalogue::ClearFailures();
    engine::AssetCatalogue::SetCompletionLatencyFrames(1);
  }
  static void Tick(int frames = 1, float dt = kDt) { engine::Engine::RunFrames(frames, dt); }

  // Replaces a table's rows with the JSON list.
  template <class T>
  static void Rows(T* table, std::string_view json) {
    ASSERT_NE(table, nullptr);
    table->Clear();
    engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
    ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
  }

  // A root canvas with a child frame of the given size at the origin.
  static engine::RectTransform* Frame(float width, float height, const char* name = "Frame") {
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    engine::EnsureRectTransform(root);
    root->AddComponent<engine::Canvas>();
    engine::GameObject* frame = engine::GameObject::Create(name);
    frame->transform()->SetParent(root->transform(), false);
    engine::RectTransform* rect = engine::EnsureRectTransform(frame);
    rect->SetSizeDelta({width, height});
    return rect;
  }
};

}  // namespace uitest
