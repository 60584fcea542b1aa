// The local set's chat hub answers every invocation of the real hub client in
// the hub's own shapes: nothing the client refuses, the player's own family
// where a method names the user, the line itself where it relays one. Its
// other families take whispers by name and answer; its block list is bounded
// and comes back at the next sign-in.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <thread>

#include "net/chat/NetWSChatClient.h"
#include "net/handlers/PushNull.h"
#include "tests/fixtures/peers/set/HubModel.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/peers/PeerTestSupport.h"

namespace {

using namespace std::chrono_literals;
using VORN::eNetResultType;
using VORN::NetPacket::MsgData;
using VORN::NetPacket::NetWSChatClient;
using vorn::test::PeerSet;
using vorn::test::Scenario;

// The hub must name this uid in its answers, so it is both what the client signs in as and what
// the rows below compare UserUid with.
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
  // The client is handed the address of a local. handler is declared before client, so it is
  // destroyed after it.
  client.SetNetworkManager(&handler);
  client.SetFamilyUid(kFamily);
  // Drives the client from this thread: each turn calls Listen, then tests the condition, then
  // sleeps 1 ms, for at most 10 seconds. The last done() after the deadline still counts a
  // condition that came true late.
  auto until = [&](const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
      client.Listen();
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return done();
  };
  bool up = false;
  // The failure callback does nothing, so a failed connect shows as until() running out and the
  // ASSERT below ending the test.
  client.Connect("localhost", set.chat().port(), [&] { up = true; }, [](int32_t, const std::string&) {});
  ASSERT_TRUE(until([&] { return up; }));

  std::optional<MsgData> signedIn;
  client.AuthWithBlockList({1, 2, 3}, 1, "Harrow", [&](const MsgData& m) { signedIn = m; });
  ASSERT_TRUE(until([&] { return signedIn.has_value(); }));
  EXPECT_EQ(signedIn->eResultType, eNetResultType::SUCCESS);

  // What one call must bring back. A uid of 0 means the answer names no user. For name and text,
  // nullopt means the field is absent, which differs from an empty text: FriendList expects "" and
  // Ping expects nothing at all.
  struct Row {
    const char* method;
    std::function<void(NetWSChatClient::Action)> invoke;
    uint64_t uid;
    std::optional<std::string> name, text;
  };
  using A = NetWSChatClient::Action;
  // The rows run in this order on one signed-in connection, so state carries over: ChatParty is
  // still answered with SUCCESS after ExitParty.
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
    // The action keeps a reference to this element. A deque's emplace_back leaves references to
    // earlier elements valid; a vector could move them when it grows.
    auto& answer = answers.emplace_back();
    r.invoke([&answer](const MsgData& m) { answer = m; });
    // An unanswered call must end the test here, because the lines below read through the
    // optional.
    ASSERT_TRUE(until([&] { return answer.has_value(); }));
    EXPECT_EQ(answer->eResultType, eNetResultType::SUCCESS);
    EXPECT_EQ(answer->UserUid, r.uid);
    EXPECT_EQ(answer->FamilyName, r.name);
    EXPECT_EQ(answer->Text, r.text);
  }
  EXPECT_EQ(set.chat().Refusals(), std::vector<std::string>{});
}

// The calls a hub makes for one invocation, completions left out.
std::vector<std::string> HubCalls(vorn::test::HubModel& hub, const std::string& target, const std::string& args) {
  std::vector<std::string> calls;
  for (const std::string& r : hub.Records({"7", target, args})) {
    // The last character of a record is its terminator and is cut off before parsing. Parsing does
    // not throw, but value() on a discarded result does, so an unreadable record still fails the
    // test.
    const auto j = nlohmann::json::parse(r.substr(0, r.size() - 1), nullptr, false);
    // Type 1 is an invocation in the SignalR protocol. Each is flattened to the target, a space
    // and the compact arguments, such as "BlockAdd [0]".
    if (j.value("type", 0) == 1) calls.push_back(j.value("target", "") + " " + j.value("arguments", nlohmann::json()).dump());
  }
  return calls;
}

TEST(HubModelTest, WhispersByNameReachKnownFamiliesAndTheBlockListIsTheHubs) {
  using vorn::test::HubModel;
  // One hub serves the whole test, so its block list carries from step to step. The limit of 1
  // lets a second uid reach the full answer.
  HubModel hub(kFamily, HubModel::Parse({{"families", {{{"UserUid", 62}, {"FamilyName", "Brannoc"}, {"Answer", "yes"}}}},
                                         {"blockLimit", 1}}));
  (void)HubCalls(hub, "AuthWithBlockList", R"(["dG9r",1,"Harrow"])");
  const std::string me = std::to_string(kFamily);
  // The family's answer, then the sender's own line back, which answers the send.
  EXPECT_EQ(HubCalls(hub, "ChatWhisperByName", R"(["Brannoc","hi"])"),
            (std::vector<std::string>{R"(ChatWhisperByName [0,62,"Brannoc","yes"])",
                                      "ChatWhisperByName [0," + me + R"(,"Harrow","hi"])"}));
  // An unknown name brings one call only: the code with uid 0 and empty texts, and no echo of the
  // sender's line.
  EXPECT_EQ(HubCalls(hub, "ChatWhisperByName", R"(["Nobody","hi"])"),
            std::vector<std::string>{R"(ChatWhisperByName [758,0,"",""])"});

  struct Row {
    const char* target;
    std::string args;
    const char* answer;
  };
  // The order matters. The first row fills the one place, and the repeat of 62 is still answered
  // 0, so a duplicate is settled before the limit. The player's own uid and a uid sent as text get
  // 5 rather than 754 although the list is full by then.
  const Row rows[] = {
      {"BlockAdd", "[62]", "BlockAdd [0]"},
      {"BlockAdd", "[62]", "BlockAdd [0]"},  // already there: the list stays
      {"BlockAdd", "[63]", "BlockAdd [754]"},  // full
      {"BlockAdd", "[" + me + "]", "BlockAdd [5]"},
      {"BlockAdd", R"(["62"])", "BlockAdd [5]"},
  };
  for (const Row& r : rows) EXPECT_EQ(HubCalls(hub, r.target, r.args), std::vector<std::string>{r.answer}) << r.args;
  // The list travels as JSON text inside a string argument, hence the escaped quotes. It holds 62
  // alone, so none of the refused adds left a trace.
  EXPECT_EQ(HubCalls(hub, "AuthWithBlockList", R"(["dG9r",1,"Harrow"])"),
            std::vector<std::string>{R"(AuthWithBlockList [0,"[{\"f\":\"Brannoc\",\"u\":62}]"])"});
  EXPECT_EQ(HubCalls(hub, "BlockRemove", "[62]"), std::vector<std::string>{"BlockRemove [0]"});
  // With its last entry removed the list comes back as an empty string, not as "[]".
  EXPECT_EQ(HubCalls(hub, "AuthWithBlockList", R"(["dG9r",1,"Harrow"])"),
            std::vector<std::string>{R"(AuthWithBlockList [0,""])"});
  EXPECT_THROW(HubModel::Parse({{"families", {{{"FamilyName", "NoUid"}}}}}), std::runtime_error);
}

// A block list kept from an earlier session comes back at the first sign-in;
// a method's scripted refusals answer its next calls in order, in its shape.
TEST(HubModelTest, AnEarlierBlockListAndScriptedRefusalsAnswerInTheHubsShapes) {
  using vorn::test::HubModel;
  // Refusals are queues of codes kept per method: two for EnterWorld and one for EnterGuild.
  HubModel hub(kFamily, HubModel::Parse({{"blocked", {{{"UserUid", 62}, {"FamilyName", "Brannoc"}}}},
                                         {"refusals", {{"EnterWorld", {60009, 762}}, {"EnterGuild", {5}}}}}));
  EXPECT_EQ(HubCalls(hub, "AuthWithBlockList", R"(["dG9r",1,"Harrow"])"),
            std::vector<std::string>{R"(AuthWithBlockList [0,"[{\"f\":\"Brannoc\",\"u\":62}]"])"});
  EXPECT_EQ(HubCalls(hub, "EnterWorld", "[]"), std::vector<std::string>{"EnterWorld [60009,0]"});
  EXPECT_EQ(HubCalls(hub, "EnterWorld", "[]"), std::vector<std::string>{"EnterWorld [762,0]"});
  // Both codes are used up, so the third call gets the ordinary answer.
  EXPECT_EQ(HubCalls(hub, "EnterWorld", "[]"), std::vector<std::string>{"EnterWorld [0,1]"});
  // A refusal keeps its method's own argument count: three here, two for EnterWorld.
  EXPECT_EQ(HubCalls(hub, "EnterGuild", "[77]"), std::vector<std::string>{R"(EnterGuild [5,0,""])"});
  // Settings that Parse must reject rather than ignore. Among them are a refusal for Ping, a
  // refusal code of 0, which is the success code, and a bare number where a list of codes belongs.
  const nlohmann::json faults[] = {
      {{"blocked", {{{"FamilyName", "NoUid"}}}}},
      {{"refusals", {{"NoSuchMethod", {5}}}}},
      {{"refusals", {{"Ping", {5}}}}},
      {{"refusals", {{"EnterWorld", {0}}}}},
      {{"refusals", {{"EnterWorld", 5}}}},
      {{"down", "yes"}},
      {{"dropOn", "NoSuchMethod"}},
      {{"dropOn", 5}},
  };
  for (const auto& f : faults) EXPECT_THROW(HubModel::Parse(f), std::runtime_error) << f.dump();
}

// The drop comes once, on the first call of its method; the hub answers
// that method's later calls as ever.
TEST(HubModelTest, TheDropComesOnceOnItsMethodsFirstCall) {
  using vorn::test::HubModel;
  using vorn::test::HubInvocation;
  HubModel hub(kFamily, HubModel::Parse({{"dropOn", "ChatWorld"}}));
  // An invocation is its id, its target and its arguments as JSON text.
  const HubInvocation enter{"1", "EnterWorld", "[]"}, line{"2", "ChatWorld", R"(["hello"])"};
  // A call of another method must not use up the drop. DropsOn changes the hub's state, so the
  // same line asked twice gives true, then false.
  EXPECT_FALSE(hub.DropsOn(enter));
  EXPECT_TRUE(hub.DropsOn(line));
  EXPECT_FALSE(hub.DropsOn(line));
  HubModel calm(kFamily, HubModel::Parse(nlohmann::json::object()));
  EXPECT_FALSE(calm.DropsOn(line)) << "no drop unless asked";
}

}  // namespace
