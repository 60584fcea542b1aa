// The field model's portal moves and the peer's bounded outbox: a link is
// taken only from its start portal on the current map with the leader at
// it and its quest cleared, the team lands at the destination and the map's
// monsters change with the map; a client that stops reading holds one
// sending thread, and past the bound nothing more waits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/Movement_records.h"
#include "messages/common/Codec.h"
#include "tests/fixtures/peers/FrameServer.h"
#include "tests/fixtures/peers/set/FieldModel.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/peers/PeerTestSupport.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/MessageRoutes.h"
#include "tests/fixtures/peers/set/PushOutbox.h"

namespace {

using Json = nlohmann::json;
using vorn::test::FieldAnswer;
using vorn::test::FieldModel;

// The road's map 100 with one slime, and map 200 (reached by link 5001 from
// portal 1001 at (10, 0, 10)) with two of its own.
Json PortalSection() {
  return Json::parse(R"({"map": 100, "seed": 3,
    "spawns": [{"monster": 500, "count": 1, "centre": [3, 0, 0]}],
    "otherMaps": [{"map": 200, "seed": 5, "spawns": [{"monster": 500, "count": 2, "centre": [8, 0, 9], "radius": 1}]}],
    "clearedQuests": [7001],
    "heroes": [{"id": 1, "at": [0, 0, 0], "hp": 800}, {"id": 2, "at": [1, 0, 0], "hp": 800}]})");
}

Json Portal(int64_t link, int type = 1) { return {{"Type", type}, {"TypeIdx", link}, {"ValueIdx", 0}}; }

Json Walk(int id, float x, float z, float speed = 6) {
  return {{"List", Json::array({{{"ActorId", id}, {"Pos", {{"X", x}, {"Y", 0}, {"Z", z}, {"Direction", 0}}}, {"Speed", speed}}})}};
}

// The leader walks to (x, z) in steps a hero may take.
void WalkTo(FieldModel& m, double& now, float x, float z) {
  ASSERT_TRUE(m.Move(Walk(1, x, z), now += 5).refusal.empty());
}

bool PacksAsReply(const Json& reply) {
  for (const auto& [id, r] : vorn::test::GameRoutes())
    if (r.message.name == "MovePortal")
      return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
  return false;
}

TEST(field_model, APortalMovesTheTeamToItsDestinationAndTheMapsMonstersWithIt) {
  FieldModel m(FieldModel::Parse(PortalSection(), FieldModel::RoadTables()));
  ASSERT_EQ(m.map(), 100);
  const int32_t first = m.monsters().front().id;
  double now = 0;
  WalkTo(m, now, 9.5f, 9.5f);
  const FieldAnswer moved = m.MovePortal(Portal(5001), now);
  ASSERT_TRUE(moved.refusal.empty()) << moved.refusal;
  EXPECT_EQ(moved.reply["Result"], 0);
  EXPECT_EQ(moved.reply["TerrainIdx"], 200);
  EXPECT_EQ(moved.reply["PortalLinkIdx"], 5001);
  EXPECT_FLOAT_EQ(moved.reply["Pos"]["X"].get<float>(), 8);  // portal 2001's arrival
  EXPECT_FLOAT_EQ(moved.reply["Pos"]["Z"].get<float>(), 8);
  EXPECT_TRUE(PacksAsReply(moved.reply));
  EXPECT_EQ(m.map(), 200);
  // Map 200's two slimes, new actors, and the old map's gone.
  ASSERT_EQ(m.monsters().size(), 2u);
  EXPECT_EQ(m.FindMonster(first), nullptr);
  for (const auto& mon : m.monsters()) {
    EXPECT_GT(mon.id, first);
    EXPECT_NEAR(mon.at.x, 8, 1.01f);
  }
  EXPECT_EQ(m.AppearList().pushes.at(0).message["AppearList"].size(), 2u);
  // The heroes stand at the arrival since the move: a step from it is taken, a jump is not.
  EXPECT_TRUE(m.Move(Walk(2, 8.5f, 8), now + 0.1).refusal.empty());
  EXPECT_FALSE(m.Move(Walk(1, 0, 0), now + 0.2).refusal.empty());
  // Back through 5003 from portal 2001 at (5, 0, 5): map 100 again, placed by its seed.
  WalkTo(m, now, 5, 5);
  const FieldAnswer back = m.MovePortal(Portal(5003), now);
  ASSERT_TRUE(back.refusal.empty()) << back.refusal;
  EXPECT_EQ(m.map(), 100);
  EXPECT_FLOAT_EQ(back.reply["Pos"]["Z"].get<float>(), 13);  // portal 1002's arrival
  FieldModel fresh(FieldModel::Parse(PortalSection(), FieldModel::RoadTables()));
  ASSERT_EQ(m.monsters().size(), 1u);
  EXPECT_FLOAT_EQ(m.monsters().front().at.x, fresh.monsters().front().at.x);
  // A link within the map: the slime stays, the team moves.
  const int32_t slime = m.monsters().front().id;
  WalkTo(m, now, -10, 11);
  const FieldAnswer within = m.MovePortal(Portal(5002), now);
  ASSERT_TRUE(within.refusal.empty()) << within.refusal;
  EXPECT_EQ(within.reply["TerrainIdx"], 100);
  EXPECT_NE(m.FindMonster(slime), nullptr);
  // A new connection enters the entry map again.
  m.Enter(now + 1);
  EXPECT_EQ(m.map(), 100);
}

TEST(field_model, APortalMoveAServerWouldRefuseIsRefusedWithItsResult) {
  Json uncleared = PortalSection();
  uncleared["clearedQuests"] = Json::array();
  Json oneMap = PortalSection();
  oneMap.erase("otherMaps");
  struct Case {
    const char* what;
    Json section;
    Json request;
    float x, z;  // where the leader stands
    int result;
  };
  const std::vector<Case> cases = {
      {"an unknown link", PortalSection(), Portal(9999), 9.5f, 9.5f, 1},
      {"a waypoint, not a portal", PortalSection(), Portal(5001, 2), 9.5f, 9.5f, 1},
      {"no link at all", PortalSection(), Json::object(), 9.5f, 9.5f, 1},
      {"a link index of text", PortalSection(), {{"Type", 1}, {"TypeIdx", "5001"}}, 9.5f, 9.5f, 1},
      {"the leader away from the portal", PortalSection(), Portal(5001), 6, 6, 1},
      {"a link starting on another map", PortalSection(), Portal(5003), 5, 5, 1},
      {"its quest not cleared", uncleared, Portal(5001), 9.5f, 9.5f, 261},
      {"a map this server has not", oneMap, Portal(5001), 9.5f, 9.5f, 1},
  };
  for (const Case& c : cases) {
    FieldModel m(FieldModel::Parse(c.section, FieldModel::RoadTables()));
    double now = 0;
    WalkTo(m, now, c.x, c.z);
    const int32_t slime = m.monsters().front().id;
    const FieldAnswer a = m.MovePortal(c.request, now);
    EXPECT_FALSE(a.refusal.empty()) << c.what;
    EXPECT_EQ(a.reply.value("Result", -1), c.result) << c.what << " " << a.refusal;
    EXPECT_TRUE(PacksAsReply(a.reply)) << c.what;
    EXPECT_EQ(m.map(), 100) << c.what;
    EXPECT_NE(m.FindMonster(slime), nullptr) << c.what;
  }
  // The server's leader lags a walking leader by a move under way: 3.2 from
  // the portal a tenth after a walking move is taken, standing it is not.
  for (const float speed : {6.0f, 0.0f}) {
    FieldModel m(FieldModel::Parse(PortalSection(), FieldModel::RoadTables()));
    ASSERT_TRUE(m.Move(Walk(1, 10 - 3.2f, 10, speed), 5).refusal.empty());
    EXPECT_EQ(m.MovePortal(Portal(5001), 5.1).refusal.empty(), speed > 0) << "speed " << speed;
  }
  Json twice = PortalSection();
  twice["otherMaps"][0]["map"] = 100;
  EXPECT_THROW(FieldModel::Parse(twice, FieldModel::RoadTables()), std::runtime_error);
  Json crowded = PortalSection();
  crowded["otherMaps"][0]["spawns"][0]["count"] = 65;
  EXPECT_THROW(FieldModel::Parse(crowded, FieldModel::RoadTables()), std::runtime_error);
}

// A return home goes to the town named when this server holds it, landing
// the team on its waypoint; a field, a town elsewhere or no map at all is
// refused as the server refuses it, and the team stays.
TEST(field_model, AReturnHomeReachesOnlyATownOfThisServer) {
  const auto packs = [](const Json& reply) {
    for (const auto& [id, r] : vorn::test::GameRoutes())
      if (r.message.name == "ReturnCity")
        return r.message.verifyReply(vorn::test::MessageCodec::Default().FromJson(r.message.replyTable, reply.dump()));
    return false;
  };
  Json withTown = PortalSection();
  withTown["otherMaps"].push_back({{"map", 400}, {"seed", 1}});
  constexpr int kNotReturnCity = 108;
  const struct {
    const char* what;
    Json section;
    Json request;
    int result;
  } cases[] = {
      {"its town on this server", withTown, {{"TerrainIdx", 400}}, 0},
      {"a field of this server", withTown, {{"TerrainIdx", 200}}, kNotReturnCity},
      {"its town on another server", PortalSection(), {{"TerrainIdx", 400}}, kNotReturnCity},
      {"no map named", withTown, Json::object(), kNotReturnCity},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FieldModel m(FieldModel::Parse(c.section, FieldModel::RoadTables()));
    const FieldAnswer a = m.ReturnCity(c.request, 1);
    EXPECT_EQ(a.reply.value("Result", -1), c.result) << a.refusal;
    EXPECT_EQ(a.refusal.empty(), c.result == 0);
    EXPECT_TRUE(packs(a.reply));
    if (c.result != 0) {
      EXPECT_EQ(m.map(), 100);
      continue;
    }
    EXPECT_EQ(m.map(), 400);
    EXPECT_EQ(a.reply["TerrainIdx"], 400);
    EXPECT_FLOAT_EQ(a.reply["Pos"]["Z"].get<float>(), 2);  // waypoint 4001
    // The team stands there since: a step from it is taken.
    EXPECT_TRUE(m.Move(Walk(1, 0.5f, 2), 1.1).refusal.empty());
  }
}

// Other players walk about their centre, a move each every fifth of a
// second toward a seeded point of the circle, never leaving it, the same
// for the same seed; they appear with the entry map's list only.
TEST(field_model, OtherPlayersWalkAboutTheirCircleFiveTimesASecondAsTheSeedSays) {
  Json section = PortalSection();
  section["others"] = {{"count", 20}, {"centre", {0, 0, 20}}, {"radius", 6}, {"speed", 4}};
  FieldModel a(FieldModel::Parse(section, FieldModel::RoadTables()));
  FieldModel b(FieldModel::Parse(section, FieldModel::RoadTables()));
  ASSERT_EQ(a.others().size(), 20u);
  EXPECT_EQ(a.AppearList().pushes.at(0).message["AppearList"].size(), 21u);  // the slime and the twenty
  EXPECT_DOUBLE_EQ(a.NextDue(), 0.2);
  EXPECT_TRUE(a.Tick(0.19).pushes.empty());
  int moves = 0;
  for (int step = 1; step <= 50; ++step) {
    const FieldAnswer ta = a.Tick(0.2 * step), tb = b.Tick(0.2 * step);
    ASSERT_EQ(ta.pushes.size(), 20u) << step;
    for (size_t i = 0; i < ta.pushes.size(); ++i) {
      EXPECT_EQ(ta.pushes[i].name, "NtfyMove");
      EXPECT_EQ(ta.pushes[i].message, tb.pushes[i].message) << "the same seed, the same walk";
      const Json& pos = ta.pushes[i].message["Pos"];
      EXPECT_LE(std::hypot(pos["X"].get<float>(), pos["Z"].get<float>() - 20), 6.001f);
      ++moves;
    }
  }
  EXPECT_EQ(moves, 1000);
  for (size_t i = 0; i < a.others().size(); ++i) EXPECT_NE(a.others()[i].at.x, FieldModel(FieldModel::Parse(section, FieldModel::RoadTables())).others()[i].at.x);
  section["others"]["count"] = 65;
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
  section["others"]["count"] = 2;
  section["others"]["hz"] = 0;
  EXPECT_THROW(FieldModel::Parse(section, FieldModel::RoadTables()), std::runtime_error);
  // Through the portal the others stay behind.
  section["others"]["hz"] = 5;
  FieldModel c(FieldModel::Parse(section, FieldModel::RoadTables()));
  double now = 0;
  WalkTo(c, now, 9.5f, 9.5f);
  ASSERT_TRUE(c.MovePortal(Portal(5001), now).refusal.empty());
  EXPECT_EQ(c.AppearList().pushes.at(0).message["AppearList"].size(), 2u);
  for (const auto& p : c.Tick(now + 1).pushes) EXPECT_NE(p.name, "NtfyMove");
}

vorn::test::PushOutbox::Frame FrameOf(uint16_t n) { return {n, std::vector<uint8_t>{static_cast<uint8_t>(n)}}; }

// A client that stops reading: the first sender stays in its send, the
// other threads' frames wait for it, up to 256, and the 257th is refused.
// Once the send returns, everything waiting goes out in order.
TEST(push_outbox, FramesWaitForTheOneSenderUpToTheBoundAndGoOutInOrder) {
  vorn::test::PushOutbox outbox(FieldModel::kMaxPendingPushes);
  std::mutex gate;
  std::condition_variable opened;
  bool open = false;
  std::atomic<bool> inSend{false};
  std::vector<uint16_t> sent;
  auto send = [&](const vorn::test::PushOutbox::Frame& f) {
    std::unique_lock lock(gate);
    inSend = true;
    opened.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
    sent.push_back(f.first);
    return true;
  };
  ASSERT_TRUE(outbox.Add({FrameOf(0)}));
  std::thread first([&] { outbox.Drain(send); });
  for (int i = 0; i < 1000 && !inSend; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(inSend);
  for (uint16_t n = 1; n <= 256; ++n) {
    ASSERT_TRUE(outbox.Add({FrameOf(n)})) << n;
    outbox.Drain(send);  // returns at once: the first thread sends
  }
  EXPECT_EQ(outbox.Waiting(), 256u);
  EXPECT_FALSE(outbox.Add({FrameOf(257)}));
  EXPECT_FALSE(outbox.Add(std::vector<vorn::test::PushOutbox::Frame>(300, FrameOf(1))));
  EXPECT_EQ(outbox.Waiting(), 256u);
  {
    std::lock_guard lock(gate);
    open = true;
  }
  opened.notify_all();
  first.join();
  ASSERT_EQ(sent.size(), 257u);
  for (uint16_t n = 0; n < 257; ++n) EXPECT_EQ(sent[n], n);
  EXPECT_EQ(outbox.Waiting(), 0u);
}

// A client that stops reading while the field model's crowd keeps moving:
// once its socket is full the frames wait, and the game peer resets the
// connection when more than 256 would, with a line in its log.
TEST(push_outbox, TheGamePeerResetsAConnectionThatLetsMoreThan256FramesWait) {
  vorn::test::Scenario scenario = vorn::test::Scenario::Parse(R"({"base": "field-team", "field": {"game": {
      "map": 100, "seed": 1, "others": {"count": 64, "centre": [0, 0, 0], "radius": 20, "hz": 60},
      "heroes": [{"id": 1, "at": [0, 0, 0]}]}}, "servers": {"game": {}}})",
                                                              "stalled-reader");
  vorn::test::PeerSet set(std::move(scenario), peertest::RunFolder());
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(fd, 0);
  int small = 4096;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  // Both ends small: the peer's own buffer would otherwise grow to megabytes,
  // more than a crowd slowed by a loaded machine sends in the rounds.
  set.game().frames().SetSendBuffer(small);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(set.game().port());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_TRUE(set.game().frames().WaitForClient());
  auto closed = [&set] {
    for (const auto& e : set.log().Entries("game"))
      if (e.request == "(closed)") return e.outcome;
    return std::string();
  };
  // The crowd's moves fill the socket; then every move request the client
  // sends waits with its reply and what fell due.
  const auto frame = vorn::test::FrameServer::MakeFrame(
      static_cast<uint16_t>(VORN::NetPacket::C2S::eNetSendPID::Move),
      VORN::NetPacket::EncodeToVector(VORN::NetPacket::C2S::sNetSend_MoveT{}), 9);
  double now = 0;
  for (int round = 0; round < 4000 && closed().empty(); ++round) {
    set.clock().Set(now += 1.0 / 60);
    if (round > 100) ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string line = closed();
  ::close(fd);
  ASSERT_FALSE(line.empty()) << "never reset";
  EXPECT_NE(line.find("over 256, reset"), std::string::npos) << line;
}

TEST(push_outbox, AFailedSendDropsWhatWaits) {
  vorn::test::PushOutbox outbox(4);
  int tries = 0;
  ASSERT_TRUE(outbox.Add({FrameOf(1), FrameOf(2), FrameOf(3)}));
  outbox.Drain([&](const vorn::test::PushOutbox::Frame&) {
    ++tries;
    return false;
  });
  EXPECT_EQ(tries, 1);
  EXPECT_EQ(outbox.Waiting(), 0u);
  EXPECT_TRUE(outbox.Add({FrameOf(1), FrameOf(2), FrameOf(3), FrameOf(4)}));
  EXPECT_FALSE(outbox.Add({FrameOf(5)}));
}

}  // namespace
