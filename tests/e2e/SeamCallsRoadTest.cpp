// What the client state asks of the layers above it, played on the booted
// client against the local servers: a party leader's summons walk and then
// jump the team to him, the field entry of a guild's member asks the web
// server for the guild's view, and the pet screen's stage takes the scene
// fog away while it shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "messages/c2s/Movement_records.h"
#include "messages/c2s/Party_records.h"
#include "messages/common/Codec.h"
#include "engine/RenderSettings.h"
#include "state/DataManager.h"
#include "state/models/cGuildData.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "ui/framework/UIAutoMove.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/framework/UIPopup_CommonDialogs.h"
#include "ui/hud/panel/RunMainMenuRules.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/pet/UIEntry_PetManage.h"
#include "ui/screens/pet/UIPanel_PetMain.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

using namespace VORN;
using MoveKind = WorldManager::AUTO_MOVE_TYPE;

// Where the party's leader calls the team to (the scenario's two summons).
const engine::Vector3 kWalkTo(6.0f, 0.0f, 4.0f), kJumpTo(4.0f, 0.0f, 15.0f);
constexpr int64_t kJumpMap = 200;
constexpr int64_t kJumpWaypoint = 2101;  // map 200's, seven metres short of kJumpTo

template <class W>
W* Shown() {
  auto* w = UIManager::GetWindow<W>();
  return w && UIManager::HasOpenWindow<W>() && w->gameObject()->activeInHierarchy() ? w : nullptr;
}

// The leader's distance to `target` on map `map`; negative elsewhere.
float LeaderOff(int64_t map, const engine::Vector3& target) {
  DataManager* dm = DataManager::inst();
  ZoneWorld* zone = WorldManager::curZoneWorld();
  if (!dm || dm->curMapIndex() != map || !zone || !zone->GetLeaderPawn()) return -1.0f;
  const engine::Vector3 at = zone->GetLeaderPawn()->transform()->position();
  return std::hypot(at.x - target.x, at.z - target.z);
}

// The field screen's distance label of an automatic move, as it reads; "" while hidden.
std::string AutoMoveLabel() {
  auto* panel = UIManager::GetWindow<UIPanel_RunMain>();
  UIAutoMove* label = panel ? panel->GetComponentInChildren<UIAutoMove>(true) : nullptr;
  if (!label || !label->AutoMoveStateText || !label->AutoMoveStateText->activeInHierarchy() || !label->DistanceText2)
    return "";
  return std::string(label->DistanceText2->text());
}

struct SummonRoad : vorn::e2e::RoadPhases {
  std::string walkText, jumpText;
  // The field's distance label as the walk begins and as it ends.
  std::vector<std::string> walkLabels;
  std::string labelAfter = "(not read)";
  MoveKind walkKind = MoveKind::None, jumpKind = MoveKind::None;
  float walked = -1, jumped = -1, jumpStart = -1;

  // The summon popup, once it shows with its three answers.
  static UIPopup_Common* SummonPopup() {
    auto* popup = Shown<UIPopup_Common>();
    return popup && popup->_btnAnswers[1] && popup->_btnAnswers[1]->gameObject()->activeInHierarchy() ? popup
                                                                                                       : nullptr;
  }
  static std::string TextOf(UIPopup_Common* popup) {
    return popup->_txtContents ? std::string(popup->_txtContents->text()) : std::string();
  }

  bool Step(double now) {
    WorldManager* wm = WorldManager::inst();
    switch (phase) {
      case 0: {  // the first summon on the standing field: walk
        waited = "the first summon";
        auto* popup = SummonPopup();
        if (!vorn::e2e::SettledField(100) || !popup) return false;
        walkText = TextOf(popup);
        if (Tapped(popup->_btnAnswers[1].Get(), now)) Next(now);
        return false;
      }
      case 1:  // the team walks to the summoner on its no-target move
        waited = "the team walking to the summoner";
        if (wm && wm->IsAutoMoveTrigger() != MoveKind::None) walkKind = wm->IsAutoMoveTrigger();
        if (const std::string label = AutoMoveLabel();
            !label.empty() && (walkLabels.empty() || walkLabels.back() != label))
          walkLabels.push_back(label);
        walked = LeaderOff(100, kWalkTo);
        if (walked >= 0 && walked <= 1.5f) Next(now);
        return false;
      case 2: {  // the second summon, which came with the first answer: jump
        waited = "the second summon";
        auto* popup = SummonPopup();
        if (!popup) return false;
        labelAfter = AutoMoveLabel();
        jumpText = TextOf(popup);
        if (Tapped(popup->_btnAnswers[2].Get(), now)) Next(now);
        return false;
      }
      case 3: {  // the free waypoint's jump, confirmed
        waited = "the waypoint's jump";
        if (auto* cost = Shown<UIPopup_Common_Cost>()) {
          Tapped(cost->BtnEnter(), now);
          return false;
        }
        if (vorn::e2e::SettledField(kJumpMap)) {
          jumpStart = LeaderOff(kJumpMap, kJumpTo);
          Next(now);
        }
        return false;
      }
      default:  // and on from the waypoint to the summoner
        waited = "the team walking on from the waypoint";
        if (wm && wm->IsAutoMoveTrigger() != MoveKind::None) jumpKind = wm->IsAutoMoveTrigger();
        jumped = LeaderOff(kJumpMap, kJumpTo);
        return jumped >= 0 && jumped <= 1.5f;
    }
  }
};

TEST(e2e_field, APartySummonWalksTheTeamToTheSummonerAndTheNextJumpsItThereThroughTheNearestWaypoint) {
  SummonRoad road;
  road.waited = "the field";
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "party-summon", VORN_CLIENT_CONTENT, road, [&](double now) { return road.Step(now); }, failure, 240, 40);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << ", leader off " << road.walked << " / " << road.jumped
      << "\n" << run.peers << run.log;
  EXPECT_EQ(road.walkText, "UI_PARTY_RECALL_PARTY_MEMBER_TEXT") << "the text the road's strings leave as its key";
  EXPECT_EQ(road.jumpText, "UI_PARTY_RECALL_PARTY_MEMBER_TEXT");
  EXPECT_EQ(road.walkKind, MoveKind::NoneTarget);
  // The field screen shows the metres left as the team walks, counting down.
  ASSERT_GE(road.walkLabels.size(), 2u) << ::testing::PrintToString(road.walkLabels);
  EXPECT_EQ(road.walkLabels.front().rfind("Moving: ", 0), 0u) << road.walkLabels.front();
  EXPECT_NE(road.walkLabels.front(), road.walkLabels.back());
  EXPECT_EQ(road.labelAfter, "") << "hidden once the team stands at the summoner";
  EXPECT_EQ(road.jumpKind, MoveKind::NoneTarget);
  EXPECT_GT(road.jumpStart, 5.0f) << "the jump lands at the waypoint, short of the summoner";

  // The answers the game server heard, and the jump it carried the team by.
  namespace C2S = NetPacket::C2S;
  std::vector<eNetPartySummonType> answers;
  std::vector<std::pair<eNetPortalType, int64_t>> portals;
  for (const auto& f : run.gameFrames) {
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::PartySummonAnswer))
      if (auto r = NetPacket::Decode<C2S::sNetSend_PartySummonAnswer>(f.payload)) answers.push_back(r->Answer);
    if (f.pid == static_cast<uint16_t>(C2S::eNetSendPID::MovePortal))
      if (auto r = NetPacket::Decode<C2S::sNetSend_MovePortal>(f.payload)) portals.emplace_back(r->Type, r->TypeIdx);
  }
  EXPECT_EQ(answers, (std::vector<eNetPartySummonType>{eNetPartySummonType::WALK, eNetPartySummonType::TELEPORT}));
  EXPECT_EQ(portals, (std::vector<std::pair<eNetPortalType, int64_t>>{{eNetPortalType::WAYPOINT, kJumpWaypoint}}));
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("refused") != std::string::npos) ADD_FAILURE() << e.request << ": " << e.outcome;
}

TEST(e2e_field, AGuildMembersFieldEntryAsksTheWebServerForTheGuildsViewAndTheGuildModelTakesIt) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  int32_t level = -1;
  std::string failure;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "guild-member-field", VORN_CLIENT_CONTENT, road,
      [&](double) {
        DataManager* dm = DataManager::inst();
        if (!vorn::e2e::SettledField(100) || !dm) return false;
        level = dm->GuildData().Level();
        return level == 3;
      },
      failure, 120);
  ASSERT_TRUE(run.failure.empty() && failure.empty()) << run.failure << failure << "\nlevel " << level << "\n"
                                                      << run.peers << run.log;
  std::vector<std::string> views;
  for (const auto& e : run.peerEntries)
    if (e.server == "web" && e.request == "GuildView") views.push_back(e.fields);
  ASSERT_EQ(views.size(), 1u) << run.peers;
  EXPECT_NE(views[0].find("880100"), std::string::npos) << views[0];
}

TEST(e2e_field, ThePetScreensStageTakesTheSceneFogAwayAndItsCloseBringsItBack) {
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  bool fogOnField = false, fogOnStage = true, fogBack = false;
  double standing = -1;
  std::string failure;
  auto press = [&road](runmain::eMenuButton button, double now) { vorn::e2e::PressMenu(road, button, now); };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayPhases(
      "craft-pet", VORN_CLIENT_CONTENT, road,
      [&](double now) {
        auto* pets = Shown<UIPanel_PetMain>();
        switch (road.phase) {
          case 0: {  // the field standing with its screen, fogged as its scenes are
            auto* hud = UIManager::GetWindow<UIPanel_RunMain>();
            if (!vorn::e2e::SettledField(100) || !hud || !hud->IsShow()) {
              standing = -1;
              return false;
            }
            if (standing < 0) standing = now;
            if (now < standing + road.stand) return false;
            fogOnField = engine::RenderSettings::fog;
            road.Next(now);
            return false;
          }
          case 1:  // the pet screen from the field menu, on its stage
            road.waited = "the pet screen's stage";
            if (pets && pets->PetManage() && pets->PetManage()->SetupCount() > 0) {
              fogOnStage = engine::RenderSettings::fog;
              road.Next(now);
            } else if (!pets) {
              press(runmain::eMenuButton::PetMain, now);
            }
            return false;
          default:  // and home again
            road.waited = "the field again";
            if (pets) {
              road.Tapped(pets->BtnHome(), now);
              return false;
            }
            fogBack = engine::RenderSettings::fog;
            return true;
        }
      },
      failure, 120);
  ASSERT_TRUE(run.failure.empty() && failure.empty())
      << run.failure << failure << "\nphase " << road.phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(fogOnField);
  EXPECT_FALSE(fogOnStage) << "the stage shows the pet without the field's fog";
  EXPECT_TRUE(fogBack);
}

}  // namespace
