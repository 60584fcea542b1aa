#pragma once
// The managers a screen benchmark's windows need, started in the client's
// order without a network: a fresh engine with quiet logs, fresh stores and
// tables (each benchmark loads its own rows next), then the templates the
// boot registers, the asset, event and update managers and the client
// state, then the window manager. A benchmark's world holds one as its
// first member, so it is set up first and torn down last.
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TextAsset.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Screen.h"
#include "framework/MyDebug.h"
#include "framework/Utils.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetworkManager.h"
#include "shell/AssetManager.h"
#include "shell/ClientStateServices.h"
#include "shell/EventManager.h"
#include "shell/GameMode.h"
#include "shell/UpdateManager.h"
#include "shell/Utils.h"
#include "state/DataManager.h"
#include "state/StateRegistration.h"
#include "tables/TableManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServices.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/ScreenTemplates.h"

namespace vorn::bench {

// Rows of a table from JSON; a fixture that does not parse ends the run.
template <class T>
void Rows(T* table, const std::string& json) {
  table->Clear();
  engine::TextAsset text("rows", std::vector<uint8_t>(json.begin(), json.end()));
  if (!table->Parse(&text)) std::abort();
}

class ScreenWorld {
 public:
  ScreenWorld() {
    engine::Engine::Reset();
    engine::Log::Reset();
    engine::Log::SetSink([](engine::LogType, std::string_view) {});
    engine::PlayerPrefs::ResetForTests();
    VORN::MyDebug::ResetForTests();
    VORN::GameMode::ResetForTests();
    VORN::GameMode::SetIsCompleteLoad(true);
    Arvelin::Utils::App::ResetForTests();
    VORN::TableManager::ResetForTests();
    engine::Screen::SetResolution(1280, 720);
  }
  ScreenWorld(const ScreenWorld&) = delete;
  ScreenWorld& operator=(const ScreenWorld&) = delete;
  ~ScreenWorld() {
    VORN::NetworkManager::ResetInstance();
    Arvelin::EncryptKeyTable::ResetShared();
    VORN::ClientStateServices::Set(nullptr);
    VORN::Utils::SetPopupServices(nullptr);
    engine::Engine::Reset();
    VORN::DataManager::ResetForTests();
    engine::Log::Reset();
  }

  // Once the tables are in: templates, managers and the client state.
  VORN::DataManager* StartManagers() {
    VORN::RegisterUITemplates();
    VORN::RegisterScreenTemplates();
    VORN::Utils::SetPopupServices(std::make_shared<VORN::UIPopupServices>());
    auto* assets = engine::GameObject::Create("AssetManager")->AddComponent<VORN::AssetManager>();
    assets->StartRoutine(assets->Initialize());
    engine::GameObject::Create("EventManager")->AddComponent<VORN::EventManager>();
    engine::GameObject::Create("UpdateManager")->AddComponent<VORN::UpdateManager>();
    VORN::DataManager::ResetForTests();
    VORN::DataManager* dm = VORN::DataManager::inst();
    dm->Initialize(engine::GameObject::Create("GAME_MAIN"));
    VORN::ClientStateServices::Set(VORN::MakeClientStateServices());
    return dm;
  }

  // Once the client state holds the benchmark's data: the window manager.
  void StartUI(float dt = 1.0f / 60.0f) {
    auto* ui = engine::GameObject::Create("UIManager")->AddComponent<VORN::UIManager>();
    ui->StartRoutine(ui->Initialize());
    engine::Engine::RunFrames(3, dt);
  }
};

}  // namespace vorn::bench
