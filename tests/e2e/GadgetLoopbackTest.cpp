// The map's gadgets against the game peer, the client booted as its entry
// boots it: the gadgets the peer spawns stand where the map's spawn rows put
// them, the zone follows their disappearance, the leader's gathering
// reaches the peer as its start and end frames, a control time apart, and
// walking into a trigger area sends its immediate interaction once.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/input/InputDevices.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "pawns/kinds/GadgetPawn.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnModel.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIListPopups.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/control/UIEntry_PawnList.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "world/manager/WorldManager.h"
#include "world/triggers/TriggerSystem.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

VORN::ZoneWorld* GadgetField(int64_t map = 100) {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!zone || !wm || !dm || dm->curMapIndex() != map || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld ||
      VORN::GameServices::Windows().Exists("UIPanel_LoadingMain"))
    return nullptr;
  return zone;
}

// The interaction button the field screen shows for `pawn`, or none.
VORN::UISlot_PawnListOption* HudInteractionButton(VORN::BasePawn* pawn) {
  auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  VORN::UIEntry_ControlGroup* control = main ? main->_controlGroupUI.Get() : nullptr;
  VORN::UIEntry_PawnList* list = control ? control->_pawnList.Get() : nullptr;
  if (!pawn || !list || !list->gameObject()->activeInHierarchy()) return nullptr;
  for (const auto& option : list->_pawnListOptions)
    if (option && option->gameObject()->activeInHierarchy() && option->Pawn() == pawn) return option.Get();
  return nullptr;
}

// The player taps the herb's interaction button on the field screen; true
// once the leader gathers.
bool GatherHerb(VORN::ZoneWorld& zone, int64_t spawn) {
  auto* leader = dynamic_cast<VORN::PlayerPawn*>(zone.GetLeaderPawn());
  VORN::UISlot_PawnListOption* option = HudInteractionButton(zone.GetSpawnGadgetPawn(spawn));
  if (!leader || !option || !option->BtnTalkActive() || !vorn::client::Tap(option->BtnTalkActive())) return false;
  return leader->CurState() == VORN::ePawnState::STATE_GATHER;
}

TEST(e2e_gadgets, SpawnedGadgetsStandOnTheirRowsAndTheLeadersGatheringsAndTriggerReachThePeerInOrder) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-gadgets-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  int phase = 0;
  double startedAt = 0, walkedAt = 0, buttonWaitFrom = -1;
  std::vector<float> placed;
  bool walkedToSecond = false, firstGone = false, secondStays = false, herbListed = false, herbButton = false, grownBack = false;
  std::string trace;
  // The leader's drawn weapons: before its first gathering, the fewest while
  // gathering, and after its last.
  int armedBefore = -1, armedGathering = -1, armedAfter = -1;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = GadgetField();
    if (!zone || !zone->GetLeaderPawn()) return false;
    auto* leader = dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn());
    if (leader && leader->Model()) {
      const int armed = static_cast<int>(leader->Model()->gameObject()->GetComponentsInChildren<VORN::WeaponEquipUnit>(false).size());
      if (leader->CurState() == VORN::ePawnState::STATE_GATHER)
        armedGathering = armedGathering < 0 ? armed : std::min(armedGathering, armed);
      else if (phase == 0)
        armedBefore = armed;
      else if (phase == 3)
        armedAfter = armed;
    }
    trace = "phase " + std::to_string(phase) + " spawned " + std::to_string(zone->SpawnGadgetCount()) +
            (leader ? " leader state " + std::to_string(static_cast<int>(leader->CurState())) : std::string());
    if (phase == 0) {  // both herbs and the trigger area are on the map
      if (zone->SpawnGadgetCount() != 3) return false;
      // The near herb enters the interaction list, and the HUD shows its button.
      VORN::GadgetPawn* near = zone->GetSpawnGadgetPawn(1);
      for (const auto& listed : zone->InteractionPawnList()) herbListed = herbListed || listed.Get() == near;
      herbButton = HudInteractionButton(near) != nullptr;
      if (buttonWaitFrom < 0) buttonWaitFrom = now;
      if (!herbButton && now < buttonWaitFrom + 10) return false;
      const engine::Vector3 rows[] = {{3, 0, -3}, {-3, 0, -4}};
      for (int64_t spawn : {1, 2}) {
        VORN::GadgetPawn* herb = zone->GetSpawnGadgetPawn(spawn);
        placed.push_back(herb ? engine::Vector3::Distance(herb->transform()->position(), rows[spawn - 1]) : 1e9f);
      }
      if (!GatherHerb(*zone, 1)) return false;
      startedAt = now;
      phase = 1;
      return false;
    }
    if (phase == 1) {  // the first is gathered and taken off the map
      if (zone->GetSpawnGadgetPawn(1) || leader->CurState() == VORN::ePawnState::STATE_GATHER)
        return now > startedAt + 20;
      firstGone = true;
      if (!GatherHerb(*zone, 2)) {
        // The second stands beyond the button's reach: the leader walks up to it.
        if (!walkedToSecond) leader->GotoPosition({-2, 0, -3});
        walkedToSecond = true;
        return now > startedAt + 20;
      }
      phase = 2;
      return false;
    }
    if (phase == 2) {  // the second's end is refused: the leader stops, the herb stays
      if (leader->CurState() == VORN::ePawnState::STATE_GATHER) return now > startedAt + 40;
      secondStays = zone->GetSpawnGadgetPawn(2) != nullptr;
      // Then the leader walks through the trigger area.
      leader->GotoPosition({0, 0, 9});
      walkedAt = now;
      phase = 3;
      return false;
    }
    // The trigger's answer brings the first herb back: it stands on the map again.
    grownBack = grownBack || zone->GetSpawnGadgetPawn(1) != nullptr;
    return now > walkedAt + 6;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-gadgets"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 3) << run.failure << "\n" << trace << "\n" << run.peers << run.log;
  ASSERT_EQ(placed.size(), 2u);
  for (float e : placed) EXPECT_LT(e, 0.1f) << "a herb away from its spawn row";
  EXPECT_TRUE(herbListed) << "a gather gadget within the icon distance is an interaction candidate";
  EXPECT_TRUE(herbButton) << "the field screen shows the gather gadget's button";
  EXPECT_TRUE(firstGone);
  EXPECT_TRUE(secondStays) << "a refused end leaves the herb on the map";
  EXPECT_TRUE(grownBack) << "the server's appearance of a gathered herb puts it back on the map";
  EXPECT_GT(armedBefore, 0) << "the knight carries its sword to the herb";
  EXPECT_EQ(armedGathering, 0) << "the hands are free while gathering";
  EXPECT_EQ(armedAfter, armedBefore) << "the sword is back once the gathering ends";

  // The gathering frames: start and end of herb 1, then of herb 2, each end
  // the herb's control time (3 s) after its start.
  struct Frame {
    std::string request;
    double time;
    std::string fields;
  };
  std::vector<Frame> frames;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && (e.request == "GadgetInteractionStart" || e.request == "GadgetInteractionEnd"))
      frames.push_back({e.request, e.time, e.fields});
  ASSERT_EQ(frames.size(), 4u) << run.peers;
  const char* order[] = {"GadgetInteractionStart", "GadgetInteractionEnd", "GadgetInteractionStart",
                         "GadgetInteractionEnd"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(frames[i].request, order[i]) << i;
    EXPECT_NE(frames[i].fields.find("SpawnIdx: " + std::to_string(i < 2 ? 1 : 2)), std::string::npos)
        << i << ": " << frames[i].fields;
  }
  for (size_t i : {0u, 2u}) EXPECT_NEAR(frames[i + 1].time - frames[i].time, 3.0, 1.5 / 60) << "herb " << i / 2 + 1;
  // Walking into the trigger area sends its immediate interaction once.
  std::vector<const vorn::test::PeerLogEntry*> triggered;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "GadgetImmediateInteraction") triggered.push_back(&e);
  ASSERT_EQ(triggered.size(), 1u) << run.peers;
  EXPECT_NE(triggered[0]->fields.find("SpawnIdx: 3"), std::string::npos) << triggered[0]->fields;
  EXPECT_GT(triggered[0]->time, walkedAt) << "sent on entering, not before";
}

// The keyboard's space bar, as the device reports it.
void SpaceBar(engine::input::DeviceEvent::Type type) {
  engine::input::InputDevices::QueueEvent({type, 0, false, engine::KeyCode::Space, {}});
}

// The talk with the shopkeeper, pressed as `bySpaceBar` says.
void TalkToTheShopkeeper(bool bySpaceBar) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-npc-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int64_t kTrigger = 4001;
  bool listed = false, beforeTalk = true, afterTalk = false, talked = false, released = false;
  double until = -1;
  std::string trace;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (until < 0) until = now + 15;
    VORN::ZoneWorld* zone = GadgetField(300);
    VORN::BasePawn* npc = zone ? zone->GetNPCPawn(30001) : nullptr;
    VORN::DataManager* dm = VORN::DataManager::inst();
    trace = "map " + std::to_string(dm ? dm->curMapIndex() : 0) + (zone ? " field" : "") + (npc ? " npc" : "");
    if (!npc) return now > until;
    if (!talked) {
      for (const auto& p : zone->InteractionPawnList()) listed = listed || p.Get() == npc;
      trace += " listed " + std::to_string(listed);
      VORN::UISlot_PawnListOption* option = HudInteractionButton(npc);
      if (!option || !option->BtnTalkActive()) return now > until;
      beforeTalk = VORN::TriggerSystemManager::datas().ContainsKey(kTrigger);
      if (bySpaceBar) {
        SpaceBar(engine::input::DeviceEvent::Type::KeyDown);
      } else if (!vorn::client::Tap(option->BtnTalkActive())) {
        return now > until;
      }
      talked = true;
      return false;
    }
    if (bySpaceBar && !released) {
      released = true;
      SpaceBar(engine::input::DeviceEvent::Type::KeyUp);
      return false;
    }
    afterTalk = VORN::TriggerSystemManager::datas().ContainsKey(kTrigger);
    return true;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-npc"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0,
                          script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_TRUE(talked) << "the shopkeeper's talk button never showed: " << trace << "\n" << run.log;
  EXPECT_TRUE(listed) << "the zone's scan lists the shopkeeper";
  EXPECT_FALSE(beforeTalk) << "the trigger waits for the talk";
  EXPECT_TRUE(afterTalk) << "the talk registers the trigger function";
}

// The shopkeeper the map's rows stand ahead of the team: the zone makes it
// through the pawn factory, its scan lists it, the field screen shows its
// button, and the talk, by a tap on that button or by the space bar (the
// first shown entry of the list), registers the trigger its row names beside
// the shop.
TEST(e2e_gadgets, TalkingToTheShopkeeperTheScanFoundRegistersItsTriggerFunction) {
  for (const bool bySpaceBar : {false, true}) {
    SCOPED_TRACE(bySpaceBar ? "the space bar" : "a tap on the talk button");
    TalkToTheShopkeeper(bySpaceBar);
  }
}

// The shopkeeper's trigger sets going one that waits, with a notice, for a
// talk with the warden: the talk with the shopkeeper shows the guide toast
// over the field, and it stays while the warden is not spoken to; the talk
// with the warden ends the waiting trigger and closes the notice.
TEST(e2e_gadgets, TheShopkeepersTriggerShowsTheGuideToastOfTheTalkItWaitsFor) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-toast-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::string shown;
  bool talked = false, shownBeforeTalk = false, waiting = false, wardenTalked = false;
  bool closedByWarden = false, doneAfterWarden = false;
  double until = -1, openedAt = -1, wardenAt = -1, backAt = -1;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (until < 0) until = now + 40;
    auto* toast = VORN::UIManager::GetWindow<VORN::UIPopup_Toast_GuideText>();
    const bool open = toast && VORN::UIManager::HasOpenWindow<VORN::UIPopup_Toast_GuideText>();
    VORN::ZoneWorld* zone = GadgetField(300);
    const auto talkTo = [&](int32_t npcPawn) {
      VORN::BasePawn* npc = zone ? zone->GetNPCPawn(npcPawn) : nullptr;
      VORN::UISlot_PawnListOption* option = npc ? HudInteractionButton(npc) : nullptr;
      return option && option->BtnTalkActive() && vorn::client::Tap(option->BtnTalkActive());
    };
    if (!talked) {
      shownBeforeTalk = shownBeforeTalk || open;
      talked = talkTo(30001);
      return !talked && now > until;
    }
    // Read a second on, the notice still up; then off to the warden.
    if (shown.empty()) {
      if (!open || !toast->_desc || toast->_desc->text().empty()) return now > until;
      if (openedAt < 0) openedAt = now;
      if (now < openedAt + 1) return false;
      shown = toast->_desc->text();
      waiting = VORN::TriggerSystemManager::datas().ContainsKey(4002);
      if (auto* leader = zone ? dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn()) : nullptr)
        leader->GotoPosition({-5, 0, 7});
      return false;
    }
    if (!wardenTalked) {
      // The shopkeeper's talk window stands over the field: the player leaves
      // it by the back key before tapping the warden.
      if (VORN::UIManager::HasOpenWindow<VORN::UIPanel_QuestTalkBox>()) {
        if (now > backAt + 1) {
          backAt = now;
          engine::Input::PressKey(engine::KeyCode::Escape);
        }
        return now > until;
      }
      wardenTalked = talkTo(30101);
      if (wardenTalked) wardenAt = now;
      return !wardenTalked && now > until;
    }
    closedByWarden = !open;
    doneAfterWarden = !VORN::TriggerSystemManager::datas().ContainsKey(4002);
    return (closedByWarden && doneAfterWarden) || now > wardenAt + 3;
  };
  const auto scenario =
      vorn::test::Scenario::Parse(R"({"base": "field-npc", "patch": "guide-toast", "servers": {}})", "guide-toast");
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_TRUE(talked) << "the shopkeeper's talk button never showed\n" << run.log;
  EXPECT_FALSE(shownBeforeTalk) << "no notice before the trigger is registered";
  EXPECT_EQ(shown, "Find the warden") << "the talk sets the waiting trigger going and shows its notice";
  EXPECT_TRUE(waiting) << "the warden's trigger waits with the notice up";
  ASSERT_TRUE(wardenTalked) << "the warden's talk button never showed\n" << run.log;
  EXPECT_TRUE(closedByWarden) << "the talk the notice asked for closes it";
  EXPECT_TRUE(doneAfterWarden) << "and ends the waiting trigger";
}

// A companion the server places as a monster beside the shopkeeper: a talking
// mate whose row names a talk, a trigger and an exit. The field screen lists
// it under its own name; its button opens the talk window on the mate's own
// greeting with its two functions offered (the trigger is not one of them)
// and registers the trigger its row names.
TEST(e2e_gadgets, ATalkingMateTheServerPlacesIsListedAndItsTalkOffersItsFunctions) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-mate-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int64_t kTrigger = 4003;
  std::string label, greeting, trace;
  size_t offered = 0;
  bool talked = false, beforeTalk = true, afterTalk = false;
  double until = -1, tappedAt = -1;
  std::vector<std::pair<float, float>> teamAt;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (until < 0) until = now + 20;
    VORN::ZoneWorld* zone = GadgetField(300);
    VORN::BasePawn* mate = zone ? zone->GetMatePawnFromTableIndex(590) : nullptr;
    trace = std::string(zone ? "field" : "no field") + (mate ? " mate" : "");
    if (!mate) return now > until;
    if (!talked) {
      VORN::UISlot_PawnListOption* option = HudInteractionButton(mate);
      if (!option || !option->BtnTalkActive()) return now > until;
      label = option->_txtTalkType ? option->_txtTalkType->text() : std::string();
      beforeTalk = VORN::TriggerSystemManager::datas().ContainsKey(kTrigger);
      if (!vorn::client::Tap(option->BtnTalkActive())) return now > until;
      talked = true;
      tappedAt = now;
      return false;
    }
    auto* box = VORN::UIManager::GetWindow<VORN::UIPanel_QuestTalkBox>();
    if (!box || !VORN::UIManager::HasOpenWindow<VORN::UIPanel_QuestTalkBox>()) return now > tappedAt + 5;
    greeting = box->_txtText ? box->_txtText->text() : std::string();
    offered = 0;
    if (VORN::UIEntry_TalkList* list = box->_talkList.Get(); list && list->gameObject()->activeInHierarchy())
      for (const auto& slot : list->_talkListOptions) offered += slot && slot->gameObject()->activeInHierarchy();
    afterTalk = VORN::TriggerSystemManager::datas().ContainsKey(kTrigger);
    // The talk's close-up: once its fades are over the team stands where the
    // view places it about the mate.
    if (now < tappedAt + 2) return false;
    teamAt.clear();
    for (int32_t slot = 0; slot < 3; ++slot)
      if (VORN::BasePawn* hero = zone->UserPawn(slot))
        teamAt.push_back({hero->transform()->position().x, hero->transform()->position().z});
    return true;
  };
  const auto scenario = vorn::test::Scenario::Parse(R"({"base": "field-npc", "patch": "field-mate", "servers": {"game": {
    "NtfyMapLoadComPlete": [{"pushes": [{"push": "NtfyAppearList", "message": {"AppearList": [{"ActorInfo": {
      "ActorBaseInfo": {"Type": "MONSTER", "ActorId": 401, "TableIdx": 590, "Hp": 300, "MaxHp": 300, "Level": 1,
                        "Pos": {"X": 1.5, "Y": 0, "Z": 1.5, "Direction": 180}}}}]}}]}]}}})",
                                                    "field-mate");
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_TRUE(talked) << "the mate's talk button never showed: " << trace << "\n" << run.log;
  EXPECT_EQ(label, "Wandering Sprite") << "the mate's button reads its monster name";
  EXPECT_FALSE(beforeTalk) << "the trigger waits for the talk";
  EXPECT_TRUE(afterTalk) << "the talk registers the mate's trigger function";
  EXPECT_EQ(greeting, "The sprite hums a greeting.") << "the talk window opens on the mate's own talk";
  EXPECT_EQ(offered, 2u) << "the talk and the exit are offered, the trigger is not";
  // The talk's view row: the leader, then the third and the second hero, at
  // its offsets from the mate (at 1.5, 1.5, facing back along z).
  const std::vector<std::pair<float, float>> placed{{0.5f, -0.5f}, {1.5f, 0.0f}, {-0.5f, -1.0f}};
  ASSERT_EQ(teamAt.size(), placed.size()) << run.log;
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_NEAR(teamAt[i].first, placed[i].first, 0.1f) << "hero " << i;
    EXPECT_NEAR(teamAt[i].second, placed[i].second, 0.1f) << "hero " << i;
  }
}

}  // namespace
