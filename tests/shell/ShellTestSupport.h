#pragma once
// Shared pieces of the shell tests: a fixture that resets the engine and the
// shell's process-wide state, a temporary folder, and a manager host.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/BaseWorldManager.h"
#include "shell/BaseFactory.h"
#include "shell/BuildSettingDocument.h"
#include "shell/ConfigManager.h"
#include "shell/SystemSettingDocument.h"
#include "shell/UISettings.h"

namespace shelltest {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorn-shell-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

  // Writes a file below the folder, creating its folders.
  void Write(const std::string& relative, const std::string& text) const {
    const auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
  }

 private:
  std::filesystem::path path_;
};

inline void ResetShell() {
  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  VORN::ConfigManager::SetAppServiceTypeSource(nullptr);
  VORN::BuildSettingDocument::ResetForTests();
  VORN::SystemSettingDocument::ResetForTests();
  VORN::UISettings::ResetForTests();
  VORN::UISettings::SetJobTypeLookup(nullptr);
  VORN::UISettings::SetLevelToTier(nullptr);
  VORN::BaseFactory::SetModelObjectLookup(nullptr);
  Arvelin::BaseWorldManager::ClearCurWorld();
}

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetShell(); }
  void TearDown() override { ResetShell(); }
  static constexpr float kDt = 1.0f / 60.0f;
  static void Tick(int frames = 1, float dt = kDt) { engine::Engine::RunFrames(frames, dt); }
};

// Makes a manager the way the main object does: an object of its own, the
// component added, its initialisation run to its end.
template <class T>
T* StartManager(const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  T* manager = go->template AddComponent<T>();
  manager->StartRoutine(manager->Initialize());
  return manager;
}

}  // namespace shelltest
