// The ranking screen in the booted client on the field, against the set's
// web server over HTTPS: the field menu opens it on the battle-power
// ranking, the own rank and the list come from the web API, and both are
// held for thirty seconds: reopened within them the screen asks nothing,
// after them it asks again. A list the server fails hides its section and
// tells the player, and the failure's log lines never show the web token.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "messages/c2wb/Ranking_records.h"
#include "messages/common/Codec.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITestDriver.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UISystem_MessagePanel.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/ranking/UIPanel_RankMain.h"

namespace {

using namespace VORN;
using RankMenu = runmain::eMenuButton;
using vorn::client::LabelText;
using vorn::client::Live;

// The web token of the base scenario's Token reply.
const std::string kRankToken = "WB-90210";

UIPanel_RankMain* ShownRanking() {
  auto* w = UIManager::GetWindow<UIPanel_RankMain>();
  return w && UIManager::HasOpenWindow<UIPanel_RankMain>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

std::vector<UISlot_PeerageRank*> RankRows(UIPanel_RankMain* w) {
  std::vector<UISlot_PeerageRank*> out;
  UILoopScrollRect* list = w ? w->_familyBpLoopScroll.Get() : nullptr;
  if (!list || !list->gameObject()->activeInHierarchy()) return out;
  for (const auto& cell : list->ViewItemList())
    if (auto* r = dynamic_cast<UISlot_PeerageRank*>(cell.Get()); r && r->gameObject()->activeInHierarchy())
      out.push_back(r);
  return out;
}

// Opens the ranking from the field menu `opens` times: the first at once,
// the second right after, the third past the thirty seconds. With `refused`
// it waits for the failure's notice instead of the rows.
struct RankingRoad : vorn::e2e::RoadPhases {
  bool refused = false;
  std::vector<double> openedAt;  // virtual time of each menu press that opened it
  std::vector<std::string> names, changes;
  std::string myRank, myPower, strip;
  bool listHidden = false;
  double hiddenAt = -1;

  bool OpenFromTheMenu(double now) {
    auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
    if (!vorn::client::FieldSettled() || !hud) return false;
    if (!Tapped(hud->MenuButton(RankMenu::RankMain), now)) {
      if (!hud->IsOpenDropMenu()) Tapped(hud->MenuButton(RankMenu::DropMenuOpen), now);
      return false;
    }
    openedAt.push_back(now);
    return true;
  }

  bool Step(double now) {
    UIPanel_RankMain* w = ShownRanking();
    const std::vector<UISlot_PeerageRank*> rows = RankRows(w);
    const bool filled = w && rows.size() == 3 && LabelText(w->_myBpItem->_txtRank.Get()) == "2";
    switch (phase) {
      case 0:
      case 2:
      case 4:
        waited = "the ranking button of the field menu";
        if (phase == 4 && now < openedAt.front() + 31) return false;
        if (!w && OpenFromTheMenu(now)) Next(now);
        return false;
      case 1:
        if (refused) {
          waited = "the failed list's section hidden beside the own rank";
          if (!w || Live(w->_tfBpScrollInfo.Get()) || LabelText(w->_myBpItem->_txtRank.Get()) != "2") return false;
          // A message would come with the hiding: a second lets it show.
          if (hiddenAt < 0) hiddenAt = now;
          if (now < hiddenAt + 1) return false;
          auto* panel = UIManager::GetWindow<UISystem_MessagePanel>();
          strip = panel ? panel->LastText() : std::string();
          listHidden = true;
          myRank = LabelText(w->_myBpItem->_txtRank.Get());
          return true;
        }
        [[fallthrough]];
      case 3:
      case 5:
        waited = "the battle-power ranking from the web server";
        if (!filled) return false;
        if (phase == 1 && names.empty()) {
          myRank = LabelText(w->_myBpItem->_txtRank.Get());
          myPower = LabelText(w->_myBpItem->_txtLevel.Get());
          for (auto* r : rows) {
            names.push_back(LabelText(r->_txtName.Get()));
            changes.push_back(LabelText(r->_txtChangeRank.Get()));
          }
        }
        if (phase == 5) return true;
        if (Tapped(w->_btnClose.Get(), now)) Next(now);
        return false;
      default: return true;
    }
  }
};

// The web server's requests of `name` that came in [from, to).
size_t RankRequests(const vorn::e2e::RoadRun& run, const std::string& name, double from, double to) {
  return static_cast<size_t>(std::count_if(run.peerEntries.begin(), run.peerEntries.end(), [&](const auto& e) {
    return e.server == "web" && e.request == name && e.time >= from && e.time < to;
  }));
}

TEST(e2e_field, TheRankingComesFromTheWebServerOverHttpsAndIsHeldForThirtySeconds) {
  RankingRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "ranking", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200, 45);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.myRank, "2");
  EXPECT_EQ(road.myPower, "12,345");
  EXPECT_EQ(road.names.size(), 3u);
  EXPECT_EQ(road.changes, (std::vector<std::string>{"New", "-3", ""}));
  ASSERT_EQ(road.openedAt.size(), 3u);

  // Each opening's requests: the first asks both, the second within thirty
  // seconds nothing, the third after them both again.
  const double inf = 1e9;
  for (const char* name : {"RankingMyBattlePower", "RankingBattlePowerList"}) {
    SCOPED_TRACE(name);
    EXPECT_GE(RankRequests(run, name, road.openedAt[0], road.openedAt[1]), 1u);
    EXPECT_EQ(RankRequests(run, name, road.openedAt[1], road.openedAt[2]), 0u) << "held";
    EXPECT_GE(RankRequests(run, name, road.openedAt[2], inf), 1u) << "asked again";
  }

  // What went over HTTPS: the own rank's request carries the web token, the
  // list's is empty.
  size_t mine = 0, lists = 0;
  for (const auto& b : run.bodies) {
    if (b.server != "web") continue;
    if (b.request == "RankingMyBattlePower") {
      ++mine;
      const auto r = NetPacket::Decode<NetPacket::C2WB::sNetSend_RankingMyBattlePower>(b.bytes);
      ASSERT_NE(r, nullptr);
      const std::vector<uint8_t> token = r->Token.ToVector();
      EXPECT_EQ(std::string(token.begin(), token.end()), kRankToken);
    }
    if (b.request == "RankingBattlePowerList") {
      ++lists;
      EXPECT_NE(NetPacket::Decode<NetPacket::C2WB::sNetSend_RankingBattlePowerList>(b.bytes), nullptr);
    }
  }
  EXPECT_EQ(mine, RankRequests(run, "RankingMyBattlePower", 0, inf));
  EXPECT_EQ(lists, RankRequests(run, "RankingBattlePowerList", 0, inf));
}

TEST(e2e_field, AFailedRankingListHidesItsSectionAloneAndLogsNoToken) {
  RankingRoad road;
  road.refused = true;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "ranking-refused", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 200);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_EQ(road.strip, "") << "no message beside the hidden section";
  EXPECT_TRUE(road.listHidden) << "not an empty ranking";
  EXPECT_EQ(road.myRank, "2") << "the own rank still shows";
  EXPECT_NE(run.log.find("RankingBattlePowerList"), std::string::npos) << "the failure is logged";
  EXPECT_EQ(run.log.find(kRankToken), std::string::npos) << "the token never reaches the log";
}

// The ranking screen's reward button opens the peerage's rewards on the
// buffs' page, a row a peerage.
TEST(e2e_field, TheRankingsRewardButtonOpensThePeeragesRewardsOnTheBuffs) {
  vorn::e2e::PopupSteps road;
  size_t buffRows = 0;
  bool buffsShown = false;
  road.FromMenu<UIPanel_RankMain>(RankMenu::RankMain, "the ranking screen");
  road.Press<UIPopup_PeerageReward>(
      "the peerage's rewards",
      [] {
        auto* rank = vorn::e2e::OpenWindow<UIPanel_RankMain>();
        return rank ? rank->_btnShowReward.Get() : nullptr;
      },
      [&](UIPopup_PeerageReward& w) {
        buffsShown = Live(w._tfBuff.Get());
        buffRows = w._buffLoopScroll ? w._buffLoopScroll->ItemSetupArgList().size() : 0;
        return buffsShown;
      });
  vorn::e2e::ScreenRoad ranking{.scenario = "ranking", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = ranking.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(ranking.Done(run, road, road.Last())) << ranking.Story(run, road);
  EXPECT_TRUE(buffsShown) << "the buffs' page first";
  EXPECT_GT(buffRows, 0u);
}

// The peerage tab in a running season: the web server's list of families by
// peerage, and the family's own place and points beside it.
TEST(e2e_field, ThePeerageTabInARunningSeasonListsTheFamiliesAndTheFamilysOwnPlace) {
  vorn::e2e::PopupSteps road;
  std::vector<std::string> rows;
  std::string myRank, myPoints, season;
  bool nonSeasonShown = true;
  road.FromMenu<UIPanel_RankMain>(RankMenu::RankMain, "the ranking screen");
  road.Then("the peerage tab's families and the own place", [&](double now) {
    auto* w = vorn::e2e::OpenWindow<UIPanel_RankMain>();
    if (!w) return false;
    if (!w->_tglPeerageRank->isOn()) {
      road.Tapped(w->_tglPeerageRank.Get(), now);
      return false;
    }
    rows.clear();
    if (w->_loopScroll && Live(w->_loopScroll.Get()))
      for (const auto& cell : w->_loopScroll->ViewItemList())
        if (auto* r = dynamic_cast<UISlot_PeerageRank*>(cell.Get()); r && Live(r))
          rows.push_back(LabelText(r->_txtRank.Get()) + " " + LabelText(r->_txtName.Get()));
    myRank = LabelText(w->_txtMyRank.Get());
    myPoints = LabelText(w->_txtMyLevel.Get());
    season = LabelText(w->_txtSeasonOfPeerage.Get());
    nonSeasonShown = Live(w->_txtNonSeason.Get());
    return rows.size() == 3 && myRank == "4";
  });
  vorn::e2e::ScreenRoad ranking{.scenario = "ranking-peerage", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = ranking.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(ranking.Done(run, road, road.Last())) << ranking.Story(run, road);
  EXPECT_EQ(rows, (std::vector<std::string>{"1 Ashford", "2 Corvin", "3 Moss"}));
  EXPECT_EQ(myPoints, "1,500");
  EXPECT_FALSE(nonSeasonShown) << "the season runs";
  EXPECT_FALSE(season.empty()) << "the season's dates";
  const auto web = vorn::e2e::RequestsTo(run, "web");
  EXPECT_NE(std::find(web.begin(), web.end(), "RankingPeerageList"), web.end()) << ::testing::PrintToString(web);
  EXPECT_NE(std::find(web.begin(), web.end(), "RankingMyPeerage"), web.end()) << ::testing::PrintToString(web);
}

// The ranks the list's live rows show, top row first.
std::vector<int> ShownRanks(UIPanel_RankMain* w) {
  std::vector<std::pair<float, int>> rows;
  for (auto* r : RankRows(w))
    rows.push_back({-engine::UITestDriver::ScreenCenter(r->gameObject()).y, std::atoi(LabelText(r->_txtRank.Get()).c_str())});
  std::sort(rows.begin(), rows.end());
  std::vector<int> ranks;
  for (const auto& [y, rank] : rows) ranks.push_back(rank);
  return ranks;
}

// A ranking of thirty families, longer than the list shows at once: a
// finger drawn up the list over a few frames brings the lower ranks in,
// keeps them coming for a while after it lets go, and the rows that left
// the top are the ones the list reuses; the mouse wheel then scrolls it
// back to the first rank, where the list stays however far the finger
// pulls it down.
TEST(e2e_field, ALongRankingFollowsTheFingerFlicksOnRecyclesItsRowsAndSpringsBackAtTheTop) {
  nlohmann::json families = nlohmann::json::array();
  for (int i = 1; i <= 30; ++i)
    families.push_back({{"Ranking", i}, {"ChangeRanking", 0}, {"FamilyName", "Family" + std::to_string(i)},
                        {"BattlePower", 40000 - 1000 * i}});
  const nlohmann::json doc = {
      {"base", "ranking"},
      {"servers", {{"web", {{"RankingBattlePowerList", {{{"reply", {{"List", families}}}}}}}}}}};
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::vector<int> atFirst, released, settled, wheeled, pulled;
  size_t cellsAtFirst = 0, cellsSettled = 0;
  engine::Vector2 finger;
  int moves = 0;
  const auto list = [](UIPanel_RankMain* w) -> UILoopScrollRect* { return w ? w->_familyBpLoopScroll.Get() : nullptr; };
  const auto still = [](UILoopScrollRect* l) { return l && !l->isDragging() && l->velocity().sqrMagnitude() < 1.0f; };
  vorn::e2e::ScreenRoad tour{.scenario = "ranking-long", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  const auto play = [&](double now) {
    UIPanel_RankMain* w = ShownRanking();
    UILoopScrollRect* l = list(w);
    switch (road.phase) {
      case 0:
        road.waited = "the ranking from the field menu";
        if (w && l && l->ItemSetupArgList().size() == 30 && !RankRows(w).empty()) {
          atFirst = ShownRanks(w);
          cellsAtFirst = l->ViewItemList().size();
          road.Next(now);
        } else if (!w) {
          vorn::e2e::PressMenu(road, RankMenu::RankMain, now);
        }
        return false;
      case 1:  // the finger down on the list and drawn up a frame at a time
        road.waited = "the finger's flick";
        if (moves == 0) {
          finger = engine::UITestDriver::ScreenCenter(l->gameObject());
          engine::EventSystem::PointerDown(finger);
        } else if (moves <= 8) {
          finger.y += 40.0f;
          engine::EventSystem::PointerMove(finger);
        } else {
          engine::EventSystem::PointerUp(finger);
          released = ShownRanks(w);
          road.Next(now);
        }
        ++moves;
        return false;
      case 2:
        road.waited = "the list coming to rest";
        if (now < road.phaseAt + 0.5 || !still(l)) return false;
        settled = ShownRanks(w);
        cellsSettled = l->ViewItemList().size();
        road.Next(now);
        return false;
      case 3:  // the wheel back up, many notches
        road.waited = "the wheel back to the first rank";
        if (ShownRanks(w).empty() || ShownRanks(w).front() != 1) {
          engine::EventSystem::Scroll(engine::UITestDriver::ScreenCenter(l->gameObject()), {0.0f, 400.0f});
        } else if (still(l)) {
          wheeled = ShownRanks(w);
          road.Next(now);
        }
        return false;
      case 4:  // pulled down past the top in one stroke, let go
        road.waited = "the pull past the top";
        if (road.pressedAt < road.phaseAt) {
          engine::UITestDriver::Drag(l->gameObject(), {0.0f, -300.0f}, 6);
          road.pressedAt = now;
        } else if (now > road.pressedAt + 0.5 && still(l)) {
          pulled = ShownRanks(w);
          road.Next(now);
        }
        return false;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = tour.Play(road, play);
  ASSERT_TRUE(tour.Done(run, road, 5)) << tour.Story(run, road);
  ASSERT_FALSE(atFirst.empty());
  EXPECT_EQ(atFirst.front(), 1) << "the list opens on the first rank";
  EXPECT_LT(cellsAtFirst, 30u) << "only the rows in view are made";
  ASSERT_FALSE(released.empty());
  EXPECT_GT(released.front(), 1) << "the finger brought lower ranks in";
  ASSERT_FALSE(settled.empty());
  EXPECT_GT(settled.front(), released.front()) << "the flick carried on after the finger let go";
  EXPECT_LE(cellsSettled, cellsAtFirst + 2) << "rows leaving the top are reused, not added";
  for (size_t i = 1; i < settled.size(); ++i) EXPECT_EQ(settled[i], settled[i - 1] + 1) << "the rows in order";
  ASSERT_FALSE(wheeled.empty());
  EXPECT_EQ(wheeled.front(), 1);
  EXPECT_EQ(pulled, wheeled) << "pulled past the top, the list springs back to it";
}

}  // namespace
