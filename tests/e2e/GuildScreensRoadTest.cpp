// The guild road in the booted client, against the local server set: a
// family without a guild opens the matching window from the field menu,
// joins a guild that takes anyone at once, and stands in the lobby on its
// first tab, with the guild chat entered and the members asked for.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/WorldControl.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/guild/UIPanel_GuildLobby.h"
#include "ui/screens/guild/UIPanel_GuildMatching.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;
using Menu = VORN::runmain::eMenuButton;
using vorn::e2e::Tap;

constexpr uint64_t kLantern = 880100;

template <class T>
T* ShownGuildWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

TEST(e2e_guild, NoGuildToTheLobbyByJoiningAnOpenGuild) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-guild-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field", shownPage;
  bool matchingGone = false;
  int64_t joinTime = 0;
  vorn::e2e::Script script;
  auto tap = [&](engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  };
  auto next = [&](double now) {
    ++phase;
    phaseAt = now;
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (phase > 0 && now > phaseAt + 20) {
      failure = "phase " + std::to_string(phase) + " timed out";
      return true;
    }
    switch (phase) {
      case 0: {  // the field standing: the drop menu's guild button
        if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn() ||
            !dm)
          return false;
        waited = "the matching window";
        if (ShownGuildWindow<VORN::UIPanel_GuildMatching>()) {
          next(now);
        } else if (!hud->IsOpenDropMenu()) {
          tap(hud->MenuButton(Menu::DropMenuOpen), now);
        } else {
          tap(hud->MenuButton(Menu::GuildMain), now);
        }
        return false;
      }
      case 1: {  // the list page holds the open guild: its join, as the row's button asks
        auto* matching = ShownGuildWindow<VORN::UIPanel_GuildMatching>();
        waited = "the guild list";
        if (!matching || !matching->_guildList || matching->_guildList->ShownGuilds().empty()) return false;
        matching->SendPkt_JoinRequest(kLantern, {});
        next(now);
        return false;
      }
      case 2: {  // the lobby on its information page, with the guild view
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        waited = "the lobby's guild view";
        if (!lobby || !lobby->_guildInfo || !lobby->_guildInfo->HasData()) return false;
        matchingGone = VORN::UIManager::GetWindow<VORN::UIPanel_GuildMatching>() == nullptr;
        shownPage = lobby->ShownPage() ? lobby->ShownPage()->GetType().name : "";
        joinTime = dm ? dm->GuildData().JoinTime() : 0;
        next(now);
        return true;
      }
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("guild"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && phase == 3)
      << run.failure << failure << "\nphase " << phase << " waiting for " << waited << "\n" << run.peers << run.log;
  EXPECT_TRUE(matchingGone) << "the matching window is destroyed";
  EXPECT_EQ(shownPage, "UIEntry_GuildInfo");
  EXPECT_GT(joinTime, 0) << "the join time is set on admission";

  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildJoin"), 1) << ::testing::PrintToString(game);
  const std::vector<std::string> web = vorn::e2e::RequestsTo(run, "web");
  // The requested guilds, the list, then after the join the members and the view.
  auto at = [&](const char* name) { return std::find(web.begin(), web.end(), name) - web.begin(); };
  ASSERT_LT(at("GuildMyJoinReqUidList"), at("GuildList")) << ::testing::PrintToString(web);
  EXPECT_LT(at("GuildList"), at("GuildMemberList")) << ::testing::PrintToString(web);
  EXPECT_LT(at("GuildList"), at("GuildView")) << ::testing::PrintToString(web);
  EXPECT_NE(at("GuildView"), static_cast<long>(web.size())) << ::testing::PrintToString(web);
  for (const auto& e : run.peerEntries)
    if (e.request == "GuildJoin") {
      EXPECT_NE(e.fields.find(std::to_string(kLantern)), std::string::npos) << e.fields;
    }
  EXPECT_NE(run.peers.find("EnterGuild"), std::string::npos) << "the hub saw the guild channel join\n" << run.peers;
}

}  // namespace
