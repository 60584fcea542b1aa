#pragma once
// The fixture of the main object and mode tests: the engine and the shell
// reset, the fakes of the layers above registered, popups recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

#include "ShellTestSupport.h"
#include "TableRows.h"
#include "fakes/FakeGame.h"
#include "fakes/FakePopups.h"
#include "framework/Utils.h"
#include "shell/GameMain.h"
#include "shell/GameMode.h"
#include "shell/GameScenes.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"

namespace shelltest {

inline void ResetGame() {
  VORN::GameMain::ResetForTests();
  VORN::GameServices::Reset();
  VORN::GameMode::ResetForTests();
  VORN::TableManager::ResetForTests();
  VORN::TableManager::SetServices(nullptr);
  Arvelin::Utils::App::ResetForTests();
  VORN::Utils::SetPopupServices(nullptr);
}

class GameTest : public ShellTest {
 protected:
  FakeGame game;
  std::shared_ptr<FakePopups> popups = std::make_shared<FakePopups>();

  void SetUp() override {
    ShellTest::SetUp();
    ResetGame();
    game.Install();
    VORN::Utils::SetPopupServices(popups);
    VORN::RegisterGameScenes();
  }
  void TearDown() override {
    ShellTest::TearDown();
    ResetGame();
  }
};

}  // namespace shelltest
