// The game peers' field model: the same seed gives the same places, damage
// and drops; what a server refuses is refused with a reason; the dead come
// back after their time; monsters strike the leader in reach every 3 s; and
// everything it pushes packs as the schema's table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "tests/fixtures/peers/set/FieldModel.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"

namespace {

using Json = nlohmann::json;
using vorn::test::FieldAnswer;
using vorn::test::FieldModel;

// Two slimes around (4, 0, 3), the second spawn's drop certain; the leader
// at the origin, two mates beside it.
Json FieldSection(int seed) {
  return Json::parse(R"({"map": 100, "seed": )" + std::to_string(seed) + R"(,
    "spawns": [{"monster": 500, "count": 2, "centre": [4, 0, 3], "radius": 1.5, "respawn": 5},
               {"monster": 500, "count": 1, "centre": [-6, 0, 0], "radius": 0, "respawn": 5, "dropItem": 3001}],
    "heroes": [{"id": 1, "at": [0, 0, 0], "hp": 800}, {"id": 2, "at": [1, 0, 0], "hp": 800},
               {"id": 3, "at": [2, 0, 0], "hp": 800}]})");
}

FieldModel Model(int seed = 7) { return FieldModel(FieldModel::Parse(FieldSection(seed), FieldModel::RoadTables())); }

Json Cast(int caster, int64_t skill, std::vector<int> targets, float x = 0, float z = 0) {
  return {{"CastActorId", caster}, {"SkillIdx", skill}, {"ComboNo", 1}, {"ComboUseCnt", 1}, {"MotionNo", 1},
          {"CastSkillPos", {{"X", x}, {"Y", 0}, {"Z", z}}}, {"TargetActorIdList", targets}};
}

Json MoveOf(int id, float x, float z, float speed = 6) {
  return {{"List", Json::array({{{"ActorId", id}, {"Pos", {{"X", x}, {"Y", 0}, {"Z", z}, {"Direction", 0}}}, {"Speed", speed}}})}};
}

// Walks the leader from `from` to `to` in moves the speed check takes (a unit
// each 0.1 s), the last one at `lastSpeed` (0: it stands there).
void WalkLeader(FieldModel& m, double& now, float fromX, float fromZ, float toX, float toZ, float lastSpeed = 0) {
  const float dx = toX - fromX, dz = toZ - fromZ;
  const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(dx, dz))));
  for (int i = 1; i <= steps; ++i) {
    const float f = static_cast<float>(i) / static_cast<float>(steps);
    const FieldAnswer a = m.Move(MoveOf(1, fromX + dx * f, fromZ + dz * f, i == steps ? lastSpeed : 6), now += 0.1);
    ASSERT_TRUE(a.refusal.empty()) << a.refusal;
  }
}

// Walks up beside the first slime and hits it, aiming at it, until it dies;
// each hit's damage.
std::vector<int> KillFirst(FieldModel& m, double& now, std::vector<std::string>* pushes = nullptr) {
  std::vector<int> damage;
  const FieldModel::Monster target = m.monsters().front();
  WalkLeader(m, now, 0, 0, target.at.x - 1, target.at.z);
  for (int i = 0; i < 40; ++i) {
    const FieldModel::Monster* t = m.FindMonster(target.id);
    if (!t || t->hp == 0) break;
    const FieldAnswer a = m.CastSkill(Cast(1, 7001, {target.id}, t->at.x, t->at.z), now += 1);
    EXPECT_TRUE(a.refusal.empty()) << a.refusal;
    damage.push_back(a.pushes.at(0).message["Info"]["TargetActerList"][0]["Damage"].get<int>());
    if (pushes)
      for (const auto& p : a.pushes) pushes->push_back(p.name);
  }
  return damage;
}

TEST(field_model, TheSameSeedPlacesAndHitsAlikeAndAnotherDoesNot) {
  FieldModel a = Model(7), b = Model(7), c = Model(8);
  ASSERT_EQ(a.monsters().size(), 3u);
  for (size_t i = 0; i < a.monsters().size(); ++i) {
    EXPECT_EQ(a.monsters()[i].at, b.monsters()[i].at);
    EXPECT_EQ(a.monsters()[i].hp, 300);  // the table's MHP
    EXPECT_LE(std::hypot(a.monsters()[i].at.x - (i < 2 ? 4.0f : -6.0f), a.monsters()[i].at.z - (i < 2 ? 3.0f : 0.0f)), 1.5f);
  }
  EXPECT_NE(a.monsters()[0].at, c.monsters()[0].at);
  double ta = 0, tb = 0;
  const std::vector<int> da = KillFirst(a, ta), db = KillFirst(b, tb);
  EXPECT_EQ(da, db);
  for (int d : da) {
    // 20 and a roll of 0..9 less the slime's defence of 5.
    EXPECT_GE(d, 15);
    EXPECT_LE(d, 24);
  }
  int sum = 0;
  for (int d : da) sum += d;
  EXPECT_GE(sum, 300);
  EXPECT_EQ(a.FindMonster(a.monsters()[0].id)->hp, 0);
}

// A killed monster drops with the killing hit but leaves sight only once
// its death has had time to play on the client, and before it comes back.
TEST(field_model, ADeathLeavesSightAfterItPlaysDropsByItsSpawnAndComesBackAfterItsTime) {
  FieldModel m = Model();
  // The third slime's spawn drops for certain: walk up to it and kill it.
  const int third = m.monsters()[2].id;
  double now = 0;
  std::vector<std::string> pushes;
  WalkLeader(m, now, 0, 0, -5, 0);
  for (int i = 0; i < 40 && m.FindMonster(third)->hp > 0; ++i) {
    const FieldAnswer a = m.CastSkill(Cast(1, 7001, {third}, -6, 0), now += 1);
    ASSERT_TRUE(a.refusal.empty()) << a.refusal;
    for (const auto& p : a.pushes) pushes.push_back(p.name);
  }
  EXPECT_EQ(pushes.back(), "NtfyItemCreate");
  EXPECT_EQ(std::count(pushes.begin(), pushes.end(), "NtfyDisappear"), 0) << "not with the killing hit";
  const double died = now;
  // A dead target is refused at once.
  EXPECT_FALSE(m.CastSkill(Cast(1, 7001, {third}, -6, 0), now + 0.1).refusal.empty());
  EXPECT_LE(m.NextDue(), died + FieldModel::kDeathSeconds) << "the push loop wakes for the disappearance";
  // Gone and back at 5 s, under a new id, whole: the disappearance first.
  for (const auto& p : m.Tick(died + 4.9).pushes) {
    EXPECT_NE(p.name, "NtfyAppear");
    EXPECT_NE(p.name, "NtfyDisappear");
  }
  const FieldAnswer back = m.Tick(died + 5.0);
  ASSERT_FALSE(back.pushes.empty());
  const auto gone = std::find_if(back.pushes.begin(), back.pushes.end(), [](const auto& p) { return p.name == "NtfyDisappear"; });
  const auto appear = std::find_if(back.pushes.begin(), back.pushes.end(), [](const auto& p) { return p.name == "NtfyAppear"; });
  ASSERT_NE(gone, back.pushes.end());
  EXPECT_EQ(gone->message["ActorId"], third);
  ASSERT_NE(appear, back.pushes.end());
  EXPECT_LT(gone, appear);
  const int id = appear->message["ActorInfo"]["ActorBaseInfo"]["ActorId"].get<int>();
  EXPECT_NE(id, third);
  EXPECT_EQ(m.FindMonster(id)->hp, 300);
  EXPECT_EQ(m.FindMonster(third), nullptr);

  // The first kill of the other spawn drops nothing (no drop item).
  FieldModel other = Model();
  double t = 0;
  std::vector<std::string> names;
  KillFirst(other, t, &names);
  EXPECT_EQ(std::count(names.begin(), names.end(), "NtfyItemCreate"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "NtfyDisappear"), 0);
}

TEST(field_model, WhatAServerRefusesIsRefusedWithAReason) {
  FieldModel m = Model();
  const FieldModel::Monster near = m.monsters().front();
  const float nan = std::nanf("");
  double now = 0;
  // The leader stands past the reach of 2 + 0.5 and aims at the target.
  WalkLeader(m, now, 0, 0, near.at.x - 3.1f, near.at.z);
  struct Case {
    const char* what;
    Json cast;
  };
  const std::vector<Case> casts = {
      {"unknown target", Cast(1, 7001, {999}, near.at.x, near.at.z)},
      {"out of reach", Cast(1, 7001, {near.id}, near.at.x, near.at.z)},
      {"a caster that is no own hero", Cast(201, 7001, {near.id}, near.at.x, near.at.z)},
      {"a skill without a level row", Cast(1, 7777, {near.id}, near.at.x, near.at.z)},
      {"more targets than the skill takes", Cast(1, 7001, {near.id, m.monsters()[1].id}, near.at.x, near.at.z)},
      {"no target", Cast(1, 7001, {}, near.at.x, near.at.z)},
      {"a non-finite place", Cast(1, 7001, {near.id}, nan, 0)},
  };
  for (const Case& c : casts) {
    const FieldAnswer a = m.CastSkill(c.cast, now + 0.5);
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_EQ(a.reply.value("Result", 0), 1) << c.what;  // FAIL, never silence
    EXPECT_TRUE(a.pushes.empty()) << c.what;
  }
  EXPECT_EQ(m.FindMonster(near.id)->hp, 300);
  // Just within reach is a hit.
  WalkLeader(m, now, near.at.x - 3.1f, near.at.z, near.at.x - 2.4f, near.at.z);
  EXPECT_TRUE(m.CastSkill(Cast(1, 7001, {near.id}, near.at.x, near.at.z), now + 0.5).refusal.empty());
  ASSERT_LT(now, 9.0);  // the moves below count from here

  // Moves: at most 12 units a second from where the hero entered or last was.
  EXPECT_FALSE(m.Move(MoveOf(2, 40, 0), 2).refusal.empty()) << "a first move past its reach from the entry";
  EXPECT_TRUE(m.Move(MoveOf(1, 0, 0), 10).refusal.empty());
  EXPECT_TRUE(m.Move(MoveOf(1, 1.2f, 0), 10.1).refusal.empty());
  const FieldAnswer fast = m.Move(MoveOf(1, 5, 0), 10.2);
  EXPECT_FALSE(fast.refusal.empty());
  ASSERT_EQ(fast.reply["List"].size(), 1u);  // put back where the server has it
  EXPECT_FLOAT_EQ(fast.reply["List"][0]["Pos"]["X"].get<float>(), 1.2f);
  EXPECT_FALSE(m.Move(MoveOf(1, nan, 0), 11).refusal.empty());
  EXPECT_FALSE(m.Move(MoveOf(201, 0, 0), 11).refusal.empty());
  Json four = MoveOf(1, 1, 0);
  for (int id : {2, 3, 1}) four["List"].push_back(MoveOf(id, 1, 0)["List"][0]);
  EXPECT_FALSE(m.Move(four, 12).refusal.empty());
  EXPECT_FALSE(m.Move(Json::object(), 12).refusal.empty());
  // A casting notice is echoed only for an own hero's known skill.
  Json notice = {{"CastingSkillInfo", {{"CastActorId", 1}, {"SkillIdx", 7001}, {"SkillLevel", 1},
                                       {"StartPos", {{"X", 0}, {"Y", 0}, {"Z", 0}}}, {"TargetActorId", near.id}}}};
  const FieldAnswer echo = m.CastingNotice(notice, 12);
  ASSERT_EQ(echo.pushes.size(), 1u);
  EXPECT_EQ(echo.pushes[0].message["CastingSkillInfo"]["TargetActorId"], near.id);
  notice["CastingSkillInfo"]["CastActorId"] = 301;
  EXPECT_FALSE(m.CastingNotice(notice, 12).refusal.empty());
}

// The cast place a client sends is its aim, the target's own place: reach
// counts from where the server has the caster, its last taken move or its
// entry, and a walking caster's next move may be up to 0.2 s under way.
TEST(field_model, ReachCountsFromTheCasterNotFromItsAim) {
  struct Case {
    const char* what;
    float standX;  // the leader's last move, on the line to the slime at (-6, 0)
    float speed;   // of that move
    double after;  // seconds from that move to the cast
    bool hit;
  };
  const std::vector<Case> cases = {
      {"at its entry, 6 away", 0, 0, 0.5, false},
      {"stopped 3.1 away", -2.9f, 0, 0.5, false},
      {"stopped 2.4 away", -3.6f, 0, 0.5, true},
      {"walking 4.5 away, its next move 0.2 s under way", -1.5f, 6, 0.2, true},
      {"walking 4.5 away, 0.1 s after its move", -1.5f, 6, 0.1, false},
      {"walking 5.5 away, past a move's allowance", -0.5f, 6, 1.0, false},
      {"stopped 4.5 away", -1.5f, 0, 0.2, false},
  };
  for (const Case& c : cases) {
    FieldModel m = Model();
    const int third = m.monsters()[2].id;  // stands at (-6, 0, 0)
    double now = 0;
    if (c.standX != 0) WalkLeader(m, now, 0, 0, c.standX, 0, c.speed);
    const FieldAnswer a = m.CastSkill(Cast(1, 7001, {third}, -6, 0), now + c.after);
    EXPECT_EQ(a.refusal.empty(), c.hit) << c.what << ": " << a.refusal;
    EXPECT_EQ(m.FindMonster(third)->hp < 300, c.hit) << c.what;
  }
}

TEST(field_model, MonstersStrikeTheLeaderInReachEveryThreeSeconds) {
  Json section = FieldSection(7);
  section["spawns"] = Json::parse(R"([{"monster": 500, "count": 1, "centre": [2, 0, 0]},
                                      {"monster": 500, "count": 1, "centre": [20, 0, 0]}])");
  FieldModel m(FieldModel::Parse(section, FieldModel::RoadTables()));
  EXPECT_TRUE(m.Tick(2.9).pushes.empty());
  const FieldAnswer first = m.Tick(3.0);
  ASSERT_EQ(first.pushes.size(), 2u);  // the near one only: its notice and its hit
  EXPECT_EQ(first.pushes[0].name, "NtfyCastingSkill");
  EXPECT_EQ(first.pushes[0].message["CastingSkillInfo"]["SkillIdx"], 9001);
  EXPECT_EQ(first.pushes[1].message["Info"]["TargetActerList"][0]["Damage"], 15);  // the slime's ATK
  EXPECT_EQ(m.HeroHp(1), 785);
  EXPECT_TRUE(m.Tick(5.9).pushes.empty());
  EXPECT_EQ(m.Tick(6.0).pushes.size(), 2u);
  // Walked away, out of its reach of 2.5: no strike.
  ASSERT_TRUE(m.Move(MoveOf(1, -3, 0), 6.5).refusal.empty());
  EXPECT_TRUE(m.Tick(9.0).pushes.empty());
}

// A spawn the model never announces: held and hittable by id, but left out
// of the appear list and its respawn, and it strikes nobody.
TEST(field_model, AnUnannouncedMonsterIsHeldButNeverAppearsNorStrikes) {
  Json section = FieldSection(7);
  section["spawns"] = Json::parse(R"([{"monster": 500, "count": 1, "centre": [2, 0, 0], "respawn": 1, "announced": false},
                                      {"monster": 500, "count": 1, "centre": [20, 0, 0]}])");
  FieldModel m(FieldModel::Parse(section, FieldModel::RoadTables()));
  ASSERT_EQ(m.monsters().size(), 2u);
  const int hidden = m.monsters()[0].id, shown = m.monsters()[1].id;
  const Json list = m.AppearList().pushes.at(0).message["AppearList"];
  ASSERT_EQ(list.size(), 1u) << list.dump();
  EXPECT_EQ(list[0]["ActorInfo"]["ActorBaseInfo"]["ActorId"], shown);
  EXPECT_TRUE(m.Tick(3.0).pushes.empty()) << "the unannounced slime in reach struck";
  double now = 3.0;
  // From the leader's entry at the origin, 2 from the slime.
  for (int i = 0; i < 40 && m.FindMonster(hidden) && m.FindMonster(hidden)->hp > 0; ++i)
    ASSERT_TRUE(m.CastSkill(Cast(1, 7001, {hidden}, 2, 0), now += 1).refusal.empty());
  for (const auto& p : m.Tick(now + 2).pushes) EXPECT_NE(p.name, "NtfyAppear") << p.message.dump();
  section["spawns"][0]["announced"] = 0;
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::exception);
}

// Another player's kill takes the slime a moment before the leader's first
// hit: that cast is refused with the slime's disappearance beside the
// refusal, the next cast at it is refused as at the dead, it comes back
// after its time and is hit as any other (once a spawn).
TEST(field_model, AMonsterGoneAtTheFirstHitRefusesThatCastAndDisappearsWithTheRefusal) {
  Json section = FieldSection(7);
  section["spawns"] = Json::parse(R"([{"monster": 500, "count": 1, "centre": [2, 0, 0], "respawn": 4, "goneAtFirstHit": true}])");
  FieldModel m(FieldModel::Parse(section, FieldModel::RoadTables()));
  const int first = m.monsters().at(0).id;
  double now = 1;
  const FieldAnswer gone = m.CastSkill(Cast(1, 7001, {first}, 2, 0), now);
  EXPECT_NE(gone.refusal.find("gone"), std::string::npos) << gone.refusal;
  EXPECT_EQ(gone.reply["Result"], 1) << gone.reply.dump();  // FAIL
  ASSERT_EQ(gone.pushes.size(), 1u);
  EXPECT_EQ(gone.pushes[0].name, "NtfyDisappear");
  EXPECT_EQ(gone.pushes[0].message["ActorId"], first);
  EXPECT_NE(m.CastSkill(Cast(1, 7001, {first}, 2, 0), now += 0.5).refusal.find("dead actor"), std::string::npos);
  bool back = false;
  for (const auto& p : m.Tick(now + 4).pushes) back |= p.name == "NtfyAppear";
  ASSERT_TRUE(back);
  const int second = m.monsters().at(0).id;
  EXPECT_NE(second, first);
  const FieldAnswer hit = m.CastSkill(Cast(1, 7001, {second}, 2, 0), now + 5);
  EXPECT_TRUE(hit.refusal.empty()) << hit.refusal;
  section["spawns"][0]["goneAtFirstHit"] = "yes";
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::exception);
}

// A hostile server's word: pushed a time after the map-load notice, or with
// the answer to the first hit at an actor, once a connection; a monster it
// says moved stands there for the model too.
TEST(field_model, InjectedPushesGoOutOnTheirCueOnceAConnection) {
  Json section = FieldSection(7);
  section["inject"] = Json::parse(R"([
    {"on": "load", "after": 2, "push": "NtfyDisappear", "message": {"ActorId": 3}},
    {"on": "cast", "at": 301, "push": "NtfyMove",
     "message": {"ActorId": 301, "Pos": {"X": 1e30, "Y": 0, "Z": 0}, "MoveType": 0}}])");
  FieldModel m(FieldModel::Parse(section, FieldModel::RoadTables()));
  auto names = [](const FieldAnswer& a) {
    std::vector<std::string> out;
    for (const auto& p : a.pushes) out.push_back(p.name);
    return out;
  };
  auto has = [&](const FieldAnswer& a, const std::string& name) {
    const auto n = names(a);
    return std::count(n.begin(), n.end(), name);
  };
  EXPECT_EQ(m.FindMonster(301)->maxHp, 300) << "the row's HP";
  EXPECT_EQ(has(m.Tick(5), "NtfyDisappear"), 0) << "no map loaded yet";
  m.MapLoaded(10);
  EXPECT_LE(m.NextDue(), 12.0) << "the push loop wakes for it";
  EXPECT_EQ(has(m.Tick(11.9), "NtfyDisappear"), 0);
  EXPECT_EQ(has(m.Tick(12), "NtfyDisappear"), 1);
  EXPECT_EQ(has(m.Tick(20), "NtfyDisappear"), 0) << "once";

  double now = 20;
  WalkLeader(m, now, 0, 0, m.FindMonster(301)->at.x - 1, m.FindMonster(301)->at.z);
  const FieldAnswer first = m.CastSkill(Cast(1, 7001, {301}), now += 1);
  ASSERT_GE(first.pushes.size(), 1u);
  EXPECT_EQ(first.pushes[0].name, "NtfyMove");
  EXPECT_NE(first.refusal.find("out of reach"), std::string::npos) << "the server holds 301 where it said";
  EXPECT_EQ(m.FindMonster(301)->at.x, 1e30f);
  EXPECT_EQ(has(m.CastSkill(Cast(1, 7001, {302}), now += 1), "NtfyMove"), 0);

  // A new connection hears them again.
  m.Enter(now);
  m.MapLoaded(now);
  EXPECT_EQ(has(m.Tick(now + 2), "NtfyDisappear"), 1);

  // A spawn may give its monsters an HP of their own.
  section["spawns"][0]["hp"] = 150;
  section["inject"] = Json::array();
  EXPECT_EQ(FieldModel(FieldModel::Parse(section, FieldModel::RoadTables())).monsters().front().maxHp, 150);

  for (const char* bad : {R"([{"on": "later", "push": "NtfyMove", "message": {}}])",
                          R"([{"on": "cast", "push": "NtfyMove", "message": {}}])",
                          R"([{"on": "load", "after": -1, "push": "NtfyMove", "message": {}}])",
                          R"([{"on": "load", "message": {}}])"}) {
    section["inject"] = Json::parse(bad);
    EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error) << bad;
  }
}

TEST(field_model, TheMapHoldsAtMost64MonstersAndRefusesAUnknownRow) {
  Json section = FieldSection(1);
  section["spawns"] = Json::parse(R"([{"monster": 500, "count": 40}, {"monster": 500, "count": 24}])");
  EXPECT_EQ(FieldModel(FieldModel::Parse(section, FieldModel::RoadTables())).monsters().size(), 64u);
  section["spawns"][1]["count"] = 25;
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
  section["spawns"] = Json::parse(R"([{"monster": 4040}])");
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
  section = FieldSection(1);
  section["heroes"] = Json::array();
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
}

// A burst of other players: armed by the team's first move, pushed once in
// lists that each fit a frame, with ids clear of the monsters'; a burst the
// connection could not hold waiting is refused at parse.
TEST(field_model, ABurstOfPlayersComesOnceAfterTheFirstMoveInListsThatFitAFrame) {
  Json section = FieldSection(7);
  section["burst"] = Json::parse(R"({"count": 601, "list": 250, "after": 2, "centre": [0, 0, 10], "radius": 30})");
  FieldModel m(FieldModel::Parse(section, FieldModel::RoadTables()));
  EXPECT_TRUE(m.Tick(10).pushes.empty()) << "not before the team walks";
  ASSERT_TRUE(m.Move(MoveOf(1, 0.5f, 0), 10.1).refusal.empty());
  EXPECT_NEAR(m.NextDue(), 12.1, 1e-6);
  EXPECT_TRUE(m.Tick(12.0).pushes.empty());
  const FieldAnswer burst = m.Tick(12.1);
  ASSERT_EQ(burst.pushes.size(), 3u);
  std::set<int32_t> ids;
  const auto route = vorn::test::FramePushes().find("NtfyAppearList");
  ASSERT_NE(route, vorn::test::FramePushes().end());
  for (const auto& p : burst.pushes) {
    EXPECT_EQ(p.name, "NtfyAppearList");
    for (const Json& a : p.message["AppearList"]) ids.insert(a["ActorInfo"]["ActorBaseInfo"]["ActorId"].get<int32_t>());
    const auto bytes = vorn::test::MessageCodec::Default().FromJson(route->second.message.replyTable, p.message.dump());
    EXPECT_TRUE(route->second.message.verifyReply(bytes));
    EXPECT_LT(bytes.size(), 65535u - 64u) << "a list of " << p.message["AppearList"].size();
  }
  EXPECT_EQ(burst.pushes.back().message["AppearList"].size(), 101u);
  EXPECT_EQ(ids.size(), 601u);
  for (const auto& mon : m.monsters()) EXPECT_EQ(ids.count(mon.id), 0u);
  ASSERT_TRUE(m.Move(MoveOf(1, 1.0f, 0), 12.3).refusal.empty());
  for (const auto& p : m.Tick(30).pushes) EXPECT_NE(p.name, "NtfyAppearList") << "once a connection";
  section["burst"]["count"] = 20000;
  section["burst"]["list"] = 10;
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
  section["burst"] = Json::parse(R"({"count": 10, "after": -1})");
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
}

// Everything the model pushes or replies is its table's JSON: packed by the
// schema's parser and verified as the peer packs it.
TEST(field_model, ItsPushesAndRepliesPackAsTheirTables) {
  FieldModel m = Model();
  std::vector<vorn::test::FieldPush> pushes = m.AppearList().pushes;
  double now = 0;
  const FieldModel::Monster third = m.monsters()[2];
  WalkLeader(m, now, 0, 0, -5, 0);
  for (int i = 0; i < 40 && m.FindMonster(third.id)->hp > 0; ++i)
    for (auto& p : m.CastSkill(Cast(1, 7001, {third.id}, -6, 0), now += 1).pushes) pushes.push_back(p);
  for (auto& p : m.Tick(now + 5).pushes) pushes.push_back(p);
  Json notice = {{"CastingSkillInfo", {{"CastActorId", 1}, {"SkillIdx", 7001}, {"SkillLevel", 1},
                                       {"StartPos", {{"X", 0}, {"Y", 0}, {"Z", 0}}}}}};
  for (auto& p : m.CastingNotice(notice, now).pushes) pushes.push_back(p);
  std::vector<std::string> names;
  for (const auto& p : pushes) {
    names.push_back(p.name);
    const auto route = vorn::test::FramePushes().find(p.name);
    ASSERT_NE(route, vorn::test::FramePushes().end()) << p.name;
    const auto bytes = vorn::test::MessageCodec::Default().FromJson(route->second.message.replyTable, p.message.dump());
    EXPECT_TRUE(route->second.message.verifyReply(bytes)) << p.name;
  }
  for (const char* name : {"NtfyAppearList", "NtfyCastSkill", "NtfyDisappear", "NtfyItemCreate", "NtfyAppear", "NtfyCastingSkill"})
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  const auto& routes = vorn::test::GameRoutes();
  auto reply = [&routes](const char* request, const Json& json) {
    for (const auto& [id, r] : routes)
      if (r.message.name == request)
        return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, json.dump()));
    return false;
  };
  EXPECT_TRUE(reply("CastSkill", m.CastSkill(Cast(1, 7001, {m.monsters()[0].id}, m.monsters()[0].at.x, m.monsters()[0].at.z), now).reply));
  EXPECT_TRUE(reply("CastSkill", m.CastSkill(Cast(1, 7001, {999}), now).reply));
  EXPECT_TRUE(reply("Move", m.Move(MoveOf(1, 50, 0), now + 0.1).reply));
  EXPECT_TRUE(reply("AppearRequest", m.AppearRequest({{"ActorId", {m.monsters()[1].id, 999}}}).reply));
}

}  // namespace
