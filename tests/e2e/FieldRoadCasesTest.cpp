// The field road's other ways against the game peers' field models: the
// leader walks into a portal and the map moves; a move-server push takes the
// client to the second game server; the game server going away ends the run
// at the start scene, naming the stage it was in; a kick the game server
// sends shows the top notice with its reason; the movement pad's arrow
// follows the keys and the stick.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apps/vorn-client/PressPhases.h"
#include "engine/Graphics.h"
#include "engine/Input.h"
#include "presentation/rendering/GpuInstancingForLODSceneObjects.h"
#include "engine/Light.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "framework/MapControl.h"
#include "framework/MapFeature.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputScript.h"
#include "engine/math/Color.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestDriver.h"
#include "framework/WorldControl.h"
#include "engine/Camera.h"
#include "messages/c2ls/Service_records.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "pawns/core/BasePawn.h"
#include "rx/Disposable.h"
#include "shell/EventManager.h"
#include "presentation/camera/CMPawnCamera.h"
#include "presentation/camera/CameraRigController.h"
#include "engine/camera/OrbitCamera.h"
#include "shell/CameraManager.h"
#include "pawns/factory/PawnFactory.h"
#include "engine/Animator.h"
#include "pawns/fx/FxEntry.h"
#include "pawns/fx/FxEntry_Beam.h"
#include "pawns/model/PawnModel.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "pawns/kinds/PawnKinds.h"
#include "pawns/kinds/PlayerPawn.h"
#include "presentation/sound/SoundManager.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "tables/TableManager.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/e2e/ScreenRoad.h"
#include "tests/e2e/PopupSteps.h"
#include "tests/fixtures/peers/set/FieldModel.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIPopup_Common.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "ui/framework/UIEntry_SkillInfoBase.h"
#include "ui/framework/UIPopup_SkillTooltip.h"
#include "ui/hud/community/UIEntry_Community.h"
#include "ui/hud/control/UIEntry_ChannelList.h"
#include "ui/hud/control/UIEntry_TargetRange.h"
#include "ui/hud/minimap/MapIconPools.h"
#include "ui/hud/minimap/UIEntry_RunMainSubMenuMinimap.h"
#include "ui/hud/team/UIEntry_CharacterGroup.h"
#include "ui/hud/HudClock.h"
#include "ui/hud/floating/UIEntry_FloatingCharacterInfo.h"
#include "ui/hud/floating/UIEntry_FloatingNumbers.h"
#include "ui/hud/floating/UISystem_Floating.h"
#include "ui/hud/control/UIEntry_ControlGroup.h"
#include "ui/hud/control/UIEntry_PadController.h"
#include "ui/hud/control/UIEntry_MonsterHp.h"
#include "ui/hud/panel/UIEntry_RunMain_TopArea.h"
#include "ui/hud/panel/UIPanel_RunMain.h"
#include "ui/screens/quest/UIPanel_QuestTalkBox.h"
#include "ui/hud/radar/UIEntry_RunMainSubMenuRadar.h"
#include "ui/hud/skills/UIEntry_ControlSkill.h"
#include "ui/hud/skills/UISlot_ControlSkillSlot.h"
#include "world/manager/WorldManager.h"
#include "world/zone/TransparentObject.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

fs::path RoadCaseFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  return dir;
}

VORN::ZoneWorld* FieldStandingOn(int64_t mapIndex) {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!zone || !wm || !dm || dm->curMapIndex() != mapIndex || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld ||
      VORN::GameServices::Windows().Exists("UIPanel_LoadingMain"))
    return nullptr;
  return zone;
}

bool TeamStands(VORN::ZoneWorld& zone) {
  return zone.GetLeaderPawn() && zone.UserSlotPawn(0) && zone.UserSlotPawn(1) && zone.UserSlotPawn(2);
}

// The rock that map 100's first part map carries, drawn, while that part's
// scene is loaded; none once it is gone.
const engine::GameObject* PartMapRock() {
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects())
      if (root && root->name() == "MAP_Road_01_PART_01")
        if (engine::Transform* rock = root->transform()->Find("ROCKS_EAST/ROCK_02"))
          if (rock->gameObject()->activeInHierarchy() && rock->gameObject()->GetComponent<engine::Renderer>())
            return rock->gameObject();
  return nullptr;
}

// The player's hands on the walking keys: each look presses toward the goal
// and lets go of what points away, as a person steers by what they see.
class Steering {
 public:
  // True once the leader stands within `near` of the goal (keys let go).
  bool Toward(const engine::Vector3& at, const engine::Vector3& goal, float near = 0.5f) {
    const float dx = goal.x - at.x, dz = goal.z - at.z;
    const bool there = std::hypot(dx, dz) <= near;
    Hold(engine::KeyCode::D, !there && dx > near * 0.5f);
    Hold(engine::KeyCode::A, !there && dx < -near * 0.5f);
    Hold(engine::KeyCode::W, !there && dz > near * 0.5f);
    Hold(engine::KeyCode::S, !there && dz < -near * 0.5f);
    return there;
  }
  void LetGo() {
    for (engine::KeyCode k : {engine::KeyCode::D, engine::KeyCode::A, engine::KeyCode::W, engine::KeyCode::S}) Hold(k, false);
  }

 private:
  void Hold(engine::KeyCode key, bool down) {
    auto it = std::find(held_.begin(), held_.end(), key);
    if (down == (it != held_.end())) return;
    if (down) {
      engine::input::InputScript().KeyDown(key);
      held_.push_back(key);
    } else {
      engine::input::InputScript().KeyUp(key);
      held_.erase(it);
    }
  }
  std::vector<engine::KeyCode> held_;
};

bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }

// The first slot of the leader's skill bar that a finger can use (of
// `skill`, when one is given); none while the bar is not up.
VORN::UISlot_ControlSkillSlot* UsableSkillSlot(int64_t skill = 0) {
  VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  if (!panel || !panel->_controlGroupUI || panel->_controlGroupUI->_skill.empty()) return nullptr;
  VORN::UIEntry_ControlSkill* bar = panel->_controlGroupUI->_skill[0].Get();
  if (!bar) return nullptr;
  for (auto& set : bar->skillSets())
    for (const auto& ref : set.SkillSlot) {
      VORN::UISlot_ControlSkillSlot* slot = ref.Get();
      if (!slot || slot->SkillIndex() == 0 || (skill != 0 && slot->SkillIndex() != skill) ||
          !slot->gameObject()->activeInHierarchy() || Shown(slot->_lock) || Shown(slot->_coolTime) ||
          !slot->_btnSelect || !slot->_btnSelect->interactable())
        continue;
      return slot;
    }
  return nullptr;
}

std::vector<const vorn::test::PeerLogEntry*> EntriesOf(const vorn::e2e::RoadRun& run, const std::string& server,
                                                        const std::string& request) {
  std::vector<const vorn::test::PeerLogEntry*> out;
  for (const auto& e : run.peerEntries)
    if (e.server == server && e.request == request) out.push_back(&e);
  return out;
}

// The game server stops a cast of the leader's skill for its cool time, with
// the time left: the leader's slot of that skill shows the cool time
// counting down from it.
TEST(e2e_field, ASkillTheServerStopsForItsCoolTimeShowsTheTimeLeftOnTheLeadersSlot) {
  constexpr int64_t kSkill = 7012;  // the knight's sword stance, first slot
  vorn::e2e::RoadPhases road;
  road.waited = "the field";
  std::string left;
  vorn::e2e::ScreenRoad field{
      .scenario = "skill-cool-time",
      .json = R"({"base": "field-team", "servers": {"game": {"Ping": [{"reply": {}, "pushes": [)"
              R"({"push": "NtfyCastingSkillStop", "message": {"CastActorId": 1, "SkillIdx": 7012,)"
              R"( "Result": "SKILL_COOLTIME", "ResultValue": 20000}}]}, {"reply": {}}]}}})",
      .content = VORN_CLIENT_CONTENT};
  const auto step = [&](double now) {
    road.waited = "the cool time on the leader's slot of skill 7012";
    VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    if (!vorn::client::FieldSettled() || !panel || !panel->_controlGroupUI || panel->_controlGroupUI->_skill.empty())
      return false;
    VORN::UIEntry_ControlSkill* bar = panel->_controlGroupUI->_skill[0].Get();
    if (!bar) return false;
    for (auto& set : bar->skillSets())
      for (const auto& ref : set.SkillSlot) {
        VORN::UISlot_ControlSkillSlot* slot = ref.Get();
        if (!slot || slot->SkillIndex() != kSkill || !Shown(slot->_coolTime)) continue;
        left = vorn::client::LabelText(slot->_txtCoolTime.Get());
        road.Next(now);
        return true;
      }
    return false;
  };
  const vorn::e2e::RoadRun run = field.Play(road, step);
  ASSERT_TRUE(field.Done(run, road, 1)) << field.Story(run, road);
  EXPECT_TRUE(left == "20" || left == "19") << "the server's 20 s, as the slot first shows them: " << left;
}

// The three heroes hunt map 100's one slime: the sword walks into its 2 m,
// the bow and the staff into their 8 m, each casting only from there, so
// the model takes every hit and the slime dies of the three heroes' hits.
TEST(e2e_field, EachHeroWalksIntoItsAttacksReachAndTheModelTakesItsHits) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-reach");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-portal");
  const vorn::test::FieldModel placed(
      vorn::test::FieldModel::Parse(scenario.Field("game"), vorn::test::FieldModel::RoadTables()));
  ASSERT_EQ(placed.monsters().size(), 1u);
  const vorn::test::FieldModel::Monster slime = placed.monsters()[0];
  int phase = 0;
  double huntFrom = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (phase == 0) {
      if (!zone || !TeamStands(*zone) || !zone->FindPawnBase(slime.id)) return false;
      VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (!panel || !panel->_controlGroupUI) return false;
      engine::input::InputScript().Key(engine::KeyCode::F, 0.05);
      huntFrom = now;
      phase = 1;
      return false;
    }
    const auto* data = dm ? dm->MonsterPawnDatas().Find(slime.id) : nullptr;
    // Dead, or gone from the client's state with its disappearance.
    if (!data || !*data || (*data)->Hp() <= 0) phase = 2;
    return phase == 2 || now > huntFrom + 60;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  static const std::regex start(R"(CastActorId: (\d+),.*SkillIdx: (\d+),.*StartPos: sNetPosition \{ X: (-?[\d.e+-]+), Y: -?[\d.e+-]+, Z: (-?[\d.e+-]+))");
  std::map<int, int> taken, notices;
  for (const auto& e : run.peerEntries) {
    if (e.server != "game") continue;
    std::smatch m;
    if (e.request == "NtfyCastingSkill" && std::regex_search(e.fields, m, start)) {
      const int hero = std::stoi(m[1].str());
      const auto row = placed.config().skills.find({std::stoll(m[2].str()), 1});
      ASSERT_NE(row, placed.config().skills.end()) << e.fields;
      const float off = std::hypot(std::stof(m[3].str()) - slime.at.x, std::stof(m[4].str()) - slime.at.z);
      // The client's reach: the attack's and the slime's collision circle (0.5).
      EXPECT_LE(off, row->second.reach + 0.5f + 1e-3f) << "hero " << hero << " cast from " << off << ": " << e.fields;
      ++notices[hero];
    }
    static const std::regex caster(R"(CastActorId: (\d+),)");
    if (e.request == "CastSkill" && std::regex_search(e.fields, m, caster)) {
      EXPECT_EQ(e.outcome.find("out of reach"), std::string::npos) << e.time << " " << e.fields << " " << e.outcome;
      if (e.outcome.rfind("model;", 0) == 0) ++taken[std::stoi(m[1].str())];
    }
  }
  for (int hero : {1, 2, 3}) {
    EXPECT_GE(notices[hero], 1) << "hero " << hero << " never cast\n" << run.peers;
    EXPECT_GE(taken[hero], 1) << "no hit of hero " << hero << " was taken\n" << run.peers;
  }
}

// The player sets the team hunting (its hot key) once the team stands and
// `monsters` monsters are in sight, drawn; true when pressed.
bool PressHuntOnceMonstersShow(VORN::ZoneWorld* zone, size_t monsters = 1) {
  VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  if (!zone || !TeamStands(*zone) || !panel || !panel->_controlGroupUI) return false;
  const auto all = engine::Object::FindObjectsOfType<VORN::MonsterPawn>(false);
  if (static_cast<size_t>(std::count_if(all.begin(), all.end(), [](VORN::MonsterPawn* m) { return m->Model(); })) <
      monsters)
    return false;
  engine::input::InputScript().Key(engine::KeyCode::F, 0.05);
  return true;
}

// True once the team hunts on the field of map 100; until then the hunt is
// pressed as soon as it can be, and `huntAt` keeps when.
bool Hunting(double& huntAt, double now, size_t monsters = 1) {
  if (huntAt >= 0) return true;
  if (PressHuntOnceMonstersShow(FieldStandingOn(100), monsters)) huntAt = now;
  return false;
}

// The team stands twenty metres from the map's origin between two slimes on
// the road's map with a wall: one two and a half metres west, nearer the
// origin but behind the wall, whose walk goes round the wall's end; one five
// metres east in the open. Set hunting, the leader's first cast goes at the
// slime whose walk is the shorter: the eastern one, though the other stands
// nearer in a straight line.
TEST(e2e_field, TheHuntingLeaderTakesTheSlimeWhosePathIsShorter) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-path");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-path");
  const vorn::test::FieldModel placed(
      vorn::test::FieldModel::Parse(scenario.Field("game"), vorn::test::FieldModel::RoadTables()));
  ASSERT_EQ(placed.monsters().size(), 2u);
  const engine::Vector3 leader(20.0f, 0.0f, -1.0f);
  auto away = [&](const vorn::test::FieldModel::Monster& m) { return engine::Vector3::Distance(leader, m.at); };
  const auto behindWall = std::min_element(placed.monsters().begin(), placed.monsters().end(),
                                           [&](const auto& a, const auto& b) { return away(a) < away(b); });
  const auto open =
      behindWall == placed.monsters().begin() ? placed.monsters().begin() + 1 : placed.monsters().begin();
  ASSERT_LT(behindWall->at.x, leader.x) << "the slime nearer in a straight line stands west, behind the wall";
  ASSERT_LT(behindWall->at.magnitude(), open->at.magnitude()) << "and nearer the origin";
  double huntAt = -1;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    // Both slimes in sight before the choice.
    if (!Hunting(huntAt, now, 2)) return false;
    return now > huntAt + 20;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  static const std::regex target(R"(TargetActorIdList: \[(\d+))");
  std::string first;
  for (const auto* e : EntriesOf(run, "game", "CastSkill")) {
    std::smatch m;
    if (e->fields.find("CastActorId: 1,") == std::string::npos || !std::regex_search(e->fields, m, target)) continue;
    first = m[1].str();
    break;
  }
  ASSERT_FALSE(first.empty()) << "the leader never cast\n" << run.peers;
  EXPECT_EQ(first, std::to_string(open->id)) << "the slime " << away(*open) << " m away in the open, not the one "
                                              << away(*behindWall) << " m away behind the wall\n" << run.peers;
}

// The archer's basic attack looses an arrow from the bow: the shot is seen
// leaving the archer's weapon and closing on the slime it was loosed at. Her
// second shot's arrow is an arcing one: it rises well above both ends of its
// flight, where the straight arrows never do, and its landing is told to the
// game server as her second swing.
TEST(e2e_field, TheArchersArrowLeavesTheBowAndFliesToTheSlime) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-arrow");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-portal");
  struct Flight {
    engine::Vector3 from, to;
    float fromArcher = 0, startGap = 0, endGap = 0, top = 0;
    bool arcing = false;
    float Rise() const { return top - std::max(from.y, to.y); }
    bool Closes() const { return endGap + 1.0f < startGap; }
  };
  std::map<const VORN::FxEntry_Projectile*, Flight> flying;
  std::vector<Flight> flown;
  auto nearestSlime = [](const engine::Vector3& at) {
    float best = 1e9f;
    for (auto* m : engine::Object::FindObjectsOfType<VORN::MonsterPawn>(false))
      best = std::min(best, engine::Vector3::Distance(at, m->HitTarget() ? m->HitTarget()->position()
                                                                           : m->transform()->position()));
    return best;
  };
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    const VORN::BasePawn* archer = zone ? zone->FindPawnBase(2) : nullptr;
    std::vector<const VORN::FxEntry_Projectile*> seen;
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry_Projectile>(false)) {
      if (!fx->IsRented()) continue;
      seen.push_back(fx);
      const engine::Vector3 at = fx->transform()->position();
      auto [it, fresh] = flying.try_emplace(fx);
      if (fresh) {
        it->second.from = at;
        it->second.fromArcher = archer ? engine::Vector3::Distance(at, archer->transform()->position()) : 1e9f;
        it->second.startGap = nearestSlime(at);
        it->second.arcing = dynamic_cast<const VORN::FxEntry_Projectile_Parabola*>(fx) != nullptr;
        it->second.top = at.y;
      }
      it->second.top = std::max(it->second.top, at.y);
      it->second.to = at;
      it->second.endGap = nearestSlime(at);
    }
    for (auto it = flying.begin(); it != flying.end();)
      if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) {
        flown.push_back(it->second);
        it = flying.erase(it);
      } else {
        ++it;
      }
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    const auto closing = [&](bool arcing) {
      return std::any_of(flown.begin(), flown.end(), [&](const Flight& f) { return f.arcing == arcing && f.Closes(); });
    };
    return (closing(false) && closing(true)) || now > huntAt + 60;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  ASSERT_FALSE(flown.empty()) << "no arrow was ever seen in flight\n" << run.peers;
  const auto best = std::min_element(flown.begin(), flown.end(), [](const Flight& a, const Flight& b) {
    return a.endGap - a.startGap < b.endGap - b.startGap;
  });
  EXPECT_LT(best->fromArcher, 2.0f) << "the arrow starts at the archer's bow";
  EXPECT_LT(best->endGap + 1.0f, best->startGap) << "the arrow closes on a slime: from " << best->startGap
                                                 << " m to " << best->endGap << " m";
  bool arced = false;
  for (const Flight& f : flown) {
    if (f.arcing) arced = arced || (f.Closes() && f.Rise() > 0.5f);
    else EXPECT_LT(f.Rise(), 0.1f) << "a straight arrow keeps to its line";
  }
  EXPECT_TRUE(arced) << "the second shot's arrow arcs up and comes down on a slime";
  const auto casts = EntriesOf(run, "game", "CastSkill");
  EXPECT_TRUE(std::any_of(casts.begin(), casts.end(), [](const vorn::test::PeerLogEntry* e) {
    return e->fields.find("CastActorId: 2,") != std::string::npos && e->fields.find("MotionNo: 2,") != std::string::npos;
  })) << "the server hears the second shot land\n" << run.peers;
}

// The game server walks a slime the team is hitting a metre and a half east
// and says another left in the middle of its bite: the first is seen walking
// there step by step, never jumping, at the walk's pace its model fixes, and
// the second is gone from the field.
TEST(e2e_field, ASlimeTheServerWalksIsSeenWalkingThereAndOneLeavingMidBiteIsGone) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-monster-walk");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-monster-walk");
  const engine::Vector3 goal(4.5f, 0.0f, -0.5f);
  std::vector<engine::Vector3> walk;  // 301's places from the first frame it left its spot
  bool sawLeaver = false, leaverGone = false;
  engine::Vector3 spot;
  bool haveSpot = false;
  float walkPace = -1;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone) return;
    if (zone->FindPawnBase(302)) sawLeaver = true;
    else if (sawLeaver) leaverGone = true;
    const VORN::BasePawn* slime = zone->FindPawnBase(301);
    if (!slime) return;
    const engine::Vector3 at = slime->transform()->position();
    if (!haveSpot) {
      spot = at;
      haveSpot = true;
    }
    if (!walk.empty() || engine::Vector3::Distance(at, spot) > 0.05f) walk.push_back(at);
    const auto* walker = dynamic_cast<const VORN::CharacterPawn*>(slime);
    const engine::Animator* animator = walker && walker->Model() ? walker->Model()->animator() : nullptr;
    if (walk.size() == 3 && animator) walkPace = animator->speed();
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    const bool arrived = !walk.empty() && std::hypot(walk.back().x - goal.x, walk.back().z - goal.z) < 0.2f;
    return (arrived && leaverGone) || now > huntAt + 60;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  EXPECT_TRUE(sawLeaver && leaverGone) << "302 leaves the field with its bite\n" << run.peers;
  ASSERT_GE(walk.size(), 5u) << "301 never walked from its spot\n" << run.peers;
  float longest = 0;
  for (size_t i = 1; i < walk.size(); ++i) longest = std::max(longest, engine::Vector3::Distance(walk[i - 1], walk[i]));
  EXPECT_LT(longest, 0.5f) << "301 walks, it does not jump";
  EXPECT_FLOAT_EQ(walkPace, 0.75f) << "the slime's model fixes its walk's pace";
  EXPECT_LT(std::hypot(walk.back().x - goal.x, walk.back().z - goal.z), 0.2f)
      << "301 stands where the server walked it: " << walk.back().x << ", " << walk.back().z;
}

// Slimes the game server never announced act within the heroes' sight: ten
// walk a step and one casts at the leader. The client asks for their
// appearances, ten to a request and the eleventh in the next, and shows each
// once the server answers; one walking sixty metres off it never asks for.
TEST(e2e_field, SlimesThatActBeforeTheyAreAnnouncedAreAskedForTenToARequestAndShown) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-unseen");
  std::set<int32_t> shown;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone) return;
    for (int32_t id = 302; id <= 313; ++id)
      if (zone->FindPawnBase(id)) shown.insert(id);
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    return shown.size() >= 11 || now > huntAt + 30;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-unseen"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  std::vector<std::vector<int32_t>> asked;
  for (const auto& f : run.gameFrames)
    if (f.pid == static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::AppearRequest))
      if (auto r = VORN::NetPacket::Decode<VORN::NetPacket::C2S::sNetSend_AppearRequest>(f.payload))
        asked.emplace_back(r->ActorId.begin(), r->ActorId.end());
  EXPECT_EQ(asked, (std::vector<std::vector<int32_t>>{{302, 303, 304, 305, 306, 307, 308, 309, 310, 311}, {312}}))
      << run.peers;
  std::set<int32_t> inSight;
  for (int32_t id = 302; id <= 312; ++id) inSight.insert(id);
  EXPECT_EQ(shown, inSight) << "the eleven in sight are shown once answered, the far one never\n" << run.peers;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "AppearRequest") {
      EXPECT_EQ(e.outcome.find("refused"), std::string::npos) << e.outcome;
    }
}

// Two monsters of a kind the map does not spawn and that gives experience
// come into sight beside the road's slime: the login server is told of such
// a monster once a run, by its index; the map's own slime is not reported.
TEST(e2e_field, AMonsterKindTheMapDoesNotSpawnIsToldToTheLoginServerOnce) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-stray");
  vorn::e2e::Script script;
  double huntAt = -1;
  script.then = [&](double now) { return Hunting(huntAt, now, 3) && now > huntAt + 2; };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-stray"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  std::vector<std::string> reports;
  for (const auto& b : run.bodies) {
    if (b.server != "login" || b.request != "LogClient") continue;
    const auto sent = VORN::NetPacket::Decode<VORN::NetPacket::C2LS::sNetSend_LogClient>(b.bytes);
    if (sent && sent->LogType == std::optional<std::string>("MonsterErr")) reports.emplace_back(sent->Log.begin(), sent->Log.end());
  }
  ASSERT_EQ(reports.size(), 1u) << run.peers;
  EXPECT_NE(reports[0].find("CurMapIndex: 100 | CreateMonterIndex: 590 | MonsterActorId: "), std::string::npos)
      << reports[0];
}

// The leader's slash knocks the slime back: the hit the game server pushes
// names where it lands, and the slime is seen sliding there (no jump), held
// in its crowd-control state until it has got up, then standing on the
// landing point. A slime the server stuns just before the blow slides all
// the same: the knock-back goes before the stun.
TEST(e2e_field, ASlimeTheLeadersSlashKnocksBackSlidesToWhereTheServerLandsIt) {
  for (const bool stunned : {false, true}) {
    SCOPED_TRACE(stunned ? "stunned first" : "standing");
    const fs::path dir = RoadCaseFolder("vorn-e2e-field-knockback");
    std::ifstream in(vorn::test::Scenario::Directory() + "/field-knockback.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    if (stunned) {
      auto& pushes = doc["servers"]["game"]["CastSkill"][0]["pushes"];
      const nlohmann::json stun = {
          {"push", "NtfyAddBuff"},
          {"message",
           {{"CastActorId", 1},
            {"TargetActorId", 301},
            {"BuffList", nlohmann::json::array({{{"SkillBaseInfo", {{"Idx", 7001}, {"Level", 1}}},
                                                 {"CasterActorId", 1},
                                                 {"BuffId", 61},
                                                 {"AbliltyIdx", 5421},
                                                 {"Value", 0},
                                                 {"StackCount", 1},
                                                 {"RemainTime", 1500}}})}}}};
      pushes.insert(pushes.begin(), stun);
    }
    doc.erase("description");
    const vorn::test::Scenario scenario = vorn::test::Scenario::Parse(doc.dump(), "field-knockback-case");
    const engine::Vector3 landing(5.5f, 0.0f, 4.2f);
    std::vector<engine::Vector3> slide;  // 301's places while knocked back
    double knockedAt = -1, upAt = -1;
    float flash = 0, flashAtUp = -1;  // the slime's hit look: its brightest, and as it got up
    vorn::e2e::Script script;
    script.afterTick = [&] {
      VORN::ZoneWorld* zone = FieldStandingOn(100);
      const auto* slime = zone ? dynamic_cast<VORN::CharacterPawn*>(zone->FindPawnBase(301)) : nullptr;
      if (!slime || upAt >= 0) return;
      float now = 0;
      if (const VORN::PawnModel* model = slime->Model())
        for (const auto& renderer : model->Renderers())
          if (engine::Renderer* r = renderer.Get())
            for (engine::Material* m : r->materials()) now = std::max(now, m->GetFloat("_HitBlending"));
      flash = std::max(flash, now);
      flashAtUp = now;
      const bool held = slime->CurState() == VORN::ePawnState::STATE_MEZ;
      if (held && knockedAt < 0) knockedAt = VORN::HudClock::Realtime();
      if (knockedAt < 0) return;
      slide.push_back(slime->transform()->position());
      if (!held) upAt = VORN::HudClock::Realtime();
    };
    double huntAt = -1;
    script.then = [&](double now) {
      if (!Hunting(huntAt, now)) return false;
      return upAt >= 0 || now > huntAt + 60;
    };
    const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
    fs::remove_all(dir);
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
    ASSERT_GE(huntAt, 0) << run.log;
    ASSERT_GE(knockedAt, 0) << "the slime was never knocked back\n" << run.peers;
    ASSERT_GE(upAt, 0) << "the slime never got up from its knock-back";
    ASSERT_GE(slide.size(), 5u) << "the slime moved in one step";
    float longest = 0;
    for (size_t i = 1; i < slide.size(); ++i)
      longest = std::max(longest, std::hypot(slide[i].x - slide[i - 1].x, slide[i].z - slide[i - 1].z));
    EXPECT_LT(longest, 0.5f) << "the slime slides, it does not jump";
    EXPECT_LT(std::hypot(slide.back().x - landing.x, slide.back().z - landing.z), 0.2f)
        << "the slime stands where the server landed it: " << slide.back().x << ", " << slide.back().z;
    EXPECT_GT(upAt - knockedAt, 0.3) << "the slide takes its time: 1.9 m at the knock-back's 5 m a second";
    // The blow, an enemy's hit, flashes the slime's look, which is over by the time it is up.
    EXPECT_GT(flash, 0.5f) << "the struck slime never flashed";
    EXPECT_EQ(flashAtUp, 0.0f) << "the flash stayed on";
  }
}

// A slime's health bar floats just over its head, where its template puts
// the head, not over its middle.
TEST(e2e_field, ASlimesHealthBarFloatsOverItsHead) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-slime-head");
  float barY = 0, headY = 0;
  bool seen = false;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    const auto* slime = zone ? dynamic_cast<VORN::CharacterPawn*>(zone->FindPawnBase(301)) : nullptr;
    const engine::Transform* bar = slime ? slime->BarTarget() : nullptr;
    const engine::Transform* head = slime && slime->Model() ? slime->Model()->transform()->Find("Root/Bip01/Head") : nullptr;
    if (!bar || !head || seen) return;
    barY = bar->position().y - slime->transform()->position().y;
    headY = head->position().y - slime->transform()->position().y;
    seen = true;
  };
  script.then = [&](double) { return seen; };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-hunt"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_TRUE(seen) << "slime 301 never showed with its bar";
  EXPECT_NEAR(barY, headY + 0.35f, 0.05f) << "the bar stands " << barY << " m up, the head " << headY << " m";
}

// The game server answers the team's first hit on a slime with a
// two-second freeze: the slime's pose stops where it was and the freezing
// effect shows on it; when the freeze is over it moves again.
TEST(e2e_field, ASlimeTheServerFreezesHoldsItsPoseUnderTheFrostUntilTheFreezeIsOver) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-freeze");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-freeze");
  double frozenAt = -1, thawedAt = -1;
  bool frost = false;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    const auto* slime = zone ? dynamic_cast<VORN::CharacterPawn*>(zone->FindPawnBase(301)) : nullptr;
    const engine::Animator* animator = slime && slime->Model() ? slime->Model()->animator() : nullptr;
    if (!animator || thawedAt >= 0) return;
    const bool still = animator->speed() == 0.0f;
    if (still && frozenAt < 0) frozenAt = VORN::HudClock::Realtime();
    if (frozenAt < 0) return;
    for (const VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
      if (fx->gameObject()->name().find("FX_Mez_Freezing") != std::string::npos) frost = true;
    if (!still) thawedAt = VORN::HudClock::Realtime();
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    return thawedAt >= 0 || now > huntAt + 60;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  ASSERT_GE(frozenAt, 0) << "the slime's pose never stopped\n" << run.peers;
  EXPECT_TRUE(frost) << "no freezing effect showed on the frozen slime";
  ASSERT_GE(thawedAt, 0) << "the slime never moved again after its freeze";
  EXPECT_GT(thawedAt - frozenAt, 1.5) << "the freeze holds for its two seconds";
}

// The team fells a slime the server has frozen for longer than the fight
// lasts. From the frame the slime dies nothing of it stays on the player's
// screen: not the frost on it, not its health plate, not the leader's aim
// at it, nor the slime itself once its death has played and the server
// says it left.
TEST(e2e_field, ASlimeFelledUnderAFreezeTakesItsFrostPlateAndTheLeadersAimWithItAsItDies) {
  constexpr int32_t kSlime = 301;
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-felled-frozen");
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-freeze.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["field"]["game"]["spawns"][0]["hp"] = 200;
  doc["field"]["game"]["spawns"][0]["respawn"] = 600;
  doc["field"]["game"]["inject"][0]["message"]["BuffList"][0]["RemainTime"] = 60000;
  doc.erase("description");
  bool frostAlive = false, plateAlive = false, aimAlive = false, shown = false;
  std::string afterDeath;  // what stayed on screen once the slime was dead
  double felledAt = -1;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone) return;
    auto* slime = dynamic_cast<VORN::CharacterPawn*>(zone->FindPawnBase(kSlime));
    if (slime && slime->PawnId() != kSlime) slime = nullptr;
    bool frost = false;
    for (const VORN::FxEntry* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>())
      frost = frost || (fx->IsRented() && fx->BindingPawnId() == kSlime &&
                        fx->gameObject()->name().find("FX_Mez_Freezing") != std::string::npos);
    VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
    const VORN::UIEntry_FloatingCharacterInfo* info = floating ? floating->CharacterInfo(kSlime) : nullptr;
    const bool plate = info && info->gameObject()->activeInHierarchy();
    const auto* leader = dynamic_cast<VORN::CharacterPawn*>(zone->GetLeaderPawn());
    const VORN::CharacterPawn* aimed = leader ? leader->InteractionTarget() : nullptr;
    const bool aim = aimed && aimed->PawnId() == kSlime;
    if (slime && !slime->IsDead() && felledAt < 0) {
      frostAlive = frostAlive || frost;
      plateAlive = plateAlive || plate;
      aimAlive = aimAlive || aim;
      return;
    }
    if (!plateAlive) return;  // not yet seen
    if (felledAt < 0) felledAt = VORN::HudClock::Realtime();
    for (const auto& [left, name] : {std::pair{frost, " frost"}, std::pair{plate, " plate"}, std::pair{aim, " aim"},
                                     std::pair{slime != nullptr && !slime->IsDead(), " alive"}})
      if (left && afterDeath.find(name) == std::string::npos) afterDeath += name;
    shown = slime != nullptr;
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    return (felledAt >= 0 && VORN::HudClock::Realtime() > felledAt + 6) || now > huntAt + 60;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-felled-frozen"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  EXPECT_TRUE(frostAlive) << "the frost never showed on the slime";
  EXPECT_TRUE(plateAlive) << "the slime's plate never showed";
  EXPECT_TRUE(aimAlive) << "the leader never aimed at the slime";
  ASSERT_GE(felledAt, 0) << "the slime was never felled\n" << run.peers;
  EXPECT_EQ(afterDeath, "") << "stayed of the dead slime";
  EXPECT_FALSE(shown) << "the dead slime stayed on the field after its death and the server's word that it left";
}

// Four monsters of one name and four levels about the family's level 30
// stand in the team's way; the team hunts them. Each plate that comes up
// over one names it in the colour of its level against the family's: grey
// 20 below, green 10 below, orange 6 above, red 21 above.
TEST(e2e_field, ASlimesNamePlateWearsTheColourOfItsLevelAgainstTheFamilys) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-plates");
  std::ifstream in(vorn::test::Scenario::Directory() + "/field.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  std::ifstream team(vorn::test::Scenario::Directory() + "/field-team.json");
  nlohmann::json barrack = nlohmann::json::parse(team)["servers"]["game"]["BarrackInfo"];
  barrack[0]["reply"]["FamilyLevel"] = 30;
  doc["servers"]["game"]["BarrackInfo"] = barrack;
  doc["patch"] = "field-plates";
  nlohmann::json spawns = nlohmann::json::array();
  const int64_t rows[] = {500, 510, 590, 5001};
  for (int i = 0; i < 4; ++i)
    spawns.push_back({{"monster", rows[i]}, {"count", 1}, {"centre", {3 + i, 0, -0.5 + (i % 2)}}, {"radius", 0},
                      {"respawn", 600}});
  doc["field"]["game"]["spawns"] = spawns;
  doc.erase("description");
  const auto rgb = [](int r, int g, int b) { return engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f); };
  const std::map<int64_t, engine::Color> expected = {
      {500, rgb(210, 210, 210)}, {510, rgb(38, 255, 0)}, {590, rgb(240, 115, 25)}, {5001, rgb(210, 20, 20)}};
  std::map<int64_t, engine::Color> named;  // by the monster's row, as its plate first named it
  int16_t familyLevel = -1;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
    if (!zone || !floating) return;
    if (VORN::DataManager* dm = VORN::DataManager::inst()) familyLevel = dm->FamilyLevel();
    for (VORN::MonsterPawn* m : engine::Object::FindObjectsOfType<VORN::MonsterPawn>(false)) {
      const VORN::UIEntry_FloatingCharacterInfo* plate = floating->CharacterInfo(m->GetPawnID());
      if (!plate || !plate->gameObject()->activeInHierarchy() || !plate->_txtMainName ||
          plate->_txtMainName->text() != "Slime" || named.contains(m->GetTableIndex()))
        continue;
      named.emplace(m->GetTableIndex(), plate->_txtMainName->color());
    }
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now, 4)) return false;
    return named.size() == expected.size() || now > huntAt + 90;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-plates"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(huntAt, 0) << run.log;
  EXPECT_EQ(familyLevel, 30);
  for (const auto& [row, colour] : expected) {
    SCOPED_TRACE(row);
    ASSERT_TRUE(named.contains(row)) << "no plate named the monster";
    EXPECT_EQ(named.at(row), colour);
  }
}

// A slime the team kills plays its death where the player sees it: the
// dead animation, then the fade to nothing, and only then it leaves the
// field; the server says it left only once that has played.
TEST(e2e_field, ASlimeKilledOnTheFieldPlaysItsDeathAndFadesBeforeItLeaves) {
  constexpr int32_t kSlime = 301;
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-slime-death");
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-freeze.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["field"]["game"]["spawns"][0]["hp"] = 100;
  doc["field"]["game"]["spawns"][0]["respawn"] = 600;
  doc["field"]["game"].erase("inject");
  doc.erase("description");
  bool seenAlive = false, dieAnimation = false;
  float faded = 0;
  double diedAt = -1, goneAt = -1;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || goneAt >= 0) return;
    auto* slime = dynamic_cast<VORN::CharacterPawn*>(zone->FindPawnBase(kSlime));
    if (slime && slime->PawnId() != kSlime) slime = nullptr;
    const double now = VORN::HudClock::Realtime();
    if (slime && !slime->IsDead()) {
      seenAlive = true;
      return;
    }
    if (!seenAlive) return;
    if (diedAt < 0) diedAt = now;
    if (!slime) {
      goneAt = now;
      return;
    }
    dieAnimation = dieAnimation || slime->GetCurrAnimationName() == "Die_01_01";
    if (const VORN::PawnModel* model = slime->Model()) faded = std::max(faded, model->DissovleValue());
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    return goneAt >= 0 || now > huntAt + 60;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-slime-death"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_TRUE(seenAlive) << run.log;
  ASSERT_GE(diedAt, 0) << "the slime never died\n" << run.peers;
  ASSERT_GE(goneAt, 0) << "the dead slime never left\n" << run.peers;
  EXPECT_TRUE(dieAnimation) << "no dead animation played";
  EXPECT_FLOAT_EQ(faded, 1.0f) << "the slime did not fade out";
  EXPECT_GT(goneAt - diedAt, 2.0) << "its death was cut short";
}

// The leader's summoned slime stands by the team for six seconds: its name
// plate counts its time down, the leader's target is handed to it once at
// the game server, and five seconds after its time is up it is gone from the
// field, though the server never says so. Gone, it is handed no more of the
// leader's targets while the fight goes on.
TEST(e2e_field, ALeadersSummonCountsItsTimeDownTakesTheLeadersTargetAndGoesWhenItIsUp) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-summon");
  constexpr int32_t kSummon = 402;
  double seenAt = -1, goneAt = -1, virtualNow = 0, goneVirtual = -1;
  float firstCount = -1, lastCount = -1;
  bool counting = false;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || goneAt >= 0) return;
    VORN::BasePawn* summon = zone->FindPawnBase(kSummon);
    const double at = VORN::HudClock::Realtime();
    if (!summon) {
      if (seenAt >= 0) {
        goneAt = at;
        goneVirtual = virtualNow;
      }
      return;
    }
    if (seenAt < 0) seenAt = at;
    VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
    VORN::UIEntry_FloatingCharacterInfo* plate = floating ? floating->CharacterInfo(kSummon) : nullptr;
    engine::Slider* bar = plate ? plate->_sldCool.Get() : nullptr;
    if (bar && bar->gameObject()->activeInHierarchy()) {
      counting = true;
      if (firstCount < 0) firstCount = bar->value();
      lastCount = bar->value();
    }
  };
  double huntAt = -1;
  script.each = [&](double now) { virtualNow = now; };
  script.then = [&](double now) {
    virtualNow = now;
    if (!Hunting(huntAt, now)) return false;
    return (goneVirtual >= 0 && now > goneVirtual + 10) || now > huntAt + 50;
  };
  // The leader's blows take 5 of the slime's 300 each, from a second apart,
  // and the twelfth, past the summon's end, fells it: the leader turns to the
  // second slime only once the summon is gone.
  std::string blows;
  for (int blow = 1; blow <= 12; ++blow) {
    const int hp = blow < 12 ? 300 - 5 * blow : 0;
    blows += std::string(blow > 1 ? ", " : "") +
             R"({"reply": {"Result": "SUCCESS", "UseSkill": {"Idx": 7001, "Level": 1}, "ComboNo": 1, "ComboUseCnt": 1,
                 "MotionNo": 1}, "pushes": [{"push": "NtfyCastSkill", "message": {"Info": {"CastActorId": 1,
                 "UseSkill": {"Idx": 7001, "Level": 1}, "ComboNo": 1, "ComboUseCnt": 1, "MotionNo": 1, "CurrHp": 800,
                 "TargetActerList": [{"ActorId": 301, "Hp": )" +
             std::to_string(hp) + R"(, "MaxHp": 300, "Damage": 5, "ChangeHp": 5}]}}}]})";
  }
  const auto scenario = vorn::test::Scenario::Parse(R"({"base": "field-hunt", "patch": "field-summon", "servers": {"game": {
    "CastSkill": [)" + blows + R"(],
    "NtfyMapLoadComPlete": [{"pushes": [{"push": "NtfyAppearList", "message": {"AppearList": [
      {"ActorInfo": {"ActorBaseInfo": {"Type": "MONSTER", "ActorId": 301, "TableIdx": 500, "Hp": 300, "MaxHp": 300,
                                       "Level": 5, "Pos": {"X": 4, "Y": 0, "Z": 3, "Direction": 270}}}},
      {"ActorInfo": {"ActorBaseInfo": {"Type": "MONSTER", "ActorId": 303, "TableIdx": 500, "Hp": 300, "MaxHp": 300,
                                       "Level": 5, "Pos": {"X": -7, "Y": 0, "Z": 8, "Direction": 90}}}},
      {"ActorInfo": {"ActorBaseInfo": {"Type": "MONSTER", "ActorId": 402, "TableIdx": 591, "Hp": 400, "MaxHp": 400,
                                       "Level": 5, "Pos": {"X": -1, "Y": 0, "Z": -1, "Direction": 0}},
                     "SummonInfo": {"SummonerId": 1, "SurvivalTime": 6000, "SurvivalTimeMax": 6000}}}]}}]}],
    "CastTargetForSummon": [{"reply": {"TargetActorId": 301}}]}}})", "field-summon");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(seenAt, 0) << "the summon never stood on the field\n" << run.log;
  EXPECT_TRUE(counting) << "the summon's plate shows its time";
  EXPECT_LT(lastCount, firstCount) << "and counts it down: " << firstCount << " to " << lastCount;
  ASSERT_GE(goneAt, 0) << "the summon stayed past its time";
  EXPECT_NEAR(goneAt - seenAt, 6.0 + 5.0, 1.0) << "gone five seconds after its six";
  std::vector<std::string> handed;
  for (const auto* e : EntriesOf(run, "game", "CastTargetForSummon")) handed.push_back(e->fields);
  ASSERT_FALSE(handed.empty()) << "the leader's target was never handed to the summon\n" << run.peers;
  EXPECT_NE(handed[0].find("CastActorId: 1, TargetActorId: 301"), std::string::npos) << handed[0];
  for (size_t i = 1; i < handed.size(); ++i) EXPECT_NE(handed[i], handed[i - 1]) << "the same target handed twice";
  const auto casts = EntriesOf(run, "game", "CastSkill");
  ASSERT_GE(casts.size(), 12u) << "the slime was never felled";
  ASSERT_GT(casts[11]->time, goneVirtual) << "the slime fell before the summon went";
  for (const auto* e : EntriesOf(run, "game", "CastTargetForSummon"))
    EXPECT_LT(e->time, goneVirtual) << "a target handed to the summon after it was gone: " << e->fields;
}

// The leader's slash lands on the slime as a combo of three: its damage
// shows as three numbers of a third each at once, the earlier ones rising
// above the later, a step a number.
TEST(e2e_field, ACombosBlowsShowAsNumbersRisingAboveEachOther) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-combo");
  std::vector<std::pair<float, std::string>> best;  // the most numbers over the slime at once: height, text
  bool gone = false;  // and the combo's numbers have begun to go
  vorn::e2e::Script script;
  script.afterTick = [&] {
    VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
    if (!floating) return;
    std::vector<std::pair<float, std::string>> shown;
    for (VORN::UIEntry_FloatingInfo* info : floating->AllEntries()) {
      auto* entry = dynamic_cast<VORN::UIEntry_FloatingDamageInfo*>(info);
      if (entry && entry->holder != VORN::UIEntry_FloatingInfo::Holder::Pool && entry->holderPawnId == 301 &&
          entry->uiParent() && entry->_txtDamage)
        shown.emplace_back(entry->uiParent()->transform()->localPosition().y, entry->_txtDamage->text());
    }
    // The last frame with the most: the rises have run by then.
    if (shown.size() >= best.size() && !shown.empty()) best = shown;
    gone = gone || (best.size() >= 3 && shown.size() < best.size());
  };
  double huntAt = -1;
  script.then = [&](double now) {
    if (!Hunting(huntAt, now)) return false;
    return gone || now > huntAt + 30;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-combo"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_EQ(best.size(), 3u) << "the combo's blows never stood over the slime together";
  std::sort(best.begin(), best.end());
  for (const auto& [height, text] : best) EXPECT_EQ(text, "30") << "a third of the 90";
  EXPECT_GT(best[1].first, best[0].first + 1.0f) << "the second rises above the last";
  EXPECT_GT(best[2].first, best[1].first + 1.0f) << "the first above the second";
}

// Standing on the field long after start-up, the player presses the leader's
// first skill on the HUD: a finger's tap on the slot the current stance
// shows, or the keyboard's number key of that slot (1 the leader's first).
// The press is taken as one: the skill is reserved for the leader, or, with
// too little SP, the SP message shows.
void PressALeadersSkillLongAfterStartUp(bool byKey) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-skill-tap");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-skill");
  int64_t tapped = 0;
  double tappedAt = 0, pressedAt = -1;
  bool short_ = false, marked = false, reserved = false;
  std::string spText;
  engine::Ref<VORN::UISlot_ControlSkillSlot> pressed;
  engine::KeyCode key = engine::KeyCode::None;
  bool released = false;
  const auto readReservation = [&] {
    marked = marked || (pressed && Shown(pressed->_reservation));
    VORN::DataManager* dm = VORN::DataManager::inst();
    reserved = reserved || (dm && dm->UserPawnDatas()[0] && dm->UserPawnDatas()[0]->HasReservationUseSkill());
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (pressedAt >= 0) {  // the key is let go, and read, on the next frames
      if (!released) engine::input::InputDevices::QueueEvent({engine::input::DeviceEvent::Type::KeyUp, 0, false, key, {}});
      released = true;
      readReservation();
      return (marked && reserved) || now > pressedAt + 1;
    }
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return false;
    VORN::UISlot_ControlSkillSlot* slot = UsableSkillSlot();
    if (!slot) return false;
    const bool shortOfSp = Shown(slot->_notEnoughSp);
    const double at = VORN::HudClock::Realtime();
    if (byKey) {
      VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      VORN::UIEntry_ControlSkill* bar = panel->_controlGroupUI->_skill[0].Get();
      int32_t place = -1;
      for (auto& set : bar->skillSets())
        for (size_t k = 0; k < set.SkillSlot.size(); ++k)
          if (set.SkillSlot[k].Get() == slot) place = static_cast<int32_t>(k);
      if (bar->Slot() != 0 || place < 0 || place > 3) return false;
      key = static_cast<engine::KeyCode>(static_cast<int32_t>(engine::KeyCode::Alpha1) + place);
      engine::input::InputDevices::QueueEvent({engine::input::DeviceEvent::Type::KeyDown, 0, false, key, {}});
      pressedAt = now;
    } else if (!vorn::client::Tap(slot->_btnSelect.Get())) {
      // A miss (another widget over the slot) is tapped again; one that
      // lasts fails the road.
      return false;
    }
    short_ = shortOfSp;
    tappedAt = at;
    tapped = slot->SkillIndex();
    spText = VORN::TableManager::GetLocalizeString("ERRMSG_NOT_ENOUGH_SKILL_SP");
    pressed = slot;
    if (byKey) return false;
    readReservation();
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_NE(tapped, 0) << "no skill on the leader's bar";
  EXPECT_GT(tappedAt, 1.0) << "the press comes long after start-up";
  if (short_) {
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "vorn: message: " + spText), run.lines.end())
        << "skill " << tapped << ": " << spText;
    EXPECT_FALSE(marked || reserved);
  } else {
    EXPECT_TRUE(marked && reserved) << "skill " << tapped;
  }
}

// The player flicks the leader's skill strip toward his other stance,
// finger down and up in one frame as a quick flick lands. Toward the
// shield, which waits for its unlock items, the strip stays on the sword,
// the lock still shows and the game server hears of no stance change;
// toward the sword, opened, the strip snaps there and the change is asked.
// Ctrl with F1 on the keyboard, and the mouse wheel over the strip, ask for
// the leader's other stance the same.
TEST(e2e_field, AFlickOfTheLeadersSkillStripChangesToAnOpenStanceOnly) {
  enum class How { Flick, Keys, Wheel };
  struct Case {
    const char* name;
    const char* scenario;
    How how;
    float amount;    // the flick's screen pixels along the strip, or the wheel's turn
    bool locked;     // the other stance's lock shows
    float restX;     // where the strip rests after
    int64_t stance;  // the bar's stance after
    const char* asked;  // the stance change the server hears, or none
  };
  const Case cases[] = {
      {"toward the locked shield", "field-team", How::Flick, -400.0f, true, 0.0f, 10, nullptr},
      {"toward the open sword", "field-skill", How::Flick, 400.0f, false, 0.0f, 10, "ActorId: 1, StanceIdx: 10"},
      {"Ctrl and F1, the sword open", "field-skill-guided", How::Keys, 0.0f, false, 0.0f, 10, "ActorId: 1, StanceIdx: 10"},
      {"Ctrl and F1, the shield locked", "field-team", How::Keys, 0.0f, true, 0.0f, 10, nullptr},
      {"the wheel up, the sword open", "field-skill-guided", How::Wheel, 1.0f, false, 0.0f, 10,
       "ActorId: 1, StanceIdx: 10"},
      {"the wheel down, the shield locked", "field-team", How::Wheel, -1.0f, true, 0.0f, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vorn::e2e::RoadPhases road;
    road.waited = "the leader's bar with its two stances";
    float restX = 1.0f;
    int64_t stance = 0;
    bool lockShown = !c.locked;
    // The player has had the stance guide already: the keys are not held by it.
    const std::string guided = std::string(c.scenario) == "field-skill-guided"
                                   ? R"({"base": "field-skill", "servers": {"web": {"TutorialList": [{"reply":
                                       {"ResultType": "SUCCESS", "Data": [33554433, 2]}}]}}})"
                                   : "";
    vorn::e2e::ScreenRoad field{.scenario = c.scenario, .json = guided, .content = VORN_CLIENT_CONTENT};
    const auto step = [&](double now) {
      VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      VORN::ZoneWorld* zone = FieldStandingOn(100);
      if (!zone || !TeamStands(*zone) || !panel || !panel->_controlGroupUI || panel->_controlGroupUI->_skill.empty())
        return false;
      VORN::UIEntry_ControlSkill* bar = panel->_controlGroupUI->_skill[0].Get();
      if (!bar || !bar->_scrollSkillSlot || !bar->_rectSkillSlot || bar->_stanceLocks.size() < 2) return false;
      switch (road.phase) {
        case 0:
          if (Shown(bar->_stanceLocks[1]) != c.locked || bar->IsStanceChangeCoolTime()) return false;
          if (c.how == How::Flick)
            engine::UITestDriver::Drag(bar->_scrollSkillSlot->gameObject(), {c.amount, 0.0f});
          else if (c.how == How::Wheel)
            engine::EventSystem::Scroll(engine::UITestDriver::ScreenCenter(bar->_scrollSkillSlot->gameObject()),
                                        {0.0f, c.amount});
          else
            // Held long enough to land in separate input updates on a busy host.
            engine::input::InputScript()
                .KeyDown(engine::KeyCode::LeftControl)
                .Wait(0.3)
                .Key(engine::KeyCode::F1, 0.5)
                .Wait(0.8)
                .KeyUp(engine::KeyCode::LeftControl);
          road.Next(now);
          road.waited = "three seconds after the flick";
          return false;
        case 1:
          if (now < road.phaseAt + 3.0) return false;
          restX = bar->_rectSkillSlot->transform()->localPosition().x;
          stance = bar->CurStanceIndex();
          lockShown = Shown(bar->_stanceLocks[1]);
          road.Next(now);
          return true;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = field.Play(road, step);
    ASSERT_TRUE(field.Done(run, road, 2)) << field.Story(run, road);
    EXPECT_EQ(restX, c.restX) << "where the strip rests";
    EXPECT_EQ(stance, c.stance);
    EXPECT_EQ(lockShown, c.locked);
    const auto asked = EntriesOf(run, "game", "ChangeStance");
    if (!c.asked) {
      EXPECT_TRUE(asked.empty()) << run.peers;
    } else {
      ASSERT_EQ(asked.size(), 1u) << run.peers;
      EXPECT_NE(asked[0]->fields.find(c.asked), std::string::npos) << asked[0]->fields;
    }
  }
}

TEST(e2e_field, APressOnALeadersSkillLongAfterStartUpIsTakenAsOne) {
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "the slot's number key" : "a tap on the slot");
    PressALeadersSkillLongAfterStartUp(byKey);
  }
}

// The player sets the team hunting on map 100, then presses the leader's
// `skill` once the leader fights slime 301: the road and the time of the
// press (negative when the skill was never pressed).
struct SkillPressed {
  vorn::e2e::RoadRun run;
  double tappedAt = -1;
};
SkillPressed PressWhileFighting(const vorn::test::Scenario& scenario, const std::string& folder, int64_t skill,
                                std::function<void(double tappedAt)> afterTick = {}) {
  const fs::path dir = RoadCaseFolder(("vorn-e2e-" + folder).c_str());
  double tappedAt = -1;
  vorn::e2e::Script script;
  if (afterTick) script.afterTick = [&] { afterTick(tappedAt); };
  double huntAt = -1;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (tappedAt >= 0) return now > tappedAt + 10;
    if (!zone || !dm || !TeamStands(*zone)) return false;
    if (huntAt < 0) {
      VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (!panel || !panel->_controlGroupUI || !zone->FindPawnBase(301)) return false;
      if (vorn::client::Tap(panel->_controlGroupUI->BtnAuto())) huntAt = now;
      return false;
    }
    const VORN::BasePawn* leader = zone->GetLeaderPawn();
    const VORN::BasePawn* slime = zone->FindPawnBase(301);
    const bool fighting = leader && slime && zone->HasAttackingTarget() &&
                          engine::Vector3::Distance(leader->transform()->position(), slime->transform()->position()) < 3.0f;
    if (!fighting) return now > huntAt + 60;
    VORN::UISlot_ControlSkillSlot* slot = UsableSkillSlot(skill);
    if (slot && !Shown(slot->_notEnoughSp) && vorn::client::Tap(slot->_btnSelect.Get())) tappedAt = now;
    return false;
  };
  SkillPressed out;
  out.run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0.5, script);
  out.tappedAt = tappedAt;
  fs::remove_all(dir);
  return out;
}

SkillPressed PressWhileFighting(const std::string& scenarioName, int64_t skill,
                                std::function<void(double tappedAt)> afterTick = {}) {
  return PressWhileFighting(vorn::test::Scenario::Named(scenarioName), scenarioName, skill, std::move(afterTick));
}

// The leader's cast of `skill` at the game server, or none.
const vorn::test::PeerLogEntry* LeadersCast(const vorn::e2e::RoadRun& run, int64_t skill) {
  for (const auto* e : EntriesOf(run, "game", "CastSkill"))
    if (e->fields.find("CastActorId: 1,") != std::string::npos &&
        e->fields.find("SkillIdx: " + std::to_string(skill)) != std::string::npos)
      return e;
  return nullptr;
}

std::string Lines(const vorn::e2e::RoadRun& run) {
  std::string lines;
  for (const auto& line : run.lines) lines += line + "\n";
  return lines;
}

// The leader's cast of the pressed skill at the game server, once the road
// ran clean and the skill's slot was pressed while the leader fought.
void FindPressedCast(const SkillPressed& pressed, int64_t skill, const vorn::test::PeerLogEntry*& cast) {
  const vorn::e2e::RoadRun& run = pressed.run;
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << Lines(run) << run.log;
  ASSERT_GE(pressed.tappedAt, 0) << "no usable slot of skill " << skill << " on the leader's bar while it fought\n"
                                 << Lines(run) << run.peers;
  cast = LeadersCast(run, skill);
  ASSERT_NE(cast, nullptr) << run.peers << run.log;
  EXPECT_EQ(cast->outcome.find("refused"), std::string::npos) << "the server takes the cast: " << cast->outcome;
}

// The knight's sword skill is a chain lightning of three targets. Pressed
// on the field with three slimes standing together, its cast lists only the
// slime the chain stands on (the targets known before its link's search)
// with use count 1, not the skill's own search about its target; the chain
// then leaps on to another slime.
TEST(e2e_field, AChainSkillPressedOnTheFieldSendsTheChainsTargetsWithUseCountOne) {
  size_t links = 0;
  const SkillPressed pressed = PressWhileFighting("field-chain", 7012, [&](double tappedAt) {
    if (tappedAt < 0) return;
    size_t rented = 0;
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry_Attack_Chain>(false)) rented += fx->IsRented();
    links = std::max(links, rented);
  });
  const vorn::test::PeerLogEntry* cast = nullptr;
  ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7012, cast));
  static const std::regex one(R"(TargetActorIdList: \[(\d+)\])");
  EXPECT_TRUE(std::regex_search(cast->fields, one)) << "the chain's one target: " << cast->fields;
  EXPECT_NE(cast->fields.find("ComboUseCnt: 1,"), std::string::npos) << cast->fields;
  EXPECT_EQ(cast->outcome.rfind("model;", 0), 0u) << "the model takes the chain's cast: " << cast->outcome;
  EXPECT_GE(links, 2u) << "the chain leapt on to a second slime; its cast: " << cast->fields;
}

// The knight's sword stance owning a ground strike instead, a circle of 3 m
// about its target that strikes up to three: pressed while the leader
// fights one of three slimes standing together, its cast names all three,
// the slime fought first, and the model takes it.
TEST(e2e_field, AnAreaSkillPressedOnTheFieldSendsEveryTargetInsideItsCircle) {
  const SkillPressed pressed = PressWhileFighting("field-area", 7013);
  const vorn::test::PeerLogEntry* cast = nullptr;
  ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7013, cast));
  static const std::regex three(R"(TargetActorIdList: \[(\d+), (\d+), (\d+)\])");
  std::smatch ids;
  ASSERT_TRUE(std::regex_search(cast->fields, ids, three)) << "the circle's three slimes: " << cast->fields;
  std::set<std::string> distinct{ids[1].str(), ids[2].str(), ids[3].str()};
  EXPECT_EQ(distinct, (std::set<std::string>{"301", "302", "303"})) << cast->fields;
  EXPECT_EQ(cast->outcome.rfind("model;", 0), 0u) << "the model takes the strike's cast: " << cast->outcome;
}

// The ground strike's area drawn in each other shape about its target, every
// one wide enough to hold the three slimes standing together, so that only
// the shape's own test lets them in: the cast names all three and the model
// takes it. A ring whose hole holds the slime fought leaves that one out; a
// strike of no shape takes the one fought and the others near where it lands.
TEST(e2e_field, AnAreaSkillOfEveryShapeSendsTheSlimesInsideIt) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-area.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  auto strike = [&doc](const std::string& shape, const std::set<std::string>& inside) {
    const std::string name = "field-area-" + shape;
    doc["patch"] = name;
    const SkillPressed pressed = PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), name), name, 7013);
    const vorn::test::PeerLogEntry* cast = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7013, cast));
    static const std::regex list(R"(TargetActorIdList: \[([\d, ]*)\])");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cast->fields, found, list)) << cast->fields;
    std::set<std::string> ids;
    std::vector<std::string> order;
    static const std::regex id(R"(\d+)");
    const std::string names = found[1].str();
    for (auto it = std::sregex_iterator(names.begin(), names.end(), id); it != std::sregex_iterator(); ++it)
      if (ids.insert(it->str()).second) order.push_back(it->str());
    EXPECT_EQ(ids, inside) << cast->fields;
    EXPECT_EQ(order.size(), ids.size()) << "a slime named twice: " << cast->fields;
    EXPECT_EQ(cast->outcome.rfind("model;", 0), 0u) << cast->outcome;
  };
  const std::set<std::string> all{"301", "302", "303"};
  const std::vector<std::pair<const char*, std::set<std::string>>> cases = {
      {"rect", all},     {"rect-center", all}, {"rect-bothside", all}, {"rect-cross", all},
      {"circle-4", all}, {"half-circle", all}, {"fanwise", all},       {"dounut", all},
      {"ring", {"302", "303"}},
      // No shape: the slime fought and the two others within the strike's length of where it lands.
      {"none", all}};
  for (const auto& [shape, inside] : cases) {
    SCOPED_TRACE(shape);
    strike(shape, inside);
  }
}

// The ground strike become a ray, a content effect that joins the knight to
// the slime he fights and branches on to the other slimes its hit finds:
// pressed while he fights the three, the ray reaches its slime, two branches
// run each from one slime to the next, and the bolt the ray carries plays on
// its slime.
TEST(e2e_field, ARaySkillPressedOnTheFieldBranchesToEverySlimeItsHitFinds) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-area.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["patch"] = "field-area-ray";
  struct Seen {
    bool ray = false;
    float rayReach = -1;  // its stretch, when it ends on a slime's hit point
    size_t branches = 0;
    float branchReach = -1;
    float boltOff = -1;  // from the nearest slime
  } seen;
  // The stretch of an effect that ends on one of the slimes' hit points.
  const auto reachToSlime = [](VORN::ZoneWorld& zone, const engine::Transform& tm) {
    for (int id : {301, 302, 303})
      if (VORN::CharacterPawn* to = zone.FindPawn(id); to && to->HitTarget()) {
        const float gap = engine::Vector3::Distance(tm.position(), to->HitTarget()->position());
        if (gap > 0.05f && std::abs(gap - tm.localScale().z) < 0.05f) return gap;
      }
    return -1.0f;
  };
  const auto look = [&](double tappedAt) {
    if (tappedAt < 0) return;
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    if (!zone) return;
    size_t branches = 0;
    for (auto* fx : engine::Object::FindObjectsOfType<VORN::FxEntry>(false)) {
      if (!fx->IsRented()) continue;
      const engine::Transform& tm = *fx->transform();
      if (fx->FxName() == "FX_Skill_PC_KNIGHT_Sword_Ray") {
        seen.ray = true;
        if (const float reach = reachToSlime(*zone, tm); reach > 0) seen.rayReach = reach;
      } else if (fx->FxName() == "FX_Ray_Branch_01") {
        ++branches;
        if (const float reach = reachToSlime(*zone, tm); reach > 0) seen.branchReach = reach;
      } else if (fx->FxName() == "FX_Hit_Bolt") {
        for (int id : {301, 302, 303})
          if (VORN::CharacterPawn* slime = zone->FindPawn(id)) {
            const float off = engine::Vector3::Distance(tm.position(), slime->CachedTransform()->position());
            if (seen.boltOff < 0 || off < seen.boltOff) seen.boltOff = off;
          }
      }
    }
    seen.branches = std::max(seen.branches, branches);
  };
  const SkillPressed pressed =
      PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), "field-area-ray"), "field-area-ray", 7013, look);
  const vorn::test::PeerLogEntry* cast = nullptr;
  ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7013, cast));
  ASSERT_TRUE(seen.ray) << "no ray shown for the strike";
  EXPECT_GT(seen.rayReach, 0.0f) << "the ray never reached a slime";
  EXPECT_EQ(seen.branches, 2u) << "one branch from each slime to the next; the cast: " << cast->fields;
  EXPECT_GT(seen.branchReach, 0.0f) << "no branch stretched to a slime";
  EXPECT_GE(seen.boltOff, 0.0f) << "the ray's bolt never played";
  EXPECT_LT(seen.boltOff, 2.5f) << "the bolt played away from the slimes";
}

// The knight's sword stance owning a ward instead, a support skill for the
// team inside a wide circle, or without a shape for the nearest within its
// reach: pressed while the knight fights one of three slimes, its cast names
// the knight's two mates and himself, no slime.
TEST(e2e_field, ASupportSkillPressedOnTheFieldIsCastOnTheTeamNotTheSlimes) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-support.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  for (const char* patch : {"field-support", "field-support-near"}) {
    SCOPED_TRACE(patch);
    doc["patch"] = patch;
    const SkillPressed pressed = PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), patch), patch, 7014);
    const vorn::test::PeerLogEntry* cast = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7014, cast));
    static const std::regex list(R"(TargetActorIdList: \[([\d, ]*)\])");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cast->fields, found, list)) << cast->fields;
    std::set<std::string> ids;
    static const std::regex id(R"(\d+)");
    const std::string names = found[1].str();
    for (auto it = std::sregex_iterator(names.begin(), names.end(), id); it != std::sregex_iterator(); ++it)
      ids.insert(it->str());
    EXPECT_EQ(ids, (std::set<std::string>{"1", "2", "3"})) << "the team, no slime: " << cast->fields;
  }
}

// The knight's ward become a raising of the fallen, for one team mate, for
// up to three of anyone's or for up to three of the party's: the archer's HP
// falls to 0 before the fight, or, the team whole, that of the party
// leader's knight in sight; the raising pressed while the knight fights is
// cast on the fallen alone, never on the living nor on a slime.
TEST(e2e_field, ARaisingPressedWhileAMateLiesDeadIsCastOnHimAlone) {
  struct Case {
    const char* scenario;
    const char* patch;
    const char* fallen;
  };
  for (const Case& c : {Case{"field-raise", "field-raise", "2"}, Case{"field-raise", "field-raise-all", "2"},
                        Case{"field-raise-party", "field-raise-party", "201"}}) {
    SCOPED_TRACE(c.patch);
    std::ifstream in(vorn::test::Scenario::Directory() + "/" + c.scenario + ".json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["patch"] = c.patch;
    const SkillPressed pressed = PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), c.patch), c.patch, 7014);
    const vorn::test::PeerLogEntry* cast = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7014, cast));
    static const std::regex list(R"(TargetActorIdList: \[([\d, ]*)\])");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cast->fields, found, list)) << cast->fields;
    EXPECT_EQ(found[1].str(), c.fallen) << "the fallen alone: " << cast->fields;
  }
}

// The leader's chain lightning swiped down on its bar slot: the slot shows
// its automatic use, and once the team hunts the leader casts the skill of
// its own accord, never pressed.
TEST(e2e_field, ASkillSwipedDownOnTheBarIsCastByTheHuntingLeaderUnpressed) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-auto-skill");
  double swipedAt = -1, huntAt = -1;
  bool marked = false;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (huntAt >= 0 && now > huntAt + 20) return true;
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::UISlot_ControlSkillSlot* slot = UsableSkillSlot(7012);
    if (swipedAt < 0) {
      if (!zone || !TeamStands(*zone) || !zone->FindPawnBase(301) || !slot) return false;
      engine::UITestDriver::Drag(slot->_btnSelect->gameObject(), {0.0f, -60.0f});
      swipedAt = now;
      return false;
    }
    if (slot) marked = marked || Shown(slot->_autoSelect);
    if (huntAt < 0) {
      VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      if (panel && panel->_controlGroupUI && vorn::client::Tap(panel->_controlGroupUI->BtnAuto())) huntAt = now;
      return false;
    }
    return false;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-chain"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << "swiped at " << swipedAt << ", hunting at " << huntAt << ": " << run.failure;
  ASSERT_GE(huntAt, 0) << "the team never hunted";
  EXPECT_TRUE(marked) << "the slot never showed its automatic use";
  const vorn::test::PeerLogEntry* cast = LeadersCast(run, 7012);
  ASSERT_NE(cast, nullptr) << "the hunting leader never cast the swiped skill\n" << run.peers;
  EXPECT_GT(cast->time, huntAt) << "cast while hunting";
  EXPECT_EQ(cast->outcome.find("refused"), std::string::npos) << cast->outcome;
}

// The raising for the party, up to three, while the knight's own team all
// live: a party mate's knight and a stranger's stand in sight, and one of them
// falls before the fight. Pressed while the knight fights, the raising is cast
// on the fallen party mate; a fallen stranger is no one to raise, so the
// press sends nothing.
TEST(e2e_field, APartyRaisingIsCastOnAFallenPartyMateAndNeverOnAStranger) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-raise.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["patch"] = "field-raise-party";
  const auto member = [](int64_t uid, const char* family, bool leader, int actor) {
    return nlohmann::json{{"UserUid", uid},
                          {"FamilyName", family},
                          {"FamilyLevel", 12},
                          {"TerrainIdx", 100},
                          {"IsLeader", leader},
                          {"CharacterInfo", {{{"CharIdx", 1001}, {"ActorId", actor}, {"CurHP", 800}, {"MaxHP", 800}}}}};
  };
  const auto knight = [](int actor, int64_t family, const char* name, float x) {
    return nlohmann::json{
        {"ActorInfo",
         {{"ActorBaseInfo",
           {{"Type", 1},
            {"ActorId", actor},
            {"TableIdx", 1001},
            {"Hp", 800},
            {"MaxHp", 800},
            {"Level", 8},
            {"Pos", {{"X", x}, {"Y", 0}, {"Z", 3}, {"Direction", 180}}}}},
          {"ActorItemInfo", {{"CostumeClothesIdx", 11001}}},
          {"FamilyInfo", {{"Uid", family}, {"Name", name}}}}}};
  };
  const nlohmann::json join{
      {"on", "load"},
      {"after", 0.5},
      {"push", "NtfyPartyJoin"},
      {"message",
       {{"Result", 0},
        {"PartyInfo",
         {{"PartyId", 5},
          {"LeaderUid", 9001},
          {"MemberInfos", {member(5000001, "Harrow", false, 1), member(9001, "Vask", true, 201)}}}}}}};
  const nlohmann::json appear{{"on", "load"},
                              {"after", 0.5},
                              {"push", "NtfyAppearList"},
                              {"message", {{"AppearList", {knight(201, 9001, "Vask", 3), knight(202, 9002, "Orm", 5)}}}}};
  for (const int fallen : {201, 202}) {
    SCOPED_TRACE(fallen);
    const std::string name = "field-raise-party-" + std::to_string(fallen);
    doc["field"]["game"]["inject"] = {join, appear,
                                      {{"on", "load"},
                                       {"after", 0.5},
                                       {"push", "NtfyUpdateHp"},
                                       {"message", {{"Info", {{"ActorId", fallen}, {"Hp", 0}, {"MaxHp", 800}}}}}}};
    const SkillPressed pressed = PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), name), name, 7014);
    ASSERT_TRUE(pressed.run.failure.empty()) << pressed.run.failure << "\n" << pressed.run.log;
    ASSERT_GE(pressed.tappedAt, 0) << Lines(pressed.run);
    // This case's field model knows only the actors it spawned (it declares
    // no allies), so it refuses the cast at the party mate: what counts here
    // is whom the client names.
    const vorn::test::PeerLogEntry* cast = LeadersCast(pressed.run, 7014);
    if (fallen == 202) {
      EXPECT_EQ(cast, nullptr) << "a stranger raised: " << pressed.run.peers;
      continue;
    }
    ASSERT_NE(cast, nullptr) << pressed.run.peers;
    static const std::regex list(R"(TargetActorIdList: \[([\d, ]*)\])");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cast->fields, found, list)) << cast->fields;
    EXPECT_EQ(found[1].str(), "201") << "the fallen party mate alone: " << cast->fields;
  }
}

// The game server tells of the mage and the ranger each below a tenth of
// their HP at once: one warning shows, not two. Thirty seconds on, the knight
// falls as low, and, the warning's ten seconds long over, it shows again.
TEST(e2e_field, HeroesFallingLowWarnAtMostOnceInTenSeconds) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-hero-danger");
  const auto low = [](std::initializer_list<std::pair<int, int>> heroes) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [actor, hp] : heroes) list.push_back({{"ActorId", actor}, {"Hp", hp}, {"MaxHp", 800}});
    return nlohmann::json{{"reply", nlohmann::json::object()},
                          {"pushes", {{{"push", "NtfyUpdateHpList"}, {"message", {{"List", list}}}}}}};
  };
  nlohmann::json doc{{"base", "field-team"},
                     {"servers", {{"game", {{"Ping", {low({{3, 60}, {2, 70}}), low({{1, 50}}),
                                                      {{"reply", nlohmann::json::object()}}}}}}}}};
  vorn::e2e::Script script;
  script.then = [](double now) { return now > 90; };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-hero-danger"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  std::vector<double> warned;
  for (size_t i = 0; i < run.lines.size(); ++i)
    if (run.lines[i].find("vorn: message: ") == 0 && run.lines[i].find("HERO_DANGER") != std::string::npos)
      warned.push_back(run.lineTimes[i]);
  ASSERT_EQ(warned.size(), 2u) << Lines(run);
  EXPECT_GT(warned[1] - warned[0], 25.0) << "the second warning comes with the knight's fall";
}

// The ward as a heal: the server has told of the mage at 300 of 800 HP and
// the ranger at 600, the knight unhurt. Pressed while the knight fights, its
// cast names the mage and then the ranger, the most hurt first, and no slime.
TEST(e2e_field, AHealPressedOnTheFieldNamesTheWoundedHeroesMostHurtFirst) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-support.json");
  nlohmann::json doc = nlohmann::json::parse(in);
  doc["patch"] = "field-support-heal";
  // The heroes' HP as the server tells it when the team enters the map.
  std::ifstream chainIn(vorn::test::Scenario::Directory() + "/field-chain.json");
  nlohmann::json entry = nlohmann::json::parse(chainIn)["servers"]["game"]["CharacterInit"];
  for (auto& hero : entry[0]["reply"]["Char"]) {
    if (hero["ActorId"] == 2) hero["CurrHp"] = 600;
    if (hero["ActorId"] == 3) hero["CurrHp"] = 300;
  }
  doc["servers"]["game"]["CharacterInit"] = entry;
  const SkillPressed pressed =
      PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), "field-support-heal"), "field-support-heal", 7014);
  const vorn::test::PeerLogEntry* cast = nullptr;
  ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7014, cast));
  // The knight comes last, if the slime has bitten him by then.
  static const std::regex wounded(R"(TargetActorIdList: \[3, 2(, 1)?\])");
  EXPECT_TRUE(std::regex_search(cast->fields, wounded)) << "the wounded, the most hurt first: " << cast->fields;
}

// The ward for one: a cleanse of the slime's poison, of every debuff, or an
// SP heal. The server has laid the poison on the ranger, or told of her low
// on SP beside the mage a little lower than full; pressed while the knight
// fights, the cast names the ranger alone, not the knight nor a slime.
TEST(e2e_field, ASingleSupportPressedOnTheFieldNamesTheHeroItWouldMend) {
  const nlohmann::json poison = {{"push", "NtfyAddBuff"},
                                 {"message",
                                  {{"CastActorId", 301},
                                   {"TargetActorId", 2},
                                   {"BuffList",
                                    {{{"SkillBaseInfo", {{"Idx", 3304}, {"Level", 1}}},
                                      {"CasterActorId", 301},
                                      {"BuffId", 51},
                                      {"AbliltyIdx", 5332},
                                      {"Value", 30},
                                      {"RemainTime", 600000}}}}}}};
  struct Case {
    const char* patch;
    bool poisoned;
    int mageSp, rangerSp;
  };
  const Case cases[] = {
      {"field-support-cleanse", true, 100, 100},
      {"field-support-cleanse-all", true, 100, 100},
      {"field-support-sp", false, 80, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patch);
    std::ifstream in(vorn::test::Scenario::Directory() + "/field-support.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    doc["patch"] = c.patch;
    std::ifstream chainIn(vorn::test::Scenario::Directory() + "/field-chain.json");
    const nlohmann::json chain = nlohmann::json::parse(chainIn);
    nlohmann::json entry = chain["servers"]["game"]["CharacterInit"];
    nlohmann::json field = chain["field"];
    // The SP the server tells at entry and with every cast it echoes.
    const auto spOf = [&c](int actor) { return actor == 2 ? c.rangerSp : actor == 3 ? c.mageSp : 100; };
    for (auto& hero : entry[0]["reply"]["Char"]) {
      hero["CurrSp"] = spOf(hero["ActorId"].get<int>());
      hero["MaxSp"] = 100;
    }
    for (auto& hero : field["game"]["heroes"]) {
      hero["sp"] = spOf(hero["id"].get<int>());
      hero["maxSp"] = 100;
    }
    doc["field"] = field;
    // Laid as the team enters the map, long before the press.
    if (c.poisoned) entry[0]["pushes"] = nlohmann::json::array({poison});
    doc["servers"]["game"]["CharacterInit"] = entry;
    const SkillPressed pressed = PressWhileFighting(vorn::test::Scenario::Parse(doc.dump(), c.patch), c.patch, 7014);
    const vorn::test::PeerLogEntry* cast = nullptr;
    ASSERT_NO_FATAL_FAILURE(FindPressedCast(pressed, 7014, cast));
    EXPECT_NE(cast->fields.find("TargetActorIdList: [2]"), std::string::npos) << "the ranger alone: " << cast->fields;
  }
}

// Another player's kill takes the leader's first target a moment before the
// team's first hit: the model refuses that cast and the target disappears;
// the hero takes the next slime, whose hits the model takes, and the road
// still ends at "field done".
TEST(e2e_field, ACastRefusedForAGoneTargetSendsTheHeroToTheNextAndTheRoadEndsAtFieldDone) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-refused");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-refused"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(),
                          [](const std::string& l) { return l.find("  field done ") != std::string::npos; }));
  static const std::regex cast(R"(CastActorId: (\d+),.*TargetActorIdList: \[(\d+)\])");
  const vorn::test::PeerLogEntry* gone = nullptr;
  std::string goneHero, goneTarget;
  bool nextTaken = false;
  for (const auto& e : EntriesOf(run, "game", "CastSkill")) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(e->fields, m, cast)) << e->fields;
    if (!gone) {
      EXPECT_EQ(e->outcome.rfind("model;", 0), std::string::npos) << "a hit before the gone target's: " << e->outcome;
      if (e->outcome.find(", gone") == std::string::npos) continue;
      gone = e;
      goneHero = m[1].str();
      goneTarget = m[2].str();
      // Refused as a server refuses it, the disappearance beside the answer.
      EXPECT_NE(e->outcome.find("Result: FAIL"), std::string::npos) << e->outcome;
      EXPECT_NE(e->outcome.find("NtfyDisappear"), std::string::npos) << e->outcome;
      continue;
    }
    // No hero aims at the gone slime once its disappearance could arrive.
    if (e->time > gone->time + 1.0) { EXPECT_NE(m[2].str(), goneTarget) << e->time << " " << e->fields; }
    if (m[1].str() == goneHero && m[2].str() != goneTarget && e->outcome.rfind("model;", 0) == 0) nextTaken = true;
  }
  ASSERT_NE(gone, nullptr) << run.peers;
  EXPECT_TRUE(nextTaken) << "hero " << goneHero << " took no next target after " << goneTarget << "\n" << run.peers;
}

std::vector<std::string> FieldStagesOf(const vorn::e2e::RoadRun& run) {
  std::vector<std::string> stages;
  static const std::regex stage(R"(^vorn: stage +\d+  (.+?) +[\d.]+ s)");
  bool field = false;
  for (const auto& line : run.lines) {
    std::smatch m;
    if (!std::regex_search(line, m, stage)) continue;
    if (field) stages.push_back(m[1].str());
    field = field || m[1].str() == "run scene requested";
  }
  return stages;
}

const std::vector<std::string> kRoadStages = {"world open", "team placed", "field panel", "music", "camera follows",
                                              "auto-hunt", "monster in sight", "walking", "casting", "hit",
                                              "floating numbers", "target HP", "monster dead", "reward"};

// The field road on through the portal: after the kill and its drop the
// player walks the leader into portal 1001; the servers see the portal
// request taken, then the map-load notice answered with map 200's slimes,
// then a hit at one of them taken, and the run ends at "field done".
// What the second map shows once the team stands on it: each of its
// renderers' light map by colour texture, and its two lights' bake states.
struct SecondMapLighting {
  bool seen = false;
  std::vector<std::string> lightmaps;  // the scene's list
  std::string ground, bridge;
  bool sunBaked = false, lanternBaked = true;
};

SecondMapLighting LookAtSecondMap() {
  SecondMapLighting seen;
  for (auto* map : engine::Object::FindObjectsOfType<Arvelin::CoreMap>()) {
    if (map->gameObject()->name() != "MAP_Road_02") continue;
    const auto& maps = Arvelin::LightmapSettings::Global().lightmaps;
    auto colour = [&maps](int index) -> std::string {
      if (index < 0 || index >= static_cast<int>(maps.size()) || !maps[static_cast<size_t>(index)].lightmapColor)
        return "none";
      return maps[static_cast<size_t>(index)].lightmapColor->name();
    };
    auto renderer = [map, &colour](const char* path) -> std::string {
      engine::Transform* t = map->transform()->Find(path);
      const auto* r = t ? t->gameObject()->GetComponent<engine::Renderer>() : nullptr;
      return r ? colour(r->lightmapIndex()) : "no renderer";
    };
    auto baked = [map](const char* path) {
      engine::Transform* t = map->transform()->Find(path);
      auto* light = t ? t->gameObject()->GetComponent<engine::Light>() : nullptr;
      return light && light->bakingOutput().isBaked;
    };
    for (size_t i = 0; i < maps.size(); ++i) seen.lightmaps.push_back(colour(static_cast<int>(i)));
    seen.ground = renderer("GROUND");
    seen.bridge = renderer("BRIDGE");
    seen.sunBaked = baked("SUN");
    seen.lanternBaked = baked("LANTERN");
    seen.seen = true;
  }
  return seen;
}

TEST(e2e_field, TheRoadThroughThePortalKillsOnTheSecondMapAndEndsAtFieldDone) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-portal-road");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  options.throughPortal = true;
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-portal");
  EXPECT_EQ(scenario.player(), std::vector<std::string>{"--through-portal"});
  SecondMapLighting second;
  vorn::e2e::Script script;
  script.each = [&second](double) {
    if (!second.seen && vorn::e2e::SettledField(200)) second = LookAtSecondMap();
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  // The second map's newer feature merged into the list the first map left:
  // the light map both share is found again, its own is appended, and its
  // real-time lantern keeps its state.
  ASSERT_TRUE(second.seen) << run.failure;
  EXPECT_EQ(second.lightmaps, (std::vector<std::string>{"LM_Road_01_0", "LM_Road_01_1", "LM_Road_02_0"}));
  EXPECT_EQ(second.ground, "LM_Road_02_0");
  EXPECT_EQ(second.bridge, "LM_Road_01_1");
  EXPECT_TRUE(second.sunBaked);
  EXPECT_FALSE(second.lanternBaked);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  std::vector<std::string> want = kRoadStages;
  for (const char* s : {"portal walk", "loading window", "map moved", "team arrived", "hunt again", "second kill", "field done"})
    want.push_back(s);
  EXPECT_EQ(FieldStagesOf(run), want);
  const auto portals = EntriesOf(run, "game", "MovePortal");
  ASSERT_EQ(portals.size(), 1u) << run.peers;
  EXPECT_EQ(portals[0]->outcome.rfind("model;", 0), 0u) << portals[0]->outcome;
  const auto loads = EntriesOf(run, "game", "NtfyMapLoadComPlete");
  ASSERT_EQ(loads.size(), 2u) << run.peers;
  EXPECT_GT(loads[1]->time, portals[0]->time);
  bool killedBefore = false, hitAfter = false;
  // A kill is a hit that leaves its victim no HP.
  static const std::regex kill(R"(ActorId: \d+, Hp: 0,)");
  for (const auto* e : EntriesOf(run, "game", "CastSkill")) {
    const bool taken = e->outcome.rfind("model;", 0) == 0;
    if (e->time < portals[0]->time && taken && std::regex_search(e->outcome, kill)) killedBefore = true;
    if (e->time > loads[1]->time && taken) hitAfter = true;
  }
  EXPECT_TRUE(killedBefore) << "no kill on map 100 before the portal";
  EXPECT_TRUE(hitAfter) << "no hit taken on map 200";
}

// The game server's move push on the leader's first move: the road goes on
// on the second game server through every stage to "field done", its hits
// taken by the second model, the first server asked nothing more.
TEST(e2e_field, TheRoadOnTheSecondGameServerPlaysEveryStageToFieldDone) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-reconnect-road");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-reconnect"), options, dir, VORN_CLIENT_CONTENT, 200);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  std::vector<std::string> want = kRoadStages;
  want.push_back("field done");
  EXPECT_EQ(FieldStagesOf(run), want);
  const auto pushed = std::find_if(run.peerEntries.begin(), run.peerEntries.end(), [](const auto& e) {
    return e.server == "game" && e.outcome.find("NtfyMoveServer") != std::string::npos;
  });
  ASSERT_NE(pushed, run.peerEntries.end()) << run.peers;
  const auto connects = EntriesOf(run, "game2", "Connect");
  ASSERT_EQ(connects.size(), 1u) << run.peers;
  EXPECT_GT(connects[0]->time, pushed->time);
  int taken = 0;
  for (const auto* e : EntriesOf(run, "game2", "CastSkill")) taken += e->outcome.rfind("model;", 0) == 0 ? 1 : 0;
  EXPECT_GE(taken, 1) << run.peers;
  EXPECT_TRUE(EntriesOf(run, "game", "CastSkill").empty()) << "a hit on the server the team left";
}

// Portal 1001 stands at (10, 0, 10); its link 5001 leads to map 200, where
// the team arrives at portal 2001's arrival, outside its trigger, and the
// model's two slimes of map 200 stand. Map 100's part map stands with it and
// leaves with it.
TEST(e2e_field, TheLeaderWalksIntoAPortalAndTheTeamStandsOnTheOtherMapWithItsMonsters) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-portal");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-portal");
  // Where the model puts map 200's slimes once the team passes.
  vorn::test::FieldModel expected(
      vorn::test::FieldModel::Parse(scenario.Field("game"), vorn::test::FieldModel::RoadTables()));
  ASSERT_TRUE(expected.Move({{"List", {{{"ActorId", 1}, {"Pos", {{"X", 10}, {"Y", 0}, {"Z", 10}}}}}}}, 10).refusal.empty());
  const vorn::test::FieldAnswer passed = expected.MovePortal({{"Type", 1}, {"TypeIdx", 5001}}, 10);
  ASSERT_TRUE(passed.refusal.empty()) << passed.refusal;
  const float arrivalX = passed.reply["Pos"]["X"].get<float>(), arrivalZ = passed.reply["Pos"]["Z"].get<float>();
  ASSERT_EQ(expected.monsters().size(), 2u);
  int phase = 0;
  Steering keys;
  double walkedAt = 0;
  std::vector<float> monsterError;
  float leaderFromArrival = -1;
  std::string where;
  size_t portalCount = 0, arrowsShown = 0;
  engine::Vector3 partRockAt{-1, -1, -1};
  bool partRockAfter = true;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    if (phase == 0) {
      VORN::ZoneWorld* zone = FieldStandingOn(100);
      if (!zone || !TeamStands(*zone)) return false;
      if (const engine::GameObject* rock = PartMapRock()) partRockAt = rock->transform()->position();
      // The portal shows its arrow, drawn, where the map's table puts it.
      portalCount = zone->MapPortalInfos().size();
      for (size_t i = 0; i < zone->PortalArrows().size() && i < portalCount; ++i)
        if (const engine::GameObject* arrow = zone->PortalArrows()[i].Get())
          if (arrow->activeInHierarchy() && !arrow->GetComponentsInChildren<engine::Renderer>(false).empty() &&
              engine::Vector3::Distance(arrow->transform()->position(), zone->MapPortalInfos()[i].ArrowPosition) < 1e-3f)
            ++arrowsShown;
      walkedAt = now;
      phase = 1;
    }
    if (phase == 1) {
      if (VORN::ZoneWorld* zone = FieldStandingOn(100)) {
        const engine::Vector3 at = zone->GetLeaderPawn()->transform()->position();
        where = "leader at " + std::to_string(at.x) + "," + std::to_string(at.z);
        keys.Toward(at, {10, 0, 10}, 0.4f);
      } else {
        keys.LetGo();
      }
      if (VORN::DataManager::inst()->curMapIndex() == 200) phase = 2;
      return now > walkedAt + 30;
    }
    keys.LetGo();
    VORN::ZoneWorld* zone = FieldStandingOn(200);
    if (!zone || !TeamStands(*zone)) return now > walkedAt + 60;
    for (const auto& m : expected.monsters())
      if (!zone->FindPawnBase(m.id)) return now > walkedAt + 60;
    for (const auto& m : expected.monsters()) {
      const engine::Vector3 at = zone->FindPawnBase(m.id)->transform()->position();
      monsterError.push_back(std::hypot(at.x - m.at.x, at.z - m.at.z));
    }
    const engine::Vector3 leader = zone->GetLeaderPawn()->transform()->position();
    leaderFromArrival = std::hypot(leader.x - arrivalX, leader.z - arrivalZ);
    where = "leader at " + std::to_string(leader.x) + "," + std::to_string(leader.z);
    partRockAfter = PartMapRock() != nullptr;
    phase = 3;
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 3) << run.failure << "\nphase " << phase << " " << where << "\n"
                                                 << run.peers << run.log;
  for (float e : monsterError) EXPECT_LT(e, 0.1f) << "a slime of map 200 away from its seeded place";
  EXPECT_LT(leaderFromArrival, 0.5f) << "the leader away from the link's arrival: " << where;
  EXPECT_GE(portalCount, 1u);
  EXPECT_EQ(arrowsShown, portalCount) << "a portal without its arrow";
  EXPECT_LT(engine::Vector3::Distance(partRockAt, {30, 0, -20}), 1e-3f) << "map 100's part map is not drawn where it stands";
  EXPECT_FALSE(partRockAfter) << "map 100's part map stayed on map 200";
  EXPECT_EQ(run.log.find("could not be made"), std::string::npos) << run.log;
  // The servers' order: the portal request taken by the model, then the
  // map-load notice, answered with map 200's list; no bounce back.
  const auto portals = EntriesOf(run, "game", "MovePortal");
  ASSERT_EQ(portals.size(), 1u) << run.peers;
  EXPECT_EQ(portals[0]->outcome.rfind("model;", 0), 0u) << portals[0]->outcome;
  EXPECT_NE(portals[0]->fields.find("TypeIdx: 5001"), std::string::npos) << portals[0]->fields;
  const auto loads = EntriesOf(run, "game", "NtfyMapLoadComPlete");
  ASSERT_EQ(loads.size(), 2u) << run.peers;
  EXPECT_GT(loads[1]->time, portals[0]->time);
  for (const auto& m : expected.monsters())
    EXPECT_NE(loads[1]->outcome.find("ActorId: " + std::to_string(m.id)), std::string::npos) << loads[1]->outcome;
  // Every move the client sent was one a hero can make, but for those sent
  // from the portal request on until the map moved: the model stands the
  // team at the arrival by then.
  for (const auto* e : EntriesOf(run, "game", "Move"))
    if (e->time < portals[0]->time || e->time > loads[1]->time) {
      EXPECT_EQ(e->outcome.rfind("model;", 0), 0u) << e->time << " " << e->outcome;
    }
}

// The leader's first move is answered with the move-server push naming the
// second game server: the client leaves the first for it, the second sees
// the connect before the character initialisation, the team stands on the
// map again among the second model's slimes and its moves reach that model.
TEST(e2e_field, AMoveServerPushTakesTheTeamToTheSecondGameServersField) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-reconnect");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-reconnect");
  const vorn::test::FieldModel second(
      vorn::test::FieldModel::Parse(scenario.Field("game2"), vorn::test::FieldModel::RoadTables()));
  int phase = 0;
  double pushedAt = 0;
  std::vector<float> slimeError;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (phase == 0) {
      VORN::ZoneWorld* zone = FieldStandingOn(100);
      if (!zone || !TeamStands(*zone)) return false;
      engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
      pushedAt = now;
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (!wm->IsCompleteConnect() || !dm->IsCharacterInitComplete() || now < pushedAt + 1) return now > pushedAt + 60;
      VORN::ZoneWorld* zone = FieldStandingOn(100);
      if (!zone || !TeamStands(*zone)) return now > pushedAt + 60;
      for (const auto& m : second.monsters())
        if (!zone->FindPawnBase(m.id)) return now > pushedAt + 60;
      for (const auto& m : second.monsters()) {
        const engine::Vector3 at = zone->FindPawnBase(m.id)->transform()->position();
        slimeError.push_back(std::hypot(at.x - m.at.x, at.z - m.at.z));
      }
      // A short walk on the second server.
      engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::A, 0.5);
      pushedAt = now;
      phase = 2;
      return false;
    }
    return now > pushedAt + 2.5;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  for (float e : slimeError) EXPECT_LT(e, 0.1f) << "a slime of the second server away from its seeded place";
  // The requests per server, the second's apart: its connect, then the initialisation, then moves its model takes.
  std::vector<std::string> game2;
  for (const auto& e : run.peerEntries)
    if (e.server == "game2" && e.request != "Ping") game2.push_back(e.request);
  const auto connect = std::find(game2.begin(), game2.end(), "Connect");
  ASSERT_NE(connect, game2.end()) << ::testing::PrintToString(game2);
  const auto init = std::find(connect, game2.end(), "CharacterInit");
  ASSERT_NE(init, game2.end()) << ::testing::PrintToString(game2);
  EXPECT_NE(std::find(init, game2.end(), "Move"), game2.end()) << ::testing::PrintToString(game2);
  for (const auto* e : EntriesOf(run, "game2", "Move")) EXPECT_EQ(e->outcome.rfind("model;", 0), 0u) << e->outcome;
  EXPECT_EQ(std::count(game2.begin(), game2.end(), "Connect"), 1);
  // The first server saw the connect once and nothing after the push's answer but what was under way.
  EXPECT_EQ(EntriesOf(run, "game", "Connect").size(), 1u);
  EXPECT_EQ(EntriesOf(run, "game2", "NtfyMapLoadComPlete").size(), 1u) << run.peers;
  // The connect key the push named is never logged nor printed.
  std::string printed;
  for (const auto& l : run.lines) printed += l + "\n";
  EXPECT_EQ(run.log.find("3735928559"), std::string::npos);
  EXPECT_EQ(printed.find("3735928559"), std::string::npos);
}

// A crowd about the team: twenty other players appear where the field
// model placed them by its seed and walk where its moves, five a second,
// send them; twenty slimes stand about the leader.
TEST(e2e_field, TheModelsCrowdOfOtherPlayersWalksWhereItsMovesSendThem) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-crowd");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field-crowd");
  int phase = 0;
  double watchedFrom = 0;
  std::vector<std::pair<int32_t, engine::Vector3>> seen;
  int monsters = 0;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return now > 60;
    if (phase == 0) {
      for (int32_t id = 201; id < 221; ++id)
        if (!zone->GetOtherPawn(id)) return now > 60;
      watchedFrom = now;
      phase = 1;
    }
    if (now < watchedFrom + 3) return false;
    for (int32_t id = 201; id < 221; ++id)
      if (VORN::BasePawn* p = zone->GetOtherPawn(id)) seen.emplace_back(id, p->transform()->position());
    for (int32_t id = 301; id < 321; ++id) monsters += zone->FindPawnBase(id) ? 1 : 0;
    phase = 2;
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_EQ(monsters, 20);
  ASSERT_EQ(seen.size(), 20u);
  // The model as the peer ran it: entered at the connect, moved at each due time since.
  const auto connects = EntriesOf(run, "game", "Connect");
  ASSERT_EQ(connects.size(), 1u);
  vorn::test::FieldModel model(vorn::test::FieldModel::Parse(scenario.Field("game"), vorn::test::FieldModel::RoadTables()));
  model.Enter(connects[0]->time);
  const double at = run.seconds;
  while (model.NextDue() <= at + 1e-9) model.Tick(model.NextDue());
  size_t moves = 0;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.request == "(due)") moves += e.outcome.find("NtfyMove") != std::string::npos ? 1 : 0;
  EXPECT_GE(moves, 10u) << "five a second";
  for (const auto& [id, pos] : seen) {
    const auto other = std::find_if(model.others().begin(), model.others().end(), [id = id](const auto& o) { return o.id == id; });
    ASSERT_NE(other, model.others().end()) << id;
    // A pawn walks toward its last move at the pushed speed: a step behind at most.
    EXPECT_LT(std::hypot(pos.x - other->at.x, pos.z - other->at.z), 1.0f)
        << "other " << id << " at " << pos.x << "," << pos.z << ", pushed " << other->at.x << "," << other->at.z;
  }
}

// A crowded server flushes its sight: 10,000 other players in 40 appear
// lists at once, a moment after the team first walks. The client shows as
// many as its settings allow, keeps a bounded few waiting for room (saying
// so once), makes the shown ones over the next frames and plays its road to
// "field done" as ever.
TEST(e2e_field, TenThousandPlayersAppearingInOneBurstAreShownUpToTheLimitAndTheRoadEndsAtFieldDone) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-burst");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  size_t shown = 0, standing = 0, waiting = 0;
  bool drained = false;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!zone || !dm) return now > 150;
    VORN::PawnFactory* factory = zone->pawnFactory();
    shown = static_cast<size_t>(dm->OtherPawnDatas().Count());
    waiting = static_cast<size_t>(dm->WaitAppearOtherPawnDatas().Count());
    standing = 0;
    for (const auto& [id, data] : dm->OtherPawnDatas()) standing += zone->GetOtherPawn(id) ? 1 : 0;
    drained = shown > 0 && factory && factory->OtherAppearCount() == 0 && !factory->IsAppearing();
    return drained || now > 150;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-burst"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                          [](const std::string& l) { return l.find("  field done ") != std::string::npos; }),
            1);
  ASSERT_TRUE(drained) << shown << " shown, " << standing << " standing\n" << run.log;
  // The client's settings: at most 40 others shown while more wait (the
  // registry reaches one over), each of them standing on the map.
  EXPECT_EQ(shown, 41u);
  EXPECT_EQ(standing, shown);
  EXPECT_GT(waiting, 0u);
  EXPECT_LE(waiting, 160u);
  const std::string full = "other players wait for room to be shown";
  size_t lines = 0;
  for (size_t at = run.log.find(full); at != std::string::npos; at = run.log.find(full, at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << run.log.substr(0, 4000);
}

// The same burst with its last 20 players leaving sight right behind the
// lists: the frame the burst lands takes on only its first part, the rest
// comes over the next frames, and the departures, though they arrived with
// the lists, apply after every appear: none of the 20 is kept, waiting or
// shown.
TEST(e2e_field, ABurstSpreadOverFramesKeepsThePushesBehindItInOrder) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-burst-gone");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  constexpr int32_t kFirst = 20001, kCount = 10000, kGone = 20;
  int32_t landedHighest = -1;
  size_t shown = 0, waiting = 0, goneKept = 0;
  double drainedAt = -1;
  bool drained = false;
  vorn::e2e::Script script;
  // The burst lands while the player walks its road: each frame is looked at.
  script.each = [&](double) {
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (landedHighest >= 0 || !dm || dm->OtherPawnDatas().Count() == 0) return;
    landedHighest = 0;
    for (const auto& [id, data] : dm->WaitAppearOtherPawnDatas()) landedHighest = std::max(landedHighest, id);
  };
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!zone || !dm) return now > 150;
    shown = static_cast<size_t>(dm->OtherPawnDatas().Count());
    waiting = static_cast<size_t>(dm->WaitAppearOtherPawnDatas().Count());
    goneKept = 0;
    for (int32_t id = kFirst + kCount - kGone; id < kFirst + kCount; ++id) goneKept += dm->GetOtherPawnData(id, true) ? 1 : 0;
    VORN::PawnFactory* factory = zone->pawnFactory();
    const bool made = shown > 0 && factory && factory->OtherAppearCount() == 0 && !factory->IsAppearing();
    if (made && drainedAt < 0) drainedAt = now;
    // The lists are taken on long before the shown ones are made; a second more.
    drained = drainedAt >= 0 && now > drainedAt + 1;
    return drained || now > 150;
  };
  nlohmann::json game = vorn::test::Scenario::Named("field-burst").Field("game");
  game["burst"]["gone"] = kGone;
  vorn::test::Scenario scenario = vorn::test::Scenario::Parse(
      nlohmann::json{{"base", "field-burst"}, {"field", {{"game", game}}}, {"servers", {{"game", nlohmann::json::object()}}}}
          .dump(),
      "field-burst-gone");
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(std::move(scenario), options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(drained) << shown << " shown, " << waiting << " waiting\n" << run.failure << "\n" << run.log.substr(0, 4000);
  EXPECT_EQ(shown, 41u);
  // Landing: the first lists' players only, the last list's still to come.
  EXPECT_GT(landedHighest, 0);
  EXPECT_LT(landedHighest, kFirst + kCount - 250);
  EXPECT_EQ(goneKept, 0u);
  EXPECT_LE(waiting, 160u - kGone);
}

// Automatic movement to a point of map 200: the route job gives the leg to
// portal 1001 and the leg on map 200; the leader walks the first on the
// baked mesh into the portal, the peer takes the portal request, and once
// the loading window is gone the movement walks the second with the kind it
// started with, though the kind was none meanwhile, and hunts on arrival.
TEST(e2e_field, AnAutomaticMoveToTheOtherMapWalksBothLegsThroughThePortal) {
  using Kind = VORN::WorldManager::AUTO_MOVE_TYPE;
  const fs::path dir = RoadCaseFolder("vorn-e2e-auto-move");
  const engine::Vector3 goal{2, 0, 16};
  int phase = 0;
  double startedAt = 0;
  size_t legsAfterSearch = 0;
  int64_t nextLegMap = 0;
  Kind planned = Kind::None;
  bool noneMeanwhile = false;
  float leaderFromGoal = -1;
  double groupSeen = -1;
  std::string where;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::WorldManager* wm = VORN::WorldManager::inst();
    VORN::DataManager* dm = VORN::DataManager::inst();
    switch (phase) {
      case 0: {
        VORN::ZoneWorld* zone = FieldStandingOn(100);
        if (!zone || !TeamStands(*zone)) return false;
        // A player moves once the field's controls are up: the control group
        // stops the leader when it first hears that auto hunting is off.
        VORN::UIPanel_RunMain* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
        if (!panel || !panel->_controlGroupUI) return false;
        if (groupSeen < 0) groupSeen = now;
        if (now < groupSeen + 0.5) return false;
        const engine::Vector3 at = zone->GetLeaderPawn()->transform()->position();
        wm->SetupAutoMoveDestination(100, at, 200, goal, Kind::QUEST_HUNT, 1.0f, false);
        startedAt = now;
        phase = 1;
        return false;
      }
      case 1:  // the job's plan: this map's leg walked now, the other map's waiting
        if (wm->IsRouteSearching()) return now > startedAt + 10;
        legsAfterSearch = wm->AutoMoveNextDestinationDatas().size();
        nextLegMap = legsAfterSearch ? wm->AutoMoveNextDestinationDatas().front()._mapIndex : 0;
        planned = wm->PreMoveTriggerType();
        phase = 2;
        return false;
      case 2:
        if (dm->curMapIndex() == 200 && wm->IsAutoMoveTrigger() == Kind::None) noneMeanwhile = true;
        if (dm->UserAutoHunting().Value()) phase = 3;
        if (VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld(); zone && zone->GetLeaderPawn()) {
          const engine::Vector3 at = zone->GetLeaderPawn()->transform()->position();
          where = "map " + std::to_string(dm->curMapIndex()) + " leader at " + std::to_string(at.x) + "," +
                  std::to_string(at.z) + " in state " + std::to_string(static_cast<int>(zone->GetLeaderPawn()->CurState())) +
                  ", moving kind " + std::to_string(static_cast<int>(wm->IsAutoMoveTrigger()));
        }
        if (phase == 2) return now > startedAt + 60;
        if (VORN::ZoneWorld* zone = FieldStandingOn(200)) {
          const engine::Vector3 at = zone->GetLeaderPawn()->transform()->position();
          leaderFromGoal = std::hypot(at.x - goal.x, at.z - goal.z);
        }
        return true;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("auto-move"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 3)
      << run.failure << "\nphase " << phase << " " << where << ", legs " << legsAfterSearch << " to map " << nextLegMap
      << ", kind " << static_cast<int>(planned) << "\n" << run.peers << run.log;
  EXPECT_EQ(legsAfterSearch, 1u);
  EXPECT_EQ(nextLegMap, 200);
  EXPECT_EQ(planned, Kind::QUEST_HUNT);
  EXPECT_TRUE(noneMeanwhile) << "the kind stood set through the map move";
  EXPECT_GE(leaderFromGoal, 0.0f);
  EXPECT_LE(leaderFromGoal, 1.5f) << where;
  // The servers' order: the portal request, the map-load notice, then the
  // second leg's moves on map 200, where it lands.
  const auto portals = EntriesOf(run, "game", "MovePortal");
  ASSERT_EQ(portals.size(), 1u) << run.peers;
  EXPECT_EQ(portals[0]->outcome.rfind("model;", 0), 0u) << portals[0]->outcome;
  EXPECT_NE(portals[0]->fields.find("TypeIdx: 5001"), std::string::npos) << portals[0]->fields;
  const auto loads = EntriesOf(run, "game", "NtfyMapLoadComPlete");
  ASSERT_EQ(loads.size(), 2u) << run.peers;
  int secondLeg = 0;
  // The leader walks on toward the portal's centre until the map moves; the
  // model already stands the team at the arrival then, so it may refuse
  // those few moves, and only those.
  for (const auto* e : EntriesOf(run, "game", "Move")) {
    const bool inPassage = e->time >= portals[0]->time && e->time < loads[1]->time;
    if (!inPassage) {
      EXPECT_EQ(e->outcome.rfind("model;", 0), 0u) << e->time << " " << e->fields << " " << e->outcome;
    }
    if (e->time > loads[1]->time) ++secondLeg;
  }
  EXPECT_GE(secondLeg, 3) << run.peers;
}

// The game server goes away 3 s after the map-load notice and takes no
// connection after: the player sees the reconnect window, then the start
// scene, and the run ends in the field stage it was in with that reason.
TEST(e2e_field, TheGameServerGoneMidFieldEndsTheRunAtTheStartSceneNamingItsStage) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-gone");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  vorn::e2e::Script script;
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-gone"), options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  std::string tail;
  for (size_t i = run.lines.size() > 12 ? run.lines.size() - 12 : 0; i < run.lines.size(); ++i)
    tail += std::to_string(run.lineTimes[i]) + " " + run.lines[i] + "\n";
  double goneAt = -1;
  for (const auto& e : run.peerEntries)
    if (e.server == "game" && e.outcome.find("; gone") != std::string::npos) goneAt = e.time;
  ASSERT_GE(goneAt, 0) << run.failure << run.peers;
  EXPECT_FALSE(run.finished);
  EXPECT_NE(run.failure.find("the game connection was lost and the reconnect gave up: back to the start scene"),
            std::string::npos)
      << run.failure << "\n" << tail << run.peers << run.log;
  // Named by the field stage it was in.
  EXPECT_EQ(run.failure.rfind("stage ", 0), 0u) << run.failure;
  for (const char* before : {"stage world open", "stage team placed"}) EXPECT_NE(run.failure.rfind(before, 0), 0u) << run.failure;
  const auto lost = std::find_if(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.find("the game connection was lost at") != std::string::npos;
  });
  ASSERT_NE(lost, run.lines.end()) << tail;
  // Within the reconnect's limit of the loss.
  EXPECT_LT(run.seconds - goneAt, 75.0) << run.seconds << " " << goneAt;
}


// The model holds a slime beside the leader's way but never announces it:
// auto hunting is on, yet no monster comes into sight, and the run ends at
// that stage with its reason, the map-load answered with an empty list.
TEST(e2e_field, AMonsterNeverAnnouncedEndsTheRunAtMonsterInSight) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-unannounced");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-unannounced"), options, dir,
                                                     VORN_CLIENT_CONTENT, 200);
  fs::remove_all(dir);
  EXPECT_FALSE(run.finished);
  EXPECT_EQ(run.failure, "stage monster in sight (after auto-hunt): no monster appeared on map 100 after 10 s")
      << run.failure;
  const auto loads = EntriesOf(run, "game", "NtfyMapLoadComPlete");
  ASSERT_EQ(loads.size(), 1u) << run.peers;
  EXPECT_NE(loads[0]->outcome.find("AppearList: []"), std::string::npos) << loads[0]->outcome;
  for (const auto& e : run.peerEntries) EXPECT_NE(e.request, "CastSkill") << e.fields;
}

}  // namespace

namespace {

// A channel move stops the walking leader before it asks the server: the
// minimap's channel button, a channel's row and the move, as a player presses
// them. Each row's crowd label wears its crowd's colour from the UI settings.
TEST(e2e_field, AChannelMoveStopsTheWalkingLeaderBeforeItsRequest) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-channel-move");
  int phase = 0;
  double at = 0;
  bool walking = false, stopped = false, autoMoveOff = false;
  std::map<int32_t, engine::Color> crowdColours;
  std::string where;
  vorn::e2e::RoadPhases presses;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return false;
    VORN::BasePawn* leader = zone->GetLeaderPawn();
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = main ? main->_entryMinimap.Get() : nullptr;
    VORN::UIEntry_ChannelList* list = minimap ? minimap->_entryChannelList.Get() : nullptr;
    where = "phase " + std::to_string(phase) + (list ? "" : " no channel list") + " " + presses.waited;
    if (!list) return now > 80;
    VORN::UISlot_Channel* three = nullptr;
    for (const auto& row : list->Rows())
      if (row && row->ChannelID() == 3 && vorn::client::Live(row.Get())) three = row.Get();
    switch (phase) {
      case 0:  // the minimap's tab, then its channel button, until the list shows
        presses.waited = "the channel list";
        if (list->IsListShown()) {
          at = now;
          phase = 1;
        } else if (!minimap->gameObject()->activeInHierarchy()) {
          presses.Tapped(main->_tglSubMenuMinimap.Get(), now);
        } else {
          presses.Tapped(minimap->_BtnChannel.Get(), now);
        }
        return now > 80;
      case 1:  // channel 3's row
        presses.waited = "channel 3 chosen";
        for (const auto& row : list->Rows())
          if (row && vorn::client::Live(row.Get()) && row->_TxtCahnnelState.Get())
            crowdColours[row->ChannelID()] = row->_TxtCahnnelState->color();
        if (three && list->CurrentSelectChannel() == three) {
          phase = 2;
          return false;
        }
        if (three) presses.Tapped(three->_BtnChannel.Get(), now);
        return now > at + 5;
      case 2: {  // the leader sets off, and the player presses the move at once
        presses.waited = "the move pressed";
        if (auto* hero = dynamic_cast<VORN::PlayerPawn*>(leader)) hero->GotoPosition({8, 0, 8});
        const bool wasWalking = leader->IsMoveState();
        if (!presses.Tapped(list->_BtnChannelMove.Get(), now)) return now > at + 10;
        walking = wasWalking;
        stopped = !leader->IsMoveState();
        autoMoveOff = VORN::WorldManager::inst()->IsAutoMoveTrigger() == VORN::WorldManager::AUTO_MOVE_TYPE::None;
        at = now;
        phase = 3;
        return false;
      }
      default:
        return VORN::DataManager::inst()->ChannelID() == 3 || now > at + 5;
    }
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-channel-move"), {true, nullptr},
                                                     dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 3) << run.failure << "\n" << where << "\n" << run.log;
  EXPECT_TRUE(walking);
  EXPECT_TRUE(stopped) << "the leader stops before the move is asked";
  EXPECT_TRUE(autoMoveOff);
  const auto game = vorn::e2e::RequestsTo(run, "game");
  EXPECT_NE(std::find(game.begin(), game.end(), "MoveChannel"), game.end());

  // The crowds the peer answers (0.4, 0.41, 0.8 and 1.5 on channels 1, 2, 3
  // and 5) in the colours the content's settings give them, not the white of
  // no settings.
  const std::pair<int32_t, engine::Color> crowds[] = {{1, engine::Color(0.3921569f, 0.8627451f, 0.3921569f, 1)},
                                                      {2, engine::Color(0.9411765f, 0.8627451f, 0.3137255f, 1)},
                                                      {3, engine::Color(1, 0.5882353f, 0.1960784f, 1)},
                                                      {5, engine::Color(1, 0.2745098f, 0.2352941f, 1)}};
  for (const auto& [channel, colour] : crowds) {
    ASSERT_TRUE(crowdColours.count(channel)) << channel;
    EXPECT_EQ(crowdColours[channel], colour) << "channel " << channel;
  }
  EXPECT_EQ(run.log.find("UISettings"), std::string::npos) << "the settings load without complaint";
}

// The auto-battle's targeting range, chosen on the minimap: its range button
// opens the list on the range the options hold (no limit, as a new family
// starts), a tap on the 20 m row closes it and the button reads the new
// range, and the list opened again marks that row alone. The options keep it.
TEST(e2e_field, TheMinimapsRangeListSetsTheTargetingRangeTheButtonThenShows) {
  vorn::e2e::PopupSteps road;
  const auto hud = [] {
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    return main ? main->_entryMinimap.Get() : nullptr;
  };
  // The rows whose selection mark shows, by their position in the list.
  const auto marked = [](const VORN::UIEntry_TargetRange& list) {
    std::vector<size_t> rows;
    for (size_t i = 0; i < list._rangeScrollList.size(); ++i) {
      const auto& slot = list._rangeScrollList[i];
      if (slot && slot->_SelectImgObj && slot->_SelectImgObj->activeSelf()) rows.push_back(i);
    }
    return rows;
  };
  std::string labelBefore, labelAfter, rowLabel;
  std::vector<size_t> markedFirst, markedAgain;
  road.Then("the minimap opened from its tab", [&](double now) {
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud();
    if (!vorn::client::FieldSettled() || !minimap || !main->_tglSubMenuMinimap) return false;
    if (!minimap->gameObject()->activeInHierarchy()) {
      road.Tapped(main->_tglSubMenuMinimap.Get(), now);
      return false;
    }
    labelBefore = vorn::client::LabelText(minimap->_TargetRangeTxt.Get());
    return true;
  });
  const auto openList = [&](std::vector<size_t>& marks) {
    return [&](double now) {
      VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud();
      VORN::UIEntry_TargetRange* list = minimap ? minimap->_entryTargetRange.Get() : nullptr;
      if (!list) return false;
      if (!list->gameObject()->activeInHierarchy()) {
        road.Tapped(minimap->_BtnTargetRange.Get(), now);
        return false;
      }
      marks = marked(*list);
      return true;
    };
  };
  road.Then("the range list opened from its button", openList(markedFirst));
  road.Then("the 20 m row tapped", [&](double now) {
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud();
    VORN::UIEntry_TargetRange* list = minimap ? minimap->_entryTargetRange.Get() : nullptr;
    if (!list || list->_rangeScrollList.size() < 5 || !list->_rangeScrollList[1]) return false;
    if (list->gameObject()->activeInHierarchy()) {
      road.Tapped(list->_rangeScrollList[1]->Btn(), now);
      return false;
    }
    rowLabel = vorn::client::LabelText(list->_rangeScrollList[1]->txtRange());
    labelAfter = vorn::client::LabelText(minimap->_TargetRangeTxt.Get());
    return true;
  });
  road.Then("the range list opened again", openList(markedAgain));
  vorn::e2e::ScreenRoad field{.scenario = "target-range",
                              .json = R"({"base": "field-team", "patch": "target-range", "servers": {}})",
                              .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(markedFirst, std::vector<size_t>{4}) << "a new family's options hold no limit";
  EXPECT_EQ(rowLabel, "20 m");
  EXPECT_NE(labelBefore, labelAfter);
  EXPECT_EQ(labelAfter, "20 m") << "the range button reads the range chosen";
  EXPECT_EQ(markedAgain, std::vector<size_t>{1}) << "the chosen row alone is marked";
  VORN::cOptionData& options = VORN::DataManager::inst()->OptionData();
  const int32_t bits = options.GetOptionConfigCategory(VORN::eOptionCategory::AUTO_MANUAL);
  EXPECT_EQ(bits & 0x1f, 2) << "the options hold the 20 m range alone: " << bits;
  EXPECT_EQ(bits & ~0x1f, VORN::cOptionData::AUTOMANUAL_DEFAULT & ~0x1f) << "the other battle options stay";
  EXPECT_FLOAT_EQ(options.AutoHuntLimitDistance(), 20.0f) << "the auto-battle hunts within the range chosen";
}

// The minimap shows another player and a slime in sight, and when the server
// says they left, their marks go from the map and back to the icon pool, so
// the next pawn seen takes one of them instead of a new icon.
TEST(e2e_field, TheMinimapTakesBackTheMarksOfAPlayerAndASlimeThatLeave) {
  constexpr int32_t kOther = 201, kSlime = 301;
  vorn::e2e::PopupSteps road;
  const auto hud = [] {
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    return main ? main->_entryMinimap.Get() : nullptr;
  };
  // The mark of a pawn the minimap shows, or null.
  const auto markOf = [](VORN::UIEntry_RunMainSubMenuMinimap& minimap, int32_t id) -> VORN::MovingIconEntry* {
    for (const auto& icon : minimap.PawnIcons())
      if (icon && icon->PawnId() == id && icon->gameObject()->activeInHierarchy()) return icon.Get();
    return nullptr;
  };
  engine::Ref<VORN::MovingIconEntry> otherMark, slimeMark;
  road.Then("the minimap opened from its tab", [&](double now) {
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud();
    if (!vorn::client::FieldSettled() || !minimap || !main->_tglSubMenuMinimap) return false;
    if (minimap->gameObject()->activeInHierarchy()) return true;
    road.Tapped(main->_tglSubMenuMinimap.Get(), now);
    return false;
  });
  road.Then("the player's and the slime's marks", [&](double) {
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud();
    if (!minimap) return false;
    otherMark = markOf(*minimap, kOther);
    slimeMark = markOf(*minimap, kSlime);
    return otherMark && slimeMark;
  });
  // Once both are gone: whether each mark is hidden and idle in its pool,
  // and how many person marks stay in use.
  std::vector<bool> hidden, idle;
  size_t personsInUse = 0;
  road.Then("both marks gone", [&](double) {
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud();
    if (!minimap || !minimap->_MovingIconFactory || markOf(*minimap, kOther) || markOf(*minimap, kSlime)) return false;
    VORN::MovingIconFactory::IconPool pool = minimap->_MovingIconFactory->Pool();
    for (const auto& mark : {otherMark, slimeMark}) {
      hidden.push_back(mark && !mark->gameObject()->activeSelf());
      idle.push_back(mark && pool.IdleCount(mark->GetTypeName()) >= 1);
    }
    personsInUse = pool.InUseCount(otherMark->GetTypeName());
    return true;
  });
  const auto actor = nlohmann::json{
      {"ActorBaseInfo",
       {{"Type", 1},
        {"ActorId", kOther},
        {"TableIdx", 1001},
        {"Hp", 800},
        {"MaxHp", 800},
        {"Level", 8},
        {"CurrStanceIdx", 10},
        {"Pos", {{"X", 0}, {"Y", 0}, {"Z", 6}, {"Direction", 180}}}}},
      {"FamilyInfo", {{"Uid", 9001}, {"Name", "Vask"}}}};
  nlohmann::json doc = {{"base", "field"}, {"servers", nlohmann::json::object()}};
  nlohmann::json& game = doc["field"]["game"];
  game["map"] = 100;
  game["seed"] = 7;
  game["spawns"] = {{{"monster", 500}, {"count", 1}, {"centre", {0, 0, 12}}, {"radius", 0}}};
  game["heroes"] = nlohmann::json::array();
  for (int id = 1; id <= 3; ++id) game["heroes"].push_back({{"id", id}, {"at", {id - 1, 0, -1}}, {"hp", 800}});
  game["inject"] = {
      {{"on", "load"}, {"after", 0.5}, {"push", "NtfyAppearList"}, {"message", {{"AppearList", {{{"ActorInfo", actor}}}}}}},
      {{"on", "load"}, {"after", 16}, {"push", "NtfyDisappear"}, {"message", {{"ActorId", kOther}}}},
      {{"on", "load"}, {"after", 16}, {"push", "NtfyDisappear"}, {"message", {{"ActorId", kSlime}}}}};
  vorn::e2e::ScreenRoad field{.scenario = "minimap-leavers", .json = doc.dump(), .content = VORN_CLIENT_CONTENT};
  field.phaseLimit = 30;
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(hidden, (std::vector<bool>{true, true}));
  EXPECT_EQ(idle, (std::vector<bool>{true, true})) << "each mark back in its pool";
  EXPECT_EQ(personsInUse, 2u) << "the two other heroes' marks alone";
  EXPECT_EQ(run.log.find("map icon returned but not in use"), std::string::npos);
}

// The radar lists the slimes about the team; a slime that strikes a hero
// flashes its row's hit mark, and the re-search button searches anew with
// its scan circle.
TEST(e2e_field, TheRadarFlashesTheRowOfASlimeThatStrikesAndSearchesAgainAtItsButton) {
  vorn::e2e::PopupSteps road;
  const auto radar = [] {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    return hud ? hud->EntryRadar() : nullptr;
  };
  // The live rows of the radar.
  const auto rows = [](VORN::UIEntry_RunMainSubMenuRadar& r) {
    std::vector<VORN::Item_Hud_Search*> out;
    if (r._loopScroll)
      for (const auto& cell : r._loopScroll->ViewItemList())
        if (auto* row = dynamic_cast<VORN::Item_Hud_Search*>(cell.Get()); row && vorn::client::Live(row)) out.push_back(row);
    return out;
  };
  int32_t struck = 0;
  bool circleBefore = true, circleAfter = false;
  road.Then("the radar's slime rows", [&](double now) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_RunMainSubMenuRadar* r = radar();
    if (!vorn::client::FieldSettled() || !hud) return false;
    if (!r || !vorn::client::Live(r->_tglMonsterType.Get())) {
      road.Tapped(hud->TglSubMenuRadar(), now);
      return false;
    }
    if (!r->_tglMonsterType->isOn()) {
      road.Tapped(r->_tglMonsterType.Get(), now);
      return false;
    }
    return !rows(*r).empty();
  });
  road.Then("a slime row's hit mark", [&](double) {
    VORN::UIEntry_RunMainSubMenuRadar* r = radar();
    if (!r) return false;
    for (VORN::Item_Hud_Search* row : rows(*r))
      if (row->_imgHitDamage && row->_imgHitDamage->activeSelf() && row->Mob() && row->Mob()->_target)
        struck = row->Mob()->_target->PawnId();
    return struck != 0;
  });
  road.Then("the re-search pressed once its circle is gone", [&](double now) {
    VORN::UIEntry_RunMainSubMenuRadar* r = radar();
    if (!r || r->HasScanCircle()) return false;
    circleBefore = false;
    return road.Tapped(r->ReSearch(), now);
  });
  road.Then("the scan circle", [&](double) {
    VORN::UIEntry_RunMainSubMenuRadar* r = radar();
    circleAfter = r && r->HasScanCircle();
    return circleAfter;
  });
  vorn::e2e::ScreenRoad field{.scenario = "field-crowd", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_GE(struck, 301) << "a slime's row";
  EXPECT_LE(struck, 320);
  EXPECT_FALSE(circleBefore);
  EXPECT_TRUE(circleAfter);
}

// The road's trees are drawn in instanced batches once the field stands:
// the three copies share one mesh and material per level, their own
// renderers are off, and each frame draws them by level from the camera.
TEST(e2e_field, TheRoadsTreesAreDrawnInInstancedBatchesByLevel) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-trees");
  std::vector<bool> renderersOn;
  std::map<std::string, int> instances;  // per mesh, the frame's instanced copies
  int refused = -1;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone) || !vorn::client::FieldSettled()) return now > 60;
    auto* batches = engine::Object::FindObjectOfType<VORN::GpuInstancingForLODSceneObjects>(true);
    engine::GameObject* trees = batches ? batches->gameObject() : nullptr;
    if (!trees) return now > 60;
    instances.clear();
    for (const engine::DrawRecord& d : engine::DrawLog::draws())
      if (d.mesh && d.mesh->name().rfind("MESH_Scenery_Tree_01_", 0) == 0) instances[d.mesh->name()] += d.instanceCount;
    if (instances.empty()) return now > 60;
    renderersOn.clear();
    for (engine::Renderer* r : trees->GetComponentsInChildren<engine::Renderer>(true)) renderersOn.push_back(r->enabled());
    refused = engine::DrawLog::refusedCount();
    return true;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 80, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  EXPECT_EQ(renderersOn, std::vector<bool>(6, false)) << "two levels of three trees, drawn by the batches instead";
  // The near tree at its full level; the two side by side, farther than
  // 40 m from the camera, at the next.
  const std::map<std::string, int> byLevel{{"MESH_Scenery_Tree_01_L0", 1}, {"MESH_Scenery_Tree_01_L1", 2}};
  EXPECT_EQ(instances, byLevel);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(run.log.find("no mesh under the key"), std::string::npos);
}

// A second sign-in elsewhere: the game server kicks this one a little after
// the map has loaded. The top notice names why, and the client quits: at its
// OK, or by itself once the notice's wait is over.
TEST(e2e_field, AKickTheGameServerSendsShowsTheTopNoticeWithItsReasonAndQuits) {
  struct Case {
    const char* name;
    bool pressOk;
  };
  for (const Case& c : {Case{"the OK pressed", true}, Case{"left standing", false}}) {
    SCOPED_TRACE(c.name);
    vorn::e2e::RoadPhases road;
    road.waited = "the top notice";
    std::string title, contents, ok;
    double shownAt = 0;
    vorn::e2e::ScreenRoad kicked{
        .scenario = "field-kick",
        .json = R"({"base": "field-team", "servers": {"game": {"NtfyMapLoadComPlete": [{"delay": 3,
            "pushes": [{"push": "NtfyUserKick", "message": {"Reason": "DUPLICATE_LOGIN"}}]}]}}})",
        .content = VORN_CLIENT_CONTENT,
        .phaseLimit = 30};
    const auto step = [&](double now) {
      // The top notice stands outside the window list: drawn means open.
      auto* notice = VORN::UIManager::GetWindow<VORN::UIPopup_TopCommon>();
      switch (road.phase) {
        case 0:
          if (!notice || !notice->gameObject()->activeInHierarchy()) return false;
          title = notice->_txtTitle ? notice->_txtTitle->text() : "";
          contents = notice->_txtContents ? notice->_txtContents->text() : "";
          for (const auto& answer : notice->_txtAnswers)
            if (answer && answer->gameObject()->activeInHierarchy()) ok += answer->text();
          shownAt = now;
          road.Next(now);
          return false;
        case 1:  // the client quits; only its OK is pressed, or nothing
          road.waited = "the client's quit";
          if (c.pressOk && notice)
            for (const auto& answer : notice->_btnAnswers) {
              if (answer && answer->gameObject()->activeInHierarchy()) road.Tapped(answer.Get(), now);
            }
          return false;
        default: return true;
      }
    };
    const vorn::e2e::RoadRun run = kicked.Play(road, step);
    ASSERT_TRUE(run.failure.empty() && kicked.failure.empty() && road.phase == 1) << kicked.Story(run, road);
    EXPECT_TRUE(run.quitAfter) << "the client quit\n" << kicked.Story(run, road);
    EXPECT_FALSE(title.empty());
    EXPECT_NE(contents.find("DUPLICATE_LOGIN"), std::string::npos) << "the notice says why: " << contents;
    EXPECT_FALSE(ok.empty()) << "one button, its OK";
    if (c.pressOk) {
      EXPECT_LT(run.seconds - shownAt, 3.0) << "the OK quits at once";
    } else {
      EXPECT_NEAR(run.seconds - shownAt, 10.0, 1.0) << "the notice's own wait quits";
    }
  }
}

}  // namespace

namespace {

// The movement pad's arrow as the HUD shows it, in degrees 0..360; -1 while hidden.
float PadArrow() {
  auto* panel = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
  VORN::UIEntry_PadController* pad = panel ? panel->_uiEntryPadController.Get() : nullptr;
  if (!pad || !pad->gameObject()->activeInHierarchy() || !pad->_padGuide) return -2;
  if (!pad->_padGuide->gameObject()->activeInHierarchy()) return -1;
  const float z = std::fmod(pad->_padGuide->transform()->localEulerAngles().z + 360.0f, 360.0f);
  return std::fabs(z - 360.0f) < 1e-3f ? 0.0f : z;
}

// On the field the player pushes the movement pad's way with the keys and
// with the stick: the pad's arrow points where he pushes, and hides when he
// lets go.
TEST(e2e_field, ThePadsArrowPointsWhereTheMovementInputPushesAndHidesAtRest) {
  struct Push {
    const char* what;
    std::function<void()> press;
    float arrow;  // -1: hidden
  };
  using engine::KeyCode;
  using engine::input::InputScript;
  const std::vector<Push> pushes = {
      {"right on the keys", [] { InputScript().KeyDown(KeyCode::D); }, 270.0f},
      {"right and up on the keys", [] { InputScript().KeyDown(KeyCode::W); }, 315.0f},
      {"keys let go", [] { InputScript().KeyUp(KeyCode::D).KeyUp(KeyCode::W); }, -1.0f},
      {"the stick half up", [] { InputScript().Stick({0.0f, 0.5f}); }, 0.0f},
      {"the stick down and left", [] { InputScript().Stick({-0.6f, -0.6f}); }, 135.0f},
      {"the stick let go", [] { InputScript().Stick({0.0f, 0.0f}); }, -1.0f},
  };
  vorn::e2e::RoadPhases road;
  std::vector<std::pair<std::string, float>> seen;
  float atRest = -2;
  bool moved = false;
  engine::Vector3 leaderFrom;
  vorn::e2e::ScreenRoad field{.scenario = "field", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    if (road.phase == 0) {
      road.waited = "the field with the pad shown";
      if (!vorn::client::FieldSettled() || !leader || PadArrow() < -1.5f) return false;
      // The first push comes in the very frame the pad first shows: the
      // knob follows it all the same.
      atRest = PadArrow();
      leaderFrom = leader->transform()->position();
      pushes[0].press();
      road.Next(now);
      return false;
    }
    const size_t at = static_cast<size_t>(road.phase - 1);
    road.waited = pushes[at].what;
    if (now < road.phaseAt + 0.2) return false;
    seen.emplace_back(pushes[at].what, PadArrow());
    if (at == 1 && leader) moved = (leader->transform()->position() - leaderFrom).magnitude() > 0.1f;
    if (at + 1 == pushes.size()) return true;
    pushes[at + 1].press();
    road.Next(now);
    return false;
  });
  ASSERT_TRUE(field.Done(run, road, static_cast<int>(pushes.size()))) << field.Story(run, road);
  EXPECT_EQ(atRest, -1.0f) << "the arrow shows before any push";
  EXPECT_TRUE(moved) << "the keys moved the leader";
  ASSERT_EQ(seen.size(), pushes.size());
  for (size_t i = 0; i < pushes.size(); ++i) EXPECT_NEAR(seen[i].second, pushes[i].arrow, 0.05f) << seen[i].first;
}

// A tap on the field's ground, away from any pawn and any widget: the ground
// under the finger is found on the map's walking mesh and the leader walks
// there, its moves heading for the tapped point.
TEST(e2e_field, ATapOnTheGroundWalksTheLeaderToThePointTapped) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-ground-tap");
  double tappedAt = -1;
  engine::Vector3 goal, start, end;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return false;
    VORN::BasePawn* leader = zone->GetLeaderPawn();
    if (tappedAt >= 0) {
      end = leader->transform()->position();
      return now > tappedAt + 8;
    }
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    engine::Camera* camera = cam ? cam->Camera() : nullptr;
    if (!camera) return false;
    start = leader->transform()->position();
    goal = start + engine::Vector3(4.0f, 0.0f, -3.0f);
    const engine::Vector3 at = camera->WorldToScreenPoint(goal);
    const engine::Vector2 finger(at.x, at.y);
    engine::input::InputScript().TouchBegin(0, finger).Wait(0.05).TouchEnd(0, finger);
    tappedAt = now;
    return false;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, script);
  fs::remove_all(dir);
  std::string lines;
  for (const auto& line : run.lines) lines += line + "\n";
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << lines << run.log;
  ASSERT_GE(tappedAt, 0) << "the team never stood on the field\n" << lines;
  const auto flat = [](engine::Vector3 a, engine::Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); };
  EXPECT_LT(flat(end, goal), 1.0f) << "the leader walked from (" << start.x << ", " << start.z << ") to (" << end.x
                                   << ", " << end.z << "), not to the tapped (" << goal.x << ", " << goal.z << ")";
  EXPECT_FALSE(EntriesOf(run, "game", "Move").empty()) << "the walk was never told to the game server\n" << run.peers;
}

// Taps the field where the world camera shows the point; false before the
// camera is there.
bool TapTheFieldAt(const engine::Vector3& point) {
  VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
  engine::Camera* camera = cam ? cam->Camera() : nullptr;
  if (!camera) return false;
  const engine::Vector3 at = camera->WorldToScreenPoint(point);
  const engine::Vector2 finger(at.x, at.y);
  engine::input::InputScript().TouchBegin(0, finger).Wait(0.05).TouchEnd(0, finger);
  return true;
}

// The middle of a standing pawn's body, where a finger lands on it.
engine::Vector3 BodyOf(const VORN::BasePawn& pawn) { return pawn.transform()->position() + engine::Vector3(0, 0.9f, 0); }

// A tap on the shopkeeper's body picks him, and he stays picked while the
// team stands; a second tap walks the team to him and opens his talk.
TEST(e2e_field, TappingTheShopkeeperPicksHimAndTappingAgainWalksToHisTalk) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-npc-tap");
  int phase = 0;
  double phaseAt = 0;
  bool pickedByFirst = false, talkOpened = false;
  float leftAt = -1, reachedAt = -1;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(300);
    if (!zone || !TeamStands(*zone)) return false;
    VORN::BasePawn* npc = zone->GetNPCPawn(30001);
    VORN::BasePawn* leader = zone->GetLeaderPawn();
    if (!npc) return false;
    const auto apart = [&] {
      const engine::Vector3 a = leader->transform()->position(), b = npc->transform()->position();
      return std::hypot(a.x - b.x, a.z - b.z);
    };
    switch (phase) {
      case 0:
        // The shopkeeper stands a few metres off: wait for him to be drawn.
        if (now < 1.0 || !TapTheFieldAt(BodyOf(*npc))) return false;
        break;
      case 1:
        if (now < phaseAt + 1.0) return false;
        pickedByFirst = zone->PickingTargetPawn() == npc;
        leftAt = apart();
        if (!TapTheFieldAt(BodyOf(*npc))) return false;
        break;
      default:
        talkOpened = vorn::e2e::OpenWindow<VORN::UIPanel_QuestTalkBox>() != nullptr;
        reachedAt = apart();
        return talkOpened || now > phaseAt + 15;
    }
    ++phase;
    phaseAt = now;
    return false;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("npc-shop"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, script);
  fs::remove_all(dir);
  std::string lines;
  for (const auto& line : run.lines) lines += line + "\n";
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << lines << run.log;
  ASSERT_EQ(phase, 2) << "the team never stood by the shopkeeper\n" << lines;
  EXPECT_TRUE(pickedByFirst) << "the first tap on his body did not pick the shopkeeper";
  EXPECT_TRUE(talkOpened) << "the second tap never opened his talk";
  EXPECT_LT(reachedAt, leftAt) << "the team did not walk towards him";
  EXPECT_FALSE(EntriesOf(run, "game", "Move").empty()) << "the walk was never told to the game server\n" << run.peers;
}

// A tap on the slime's body makes it the target: the top of the field shows
// its health. A tap on the ground a little beside the shopkeeper picks
// nobody and walks the leader there.
TEST(e2e_field, ATapOnAMonsterTargetsItAndOneBesideAPawnWalksThere) {
  struct Case {
    const char* road;
    int64_t map;
    bool monster;
  };
  for (const Case& c : {Case{"field-hunt", 100, true}, Case{"npc-shop", 300, false}}) {
    SCOPED_TRACE(c.road);
    const fs::path dir = RoadCaseFolder((std::string("vorn-e2e-field-pawn-tap-") + c.road).c_str());
    double tappedAt = -1;
    int32_t tappedId = 0, barShows = 0;
    bool picked = false;
    engine::Vector3 goal, end;
    vorn::e2e::Script script;
    script.then = [&](double now) {
      VORN::ZoneWorld* zone = FieldStandingOn(c.map);
      if (!zone || !TeamStands(*zone)) return false;
      if (tappedAt < 0) {
        VORN::BasePawn* pawn = nullptr;
        if (c.monster) {
          const std::vector<VORN::BasePawn*> monsters = zone->MonsterPawns();
          pawn = monsters.empty() ? nullptr : monsters.front();
        } else {
          pawn = zone->GetNPCPawn(30001);
        }
        if (now < 1.0 || !pawn) return false;
        // Beside: two metres to the side the camera looks across.
        goal = pawn->transform()->position() + engine::Vector3(2.0f, 0, 0);
        if (!TapTheFieldAt(c.monster ? BodyOf(*pawn) : goal)) return false;
        tappedId = pawn->GetPawnID();
        tappedAt = now;
        return false;
      }
      if (now < tappedAt + (c.monster ? 1.0 : 8.0)) return false;
      VORN::BasePawn* pick = zone->PickingTargetPawn();
      picked = pick && pick->GetPawnID() == tappedId;
      auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
      VORN::UIEntry_MonsterHp* bar = hud && hud->_topArea ? hud->_topArea->_MonsterHpHud.Get() : nullptr;
      barShows = bar && bar->gameObject()->activeInHierarchy() && bar->MonsterData() ? bar->MonsterData()->PawnId() : 0;
      end = zone->GetLeaderPawn()->transform()->position();
      return true;
    };
    const vorn::e2e::RoadRun run =
        vorn::e2e::PlayRoad(vorn::test::Scenario::Named(c.road), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, script);
    fs::remove_all(dir);
    std::string lines;
    for (const auto& line : run.lines) lines += line + "\n";
    ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << lines << run.log;
    ASSERT_GE(tappedAt, 0) << "the pawn never stood on the field\n" << lines;
    if (c.monster) {
      EXPECT_TRUE(picked) << "the tap on its body did not pick the slime";
      EXPECT_EQ(barShows, tappedId) << "the top of the field does not show the tapped slime's health";
    } else {
      EXPECT_FALSE(picked) << "a tap on the ground picked the shopkeeper";
      EXPECT_LT(std::hypot(end.x - goal.x, end.z - goal.z), 1.0f) << "the leader did not walk to the ground tapped";
    }
  }
}

// Two fingers on the field either side of the leader. Spreading them brings
// the camera nearer and narrows its view, and the view does not turn while
// both are down. The first finger lifts and the second, still down, turns
// the view on its own. Then two fingers pinched far together take the camera
// out to its farthest, and no farther. The next start looks the same way.
TEST(e2e_field, TwoFingersZoomTheFieldCameraAndTheOneLeftTurnsIt) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-pinch");
  struct Look {
    float radius = -1, fov = -1, yaw = 0, distance = -1;
  };
  std::vector<Look> looks;
  float farthest = -1;
  int phase = 0;
  double phaseAt = 0;
  engine::Vector2 centre;
  const auto look = [&]() -> std::optional<Look> {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    VORN::CameraRigController* rig = cam ? cam->GetRigController() : nullptr;
    engine::OrbitCamera* orbit = rig ? rig->CurFreeLockCamera() : nullptr;
    engine::Camera* camera = cam ? cam->Camera() : nullptr;
    VORN::BasePawn* leader = zone ? zone->GetLeaderPawn() : nullptr;
    if (!orbit || !camera || !leader) return std::nullopt;
    farthest = rig->maxDistance();
    const engine::Vector3 eye = camera->transform()->position();
    const engine::Vector3 at = leader->transform()->position();
    return Look{(*orbit->orbits())[1].radius, orbit->lens().fieldOfView, orbit->xAxis().value,
                engine::Vector3::Distance(eye, at)};
  };
  const auto next = [&](double now) {
    if (auto seen = look()) looks.push_back(*seen);
    ++phase;
    phaseAt = now;
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    using engine::Vector2;
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return false;
    if (phase > 0 && now < phaseAt + 2.0) return false;
    engine::input::InputScript input;
    switch (phase) {
      case 0: {
        VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
        engine::Camera* camera = cam ? cam->Camera() : nullptr;
        if (!camera || !look()) return false;
        const engine::Vector3 at = camera->WorldToScreenPoint(zone->GetLeaderPawn()->transform()->position());
        centre = Vector2(at.x, at.y);
        // The second finger lands a frame after the first; both then spread.
        input.TouchBegin(0, centre - Vector2(60, 0)).Wait(0.05).TouchBegin(1, centre + Vector2(60, 0));
        for (int step = 1; step <= 6; ++step)
          input.Wait(0.05)
              .TouchMove(0, centre - Vector2(60.0f + 10.0f * step, 0))
              .TouchMove(1, centre + Vector2(60.0f + 10.0f * step, 0));
        next(now);
        return false;
      }
      case 1:
        // The first finger lifts; the one left drags sideways.
        input.TouchEnd(0, centre - Vector2(120, 0));
        for (int step = 1; step <= 5; ++step) input.Wait(0.05).TouchMove(1, centre + Vector2(120.0f + 20.0f * step, 0));
        input.Wait(0.05).TouchEnd(1, centre + Vector2(220, 0));
        next(now);
        return false;
      case 2:
        input.TouchBegin(0, centre - Vector2(140, 0)).Wait(0.05).TouchBegin(1, centre + Vector2(140, 0));
        for (int step = 1; step <= 8; ++step)
          input.Wait(0.05)
              .TouchMove(0, centre - Vector2(140.0f - 15.0f * step, 0))
              .TouchMove(1, centre + Vector2(140.0f - 15.0f * step, 0));
        input.Wait(0.05).TouchEnd(1, centre + Vector2(20, 0)).TouchEnd(0, centre - Vector2(20, 0));
        next(now);
        return false;
      default:
        next(now);
        return true;
    }
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, script);
  // The next start, on the same device, looks as the player left it.
  vorn::e2e::Script again;
  again.then = [&](double) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return false;
    if (auto seen = look()) looks.push_back(*seen);
    return true;
  };
  const vorn::e2e::RoadRun rerun =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, again);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_TRUE(rerun.failure.empty()) << rerun.failure << "\n" << rerun.log;
  ASSERT_EQ(looks.size(), 5u) << "the team never stood on the field long enough";
  std::string trace;
  for (const Look& l : looks)
    trace += " [r " + std::to_string(l.radius) + " fov " + std::to_string(l.fov) + " yaw " + std::to_string(l.yaw) +
             " at " + std::to_string(l.distance) + "]";
  const Look &before = looks[0], &spread = looks[1], &turned = looks[2], &pinched = looks[3];
  EXPECT_LT(spread.radius, before.radius - 0.5f) << "spreading two fingers brings the camera nearer:" << trace;
  EXPECT_LT(spread.fov, before.fov) << trace;
  EXPECT_LT(spread.distance, before.distance) << "the camera stands nearer the leader:" << trace;
  EXPECT_NEAR(std::remainder(spread.yaw - before.yaw, 360.0f), 0.0f, 0.01f) << "a pinch does not turn the view:" << trace;
  EXPECT_GT(std::abs(std::remainder(turned.yaw - spread.yaw, 360.0f)), 1.0f)
      << "the finger left after the pinch turns the view:" << trace;
  EXPECT_FLOAT_EQ(turned.radius, spread.radius) << "one finger does not zoom:" << trace;
  EXPECT_FLOAT_EQ(pinched.radius, farthest) << "pinching far in stops at the farthest distance:" << trace;
  EXPECT_GT(pinched.distance, before.distance) << trace;
  const Look& restarted = looks[4];
  EXPECT_FLOAT_EQ(restarted.radius, pinched.radius) << "the zoom chosen is kept:" << trace;
  EXPECT_FLOAT_EQ(restarted.fov, pinched.fov) << trace;
  EXPECT_NEAR(std::remainder(restarted.yaw - pinched.yaw, 360.0f), 0.0f, 0.01f) << "the turn chosen is kept:" << trace;
}


// The road's map stands a pillar on the field. The player walks the leader
// into its shadow, as the camera sees him, and up to it: the pillar turns
// see-through, more the nearer he comes, down to the settings' lowest alpha;
// he walks away and it is solid again, drawn as before.
TEST(e2e_field, ThePillarTheLeaderWalksBehindFadesAndComesBackWhenHeLeaves) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-scenery-fade");
  struct Look {
    float alpha = -1;
    std::string shader;
  };
  const auto look = [](VORN::TransparentObject* pillar) {
    Look seen;
    engine::Renderer* renderer = pillar && !pillar->Renderers().empty() ? pillar->Renderers()[0].Get() : nullptr;
    engine::Material* m = renderer ? renderer->material() : nullptr;
    if (!m) return seen;
    seen.alpha = m->GetColor(VORN::TransparentObject::kColor).a;
    seen.shader = m->shader() ? m->shader()->name() : "";
    return seen;
  };
  vorn::e2e::RoadPhases road;
  Steering keys;
  Look before, behind, after;
  engine::Vector3 start, entry, goal, pillarAt, cameraAt, leaderAt;
  engine::Ref<VORN::TransparentObject> pillar;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    VORN::BasePawn* leader = zone && TeamStands(*zone) ? zone->GetLeaderPawn() : nullptr;
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    if (!leader || !cam) return false;
    leaderAt = leader->transform()->position();
    cameraAt = cam->transform()->position();
    const Look seen = look(pillar.Get());
    const auto walk = [&](const engine::Vector3& to, double stay) {
      if (!keys.Toward(leaderAt, to, 0.3f)) return false;
      return now >= road.phaseAt + stay;
    };
    switch (road.phase) {
      case 0: {  // standing at the start: the pillar solid; its shadow lies away from the camera
        const auto pillars = engine::Object::FindObjectsOfType<VORN::TransparentObject>(false);
        if (pillars.size() != 1 || now < 1.0) return false;
        pillar = pillars[0];
        before = look(pillar.Get());
        start = leaderAt;
        pillarAt = pillar->transform()->position();
        engine::Vector3 away = leaderAt - cameraAt;
        away.y = 0;
        entry = pillarAt + away.normalized() * 8.0f;
        goal = pillarAt + away.normalized() * 1.5f;
        road.Next(now);
        return false;
      }
      case 1:  // into the shadow, far off
        if (walk(entry, 0)) road.Next(now);
        return now > road.phaseAt + 30;
      case 2:  // up to the pillar, and a while there
        if (!walk(goal, 2.0)) return now > road.phaseAt + 30;
        behind = seen;
        road.Next(now);
        return false;
      case 3:  // back at the start, past the hold and the fade-in
        if (!walk(start, 3.0)) return now > road.phaseAt + 30;
        after = seen;
        road.Next(now);
        return true;
      default: return true;
    }
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 150, 0.5, script);
  keys.LetGo();
  fs::remove_all(dir);
  const auto xz = [](const engine::Vector3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.z) + ")";
  };
  const std::string where = "; pillar at " + xz(pillarAt) + ", leader at " + xz(leaderAt) + ", camera at " + xz(cameraAt);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_EQ(road.phase, 4) << "the walk stopped in phase " << road.phase << where << "\n" << run.log;
  EXPECT_EQ(before.shader, VORN::TransparentObject::kSceneryShader);
  EXPECT_FLOAT_EQ(before.alpha, 1.0f);
  EXPECT_EQ(behind.shader, VORN::TransparentObject::kTransparentShader) << where;
  // The settings' lowest alpha is 0.25: the fade ends one step below it.
  EXPECT_LT(behind.alpha, 0.25f) << "the pillar the leader stands close behind" << where;
  EXPECT_GE(behind.alpha, 0.25f - 0.03f) << where;
  EXPECT_EQ(after.shader, VORN::TransparentObject::kSceneryShader) << "the pillar's own shader given back";
  EXPECT_FLOAT_EQ(after.alpha, 1.0f) << "solid again once the leader left";
}

// What the game server tells of the family's place and a hero's state at the
// arrival: the leader's SP, and the level its new experience reaches, show
// on its team card, the channel is taken.
TEST(e2e_field, TheSpTheServerPushesShowsOnTheTeamCardAndItsChannelIsTaken) {
  vorn::e2e::PopupSteps road;
  float sp = -1;
  road.Then("the leader's SP on its card", [&](double) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    auto* group = hud && hud->_charGroupUI ? hud->_charGroupUI->_myTeamCharacterGroup.Get() : nullptr;
    if (!vorn::client::FieldSettled() || !group) return false;
    for (const auto& slot : group->_myTeamItem)
      if (slot && slot->IsMatchPawnId(1) && slot->_myTeamChar.SldMp) sp = slot->_myTeamChar.SldMp->value();
    return sp > 39.9f && sp < 40.1f;
  });
  std::string level;
  float exp = -1;
  road.Then("the leader's level on its card", [&](double) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    auto* group = hud && hud->_charGroupUI ? hud->_charGroupUI->_myTeamCharacterGroup.Get() : nullptr;
    if (!group) return false;
    for (const auto& slot : group->_myTeamItem)
      if (slot && slot->IsMatchPawnId(1) && slot->_myTeamChar.SldExp) {
        level = vorn::client::LabelText(slot->_myTeamChar.TxtLv.Get());
        exp = slot->_myTeamChar.SldExp->value();
      }
    return level == "LV.11";
  });
  // Level 11 is past its tier's first level, so the knight speaks of it.
  std::string line;
  road.Then("the leader's level-up line", [&](double) {
    for (engine::AudioSource* source : VORN::SoundManager::PooledSources())
      for (const std::string& clip : source ? source->playLog() : std::vector<std::string>{})
        if (clip.find("_LevelUp_") != std::string::npos) line = clip;
    return !line.empty();
  });
  // The minimap is closed when the channel comes; opened later, it shows it.
  std::string channelLabel;
  road.Then("the minimap opened from its tab", [&](double now) {
    auto* hud = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_RunMainSubMenuMinimap* minimap = hud ? hud->_entryMinimap.Get() : nullptr;
    if (!minimap || !hud->_tglSubMenuMinimap) return false;
    if (!minimap->gameObject()->activeInHierarchy()) {
      road.Tapped(hud->_tglSubMenuMinimap.Get(), now);
      return false;
    }
    channelLabel = vorn::client::LabelText(minimap->_ChannelTxt.Get());
    return true;
  });
  vorn::e2e::ScreenRoad field{.scenario = "field-status-pushed", .content = VORN_CLIENT_CONTENT};
  const vorn::e2e::RoadRun run = field.Play(road, [&](double now) { return road.Step(now); });
  ASSERT_TRUE(field.Done(run, road, road.Last())) << field.Story(run, road);
  EXPECT_EQ(VORN::DataManager::inst()->ChannelID(), 7);
  EXPECT_EQ(channelLabel, "Channel 7");
  EXPECT_NEAR(sp, 40.0f, 0.01f) << "40 of 100 SP, in percent";
  EXPECT_EQ(level, "LV.11") << "level 10's heroes, the leader's experience past its 1000";
  EXPECT_NEAR(exp, 0.5f, 0.01f) << "50 of level 11's 100";
  EXPECT_EQ(line, "VOICE_PC_KNIGHT_LevelUp_01");
}

// Another player of the outlaws' first rank comes into sight with the rank's
// family buff: his name plate carries the rank's effect. The buff taken away,
// the effect goes back to the floating layer's pool; a second such player
// then shows it again, from the pool.
TEST(e2e_field, AnOutlawRanksPlateShowsItsEffectWhileTheRankBuffLasts) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-baron-rank");
  const auto ranked = [](int actor, int64_t family, const char* name, float x) {
    return nlohmann::json{
        {"ActorInfo",
         {{"ActorBaseInfo",
           {{"Type", 1},
            {"ActorId", actor},
            {"TableIdx", 1001},
            {"Hp", 800},
            {"MaxHp", 800},
            {"Level", 8},
            {"Pos", {{"X", x}, {"Y", 0}, {"Z", 3}, {"Direction", 180}}}}},
          {"ActorItemInfo", {{"CostumeClothesIdx", 11001}}},
          {"FamilyInfo", {{"Uid", family}, {"Name", name}}},
          {"BuffList",
           {{{"SkillBaseInfo", {{"Idx", 3304}, {"Level", 1}}},
             {"CasterActorId", actor},
             {"BuffId", 51},
             {"AbliltyIdx", 5332},
             {"Value", 30},
             {"RemainTime", 600000}}}}}}};
  };
  const auto at = [](double after, const char* push, nlohmann::json message) {
    return nlohmann::json{{"on", "load"}, {"after", after}, {"push", push}, {"message", std::move(message)}};
  };
  const nlohmann::json doc = {
      {"base", "field-team"},
      {"patch", "baron-rank"},
      {"servers", nlohmann::json::object()},
      {"field",
       {{"game",
         {{"map", 100},
          {"seed", 7},
          {"heroes",
           {{{"id", 1}, {"at", {0, 0, 0}}, {"hp", 800}},
            {{"id", 2}, {"at", {1, 0, 0}}, {"hp", 800}},
            {{"id", 3}, {"at", {2, 0, 0}}, {"hp", 800}}}},
          {"inject",
           {at(0.5, "NtfyAppearList", {{"AppearList", {ranked(201, 9001, "Vask", 3)}}}),
            at(4.0, "NtfyUpdateBuff", {{"Info", {{"ActorId", 201}, {"DelBuffList", {51}}}}}),
            at(7.0, "NtfyAppearList", {{"AppearList", {ranked(202, 9002, "Orm", 5)}}})}}}}}}};
  constexpr const char* kEffect = "FX_Baron_Rank_01";
  // The effect on a pawn's plate as the player sees it: under the plate's
  // rank anchor, both shown.
  const auto shownOn = [&](int32_t pawnId) -> engine::GameObject* {
    VORN::UISystem_Floating* floating = VORN::UISystem_Floating::Instance();
    VORN::UIEntry_FloatingCharacterInfo* plate = floating ? floating->CharacterInfo(pawnId) : nullptr;
    engine::Transform* anchor = plate ? plate->_tfBaronFx.Get() : nullptr;
    if (!anchor || !anchor->gameObject()->activeInHierarchy()) return nullptr;
    for (int i = 0; i < anchor->childCount(); ++i) {
      engine::GameObject* fx = anchor->GetChild(i)->gameObject();
      if (fx->name() == kEffect && fx->activeInHierarchy()) return fx;
    }
    return nullptr;
  };
  engine::GameObject* first = nullptr;
  engine::GameObject* second = nullptr;
  bool goneAfterBuff = false;
  vorn::e2e::Script script;
  script.afterTick = [&] {
    if (!first) first = shownOn(201);
    if (first && !goneAfterBuff && !second) goneAfterBuff = !shownOn(201) && !first->activeInHierarchy();
    if (goneAfterBuff && !second) second = shownOn(202);
  };
  script.then = [&](double) { return second != nullptr; };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Parse(doc.dump(), "field-baron-rank"),
                                                     {true, nullptr}, dir, VORN_CLIENT_CONTENT, 150, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_NE(first, nullptr) << "the ranked player's plate never showed the rank's effect\n" << run.log;
  EXPECT_TRUE(goneAfterBuff) << "the effect stayed once the rank's buff was gone";
  ASSERT_NE(second, nullptr) << "the second ranked player's plate never showed the effect";
  EXPECT_EQ(second, first) << "the effect the first plate gave back is the one the second borrows";
}

// The field screen's camera button: one press takes the camera to the group
// view, whose camera goes live and frames the whole team standing together
// (each member's weight climbs to full while it stays near the leader).
TEST(e2e_field, TheCameraButtonsGroupViewFramesTheTeamStandingTogether) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-group-camera");
  double pressedAt = -1, settledAt = -1;
  std::string label;
  VORN::eCameraMode mode = VORN::eCameraMode::DEFAULT;
  bool groupLive = false;
  std::vector<float> weights;
  std::vector<std::string> trail;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone)) return false;
    auto* main = VORN::UIManager::GetWindow<VORN::UIPanel_RunMain>();
    VORN::UIEntry_Community* community = main ? main->_communityUI.Get() : nullptr;
    VORN::CMPawnCamera* cam = VORN::CameraManager::camWorldMain();
    VORN::CameraRigController* rig = cam ? cam->GetRigController() : nullptr;
    if (!community || !rig || !vorn::client::FieldSettled()) return false;
    if (settledAt < 0) settledAt = now;
    if (pressedAt < 0) {
      if (now < settledAt + 1) return false;
      if (vorn::client::Tap(community->_btnCamera.Get())) pressedAt = now;
      return false;
    }
    {
      const std::string l = vorn::client::LabelText(community->_txtCameraMode.Get()) + "/" +
                            std::to_string(static_cast<int>(rig->curCameraMode()));
      if (trail.empty() || trail.back() != l) trail.push_back(l);
    }
    if (now < pressedAt + 2) return false;
    label = vorn::client::LabelText(community->_txtCameraMode.Get());
    mode = rig->curCameraMode();
    engine::CameraBrain* brain = cam->CameraBrain();
    groupLive = brain && rig->groupModeCamera() && brain->ActiveVirtualCamera() == rig->groupModeCamera();
    weights.clear();
    if (engine::TargetGroup* group = rig->groupModeTargets())
      for (const auto& target : group->targets()) weights.push_back(target.weight);
    return true;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.log;
  ASSERT_GE(pressedAt, 0) << "the camera button was never pressed\n" << run.log;
  EXPECT_EQ(label, "GROUP") << testing::PrintToString(trail);
  EXPECT_EQ(mode, VORN::eCameraMode::GROUP);
  EXPECT_TRUE(groupLive) << "the group view's camera is the one the player sees";
  ASSERT_EQ(weights.size(), 3u) << "the group view follows the whole team";
  for (float weight : weights) EXPECT_NEAR(weight, 1.0f, 0.001f) << "the standing team framed together";
}

// A finger held on the leader's skill slot past the moment the slot waits
// for opens the skill's tooltip, its panel shown once the icon came, with
// the skill's own icon and its level; lifted, the tooltip closes and the hold is
// no press: the game server hears no cast.
TEST(e2e_field, AFingerHeldOnTheLeadersSkillShowsItsTooltipAndCastsNothing) {
  const fs::path dir = RoadCaseFolder("vorn-e2e-field-skill-hold");
  double downAt = -1, upAt = -1, settledAt = -1;
  int64_t held = 0, shownSkill = 0;
  bool shown = false, revealed = false, closed = false;
  std::string icon, slotIcon, level;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = FieldStandingOn(100);
    if (!zone || !TeamStands(*zone) || !vorn::client::FieldSettled()) return false;
    if (settledAt < 0) settledAt = now;
    if (downAt < 0) {
      VORN::UISlot_ControlSkillSlot* slot = UsableSkillSlot();
      if (!slot || now < settledAt + 1) return false;
      held = slot->SkillIndex();
      if (slot->_imgIcon && slot->_imgIcon->sprite()) slotIcon = slot->_imgIcon->sprite()->name();
      engine::UITestDriver::TouchDown(slot->_btnSelect->gameObject());
      downAt = now;
      return false;
    }
    if (upAt < 0) {
      if (now < downAt + VORN::UISlot_ControlSkillSlot::SKILL_INFO_VIEW_SEC + 0.5) return false;
      auto* tooltip = VORN::UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>()
                          ? VORN::UIManager::GetWindow<VORN::UIPopup_SkillTooltip>()
                          : nullptr;
      VORN::UIEntry_SkillInfoBase* info = tooltip ? tooltip->_info.Get() : nullptr;
      shown = info && info->gameObject()->activeInHierarchy();
      revealed = info && info->IsRevealed();
      if (info) {
        shownSkill = info->_defaultSkillTableIndex;
        icon = info->_imgSkillIcon && info->_imgSkillIcon->sprite() ? info->_imgSkillIcon->sprite()->name() : "";
        level = vorn::client::LabelText(info->_txtSkillLevel.Get());
      }
      engine::UITestDriver::TouchUp();
      upAt = now;
      return false;
    }
    if (now < upAt + 2) return false;
    closed = !VORN::UIManager::HasOpenWindow<VORN::UIPopup_SkillTooltip>();
    return true;
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-team"), {true, nullptr}, dir, VORN_CLIENT_CONTENT, 120, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << Lines(run) << run.log;
  ASSERT_GE(upAt, 0) << "the leader's bar never offered a skill\n" << Lines(run);
  EXPECT_TRUE(shown) << "the held slot opens the skill's tooltip\n" << run.log;
  EXPECT_TRUE(revealed) << "its panel shows once the skill's icon came";
  EXPECT_EQ(shownSkill, held) << "the held slot's skill";
  EXPECT_EQ(icon, slotIcon) << "the icon the slot shows";
  EXPECT_EQ(level.rfind("LV.", 0), 0u) << level;
  EXPECT_TRUE(closed) << "the lifted finger closes it";
  EXPECT_EQ(LeadersCast(run, held), nullptr) << "a hold is no press\n" << run.peers;
}

}  // namespace
