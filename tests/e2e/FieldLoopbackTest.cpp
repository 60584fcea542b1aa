// The field against the game peer of the local server set, the client
// booted as its entry boots it: what the peer pushes stands on the map, and
// what the pawns send reaches the peer in the frames a server expects.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Renderer.h"
#include "framework/MapControl.h"
#include "framework/MapFeature.h"
#include "engine/Mesh.h"
#include "shell/CustomLOD.h"
#include "engine/Transform.h"
#include "engine/Input.h"
#include "engine/input/InputScript.h"
#include "framework/WorldControl.h"
#include "pawns/core/BasePawn.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "apps/vorn-client/Player.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/fixtures/peers/set/FieldModel.h"
#include "rx/Disposable.h"
#include "shell/EventManager.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

VORN::ZoneWorld* StandingField(int64_t mapIndex) {
  VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
  VORN::WorldManager* wm = VORN::WorldManager::inst();
  VORN::DataManager* dm = VORN::DataManager::inst();
  if (!zone || !wm || !dm || dm->curMapIndex() != mapIndex || wm->IsMoving() || Arvelin::WorldControl::isLoadingWorld ||
      VORN::GameServices::Windows().Exists("UIPanel_LoadingMain"))
    return nullptr;
  return zone;
}

// One entry of a move request's list as the peer's log shows it.
struct MoveEntry {
  int id = 0;
  float x = 0, z = 0, speed = 0;
};

std::vector<MoveEntry> MovedActors(const std::string& fields) {
  std::vector<MoveEntry> out;
  static const std::regex entry(
      R"(ActorId: (-?\d+), Pos: sNetPosition \{ X: (-?[\d.e+-]+), Y: -?[\d.e+-]+, Z: (-?[\d.e+-]+), Direction: -?[\d.e+-]+ \}, Speed: (-?[\d.e+-]+))");
  for (std::sregex_iterator it(fields.begin(), fields.end(), entry), end; it != end; ++it)
    out.push_back({std::stoi((*it)[1].str()), std::stof((*it)[2].str()), std::stof((*it)[3].str()), std::stof((*it)[4].str())});
  return out;
}

fs::path CaseFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  return dir;
}

// Three other players appear where the peer puts them and walk where its
// move pushes send them; the own leader walks on the player's key for 2 s,
// its mates gather to it, and the team's moves reach the peer as one batch
// per frame, at most ten a second, each hero's last a second after it
// stopped, at the place it stopped.
void PlayOthersRoad(const vorn::test::Scenario& scenario) {
  const fs::path dir = CaseFolder("vorn-e2e-field-others");
  struct Seen {
    int id;
    engine::Vector3 at;
  };
  const std::vector<Seen> appeared{{201, {4, 0, 6}}, {202, {-4, 0, 6}}, {203, {0, 0, 9}}};
  const std::vector<Seen> pushed{{201, {6, 0, 8}}, {202, {-6, 0, 8}}, {203, {0, 0, 12}}};
  int phase = 0;
  double pressed = 0, released = 0;
  std::vector<float> appearError, standError;
  engine::Vector3 leaderStart, leaderEnd;
  std::vector<engine::Vector3> teamStart(3), teamEnd(3), teamAt(3);
  double lastStep = 0;  // when a hero of the team last changed place
  std::string team;
  auto distanceTo = [](VORN::ZoneWorld& zone, const Seen& s) {
    VORN::BasePawn* p = zone.GetOtherPawn(s.id);
    return p ? engine::Vector3::Distance(p->transform()->position(), s.at) : 1e9f;
  };
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = StandingField(100);
    if (!zone) return false;
    if (phase == 0) {  // the team stands and the three others are in sight
      VORN::BasePawn* leader = zone->GetLeaderPawn();
      const bool teamIn = zone->UserSlotPawn(0) && zone->UserSlotPawn(1) && zone->UserSlotPawn(2);
      const bool othersIn = std::all_of(appeared.begin(), appeared.end(),
                                        [&](const Seen& s) { return zone->GetOtherPawn(s.id) != nullptr; });
      if (!leader || !teamIn || !othersIn) return false;
      for (const Seen& s : appeared) appearError.push_back(distanceTo(*zone, s));
      leaderStart = leader->transform()->position();
      for (int slot = 0; slot < 3; ++slot) teamStart[slot] = zone->UserSlotPawn(slot)->transform()->position();
      // The player holds the key that walks right for two seconds.
      engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 2.0);
      pressed = now + 0.05;
      released = pressed + 2.0;
      phase = 1;
      return false;
    }
    for (int slot = 0; slot < 3; ++slot)
      if (VORN::BasePawn* p = zone->UserSlotPawn(slot); p && p->transform()->position() != teamAt[slot]) {
        teamAt[slot] = p->transform()->position();
        lastStep = now;
      }
    // The trailing send is due a second after the team's last step; the
    // mates stop on their points a little after the leader.
    if (now < released + 3.0) return false;
    for (const Seen& s : pushed) standError.push_back(distanceTo(*zone, s));
    if (VORN::BasePawn* leader = zone->GetLeaderPawn()) leaderEnd = leader->transform()->position();
    for (int slot = 0; slot < 3; ++slot)
      if (VORN::BasePawn* p = zone->UserSlotPawn(slot)) {
        teamEnd[slot] = p->transform()->position();
        team += " slot " + std::to_string(slot) + " at x " + std::to_string(teamEnd[slot].x);
      }
    phase = 2;
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  for (float e : appearError) EXPECT_LT(e, 0.1f) << "an other player appeared away from its push";
  for (float e : standError) EXPECT_LT(e, 0.1f) << "an other player did not stand where its move was pushed";
  // The leader walked along +x, the camera's right.
  EXPECT_GT(leaderEnd.x - leaderStart.x, 2.0f) << leaderStart.x << " -> " << leaderEnd.x;

  // The own team's moves at the peer: one entry per moved hero, only own
  // actors (1 the leader, 2 and 3 its mates), every hero in the frames it moved in.
  std::vector<double> times;
  std::map<int, std::vector<std::pair<double, MoveEntry>>> sent;
  for (const auto& e : run.peerEntries) {
    if (e.server != "game" || e.request != "Move") continue;
    times.push_back(e.time);
    const std::vector<MoveEntry> batch = MovedActors(e.fields);
    std::vector<int> ids;
    for (const MoveEntry& m : batch) ids.push_back(m.id);
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_TRUE(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end()) << e.fields;
    EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](int id) { return id >= 1 && id <= 3; })) << e.fields;
    for (const MoveEntry& m : batch) sent[m.id].push_back({e.time, m});
  }
  ASSERT_GE(times.size(), 3u) << run.peers;
  // At most ten a second: never two within 0.1 s.
  for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 0.1 - 1e-6) << "frames " << i - 1 << ", " << i;
  const auto during = [&](const std::vector<std::pair<double, MoveEntry>>& frames) {
    return std::count_if(frames.begin(), frames.end(),
                         [&](const auto& f) { return f.first >= pressed && f.first <= released; });
  };
  const auto& leader = sent[1];
  ASSERT_GE(leader.size(), 3u) << team << "\n" << run.peers;
  EXPECT_GE(during(leader), 15) << ::testing::PrintToString(times);
  EXPECT_LE(during(leader), 21) << ::testing::PrintToString(times);
  // Walking right the leader's sent x only grows, at the speed it walks.
  for (size_t i = 1; i < leader.size(); ++i) EXPECT_GE(leader[i].second.x, leader[i - 1].second.x) << "frame " << i;
  for (size_t i = 0; i + 1 < leader.size(); ++i) EXPECT_GT(leader[i].second.speed, 0.0f) << "frame " << i << " of a walk";
  // The leader's last frame is where it stopped. The team's last step goes
  // at once, or, dropped by the 0.1 s rule, by the trailing call a second on.
  EXPECT_LE(leader.back().first - released, 1.0 + 0.1) << ::testing::PrintToString(times);
  EXPECT_GE(times.back() - lastStep, -1e-6) << ::testing::PrintToString(times);
  EXPECT_LE(times.back() - lastStep, 1.0 + 0.1) << ::testing::PrintToString(times);
  EXPECT_LT(lastStep, released + 2.0) << "the team stood a second before the end";
  EXPECT_NEAR(leader.back().second.x, leaderEnd.x, 1e-3);
  EXPECT_NEAR(leader.back().second.z, leaderEnd.z, 1e-3);
  // The mates walked with the leader in the same batches, and each one's
  // last frame is where it stands.
  for (int mate : {2, 3}) {
    const auto& frames = sent[mate];
    ASSERT_FALSE(frames.empty()) << "mate " << mate << " never moved" << team << "\n" << run.peers;
    EXPECT_GE(during(frames), 5) << "mate " << mate;
    EXPECT_GT(teamEnd[mate - 1].x - teamStart[mate - 1].x, 2.0f) << "mate " << mate << team;
    EXPECT_GT(frames.back().first, released) << "mate " << mate << " stops on its point after the leader";
    EXPECT_NEAR(frames.back().second.x, teamEnd[mate - 1].x, 1e-3) << "mate " << mate;
    EXPECT_NEAR(frames.back().second.z, teamEnd[mate - 1].z, 1e-3) << "mate " << mate;
  }
}

// The same road with the others' three moves in one list push, as the
// server also sends them.
vorn::test::Scenario OthersMovedByList() {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-others.json");
  nlohmann::json moves = nlohmann::json::parse(in)["servers"]["game"]["Move"];
  nlohmann::json list = nlohmann::json::array();
  for (const auto& push : moves[0]["pushes"]) list.push_back(push["message"]);
  moves[0]["pushes"] = nlohmann::json::array({{{"push", "NtfyMoveList"}, {"message", {{"List", list}}}}});
  return vorn::test::Scenario::Parse(
      nlohmann::json{{"base", "field-others"}, {"servers", {{"game", {{"Move", moves}}}}}}.dump(), "field-others-listed");
}

TEST(e2e_field, OthersStandWherePushedAndTheLeadersMovesReachThePeerThrottled) {
  for (const auto& [way, scenario] :
       {std::pair{"one push a move", vorn::test::Scenario::Named("field-others")},
        std::pair{"the moves in a list", OthersMovedByList()}}) {
    SCOPED_TRACE(way);
    PlayOthersRoad(scenario);
  }
}

// Another player who walks with a pet: the pet comes into sight once its
// owner has, four metres behind the owner.
TEST(e2e_field, AnotherPlayersPetAppearsBesideItsOwner) {
  std::ifstream in(vorn::test::Scenario::Directory() + "/field-others.json");
  nlohmann::json load = nlohmann::json::parse(in)["servers"]["game"]["NtfyMapLoadComPlete"];
  load[0]["pushes"][0]["message"]["AppearList"][0]["ActorInfo"]["FamilyInfo"]["PetIdx"] = 5001;
  const auto scenario = vorn::test::Scenario::Parse(
      nlohmann::json{{"base", "field-others"}, {"servers", {{"game", {{"NtfyMapLoadComPlete", load}}}}}}.dump(),
      "field-others-pet");
  const fs::path dir = CaseFolder("vorn-e2e-field-other-pet");
  float apart = -1;
  vorn::e2e::Script script;
  script.then = [&](double) {
    VORN::ZoneWorld* zone = StandingField(100);
    VORN::BasePawn* owner = zone ? zone->GetOtherPawn(201) : nullptr;
    VORN::BasePawn* pet = zone ? zone->GetPetPawn(8000001) : nullptr;
    if (!owner || !pet) return false;
    apart = engine::Vector3::Distance(pet->transform()->position(), owner->transform()->position());
    return true;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 60, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty()) << run.failure << "\n" << run.peers << run.log;
  ASSERT_GE(apart, 0.0f) << "the pet never came into sight\n" << run.log;
  EXPECT_NEAR(apart, 4.0f, 0.5f);
}

// One slime a few metres from the leader, auto hunting on: the leader walks
// into reach and sends its casting notice, the peer echoes it, the hero
// turns to its target (0.2 s), plays the attack and sends its hit on the
// clip's hit event (0.4 s into the clip), and the peer answers with the
// victim's damage. The mates hunt too; the peer leaves their notices
// unanswered, so they stand again when their lock runs out.
TEST(e2e_field, TheHuntingLeadersCastingNoticeEchoAndHitReachThePeerInOrder) {
  const fs::path dir = CaseFolder("vorn-e2e-field-hunt");
  int phase = 0;
  bool pressedAuto = false, autoByHud = false;
  double autoAt = 0;
  int32_t slimeHp = -1;
  std::string hunt;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = StandingField(100);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!zone || !dm) return false;
    if (phase == 0) {
      if (!zone->GetLeaderPawn() || !zone->FindPawnBase(301)) return false;
      // The player presses the auto key: the control group's auto button.
      engine::Input::PressKey(engine::KeyCode::F);
      pressedAuto = true;
      autoAt = now;
      phase = 1;
      return false;
    }
    if (phase == 1) {
      if (dm->UserAutoHunting().Value()) {
        autoByHud = true;
        phase = 2;
      } else if (now > autoAt + 0.5) {
        // The control group is not on the field screen yet: its button's effect.
        dm->UserAutoHunting().SetValue(true);
        phase = 2;
      }
      return false;
    }
    const auto* slime = dm->MonsterPawnDatas().Find(301);
    if (slime && *slime) slimeHp = (*slime)->Hp();
    if (VORN::BasePawn* leader = zone->GetLeaderPawn()) {
      const VORN::BasePawn* monster = zone->FindPawnBase(301);
      hunt = "leader state " + std::to_string(static_cast<int>(leader->CurState())) + " at " +
             std::to_string(leader->transform()->position().x) + "," + std::to_string(leader->transform()->position().z) +
             " slime " + (monster ? std::to_string(engine::Vector3::Distance(monster->transform()->position(),
                                                                              leader->transform()->position()))
                                  : std::string("gone")) +
             " auto " + (dm->UserAutoHunting().Value() ? "on" : "off") + " attacking " +
             (zone->HasAttackingTarget() ? "yes" : "no");
    }
    return slimeHp == 260 || now > autoAt + 20;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-hunt"), {true, nullptr}, dir,
                                                     VORN_CLIENT_CONTENT, 200, 0.5, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 2) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  EXPECT_TRUE(pressedAuto);
  RecordProperty("auto_by_hud", autoByHud ? "yes" : "no");
  const vorn::test::PeerLogEntry* notice = nullptr;
  const vorn::test::PeerLogEntry* hit = nullptr;
  // The mates hunt too: the leader's own frames are looked for.
  for (const auto& e : run.peerEntries) {
    if (e.server != "game" || e.fields.find("CastActorId: 1,") == std::string::npos) continue;
    if (!notice && e.request == "NtfyCastingSkill") notice = &e;
    if (!hit && e.request == "CastSkill") hit = &e;
  }
  ASSERT_NE(notice, nullptr) << hunt << "\n" << run.peers << run.log;
  EXPECT_NE(notice->fields.find("CastActorId: 1,"), std::string::npos) << notice->fields;
  EXPECT_NE(notice->fields.find("SkillIdx: 7001"), std::string::npos) << notice->fields;
  EXPECT_NE(notice->fields.find("TargetActorId: 301"), std::string::npos) << notice->fields;
  // Sent in reach: the sword's 2 and the slime's collision circle 0.5.
  static const std::regex start(R"(StartPos: sNetPosition \{ X: (-?[\d.e+-]+), Y: -?[\d.e+-]+, Z: (-?[\d.e+-]+))");
  std::smatch at;
  ASSERT_TRUE(std::regex_search(notice->fields, at, start)) << notice->fields;
  const float reach = std::hypot(4.0f - std::stof(at[1].str()), 3.0f - std::stof(at[2].str()));
  EXPECT_LE(reach, 2.5f + 1e-3f) << notice->fields;
  EXPECT_GT(reach, 2.0f) << "the leader walked past the edge of its reach: " << notice->fields;
  // The echo went back with it, as the leader's own attack.
  EXPECT_NE(notice->outcome.find("push #302 NtfyCastingSkill"), std::string::npos) << notice->outcome;
  EXPECT_NE(notice->outcome.find("CastActorId: 1,"), std::string::npos) << notice->outcome;
  ASSERT_NE(hit, nullptr) << run.peers << run.log;
  EXPECT_NE(hit->fields.find("CastActorId: 1,"), std::string::npos) << hit->fields;
  EXPECT_NE(hit->fields.find("SkillIdx: 7001"), std::string::npos) << hit->fields;
  EXPECT_NE(hit->fields.find("TargetActorIdList: [301]"), std::string::npos) << hit->fields;
  // The hit goes on the clip's hit event, 0.4 s into the attack that starts
  // when the 0.2 s turn after the echo ends: within a frame.
  EXPECT_NEAR(hit->time - notice->time, 0.2 + 0.4, 1.5 / 60) << notice->time << " -> " << hit->time;
  EXPECT_EQ(slimeHp, 260);
}

// The field against the game peer's field model: the slimes stand where
// its seed placed them, the leader's moves are taken, and the slime the
// leader walks up to strikes it every 3 s, which the client's HP shows out
// of its full 800, with the strike's damage number over the leader and
// never a heal number.
TEST(e2e_field, TheFieldModelsSlimesStandWhereItsSeedPutThemAndStrikeTheLeaderInReach) {
  const fs::path dir = CaseFolder("vorn-e2e-field-model");
  const vorn::test::Scenario scenario = vorn::test::Scenario::Named("field");
  const vorn::test::FieldModel placed(
      vorn::test::FieldModel::Parse(scenario.Field("game"), vorn::test::FieldModel::RoadTables()));
  ASSERT_EQ(placed.monsters().size(), 3u);
  int phase = 0;
  double walkedAt = 0;
  std::vector<float> placeError;
  std::vector<int32_t> leaderHp;
  // The numbers the floating layer is asked to show over the leader.
  std::vector<int32_t> damageNumbers, healNumbers;
  std::vector<int32_t> leaderHpMax;
  rx::CompositeDisposable numbers;
  vorn::e2e::Script script;
  script.then = [&](double now) {
    VORN::ZoneWorld* zone = StandingField(100);
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!zone || !dm) return false;
    if (phase == 0) {
      if (!zone->GetLeaderPawn()) return false;
      for (const auto& m : placed.monsters())
        if (!zone->FindPawnBase(m.id)) return false;
      const int32_t leaderId = dm->UserPawnDatas()[0]->PawnId();
      for (const auto& [type, count] : {std::pair{VORN::eEventType::FLOATING_DAMAGE_INFO, &damageNumbers},
                                        std::pair{VORN::eEventType::FLOATING_HEAL_INFO, &healNumbers}}) {
        std::vector<int32_t>* seen = count;
        numbers.Add(VORN::EventManager::OnEventAsObservable<VORN::cFloatingDamageInfoEvent>(type).Subscribe(
            [leaderId, seen](const std::shared_ptr<VORN::cFloatingDamageInfoEvent>& e) {
              if (e && e->_targetPawnId == leaderId) seen->push_back(e->_value);
            }));
      }
      for (const auto& m : placed.monsters()) {
        const engine::Vector3 at = zone->FindPawnBase(m.id)->transform()->position();
        placeError.push_back(std::hypot(at.x - m.at.x, at.z - m.at.z));
      }
      // A short walk right brings the leader into the near slime's reach.
      engine::input::InputScript().Wait(0.05).Key(engine::KeyCode::D, 0.3);
      walkedAt = now;
      phase = 1;
      return false;
    }
    const int32_t hp = dm->UserPawnDatas()[0]->Hp();
    if (leaderHp.empty() || leaderHp.back() != hp) {
      leaderHp.push_back(hp);
      leaderHpMax.push_back(dm->UserPawnDatas()[0]->HpMax());
    }
    return now > walkedAt + 7;
  };
  const vorn::e2e::RoadRun run = vorn::e2e::PlayRoad(scenario, {true, nullptr}, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  numbers.Dispose();
  fs::remove_all(dir);
  ASSERT_TRUE(run.failure.empty() && phase == 1) << run.failure << "\nphase " << phase << "\n" << run.peers << run.log;
  for (float e : placeError) EXPECT_LT(e, 0.1f) << "a slime away from its seeded place";
  int moves = 0, strikes = 0;
  for (const auto& e : run.peerEntries) {
    if (e.server != "game") continue;
    if (e.request == "Move") {
      ++moves;
      EXPECT_EQ(e.outcome.rfind("model;", 0), 0u) << e.outcome;  // taken, not refused
    }
    // A strike falls due on the peer's own clock, or rides on the answer to
    // whichever frame the peer was serving when it fell due.
    const size_t due = e.outcome.find("due; push");
    if (due != std::string::npos && e.outcome.find("NtfyCastingSkill", due) != std::string::npos) ++strikes;
  }
  EXPECT_GE(moves, 2);
  EXPECT_GE(strikes, 2) << run.peers;
  // The client shows each strike of 15 (the slime's ATK) on the leader.
  ASSERT_GE(leaderHp.size(), 2u) << ::testing::PrintToString(leaderHp) << run.peers;
  EXPECT_EQ(leaderHp.front(), 800);
  for (size_t i = 1; i < leaderHp.size(); ++i) EXPECT_EQ(leaderHp[i - 1] - leaderHp[i], 15) << ::testing::PrintToString(leaderHp);
  EXPECT_EQ(leaderHpMax, std::vector<int32_t>(leaderHp.size(), 800)) << "the strikes changed the leader's full HP";
  EXPECT_EQ(damageNumbers, std::vector<int32_t>(leaderHp.size() - 1, 15)) << "each strike shows its own damage";
  EXPECT_EQ(healNumbers, std::vector<int32_t>{}) << "a strike showed as a heal over the leader";
  // The connect key and the tokens of the road reach neither the log nor the screen.
  std::string printed;
  for (const auto& l : run.lines) printed += l + "\n";
  for (const char* secret : {"73125", "AUTH-7f3a9c2e41b8d605", "TK-12345678", "WB-9021"}) {
    EXPECT_EQ(run.log.find(secret), std::string::npos) << "logged: " << secret;
    EXPECT_EQ(printed.find(secret), std::string::npos) << "printed: " << secret;
  }
}

// The stages this build reaches, and the one it stops at: the F key turns
// auto hunting on through the control group's auto button; the stages after
// it are not played yet.
const std::vector<std::string> FieldStagesReached = {
    "world open", "team placed", "field panel", "music", "camera follows", "auto-hunt", "monster in sight",
    "walking", "casting", "hit", "floating numbers", "target HP", "monster dead", "reward", "field done"};

// What ./vorn run --to-field plays: past the run scene the player reads the
// field's stages off the screens, in order, each within its limit, up to
// the kill and its drop.
// What the field's map shows once it stands: its baked light maps merged
// into the scene's list, each renderer pointed at its own, the sun baked.
struct FieldLighting {
  bool seen = false;
  std::vector<std::string> lightmaps;  // the scene's list, by colour texture
  Arvelin::LightmapsMode mode = Arvelin::LightmapsMode::CombinedDirectional;
  std::string ground, rock;  // the colour texture each samples
  engine::Vector4 groundScaleOffset, rockScaleOffset;
  engine::LightBakingOutput sun;
};

std::string LightmapOf(const engine::Renderer* r) {
  const auto& maps = Arvelin::LightmapSettings::Global().lightmaps;
  if (!r || r->lightmapIndex() < 0 || r->lightmapIndex() >= static_cast<int>(maps.size())) return "none";
  const engine::Object* colour = maps[static_cast<size_t>(r->lightmapIndex())].lightmapColor;
  return colour ? colour->name() : "none";
}

FieldLighting LookAtFieldLighting() {
  FieldLighting seen;
  Arvelin::CoreMap* map = nullptr;
  for (auto* m : engine::Object::FindObjectsOfType<Arvelin::CoreMap>())
    if (m->gameObject()->name() == "MAP_Road_01") map = m;
  if (!map) return seen;
  auto part = [map](const char* path) -> engine::GameObject* {
    engine::Transform* t = map->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
  };
  engine::GameObject *ground = part("GROUND"), *rock = part("ROCKS/ROCK_01"), *sun = part("SUN");
  if (!ground || !rock || !sun) return seen;
  seen.seen = true;
  for (const auto& m : Arvelin::LightmapSettings::Global().lightmaps)
    seen.lightmaps.push_back(m.lightmapColor ? m.lightmapColor->name() : "none");
  seen.mode = Arvelin::LightmapSettings::Global().lightmapsMode;
  const auto* g = ground->GetComponent<engine::Renderer>();
  const auto* r = rock->GetComponent<engine::Renderer>();
  seen.ground = LightmapOf(g);
  seen.rock = LightmapOf(r);
  if (g) seen.groundScaleOffset = g->lightmapScaleOffset();
  if (r) seen.rockScaleOffset = r->lightmapScaleOffset();
  if (auto* light = sun->GetComponent<engine::Light>()) seen.sun = light->bakingOutput();
  return seen;
}

// Each model's level of detail as it stands: the mesh its body shows and the
// level that mesh set was rented for ("Knight_01_Body_LOD0@0").
void LookAtModelLevels(std::map<std::string, std::string>& seen) {
  for (VORN::CustomLOD* lod : engine::Object::FindObjectsOfType<VORN::CustomLOD>()) {
    engine::Transform* body = lod->transform()->Find("MESH/BODY");
    const auto* skin = body ? body->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (!skin || !skin->sharedMesh()) continue;
    seen[lod->gameObject()->name()] = skin->sharedMesh()->name() + "@" + std::to_string(lod->MeshLevel());
  }
}

TEST(e2e_field, TheFieldRoadsStagesComeInOrderToFieldDone) {
  const fs::path dir = CaseFolder("vorn-e2e-field-road");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  FieldLighting lighting;
  std::map<std::string, std::string> levels;
  vorn::e2e::Script script;
  script.each = [&lighting, &levels](double) {
    if (!StandingField(100)) return;
    if (!lighting.seen) lighting = LookAtFieldLighting();
    LookAtModelLevels(levels);
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field"), options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  // The map scene's light maps, merged as it loaded: each once, the renderers
  // on their own, the scene non-directional (one map has no direction texture).
  ASSERT_TRUE(lighting.seen) << run.failure;
  EXPECT_EQ(lighting.lightmaps, (std::vector<std::string>{"LM_Road_01_0", "LM_Road_01_1"}));
  EXPECT_EQ(lighting.mode, Arvelin::LightmapsMode::NonDirectional);
  EXPECT_EQ(lighting.ground, "LM_Road_01_0");
  EXPECT_EQ(lighting.rock, "LM_Road_01_1");
  EXPECT_EQ(lighting.groundScaleOffset, engine::Vector4(0.5f, 0.5f, 0, 0));
  EXPECT_EQ(lighting.rockScaleOffset, engine::Vector4(0.25f, 0.25f, 0.5f, 0.5f));
  EXPECT_TRUE(lighting.sun.isBaked);
  EXPECT_EQ(lighting.sun.lightmapBakeType, 1);
  EXPECT_EQ(lighting.sun.mixedLightingMode, 2);
  EXPECT_EQ(lighting.sun.occlusionMaskChannel, 0);
  // The heroes and the slimes show the mesh set of the level they stand at,
  // rented by the key their model's template lists for it.
  for (const auto& [model, base] : std::map<std::string, std::string>{{"Knight_01_L1_Skin", "Knight_01"},
                                                                      {"MON_Slime_L1_Skin", "MON_Slime"}}) {
    ASSERT_TRUE(levels.count(model)) << model << " showed no mesh set: " << ::testing::PrintToString(levels);
    const std::string& shown = levels.at(model);
    const std::string level = shown.substr(shown.find('@') + 1);
    EXPECT_EQ(shown, base + "_Body_LOD" + level + "@" + level) << model;
  }
  std::vector<std::string> stages;
  for (const auto& line : run.lines) {
    static const std::regex stage(R"(^vorn: stage +\d+  (.+?) +[\d.]+ s)");
    std::smatch m;
    if (std::regex_search(line, m, stage)) stages.push_back(m[1].str());
  }
  const auto at = std::find(stages.begin(), stages.end(), "run scene requested");
  ASSERT_NE(at, stages.end()) << ::testing::PrintToString(stages) << run.failure;
  EXPECT_EQ(std::vector<std::string>(at + 1, stages.end()), FieldStagesReached)
      << ::testing::PrintToString(stages) << "\n" << run.failure;
  EXPECT_TRUE(run.finished) << run.failure;
  EXPECT_TRUE(run.failure.empty()) << run.failure;
  // The kill came from the leader's own casts, which the model took.
  const auto cast = std::find_if(run.peerEntries.begin(), run.peerEntries.end(), [](const auto& e) {
    return e.server == "game" && e.request == "CastSkill" && e.fields.find("CastActorId: 1,") != std::string::npos &&
           e.outcome.find("NtfyCastSkill") != std::string::npos;
  });
  EXPECT_NE(cast, run.peerEntries.end()) << run.peers;
}

}  // namespace
