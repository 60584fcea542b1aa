// The guild road in the booted client, against the local server set: a
// family without a guild opens the matching window from the field menu,
// joins a guild that takes anyone at once, and stands in the lobby on its
// first tab, with the guild chat entered and the members asked for; or it
// creates a guild and leads it; or it is admitted by the server's push
// after closing the window; or, in the lobby, donates once while the
// donation's reply is held, the reward popup and the tab following it; or
// sends a trade ship out and claims its reward against the peers' trade model.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "tables/TableManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "messages/c2s/Guild_records.h"
#include "messages/c2s/TaxReward_records.h"
#include "messages/common/Codec.h"
#include "net/chat/ChatLog.h"
#include "ui/screens/guild/GuildCraft.h"
#include "ui/screens/guild/GuildDiplomacy.h"
#include "ui/screens/character/family/UIPopup_ChangeGroupName.h"
#include "ui/screens/guild/GuildAchievementPage.h"
#include "ui/screens/guild/GuildMemberPage.h"
#include "ui/screens/guild/GuildPages.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/screens/guild/GuildTrade.h"
#include "state/cItemData.h"
#include "tables/gen/cDestinationTable.h"
#include "ui/screens/guild/UIPopup_GuildReward.h"
#include "ui/screens/guild/UIPopup_PasswardPad.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "apps/vorn-client/GuildPresses.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RewardRows.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/screens/guild/GuildTaxPage.h"
#include "ui/screens/guild/UIPopup_GuildBenefit.h"
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleLobby.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleReady.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleReward.h"
#include "ui/screens/guildbattle/UIPopup_GuildBattleTournament.h"
#include "ui/screens/guildbattle/GuildBattleRules.h"
#include "ui/screens/guildbattle/UIPanel_GuildBattleResult.h"
#include "ui/framework/UILoopScrollRect.h"
#include "shell/UISettings.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/framework/UISmallWidgets.h"
#include "ui/framework/UISlot_TradeShipIcon.h"
#include "ui/screens/shop/UIPopup_NpcShop_Trade.h"
#include "ui/screens/event/UIPopup_Toast_Rewad_Mini.h"
#include "runtime/DateTime.h"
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
constexpr uint64_t kEmber = 880200;
constexpr uint64_t kHearth = 880300;

template <class T>
T* ShownGuildWindow() {
  return VORN::UIManager::HasOpenWindow<T>() ? VORN::UIManager::GetWindow<T>() : nullptr;
}

using vorn::client::GuildRowJoin;

// The join requests the game server received, decoded from their frames.
std::vector<std::shared_ptr<VORN::NetPacket::C2S::sNetSend_GuildJoinT>> GuildJoinsSent(const vorn::e2e::RoadRun& run) {
  std::vector<std::shared_ptr<VORN::NetPacket::C2S::sNetSend_GuildJoinT>> out;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::GuildJoin))
      out.push_back(VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_GuildJoin>(f.payload));
  return out;
}

// Two taps on a row's join, the second while the first's reply is still out.
struct GuildJoinTaps {
  int taps = 0;
  double firstAt = 0;
  bool Tapped(uint64_t guildUid, double now) {
    if (taps == 0 && Tap(GuildRowJoin(guildUid))) {
      ++taps;
      firstAt = now;
    } else if (taps == 1 && now > firstAt + 0.6) {
      // The first tap's row stays until the reply: the second finds it.
      if (Tap(GuildRowJoin(guildUid))) ++taps;
    }
    return taps == 2;
  }
};

TEST(e2e_guild, NoGuildToTheLobbyByJoiningAnOpenGuild) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-guild-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // The join tapped twice while the reply is held.
  vorn::client::GuildJoinPresses road({.guild = kLantern, .taps = 2});
  std::string failure;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (road.phase > 0 && road.Stalled(now, 20)) {
      failure = "phase " + std::to_string(road.phase) + " timed out";
      return true;
    }
    return road.Step(now);
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("guild"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && failure.empty() && road.phase == vorn::client::GuildJoinPresses::kDone)
      << run.failure << failure << "\nphase " << road.phase << " waiting for " << road.waited << "\n" << run.peers
      << run.log;
  EXPECT_TRUE(road.matchingGone) << "the matching window is destroyed";
  EXPECT_EQ(road.shownPage, "UIEntry_GuildInfo");
  EXPECT_GT(road.joinTime, 0) << "the join time is set on admission";

  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildJoin"), 1) << ::testing::PrintToString(game);
  // The password is secret in the log: the frame itself says there is none.
  const auto joins = GuildJoinsSent(run);
  ASSERT_EQ(joins.size(), 1u);
  ASSERT_TRUE(joins[0]);
  EXPECT_EQ(joins[0]->GuildUid, kLantern);
  EXPECT_EQ(joins[0]->Password, -1);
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

// The matching window's search: a name among the guilds the list holds is
// found there, without asking; another name is asked of the web server,
// whose guild the list then shows alone.
TEST(e2e_guild, TheMatchingSearchFindsAListedGuildAtHomeAndAsksTheWebServerForAnother) {
  using Matching = VORN::UIPanel_GuildMatching;
  auto matching = []() -> Matching* { return vorn::e2e::OpenWindow<Matching>(); };
  auto names = [&] {
    std::vector<std::string> out;
    auto* m = matching();
    if (!m || !m->_guildList || !m->_guildList->_scrollRect) return out;
    for (const auto& slot : m->_guildList->_scrollRect->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(slot.Get()); row && vorn::client::Live(row))
        out.push_back(vorn::client::LabelText(row->_txtGuildName.Get()));
    return out;
  };
  using Names = std::vector<std::string>;
  Names listed, atHome, asked;
  vorn::e2e::PopupSteps road;
  auto search = [&](const char* text, Names& seen, Names expected) {
    return [&, text, expected](double now) {
      auto* m = matching();
      if (!m || !m->_txtField) return false;
      if (names() == expected && m->_txtField->text() == text) {
        seen = names();
        return true;
      }
      m->_txtField->SetText(text);
      road.Tapped(m->_btnSearch.Get(), now);
      return false;
    };
  };
  road.FromMenu<Matching>(Menu::GuildMain, "the matching window");
  road.Then("the guild list", [&](double) { return !(listed = names()).empty(); });
  road.Then("Lantern found at home", search("Lantern", atHome, {"Lantern"}));
  road.Then("Ember asked", search("Ember", asked, {"Ember"}));
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-search",
      .json = R"({"base": "guild", "servers": {"web": {"GuildSearch": [{"when": {"GuildName": "Ember"}, "reply": {"List": [)"
              R"({"GuildUid": 880200, "Ranking": 2, "GuildName": "Ember", "Level": 2, "JoinType": "NONE", "Mark": 0,)"
              R"( "LeaderName": "Ash", "CurMember": 3, "MaxMember": 20}]}}]}}})",
      .content = VORN_CLIENT_CONTENT,
      .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(listed, Names{"Lantern"});
  const auto searches = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "GuildSearch"; });
  ASSERT_EQ(searches.size(), 1u) << "only the name the list does not hold\n" << run.peers;
  EXPECT_NE(searches[0].fields.find("\"Ember\""), std::string::npos) << searches[0].fields;
}

// A search that finds more guilds than a page holds lists the first page;
// pulled past its last row, the list shows its loading mark and then the
// rest, which the client already holds: the web server is asked once.
// Where a finger goes down to pull the matching list: a point of the screen,
// none while the list shows nothing it could go down on.
using FingerOnList = std::function<std::optional<engine::Vector2>(VORN::UILoopScrollRect*)>;

// A search of fourteen guilds shows its first page; the list pulled up past
// its end by a finger laid where `start` says adds the next page.
void PullTheMatchingListPastItsEnd(const FingerOnList& start) {
  using Matching = VORN::UIPanel_GuildMatching;
  auto matching = []() -> Matching* { return vorn::e2e::OpenWindow<Matching>(); };
  auto list = [&]() -> VORN::UILoopScrollRect* {
    auto* m = matching();
    return m && m->_guildList ? m->_guildList->_scrollRect.Get() : nullptr;
  };
  auto names = [&] {
    std::vector<std::string> out;
    if (auto* l = list())
      for (const auto& slot : l->ViewItemList())
        if (auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(slot.Get()); row && vorn::client::Live(row))
          out.push_back(vorn::client::LabelText(row->_txtGuildName.Get()));
    return out;
  };
  nlohmann::json found = nlohmann::json::array();
  for (int i = 1; i <= 14; ++i)
    found.push_back({{"GuildUid", 881000 + i}, {"Ranking", 20 + i}, {"GuildName", "Deep" + std::to_string(100 + i)},
                     {"Level", 1}, {"JoinType", "NONE"}, {"Mark", 0}, {"LeaderName", "Mole"}, {"CurMember", 1},
                     {"MaxMember", 20}});
  const nlohmann::json doc = {
      {"base", "guild"},
      {"servers", {{"web", {{"GuildSearch", {{{"when", {{"GuildName", "Deep"}}}, {"reply", {{"List", found}}}}}}}}}}};
  size_t firstPage = 0, afterPull = 0;
  bool loadingShown = false;
  std::vector<std::string> atEnd;
  vorn::e2e::PopupSteps road;
  // The finger laid down, drawn up a frame at a time, then lifted.
  int moves = 0;
  engine::Vector2 finger;
  auto pull = [&](VORN::UILoopScrollRect* l) {
    if (moves == 0) {
      const std::optional<engine::Vector2> at = start(l);
      if (!at) return;
      finger = *at;
      engine::EventSystem::PointerDown(finger);
    } else if (moves <= 12) {
      finger.y += 60.0f;
      engine::EventSystem::PointerMove(finger);
    } else {
      engine::EventSystem::PointerUp(finger);
      moves = -1;
    }
    ++moves;
  };
  road.FromMenu<Matching>(Menu::GuildMain, "the matching window");
  road.Then("the first page of the search", [&](double now) {
    auto* m = matching();
    VORN::UILoopScrollRect* l = list();
    if (!m || !m->_txtField || !l) return false;
    if (m->_txtField->text() == "Deep" && !names().empty() && names().front() == "Deep101") {
      firstPage = l->ItemSetupArgList().size();
      return true;
    }
    m->_txtField->SetText("Deep");
    road.Tapped(m->_btnSearch.Get(), now);
    return false;
  });
  road.Then("the next page after a pull past the end", [&](double) {
    VORN::UILoopScrollRect* l = list();
    auto* m = matching();
    if (!l || !m) return false;
    if (auto* mark = m->_guildList->_imgLoadAnim.Get(); mark && mark->gameObject()->activeSelf()) loadingShown = true;
    if (l->ItemSetupArgList().size() > firstPage && !l->IsWaitingForItems()) {
      afterPull = l->ItemSetupArgList().size();
      return true;
    }
    pull(l);
    return false;
  });
  road.Then("the last guild in view", [&](double) {
    VORN::UILoopScrollRect* l = list();
    if (!l) return false;
    atEnd = names();
    if (!atEnd.empty() && atEnd.back() == "Deep114") return true;
    pull(l);
    return false;
  });
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-search-pages", .json = doc.dump(), .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(firstPage, 10u) << "one page of the fourteen found";
  EXPECT_EQ(afterPull, 14u) << "the rest added on the pull";
  EXPECT_TRUE(loadingShown) << "the loading mark while the page comes in";
  const auto searches = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "GuildSearch"; });
  EXPECT_EQ(searches.size(), 1u) << "the next page is the client's own\n" << run.peers;
}

TEST(e2e_guild, ASearchLongerThanAPageAddsTheNextPageWhenTheListIsPulledPastItsEnd) {
  // On the lowest join button in view.
  PullTheMatchingListPastItsEnd([](VORN::UILoopScrollRect* l) -> std::optional<engine::Vector2> {
    engine::Component* lowest = nullptr;
    for (const auto& cell : l->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(cell.Get()); row && vorn::client::Live(row))
        if (auto* join = GuildRowJoin(row->GuildUid());
            join && engine::UITestDriver::ScreenCenter(join->gameObject()).y > 0)
          lowest = join;
    if (!lowest) return std::nullopt;
    return engine::UITestDriver::ScreenCenter(lowest->gameObject());
  });
}

TEST(e2e_guild, AFingerLaidOnTheMatchingListOffItsRowsPullsItToo) {
  // The lowest point of the list's view where no part of a row lies: a
  // player's finger on the list's gaps, not on what its rows show.
  PullTheMatchingListPastItsEnd([](VORN::UILoopScrollRect* l) -> std::optional<engine::Vector2> {
    engine::RectTransform* view = l->viewRect();
    engine::RectTransform* content = l->content();
    if (!view || !content || l->ViewItemList().empty()) return std::nullopt;
    const auto c = view->GetWorldCorners();
    for (float y = c[0].y + 4.0f; y < c[2].y; y += 4.0f)
      for (float x = c[0].x + 4.0f; x < c[2].x; x += 16.0f) {
        const engine::RaycastResult hit = engine::EventSystem::Raycast({x, y});
        if (!hit.gameObject.IsAlive() || !hit.gameObject->transform()->IsChildOf(content->transform()))
          return engine::Vector2{x, y};
      }
    return std::nullopt;
  });
}

// ---- Creating, admission by push, donating ---------------------------------------------

// A road of phases on the booted client: phase 0 opens the guild window
// from the field menu (the matching window without a guild, the lobby with
// one); each later phase returns true once it is done. A phase that takes
// more than 20 virtual seconds fails the run.
struct GuildRoad {
  using Phase = std::function<bool(double now)>;
  int phase = 0;
  double phaseAt = 0, pressedAt = 0;
  std::string failure, waited = "the field";
  // The road's wall clock at its start; none: the machine's now.
  std::optional<std::chrono::system_clock::time_point> wallStart;

  bool TapOnce(engine::Component* widget, double now) {
    if (now < pressedAt + 1 || !Tap(widget)) return false;
    pressedAt = now;
    return true;
  }
  // `json`: the scenario's own text, when it is no file.
  vorn::e2e::RoadRun Play(const char* scenario, std::vector<Phase> phases, const std::string& json = "") {
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-guild-" + std::string(scenario) + "-" +
                                                        std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    vorn::e2e::Script script;
    script.wallStart = wallStart;
    script.then = [&](double now) {
      if (phase > 0 && now > phaseAt + 20) {
        failure = "phase " + std::to_string(phase) + " timed out";
        return true;
      }
      if (phase == 0 && !OpenGuildWindow(now)) return false;
      if (phase > 0 && !phases[static_cast<size_t>(phase - 1)](now)) return false;
      ++phase;
      phaseAt = now;
      return phase > static_cast<int>(phases.size());
    };
    vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(
        json.empty() ? vorn::test::Scenario::Named(scenario) : vorn::test::Scenario::Parse(json, scenario), {true, nullptr}, dir,
                                                 VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    return run;
  }
  bool Done(size_t phases) const { return failure.empty() && phase == static_cast<int>(phases) + 1; }
  // The lobby's tab `idx` on show, once the lobby has its view.
  bool LobbyTab(int32_t idx, double now) {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    waited = "the lobby's view";
    if (!lobby || !lobby->_guildInfo->HasData()) return false;
    if (lobby->PrevTapIdx() == idx && lobby->ShownPage() && lobby->ShownPage()->gameObject()->activeInHierarchy())
      return true;
    TapOnce(lobby->_tglTaps[idx].Get(), now);
    return false;
  }

 private:
  bool OpenGuildWindow(double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!zone || !wm || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld || !hud || !zone->GetLeaderPawn() ||
        !VORN::DataManager::inst())
      return false;
    waited = "the guild window";
    if (ShownGuildWindow<VORN::UIPanel_GuildMatching>() || ShownGuildWindow<VORN::UIPanel_GuildLobby>()) return true;
    TapOnce(hud->MenuButton(hud->IsOpenDropMenu() ? Menu::GuildMain : Menu::DropMenuOpen), now);
    return false;
  }
};

std::string GuildRoadShown(const vorn::e2e::RoadRun& run, const GuildRoad& road) {
  return run.failure + road.failure + "\nphase " + std::to_string(road.phase) + " waiting for " + road.waited + "\n" +
         run.peers + run.log;
}

long GuildRequestIndex(const std::vector<std::string>& requests, const std::string& name) {
  return std::find(requests.begin(), requests.end(), name) - requests.begin();
}

TEST(e2e_guild, CreatingAPasswordGuildChecksTheNameCreatesItAndLeadsIt) {
  GuildRoad road;
  std::string said;
  VORN::eNetGuildMemberPosition position = VORN::eNetGuildMemberPosition::NORMAL;
  uint64_t guildUid = 0;
  std::vector<std::string> systemLines;
  std::vector<std::pair<uint64_t, std::string>> heroGuilds;
  const std::string kPlanted = "482913";
  size_t keys = 0;
  double keyAt = 0;
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {  // the creation tab, a name, its check
        auto* matching = ShownGuildWindow<VORN::UIPanel_GuildMatching>();
        road.waited = "the creation form";
        if (!matching || !matching->_createGuild) return false;
        auto* form = matching->_createGuild.Get();
        if (!form->gameObject()->activeInHierarchy()) {
          auto* tab = matching->_tapGroupTF->transform()->GetChild(2)->gameObject()->GetComponent<Arvelin::UIToggle>();
          road.TapOnce(tab, now);
          return false;
        }
        // The name typed once a tap has focused its field.
        engine::InputField* name = form->_guildName.Get();
        if (name->text() != "Ember") {
          if (!name->isFocused()) {
            road.TapOnce(name, now);
            return false;
          }
          engine::UITestDriver::Type(name, "Ember");
        }
        return road.TapOnce(form->_btnInputNameCheck.Get(), now);
      },
      [&](double now) {  // the name is free: a password guild, its pad
        auto* matching = ShownGuildWindow<VORN::UIPanel_GuildMatching>();
        road.waited = "the name check";
        if (!matching || !matching->_createGuild->IsOverlap()) return false;
        auto* form = matching->_createGuild.Get();
        if (!form->_tglJoinStatus[3]->isOn()) {
          road.TapOnce(form->_tglJoinStatus[3].Get(), now);
          return false;
        }
        return road.TapOnce(form->_btnPassword.Get(), now);
      },
      [&](double now) {  // the planted password, a key at a time
        road.waited = "the password pad";
        auto* pad = ShownGuildWindow<VORN::UIPopup_PasswardPad>();
        if (!pad || now < keyAt + 0.6) return false;
        keyAt = now;
        if (keys < kPlanted.size()) {
          const char d = kPlanted[keys];
          if (Tap(pad->_calculatorTF->transform()->GetChild(d == '0' ? 9 : d - '1')->gameObject()->GetComponent<Arvelin::UIButton>()))
            ++keys;
          return false;
        }
        return Tap(pad->_btnConfirm.Get());
      },
      [&](double now) {  // create
        auto* matching = ShownGuildWindow<VORN::UIPanel_GuildMatching>();
        road.waited = "the pad's digits on the form";
        if (!matching || matching->_createGuild->_txtPassword->text() != kPlanted) return false;
        return road.TapOnce(matching->_createGuild->_btnSetup.Get(), now);
      },
      [&](double) {  // the lobby of the new guild
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        road.waited = "the new guild's lobby";
        if (!lobby) return false;
        auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
        said = strip ? strip->LastText() : "";
        // The system kind's own list (the shared list holds the same lines).
        auto& log = VORN::DataManager::inst()->ChatTypeLog();
        if (auto it = log.find(VORN::eChatType::SYSTEM); it != log.end())
          for (const auto& line : it->second)
            if (line._message) systemLines.push_back(*line._message);
        position = VORN::DataManager::inst()->GuildData().PositionType();
        guildUid = VORN::DataManager::inst()->GuildData().Uid();
        // The heroes' own data, which their name plates read.
        for (const auto& hero : VORN::DataManager::inst()->UserPawnDatas())
          if (hero) heroGuilds.emplace_back(hero->GuildUid(), hero->GuildName());
        return true;
      },
  };
  const auto run = road.Play("guild-create", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_EQ(guildUid, kEmber);
  EXPECT_EQ(position, VORN::eNetGuildMemberPosition::LEADER) << "the creator leads the guild";
  EXPECT_EQ(heroGuilds, (std::vector<std::pair<uint64_t, std::string>>(3, {kEmber, "Ember"})))
      << "every hero of the team carries the new guild";
  EXPECT_EQ(said, VORN::TableManager::GetLocalizeString("MSG_GUILD_CREAT", {std::string("Ember")}));
  const std::string created = VORN::TableManager::GetLocalizeString("MSG_GUILD_CREAT", {std::string("Ember")});
  EXPECT_EQ(std::count(systemLines.begin(), systemLines.end(), created), 1)
      << "the guild's creation in the system chat\n" << ::testing::PrintToString(systemLines);
  EXPECT_EQ(VORN::UIManager::GetWindow<VORN::UIPanel_GuildMatching>(), nullptr);
  // The name is checked before the guild is asked for, each once.
  const long check = GuildRequestIndex(run.requests, "web/GuildCheckName"), create = GuildRequestIndex(run.requests, "game/GuildCreate");
  ASSERT_LT(create, static_cast<long>(run.requests.size())) << ::testing::PrintToString(run.requests);
  EXPECT_LT(check, create) << ::testing::PrintToString(run.requests);
  const auto game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildCreate"), 1);
  for (const auto& e : run.peerEntries)
    if (e.request == "GuildCreate") { EXPECT_NE(e.fields.find("Ember"), std::string::npos) << e.fields; }
  EXPECT_NE(run.peers.find("EnterGuild"), std::string::npos) << "the guild chat channel is entered\n" << run.peers;
  // The password went out (the create was answered) and reached no log.
  EXPECT_EQ(run.log.find(kPlanted), std::string::npos);
  EXPECT_EQ(run.peers.find(kPlanted), std::string::npos);
  for (const auto& line : run.lines) EXPECT_EQ(line.find(kPlanted), std::string::npos) << line;
}

TEST(e2e_guild, AdmissionByThePushAfterTheMatchingWindowClosed) {
  GuildRoad road;
  double admittedAt = 0;
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {  // ask to join the approving guild with its row's button
        road.waited = "the guild list";
        return road.TapOnce(GuildRowJoin(kHearth), now);
      },
      [&](double now) {  // then close the window at once
        auto* matching = ShownGuildWindow<VORN::UIPanel_GuildMatching>();
        road.waited = "the matching window's back button";
        return !matching || road.TapOnce(matching->_btnBack.Get(), now);
      },
      [&](double now) {  // the push takes the family in
        road.waited = "the admission";
        const auto& guild = VORN::DataManager::inst()->GuildData();
        admittedAt = now;
        return guild.Uid() == kHearth && guild.JoinTime() > 0;
      },
      [&](double now) {  // a second for the hub to hear the channel join
        road.waited = "the hub";
        return now > admittedAt + 1;
      },
  };
  const auto run = road.Play("guild-admission", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_FALSE(VORN::UIManager::HasOpenWindow<VORN::UIPanel_GuildLobby>()) << "no window opens by itself";
  const long asked = GuildRequestIndex(run.requests, "game/GuildJoinReq");
  const long members = GuildRequestIndex(run.requests, "web/GuildMemberList");
  ASSERT_LT(asked, static_cast<long>(run.requests.size())) << ::testing::PrintToString(run.requests);
  EXPECT_LT(asked, members) << "the members are asked for on admission\n" << ::testing::PrintToString(run.requests);
  EXPECT_NE(run.peers.find("EnterGuild"), std::string::npos) << "the guild chat channel is entered\n" << run.peers;
}

// The family's own request, listed on the matching window's request tab,
// taken back with its row's cancel: the game server hears the guild's uid,
// the row leaves the tab and the guild list offers the join again.
TEST(e2e_guild, AJoinRequestListedOnTheRequestTabIsCancelledAndTheGuildOffersItsJoinAgain) {
  GuildRoad road;
  auto matching = [] { return ShownGuildWindow<VORN::UIPanel_GuildMatching>(); };
  auto tabToggle = [&](int tab) -> engine::Component* {
    auto* m = matching();
    if (!m || !m->_tapGroupTF || tab >= m->_tapGroupTF->transform()->childCount()) return nullptr;
    return m->_tapGroupTF->transform()->GetChild(tab)->gameObject()->GetComponent<Arvelin::UIToggle>();
  };
  auto requestRow = [&]() -> VORN::UISlot_GuildScrollItem* {
    auto* m = matching();
    if (!m || !m->_joinRequestList || !m->_joinRequestList->gameObject()->activeInHierarchy()) return nullptr;
    for (const auto& slot : m->_joinRequestList->_scrollRect->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(slot.Get());
          row && row->GuildUid() == kHearth && row->gameObject()->activeInHierarchy())
        return row;
    return nullptr;
  };
  bool listedWithoutJoin = false, waitShown = false, joinOnRow = true, rowGone = false, joinAgain = false;
  bool searchedOut = false, leftTab = false;
  double cancelledAt = 0;
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {  // the guild list: the requested guild offers no join
        road.waited = "the guild list";
        auto* m = matching();
        if (!m || !m->JoinReqGuildUids() || m->_guildList->HeldGuilds().empty()) return false;
        listedWithoutJoin = GuildRowJoin(kHearth) == nullptr;
        return road.TapOnce(tabToggle(3), now);
      },
      [&](double now) {  // the request tab searched for a name it does not hold: no row
        road.waited = "the request tab searched for another name";
        auto* m = matching();
        if (!m || !m->_txtField || !requestRow()) return false;
        if (m->_txtField->text() != "Nobody") engine::UITestDriver::Type(m->_txtField.Get(), "Nobody");
        return road.TapOnce(m->_btnSearch.Get(), now);
      },
      [&](double now) {  // ... and the tab left and opened again: every request again
        road.waited = "the request tab's rows back after the tab is opened again";
        auto* m = matching();
        if (!m) return false;
        if (!searchedOut) {
          searchedOut = requestRow() == nullptr;
          leftTab = false;
          return false;
        }
        if (!leftTab) {
          leftTab = road.TapOnce(tabToggle(1), now);
          return false;
        }
        if (requestRow()) return true;
        road.TapOnce(tabToggle(3), now);
        return false;
      },
      [&](double now) {  // the request tab's row: waiting, with its cancel
        road.waited = "the request tab's row";
        auto* row = requestRow();
        if (!row || !row->_btnCancel || !row->_btnCancel->gameObject()->activeInHierarchy()) return false;
        waitShown = row->_objWait->gameObject()->activeInHierarchy();
        joinOnRow = row->_btnJoin->gameObject()->activeInHierarchy();
        cancelledAt = now;
        return road.TapOnce(row->_btnCancel.Get(), now);
      },
      [&](double) {  // taken back: the row leaves the tab
        road.waited = "the cancelled row to go";
        rowGone = requestRow() == nullptr;
        return rowGone;
      },
      [&](double now) {  // the guild list again: the join is back
        road.waited = "the guild list's join";
        if (GuildRowJoin(kHearth)) {
          joinAgain = true;
          return true;
        }
        if (now > cancelledAt + 2) road.TapOnce(tabToggle(1), now);
        return false;
      },
  };
  const auto run = road.Play("guild-join-cancel", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_TRUE(listedWithoutJoin) << "a requested guild offers no second request";
  EXPECT_TRUE(searchedOut) << "a name no request bears lists none";
  EXPECT_TRUE(waitShown);
  EXPECT_FALSE(joinOnRow);
  EXPECT_TRUE(rowGone);
  EXPECT_TRUE(joinAgain);
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildJoinReqCancel"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildJoinReq"), 0) << ::testing::PrintToString(game);
  for (const auto& e : run.peerEntries)
    if (e.request == "GuildJoinReqCancel") {
      EXPECT_NE(e.fields.find(std::to_string(kHearth)), std::string::npos) << e.fields;
      EXPECT_NE(e.outcome.find("SUCCESS"), std::string::npos) << e.outcome;
    }
}

// The guild rows a list of the matching window shows, by uid, with the
// buttons on show ("join", "cancel") and the name written.
struct GuildListRow {
  std::string name;
  bool join = false, cancel = false;
  Arvelin::UIButton* cancelButton = nullptr;
};
// The matching window's tab as the player sees it: 1 the list, 2 the
// creation form, 3 the family's requests.
Arvelin::UIToggle* MatchingTab(VORN::UIPanel_GuildMatching* m, int tab) {
  engine::Transform* t = m->_tapGroupTF->transform()->Find(std::to_string(tab));
  return t ? t->gameObject()->GetComponent<Arvelin::UIToggle>() : nullptr;
}

std::map<uint64_t, GuildListRow> GuildRowsShown(VORN::UILoopVerticalScrollRect* list) {
  std::map<uint64_t, GuildListRow> out;
  if (!list || !list->gameObject()->activeInHierarchy()) return out;
  for (const auto& slot : list->ViewItemList()) {
    auto* row = dynamic_cast<VORN::UISlot_GuildScrollItem*>(slot.Get());
    if (!row || !row->gameObject()->activeInHierarchy()) continue;
    GuildListRow& r = out[row->GuildUid()];
    r.name = row->_txtGuildName ? row->_txtGuildName->text() : "";
    r.join = row->_btnJoin && row->_btnJoin->gameObject()->activeInHierarchy();
    r.cancel = row->_btnCancel && row->_btnCancel->gameObject()->activeInHierarchy();
    if (r.cancel) r.cancelButton = row->_btnCancel.Get();
  }
  return out;
}

TEST(e2e_guild, ASearchFindsAGuildOffThePageARequestIsTakenBackAndTheAutoJoinLeadsToTheLobby) {
  GuildRoad road;
  std::map<uint64_t, GuildListRow> searched, requests, afterCancel;
  uint64_t joined = 0;
  bool searchBack = false;
  auto matching = [] { return ShownGuildWindow<VORN::UIPanel_GuildMatching>(); };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {  // the first page, then a name it does not list, searched
        road.waited = "the first page of guilds";
        auto* m = matching();
        if (!m || !GuildRowJoin(kLantern)) return false;
        engine::InputField* field = m->_txtField.Get();
        if (field->text() != "Ember") {
          if (!field->isFocused()) {
            road.TapOnce(field, now);
            return false;
          }
          engine::UITestDriver::Type(field, "Ember");
        }
        return road.TapOnce(m->_btnSearch.Get(), now);
      },
      [&](double now) {  // the found guild in the list; then the requests tab
        road.waited = "the search's guild";
        auto* m = matching();
        if (!m) return false;
        if (searched.empty()) {
          searched = GuildRowsShown(m->_guildList->_scrollRect.Get());
          if (!searched.count(kEmber)) searched.clear();
          return false;
        }
        return road.TapOnce(MatchingTab(m, 3), now);
      },
      [&](double now) {  // the family's standing request, taken back
        road.waited = "the family's requests";
        auto* m = matching();
        if (!m) return false;
        if (requests.empty()) {
          requests = GuildRowsShown(m->_joinRequestList->_scrollRect.Get());
          if (!requests.count(kHearth)) requests.clear();
          return false;
        }
        return road.TapOnce(requests[kHearth].cancelButton, now);
      },
      [&](double now) {  // the request is gone; back to the list for the auto join
        road.waited = "the request taken back";
        auto* m = matching();
        if (!m) return false;
        afterCancel = GuildRowsShown(m->_joinRequestList->_scrollRect.Get());
        if (afterCancel.count(kHearth)) return false;
        return road.TapOnce(MatchingTab(m, 1), now);
      },
      [&](double now) {  // the first page again, with its search; its auto join
        road.waited = "the list tab's first page again";
        auto* m = matching();
        if (!m || !GuildRowJoin(kLantern)) return false;
        searchBack = m->_searchObj->gameObject()->activeInHierarchy();
        return road.TapOnce(m->_guildList->_btnAutoSignUp.Get(), now);
      },
      [&](double) {
        road.waited = "the lobby of the guild the server picked";
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        if (!lobby) return false;
        joined = VORN::DataManager::inst()->GuildData().Uid();
        return true;
      },
  };
  const auto run = road.Play("guild-search", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  ASSERT_TRUE(searched.count(kEmber));
  EXPECT_EQ(searched[kEmber].name, "Ember");
  EXPECT_TRUE(searched[kEmber].join) << "a found guild is joined from its row";
  EXPECT_FALSE(searched.count(kLantern)) << "the search shows only what it found";
  ASSERT_TRUE(requests.count(kHearth));
  EXPECT_EQ(requests[kHearth].name, "Hearth");
  EXPECT_TRUE(requests[kHearth].cancel && !requests[kHearth].join) << "a standing request is taken back, not joined";
  EXPECT_TRUE(searchBack) << "the list tab shows its search again";
  EXPECT_EQ(joined, kLantern);
  for (const auto& e : run.peerEntries) {
    if (e.request == "GuildSearch") { EXPECT_NE(e.fields.find("Ember"), std::string::npos) << e.fields; }
    if (e.request == "GuildJoinReqCancel") {
      EXPECT_NE(e.fields.find(std::to_string(kHearth)), std::string::npos) << e.fields;
    }
  }
  const auto joins = GuildJoinsSent(run);
  ASSERT_EQ(joins.size(), 1u);
  ASSERT_TRUE(joins[0]);
  EXPECT_EQ(joins[0]->GuildUid, kLantern) << "the auto join asks for the guild the server picked";
  // Each asked once, in the player's order.
  const long search = GuildRequestIndex(run.requests, "web/GuildSearch"),
             mine = GuildRequestIndex(run.requests, "web/GuildMyJoinReqList"),
             cancel = GuildRequestIndex(run.requests, "game/GuildJoinReqCancel"),
             pick = GuildRequestIndex(run.requests, "web/GuildJoinableUid"),
             join = GuildRequestIndex(run.requests, "game/GuildJoin");
  ASSERT_LT(join, static_cast<long>(run.requests.size())) << ::testing::PrintToString(run.requests);
  EXPECT_TRUE(search < mine && mine < cancel && cancel < pick && pick < join) << ::testing::PrintToString(run.requests);
}

TEST(e2e_guild, ADonationIsSentOnceWhileItsReplyIsHeldAndItsRewardShown) {
  GuildRoad road;
  int64_t exp = 0;
  std::string count;
  double firstTap = 0;
  GuildJoinTaps joinTaps;
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {  // join the open guild with its row's button
        road.waited = "the guild list";
        return joinTaps.Tapped(kLantern, now);
      },
      [&](double now) {  // the lobby's view and exactly the donation's VIS: the first tap
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        road.waited = "the lobby with 1,000 VIS";
        if (!lobby || !lobby->_guildInfo->HasData() ||
            VORN::DataManager::inst()->GetCurrencyCount(VORN::eNetCurrencyType::VIS) != 1000)
          return false;
        firstTap = now;
        return Tap(lobby->_guildInfo->_btnDonations[0].Get());
      },
      [&](double now) {  // a second tap while the reply is held
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        road.waited = "the second tap";
        return lobby && now > firstTap + 0.6 && Tap(lobby->_guildInfo->_btnDonations[0].Get());
      },
      [&](double) {  // the donation's reward
        road.waited = "the donation reward";
        auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_GuildReward>();
        if (!popup || !popup->IsShow() ||
            popup->_txtTitle->text() != VORN::TableManager::GetLocalizeString("UI_GUILD_DONATION_REWARD"))
          return false;
        // The coin cells fill once their sprites arrive, which the road's
        // content does not bring yet; the screen test checks their counts.
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        if (!lobby) return false;
        exp = VORN::DataManager::inst()->GuildData().Exp();
        count = lobby->_guildInfo->_txtDonationCnt->text();
        return true;
      },
  };
  const auto run = road.Play("guild-donation", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  const auto game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildDonation"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(exp, 465) << "the view's 450 and the donation's 15";
  EXPECT_EQ(count, "1/3");
}

// The web server answers the lobby's guild view with nothing in it: the
// player is told to try again, and the dialog's answer closes the lobby.
TEST(e2e_guild, AnEmptyGuildViewAsksToTryAgainAndItsAnswerClosesTheLobby) {
  GuildRoad road;
  std::string contents;
  GuildJoinTaps joinTaps;
  const auto dialog = []() -> VORN::UIPopup_Common* {
    auto* w = VORN::UIManager::GetWindow<VORN::UIPopup_Common>();
    return w && w->IsShow() ? w : nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {
        road.waited = "the guild list";
        return joinTaps.Tapped(kLantern, now);
      },
      [&](double) {
        road.waited = "the try-again dialog over the lobby";
        auto* w = dialog();
        if (!w || !ShownGuildWindow<VORN::UIPanel_GuildLobby>() || !w->_txtContents) return false;
        contents = w->_txtContents->text();
        return true;
      },
      [&](double now) {
        road.waited = "the dialog answered and the lobby closed";
        if (auto* w = dialog()) {
          for (const auto& answer : w->_btnAnswers)
            if (answer && answer->gameObject()->activeInHierarchy()) road.TapOnce(answer.Get(), now);
          return false;
        }
        return !ShownGuildWindow<VORN::UIPanel_GuildLobby>();
      },
  };
  const auto run = road.Play("guild-empty-view", phases,
                             R"({"base": "guild-donation", "servers": {"web": {"GuildView": [{"reply": {}}]}}})");
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_EQ(contents, VORN::TableManager::GetLocalizeString("ERRMSG_TRY_AGAIN"));
}

// The game server's news of the guild while the lobby is open: a new name,
// mark and admission rule, the family's new rank, a member in and a member
// out (each has the members asked for again), and then the family deported.
TEST(e2e_guild, TheGuildsNewsFromTheGameServerReachesTheLobbyAndADeportEndsTheMembership) {
  GuildRoad road;
  GuildJoinTaps joinTaps;
  std::string shownName;
  int32_t mark = 0;
  VORN::eNetGuildJoinType joinType{};
  VORN::eNetGuildMemberPosition position{};
  std::vector<GuildRoad::Phase> phases{
      [&](double now) {  // join the open guild with its row's button
        road.waited = "the guild list";
        return joinTaps.Tapped(kLantern, now);
      },
      [&](double now) {  // the first donation, whose reply brings the news
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        road.waited = "the lobby with 1,000 VIS";
        return lobby && lobby->_guildInfo->HasData() &&
               VORN::DataManager::inst()->GetCurrencyCount(VORN::eNetCurrencyType::VIS) == 1000 &&
               road.TapOnce(lobby->_guildInfo->_btnDonations[0].Get(), now);
      },
      [&](double) {  // the lobby shows the new name
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        const auto& guild = VORN::DataManager::inst()->GuildData();
        road.waited = "the lobby with the guild's new name and, the last of that news, the family's new rank";
        // The news comes as pushes in a row, which a busy client may take over
        // several frames: the rank is the last of those read here.
        if (!lobby || guild.Name() != "Lantern Hall" || guild.PositionType() == VORN::eNetGuildMemberPosition::NORMAL ||
            VORN::DataManager::inst()->GetCurrencyCount(VORN::eNetCurrencyType::VIS) != 1000)
          return false;
        shownName = lobby->_guildInfo->_txtGuildName->text();
        mark = guild.MarkData().markIdx;
        joinType = guild.JoinType();
        position = guild.PositionType();
        return true;
      },
      [&](double now) {  // the second donation, whose reply brings the deport
        if (auto* popup = VORN::UIManager::GetWindow<VORN::UIPopup_GuildReward>(); popup && popup->IsShow()) {
          road.waited = "the reward popup's close button";
          road.TapOnce(popup->_btnClose.Get(), now);
          return false;
        }
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        road.waited = "the donation button";
        return lobby && road.TapOnce(lobby->_guildInfo->_btnDonations[0].Get(), now);
      },
      [&](double) {  // the family is out of the guild
        road.waited = "the deport";
        return VORN::DataManager::inst()->GuildData().Uid() == 0;
      },
  };
  const auto run = road.Play("guild-pushes", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_NE(shownName.find("Lantern Hall"), std::string::npos) << shownName;
  EXPECT_EQ(mark, 3314670);
  EXPECT_EQ(joinType, VORN::eNetGuildJoinType::APPROVAL);
  EXPECT_EQ(position, VORN::eNetGuildMemberPosition::ELITE);
  // The admission, Ash's arrival and Wick's leaving each ask for the members.
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_GE(std::count(web.begin(), web.end(), "GuildMemberList"), 3) << ::testing::PrintToString(web);
}

// ---- The lobby's tabs against the game server's guild model -----------------------------

template <class Row>
Row* GuildRoadRow(VORN::UILoopScrollRect* list, uint64_t guildUid) {
  if (!list) return nullptr;
  for (const auto& slot : list->ViewItemList())
    if (auto* row = dynamic_cast<Row*>(slot.Get()); row && row->gameObject()->activeInHierarchy() && row->GuildUid() == guildUid)
      return row;
  return nullptr;
}

size_t GuildRoadRows(VORN::UILoopScrollRect* list) {
  size_t n = 0;
  if (list)
    for (const auto& slot : list->ViewItemList()) n += slot && slot->gameObject()->activeInHierarchy();
  return n;
}

TEST(e2e_guild, TheLeaderAnswersARequestEndsAFriendshipAndAsksItAgain) {
  constexpr uint64_t kBellwether = 880301, kCinder = 880401, kDrift = 880402;
  GuildRoad road;
  std::string said;
  size_t waitingAfter = 99;
  bool offeredAgain = false;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildDiplomacyInfo.Get() : nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::DIPLOMACY, now); },  // the diplomacy tab
      [&](double now) {  // the relation list, and the management panel a leader has
        road.waited = "Bellwether's row and the management button";
        auto* t = tab();
        if (!t || !GuildRoadRow<VORN::UISlot_GuildDiplomacyScrollItem>(t->_scroll.Get(), kBellwether)) return false;
        return road.TapOnce(t->_btnDiplomacyManage.Get(), now);
      },
      [&](double now) {  // its page of waiting requests
        road.waited = "the waiting page";
        auto* m = tab()->_manage.Get();
        if (!m || !m->gameObject()->activeInHierarchy()) return false;
        if (!m->_tglWaiting->isOn()) {
          road.TapOnce(m->_tglWaiting.Get(), now);
          return false;
        }
        return GuildRoadRows(m->_waitingScroll.Get()) == 2;
      },
      [&](double now) {  // Cinder's friendship accepted
        road.waited = "Cinder's accept";
        auto* cell = GuildRoadRow<VORN::UISlot_GuildDiplomacyWaitingScrollItem>(tab()->_manage->_waitingScroll.Get(), kCinder);
        return cell && road.TapOnce(cell->_btnAccept.Get(), now);
      },
      [&](double now) {  // the server agreed: only Drift's request waits
        road.waited = "the answered request leaving the list";
        auto* m = tab()->_manage.Get();
        if (GuildRoadRows(m->_waitingScroll.Get()) != 1 ||
            !GuildRoadRow<VORN::UISlot_GuildDiplomacyWaitingScrollItem>(m->_waitingScroll.Get(), kDrift))
          return false;
        waitingAfter = GuildRoadRows(m->_waitingScroll.Get());
        return road.TapOnce(m->_btnClose.Get(), now);
      },
      [&](double now) {  // Bellwether's profile from its row
        road.waited = "Bellwether's profile";
        auto* info = tab()->Info();
        if (info && info->gameObject()->activeInHierarchy() && info->ShownGuildUid() == kBellwether) return true;
        auto* row = GuildRoadRow<VORN::UISlot_GuildDiplomacyScrollItem>(tab()->_scroll.Get(), kBellwether);
        road.TapOnce(row ? row->_btnSelct.Get() : nullptr, now);
        return false;
      },
      [&](double now) {  // the friendship ended
        road.waited = "the friendly cancel";
        auto* info = tab()->Info();
        return road.TapOnce(info->_btnFriendlyCancel.Get(), now);
      },
      [&](double now) {  // the server agreed: a friendship can be asked again
        road.waited = "the request buttons";
        auto* info = tab()->Info();
        if (!info->_btnFriendly->gameObject()->activeInHierarchy()) return false;
        offeredAgain = !info->_btnFriendlyCancel->gameObject()->activeInHierarchy();
        return road.TapOnce(info->_btnFriendly.Get(), now);
      },
      [&](double) {  // told once the server took it
        road.waited = "the request's message";
        auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
        said = strip ? strip->LastText() : "";
        return said == VORN::TableManager::GetLocalizeString("MSG_GUILD_FRIENDLY_REQUEST");
      },
  };
  const auto run = road.Play("guild-diplomacy", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_EQ(waitingAfter, 1u);
  EXPECT_TRUE(offeredAgain) << "the cancel button gives way to the requests";
  const auto game = vorn::e2e::RequestsTo(run, "game");
  const long answer = GuildRequestIndex(game, "GuildDiplomacyResponse"), cancel = GuildRequestIndex(game, "GuildDiplomacyCancel"),
             request = GuildRequestIndex(game, "GuildDiplomacyRequest");
  ASSERT_LT(request, static_cast<long>(game.size())) << ::testing::PrintToString(game);
  EXPECT_LT(answer, cancel);
  EXPECT_LT(cancel, request);
  for (const char* name : {"GuildDiplomacyResponse", "GuildDiplomacyCancel", "GuildDiplomacyRequest"})
    EXPECT_EQ(std::count(game.begin(), game.end(), name), 1) << name;
  // Each was the server's to decide, and it agreed.
  for (const auto& e : run.peerEntries)
    if (e.request == "GuildDiplomacyResponse" || e.request == "GuildDiplomacyCancel" || e.request == "GuildDiplomacyRequest") {
      EXPECT_NE(e.outcome.find("SUCCESS"), std::string::npos) << e.request << ": " << e.outcome;
    }
}

// The management panel's search: a name the web server knows no guild of is
// told so; the name of one lists it, and its row's information opens the
// guild's profile.
TEST(e2e_guild, TheDiplomacySearchTellsOfNoGuildListsAFoundOneAndOpensItsProfile) {
  constexpr uint64_t kEmber = 880501;
  GuildRoad road;
  std::string said;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildDiplomacyInfo.Get() : nullptr;
  };
  auto manage = [&]() -> VORN::UIPopup_GuildDiplomacyManage* {
    auto* t = tab();
    return t && t->_manage && t->_manage->gameObject()->activeInHierarchy() ? t->_manage.Get() : nullptr;
  };
  auto search = [&](const char* name, double now) {
    auto* m = manage();
    if (!m) return;
    if (!m->_tglSerch->isOn()) {
      road.TapOnce(m->_tglSerch.Get(), now);
      return;
    }
    m->_ipfSearch->SetText(name);
    road.TapOnce(m->_btnSearch.Get(), now);
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::DIPLOMACY, now); },
      [&](double now) {
        road.waited = "the management panel";
        if (manage()) return true;
        road.TapOnce(tab() ? tab()->_btnDiplomacyManage.Get() : nullptr, now);
        return false;
      },
      [&](double now) {  // no guild of that name
        road.waited = "the notice of no guild";
        auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
        said = strip ? strip->LastText() : "";
        if (said == VORN::TableManager::GetLocalizeString("ERRMSG_GUILD_NOT_FOUND_GUILD")) return true;
        search("Nobody", now);
        return false;
      },
      [&](double now) {  // Ember found
        road.waited = "Ember's row";
        if (GuildRoadRow<VORN::UISlot_GuildDiplomacySearchScrollItem>(manage()->_searchScroll.Get(), kEmber)) return true;
        search("Ember", now);
        return false;
      },
      [&](double now) {  // its profile from the row's information
        road.waited = "Ember's profile";
        auto* info = tab()->Info();
        if (info && info->gameObject()->activeInHierarchy() && info->ShownGuildUid() == kEmber) return true;
        auto* m = manage();
        auto* row = m ? GuildRoadRow<VORN::UISlot_GuildDiplomacySearchScrollItem>(m->_searchScroll.Get(), kEmber) : nullptr;
        road.TapOnce(row ? row->_btnInfo.Get() : nullptr, now);
        return false;
      },
  };
  const std::string json =
      R"({"base": "guild-diplomacy", "servers": {"web": {"GuildSearch": [)"
      R"({"when": {"GuildName": "Ember"}, "reply": {"List": [{"GuildUid": 880501, "Ranking": 4, "GuildName": "Ember",)"
      R"( "Level": 2, "JoinType": "NONE", "Mark": 0, "LeaderName": "Ash", "CurMember": 3, "MaxMember": 20}]}},)"
      R"({"reply": {"List": []}}]}}})";
  const auto run = road.Play("guild-diplomacy-search", phases, json);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  const auto searches = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "GuildSearch"; });
  ASSERT_EQ(searches.size(), 2u) << run.peers;
  EXPECT_NE(searches[0].fields.find("\"Nobody\""), std::string::npos) << searches[0].fields;
  EXPECT_NE(searches[1].fields.find("\"Ember\""), std::string::npos) << searches[1].fields;
}

// The leader finds a guild by its name from the management panel, opens its
// profile and proclaims antagonism after the question: the game server
// takes it and tells the relation back, which the guild's chat and notice
// announce with the guild's name.
TEST(e2e_guild, TheLeaderFindsAGuildByItsNameAndProclaimsAntagonismFromItsProfile) {
  constexpr uint64_t kThornwall = 880501;
  GuildRoad road;
  std::string question;
  bool forceOffered = false, profileHidden = false;
  size_t announced = 0;
  const std::string announcement =
      VORN::TableManager::GetLocalizeString("UI_GUILD_ANTAGONISTIC_START_TEXT", {std::string("Thornwall")});
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildDiplomacyInfo.Get() : nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::DIPLOMACY, now); },  // the diplomacy tab
      [&](double now) {  // the management panel, on its search page
        road.waited = "the management button";
        auto* t = tab();
        if (!t) return false;
        if (t->_manage && t->_manage->gameObject()->activeInHierarchy()) return true;
        road.TapOnce(t->_btnDiplomacyManage.Get(), now);
        return false;
      },
      [&](double now) {  // the name typed and searched
        road.waited = "the search field";
        auto* m = tab()->_manage.Get();
        if (!m->_ipfSearch || !m->_ipfSearch->gameObject()->activeInHierarchy()) return false;
        engine::UITestDriver::Type(m->_ipfSearch.Get(), "Thornwall");
        return road.TapOnce(m->_btnSearch.Get(), now);
      },
      [&](double now) {  // the found guild's profile
        road.waited = "the found guild";
        auto* info = tab()->Info();
        if (info && info->gameObject()->activeInHierarchy() && info->ShownGuildUid() == kThornwall) return true;
        auto* row =
            GuildRoadRow<VORN::UISlot_GuildDiplomacySearchScrollItem>(tab()->_manage->_searchScroll.Get(), kThornwall);
        road.TapOnce(row ? row->_btnInfo.Get() : nullptr, now);
        return false;
      },
      [&](double now) {  // no relation: the proclamation is offered
        road.waited = "the proclamation button";
        auto* info = tab()->Info();
        if (!info->_btnForceAntagonicstic || !info->_btnForceAntagonicstic->gameObject()->activeInHierarchy())
          return false;
        forceOffered = true;
        return road.TapOnce(info->_btnForceAntagonicstic.Get(), now);
      },
      [&](double now) {  // the question's OK
        road.waited = "the proclamation's question";
        auto* dialog = ShownGuildWindow<VORN::UIPopup_Common>();
        if (!dialog) return false;
        question = dialog->_txtContents ? dialog->_txtContents->text() : "";
        return road.TapOnce(dialog->_btnAnswers[2].Get(), now);
      },
      [&](double) {  // the relation told back and announced
        road.waited = "the announcement";
        if (VORN::DataManager* dm = VORN::DataManager::inst())
          for (const auto& line : dm->ChatTypeLog()[VORN::eChatType::SYSTEM])
            announced += line._message.value_or("") == announcement;
        if (announced == 0) return false;
        profileHidden = !tab()->Info()->gameObject()->activeInHierarchy();
        return true;
      },
  };
  const auto run = road.Play("guild-diplomacy-declare", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_TRUE(forceOffered);
  EXPECT_EQ(question, VORN::TableManager::GetLocalizeString("UI_GUILD_ANTAGONISTIC_NOFITICATION", {std::string("Thornwall")}));
  EXPECT_TRUE(profileHidden) << "the profile steps aside for the proclamation";
  EXPECT_EQ(announced, 1u);
  const auto declared =
      vorn::e2e::Heard(run, "game", [](const std::string& r) { return r == "GuildDiplomacy"; });
  ASSERT_EQ(declared.size(), 1u) << run.peers;
  EXPECT_NE(declared[0].fields.find("GuildUid: " + std::to_string(kThornwall) + ", Diplomacy: DECLARE_ANTAGONISTIC"),
            std::string::npos)
      << declared[0].fields;
  EXPECT_NE(declared[0].outcome.find("SUCCESS"), std::string::npos) << declared[0].outcome;
  const auto searched = vorn::e2e::Heard(run, "web", [](const std::string& r) { return r == "GuildSearch"; });
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_NE(searched[0].fields.find("Thornwall"), std::string::npos) << searched[0].fields;
}

TEST(e2e_guild, AGuildDungeonOpenedWithTheStoragesTicketIsEnteredAndItsClearCounted) {
  constexpr int64_t kDungeon = 9101;
  GuildRoad road;
  bool white = false, enterBlindBefore = false, enterBlindAfter = true;
  int32_t clears = -1;
  VORN::eNetMapDifficulty unlocked = VORN::eNetMapDifficulty::NONE;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildDungeonInfo.Get() : nullptr;
  };
  auto guild = []() -> VORN::cGuildData& { return VORN::DataManager::inst()->GuildData(); };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::DUNGEON, now); },  // the dungeon tab
      [&](double now) {  // no dungeon open: the storage's ticket turns the open label white
        road.waited = "the open button in white";
        auto* t = tab();
        if (!t || t->SelectDungeonIdx() != kDungeon || !t->HasOpenMaterial()) return false;
        white = t->_txtDungeonOpen->color() == engine::Color(1, 1, 1, 1);
        enterBlindBefore = t->_imgDungeonEnterBtnBlind->gameObject()->activeSelf();
        return road.TapOnce(t->_btnDungeonOpen.Get(), now);
      },
      [&](double now) {  // its dialog's OK
        road.waited = "the opening dialog";
        auto* dialog = ShownGuildWindow<VORN::UIPopup_Common>();
        return dialog && road.TapOnce(dialog->_btnAnswers[2].Get(), now);
      },
      [&](double now) {  // open for the guild: the way in
        road.waited = "the open dungeon";
        auto* t = tab();
        if (!t || guild().DungeonData().index != kDungeon || t->_imgDungeonEnterBtnBlind->gameObject()->activeSelf())
          return false;
        enterBlindAfter = false;
        return road.TapOnce(t->_btnDungeonEnter.Get(), now);
      },
      [&](double) {  // in the instance, cleared
        road.waited = "the clear in the instance (entered " + std::to_string(guild().DungeonData().isEnter) + ", lobby " +
                      std::to_string(VORN::UIManager::GetWindow<VORN::UIPanel_GuildLobby>() != nullptr) + ", open " +
                      std::to_string(guild().DungeonData().index) + ")";
        VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
        if (!zone || guild().DungeonData().clearCnt < 1) return false;
        clears = guild().DungeonData().clearCnt;
        unlocked = guild().GetHighClearDungeonMode(kDungeon);
        return true;
      },
  };
  const auto run = road.Play("guild-dungeon", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_TRUE(white);
  EXPECT_TRUE(enterBlindBefore) << "nothing to enter before the opening";
  EXPECT_FALSE(enterBlindAfter);
  EXPECT_EQ(clears, 1) << "counted across the move into the instance";
  EXPECT_EQ(unlocked, VORN::eNetMapDifficulty::HARD) << "the next mode opens";
  EXPECT_EQ(guild().DungeonData().index, 0) << "the cleared dungeon is no longer open";
  const auto web = vorn::e2e::RequestsTo(run, "web");
  const long list = GuildRequestIndex(web, "GuildInstanceList"), storage = GuildRequestIndex(web, "GuildInventoryList");
  ASSERT_LT(storage, static_cast<long>(web.size())) << ::testing::PrintToString(web);
  EXPECT_LT(list, storage) << "the storage is asked for when no dungeon is open";
  const auto game = vorn::e2e::RequestsTo(run, "game");
  const long create = GuildRequestIndex(game, "InstanceCreate"), enter = GuildRequestIndex(game, "InstanceEnter");
  ASSERT_LT(enter, static_cast<long>(game.size())) << ::testing::PrintToString(game);
  EXPECT_LT(create, enter);
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceCreate"), 1);
}

// A guild dungeon the web server finds open: the tab selects its cell, whose
// countdown runs to the close, and opens the way in; the tab shows the basic
// rewards the rows name, and its detail button lists the major reward first,
// then the basic ones.
TEST(e2e_guild, AnOpenGuildDungeonsCellCountsDownAndItsRewardsShowOnTheTabAndInTheDetails) {
  constexpr int64_t kDungeon = 9101;
  GuildRoad road;
  std::string countdown;
  bool enterOpen = false;
  std::vector<std::pair<int64_t, int64_t>> shownRewards;  // item, count
  std::vector<int64_t> detailed;
  std::string detailTitle;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildDungeonInfo.Get() : nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::DUNGEON, now); },
      [&](double) {  // the open dungeon's cell counting down, the way in open
        road.waited = "the open dungeon's countdown";
        auto* t = tab();
        if (!t || t->SelectDungeonIdx() != kDungeon || !t->_dungeonItems ||
            VORN::DataManager::inst()->GuildData().DungeonData().index != kDungeon)
          return false;
        for (const auto& cell : t->_dungeonItems->ViewItemList())
          if (auto* c = dynamic_cast<VORN::UISlot_GuildDungeonItem*>(cell.Get());
              c && vorn::client::Live(c) && c->_txtTime && !c->_txtTime->text().empty())
            countdown = c->_txtTime->text();
        if (countdown.empty()) return false;
        enterOpen = !t->_imgDungeonEnterBtnBlind->gameObject()->activeSelf();
        shownRewards.clear();
        for (const auto& icon : t->_rewardItems)
          if (icon && icon->gameObject()->activeSelf() && icon->ItemData())
            shownRewards.emplace_back(icon->ItemData()->Index(), icon->Count());
        return true;
      },
      [&](double now) {  // the details' reward list
        road.waited = "the reward details";
        auto* list = ShownGuildWindow<VORN::UIPopup_Common_UISlot>();
        if (!list) {
          if (auto* t = tab()) road.TapOnce(t->_btnDetailInfo.Get(), now);
          return false;
        }
        detailTitle = vorn::client::LabelText(list->_txtTitle.Get());
        detailed.clear();
        if (list->_items)
          for (const auto& row : list->_items->ItemSetupArgList())
            if (std::shared_ptr<VORN::cItemData> item; !row.empty() && row[0].TryGet(item) && item)
              detailed.push_back(item->Index());
        return !detailed.empty();
      },
  };
  const auto run = road.Play("guild-dungeon-open", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_FALSE(countdown.empty());
  EXPECT_TRUE(enterOpen) << "the open dungeon can be entered";
  EXPECT_EQ(shownRewards, (std::vector<std::pair<int64_t, int64_t>>{{2301, 2}, {1103, 2}}));
  EXPECT_EQ(detailTitle, VORN::TableManager::GetLocalizeString("UI_DUNGEON_PARTYDUNGEON_BASIC_REWARD"));
  EXPECT_EQ(detailed, (std::vector<int64_t>{1101, 2301, 1103}));
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_EQ(std::count(web.begin(), web.end(), "GuildInventoryList"), 0) << "an open dungeon needs no ticket";
}

TEST(e2e_guild, AGuildCraftFromAnEmptySlotToTheStorageWithTheRecipesSeventhMaterial) {
  constexpr int64_t kRecipe = 8801;
  GuildRoad road;
  int inputs = 0;
  std::string gainButton, said;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildCraftInfo.Get() : nullptr;
  };
  auto slot = [&]() -> VORN::UISlot_GuildCraftRegisterScrollItem* {
    auto* t = tab();
    if (!t || !t->_craftItems) return nullptr;
    for (const auto& cell : t->_craftItems->ViewItemList())
      if (auto* s = dynamic_cast<VORN::UISlot_GuildCraftRegisterScrollItem*>(cell.Get());
          s && s->gameObject()->activeInHierarchy() && s->CraftSlotIdx() == 1)
        return s;
    return nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::CRAFT, now); },  // the craft tab
      [&](double now) {  // the empty slot's register button
        road.waited = "the empty slot";
        auto* s = slot();
        return s && s->CraftIdx() == 0 && road.TapOnce(s->_btnAddItemMark.Get(), now);
      },
      [&](double now) {  // the recipe in the list
        road.waited = "the recipe list";
        auto* list = ShownGuildWindow<VORN::UIPopup_GuildCraftList>();
        if (!list || !list->_items) return false;
        for (const auto& cell : list->_items->ViewItemList())
          if (auto* r = dynamic_cast<VORN::UISlot_GuildCraftScrollItem*>(cell.Get());
              r && r->gameObject()->activeInHierarchy() && r->CraftIdx() == kRecipe)
            return road.TapOnce(r->_btnCraft.Get(), now);
        return false;
      },
      [&](double now) {  // registered: the materials' input
        road.waited = "the registered recipe";
        auto* s = slot();
        return s && s->CraftIdx() == kRecipe && road.TapOnce(s->_btnClickAction.Get(), now);
      },
      [&](double now) {  // the seventh material chosen and put in, one at a time
        road.waited = "the material input";
        auto* put = ShownGuildWindow<VORN::UIPopup_GuildCraftRegisterMaterial>();
        if (!put) return inputs > 0;
        if (put->PrevMaterialIdx() != 0) {
          if (auto* icon = put->_materials[0].Get()) road.TapOnce(icon->BtnSelect(), now);
          return false;
        }
        if (road.TapOnce(put->_btnRegist.Get(), now)) ++inputs;
        return false;
      },
      [&](double now) {  // complete: the finished item taken
        road.waited = "the take-item button";
        auto* s = slot();
        if (!s || !s->_btnClickAction->gameObject()->activeInHierarchy() ||
            s->_txtButtonName->text() != VORN::TableManager::GetLocalizeString("UI_GUILD_CRAFT_ITEM_GAIN_BUTTON"))
          return false;
        gainButton = s->_txtButtonName->text();
        return road.TapOnce(s->_btnClickAction.Get(), now);
      },
      [&](double now) {  // taken: the slot is empty again; the storage
        road.waited = "the emptied slot";
        auto* s = slot();
        if (!s || s->CraftIdx() != 0) return false;
        auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
        said = strip ? strip->LastText() : "";
        return road.TapOnce(tab()->_btnOpenStorage.Get(), now);
      },
      [&](double) {  // the storage with the crafted item
        road.waited = "the storage";
        auto* storage = ShownGuildWindow<VORN::UIPopup_Common_UISlot>();
        return storage && VORN::DataManager::inst()->GuildData().InventoryDatas().Find(770800) != nullptr;
      },
  };
  const auto run = road.Play("guild-craft", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_EQ(inputs, 2) << "two inputs of one each";
  EXPECT_EQ(said, VORN::TableManager::GetLocalizeString("MSG_GUILD_CRAFT_ITEM_GET",
                                                        {VORN::TableManager::GetLocalizeString("ITEM_NAME_880800")}));
  const auto game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildCraftRegist"), 1) << ::testing::PrintToString(game);
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildCraftResourceAdd"), 2);
  EXPECT_EQ(std::count(game.begin(), game.end(), "GuildCraftResult"), 1);
  EXPECT_LT(GuildRequestIndex(game, "GuildCraftRegist"), GuildRequestIndex(game, "GuildCraftResourceAdd"));
  EXPECT_LT(GuildRequestIndex(game, "GuildCraftResourceAdd"), GuildRequestIndex(game, "GuildCraftResult"));
  for (const auto& e : run.peerEntries)
    if (e.request.rfind("GuildCraft", 0) == 0 && e.server == "game") {
      EXPECT_NE(e.outcome.find("SUCCESS"), std::string::npos) << e.request << ": " << e.outcome;
    }
  // The item taken sends the storage's request at once, whatever the gate.
  const long result = GuildRequestIndex(run.requests, "game/GuildCraftResult");
  const long storage = GuildRequestIndex(run.requests, "web/GuildInventoryList");
  ASSERT_LT(storage, static_cast<long>(run.requests.size())) << ::testing::PrintToString(run.requests);
  EXPECT_LT(result, storage);
}

// ---- The trade ships -------------------------------------------------------------------

// The peers' clock's 0 in the trade scenario and the road's clock at its
// start, so a voyage's end falls on the virtual clock.
constexpr int64_t kTradeUnixAtStart = 1798700000;
const std::chrono::system_clock::time_point kTradeStart{std::chrono::seconds{kTradeUnixAtStart}};

// The pier's ship chooser's first ship shown, then the ship's information,
// whose enter docks it.
GuildRoad::Phase ChooseTheShip(GuildRoad& road) {
  return [&road](double now) {
    road.waited = "the ship chooser";
    auto* chooser = ShownGuildWindow<VORN::UIPopup_Common_UISlot>();
    if (!chooser || !chooser->_tradeShip) return false;
    for (auto* icon : chooser->_tradeShip->gameObject()->GetComponentsInChildren<VORN::UISlot_TradeShipIcon>())
      if (vorn::client::Live(icon)) return road.TapOnce(icon->_btnClick.Get(), now);
    return false;
  };
}
GuildRoad::Phase DockTheChosenShip(GuildRoad& road) {
  return [&road](double now) {
    road.waited = "the ship's information";
    auto* info = ShownGuildWindow<VORN::UIPopup_GuildShip>();
    return info && vorn::client::Live(info->_btnEnter.Get()) && road.TapOnce(info->_btnEnter.Get(), now);
  };
}

// What the player saw of one voyage and what the two servers were asked.
struct TradeVoyage {
  vorn::e2e::RoadRun run;
  bool done = false;
  std::string shown;
  size_t boarded = 0;
  std::string stability;  // the boarding popup's safety, as picked
  std::string arrivedText, toastText, instantCost;
  double departedAt = 0, arrivedAt = 0;
  bool rewardBefore = true, rewardReady = false, rewardAfter = true;
  std::vector<std::pair<int64_t, int64_t>> rewards;
  std::vector<const vorn::test::PeerLogEntry*> trade;  // the trade requests, in order
  std::vector<std::string> order;                       // their server/name, the pier's ticket asks left out
  std::string FieldsOf(const std::string& request) const {
    for (const auto* e : trade)
      if (e->request == request) return e->fields;
    return std::string();
  }
};

// A ship docked at pier 1, sent to destination 500, boarded by the free
// heroes and sailed; it arrives when the clock passes its end or, with
// `instant`, when the player pays for its completion under way; then its
// reward is claimed at the pier.
TradeVoyage PlayTradeVoyage(bool instant) {
  using ShipState = VORN::eNetTradeShipStatusType;
  TradeVoyage v;
  GuildRoad road;
  road.wallStart = kTradeStart;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildTradeInfo.Get() : nullptr;
  };
  auto shown = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  auto pier = [&]() -> VORN::UISlot_GuildTradeShip* {
    auto* t = tab();
    if (!t || !shown(t->_uiEntryPier.Get())) return nullptr;
    for (auto* c : t->_uiEntryPier->_scroll->gameObject()->GetComponentsInChildren<VORN::UISlot_GuildTradeShip>())
      if (shown(c) && c->SlotData() && c->SlotData()->_slotNum == 1) return c;
    return nullptr;
  };
  auto shipView = [&]() -> VORN::UIEntry_GuildTradeShip* {
    auto* t = tab();
    return t && shown(t->_uiEntryShip.Get()) ? t->_uiEntryShip.Get() : nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::TRADE, now); },  // the trade tab
      [&](double now) {  // the empty pier offers the ships at no pier
        road.waited = "the empty pier";
        auto* p = pier();
        if (!p || !shown(p->_emptySlot.Get())) return false;
        v.rewardBefore = tab()->_uiEntryPier->_btnRewardAll->interactable();
        return road.TapOnce(p->_btnShip.Get(), now);
      },
      ChooseTheShip(road),
      DockTheChosenShip(road),
      [&](double now) {  // docked: the ship's destinations
        road.waited = "the docked ship";
        auto* p = pier();
        if (!p || !shown(p->_shipSlot.Get()) || ShownGuildWindow<VORN::UIPopup_GuildShip>()) return false;
        return road.TapOnce(p->_btnShip.Get(), now);
      },
      [&](double now) {  // the destination, with the day's departures known
        road.waited = "the destination list";
        auto* t = tab();
        if (!t || !shown(t->_uiEntryField.Get())) return false;
        for (auto* c : t->_uiEntryField->_scroll->gameObject()->GetComponentsInChildren<VORN::UISlot_GuildTradeField>())
          if (shown(c) && c->DestinationData() && c->DestinationData()->DESTINATION_INDEX == 500)
            return road.TapOnce(c->_btnConfirm.Get(), now);
        return false;
      },
      [&](double now) {  // the question's OK
        road.waited = "the destination's question";
        auto* dialog = ShownGuildWindow<VORN::UIPopup_Common>();
        return dialog && road.TapOnce(dialog->_btnAnswers[2].Get(), now);
      },
      [&](double now) {  // waiting for boarding: the boarding popup
        road.waited = "the ship waiting for boarding";
        auto* view = shipView();
        if (!view || !view->ShipData() || view->ShipData()->_state != ShipState::WAIT_BOARDING) return false;
        return road.TapOnce(view->_fieldInfo->_btnConfirm.Get(), now);
      },
      [&](double now) {  // the free heroes picked, then aboard
        road.waited = "the boarding popup";
        auto* select = ShownGuildWindow<VORN::UIPopup_GuildTradeSelect>();
        if (!select) return false;
        if (select->RegistChars().empty()) {
          road.TapOnce(select->_btnAutoSet.Get(), now);
          return false;
        }
        v.boarded = select->RegistChars().size();
        v.stability = select->_slotField && select->_slotField->_txtStability ? select->_slotField->_txtStability->text() : "";
        return road.TapOnce(select->_slotField->_btnConfirm.Get(), now);
      },
      [&](double now) {  // the family aboard: depart
        road.waited = "the family aboard";
        auto* view = shipView();
        if (!view || ShownGuildWindow<VORN::UIPopup_GuildTradeSelect>() || view->ShipData()->_myChars.empty())
          return false;
        v.departedAt = now;
        return road.TapOnce(view->_btnTrade.Get(), now);
      },
  };
  if (instant) {
    phases.push_back([&](double now) {  // under way: its completion at once, for its price
      road.waited = "the ship under way";
      auto* view = shipView();
      if (!view || view->ShipData()->_state != ShipState::SAILING || !shown(view->_btnTradeImmediate.Get()))
        return false;
      v.instantCost = view->_txtImmediateCost->text();
      return road.TapOnce(view->_btnTradeImmediate.Get(), now);
    });
    phases.push_back([&](double now) {  // the price agreed to
      road.waited = "the completion's price";
      auto* cost = ShownGuildWindow<VORN::UIPopup_Common_Cost>();
      return cost && road.TapOnce(cost->BtnEnter(), now);
    });
  }
  const std::vector<GuildRoad::Phase> claim{
      [&](double now) {  // under way, then arrived: the view redrawn for the arrival
        road.waited = "the arrival";
        auto* view = shipView();
        if (!view || view->ShipData()->_state != ShipState::COMPLETE) return false;
        v.arrivedText = view->_txtCountDown->text();
        if (v.arrivedText.rfind(VORN::TableManager::GetLocalizeString("GUILD_TRADE_COMPLETE_SAILING"), 0) != 0)
          return false;
        v.arrivedAt = now;
        return true;
      },
      [&](double now) {  // back at the pier: the reward to claim
        road.waited = "the pier with the reward";
        if (shipView()) {
          road.TapOnce(shipView()->_btnBack.Get(), now);
          return false;
        }
        auto* t = tab();
        if (!t || !pier() || !t->_uiEntryPier->_btnRewardAll->interactable()) return false;
        v.rewardReady = true;
        return road.TapOnce(t->_uiEntryPier->_btnRewardAll.Get(), now);
      },
      [&](double) {  // the reward shown, the pier reloaded with nothing left to claim
        road.waited = "the reward";
        if (auto* toast = ShownGuildWindow<VORN::UIPopup_Toast_Rewad_Mini>(); toast && v.toastText.empty())
          v.toastText = toast->_txtMessage->text();
        const auto& got = VORN::DataManager::inst()->GuildData().TradeRewardList();
        if (v.toastText.empty() || got.empty()) return false;
        auto* t = tab();
        auto* p = pier();
        if (!t || !p || !p->SlotData()->_registShipData ||
            p->SlotData()->_registShipData->_state != ShipState::DOCK)
          return false;
        v.rewardAfter = t->_uiEntryPier->_btnRewardAll->interactable();
        for (const auto& item : got) v.rewards.emplace_back(item->Index(), item->StackCount());
        return true;
      },
  };
  phases.insert(phases.end(), claim.begin(), claim.end());
  v.run = road.Play("guild-trade", phases);
  v.done = v.run.failure.empty() && road.Done(phases.size());
  v.shown = GuildRoadShown(v.run, road);
  for (const auto& e : v.run.peerEntries)
    if ((e.server == "game" && (e.request.find("Trade") != std::string::npos ||
                                e.request.find("Expedition") != std::string::npos ||
                                e.request == "GuildDestinationLimitInfo")) ||
        (e.server == "web" && e.request == "TradeShipInfo"))
      v.trade.push_back(&e);
  for (const auto* e : v.trade) v.order.push_back(e->server + "/" + e->request);
  // The tickets are asked whenever the pier is drawn.
  std::erase(v.order, "game/GuildTradeTicketInfo");
  return v;
}

// What both endings share: the voyage's requests each taken, its fields, the
// free heroes aboard and its reward claimed once at the pier.
void ExpectTheVoyageClaimed(const TradeVoyage& v) {
  constexpr uint64_t kShip = 41;
  EXPECT_FALSE(v.rewardBefore) << "nothing to claim before the voyage";
  EXPECT_TRUE(v.rewardReady);
  EXPECT_FALSE(v.rewardAfter) << "claimed: nothing left";
  EXPECT_EQ(v.boarded, 3u) << "the free heroes up to the ship's limit for a family";
  // The destination wants a fighter (1), a ranged attacker (2) and regular
  // heroes (6): the knight and the ranger meet two each, the mage one.
  EXPECT_EQ(v.stability, "5/9");
  EXPECT_EQ(v.toastText, VORN::TableManager::GetLocalizeString("GUILD_TRADE_REWARD_CONTENTS"));
  EXPECT_EQ(v.rewards, (std::vector<std::pair<int64_t, int64_t>>{{880800, 2}}));
  for (const auto* e : v.trade)
    if (e->server == "game") {
      EXPECT_NE(e->outcome.find("SUCCESS"), std::string::npos) << e->request << ": " << e->outcome;
    }
  EXPECT_NE(v.FieldsOf("DockingTradeShip").find("SlotIdx: 1, TradeShipUid: " + std::to_string(kShip)), std::string::npos)
      << v.FieldsOf("DockingTradeShip");
  EXPECT_NE(v.FieldsOf("RegistGuildExpedition").find("SlotIdx: 1, DestinationIdx: 500"), std::string::npos)
      << v.FieldsOf("RegistGuildExpedition");
  // The family's uid is masked in the log; the heroes are the three picked.
  EXPECT_NE(v.FieldsOf("TradeShipBoarding").find("UserUid: ***, CharIdxList: [1001, 1002, 1003]"), std::string::npos)
      << v.FieldsOf("TradeShipBoarding");
  // The last record before the claim reports the arrival.
  const vorn::test::PeerLogEntry* lastInfo = nullptr;
  for (const auto* e : v.trade)
    if (e->request == "TradeShipInfo") lastInfo = e;
  ASSERT_NE(lastInfo, nullptr);
  EXPECT_NE(lastInfo->outcome.find("COMPLETE"), std::string::npos) << lastInfo->outcome;
}

TEST(e2e_guild, ATradeShipIsDockedSentBoardedSailedAndItsRewardClaimedAfterItArrives) {
  const TradeVoyage v = PlayTradeVoyage(false);
  ASSERT_TRUE(v.done) << v.shown;
  ExpectTheVoyageClaimed(v);
  // The ship's record is asked when it waits for boarding, after the
  // departure and a second after the voyage's end.
  const std::vector<std::string> expected{"game/DockingTradeShip", "game/GuildDestinationLimitInfo",
                                          "game/RegistGuildExpedition", "web/TradeShipInfo",
                                          "game/TradeShipBoarding",     "game/TradeShipSailing",
                                          "web/TradeShipInfo",          "web/TradeShipInfo",
                                          "game/RewardGuildTrade"};
  EXPECT_EQ(v.order, expected);
}

// The voyage's completion bought under way (one 600 s unit of 10 for a 12 s
// voyage): the ship has arrived before its end, by the game server's word.
TEST(e2e_guild, ATradeShipsVoyageCompletedAtOnceForItsPriceIsClaimedBeforeItsEnd) {
  const TradeVoyage v = PlayTradeVoyage(true);
  ASSERT_TRUE(v.done) << v.shown;
  ExpectTheVoyageClaimed(v);
  EXPECT_EQ(v.instantCost, "10");
  EXPECT_LT(v.arrivedAt, v.departedAt + 12) << "arrived before the voyage's 12 s";
  const std::vector<std::string> expected{"game/DockingTradeShip",     "game/GuildDestinationLimitInfo",
                                          "game/RegistGuildExpedition", "web/TradeShipInfo",
                                          "game/TradeShipBoarding",     "game/TradeShipSailing",
                                          "web/TradeShipInfo",          "game/InstantCompleteGuildTrade",
                                          "web/TradeShipInfo",          "game/RewardGuildTrade"};
  EXPECT_EQ(v.order, expected);
  EXPECT_NE(v.FieldsOf("InstantCompleteGuildTrade").find("SlotIdx: 1"), std::string::npos)
      << v.FieldsOf("InstantCompleteGuildTrade");
}

// A ticket bought at the pier for its price, then a ship docked, repaired
// with one of the storage's kits and taken off the pier again: the pier's
// count shows the bought ticket, its durability bar the repair the server
// made, and the pier is empty again, each asked of the game server once.
TEST(e2e_guild, APiersTicketIsBoughtAndADockedShipIsRepairedAndTakenOffThePierAgain) {
  GuildRoad road;
  std::string ticketsBefore, ticketsAfter;
  bool emptyAgain = false;
  float durabilityBefore = 0, durabilityAfter = 0, durabilityMax = 0;
  size_t kitsOffered = 0;
  auto tab = [] {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    return lobby ? lobby->_guildTradeInfo.Get() : nullptr;
  };
  auto shown = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  auto pier = [&]() -> VORN::UISlot_GuildTradeShip* {
    auto* t = tab();
    if (!t || !shown(t->_uiEntryPier.Get())) return nullptr;
    for (auto* c : t->_uiEntryPier->_scroll->gameObject()->GetComponentsInChildren<VORN::UISlot_GuildTradeShip>())
      if (shown(c) && c->SlotData() && c->SlotData()->_slotNum == 1) return c;
    return nullptr;
  };
  auto tickets = [&]() -> std::string {
    auto* t = tab();
    return t && shown(t->_uiEntryPier.Get()) ? vorn::client::LabelText(t->_uiEntryPier->_txtTradeNum.Get()) : "";
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::TRADE, now); },
      [&](double now) {  // the pier's ticket purchase
        road.waited = "the pier's tickets";
        if (!pier() || tickets().empty()) return false;
        ticketsBefore = tickets();
        return road.TapOnce(tab()->_uiEntryPier->_btnTradeBuy.Get(), now);
      },
      [&](double now) {  // its price agreed to
        road.waited = "the ticket's price";
        auto* cost = ShownGuildWindow<VORN::UIPopup_Common_Cost>();
        return cost && road.TapOnce(cost->BtnEnter(), now);
      },
      [&](double) {  // the pier counts the bought ticket
        road.waited = "the pier's new count (" + tickets() + ")";
        if (ShownGuildWindow<VORN::UIPopup_Common_Cost>() || tickets() == ticketsBefore) return false;
        ticketsAfter = tickets();
        return true;
      },
      [&](double now) {  // the empty pier offers the ships at no pier
        road.waited = "the empty pier";
        auto* p = pier();
        return p && shown(p->_emptySlot.Get()) && road.TapOnce(p->_btnShip.Get(), now);
      },
      ChooseTheShip(road),
      DockTheChosenShip(road),
      [&](double now) {  // docked: its repair
        road.waited = "the docked ship's repair";
        auto* p = pier();
        if (!p || !shown(p->_shipSlot.Get()) || ShownGuildWindow<VORN::UIPopup_GuildShip>()) return false;
        durabilityBefore = p->_sldDurability->value();
        return road.TapOnce(p->_btnRepair.Get(), now);
      },
      [&](double now) {  // the storage's kits: the one there is
        road.waited = "the kit list";
        auto* kits = ShownGuildWindow<VORN::UIPopup_Common_UISlot>();
        if (!kits || !kits->_tradeShip) return false;
        std::vector<VORN::UISlot_TradeShipIcon*> live;
        for (auto* icon : kits->_tradeShip->gameObject()->GetComponentsInChildren<VORN::UISlot_TradeShipIcon>())
          if (vorn::client::Live(icon)) live.push_back(icon);
        kitsOffered = live.size();
        return !live.empty() && road.TapOnce(live.front()->_btnClick.Get(), now);
      },
      [&](double now) {  // one kit, confirmed
        road.waited = "the kit count";
        auto* count = ShownGuildWindow<VORN::UIPopup_NpcShop_Trade>();
        return count && road.TapOnce(count->_btnConfirm.Get(), now);
      },
      [&](double) {  // the bar shows the repair once the ship's record is back
        road.waited = "the repaired durability";
        auto* p = pier();
        if (!p || ShownGuildWindow<VORN::UIPopup_NpcShop_Trade>() || p->_sldDurability->value() == durabilityBefore)
          return false;
        durabilityAfter = p->_sldDurability->value();
        durabilityMax = p->_sldDurability->maxValue();
        return true;
      },
      [&](double now) {  // then taken off again
        road.waited = "the docked ship's cancel";
        auto* p = pier();
        if (!p || !shown(p->_shipSlot.Get())) return false;
        if (auto* kits = ShownGuildWindow<VORN::UIPopup_Common_UISlot>()) {
          road.TapOnce(kits->_btnClose.Get(), now);
          return false;
        }
        return road.TapOnce(p->_btnCancel.Get(), now);
      },
      [&](double) {  // the pier empty again
        road.waited = "the empty pier again";
        auto* p = pier();
        if (!p || !shown(p->_emptySlot.Get())) return false;
        emptyAgain = !p->SlotData()->_registShipData;
        return true;
      },
  };
  const auto run = road.Play("guild-trade", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_EQ(ticketsBefore.rfind("3/", 0), 0u) << ticketsBefore;
  EXPECT_EQ(ticketsAfter.rfind("4/", 0), 0u) << "the bought ticket beside the three: " << ticketsAfter;
  EXPECT_TRUE(emptyAgain);
  EXPECT_EQ(kitsOffered, 1u) << "the storage's one stack of kits";
  EXPECT_EQ(durabilityBefore, 700.0f);
  EXPECT_EQ(durabilityAfter, 800.0f) << "one kit of 100";
  EXPECT_EQ(durabilityMax, 1000.0f);
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  for (const char* once : {"GuildTradeTicketCharge", "DockingTradeShip", "RepairGuildTradeShip", "UnDockingTradeShip"})
    EXPECT_EQ(std::count(game.begin(), game.end(), once), 1) << once << ::testing::PrintToString(game);
  EXPECT_LT(GuildRequestIndex(game, "DockingTradeShip"), GuildRequestIndex(game, "RepairGuildTradeShip"));
  EXPECT_LT(GuildRequestIndex(game, "RepairGuildTradeShip"), GuildRequestIndex(game, "UnDockingTradeShip"));
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "GuildTradeTicketCharge" || e.request == "UnDockingTradeShip" ||
                               e.request == "RepairGuildTradeShip")) {
      EXPECT_NE(e.outcome.find("SUCCESS"), std::string::npos) << e.request << ": " << e.outcome;
    }
  // The kit and what the client expects of it; then the storage and the
  // ship's record asked again.
  long repairAt = -1;
  for (size_t i = 0; i < run.peerEntries.size(); ++i)
    if (run.peerEntries[i].request == "RepairGuildTradeShip") {
      repairAt = static_cast<long>(i);
      EXPECT_NE(run.peerEntries[i].fields.find("SlotIdx: 1, ItemInfo: sNetItemIdxCnt { ItemIdx: 880900, ItemCnt: 1 }, "
                                               "ExpectRepairValue: 100"),
                std::string::npos)
          << run.peerEntries[i].fields;
    }
  ASSERT_GE(repairAt, 0);
  std::vector<std::string> after;
  for (size_t i = static_cast<size_t>(repairAt) + 1; i < run.peerEntries.size(); ++i)
    if (run.peerEntries[i].server == "web" &&
        (run.peerEntries[i].request == "GuildInventoryList" || run.peerEntries[i].request == "TradeShipInfo"))
      after.push_back(run.peerEntries[i].request);
  ASSERT_GE(after.size(), 2u) << ::testing::PrintToString(after);
  // Both are asked at once, over two connections: either may reach the server first.
  std::vector<std::string> firstTwo(after.begin(), after.begin() + 2);
  std::sort(firstTwo.begin(), firstTwo.end());
  EXPECT_EQ(firstTwo, (std::vector<std::string>{"GuildInventoryList", "TradeShipInfo"}));
}

// A ship found sailing at the pier: its countdown there runs out at the
// arrival, a second later the pier reads the ship and its voyage again; a
// press on the arrived ship claims the family's reward from there, shown,
// and the ship, read again, stands docked with its cancel.
TEST(e2e_guild, ASailingShipArrivesOnThePiersCountdownAndItsRewardIsClaimedFromThePier) {
  using ShipState = VORN::eNetTradeShipStatusType;
  constexpr double kArrival = 30;  // on the peers' clock
  GuildRoad road;
  road.wallStart = kTradeStart;
  auto shown = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  auto pier = [&]() -> VORN::UISlot_GuildTradeShip* {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    auto* t = lobby ? lobby->_guildTradeInfo.Get() : nullptr;
    if (!t || !shown(t->_uiEntryPier.Get())) return nullptr;
    for (auto* c : t->_uiEntryPier->_scroll->gameObject()->GetComponentsInChildren<VORN::UISlot_GuildTradeShip>())
      if (shown(c) && c->SlotData() && c->SlotData()->_slotNum == 1) return c;
    return nullptr;
  };
  auto ship = [&]() -> std::shared_ptr<VORN::cGuildData::cGuildTradeShip> {
    auto* p = pier();
    return p ? p->SlotData()->_registShipData : nullptr;
  };
  bool docked = false;
  double arrivedAt = 0;
  std::string toastText;
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::TRADE, now); },
      [&](double) {  // under way at the pier, its countdown running
        road.waited = "the sailing ship at the pier";
        return ship() && ship()->_state == ShipState::SAILING;
      },
      [&](double now) {  // arrived, as the pier shows it
        road.waited = "the arrival at the pier";
        if (!ship() || ship()->_state != ShipState::COMPLETE) return false;
        arrivedAt = now;
        return true;
      },
      [&](double now) {  // its reward claimed from the pier: docked again
        road.waited = "the ship docked after the claim";
        if (auto* toast = ShownGuildWindow<VORN::UIPopup_Toast_Rewad_Mini>(); toast && toastText.empty())
          toastText = toast->_txtMessage->text();
        if (ship() && ship()->_state == ShipState::DOCK && shown(pier()->_btnCancel.Get()) && !toastText.empty())
          return docked = true;
        if (ship() && ship()->_state == ShipState::COMPLETE) road.TapOnce(pier()->_btnShip.Get(), now);
        return false;
      },
  };
  const std::string json = R"({"base": "guild-trade", "trade": {"game": {
      "guildUid": 880100, "family": 5000001, "heroes": [1001, 1002, 1003], "docks": [1, 2], "tickets": 3,
      "payMax": 2, "unixAtStart": 1798700000,
      "destinations": [{"destination": 500, "seconds": 12, "dayCount": 3, "conditions": [1],
                        "rewards": [{"item": 880800, "count": 2}]}],
      "ships": [{"uid": 41, "index": 10, "key": 1, "durability": 700, "familyMax": 3, "shipMax": 12,
                 "sailing": {"slot": 1, "destination": 500, "endsIn": 30}}]}}, "servers": {}})";
  const auto run = road.Play("guild-trade-sailing", phases, json);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_GE(arrivedAt, kArrival + 1);
  EXPECT_TRUE(docked);
  EXPECT_EQ(toastText, VORN::TableManager::GetLocalizeString("GUILD_TRADE_REWARD_CONTENTS"));
  // After the load: the ship's record and voyage a second after its end,
  // then the claim and the ship's record again.
  std::vector<std::string> order;
  std::vector<double> at;
  for (const auto& e : run.peerEntries)
    if (e.time >= kArrival && (e.request == "TradeShipInfo" || e.request == "GuildDestinationInfo" ||
                               e.request == "RewardGuildTrade")) {
      order.push_back(e.server + "/" + e.request);
      at.push_back(e.time);
    }
  const std::vector<std::string> expected{"web/TradeShipInfo", "web/GuildDestinationInfo", "game/RewardGuildTrade",
                                          "web/TradeShipInfo"};
  ASSERT_EQ(order, expected) << run.peers;
  EXPECT_GE(at[0], kArrival + 1) << "a second after the countdown's end";
}

// The leader's trade tab loaded a minute before the day's reset (05:00 UTC):
// the destinations' conditions, asked with the load, are asked of the web
// server once more 5 s after the reset, and not in between.
TEST(e2e_guild, TheLeadersTradeLoadAsksTheDestinationsConditionsAgainFiveSecondsAfterTheDailyReset) {
  constexpr int64_t kReset = 1798693200;  // 05:00:00 UTC of the trade road's day
  constexpr double kResetAt = 60;         // on the virtual clock
  GuildRoad road;
  road.wallStart = std::chrono::system_clock::time_point{std::chrono::seconds{kReset - static_cast<int64_t>(kResetAt)}};
  double loadedAt = 0;
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::TRADE, now); },
      [&](double now) {  // the load's end: the pier with its slots
        road.waited = "the pier";
        auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
        auto* t = lobby ? lobby->_guildTradeInfo.Get() : nullptr;
        if (!t || !t->_uiEntryPier->gameObject()->activeInHierarchy() ||
            VORN::DataManager::inst()->GuildData().TradeShipSlotList().empty())
          return false;
        loadedAt = now;
        return true;
      },
  };
  // Then the clock runs on past the reset, a phase at most 15 s long.
  for (double until = 15; until <= kResetAt + 15; until += 15)
    phases.push_back([&road, until](double now) {
      road.waited = "the virtual clock at " + std::to_string(until);
      return now >= until;
    });
  const auto run = road.Play("guild-trade", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  ASSERT_LT(loadedAt, kResetAt) << "the load came after the reset";
  std::vector<double> asked;
  for (const auto& e : run.peerEntries)
    if (e.server == "web" && e.request == "GuildExpeditionConditionList") asked.push_back(e.time);
  ASSERT_EQ(asked.size(), 2u) << ::testing::PrintToString(asked) << run.peers;
  EXPECT_LE(asked[0], loadedAt) << "with the load";
  EXPECT_GE(asked[1], kResetAt + VORN::cGuildData::kTradeConditionDelaySeconds);
  EXPECT_LT(asked[1], kResetAt + VORN::cGuildData::kTradeConditionDelaySeconds + 2);
}

// ---- The lobby's side windows and the guild battle's lobby --------------------------------

// The leader's side windows: the level benefits from the info tab, the mark
// choice from the settings' management page, the tax hand-out by position's
// rates from its tax page, the craft history the web server keeps; then the
// field menu's guild battle lobby with its rewards and its tournament.
TEST(e2e_guild, TheLobbysBenefitMarkTaxRatesCraftHistoryAndTheBattleLobbysWindowsOpenFromTheirButtons) {
  using VORN::UIPanel_GuildLobby;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto lobby = [] { return OpenWindow<UIPanel_GuildLobby>(); };
  // The lobby's tab `idx` on show, once the lobby has its view.
  auto tab = [&](int32_t idx) {
    return [&road, lobby, idx](double now) {
      auto* l = lobby();
      if (!l || !l->_guildInfo->HasData()) return false;
      if (l->PrevTapIdx() == idx && l->ShownPage() && Live(l->ShownPage())) return true;
      road.Tapped(l->_tglTaps[idx].Get(), now);
      return false;
    };
  };
  auto settings = [&]() -> VORN::UIEntry_GuildSetting* { return lobby() ? lobby()->GuildSettingInfo() : nullptr; };
  std::string benefitLevel, leaderRate;
  size_t historyRows = 0;
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  road.Then("the info tab", tab(UIPanel_GuildLobby::INFO));
  road.Press<VORN::UIPopup_GuildBenefit>(
      "the level benefits", [&] { return lobby() ? lobby()->_guildInfo->_btnBenefitInfo.Get() : nullptr; },
      [&](VORN::UIPopup_GuildBenefit& w) { return !(benefitLevel = LabelText(w._txtGuildLv.Get())).empty(); });
  road.Shut<VORN::UIPopup_GuildBenefit>("the benefits shut");
  road.Then("the settings tab", tab(UIPanel_GuildLobby::SETTING));
  road.Press<VORN::UIPopup_GuildMarkSetting>("the mark choice", [&]() -> engine::Component* {
    return settings() && settings()->_manageInfo ? settings()->_manageInfo->_btnMarkChange.Get() : nullptr;
  });
  road.Shut<VORN::UIPopup_GuildMarkSetting>("the mark choice shut");
  road.Then("the craft tab", tab(UIPanel_GuildLobby::CRAFT));
  road.Press<VORN::UIPopup_GuildCraftHistory>(
      "the craft history", [&] { return lobby() ? lobby()->_guildCraftInfo->_btnCraftHistory.Get() : nullptr; },
      [&](VORN::UIPopup_GuildCraftHistory& w) {
        historyRows = w._items ? w._items->ItemSetupArgList().size() : 0;
        return historyRows > 0;
      });
  road.Shut<VORN::UIPopup_GuildCraftHistory>("the craft history shut");
  road.Shut<UIPanel_GuildLobby>("the lobby shut");
  road.FromMenu<VORN::UIPanel_GuildBattleLobby>(Menu::GuildBattleMain, "the guild battle lobby");
  auto battle = [] {
    auto* l = OpenWindow<VORN::UIPanel_GuildBattleLobby>();
    return l ? l->_info.Get() : nullptr;
  };
  // The reward rows the popup shows, once its list has set up rows whose
  // first title is `first` (a row template loads before its rows show).
  using Reward = VORN::UIPopup_GuildBattleReward;
  using RewardTab = Reward::GuildBattleTglType;
  std::map<std::string, std::vector<std::string>> rewardRows;
  auto rows = [&](Reward& w, const std::string& first, const std::string& tab) {
    std::vector<std::string> seen = vorn::e2e::RewardRowsShown(w);
    if (seen.empty() || seen.front().rfind(first + " |", 0) != 0) return false;
    rewardRows[tab] = seen;
    return true;
  };
  road.Press<Reward>("the battle's rewards on their tax tab",
                     [&] { return battle() ? battle()->_btnRewardInfo.Get() : nullptr; },
                     [&](Reward& w) { return rows(w, "1", "tax"); });
  auto rewardTab = [&](RewardTab tab, std::string first, std::string name) {
    road.Then("the rewards' " + name + " tab", [&, tab, first, name](double now) {
      auto* w = vorn::e2e::ShownWindow<Reward>();
      if (!w) return false;
      if (rows(*w, first, name)) return true;
      road.Tapped(w->_Tgls[static_cast<size_t>(tab)].Get(), now);
      return false;
    });
  };
  rewardTab(RewardTab::RANK, "Rank 1", "ranking");
  rewardTab(RewardTab::TIER, "Gold league", "tier");
  rewardTab(RewardTab::TAX, "1", "tax again");
  road.Shut<Reward>("the rewards shut");
  road.Press<VORN::UIPopup_GuildBattleTournament>("the tournament", [&] {
    return battle() ? battle()->_btnTournamnent.Get() : nullptr;
  });
  road.Shut<VORN::UIPopup_GuildBattleTournament>("the tournament shut");
  road.Shut<VORN::UIPanel_GuildBattleLobby>("the battle lobby shut");
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby again");
  road.Then("the settings tab again", tab(UIPanel_GuildLobby::SETTING));
  // Last: the rates' popup is left only with rates handed over (the leader's at least 1).
  road.Press<VORN::UIPopup_GuildRewardRate>(
      "the tax rates by position",
      [&]() -> engine::Component* {
        auto* s = settings();
        if (!s) return nullptr;
        if (s->CurUIType() != VORN::UIEntry_GuildSetting::eGuildContentsType::TAX) return s->_contentsToggle[1].Get();
        constexpr auto kByPosition = static_cast<size_t>(VORN::guildtab::eDistributionType::POSITION);
        return s->_taxInfo ? s->_taxInfo->_distributionTgl[kByPosition].Get() : nullptr;
      },
      [&](VORN::UIPopup_GuildRewardRate& w) { return !(leaderRate = LabelText(w._leaderTMP.Get())).empty(); });
  vorn::e2e::ScreenRoad guild{.scenario = "guild-sides", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_NE(benefitLevel.find('3'), std::string::npos) << "Lantern stands at level 3: " << benefitLevel;
  EXPECT_EQ(historyRows, 1u) << "the one crafted item the web server keeps";
  EXPECT_EQ(leaderRate, "0%") << "no rates handed over yet";
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildHistoryList"), web.end()) << ::testing::PrintToString(web);
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildBattleTournamentList"), web.end()) << ::testing::PrintToString(web);
  // The tax rows' amounts as money, no tier icon nor condition; a ranking
  // of one place as one number, of several as the highest, "~" and the
  // lowest in the ranking's sentence, each with its package box's two items;
  // a tier whose reward is no package box with its name and condition and no
  // items.
  using Rows = std::vector<std::string>;
  EXPECT_EQ(rewardRows["tax"], (Rows{"1 |  | 1,500,000 | 0 items", "2 |  | 800 | 0 items"}));
  EXPECT_EQ(rewardRows["ranking"], (Rows{"Rank 1 |  |  | 2 items", "Rank 2~4 |  |  | 2 items"}));
  EXPECT_EQ(rewardRows["tier"], (Rows{"Gold league | Top ten guilds |  | 0 items"}));
  EXPECT_EQ(rewardRows["tax again"], rewardRows["tax"]) << "the cells that drew other rows draw the tax rows again";
}


// With the registration open, the leader registers the guild from the
// battle lobby's button and its question's OK: the game server takes the
// registration, the completion message shows and the button offers the
// cancel; pressed again, its question's OK takes the registration back, the
// cancel message shows and the button offers the registration again.
TEST(e2e_guild, TheLeaderRegistersTheGuildForTheBattleAndTakesTheRegistrationBack) {
  using vorn::client::LabelText;
  using vorn::e2e::OpenWindow;
  using TM = VORN::TableManager;
  vorn::e2e::PopupSteps road;
  auto info = []() -> VORN::UIEntry_GuildBattleLobbyInfo* {
    auto* l = OpenWindow<VORN::UIPanel_GuildBattleLobby>();
    return l ? l->_info.Get() : nullptr;
  };
  auto button = [&]() -> engine::Component* { return info() ? info()->_btnParticipation.Get() : nullptr; };
  auto ok = [&](double now) {
    auto* dialog = vorn::e2e::ShownWindow<VORN::UIPopup_Common>();
    return dialog && road.Tapped(dialog->BtnConfirm(), now);
  };
  auto labelOnceAnswered = [&](std::string& seen, bool registered) {
    return [&, registered](double) {
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (!info() || !dm || dm->GuildBattleData().IsParticipationRegist() != registered ||
          vorn::e2e::ShownWindow<VORN::UIPopup_Common>())
        return false;
      seen = LabelText(info()->_txtParticipationBtn.Get());
      return true;
    };
  };
  std::string before, registered, cancelled;
  road.FromMenu<VORN::UIPanel_GuildBattleLobby>(Menu::GuildBattleMain, "the guild battle lobby");
  road.Then("the registration button", [&](double) {
    if (!info()) return false;
    before = LabelText(info()->_txtParticipationBtn.Get());
    return true;
  });
  road.Press<VORN::UIPopup_Common>("the registration's question", button);
  road.Then("its OK", ok);
  road.Then("the registration taken", labelOnceAnswered(registered, true));
  road.Press<VORN::UIPopup_Common>("the cancel's question", button);
  road.Then("its OK", ok);
  road.Then("the registration taken back", labelOnceAnswered(cancelled, false));
  vorn::e2e::ScreenRoad guild{.scenario = "guild-regist", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  const std::string join = TM::GetLocalizeString("UI_GUILDBATTLE_PARTICIPATION_BUTTON");
  EXPECT_EQ(before, join);
  EXPECT_EQ(registered, TM::GetLocalizeString("UI_GUILDBATTLE_MAIN_SCHEDULE_REGIST_CANCEL"));
  EXPECT_EQ(cancelled, join);
  std::vector<std::string> asked;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.rfind("GuildBattleRegist", 0) == 0) {
      asked.push_back(e.request);
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.request << ": " << e.outcome;
    }
  EXPECT_EQ(asked, (std::vector<std::string>{"GuildBattleRegist", "GuildBattleRegistCancel"}));
  for (const char* key : {"MSG_GUILDBATTLE_REGIST_GUILD_COMPLETE", "MSG_GUILDBATTLE_REGIST_GUILD_CANCEL"})
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "vorn: message: " + TM::GetLocalizeString(key)),
              run.lines.end())
        << key;
}

// The web server tells of a matched battle in a season whose battle instance
// the tables hold (its start at 2100-01-01 00:00 UTC, its end the two battle
// states' ten and twenty minutes on, both in the service's time, nine hours
// ahead): the battle lobby
// shows the battle's dates, its button offers the ready room, and the
// button opens the ready room for the coming battle.
TEST(e2e_guild, AMatchedBattleShowsItsDatesInTheBattleLobbyWhoseButtonOpensTheReadyRoom) {
  using vorn::client::LabelText;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto info = []() -> VORN::UIEntry_GuildBattleLobbyInfo* {
    auto* l = OpenWindow<VORN::UIPanel_GuildBattleLobby>();
    return l ? l->_info.Get() : nullptr;
  };
  std::string dates, label;
  road.FromMenu<VORN::UIPanel_GuildBattleLobby>(Menu::GuildBattleMain, "the guild battle lobby");
  road.Then("the matched battle's dates", [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!info() || !dm || dm->GuildBattleData().MatchingState() != VORN::cGuildBattleData::MATCHING_STATE::MATCH_SUCCEEDED)
      return false;
    dates = LabelText(info()->_txtBattleDate.Get());
    label = LabelText(info()->_txtParticipationBtn.Get());
    return !dates.empty();
  });
  VORN::UIPanel_GuildBattleReady::eOpenType opened{};
  road.Press<VORN::UIPanel_GuildBattleReady>(
      "the ready room", [&]() -> engine::Component* { return info() ? info()->_btnParticipation.Get() : nullptr; },
      [&](VORN::UIPanel_GuildBattleReady& w) {
        opened = w.OpenType();
        return true;
      });
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-matched",
      .json = R"({"base": "guild-sides", "patch": "guild-observe", "servers": {"web": {"GuildBattleInfo": [)"
              R"({"reply": {"Info": {"BattleTime": 4102444800}}}]}}})",
      .content = VORN_CLIENT_CONTENT,
      .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(dates, "01/01/2100 09:00:00 ~ 01/01/2100 09:30:00");
  EXPECT_EQ(label, VORN::TableManager::GetLocalizeString("UI_GUILDBATTLE_BUTTON_BATTLE_READY"));
  EXPECT_EQ(opened, VORN::UIPanel_GuildBattleReady::eOpenType::READY_GUILDBATTLE);
}

// The field's battle information names an open battle the player has left:
// the field menu's guild battle button refuses the way back in with its
// notice, and neither the ready room nor the lobby opens.
TEST(e2e_guild, AnOpenBattleThePlayerLeftIsRefusedFromTheFieldMenuWithItsNotice) {
  std::string said;
  bool opened = false;
  vorn::e2e::PopupSteps road;
  road.Then("the open battle known", [&](double) {
    auto* dm = VORN::DataManager::inst();
    return vorn::client::FieldSettled() && dm && dm->GuildBattleData().IsOpenBattle();
  });
  road.Then("the refusal's notice", [&](double now) {
    opened = opened || vorn::e2e::ShownWindow<VORN::UIPanel_GuildBattleReady>() ||
             vorn::e2e::ShownWindow<VORN::UIPanel_GuildBattleLobby>();
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    said = strip ? strip->LastText() : "";
    if (!said.empty()) return true;
    vorn::e2e::PressMenu(road, Menu::GuildBattleMain, now);
    return false;
  });
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-battle-left",
      .json = R"({"base": "guild-sides", "patch": "guild-observe", "servers": {"web": {"GuildBattleInfo": [)"
              R"({"reply": {"Info": {"InstanceUid": 95001, "IsLeave": true}}}]}}})",
      .content = VORN_CLIENT_CONTENT,
      .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(said, VORN::TableManager::GetLocalizeString("ERRMSG_GUILD_BATTLE_EXIT_USER"));
  EXPECT_FALSE(opened);
  const auto game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "InstanceEnter"), 0) << ::testing::PrintToString(game);
}

// The battle lobby's results: the season's members by points, then kills;
// the previous battle, won against Ember, by taking part, kills, points.
// The field's request brings the previous battle, the lobby's own a
// season list with none ("{}"), which keeps the previous battle shown.
TEST(e2e_guild, TheBattleLobbysResultsShowTheSeasonByPointsAndThePreviousBattleKeptOverAnEmptyOne) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using Result = VORN::UIEntry_GuildBattleResultInfo;
  auto results = []() -> Result* {
    auto* l = vorn::e2e::OpenWindow<VORN::UIPanel_GuildBattleLobby>();
    return l && l->_result && Live(l->_result.Get()) ? l->_result.Get() : nullptr;
  };
  auto names = [](const Result& r) {
    std::vector<std::string> out;
    if (!r._scroll) return out;
    for (const auto& cell : r._scroll->ViewItemList())
      if (auto* row = dynamic_cast<VORN::UISlot_GuildBattleMemberResultItem*>(cell.Get()); row && Live(row))
        out.push_back(LabelText(row->_txtMemberName.Get()));
    return out;
  };
  using Names = std::vector<std::string>;
  const Names season{"Birch", "Cole", "Ash"}, previous{"Rook", "Teal", "Wren", "Harrow"};
  Names seasonShown, previousShown;
  std::string opponent, ownIcon, opponentIcon;
  vorn::e2e::PopupSteps road;
  road.FromMenu<VORN::UIPanel_GuildBattleLobby>(Menu::GuildBattleMain, "the guild battle lobby");
  road.Then("the season's members", [&](double) {
    auto* r = results();
    if (!r || r->Type() != Result::TYPE::Season) return false;
    seasonShown = names(*r);
    return seasonShown.size() == season.size();
  });
  road.Then("the previous battle's members", [&](double now) {
    auto* r = results();
    if (!r) return false;
    if (r->Type() != Result::TYPE::PreviousGame) {
      road.Tapped(r->_tglFilters[1].Get(), now);
      return false;
    }
    auto& mine = r->_preGameResult->MyTeamTitleData();
    auto& theirs = r->_preGameResult->EnemyTeamTitleData();
    if (!mine._ImgResultIcon->sprite() || !theirs._ImgResultIcon->sprite()) return false;
    previousShown = names(*r);
    opponent = Live(theirs._TxtGuildName.Get()) ? LabelText(theirs._TxtGuildName.Get()) : "";
    ownIcon = mine._ImgResultIcon->sprite()->name();
    opponentIcon = theirs._ImgResultIcon->sprite()->name();
    return previousShown.size() == previous.size();
  });
  const std::string past =
      R"({\"win\": true, \"name\": \"Ember\", \"list\": [)"
      R"({\"FamilyName\": \"Harrow\", \"position\": 99, \"join\": false, \"kill\": 9, \"point\": 90},)"
      R"({\"FamilyName\": \"Wren\", \"position\": 0, \"join\": true, \"kill\": 1, \"point\": 50},)"
      R"({\"FamilyName\": \"Teal\", \"position\": 2, \"join\": true, \"kill\": 4, \"point\": 10},)"
      R"({\"FamilyName\": \"Rook\", \"position\": 0, \"join\": true, \"kill\": 4, \"point\": 30}]})";
  const std::string member = R"({"UserUid": %u, "FamilyName": "%n", "FamilyLevel": 10, "Position": 0, "Kill": %k, "Point": %p})";
  auto row = [&](int uid, const char* name, int kill, int point) {
    std::string s = member;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"%u", std::to_string(uid)}, {"%n", name}, {"%k", std::to_string(kill)}, {"%p", std::to_string(point)}})
      s.replace(s.find(key), key.size(), value);
    return s;
  };
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-battle-results",
      .json = R"({"base": "guild-sides", "patch": "guild-observe", "servers": {"web": {"GuildBattleInfo": [)"
              R"({"reply": {"Info": {"Past": ")" + past + R"(", "SeasonMemberList": [)" + row(9, "Elm", 0, 1) + "]}}},"
              R"({"reply": {"Info": {"Past": "{}", "SeasonMemberList": [)" + row(1, "Ash", 2, 100) + "," +
              row(2, "Birch", 1, 300) + "," + row(3, "Cole", 5, 100) + "]}}}]}}}",
      .content = VORN_CLIENT_CONTENT,
      .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  const auto web = vorn::e2e::RequestsTo(run, "web");
  ASSERT_GE(std::count(web.begin(), web.end(), "GuildBattleInfo"), 2) << "the field's, then the lobby's";
  EXPECT_EQ(seasonShown, season) << "the lobby's list, by points, then kills";
  EXPECT_EQ(previousShown, previous) << "the field's battle, kept over the lobby's empty one";
  EXPECT_EQ(opponent, "Ember");
  EXPECT_EQ(ownIcon, "SPR_Icon_PvP_Win");
  EXPECT_EQ(opponentIcon, "SPR_Icon_PvP_Lose");
}

// The tournament the web server reports: Lantern beat Cinder and then Ember
// in the final; Moss, in the first round, waits on a quarter-final no one
// has played, whose round the schedule has long closed. Each place shows its
// guild with its mark and its win or loss, an empty place nothing, and the
// lines lead the winner up.
TEST(e2e_guild, TheTournamentDrawsTheBracketsWinnersLosersAndEmptyPlaces) {
  using vorn::client::LabelText;
  using vorn::client::Live;
  using Popup = VORN::UIPopup_GuildBattleTournament;
  struct Place {
    int32_t k;
    std::string name;  // "" for an empty place
    bool win, lose;
  };
  const std::vector<Place> places{
      {1, "Lantern", true, false}, {2, "Ember", false, true}, {3, "Lantern", true, false},
      {4, "Cinder", false, true},  {5, "Ember", true, false}, {6, "Ash", false, true},
      {7, "", false, false},       {15, "Moss", false, true}, {16, "", false, false},
  };
  // Place k is the (k - 2^i + 1)-th of level i.
  auto form = [](Popup& w, int32_t k) -> const Popup::TournametForm* {
    for (size_t i = 0; i < w.TournamentTree_.size(); ++i) {
      const int32_t first = (1 << i) - 1;
      const auto& forms = w.TournamentTree_[i]._Forms;
      if (k >= first && k < first + static_cast<int32_t>(forms.size())) return &forms[static_cast<size_t>(k - first)];
    }
    return nullptr;
  };
  std::vector<std::string> problems;
  bool drawn = false;
  vorn::e2e::PopupSteps road;
  road.FromMenu<VORN::UIPanel_GuildBattleLobby>(Menu::GuildBattleMain, "the guild battle lobby");
  road.Press<Popup>(
      "the tournament's bracket",
      [&]() -> engine::Component* {
        auto* l = vorn::e2e::OpenWindow<VORN::UIPanel_GuildBattleLobby>();
        return l && l->_info ? l->_info->_btnTournamnent.Get() : nullptr;
      },
      [&](Popup& w) {
        const auto* top = form(w, 1);
        if (!top || !top->_BoxForm || LabelText(top->_BoxForm->_GuildName.Get()).empty()) return false;
        problems.clear();
        for (const Place& p : places) {
          const auto* f = form(w, p.k);
          if (!f || !f->_BoxForm) {
            problems.push_back(std::to_string(p.k) + ": no box");
            continue;
          }
          const auto& box = *f->_BoxForm;
          const bool named = Live(box._GuildName.Get());
          const std::string shown = named ? LabelText(box._GuildName.Get()) : "";
          const bool marked = Live(box._MarkIcon.Get()) && box._MarkIcon->sprite() && Live(box._MarkBG.Get()) &&
                              box._MarkBG->sprite();
          if (shown != p.name || marked != !p.name.empty() || Live(box._Win.Get()) != p.win ||
              Live(box._Lose.Get()) != p.lose)
            problems.push_back(std::to_string(p.k) + ": \"" + shown + "\" mark " + std::to_string(marked) + " win " +
                               std::to_string(Live(box._Win.Get())) + " lose " + std::to_string(Live(box._Lose.Get())));
        }
        // The final's winner: its line to the semi-final it won lit, the other not.
        const auto& win = VORN::UISettings::GVG_TOURNAMENT_WIN_COLOR();
        const auto* line = top->_LineForm.Get();
        if (!line || !line->_LineFormData[0] || line->_LineFormData[0]->color() != win ||
            line->_LineFormData[1]->color() == win || !line->_FinalLine || line->_FinalLine->color() != win)
          problems.push_back("1: the winner's lines");
        // The final's loser is dimmed, the winner not.
        const auto* loser = form(w, 2)->_LineForm.Get();
        if (!loser || !Live(loser->_ImgBlind.Get()) || Live(line->_ImgBlind.Get()))
          problems.push_back("1, 2: the loser's blind");
        // The marks come a few frames after the names.
        return drawn = problems.empty();
      });
  // The web server's bracket, 31 places, the lower ones empty but Moss.
  std::string bracket;
  const std::map<int32_t, std::pair<uint64_t, const char*>> guilds{
      {0, {880100, "Lantern"}}, {1, {880100, "Lantern"}}, {2, {880200, "Ember"}}, {3, {880100, "Lantern"}},
      {4, {880300, "Cinder"}},  {5, {880200, "Ember"}},   {6, {880400, "Ash"}},   {15, {880500, "Moss"}}};
  for (int32_t k = 0; k < VORN::guild_battle::kTournamentNodes; ++k) {
    const auto g = guilds.find(k);
    bracket += std::string(k ? "," : "") +
               (g == guilds.end() ? std::string(R"({"GuildUid": 0})")
                                  : R"({"GuildUid": )" + std::to_string(g->second.first) + R"(, "GuildName": ")" +
                                        g->second.second + R"(", "GuildMark": )" + (k == 2 ? "3314669" : "0") + "}");
  }
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-tournament",
      .json = R"({"base": "guild-sides", "patch": "guild-marks", "servers": {"web": {"GuildBattleTournamentList": [{"reply": {"List": [)" +
              bracket + "]}}]}}}",
      .content = VORN_CLIENT_CONTENT,
      .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  EXPECT_TRUE(guild.Done(run, road, road.Last()) && drawn)
      << ::testing::PrintToString(problems) << "\n" << guild.Story(run, road);
}

// The mark editor from the management page: a crest and a colour on the
// crest page, then the background page by its toggle with a background and
// another colour, which leaves the crest's; the confirm hands the mark back
// to the page, which paints each part in its own chosen colour. A crest whose
// sprite the asset table lacks is listed all the same.
TEST(e2e_guild, TheMarkEditorPaintsTheChosenCrestAndBackgroundAndHandsTheMarkToTheManagementPage) {
  using VORN::UIPanel_GuildLobby;
  using VORN::UIPopup_GuildMarkSetting;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  // The guild's mark starts in gold; the player picks blue for the crest and
  // red for the background.
  engine::Color gold, blue, red;
  ASSERT_TRUE(engine::ColorUtility::TryParseHtmlString("#D9A441", gold));
  ASSERT_TRUE(engine::ColorUtility::TryParseHtmlString("#3A7BD5", blue));
  ASSERT_TRUE(engine::ColorUtility::TryParseHtmlString("#C0392B", red));
  vorn::e2e::PopupSteps road;
  auto lobby = [] { return OpenWindow<UIPanel_GuildLobby>(); };
  auto manage = [&]() -> VORN::UIEntry_GuildManageMentInfo* {
    VORN::UIEntry_GuildSetting* s = lobby() ? lobby()->GuildSettingInfo() : nullptr;
    return s && s->_manageInfo && Live(s->_manageInfo.Get()) ? s->_manageInfo.Get() : nullptr;
  };
  auto editor = [] { return vorn::e2e::ShownWindow<UIPopup_GuildMarkSetting>(); };
  // The live cell of crest `crest` on the editor's crest list.
  auto crestCell = [&](int32_t crest) -> engine::Component* {
    auto* w = editor();
    if (!w || !w->_markScrollRect) return nullptr;
    for (const auto& slot : w->_markScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_GuildMarkScrollItem*>(slot.Get());
          cell && Live(cell) && cell->CrestIdx() == crest)
        return cell->_btnMark.Get();
    return nullptr;
  };
  auto colourCell = [&](int32_t colour) -> engine::Component* {
    auto* w = editor();
    if (!w || !w->_markColorScrollRect) return nullptr;
    for (const auto& slot : w->_markColorScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_GuildMarkColorItem*>(slot.Get()); cell && Live(cell) && cell->idx == colour)
        return cell->_tglIcon.Get();
    return nullptr;
  };
  // `press` until `done` holds on the editor.
  auto until = [&](std::string what, std::function<engine::Component*()> press, std::function<bool(UIPopup_GuildMarkSetting&)> done) {
    road.Then(std::move(what), [&road, editor, press, done](double now) {
      auto* w = editor();
      if (!w) return false;
      if (done(*w)) return true;
      if (engine::Component* c = press()) road.Tapped(c, now);
      return false;
    });
  };
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  road.Then("the settings tab", [&](double now) {
    auto* l = lobby();
    if (!l || !l->_guildInfo->HasData()) return false;
    if (l->PrevTapIdx() == UIPanel_GuildLobby::SETTING && manage()) return true;
    road.Tapped(l->_tglTaps[UIPanel_GuildLobby::SETTING].Get(), now);
    return false;
  });
  road.Press<UIPopup_GuildMarkSetting>("the mark editor", [&]() -> engine::Component* {
    return manage() ? manage()->_btnMarkChange.Get() : nullptr;
  });
  bool crestMarked = false, crest200Listed = false, crest200Sprite = true;
  until("the crest chosen", [&] { return crestCell(100); }, [&](UIPopup_GuildMarkSetting& w) {
    for (const auto& slot : w._markScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_GuildMarkScrollItem*>(slot.Get()); cell && Live(cell) && cell->CrestIdx() == 200) {
        crest200Listed = true;
        crest200Sprite = cell->_imgMark && cell->_imgMark->sprite();
      }
    for (const auto& slot : w._markScrollRect->ViewItemList())
      if (auto* cell = dynamic_cast<VORN::UISlot_GuildMarkScrollItem*>(slot.Get()); cell && cell->CrestIdx() == 100)
        crestMarked = cell->_imgSelect && cell->_imgSelect->gameObject()->activeSelf();
    return crestMarked;
  });
  until("the crest painted blue", [&] { return colourCell(2); },
        [&](UIPopup_GuildMarkSetting& w) { return w._imgMarkIcon && w._imgMarkIcon->color() == blue; });
  until("the background page", [&]() -> engine::Component* { return editor() ? editor()->_tglMarkBG.Get() : nullptr; },
        [&](UIPopup_GuildMarkSetting&) { return crestCell(5100) != nullptr && crestCell(100) == nullptr; });
  until("the background chosen", [&] { return crestCell(5100); }, [&](UIPopup_GuildMarkSetting& w) {
    return w._imgMarkBG && w._imgMarkBG->sprite() && w._imgMarkBG->sprite()->name() == "SPR_GuildMark_5100";
  });
  engine::Color crestOnBackgroundPage;
  int32_t markHandedBack = 0;
  until("the background painted red", [&] { return colourCell(3); }, [&](UIPopup_GuildMarkSetting& w) {
    if (!w._imgMarkBG || !(w._imgMarkBG->color() == red)) return false;
    if (w._imgMarkIcon) crestOnBackgroundPage = w._imgMarkIcon->color();
    markHandedBack = w.GuildMarkIndex();
    return true;
  });
  road.Close<UIPopup_GuildMarkSetting>("the confirm", [](UIPopup_GuildMarkSetting& w) -> engine::Component* {
    return w._btnConfirm.Get();
  });
  std::string icon, background;
  engine::Color iconColour, backgroundColour;
  road.Then("the management page's mark", [&](double) {
    auto* m = manage();
    if (!m || !m->_imgGuildMarkIcon || !m->_imgGuildMarkBG || !m->_imgGuildMarkIcon->sprite() ||
        !m->_imgGuildMarkBG->sprite())
      return false;
    icon = m->_imgGuildMarkIcon->sprite()->name();
    background = m->_imgGuildMarkBG->sprite()->name();
    iconColour = m->_imgGuildMarkIcon->color();
    backgroundColour = m->_imgGuildMarkBG->color();
    return icon == "SPR_GuildMark_100" && background == "SPR_GuildMark_5100" && backgroundColour == red;
  });
  vorn::e2e::ScreenRoad guild{.scenario = "guild-mark-editor",
                              .json = R"({"base": "guild-sides", "patch": "guild-marks", "servers": {}})",
                              .content = VORN_CLIENT_CONTENT,
                              .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_TRUE(crestMarked) << "the chosen crest's cell is marked";
  // Crest 200's asset key is missing from the asset table: told, listed all the same, without a sprite.
  EXPECT_NE(run.log.find("Not Found assetTable Key : GUILD_MARK_200"), std::string::npos);
  EXPECT_TRUE(crest200Listed && !crest200Sprite) << "crest 200 on the crest page without its sprite";
  EXPECT_EQ(icon, "SPR_GuildMark_100");
  EXPECT_EQ(background, "SPR_GuildMark_5100");
  EXPECT_TRUE(crestOnBackgroundPage == blue) << "a colour on the background page leaves the crest's";
  // Crest 100 in colour 2 over background 5100 in colour 3.
  EXPECT_EQ(markHandedBack, (5100 + 3) + ((100 + 2) << 15));
  EXPECT_TRUE(iconColour == blue) << "the crest in its chosen colour";
  EXPECT_TRUE(backgroundColour == red) << "the background in its chosen colour";
}

// The guild battle's tax reward handed out from the settings tab's tax page:
// the even split the page shows first, then the split by position with the
// rates typed on the rate popup's number pad (the leader 50 %, the normal
// members 50 %), sent to the game server, after which the page reads 0.
TEST(e2e_guild, TheTaxPageSplitsTheRewardByTheRatesTypedInAndSendsTheSplit) {
  using VORN::UIPanel_GuildLobby;
  using VORN::UIPopup_GuildRewardRate;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto page = []() -> VORN::UIEntry_GuildTaxMemberInfo* {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    VORN::UIEntry_GuildSetting* s = l ? l->GuildSettingInfo() : nullptr;
    return s && s->CurUIType() == VORN::UIEntry_GuildSetting::eGuildContentsType::TAX ? s->_taxInfo.Get() : nullptr;
  };
  // What the page's member lines show: "name share", in the list's order.
  auto lines = [&] {
    std::vector<std::string> out;
    if (auto* p = page(); p && p->_scroll)
      for (const auto& cell : p->_scroll->ViewItemList())
        if (auto* slot = dynamic_cast<VORN::UISlot_GuildTaxMemberSlot*>(cell.Get()); slot && Live(slot))
          out.push_back(LabelText(slot->_nameTEXT.Get()) + " " + LabelText(slot->_costValueTMP.Get()));
    return out;
  };
  std::vector<std::string> even, byPosition;
  std::string amount, amountAfter, leaderRate, normalRate;
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  road.Then("the tax page of the settings tab with its members", [&](double now) {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    if (!l || !l->_guildInfo->HasData()) return false;
    if (l->PrevTapIdx() != UIPanel_GuildLobby::SETTING) {
      road.Tapped(l->_tglTaps[UIPanel_GuildLobby::SETTING].Get(), now);
      return false;
    }
    VORN::UIEntry_GuildSetting* s = l->GuildSettingInfo();
    if (!s) return false;
    if (!page()) {
      road.Tapped(s->_contentsToggle[1].Get(), now);
      return false;
    }
    even = lines();
    amount = LabelText(page()->_seasonRewardAmountTMP.Get());
    return even.size() == 4;
  });
  constexpr auto kByPosition = static_cast<size_t>(VORN::guildtab::eDistributionType::POSITION);
  road.Press<UIPopup_GuildRewardRate>("the rate popup from the split by position",
                                      [&] { return page() ? page()->_distributionTgl[kByPosition].Get() : nullptr; });
  // A position's rate typed on the pad: its button, the digits, the pad's enter.
  auto typeRate = [&](std::function<Arvelin::UIButton*(UIPopup_GuildRewardRate&)> position,
                      std::vector<size_t> digits, std::string& shown) {
    auto pressed = std::make_shared<size_t>(0);
    return [&road, &shown, position, digits, pressed](double now) {
      auto* w = OpenWindow<UIPopup_GuildRewardRate>();
      if (!w || !w->_calculator) return false;
      const size_t n = *pressed;
      if (n == 0) {
        if (road.Tapped(position(*w), now)) ++*pressed;
      } else if (n <= digits.size()) {
        if (digits[n - 1] < w->_calculator->_numListBTN.size() &&
            road.Tapped(w->_calculator->_numListBTN[digits[n - 1]].Get(), now))
          ++*pressed;
      } else if (n == digits.size() + 1) {
        if (road.Tapped(w->_calculator->EnterBtn(), now)) ++*pressed;
      } else {
        shown = LabelText(position(*w) == w->_leaderBTN.Get() ? w->_leaderTMP.Get() : w->_normalTMP.Get());
        return !Live(w->_calculator.Get());
      }
      return false;
    };
  };
  road.Then("the leader's rate typed", typeRate([](auto& w) { return w._leaderBTN.Get(); }, {5, 0}, leaderRate));
  road.Then("the normal members' rate typed", typeRate([](auto& w) { return w._normalBTN.Get(); }, {5, 0}, normalRate));
  road.Then("the rates set up and the popup gone", [&](double now) {
    auto* w = OpenWindow<UIPopup_GuildRewardRate>();
    if (w) {
      road.Tapped(w->_setUpBTN.Get(), now);
      return false;
    }
    byPosition = lines();
    return byPosition.size() == 4;
  });
  bool sent = false;
  road.Then("the split sent and the amount gone from the page", [&](double now) {
    auto* p = page();
    if (!p) return false;
    if (!sent) {
      sent = road.Tapped(p->_sendBTN.Get(), now);
      return false;
    }
    amountAfter = LabelText(p->_seasonRewardAmountTMP.Get());
    return amountAfter == "0";
  });
  vorn::e2e::ScreenRoad guild{.scenario = "guild-tax", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(amount, "1,000");
  // The leader heads the list; the members of one position come in no set order.
  auto sorted = [](std::vector<std::string> v) {
    if (!v.empty()) std::sort(v.begin() + 1, v.end());
    return v;
  };
  // Three entitled: 333 each and the leader the remainder; Moss is not entitled.
  EXPECT_EQ(sorted(even), (std::vector<std::string>{"Wick 334", "Moss 0", "Quill 333", "Reed 333"}));
  EXPECT_EQ(leaderRate, "50%");
  EXPECT_EQ(normalRate, "50%");
  // Half among the two ticked normal members, the leader the rest.
  EXPECT_EQ(sorted(byPosition), (std::vector<std::string>{"Wick 500", "Moss 0", "Quill 250", "Reed 250"}));
  EXPECT_EQ(amountAfter, "0") << "the handed-out reward is gone from the page";

  // The game server heard one split: every listed member, in the list's
  // order, with the share the page showed.
  const std::map<std::string, std::string> uidOf{{"Wick", "1"}, {"Quill", "2"}, {"Reed", "3"}, {"Moss", "4"}};
  std::vector<std::string> shown{"item 880701"};
  for (const auto& line : byPosition) {
    const auto space = line.find(' ');
    shown.push_back(uidOf.at(line.substr(0, space)) + ":" + line.substr(space + 1));
  }
  std::vector<std::string> heard;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::TaxRewardGuildDistribute))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_TaxRewardGuildDistribute>(f.payload)) {
        heard.push_back("item " + std::to_string(r->ItemIdx));
        for (const auto& share : r->GuidMemberList.Items())
          if (share) heard.push_back(std::to_string(share->UserUid) + ":" + std::to_string(share->Stack));
      }
  EXPECT_EQ(heard, shown);
}

// What the game server pushes about the family's guild reaches what the
// player sees: the new name over the leader's head, the admission and the
// relations (a new friendship, one ended, a new enemy) in the chat, each with
// the other guild's name; the expulsion pushed on the lobby's attendance
// closes the lobby, leaves the guild's chat channel and clears the name.
TEST(e2e_guild, TheGuildsPushedChangesShowOnTheFieldAndAnExpulsionClosesTheLobby) {
  using VORN::UIPanel_GuildLobby;
  constexpr int32_t kLeader = 1;
  auto plate = [] {
    auto* floating = VORN::UISystem_Floating::Instance();
    auto* info = floating ? floating->CharacterInfo(kLeader) : nullptr;
    return info ? vorn::client::LabelText(info->_txtMainName.Get()) : std::string();
  };
  auto systemLines = [](const std::string& text) {
    size_t n = 0;
    if (VORN::DataManager* dm = VORN::DataManager::inst())
      for (const auto& line : dm->ChatTypeLog()[VORN::eChatType::SYSTEM]) n += line._message.value_or("") == text;
    return n;
  };
  vorn::e2e::PopupSteps road;
  std::string renamedPlate, expelledPlate;
  size_t joinLines = 0, friendLines = 0, banLines = 0;
  std::vector<std::string> relationsSaid;
  road.Then("the renamed guild over the leader's head", [&](double) {
    if (!vorn::client::FieldSettled() || plate().find("Lanternfall") == std::string::npos) return false;
    renamedPlate = plate();
    joinLines = systemLines(VORN::TableManager::GetLocalizeString("MSG_GUILD_JOIN", {std::string("Quill")}));
    friendLines =
        systemLines(VORN::TableManager::GetLocalizeString("UI_GUILD_FRIENDLY_START_TEXT", {std::string("Ember")}));
    return true;
  });
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  road.Then("the expulsion", [&](double) {
    if (VORN::UIManager::HasOpenWindow<UIPanel_GuildLobby>() || plate().find("Lantern") != std::string::npos)
      return false;
    expelledPlate = plate();
    banLines = systemLines(VORN::TableManager::GetLocalizeString("MSG_GUILD_BAN", {std::string("Harrow")}));
    for (const auto& line : VORN::DataManager::inst()->ChatTypeLog()[VORN::eChatType::SYSTEM])
      if (line._message && line._message->find("UI_GUILD_") == 0)
        relationsSaid.push_back(*line._message + " | " + line._name);
    return true;
  });
  // The lobby's guild view is answered after the expulsion: it must not put
  // the player back in the guild.
  double expelledAt = -1;
  std::string lateViewPlate;
  uint64_t lateViewGuild = 1;
  bool lateViewLobby = true;
  road.Then("the late guild view has come", [&](double now) {
    if (expelledAt < 0) expelledAt = now;
    if (now - expelledAt < 4) return false;
    lateViewPlate = plate();
    VORN::DataManager* dm = VORN::DataManager::inst();
    lateViewGuild = dm ? dm->GuildData().Uid() : 1;
    lateViewLobby = VORN::UIManager::HasOpenWindow<UIPanel_GuildLobby>();
    return true;
  });
  vorn::e2e::ScreenRoad guild{
      .scenario = "guild-pushed-late-view", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  guild.script.heard = [](const vorn::test::PeerLog& log) {
    for (const auto& e : log.Entries("chat"))
      if (e.request == "ExitGuild") return true;
    return false;
  };
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_NE(renamedPlate.find("Harrow"), std::string::npos) << renamedPlate;
  EXPECT_EQ(expelledPlate, "Harrow");
  EXPECT_EQ(joinLines, 1u) << "the chat's system line of the new member";
  EXPECT_EQ(friendLines, 1u) << "the chat's line of the new friendship";
  EXPECT_EQ(banLines, 1u) << "the chat's system line of the expulsion";
  EXPECT_EQ(lateViewPlate, "Harrow") << "the late guild view put the guild back over the leader's head";
  EXPECT_EQ(lateViewGuild, 0u) << "the late guild view put the player back in the guild";
  EXPECT_FALSE(lateViewLobby);
  const auto views = vorn::e2e::RequestsTo(run, "web");
  EXPECT_GE(std::count(views.begin(), views.end(), "GuildView"), 2) << "the lobby asks for the guild view";
  EXPECT_EQ(relationsSaid, (std::vector<std::string>{"UI_GUILD_FRIENDLY_START_TEXT | Ember",
                                                     "UI_GUILD_FRIENDLY_END_TEXT | Bellwether",
                                                     "UI_GUILD_ANTAGONISTIC_START_TEXT | Thornwall"}));
  // The admission asks the web server for the members again, the new
  // friendship for the relations; the hub hears the guild channel left.
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "GuildMemberList"), web.end()) << ::testing::PrintToString(web);
  EXPECT_GE(std::count(web.begin(), web.end(), "GuildDiplomacyList"), 2) << ::testing::PrintToString(web);
  EXPECT_TRUE(std::any_of(run.peerEntries.begin(), run.peerEntries.end(),
                          [](const auto& e) { return e.server == "chat" && e.request == "ExitGuild"; }))
      << run.peers;
}

// The leader's join requests and members tabs: a family's request accepted,
// a memo on the own row, a look at a member's family, a member made an elite, another expelled, the lead handed over;
// then the family leaves, which closes the lobby and the guild's chat.
TEST(e2e_guild, TheLeaderAcceptsARequestSetsTheMemoRanksExpelsHandsTheLeadOverAndLeaves) {
  using VORN::UIPanel_GuildLobby;
  using vorn::e2e::OpenWindow;
  using vorn::e2e::ShownWindow;
  constexpr uint64_t kOwn = 5000001, kQuill = 5000002, kBrine = 5000003, kTern = 5000009;
  vorn::e2e::PopupSteps road;
  auto page = []() -> VORN::UIEntry_GuildMember* {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    return l && l->_guildMemberInfo && vorn::client::Live(l->_guildMemberInfo.Get()) ? l->_guildMemberInfo.Get()
                                                                                     : nullptr;
  };
  auto row = [&](uint64_t familyUid) -> VORN::UISlot_GuildMemberScrollItem* {
    auto* p = page();
    if (!p || !p->_scrollRect) return nullptr;
    for (const auto& slot : p->_scrollRect->ViewItemList())
      if (auto* r = dynamic_cast<VORN::UISlot_GuildMemberScrollItem*>(slot.Get());
          r && r->FamilyData() && r->FamilyData()->UserUid == familyUid && r->gameObject()->activeInHierarchy())
        return r;
    return nullptr;
  };
  // The rows as the player reads them: name and position, in list order.
  auto shownRows = [&] {
    std::vector<std::string> out;
    if (auto* p = page(); p && p->_scrollRect)
      for (const auto& slot : p->_scrollRect->ViewItemList())
        if (auto* r = dynamic_cast<VORN::UISlot_GuildMemberScrollItem*>(slot.Get());
            r && r->gameObject()->activeInHierarchy())
          out.push_back(r->_txtMemberName->text() + " " + r->_txtResponsibility->text());
    std::sort(out.begin(), out.end());
    return out;
  };
  auto position = [](const char* name) { return VORN::TableManager::GetLocalizeString(std::string("UI_GUILD_") + name); };
  auto shown = [](const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); };
  // A member's menu open on its row, then `button` of it (the position
  // buttons open from their group first).
  using MenuButton = std::function<engine::Component*(VORN::UIEntry_GuildMember&, double now)>;
  auto fromMenu = [&](uint64_t familyUid, MenuButton button) {
    return [&, familyUid, button](double now) {
      auto* p = page();
      if (!p) return false;
      if (!p->IsMenuOpen() || !p->SelectMemberData() || p->SelectMemberData()->UserUid != familyUid) {
        if (auto* r = row(familyUid)) road.Tapped(r->_btnSlot.Get(), now);
        return false;
      }
      engine::Component* b = button(*p, now);
      return shown(b) && road.Tapped(b, now);
    };
  };
  auto confirm = [&](double now) {
    auto* dialog = ShownWindow<VORN::UIPopup_Common>();
    return dialog && road.Tapped(dialog->BtnConfirm(), now);
  };
  std::vector<std::string> rowsFirst, rowsRanked, rowsExpelled, rowsHandedOver;
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  // The join requests' tab first: Tern's request, accepted.
  auto requestRow = []() -> VORN::UISlot_GuildRequestScrollItem* {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    auto* list = l ? l->_guildRequestListInfo.Get() : nullptr;
    if (!list || !vorn::client::Live(list) || !list->_scrollRect) return nullptr;
    for (const auto& slot : list->_scrollRect->ViewItemList())
      if (auto* r = dynamic_cast<VORN::UISlot_GuildRequestScrollItem*>(slot.Get());
          r && r->gameObject()->activeInHierarchy() && r->FamilyUid() == kTern)
        return r;
    return nullptr;
  };
  std::string requestShown;
  road.Then("Tern's request on its tab", [&](double now) {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    if (!l || !l->_guildInfo->HasData()) return false;
    if (auto* r = requestRow()) {
      requestShown = r->_txtFamilyName->text() + " " + r->_txtLevel->text();
      return true;
    }
    if (l->PrevTapIdx() != UIPanel_GuildLobby::REQUEST) road.Tapped(l->_tglTaps[UIPanel_GuildLobby::REQUEST].Get(), now);
    return false;
  });
  bool requestAccepted = false;
  road.Then("Tern's request accepted", [&](double now) {
    if (auto* r = requestRow()) {
      road.Tapped(r->_btnAccept.Get(), now);
      return false;
    }
    return requestAccepted = true;
  });
  road.Then("the members tab with its rows", [&](double now) {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    if (!l || !l->_guildInfo->HasData()) return false;
    if (!page() || l->PrevTapIdx() != UIPanel_GuildLobby::MEMBER) {
      road.Tapped(l->_tglTaps[UIPanel_GuildLobby::MEMBER].Get(), now);
      return false;
    }
    rowsFirst = shownRows();
    return rowsFirst.size() == 3;
  });
  road.Then("the own memo written", [&](double now) {
    auto* r = row(kOwn);
    if (!r) return false;
    if (!r->_inputMemo->isFocused()) {
      road.Tapped(r->_inputMemo.Get(), now);
      return false;
    }
    engine::UITestDriver::Type(r->_inputMemo.Get(), "Mend nets\n");
    return true;
  });
  road.Then("Quill's family looked at", fromMenu(kQuill, [](VORN::UIEntry_GuildMember& p, double) -> engine::Component* { return p._btnFamilyInfo.Get(); }));
  // The position buttons show once their group is pressed open.
  auto rank = [&](uint64_t familyUid, size_t idx) {
    return fromMenu(familyUid, [&road, idx](VORN::UIEntry_GuildMember& p, double now) -> engine::Component* {
      if (p._positionGroupObj && !p._positionGroupObj->gameObject()->activeSelf()) {
        road.Tapped(p._btnPositionGroup.Get(), now);
        return nullptr;
      }
      return p._btnPositions[idx].Get();
    });
  };
  road.Then("Quill made an elite", rank(kQuill, 2));
  road.Then("Quill shown as an elite", [&](double) {
    rowsRanked = shownRows();
    return std::find(rowsRanked.begin(), rowsRanked.end(), "Quill " + position("ELITE")) != rowsRanked.end();
  });
  road.Then("Brine's expulsion asked", fromMenu(kBrine, [](VORN::UIEntry_GuildMember& p, double) -> engine::Component* { return p._btnDeport.Get(); }));
  road.Then("the expulsion confirmed", confirm);
  road.Then("Brine gone from the rows", [&](double) {
    rowsExpelled = shownRows();
    return rowsExpelled.size() == 2;
  });
  road.Then("the lead handed to Quill", rank(kQuill, 0));
  road.Then("Quill shown as the leader", [&](double) {
    rowsHandedOver = shownRows();
    return std::find(rowsHandedOver.begin(), rowsHandedOver.end(), "Quill " + position("LEADER")) !=
           rowsHandedOver.end();
  });
  road.Then("leaving asked", [&](double now) {
    auto* p = page();
    return p && shown(p->_btnSecession.Get()) && road.Tapped(p->_btnSecession.Get(), now);
  });
  road.Then("leaving confirmed", confirm);
  uint64_t guildAfter = 1;
  road.Then("the lobby closed on leaving", [&](double) {
    if (VORN::UIManager::HasOpenWindow<UIPanel_GuildLobby>()) return false;
    guildAfter = VORN::DataManager::inst()->GuildData().Uid();
    return true;
  });
  vorn::e2e::ScreenRoad guild{.scenario = "guild-members", .content = VORN_CLIENT_CONTENT, .virtualLimit = 300};
  guild.script.heard = [](const vorn::test::PeerLog& log) {
    for (const auto& e : log.Entries("chat"))
      if (e.request == "ExitGuild") return true;
    return false;
  };
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(rowsFirst, (std::vector<std::string>{"Brine " + position("NORMAL"), "Harrow " + position("LEADER"),
                                                 "Quill " + position("NORMAL")}));
  EXPECT_EQ(rowsExpelled, (std::vector<std::string>{"Harrow " + position("LEADER"), "Quill " + position("ELITE")}));
  EXPECT_EQ(rowsHandedOver, (std::vector<std::string>{"Harrow " + position("NORMAL"), "Quill " + position("LEADER")}));
  EXPECT_EQ(guildAfter, 0u) << "the guild model is cleared on leaving";
  EXPECT_EQ(requestShown.rfind("Tern ", 0), 0u) << requestShown;
  EXPECT_TRUE(requestAccepted) << "the answered row goes";
  std::vector<std::pair<uint64_t, bool>> answers;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::NtfyGuildJoinRes))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_NtfyGuildJoinRes>(f.payload))
        answers.emplace_back(r->UserUid, r->IsApprove);
  EXPECT_EQ(answers, (std::vector<std::pair<uint64_t, bool>>{{kTern, true}})) << "one answer, a yes, to Tern";
  // What the game server was asked, in order, with the members asked about.
  std::vector<std::string> asked;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "NtfyGuildUpdateMemberMemo" || e.request == "GuildChangeMemberPosition" ||
                               e.request == "GuildDeportMember" || e.request == "GuildLeave"))
      asked.push_back(e.request + " " + e.fields);
  // The memo goes out whenever its field's edit ends: each time with the words typed.
  std::vector<std::string> others;
  size_t memos = 0;
  for (const auto& a : asked)
    if (a.rfind("NtfyGuildUpdateMemberMemo", 0) == 0) {
      ++memos;
      EXPECT_NE(a.find("Memo: \"Mend nets\""), std::string::npos) << a;
    } else {
      others.push_back(a);
    }
  EXPECT_GE(memos, 1u);
  EXPECT_EQ(others, (std::vector<std::string>{
                        "GuildChangeMemberPosition sNetSend_GuildChangeMemberPosition { UserUid: ***, Position: ELITE }",
                        "GuildDeportMember sNetSend_GuildDeportMember { UserUid: *** }",
                        "GuildChangeMemberPosition sNetSend_GuildChangeMemberPosition { UserUid: ***, Position: LEADER }",
                        "GuildLeave sNetSend_GuildLeave {}"}));
  // The family uids are masked in the log: the frames name the members.
  std::vector<uint64_t> named;
  for (const auto& f : run.gameFrames) {
    using VORN::NetPacket::C2S::eNetSendPID;
    if (f.pid == static_cast<uint16_t>(eNetSendPID::GuildChangeMemberPosition))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_GuildChangeMemberPosition>(f.payload))
        named.push_back(r->UserUid);
    if (f.pid == static_cast<uint16_t>(eNetSendPID::GuildDeportMember))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_GuildDeportMember>(f.payload))
        named.push_back(r->UserUid);
  }
  EXPECT_EQ(named, (std::vector<uint64_t>{kQuill, kBrine, kQuill}));
  EXPECT_TRUE(std::any_of(run.peerEntries.begin(), run.peerEntries.end(),
                          [](const auto& e) { return e.server == "chat" && e.request == "ExitGuild"; }))
      << run.peers;
}

// The leader's management page in the lobby's settings: a new join rule
// applied, then the guild renamed through the rename popup, whose name the
// web server finds free; each change says so to the player.
TEST(e2e_guild, TheLeaderAppliesANewJoinRuleAndRenamesTheGuildFromItsManagementPage) {
  using VORN::UIPanel_GuildLobby;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto form = []() -> VORN::UIEntry_GuildManageMentInfo* {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    auto* s = l ? l->GuildSettingInfo() : nullptr;
    return s && s->_manageInfo && Live(s->_manageInfo.Get()) ? s->_manageInfo.Get() : nullptr;
  };
  auto said = [] {
    auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
    return strip ? strip->LastText() : std::string();
  };
  const auto text = [](const char* key) { return VORN::TableManager::GetLocalizeString(key); };
  std::string optionSaid, renameSaid, nameShown;
  VORN::eNetGuildJoinType joinAfter = VORN::eNetGuildJoinType::NONE;
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  road.Then("the management page", [&](double now) {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    if (!l || !l->_guildInfo->HasData()) return false;
    if (form()) return true;
    road.Tapped(l->_tglTaps[UIPanel_GuildLobby::SETTING].Get(), now);
    return false;
  });
  // The join-rule toggles stand approval, free, private, password.
  road.Then("the private rule chosen and applied", [&](double now) {
    auto* f = form();
    if (!f) return false;
    auto& secret = f->_tglJoinStatus[2];
    if (!secret->isOn()) {
      road.Tapped(secret.Get(), now);
      return false;
    }
    return road.Tapped(f->_btnSetup.Get(), now);
  });
  road.Then("the change said", [&](double) {
    if (said() != text("GUILD_INFORMATION_CHANGE")) return false;
    optionSaid = said();
    joinAfter = VORN::DataManager::inst()->GuildData().JoinType();
    return true;
  });
  road.Press<VORN::UIPopup_ChangeGroupName>("the rename popup", [&]() -> engine::Component* {
    return form() ? form()->_btnInputNameCheck.Get() : nullptr;
  });
  road.Then("the new name typed and checked", [&](double now) {
    auto* p = vorn::e2e::ShownWindow<VORN::UIPopup_ChangeGroupName>();
    if (!p) return false;
    if (p->_inputName->text() != "Lanternfall") {
      engine::UITestDriver::Type(p->_inputName.Get(), "Lanternfall");
      return false;
    }
    return road.Tapped(p->_btnOverlap.Get(), now);
  });
  road.Then("the free name taken", [&](double now) {
    auto* p = vorn::e2e::ShownWindow<VORN::UIPopup_ChangeGroupName>();
    if (!p) {
      renameSaid = said();
      nameShown = form() ? form()->_guildName->text() : "";
      return true;
    }
    if (said() == text("MSG_GUILD_POSSIBLE_NAME")) road.Tapped(p->_btnOk.Get(), now);
    return false;
  });
  vorn::e2e::ScreenRoad guild{.scenario = "guild-members", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  EXPECT_EQ(optionSaid, text("GUILD_INFORMATION_CHANGE"));
  EXPECT_EQ(joinAfter, VORN::eNetGuildJoinType::PRIVATE) << "the guild takes the rule sent";
  EXPECT_EQ(renameSaid, text("MSG_GUILD_NAME_CHANGE_SUCCESS"));
  EXPECT_EQ(nameShown, "Lanternfall");
  std::vector<std::string> sent;
  for (const auto& f : run.gameFrames) {
    using VORN::NetPacket::C2S::eNetSendPID;
    if (f.pid == static_cast<uint16_t>(eNetSendPID::GuildChangeOption))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_GuildChangeOption>(f.payload); r && r->Option)
        sent.push_back(std::string("rule ") + VORN::EnumNameeNetGuildJoinType(r->Option->JoinType));
    if (f.pid == static_cast<uint16_t>(eNetSendPID::GuildChangeName))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_GuildChangeName>(f.payload))
        sent.push_back("name " + r->Name.value_or(""));
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"rule PRIVATE", "name Lanternfall"}));
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_EQ(std::count(web.begin(), web.end(), "GuildCheckName"), 1) << ::testing::PrintToString(web);
}

// A craft slot taken by another member meanwhile: the registration is
// refused, the player is told, and the slot's record fetched again shows
// the recipe now in it; withdrawn, the slot is empty again.
TEST(e2e_guild, ARegistrationRefusedForATakenSlotShowsTheSlotAsItNowStandsAndItsRecipeIsWithdrawn) {
  constexpr int64_t kRecipe = 8801;
  GuildRoad road;
  std::string said;
  auto slot = [&]() -> VORN::UISlot_GuildCraftRegisterScrollItem* {
    auto* lobby = ShownGuildWindow<VORN::UIPanel_GuildLobby>();
    auto* t = lobby ? lobby->_guildCraftInfo.Get() : nullptr;
    if (!t || !t->_craftItems) return nullptr;
    for (const auto& cell : t->_craftItems->ViewItemList())
      if (auto* s = dynamic_cast<VORN::UISlot_GuildCraftRegisterScrollItem*>(cell.Get());
          s && s->gameObject()->activeInHierarchy() && s->CraftSlotIdx() == 1)
        return s;
    return nullptr;
  };
  std::vector<GuildRoad::Phase> phases{
      [&](double now) { return road.LobbyTab(VORN::UIPanel_GuildLobby::CRAFT, now); },
      [&](double now) {
        road.waited = "the empty slot";
        auto* s = slot();
        return s && s->CraftIdx() == 0 && road.TapOnce(s->_btnAddItemMark.Get(), now);
      },
      [&](double now) {
        road.waited = "the recipe list";
        auto* list = ShownGuildWindow<VORN::UIPopup_GuildCraftList>();
        if (!list || !list->_items) return false;
        for (const auto& cell : list->_items->ViewItemList())
          if (auto* r = dynamic_cast<VORN::UISlot_GuildCraftScrollItem*>(cell.Get());
              r && r->gameObject()->activeInHierarchy() && r->CraftIdx() == kRecipe)
            return road.TapOnce(r->_btnCraft.Get(), now);
        return false;
      },
      [&](double) {
        road.waited = "the refusal and the slot as it stands";
        auto* strip = VORN::UIManager::GetWindow<VORN::UISystem_MessagePanel>();
        said = strip ? strip->LastText() : "";
        auto* s = slot();
        return s && s->CraftIdx() == kRecipe;
      },
      [&](double now) {  // the recipe withdrawn from the slot, and the withdrawal confirmed
        road.waited = "the withdrawal's question";
        if (auto* dialog = vorn::e2e::ShownWindow<VORN::UIPopup_Common>()) return road.TapOnce(dialog->BtnConfirm(), now);
        auto* s = slot();
        if (s && s->_btnCancel->gameObject()->activeInHierarchy()) road.TapOnce(s->_btnCancel.Get(), now);
        return false;
      },
      [&](double) {
        road.waited = "the emptied slot";
        auto* s = slot();
        return s && s->CraftIdx() == 0;
      },
  };
  const auto run = road.Play("guild-craft-taken", phases);
  ASSERT_TRUE(run.failure.empty() && road.Done(phases.size())) << GuildRoadShown(run, road);
  EXPECT_EQ(said, VORN::TableManager::GetLocalizeString("GUILD_NOT_CRAFT_REGIST"));
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_EQ(std::count(web.begin(), web.end(), "GuildCraftSlot"), 1) << ::testing::PrintToString(web);
  std::vector<std::string> cancels;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "GuildCraftCancel") cancels.push_back(e.fields);
  ASSERT_EQ(cancels.size(), 1u);
  EXPECT_NE(cancels[0].find("8801"), std::string::npos) << cancels[0];
}

// The achievements tab with two reached achievements: one claimed on its
// row, the other by the claim-all button; both claimed, the reward of all
// achievements is claimed too. Each claim shows its reward popup.
TEST(e2e_guild, TheAchievementsTabClaimsARowTheRestAndTheRewardOfAll) {
  using VORN::UIPanel_GuildLobby;
  using vorn::client::LabelText;
  using vorn::client::Live;
  using vorn::e2e::OpenWindow;
  vorn::e2e::PopupSteps road;
  auto page = []() -> VORN::UIEntry_GuildAchievement* {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    return l && l->_guildAchievementInfo && Live(l->_guildAchievementInfo.Get()) ? l->_guildAchievementInfo.Get()
                                                                                 : nullptr;
  };
  auto rows = [&] {
    std::vector<VORN::UISlot_GuildAchievementScrollItem*> out;
    if (auto* p = page(); p && p->_scrollRect)
      for (const auto& c : p->_scrollRect->ViewItemList())
        if (auto* r = dynamic_cast<VORN::UISlot_GuildAchievementScrollItem*>(c.Get()); r && Live(r)) out.push_back(r);
    return out;
  };
  const auto text = [](const char* key) { return VORN::TableManager::GetLocalizeString(key); };
  std::vector<std::string> statesFirst, statesAfterRow;
  std::string rateFirst, rateAll;
  road.FromMenu<UIPanel_GuildLobby>(Menu::GuildMain, "the guild lobby");
  road.Then("the achievements tab with its two rows", [&](double now) {
    auto* l = OpenWindow<UIPanel_GuildLobby>();
    if (!l || !l->_guildInfo->HasData()) return false;
    if (!page()) {
      road.Tapped(l->_tglTaps[UIPanel_GuildLobby::ACHIEVEMENT].Get(), now);
      return false;
    }
    const auto r = rows();
    if (r.size() != 2) return false;
    for (auto* row : r) statesFirst.push_back(LabelText(row->_txtProgressState.Get()));
    rateFirst = LabelText(page()->_txtRate.Get());
    return true;
  });
  road.Press<VORN::UIPopup_GuildReward>("the first row's reward", [&]() -> engine::Component* {
    const auto r = rows();
    return r.empty() ? nullptr : r[0]->_btnRewardReceive.Get();
  });
  road.Shut<VORN::UIPopup_GuildReward>("the first reward shut");
  road.Press<VORN::UIPopup_GuildReward>("the rest's reward", [&]() -> engine::Component* {
    const auto r = rows();
    if (r.size() != 2) return nullptr;
    if (statesAfterRow.empty())
      for (auto* row : r) statesAfterRow.push_back(LabelText(row->_txtProgressState.Get()));
    return page()->_btnAllReceive.Get();
  });
  road.Shut<VORN::UIPopup_GuildReward>("the rest's reward shut");
  road.Press<VORN::UIPopup_GuildReward>("the reward of all", [&]() -> engine::Component* {
    if (!page()) return nullptr;
    rateAll = LabelText(page()->_txtRate.Get());
    return page()->_btnReward.Get();
  });
  vorn::e2e::ScreenRoad guild{.scenario = "guild-achievements", .content = VORN_CLIENT_CONTENT, .virtualLimit = 240};
  const vorn::e2e::RoadRun run = guild.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(guild.Done(run, road, road.Last())) << guild.Story(run, road);
  const std::string claim = text("UI_GUILD_ACHIEVEMENT_RECEIVE_REWARD_BUTTON"), done = text("UI_GUILD_ACHIEVEMENT_ACHIEVE_ALL_STEPS");
  EXPECT_EQ(statesFirst, (std::vector<std::string>{claim, claim}));
  EXPECT_EQ(rateFirst, "0%");
  EXPECT_EQ(statesAfterRow, (std::vector<std::string>{done, claim}));
  EXPECT_EQ(rateAll, "100%");
  std::vector<std::string> claims;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request.find("AchievementReward") != std::string::npos) claims.push_back(e.request);
  EXPECT_EQ(claims, (std::vector<std::string>{"GuildAchievementReward", "GuildAllAchievementReward",
                                              "GuildCompleteAchievementReward"}));
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_EQ(std::count(web.begin(), web.end(), "GuildAchievementList"), 1) << ::testing::PrintToString(web);
}

}  // namespace
