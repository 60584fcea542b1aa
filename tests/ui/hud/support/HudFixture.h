#pragma once
// The HUD's test kit: a fresh engine with the asset, event, data and window
// managers, a seeded client state and small tables, a fake zone world with
// stand-in pawns, pinhole cameras under "WorldMain" and "UIMain", and spies
// on the log. The frame clock is stepped by hand; scaled time and real time
// since start-up advance together unless a test changes the time scale.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/core/PawnServices.h"
#include "pawns/kinds/PawnKinds.h"
#include "shell/AssetManager.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/SystemSettingDocument.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/cOptionData.h"
#include "state/cUserPawnData.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"

namespace hudtest {

// The field world as the HUD reaches it: present or not, with the player's
// leader pawn.
class FakeZoneWorld final : public VORN::IPawnZoneWorld, public VORN::IPawnWorld {
 public:
  bool present = true;
  engine::Ref<VORN::CharacterPawn> leader;
  VORN::IPawnZoneWorld* curZoneWorld() override { return present ? this : nullptr; }
  VORN::CharacterPawn* FindPawnFormFamilyUid(uint64_t /*familyUid*/) override { return leader.Get(); }
};

// The power-saving screen, as far as the HUD asks about it (tests register
// it with its window template).
class UIPanel_SavingMode : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_SavingMode, Arvelin::UIPanel)
};

// Parses rows into one of the table manager's tables (replacing its rows).
template <class Table>
void SeedTable(Table* table, const std::string& rows) {
  ASSERT_NE(table, nullptr);
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(rows.begin(), rows.end()));
  ASSERT_TRUE(table->Parse(&text)) << table->ExceptionMessage();
}

class HudFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int32_t kFamilyUid = 1234;
  static constexpr int32_t kLeaderPawnId = 7;

  void SetUp() override {
    engine::Engine::Reset();
    engine::Log::Reset();
    // Settings live in memory: tests run side by side and never share a file.
    engine::PlayerPrefs::ResetForTests();
    VORN::MyDebug::ResetForTests();
    VORN::GameMode::ResetForTests();
    VORN::GameMode::SetIsCompleteLoad(true);
    Arvelin::Utils::App::ResetForTests();
    VORN::TableManager::ResetForTests();
    VORN::CameraManager::ResetForTests();
    engine::Screen::SetResolution(1280, 720);
    engine::Log::SetSink([this](engine::LogType type, std::string_view message) {
      if (type != engine::LogType::Log) errors.emplace_back(message);
      logs.emplace_back(message);
    });
    VORN::RegisterUITemplates();
    RegisterTemplates();
    VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
    assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    bus = engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    bus->SetIsBuffItemEventObservable(true);
    bus->SetIsAppearEventObservable(true);
    VORN::DataManager::ResetForTests();
    dm = VORN::DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    dm->FamilyData().userUid = kFamilyUid;
    for (int32_t slot = 0; slot < 3; ++slot)
      dm->SetUserPawnData(slot, std::make_shared<VORN::cUserPawnData>(100 + slot, kLeaderPawnId + slot, 1, 1000));
    SeedTables();
    VORN::SystemSettingDocument::SetInst(VORN::SystemSettingDocument::Parse(Settings()));
    VORN::PawnServices services;
    services.world = &world;
    VORN::PawnServices::Set(services);
    MakeCameras();
    world.leader = MakePawn(kLeaderPawnId, engine::Vector3(0, 0, 20));
    engine::GameObject* go = engine::GameObject::Create("UIManager");
    manager = go->AddComponent<VORN::UIManager>();
    manager->StartRoutine(manager->Initialize());
    Tick(3);
    // The start mode makes the system windows (the floating layer first).
    manager->StartRoutine(VORN::UIManager::PostCreateUIs());
    Tick(3);
  }
  void TearDown() override {
    engine::Engine::Reset();
    engine::Log::Reset();
    VORN::PawnServices::Reset();
    VORN::Utils::SetPopupServices(nullptr);
    VORN::CameraManager::ResetForTests();
    VORN::GameMode::ResetForTests();
    Arvelin::Utils::App::ResetForTests();
    VORN::DataManager::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
  }

  // The settings document a test starts with.
  virtual std::string Settings() const { return R"({"_damageFloatingLimit":3,"_invisibleCharacterIndex":[999]})"; }
  virtual void SeedTables() {}
  // Templates of the test's own windows (before the asset manager starts).
  virtual void RegisterTemplates() {}

  static void Tick(int frames = 1) { engine::Engine::RunFrames(frames, kDt); }
  // Steps whole frames until `seconds` have passed.
  static void Advance(float seconds) {
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    Tick(frames < 1 ? 1 : frames);
  }
  static float Realtime() { return engine::Time::realtimeSinceStartup(); }
  // Whether a tap at `target`'s centre lands on it among the parts of
  // `widget` (its icon and labels let it through). The HUD's templates have
  // no layout of their own, so other widgets may pile over the place.
  static bool TapReachesWithin(const engine::GameObject* widget, engine::GameObject* target) {
    for (const engine::RaycastResult& hit : engine::EventSystem::RaycastAll(engine::UITestDriver::ScreenCenter(target))) {
      const engine::Transform* t = hit.gameObject.IsAlive() ? hit.gameObject->transform() : nullptr;
      if (t && t->IsChildOf(widget->transform())) return t->IsChildOf(target->transform());
    }
    return false;
  }

  // A camera at the origin looking along +z with a 60 degree view.
  void MakeCameras() {
    engine::GameObject* go = engine::GameObject::Create("CAM_WorldMain");
    go->AddComponent<engine::Camera>()->SetFieldOfView(60.0f);
    worldCamera = go->AddComponent<VORN::WorldCamera>();
    VORN::CameraManager::SetCamera(VORN::CameraManager::kWorldMain, worldCamera.Get());
  }
  // A stand-in character pawn of the client state's pawn `pawnId` at `at`.
  VORN::CharacterPawn* MakePawn(int32_t pawnId, const engine::Vector3& at, int64_t tableIndex = 1) {
    auto* pawn = engine::GameObject::Create("Pawn" + std::to_string(pawnId))->AddComponent<VORN::PlayerPawn>();
    auto data = std::make_shared<VORN::cUserPawnData>(5000 + pawnId, pawnId, tableIndex, 1000);
    pawn->ApplyPawnData(data);
    pawn->transform()->SetPosition(at);
    pawn->SetupBarTarget();
    return pawn;
  }
  // A bare node to float numbers over.
  static engine::Transform* Node(const engine::Vector3& at, const std::string& name = "target") {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(at);
    return go->transform();
  }
  void SetGraphic2(int32_t bits) { dm->OptionData().SetConfigDataCategory(VORN::eOptionCategory::GRAPHIC_2, bits); }
  size_t CountErrors(std::string_view part) const {
    size_t n = 0;
    for (const auto& e : errors) n += e.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  FakeZoneWorld world;
  engine::Ref<VORN::AssetManager> assets;
  engine::Ref<VORN::EventManager> bus;
  engine::Ref<VORN::UIManager> manager;
  engine::Ref<VORN::WorldCamera> worldCamera;
  VORN::DataManager* dm = nullptr;
  std::vector<std::string> logs;
  std::vector<std::string> errors;
};

}  // namespace hudtest
