// The tower's sweep in the booted client on the field, against the game
// peer: the family's cleared rounds and free admission come with its field
// entry; the dungeon screen opens on the tower (as the field's dungeon
// openers do, by class name with the round), the sweep is confirmed once,
// and the reward popup shows the two swept rounds' rewards summed.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/cItemData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/dungeon/UIEntry_VevirureLobby.h"
#include "ui/screens/dungeon/UIPanel_Dungeon.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using vorn::e2e::Tap;

template <class W>
W* ShownWindow() {
  auto* w = VORN::UIManager::GetWindow<W>();
  return w && w->gameObject()->activeInHierarchy() && w->IsShow() ? w : nullptr;
}

struct SweepRoad {
  int phase = 0;
  double phaseAt = 0, pressedAt = 0, standingSince = -1;
  std::vector<std::pair<int64_t, int64_t>> rewards;
  bool Tapped(engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  }
  void Next(double now) {
    ++phase;
    phaseAt = now;
  }
  bool Step(double now) {
    switch (phase) {
      case 0: {  // the field standing, with the cleared rounds known
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        VORN::WorldManager* wm = VORN::WorldManager::inst();
        VORN::DataManager* dm = VORN::DataManager::inst();
        auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !zone->GetLeaderPawn() || !dm ||
            !hud || !hud->IsShow() || dm->GetVevirureRound(30001, VORN::eNetMapDifficulty::NORMAL) != 2) {
          standingSince = -1;
          return false;
        }
        // The field settled, as a player would see it.
        if (standingSince < 0) standingSince = now;
        if (now < standingSince + 2) return false;
        VORN::UIManager::OpenWindow(
            VORN::UIManager::ResolveWindowType("UIPanel_Dungeon", Arvelin::UIPanel::StaticType()),
            engine::AnyList{int64_t{30001}});
        Next(now);
        return false;
      }
      case 1: {  // the tower lobby: the sweep
        auto* screen = ShownWindow<VORN::UIPanel_Dungeon>();
        VORN::UIEntry_VevirureLobby* tower = screen ? screen->_vevirureLobby.Get() : nullptr;
        if (!tower || !tower->gameObject()->activeInHierarchy() || !tower->SelectedTable() || now < phaseAt + 1) return false;
        if (Tapped(tower->_btnAutoReward.Get(), now)) Next(now);
        return false;
      }
      case 2: {  // one question: the free admission asks nothing more
        auto* dialog = ShownWindow<VORN::UIPopup_Common>();
        if (!dialog) return false;
        if (Tapped(dialog->BtnConfirm(), now)) Next(now);
        return false;
      }
      case 3: {  // the summed rewards
        auto* popup = ShownWindow<VORN::UIPopup_DungeonReward_Vevirure>();
        if (!popup) return false;
        rewards.clear();
        for (const auto& slot : popup->_rewards)
          if (slot && slot->gameObject()->activeInHierarchy() && slot->ItemData())
            rewards.emplace_back(slot->ItemData()->Index(), slot->ItemData()->StackCount());
        Next(now);
        return true;
      }
      default: return true;
    }
  }
};

TEST(e2e_pet_tower, TheTowerSweepsItsClearedRoundsAndShowsTheirRewardsSummed) {
  SweepRoad road;
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && now > road.phaseAt + 20) {
      auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
      auto* dialog = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
      failure = "phase " + std::to_string(road.phase) + " timed out; the strip says \"" +
                (strip ? strip->LastText() : std::string()) + "\", a dialog " +
                (dialog ? (dialog->IsShow() ? "shown" : "hidden") : "never made") + ", the screen " +
                (ShownWindow<VORN::UIPanel_Dungeon>() ? "shown" : "not shown");
      return true;
    }
    return road.Step(now);
  };
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-tower-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  vorn::client::Player::Options options{true, nullptr};
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("tower"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, std::move(script));
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.rewards, (std::vector<std::pair<int64_t, int64_t>>{{6001, 6}, {5101, 1}}))
      << "round 2 first, then round 1";

  // What the game server heard: one sweep, for the selected round's difficulty.
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "VevirureSweep"), 1) << ::testing::PrintToString(game);
  std::string fields;
  for (size_t i = 0; i < run.requests.size() && i < run.fields.size(); ++i)
    if (run.requests[i] == "game/VevirureSweep") fields = run.fields[i];
  EXPECT_NE(fields.find("NORMAL"), std::string::npos) << fields;
}

}  // namespace
