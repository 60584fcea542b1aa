// The own heroes against the game peer of the local server set, the client
// booted as its entry boots it: a stance change the server pushes reaches
// the leader through the zone world's routing and the pawn factory's pawns.
#include <unistd.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/Animator.h"
#include "engine/AnimatorController.h"
#include "engine/Camera.h"
#include "engine/Renderer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputScript.h"
#include "engine/math/Vector3.h"
#include "framework/WorldControl.h"
#include "pawns/core/BasePawn.h"
#include "pawns/core/CharacterPawn.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxEntry_Beam.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "pawns/model/EquipUnits.h"
#include "pawns/model/PawnMarks.h"
#include "pawns/model/PawnModel.h"
#include "presentation/sound/SoundManager.h"
#include "engine/camera/OrbitCamera.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "shell/CameraManager.h"
#include "shell/EventManager.h"
#include "state/DataManager.h"
#include "tables/gen/cStanceBasicTable.h"
#include "tests/e2e/RoadPlay.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

// The leading knight as the player would see it in a frame.
struct LeaderLook {
  int64_t stance = 0;
  std::string controller;
  float range = 0;
  bool markDrawn = false;
  std::string weapons;  // "name@bone" of each drawn weapon on the model
  bool operator==(const LeaderLook&) const = default;
};

// The weapons drawn on the model: active units below it with an active mesh.
std::string DrawnWeapons(VORN::PawnModel& model) {
  std::string drawn;
  for (VORN::WeaponEquipUnit* unit : model.gameObject()->GetComponentsInChildren<VORN::WeaponEquipUnit>(false)) {
    if (unit->gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false).empty()) continue;
    engine::Transform* bone = unit->transform()->parent();
    drawn += (drawn.empty() ? "" : " ") + unit->gameObject()->name() + "@" + (bone ? bone->gameObject()->name() : "");
  }
  return drawn;
}

VORN::PlayerPawn* FieldLeader() {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!zone || !dm || dm->curMapIndex() != 100 || Arvelin::WorldControl::isLoadingWorld) return nullptr;
  auto* leader = dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn());
  return leader && leader->Model() && leader->StanceBasicTableRecord() ? leader : nullptr;
}

// The answer to the map-load notice changes the leading
// knight from the sword (range 2) to the bow (range 8): the hero takes the
// bow's controller and range once the load completes, its record the new
// stance, and the sword in its right hand gives way to the bow in its left.
TEST(e2e_field, AStanceChangeThePeerPushesGivesTheLeaderTheNewControllerRangeAndWeapon) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-stance-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<LeaderLook> looks;
  auto look = [&looks] {
    VORN::PlayerPawn* leader = FieldLeader();
    if (!leader || leader->IsWaitForStanceChange()) return;
    const engine::RuntimeAnimatorController* c = leader->Model()->animator()->runtimeAnimatorController();
    engine::GameObject* mark = leader->ControlMark();
    LeaderLook now{leader->StanceBasicTableRecord()->STANCE_INDEX, c ? c->name() : std::string(),
                   leader->AttackRange(), mark && mark->GetComponent<engine::MeshRenderer>() != nullptr,
                   DrawnWeapons(*leader->Model())};
    if (looks.empty() || !(looks.back() == now)) looks.push_back(now);
  };
  double until = -1;
  vorn::e2e::Script script;
  script.each = [&](double) { look(); };
  script.then = [&](double now) {
    look();
    if (until < 0) until = now + 5.0;
    return (!looks.empty() && looks.back().stance == 20 && !looks.back().weapons.empty()) || now > until;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-stance"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_FALSE(looks.empty()) << "the leader never stood with a controller";
  ASSERT_NE(run.peers.find("NtfyChangeStance sNetRecv_NtfyChangeStance { ActorId: 1, StanceIdx: 20 }"), std::string::npos) << "the peer never pushed the change\n"
                                                                                 << run.peers;
  std::string trace;
  for (const LeaderLook& l : looks)
    trace += " [" + std::to_string(l.stance) + " " + l.controller + " " + std::to_string(l.range) + " " + l.weapons + "]";
  EXPECT_EQ(looks.front().stance, 10) << trace;
  EXPECT_EQ(looks.front().range, 2.0f) << trace;
  EXPECT_EQ(looks.front().controller, "Knight_01_L1_Sword_OverrideController") << trace;
  EXPECT_EQ(looks.back().stance, 20) << trace;
  EXPECT_EQ(looks.back().controller, "Knight_01_L1_Bow_OverrideController") << trace;
  EXPECT_EQ(looks.back().range, 8.0f) << trace;
  const bool swordDrawn = std::any_of(looks.begin(), looks.end(), [](const LeaderLook& l) {
    return l.stance == 10 && l.weapons == "Weapon_Sword@WPN_R_Hand";
  });
  EXPECT_TRUE(swordDrawn) << "the sword stance draws the sword in the right hand:" << trace;
  EXPECT_EQ(looks.back().weapons, "Weapon_Bow@WPN_L_Hand") << trace;
  EXPECT_TRUE(looks.back().markDrawn) << "the hero template draws the own control mark";
}

// The server tells of the leading knight's HP at 0, then back at 800, as a
// resurrection does: the knight falls and leaves its slot, the pawn made for
// the revival plays the revive motion, and the world camera, turned aside by
// the player meanwhile, looks at it again from behind at middle height.
TEST(e2e_field, ARevivedLeaderRisesWithItsRevivalAndTheCameraLooksFromBehind) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-revive-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  bool sawDead = false, sawEmptySlot = false, revived = false;
  float heightBefore = -1, heightAfter = -1, yawAfter = 0, leaderYaw = 0;
  double until = -1;
  const auto orbit = []() -> engine::OrbitCamera* {
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    VORN::CameraRigController* rig = cam ? cam->GetRigController() : nullptr;
    return rig ? rig->CurFreeLockCamera() : nullptr;
  };
  double draggedAt = -1;
  const auto watch = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    if (!zone || revived) return;
    auto* leader = dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn());
    if (leader && leader->CurState() == VORN::ePawnState::STATE_DEAD) sawDead = true;
    if (!sawDead) return;
    if (!leader) sawEmptySlot = true;
    // The player drags a finger up the field while the knight lies dead.
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    if (engine::Camera* camera = cam ? cam->Camera() : nullptr; camera && leader && draggedAt < 0) {
      const engine::Vector3 at = camera->WorldToScreenPoint(leader->transform()->position());
      const engine::Vector2 finger(at.x, at.y);
      engine::input::InputScript drag;
      drag.TouchBegin(0, finger);
      for (int step = 1; step <= 10; ++step) drag.Wait(0.02).TouchMove(0, finger + engine::Vector2(0.0f, 4.0f * step));
      drag.Wait(0.02).TouchEnd(0, finger + engine::Vector2(0.0f, 40.0f));
      draggedAt = now;
    }
    if (draggedAt >= 0 && heightBefore < 0 && now > draggedAt + 0.5)
      if (engine::OrbitCamera* o = orbit()) heightBefore = o->yAxis().value;
    if (sawEmptySlot && leader && leader->IsPlayingReviveAnimation()) {
      revived = true;
      leaderYaw = leader->transform()->eulerAngles().y;
      if (engine::OrbitCamera* o = orbit()) {
        heightAfter = o->yAxis().value;
        yawAfter = o->xAxis().value;
      }
    }
  };
  // A revived leader counts as living from its revival on, not only once
  // something else sets its state.
  double revivedAt = -1;
  bool deadAfter = false;
  vorn::e2e::Script script;
  script.each = [&](double now) { watch(now); };
  script.then = [&](double now) {
    watch(now);
    if (until < 0) until = now + 15.0;
    if (!revived) return now > until;
    if (revivedAt < 0) revivedAt = now;
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    if (!leader || leader->IsDead()) deadAfter = true;
    return now > revivedAt + 2.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-revive"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_TRUE(sawDead) << "the knight never fell\n" << run.peers;
  EXPECT_TRUE(sawEmptySlot) << "the fallen knight leaves its slot";
  ASSERT_TRUE(revived) << "no revive motion on the knight's new pawn\n" << run.log;
  ASSERT_GE(heightAfter, 0.0f) << "the field camera has an orbit to turn";
  ASSERT_GE(heightBefore, 0.0f) << "the knight revived before the player's drag had turned the camera";
  EXPECT_NE(heightBefore, 0.5f) << "the player's drag moved the camera away first";
  EXPECT_NEAR(heightAfter, 0.5f, 1e-3f) << "middle height";
  EXPECT_NEAR(std::remainder(yawAfter - leaderYaw, 360.0f), 0.0f, 0.5f) << "from behind the knight";
  EXPECT_FALSE(deadAfter) << "the revived knight counts as dead";
}

}  // namespace

// The slime's bite, pushed in the answer to the leader's first step, takes
// the leading knight's last HP: the knight falls into its death motion and
// the player hears its death shout.
TEST(e2e_field, ALeaderSlainByTheServersHitFallsWithItsDeathShout) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-slain-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::string fell, shout;
  double steppedAt = -1;
  const auto listen = [&] {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    auto* leader = zone ? dynamic_cast<VORN::PlayerPawn*>(zone->GetLeaderPawn()) : nullptr;
    if (leader && leader->Model() && leader->GetCurrAnimationName().rfind("Die_", 0) == 0) fell = leader->GetCurrAnimationName();
    if (!shout.empty()) return;
    // A sounding source whose latest clip is the knight's death shout.
    for (engine::AudioSource* source : VORN::SoundManager::PooledSources()) {
      if (!source || !source->isPlaying()) continue;
      const std::vector<std::string> played = source->playLog();
      if (!played.empty() && played.back().rfind("VOICE_PC_KNIGHT_Death_Shout_", 0) == 0) shout = played.back();
    }
  };
  vorn::e2e::Script script;
  script.each = [&](double) { listen(); };
  script.then = [&](double now) {
    listen();
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    if (steppedAt >= 0) return now > steppedAt + 4.0;
    if (!zone || !zone->GetLeaderPawn() || !zone->FindPawnBase(301) || Arvelin::WorldControl::isLoadingWorld) return false;
    engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
    steppedAt = now;
    return false;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-leader-slain"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_GE(steppedAt, 0) << "the leader never stood on the field";
  EXPECT_EQ(fell, "Die_01_01") << "the slain knight plays no death motion";
  EXPECT_NE(shout, "") << "no death shout heard\n" << run.log;
}

// An object the server places as a monster (a powder barrel) stands in the
// field as a pawn of its own kind: the leader's blow brings up its health
// plate, and struck to nothing it plays its fall and its dead effect.
TEST(e2e_field, AnObjectTheServerPlacesShowsItsPlateWhenStruckAndFallsWithItsDeadEffect) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-object-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kBarrel = 360;
  bool stood = false, plate = false, deadFx = false;
  std::string fell;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    if (!zone) return;
    if (auto* barrel = dynamic_cast<VORN::MonsterObjectPawn*>(zone->FindPawnBase(kBarrel))) {
      stood = true;
      if (barrel->Model() && barrel->GetCurrAnimationName().rfind("Die_", 0) == 0) fell = barrel->GetCurrAnimationName();
    }
    VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
    VORN::UIEntry_FloatingCharacterInfo* info = floating ? floating->CharacterInfo(kBarrel) : nullptr;
    plate = plate || (info && info->gameObject()->activeInHierarchy());
    for (VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>(false))
      deadFx = deadFx || fx->gameObject()->name().starts_with("FX_Dead_Barrel");
  };
  script.then = [&](double now) { return (deadFx && plate) || now > 150; };
  // The first ping's answer brings the barrel beside the team; the next the
  // leader's blow at it and its end.
  const auto scenario = vorn::test::Scenario::Parse(R"({"base": "field-team", "patch": "field-object", "servers": {"game": {
    "Ping": [
      {"reply": {}, "pushes": [{"push": "NtfyAppearList", "message": {"AppearList": [{"ActorInfo": {"ActorBaseInfo": {
         "Type": "MONSTER", "ActorId": 360, "TableIdx": 595, "Hp": 300, "MaxHp": 300, "Level": 1,
         "Pos": {"X": 2, "Y": 0, "Z": 2, "Direction": 0}}}}]}}]},
      {"reply": {}, "pushes": [
        {"push": "NtfyCastSkill", "message": {"Info": {"CastActorId": 1, "UseSkill": {"Idx": 7001, "Level": 1}, "ComboNo": 1,
          "ComboUseCnt": 1, "MotionNo": 1, "CurrHp": 800,
          "TargetActerList": [{"ActorId": 360, "Hp": 100, "MaxHp": 300, "Damage": 200, "ChangeHp": 200}]}}},
        {"push": "NtfyUpdateHp", "message": {"Info": {"ActorId": 360, "Hp": 0, "MaxHp": 300}}}]},
      {"reply": {}}]}}})",
                                                    "field-object");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_TRUE(stood) << "the barrel never stood in the field\n" << run.log;
  EXPECT_TRUE(plate) << "the blow brings up the barrel's plate";
  EXPECT_EQ(fell, "Die_01_01") << "struck to nothing, the barrel falls";
  EXPECT_TRUE(deadFx) << "and its dead effect plays";
}

// A linking buff the server lays on two heroes of the team joins them with
// its beams, one each way between their hit points; when one hero's buff
// ends the other, alone in the link, shows no beam, nor when its own ends.
// The link's content is a stretched beam or a line drawn between the two.
TEST(e2e_field, ALinkingBuffOnTwoHeroesJoinsThemWithBeamsUntilOnesBuffEnds) {
  struct Case {
    const char* patch;
    bool line;  // drawn as a line from its hero's hit point to the other's
    int32_t knightBuff, rangerBuff;
  };
  // A line shows while its hero holds the buff the group's last rebuild
  // named, so its heroes hold the link under one buff id.
  for (const Case c : {Case{"field-link", false, 61, 62}, Case{"field-link-line", true, 61, 61}}) {
    SCOPED_TRACE(c.patch);
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-link-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    using Beam = std::pair<int32_t, int32_t>;  // from the entry's pawn to the pawn whose hit point it reaches
    std::vector<Beam> joined, afterEnd, afterAll;
    bool ended = false, allEnded = false, drawnEnds = true;
    const auto beams = [&](VORN::ZoneWorld& zone) {
      std::vector<Beam> seen;
      for (VORN::FxEntry_Link* link : engine::Object::FindObjectsOfType<VORN::FxEntry_Link>(false)) {
        if (!link->gameObject()->activeInHierarchy()) continue;
        EXPECT_EQ(dynamic_cast<VORN::FxEntry_Link_Line*>(link) != nullptr, c.line);
        int32_t to = 0;
        for (const int32_t id : {1, 2, 3})
          if (VORN::CharacterPawn* hero = zone.FindPawn(id); hero && hero->HitTarget() == link->SubTarget()) to = id;
        VORN::CharacterPawn* from = zone.FindPawn(link->PawnId());
        if (c.line && to != 0 && from && from->HitTarget()) {
          const auto* line = link->GetComponent<engine::LineRenderer>();
          drawnEnds = drawnEnds && line && line->positionCount() == 2 &&
                      engine::Vector3::Distance(line->GetPosition(0), from->HitTarget()->position()) < 0.01f &&
                      engine::Vector3::Distance(line->GetPosition(1), link->SubTarget()->position()) < 0.01f;
        }
        seen.emplace_back(link->PawnId(), to);
      }
      std::sort(seen.begin(), seen.end());
      return seen;
    };
    vorn::e2e::Script script;
    script.then = [&](double now) {
      VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
      VORN::DataManager* dm = VORN::DataManager::inst();
      if (!zone || !dm) return now > 150;
      const auto second = dm->GetPawnData(2);
      if (joined.size() < 2) {
        joined = beams(*zone);
        return now > 150;
      }
      ended = ended || (second && second->BuffDataDic().Find(c.rangerBuff) == nullptr);
      if (!ended) return now > 150;
      afterEnd = beams(*zone);
      const auto first = dm->GetPawnData(1);
      allEnded = first && first->BuffDataDic().Find(c.knightBuff) == nullptr;
      if (!allEnded) return now > 150;
      afterAll = beams(*zone);
      return now > 150 || afterAll.empty();
    };
    const auto link = [](int32_t target, int32_t buff) {
      return nlohmann::json{{"push", "NtfyAddBuff"},
                            {"message",
                             {{"CastActorId", 3},
                              {"TargetActorId", target},
                              {"BuffList",
                               {{{"SkillBaseInfo", {{"Idx", 7910}, {"Level", 1}}},
                                 {"CasterActorId", 3},
                                 {"BuffId", buff},
                                 {"AbliltyIdx", 5910},
                                 {"Value", 10},
                                 {"LinkBuffGroupId", 7},
                                 {"RemainTime", 600000}}}}}}};
    };
    // The first ping's answer links the knight and the ranger; the next ends
    // the ranger's part, the one after the knight's.
    nlohmann::json doc = {{"base", "field-team"}, {"patch", c.patch}};
    doc["servers"]["game"]["Ping"] = {
        {{"reply", nlohmann::json::object()}, {"pushes", {link(1, c.knightBuff), link(2, c.rangerBuff)}}},
        {{"reply", nlohmann::json::object()},
         {"pushes", {{{"push", "NtfyUpdateBuff"}, {"message", {{"Info", {{"ActorId", 2}, {"DelBuffList", {c.rangerBuff}}}}}}}}}},
        {{"reply", nlohmann::json::object()},
         {"pushes", {{{"push", "NtfyUpdateBuff"}, {"message", {{"Info", {{"ActorId", 1}, {"DelBuffList", {c.knightBuff}}}}}}}}}},
        {{"reply", nlohmann::json::object()}}};
    const auto scenario = vorn::test::Scenario::Parse(doc.dump(), c.patch);
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
    EXPECT_EQ(joined, (std::vector<Beam>{{1, 2}, {2, 1}})) << "a beam each way between the linked heroes";
    EXPECT_TRUE(drawnEnds) << "a line drawn elsewhere than between its two heroes";
    EXPECT_TRUE(ended) << "the ranger's buff never ended\n" << run.log;
    EXPECT_TRUE(afterEnd.empty()) << ::testing::PrintToString(afterEnd);
    EXPECT_TRUE(allEnded) << "the knight's buff never ended";
    EXPECT_TRUE(afterAll.empty()) << ::testing::PrintToString(afterAll);
  }
}

// The leading knight blinks on the field: its template's curves close the
// eyelid shape of its face mesh, whichever level of detail it shows, and
// open it again.
TEST(e2e_field, TheLeadingKnightBlinksByItsTemplatesCurves) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-blink-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  float closed = 0.0f, openAfter = -1.0f;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::PlayerPawn* leader = FieldLeader();
    engine::SkinnedMeshRenderer* face = leader ? leader->Model()->blinkSkinnedMeshRenderer() : nullptr;
    if (!face || !face->sharedMesh()) return;
    const float weight = face->GetBlendShapeWeight(0);
    if (weight > closed) closed = weight;
    if (closed > 50.0f && weight < 1.0f) openAfter = weight;
  };
  script.then = [&](double now) { return openAfter >= 0.0f || now > 60; };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  EXPECT_GT(closed, 50.0f) << "the eyelids never closed";
  EXPECT_GE(openAfter, 0.0f) << "and never opened again";
}

// F2 on the field, or a tap on the second skill bar's portrait, asks the
// game server to make the second hero (the ranger) the leader; on its yes
// the field follows the ranger, the player hears the ranger's leader line
// and the leader mark moves to the ranger's bar. A refusal leaves the knight
// leading, silent, his bar marked.
TEST(e2e_field, TheSecondHerosHotKeyMakesItTheLeaderOnTheServersYesWithItsLine) {
  struct Case {
    const char* result;
    bool byPortrait;
    int32_t leader;  // pawn the field follows afterwards
    bool speaks;
  };
  for (const Case c : {Case{"SUCCESS", false, 2, true}, Case{"FAIL", false, 1, false}, Case{"SUCCESS", true, 2, true},
                       Case{"FAIL", true, 1, false}}) {
    SCOPED_TRACE(std::string(c.result) + (c.byPortrait ? " by the portrait" : " by F2"));
    const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-leader-key-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::string line;
    int32_t leaderAfter = 0;
    double pressedAt = -1;
    std::vector<bool> marks;  // the leader mark of each team place's bar
    const auto bars = []() -> const std::vector<engine::Ref<VORN::UIEntry_ControlSkill>>* {
      auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      auto* group = main ? main->_controlGroupUI.Get() : nullptr;
      return group && group->Skills().size() >= 2 ? &group->Skills() : nullptr;
    };
    const auto listen = [&] {
      if (!line.empty()) return;
      for (engine::AudioSource* source : VORN::SoundManager::PooledSources()) {
        if (!source || !source->isPlaying()) continue;
        for (const std::string& clip : source->playLog())
          if (clip.find("_Leader_") != std::string::npos) line = clip;
      }
    };
    vorn::e2e::Script script;
    script.each = [&](double) { listen(); };
    script.then = [&](double now) {
      listen();
      VORN::PlayerPawn* leader = FieldLeader();
      if (pressedAt < 0) {
        if (!leader || !VORN::WorldManager::curZoneWorld()->FindPawnBase(2)) return now > 60;
        if (c.byPortrait) {
          const auto* skills = bars();
          VORN::UIEntry_ControlSkill* second = skills ? (*skills)[1].Get() : nullptr;
          if (!second || second->PawnId() != 2 || !vorn::client::Tap(second->_btnLeaderChange.Get())) return now > 60;
        } else {
          engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::F2, 0.1);
        }
        pressedAt = now;
        return false;
      }
      if (leader) leaderAfter = leader->GetPawnID();
      marks.clear();
      if (const auto* skills = bars())
        for (const auto& bar : *skills) marks.push_back(bar && bar->IsLeader());
      return now > pressedAt + 3.0;
    };
    const auto scenario = vorn::test::Scenario::Parse(
        std::string(R"({"base": "field-team", "servers": {"game": {"ChangeLeader": [{"reply": {"Result": ")") + c.result +
            R"(", "CharUid": 7000002}}]}}})",
        "field-leader-key");
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
    ASSERT_GE(pressedAt, 0) << "the team never stood on the field";
    std::vector<std::string> asked;
    for (const auto& e : run.peerEntries)
      if (e.server == "game" && e.request == "ChangeLeader") asked.push_back(e.fields);
    ASSERT_EQ(asked.size(), 1u) << ::testing::PrintToString(asked) << "\n" << run.peers;
    EXPECT_NE(asked[0].find("CharUid: 7000002"), std::string::npos) << asked[0];
    EXPECT_EQ(leaderAfter, c.leader);
    EXPECT_EQ(line, c.speaks ? "VOICE_PC_RANGER_Leader_01" : "") << run.log;
    ASSERT_GE(marks.size(), 2u);
    EXPECT_EQ(marks[0], c.leader == 1) << "the knight's bar";
    EXPECT_EQ(marks[1], c.leader == 2) << "the ranger's bar";
  }
}

// The party's heroes follow the world camera they were given: the pad's
// right walks the leader along that camera's right on the ground.
TEST(e2e_field, ThePadWalksTheLeaderAlongTheFollowCameraThePartyGaveIt) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-pad-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  bool hadCamera = false;
  engine::Vector3 start, end, right;
  double pushedAt = -1, until = -1;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (until < 0) until = now + 10.0;
    VORN::PlayerPawn* leader = FieldLeader();
    VORN::EventManager* bus = VORN::EventManager::inst();
    if (!leader || !bus) return now > until;
    if (pushedAt < 0) {
      VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
      hadCamera = cam && leader->PawnCam() == cam;
      if (cam) right = cam->transform()->right();
      right.y = 0;
      start = leader->transform()->position();
      bus->OnInputCharacterMove({1.0f, 0.0f});
      pushedAt = now;
      return false;
    }
    end = leader->transform()->position();
    if (now - pushedAt < 1.0) return false;
    bus->OnInputCharacterMove({0.0f, 0.0f});
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-stance"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_GE(pushedAt, 0) << "the leader never stood on the field";
  EXPECT_TRUE(hadCamera) << "each own hero is given the world camera";
  engine::Vector3 walked = end - start;
  walked.y = 0;
  ASSERT_GT(walked.magnitude(), 0.5f) << "the pad moved the leader";
  EXPECT_GT(engine::Vector3::Dot(walked.normalized(), right.normalized()), 0.95f) << "along the camera's right";
}

// The party the player joined is led by another family's knight: the
// leader's announced attacks put the leader's target marker over A, then
// move it to B, and B's death takes it down. The party, the leader's pawn id
// and the attacks all come from the game peer.
TEST(e2e_field, ThePartyLeadersTargetMarkerFollowsHisAnnouncedAttacks) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-party-target-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kA = 401, kB = 402;
  std::vector<std::string> shown;  // the marked pawns of a frame ("401", "402", ""), each change once
  bool underEtc = true;
  bool bDownOnItsBody = false;  // B's marker went when B died, before B left the field
  size_t marksMade = 0;
  auto look = [&] {
    VORN::ZoneWorld* zone = vorn::e2e::SettledField(100);
    if (!zone) return;
    std::string now;
    size_t made = 0;
    for (int32_t id : {kA, kB}) {
      VORN::CharacterPawn* pawn = zone->FindPawn(id);
      if (!pawn) continue;
      engine::Transform* etc = pawn->Find("ETC");
      const auto marks = etc ? etc->gameObject()->GetComponentsInChildren<VORN::PawnPartyLeaderTarget>(true)
                             : std::vector<VORN::PawnPartyLeaderTarget*>{};
      made += marks.size();
      VORN::PawnPartyLeaderTarget* mark = pawn->PartyLeaderTargetMark();
      if (!mark) continue;
      underEtc = underEtc && marks.size() == 1 && marks.front() == mark;
      if (mark->gameObject()->activeInHierarchy() && mark->IsShow()) now += (now.empty() ? "" : " ") + std::to_string(id);
    }
    marksMade = std::max(marksMade, made);
    if (shown.empty() || shown.back() != now) {
      VORN::CharacterPawn* b = zone->FindPawn(kB);
      if (!shown.empty() && shown.back() == "402") bDownOnItsBody = b && b->IsDead();
      shown.push_back(now);
    }
  };
  double until = -1;
  vorn::e2e::Script script;
  script.each = [&](double) { look(); };
  script.then = [&](double now) {
    look();
    if (until < 0) until = now + 12.0;
    const bool bMarked = std::find(shown.begin(), shown.end(), "402") != shown.end();
    return (bMarked && shown.back().empty()) || now > until;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-party-target"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  const std::vector<std::string> game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_EQ(std::count(game.begin(), game.end(), "PartyChangeHunt"), 1)
      << "the leader's first attack asks for his pawn once: " << ::testing::PrintToString(game);
  // A marker loads on a later frame: between two targets none may show.
  std::vector<std::string> marked;
  for (const std::string& s : shown)
    if (!s.empty()) marked.push_back(s);
  EXPECT_EQ(marked, (std::vector<std::string>{"401", "402"})) << ::testing::PrintToString(shown);
  EXPECT_EQ(shown.back(), "") << ::testing::PrintToString(shown);
  EXPECT_TRUE(bDownOnItsBody) << "B's death takes its marker down while its body still lies there";
  EXPECT_TRUE(underEtc) << "one marker per pawn, under its ETC";
  EXPECT_EQ(marksMade, 2u) << "A's marker is kept and shown again, never made twice";
}

// In that party the player asks, by the field screen's button, to hunt
// around the party leader: the game server takes the hunt mode, the button
// shows its mark and the auto battle is on. Pressed again, it leaves the
// mode on its own: the mark goes and the auto battle stops.
TEST(e2e_field, HuntingAroundThePartyLeaderIsAskedByItsButtonAndItsMarkShows) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-party-hunt-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  const auto group = []() -> VORN::UIEntry_ControlGroup* {
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    return main ? main->_controlGroupUI.Get() : nullptr;
  };
  double tappedAt = -1, againAt = -1;
  bool marked = false, markedBefore = true, hunting = false, markedAfter = true, huntingAfter = true;
  std::string trace;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = vorn::e2e::SettledField(100);
    VORN::UIEntry_ControlGroup* control = group();
    if (!zone || !control) return false;
    trace = "panel " + std::to_string(control->_partyAutoHuntingPanel && control->_partyAutoHuntingPanel->activeInHierarchy());
    if (tappedAt < 0) {
      // The party and its leader's pawn come a moment after the map load.
      if (!zone->FindPawn(201) || !vorn::client::Live(control->_btnPartyLeaderAreaHunting.Get())) return now > 60;
      markedBefore = control->_partyLeaderAreaHunt && control->_partyLeaderAreaHunt->activeInHierarchy();
      if (vorn::client::Tap(control->_btnPartyLeaderAreaHunting.Get())) tappedAt = now;
      return false;
    }
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (againAt >= 0) {
      markedAfter = control->_partyLeaderAreaHunt && control->_partyLeaderAreaHunt->activeInHierarchy();
      huntingAfter = dm && dm->UserAutoHunting().Value();
      return now > againAt + 1.0;
    }
    marked = marked || (control->_partyLeaderAreaHunt && control->_partyLeaderAreaHunt->activeInHierarchy());
    hunting = hunting || (dm && dm->UserAutoHunting().Value());
    // A second press a moment later, while the mode holds, leaves it.
    if (marked && hunting && now > tappedAt + 1.0 && vorn::client::Tap(control->_btnPartyLeaderAreaHunting.Get()))
      againAt = now;
    return now > tappedAt + 20;
  };
  // The follow buttons show for a member once the party's leader is named
  // (the join alone leaves them put away): the game server names him again
  // with its first ping's answer.
  const auto scenario = vorn::test::Scenario::Parse(R"({"base": "field-party-target", "patch": "party-hunt", "servers": {"game": {
    "Ping": [{"reply": {}, "pushes": [{"push": "NtfyPartyChangeLeader", "message": {"LeaderUserUid": 9001}}]},
             {"reply": {}}],
    "PartyChangeHunt": [{"reply": {"Result": "SUCCESS", "LeaderId": 201}}]}}})", "field-party-hunt");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_GE(tappedAt, 0) << "the party's hunt buttons never showed: " << trace << "\n" << run.log;
  std::vector<std::string> asked;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "PartyChangeHunt") asked.push_back(e.fields);
  EXPECT_NE(std::find_if(asked.begin(), asked.end(),
                         [](const std::string& f) { return f.find("HuntType: LEADER_AROUND") != std::string::npos; }),
            asked.end())
      << ::testing::PrintToString(asked);
  EXPECT_FALSE(markedBefore);
  EXPECT_TRUE(marked) << "the button shows the mode's mark";
  EXPECT_TRUE(hunting) << "the mode turns the auto battle on";
  ASSERT_GE(againAt, 0) << "the button could not be pressed again";
  EXPECT_FALSE(markedAfter) << "a second press puts the mark away";
  EXPECT_FALSE(huntingAfter) << "and stops the auto battle";
  EXPECT_EQ(std::count_if(asked.begin(), asked.end(),
                          [](const std::string& f) { return f.find("HuntType: LEADER_AROUND") != std::string::npos; }),
            1)
      << "leaving the mode asks the server for none: " << ::testing::PrintToString(asked);
}

// Hunting around the party leader, the leader's knight leaves the player's
// sight and comes back: the mode waits while he is away and, once he is in
// sight again, the game server is asked for it once more.
TEST(e2e_field, HuntingAroundThePartyLeaderIsAskedAgainWhenTheLeaderComesBackIntoSight) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-party-away-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  // From the map load: the follow buttons show after the first ping, about 30 s in.
  constexpr double kGoneAfter = 45.0, kBackAfter = 50.0;
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-party-target.json");
  nlohmann::json field = nlohmann::json::parse(in)["field"];
  const nlohmann::json knight = field["game"]["inject"][1]["message"]["AppearList"][0];
  ASSERT_EQ(knight["ActorInfo"]["ActorBaseInfo"]["ActorId"], 201);
  field["game"]["inject"].push_back(
      {{"on", "load"}, {"after", kGoneAfter}, {"push", "NtfyDisappear"}, {"message", {{"ActorId", 201}}}});
  field["game"]["inject"].push_back({{"on", "load"},
                                     {"after", kBackAfter},
                                     {"push", "NtfyAppearList"},
                                     {"message", {{"AppearList", nlohmann::json::array({knight})}}}});
  nlohmann::json doc = nlohmann::json::parse(R"({"base": "field-party-target", "patch": "party-hunt", "servers": {"game": {
    "Ping": [{"reply": {}, "pushes": [{"push": "NtfyPartyChangeLeader", "message": {"LeaderUserUid": 9001}}]},
             {"reply": {}}],
    "PartyChangeHunt": [{"reply": {"Result": "SUCCESS", "LeaderId": 201}},
                        {"reply": {"Result": "SUCCESS", "LeaderId": 201}}]}}})");
  doc["field"] = field;
  double tappedAt = -1, loadedAt = -1, goneSeenAt = -1, backSeenAt = -1;
  bool hunting = false;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = vorn::e2e::SettledField(100);
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_ControlGroup* control = main ? main->_controlGroupUI.Get() : nullptr;
    if (!zone || !control) return false;
    if (loadedAt < 0) loadedAt = now;
    if (tappedAt < 0) {
      if (!zone->FindPawn(201) || !vorn::client::Live(control->_btnPartyLeaderAreaHunting.Get())) return now > 60;
      if (vorn::client::Tap(control->_btnPartyLeaderAreaHunting.Get())) tappedAt = now;
      return false;
    }
    VORN::DataManager* dm = VORN::DataManager::inst();
    hunting = hunting || (dm && dm->UserAutoHunting().Value());
    const bool inSight = zone->FindPawn(201) != nullptr;
    if (!inSight && goneSeenAt < 0) goneSeenAt = now;
    if (inSight && goneSeenAt >= 0 && backSeenAt < 0) backSeenAt = now;
    return (backSeenAt >= 0 && now > backSeenAt + 3.0) || now > loadedAt + kBackAfter + 20;
  };
  const auto scenario = vorn::test::Scenario::Parse(doc.dump(), "field-party-away");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_GE(tappedAt, 0) << run.log;
  EXPECT_TRUE(hunting);
  ASSERT_GE(goneSeenAt, 0) << "the knight never left the player's sight" << run.peers;
  ASSERT_GE(backSeenAt, 0) << "the knight never came back into sight";
  std::vector<double> asked;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "PartyChangeHunt" && e.fields.find("HuntType: LEADER_AROUND") != std::string::npos)
      asked.push_back(e.time);
  ASSERT_EQ(asked.size(), 2u) << run.peers;
  EXPECT_LT(asked[0], goneSeenAt) << "the first ask is the button's";
  EXPECT_GE(asked[1], backSeenAt - 1.0 / 30) << "asked again only once he is back";
}

// In that party on a field where players may fight, the player follows the
// leader's targets; the leader turns on another family's lawful knight, so
// the player is asked, with the knight's name, whether to turn outlaw
// against him, and the OK asks the game server for the outlaw's wait
// against that knight.
TEST(e2e_field, FollowingTheLeadersTargetOntoALawfulPlayerAsksFirstToTurnOutlaw) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-party-pk-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kLawful = 301;
  const auto group = []() -> VORN::UIEntry_ControlGroup* {
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    return main ? main->_controlGroupUI.Get() : nullptr;
  };
  double tappedAt = -1, askedAt = -1;
  std::string question;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = vorn::e2e::SettledField(100);
    VORN::UIEntry_ControlGroup* control = group();
    if (!zone || !control) return false;
    if (tappedAt < 0) {
      if (!zone->FindPawn(201) || !vorn::client::Live(control->_btnPartyLeaderTargetHunting.Get())) return now > 60;
      if (vorn::client::Tap(control->_btnPartyLeaderTargetHunting.Get())) tappedAt = now;
      return false;
    }
    auto* dialog =
        VORN::UIManager::HasOpenWindow<VORN::UIPopup_Common>() ? VORN::UIManager::GetWindow<VORN::UIPopup_Common>() : nullptr;
    if (askedAt < 0) {
      if (dialog && dialog->_txtContents) {
        question = dialog->_txtContents->text();
        askedAt = now;
      }
      return now > tappedAt + 20;
    }
    if (dialog && now > askedAt + 0.5) vorn::client::Tap(dialog->BtnConfirm());
    VORN::DataManager* dm = VORN::DataManager::inst();
    return (dm && dm->BaronData().CurBaronState() == VORN::eNetBaronStateType::WAIT) || now > askedAt + 10;
  };
  // The leader is named with the first ping's answer, which shows the follow
  // buttons; the hunt mode's answer brings the lawful knight and the
  // leader's attack on him.
  const auto scenario = vorn::test::Scenario::Parse(R"({"base": "field-party-target", "patch": "party-pk", "servers": {"game": {
    "Ping": [{"reply": {}, "pushes": [{"push": "NtfyPartyChangeLeader", "message": {"LeaderUserUid": 9001}}]},
             {"reply": {}}],
    "PartyChangeHunt": [{"reply": {"Result": "SUCCESS", "LeaderId": 201}, "pushes": [
      {"push": "NtfyAppearList", "message": {"AppearList": [{"ActorInfo": {
        "ActorBaseInfo": {"Type": 1, "ActorId": 301, "TableIdx": 1001, "Hp": 800, "MaxHp": 800, "Level": 9,
                          "Pos": {"X": 1, "Y": 0, "Z": 4, "Direction": 0}},
        "ActorItemInfo": {"CostumeClothesIdx": 11001},
        "FamilyInfo": {"Uid": 9100, "Name": "Oriel"}}}]}},
      {"push": "NtfyCastingSkill", "message": {"CastingSkillInfo": {"CastActorId": 201, "TableIdx": 1001, "SkillIdx": 7001,
        "SkillLevel": 1, "StartPos": {"X": 0, "Y": 0, "Z": 3, "Direction": 0}, "EndPos": {"X": 0, "Y": 0, "Z": 3, "Direction": 0},
        "ComboNo": 1, "ComboUseCnt": 1, "MotionNo": 1, "TargetActorId": 301}}}]}],
    "ChangeBaronStateWait": [{"reply": {"Result": "SUCCESS", "BaronStateType": "WAIT", "RemainingTick": 30000}}]}}})",
                                                    "field-party-pk");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_GE(tappedAt, 0) << "the party's hunt buttons never showed\n" << run.log;
  ASSERT_GE(askedAt, 0) << "no question before the outlaw's turn\n" << run.peers << run.log;
  // The knight's family, level and hero, as the question names him.
  EXPECT_EQ(question.rfind("Turn outlaw to fight Oriel(Lv.9 ", 0), 0u) << question;
  std::vector<std::string> hunts, waits;
  for (const auto& e : run.peerEntries) {
    if (e.server == "game" && e.request == "PartyChangeHunt") hunts.push_back(e.fields);
    if (e.server == "game" && e.request == "ChangeBaronStateWait") waits.push_back(e.fields + " -> " + e.outcome);
  }
  EXPECT_NE(std::find_if(hunts.begin(), hunts.end(),
                         [](const std::string& f) { return f.find("HuntType: LEADER_TARGET") != std::string::npos; }),
            hunts.end())
      << ::testing::PrintToString(hunts);
  ASSERT_EQ(waits.size(), 1u) << ::testing::PrintToString(waits) << run.peers;
  EXPECT_NE(waits[0].find("ActorId: " + std::to_string(kLawful)), std::string::npos) << waits[0];
  EXPECT_NE(waits[0].find("SUCCESS"), std::string::npos) << waits[0];
}

// Another family's knight in sight, then the server's word of his looks:
// new clothes dress a new pawn of him; his gear with only the weapon's
// refine changed keeps the pawn; his gear with other clothes dresses
// another. Each pawn wears the clothes the server named. The cape he comes
// in with hangs, glowing, on his back bone; his costume mace at +9 burns
// with its refine flame at its refine point, its own glow put out, and the
// flame goes when the server tells of the mace at +4.
TEST(e2e_field, AnotherPlayersLooksFollowTheServersCostumeAndGearNotices) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-other-looks-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kKnight = 201;
  // Each change of the knight's pawn in sight: the clothes it wears, or 0 while none is.
  std::vector<std::pair<int64_t, double>> worn;
  bool capeOnBack = false, capeGlows = false;
  // Whether the mace burns with its refine flame, each change with its time.
  std::vector<std::pair<bool, double>> flame;
  bool flameAtItsPoint = false, glowOutWhileBurning = true;
  auto look = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::CharacterPawn* pawn = zone ? zone->FindPawn(kKnight) : nullptr;
    const int64_t clothes = pawn && pawn->PawnData() && pawn->Model() ? pawn->PawnData()->ClothesCostumeIndex() : 0;
    if (worn.empty() ? clothes != 0 : worn.back().first != clothes) worn.push_back({clothes, now});
    const std::vector<VORN::WeaponEquipUnit*> weapons =
        clothes != 0 ? pawn->Model()->Weapons() : std::vector<VORN::WeaponEquipUnit*>{};
    if (!weapons.empty() && weapons[0]) {
      const engine::GameObject* refine = weapons[0]->EffectRefine();
      const bool burning = refine && refine->activeInHierarchy();
      if (flame.empty() || flame.back().first != burning) flame.push_back({burning, now});
      if (burning) {
        const engine::Transform* point = refine->transform()->parent();
        flameAtItsPoint = flameAtItsPoint || (point && point->gameObject()->name() == "TM_Refine");
        const engine::GameObject* glow = weapons[0]->EffectCostume();
        glowOutWhileBurning = glowOutWhileBurning && !(glow && glow->activeInHierarchy());
      }
    }
    const VORN::BackEquipUnit* cape = clothes == 11001 ? pawn->Model()->CurBackCostume() : nullptr;
    if (!cape || !cape->gameObject()->activeInHierarchy()) return;
    const engine::Transform* bone = cape->transform()->parent();
    const engine::Transform* mesh = cape->transform()->Find("MODEL");
    if (bone && bone->gameObject()->name() == "WPN_Back" && mesh && mesh->childCount() > 0) capeOnBack = true;
    if (cape->Effect() && cape->Effect()->activeInHierarchy()) capeGlows = true;
  };
  vorn::e2e::Script script;
  script.each = look;
  script.then = [&](double now) {
    look(now);
    return !worn.empty() && worn.back().first == 11012 && now > worn.back().second + 1.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-other-looks"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  std::string trace;
  for (const auto& [clothes, at] : worn) trace += std::to_string(clothes) + "@" + std::to_string(at) + " ";
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << trace << "\n" << run.peers;
  std::vector<int64_t> dressed;
  for (const auto& [clothes, at] : worn)
    if (clothes != 0) dressed.push_back(clothes);
  EXPECT_EQ(dressed, (std::vector<int64_t>{11001, 11011, 11012})) << trace;
  EXPECT_TRUE(capeOnBack) << "the knight's cape never hung on his back bone\n" << run.log;
  EXPECT_TRUE(capeGlows) << "the knight's cape never showed its glow";
  // The refine-only notice, two seconds into the second clothes, left that pawn standing.
  for (size_t i = 0; i + 1 < worn.size(); ++i)
    if (worn[i].first == 11011) EXPECT_GT(worn[i + 1].second - worn[i].second, 3.5) << trace;
  std::string flames;
  for (const auto& [burning, at] : flame) flames += std::string(burning ? "on" : "off") + "@" + std::to_string(at) + " ";
  ASSERT_FALSE(flame.empty()) << "the knight never held his mace\n" << run.log;
  const auto lit = std::find_if(flame.begin(), flame.end(), [](const auto& f) { return f.first; });
  ASSERT_NE(lit, flame.end()) << "his mace at +9 never burned with its refine flame: " << flames;
  EXPECT_TRUE(flameAtItsPoint) << "the flame burned away from the mace's refine point";
  EXPECT_TRUE(glowOutWhileBurning) << "the mace's own glow showed beside its refine flame";
  // At +4 the flame is out, and stays out through the last clothes.
  EXPECT_FALSE(flame.back().first) << flames;
  EXPECT_LT(flame.back().second, worn.back().second + 1.0) << flames;
}

// Another family's pet the server tells him to have summoned comes into
// the world beside his knight, and goes when he dismisses it while he
// stays in sight.
TEST(e2e_field, AnotherPlayersPetTheServerTellsComesIntoTheWorldBesideHimAndGoesWhenDismissed) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-other-pet-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kKnight = 201;
  constexpr uint64_t kFamily = 9001;
  // Each change of what is in sight: the knight, and his pet's table index (0 while none is).
  struct Sight {
    bool knight = false;
    int64_t pet = 0;
    float apart = -1;  // the pet's distance from the knight
    bool operator==(const Sight& o) const { return knight == o.knight && pet == o.pet; }
  };
  std::vector<std::pair<Sight, double>> seen;
  auto look = [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::CharacterPawn* knight = zone ? zone->FindPawn(kKnight) : nullptr;
    VORN::BasePawn* pet = zone ? zone->GetPetPawn(kFamily) : nullptr;
    Sight s{knight != nullptr, pet ? pet->GetTableIndex() : 0, -1};
    if (knight && pet) s.apart = engine::Vector3::Distance(knight->transform()->position(), pet->transform()->position());
    if (seen.empty() || !(seen.back().first == s)) seen.push_back({s, now});
  };
  vorn::e2e::Script script;
  script.each = look;
  script.then = [&](double now) {
    look(now);
    const bool came = std::any_of(seen.begin(), seen.end(), [](const auto& e) { return e.first.pet != 0; });
    return came && seen.back().first.pet == 0 && now > seen.back().second + 1.0;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-other-pet"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  std::string trace;
  for (const auto& [s, at] : seen)
    trace += (s.knight ? "knight" : "-") + std::string("/") + std::to_string(s.pet) + "@" + std::to_string(at) + " ";
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << trace << "\n" << run.peers;
  std::vector<std::pair<bool, int64_t>> story;
  for (const auto& [s, at] : seen) story.push_back({s.knight, s.pet});
  EXPECT_EQ(story, (std::vector<std::pair<bool, int64_t>>{{false, 0}, {true, 0}, {true, 5001}, {true, 0}})) << trace;
  ASSERT_GE(seen.size(), 3u);
  EXPECT_LT(seen[2].first.apart, 5.0f) << "beside its owner: " << trace;
}

// Another family changes its deck in sight: the server's notice takes his
// knight out of the world and brings in the hero he now leads.
TEST(e2e_field, AnotherFamilysDeckChangeSwapsHisHeroInTheWorld) {
  const fs::path dir = fs::temp_directory_path() / ("vorn-e2e-field-other-deck-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  constexpr int32_t kKnight = 201, kNext = 202;
  const auto actor = [](int32_t id, int64_t hero, float z) {
    return nlohmann::json{{"ActorBaseInfo",
                           {{"Type", 1},
                            {"ActorId", id},
                            {"TableIdx", hero},
                            {"Hp", 800},
                            {"MaxHp", 800},
                            {"Level", 8},
                            {"CurrStanceIdx", 10},
                            {"Pos", {{"X", 0}, {"Y", 0}, {"Z", z}, {"Direction", 180}}}}},
                          {"FamilyInfo", {{"Uid", 9001}, {"Name", "Vask"}}}};
  };
  nlohmann::json doc = nlohmann::json::parse(
      std::ifstream(vorn::test::Scenario::Directory() + "/field-other-looks.json"));
  doc.erase("description");
  doc["field"]["game"]["inject"] = {
      {{"on", "load"}, {"after", 0.5}, {"push", "NtfyAppearList"}, {"message", {{"AppearList", {{{"ActorInfo", actor(kKnight, 1001, 3)}}}}}}},
      {{"on", "load"},
       {"after", 3.0},
       {"push", "NtfyOtherDeckExchange"},
       {"message", {{"DisappearActorId", {kKnight}}, {"CharInfos", {actor(kNext, 1002, 3)}}}}}};
  // Which of his heroes the world shows, as it changes.
  std::vector<std::string> shown;
  auto look = [&](double) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    std::string now;
    for (int32_t id : {kKnight, kNext})
      if (zone && zone->FindPawn(id)) now += std::to_string(id) + " ";
    if (shown.empty() || shown.back() != now) shown.push_back(now);
  };
  vorn::e2e::Script script;
  script.each = look;
  script.then = [&](double now) {
    look(now);
    return shown.back() == std::to_string(kNext) + " ";
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-other-deck"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  std::string trace;
  for (const auto& s : shown) trace += "[" + s + "]";
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << trace << "\n" << run.peers;
  EXPECT_NE(std::find(shown.begin(), shown.end(), std::to_string(kKnight) + " "), shown.end()) << trace;
  EXPECT_EQ(shown.back(), std::to_string(kNext) + " ") << "the knight gone, the new hero in: " << trace;
}
