// The field road against a hostile game server: at the team's first hit on
// slime 301 the server says things it must not. A place at 1e30 is refused
// and the slime dropped when it stays out of reach, the next one killed;
// another family's hero under the leader's id is refused while the camera
// stays on the leader; the own hero 3's disappearance empties its slot and
// the other two hunt on. Each refusal says so once, and the road ends at
// "field done". A slime turned neutral by the server is left be.
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "pawns/kinds/PlayerPawn.h"
#include "presentation/camera/CMPawnCamera.h"
#include "shell/CameraManager.h"
#include "state/DataManager.h"
#include "tests/e2e/RoadPlay.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace {

namespace fs = std::filesystem;

fs::path HostileCaseFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  return dir;
}

size_t CountIn(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

bool FieldDone(const vorn::e2e::RoadRun& run) {
  return std::any_of(run.lines.begin(), run.lines.end(),
                     [](const std::string& l) { return l.find("  field done ") != std::string::npos; });
}

// The hits the model answered, by target: taken ("model;") or refused.
struct HostileHits {
  std::vector<double> takenAt302, takenAt301, refusedAt301;
  std::vector<std::string> casters;  // of the taken hits
};

HostileHits HitsOf(const vorn::e2e::RoadRun& run) {
  static const std::regex cast(R"(CastActorId: (\d+),.*TargetActorIdList: \[(\d+)\])");
  HostileHits hits;
  for (const auto& e : run.peerEntries) {
    std::smatch m;
    if (e.server != "game" || e.request != "CastSkill" || !std::regex_search(e.fields, m, cast)) continue;
    const bool taken = e.outcome.rfind("model;", 0) == 0;
    if (m[2].str() == "302" && taken) hits.takenAt302.push_back(e.time);
    if (m[2].str() == "301") (taken ? hits.takenAt301 : hits.refusedAt301).push_back(e.time);
    if (taken) hits.casters.push_back(m[1].str());
  }
  return hits;
}

TEST(e2e_field, AHuntedSlimeMovedTo1e30IsDroppedAndTheNextOneIsKilled) {
  const fs::path dir = HostileCaseFolder("vorn-e2e-field-absurd");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-absurd"), options, dir, VORN_CLIENT_CONTENT, 200);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  EXPECT_TRUE(FieldDone(run)) << run.peers;
  const HostileHits hits = HitsOf(run);
  // The first hit at 301 carried the move; the server holds 301 out of reach.
  ASSERT_FALSE(hits.refusedAt301.empty()) << run.peers;
  EXPECT_TRUE(hits.takenAt301.empty());
  ASSERT_FALSE(hits.takenAt302.empty()) << "the next slime was never hit\n" << run.peers;
  // Dropped after its time-out, never aimed at again once the move was in.
  EXPECT_GE(hits.takenAt302.front(), hits.refusedAt301.front() + 3.0);
  EXPECT_LE(hits.refusedAt301.back(), hits.refusedAt301.front() + 1.0) << run.peers;
  EXPECT_EQ(CountIn(run.log, "for pawn 301 (1E+30, 0, 0): not applied"), 1u) << run.log;
  EXPECT_EQ(CountIn(run.log, "target 301 of pawn"), 1u) << run.log;
  EXPECT_EQ(CountIn(run.log, "stayed out of reach"), 1u) << "one drop, for every hero at once";
}

// Slime 301, turned neutral by the game server a second after the map has
// loaded, is never aimed at: the team hunts and kills 302.
TEST(e2e_field, ASlimeTheGameServerTurnsNeutralIsLeftBeAndTheNextOneIsKilled) {
  const fs::path dir = HostileCaseFolder("vorn-e2e-field-influence");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-influence"), options, dir, VORN_CLIENT_CONTENT, 200);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  EXPECT_TRUE(FieldDone(run)) << run.peers;
  const HostileHits hits = HitsOf(run);
  EXPECT_TRUE(hits.takenAt301.empty() && hits.refusedAt301.empty()) << run.peers;
  EXPECT_FALSE(hits.takenAt302.empty()) << "the next slime was never hit\n" << run.peers;
}

TEST(e2e_field, AForeignHeroUnderTheLeadersIdIsRefusedAndOwnHero3sDisappearanceEmptiesItsSlot) {
  const fs::path dir = HostileCaseFolder("vorn-e2e-field-hostile");
  vorn::client::Player::Options options{true, nullptr};
  options.playField = true;
  // Once hero 3's slot has emptied, every frame: the leader is the own pawn
  // 1, the camera on it, and nothing else stands under id 1.
  bool emptied = false;
  int framesAfter = 0;
  std::string broken;
  vorn::e2e::Script script;
  script.each = [&](double) {
    VORN::ZoneWorld* zone = VORN::WorldManager::curZoneWorld();
    VORN::DataManager* dm = VORN::DataManager::inst();
    if (!zone || !dm) return;
    if (!emptied) {
      emptied = dm->MonsterPawnDatas().Find(301) && zone->UserSlotPawn(0) && !zone->UserSlotPawn(2) &&
                zone->UserSlotPawn(1);
      return;
    }
    ++framesAfter;
    VORN::BasePawn* leader = zone->GetLeaderPawn();
    VORN::CMPawnCamera* cam = VORN::CameraManager::IsCamera(VORN::CameraManager::kWorldMain)
                                  ? VORN::CameraManager::camWorldMain()
                                  : nullptr;
    if (!broken.empty()) return;
    if (!leader || leader->GetPawnID() != 1) broken = "the leader is not own pawn 1";
    else if (!cam || static_cast<VORN::BasePawn*>(cam->TargetPawn()) != leader) broken = "the camera left the leader";
    else if (zone->GetOtherPawn(1) || dm->OtherPawnDatas().ContainsKey(1)) broken = "another pawn stands under id 1";
    else if (zone->UserSlotPawn(2)) broken = "hero 3's slot filled again";
  };
  const vorn::e2e::RoadRun run =
      vorn::e2e::PlayRoad(vorn::test::Scenario::Named("field-hostile"), options, dir, VORN_CLIENT_CONTENT, 200, 0, script);
  fs::remove_all(dir);
  ASSERT_TRUE(run.finished) << run.failure << "\n" << run.peers;
  EXPECT_TRUE(FieldDone(run)) << run.peers;
  ASSERT_TRUE(emptied) << "hero 3's slot never emptied\n" << run.peers;
  EXPECT_GT(framesAfter, 60);
  EXPECT_TRUE(broken.empty()) << broken;
  EXPECT_EQ(CountIn(run.log, "family 8000999 names own hero 0's pawn id 1: refused"), 1u) << run.log;
  // The hunt went on with heroes 1 and 2 to the kill.
  const HostileHits hits = HitsOf(run);
  EXPECT_FALSE(hits.takenAt301.empty());
  for (const std::string& caster : {std::string("1"), std::string("2")})
    EXPECT_NE(std::find(hits.casters.begin(), hits.casters.end(), caster), hits.casters.end()) << caster;
}

}  // namespace
