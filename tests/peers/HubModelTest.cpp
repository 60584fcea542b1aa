// The local set's chat hub answers every invocation of the real hub client in
// the hub's own shapes: nothing the client refuses, the player's own family
// where a method names the user, the line itself where it relays one.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

#include "net/chat/NetWSChatClient.h"
#include "net/handlers/PushNull.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/peers/PeerTestSupport.h"

namespace {

using namespace std::chrono_literals;
using VORN::eNetResultType;
using VORN::NetPacket::MsgData;
using VORN::NetPacket::NetWSChatClient;
using vorn::test::PeerSet;
using vorn::test::Scenario;

constexpr uint64_t kFamily = 5000001;  // the party scenario's CharacterInit

TEST(HubModelTest, EveryClientInvocationIsAnsweredInItsShapeForTheSignedInFamily) {
  PeerSet set(Scenario::Named("party"), peertest::RunFolder());
  VORN::TcpClientNtfyNull handler;
  NetWSChatClient client;
  NetWSChatClient::Settings settings;
  settings.invokeTimeout = 10s;
  settings.hub.extraCaPem = {set.ca().certPem};
  settings.hub.stepTimeout = 3s;
  client.SetSettings(settings);
  client.SetNetworkManager(&handler);
  client.SetFamilyUid(kFamily);
  auto until = [&](const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      client.Listen();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return done();
  };
  bool up = false;
  client.Connect("localhost", set.chat().port(), [&] { up = true; }, [](int32_t, const std::string&) {});
  ASSERT_TRUE(until([&] { return up; }));

  std::optional<MsgData> signedIn;
  client.AuthWithBlockList({1, 2, 3}, 1, "Harrow", [&](const MsgData& m) { signedIn = m; });
  ASSERT_TRUE(until([&] { return signedIn.has_value(); }));
  EXPECT_EQ(signedIn->eResultType, eNetResultType::SUCCESS);

  struct Row {
    const char* method;
    std::function<void(NetWSChatClient::Action)> invoke;
    uint64_t uid;
    std::optional<std::string> name, text;
  };
  using A = NetWSChatClient::Action;
  const std::vector<Row> rows = {
      {"EnterParty", [&](A a) { client.EnterParty(61, std::move(a)); }, kFamily, "Harrow", std::nullopt},
      {"ExitParty", [&](A a) { client.ExitParty(std::move(a)); }, kFamily, std::nullopt, std::nullopt},
      {"EnterGuild", [&](A a) { client.EnterGuild(8, std::move(a)); }, kFamily, "Harrow", std::nullopt},
      {"ExitGuild", [&](A a) { client.ExitGuild(std::move(a)); }, kFamily, std::nullopt, std::nullopt},
      {"EnterWorld", [&](A a) { client.EnterWorld(std::move(a)); }, 0, std::nullopt, std::nullopt},
      {"EnterTerrain", [&](A a) { client.EnterTerrain(100, std::move(a)); }, 0, std::nullopt, std::nullopt},
      {"ChatParty", [&](A a) { client.ChatParty("on my way", std::move(a)); }, kFamily, "Harrow", "on my way"},
      {"ChatWorld", [&](A a) { client.ChatWorld("hello", std::move(a)); }, kFamily, "Harrow", "hello"},
      {"ChatWhisper", [&](A a) { client.ChatWhisper(77, "psst", std::move(a)); }, kFamily, "Harrow", "psst"},
      {"FriendList", [&](A a) { client.FriendList(4, std::move(a)); }, 0, std::nullopt, ""},
      {"Token", [&](A a) { client.Token("10001", "key", std::move(a)); }, 0, std::nullopt, "[]"},
      {"Ping", [&](A a) { client.Ping(std::move(a)); }, 0, std::nullopt, std::nullopt},
  };
  std::deque<std::optional<MsgData>> answers;  // outlives the actions
  for (const Row& r : rows) {
    SCOPED_TRACE(r.method);
    auto& answer = answers.emplace_back();
    r.invoke([&answer](const MsgData& m) { answer = m; });
    ASSERT_TRUE(until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->eResultType, eNetResultType::SUCCESS);
    EXPECT_EQ(answer->UserUid, r.uid);
    EXPECT_EQ(answer->FamilyName, r.name);
    EXPECT_EQ(answer->Text, r.text);
  }
  EXPECT_EQ(set.chat().Refusals(), std::vector<std::string>{});
}

}  // namespace
