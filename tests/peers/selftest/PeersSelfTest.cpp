// The local server set checked end to end: one scripted request per server
// through the client's transports (web requests; the TCP client with the
// run's key table), both directions compared with flatc's own reading of the
// bytes, trust limited to the run's CA, loopback only.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "engine/web/WebRequest.h"
#include "messages/c2ls/SignIn_records.h"
#include "messages/c2qs/Queue_records.h"
#include "messages/c2s/Ids_generated.h"
#include "messages/c2s/SignIn_records.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/common/Codec.h"
#include "net/tcp/EncryptKeyTable.h"
#include "net/tcp/NetConsts.h"
#include "net/tcp/NetTcpClientEx.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/fixtures/peers/set/PeerSet.h"

namespace {

namespace NP = VORN::NetPacket;
namespace fs = std::filesystem;
using engine::WebRequest;
using engine::WebRequestResult;
using engine::WebRequestSystem;
using nlohmann::json;
using namespace std::chrono_literals;

// flatc's reading of a buffer, as JSON with every default written out.
json FlatcJson(const std::string& table, const std::string& bytes, const fs::path& dir) {
  fs::path bin = dir / "msg.bin";
  // The unnamed stream closes at the end of this statement, so all bytes are written out before
  // flatc opens the file.
  std::ofstream(bin, std::ios::binary) << bytes;
  // A raw FlatBuffers buffer does not say which table it holds, so flatc is given the root type by
  // name. What follows the bare -- is read as data, what stands before it as schemas.
  std::string command = std::string(VORN_FLATC) + " --json --strict-json --defaults-json --raw-binary -I " +
                        VORN_SCHEMA_DIR + " -o " + dir.string() + " --root-type " + table + " " +
                        VORN_ALL_SCHEMAS + " -- " + bin.string();
  // EXPECT and not ASSERT, because gtest's ASSERT macros only compile in a function that returns
  // void.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::ifstream in(dir / "msg.json");
  // With exceptions off, a missing or broken file gives a discarded value. It is neither object
  // nor array and equals nothing, so the caller's comparison fails instead of the parse throwing.
  json out = json::parse(in, nullptr, false);
  // Each call uses the same two names. Without the removal, a failed flatc run would leave the
  // previous message's JSON to be read as this one's.
  fs::remove(bin);
  fs::remove(dir / "msg.json");
  return out;
}

// Every member the scenario names holds the same value in `actual`.
void ExpectContains(const json& expected, const json& actual, const std::string& where) {
  // Objects are compared one way and arrays in full: expected {"a":1} accepts {"a":1,"b":0}, but
  // expected [1] rejects [1,2] on its size.
  if (expected.is_object()) {
    ASSERT_TRUE(actual.is_object()) << where;
    for (const auto& [k, v] : expected.items()) {
      // Presence is checked first because operator[] on a const json with an absent key is
      // undefined behaviour. A failed ASSERT leaves only this level of the recursion; the levels
      // above go on with their next member.
      ASSERT_TRUE(actual.contains(k)) << where << "." << k;
      ExpectContains(v, actual[k], where + "." + k);
    }
  } else if (expected.is_array()) {
    ASSERT_TRUE(actual.is_array()) << where;
    ASSERT_EQ(expected.size(), actual.size()) << where;
    for (size_t i = 0; i < expected.size(); ++i) ExpectContains(expected[i], actual[i], where + "[" + std::to_string(i) + "]");
  } else if (expected.is_number_float()) {
    // A decimal such as 0.1 comes back from a 32-bit float as about 0.1000000015, so exact
    // equality would fail on a correct reply. Integers take the exact branch below.
    EXPECT_NEAR(expected.get<double>(), actual.get<double>(), 1e-6) << where;  // float fields
  } else {
    EXPECT_EQ(expected, actual) << where;
  }
}

// Drives the request from this thread by polling the web system every millisecond until the
// callback sets the flag, for at most ten seconds. The request is returned after a timeout too, so
// callers still have to check its result.
std::shared_ptr<WebRequest> Send(std::shared_ptr<WebRequest> request) {
  bool done = false;
  request->SendWebRequest([&](WebRequest&) { done = true; });
  auto end = std::chrono::steady_clock::now() + 10s;
  while (!done && std::chrono::steady_clock::now() < end) {
    WebRequestSystem::Instance().Poll();
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_TRUE(done) << request->url();
  return request;
}

// Local addresses of the listening TCP sockets on `port`, as /proc shows them.
std::vector<std::string> ListeningAddresses(uint16_t port) {
  std::vector<std::string> out;
  for (const char* file : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(file);
    std::string line;
    // The first line of these files holds column titles, not a socket.
    std::getline(in, line);
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      std::string slot, local, remote, state;
      fields >> slot >> local >> remote >> state;
      // The local field is address:port in hex: 0100007F:1F90 is split into the address 0100007F
      // and the port 0x1F90, which is 8080. State 0A is a listening socket, so open connections on
      // the same port are left out.
      size_t colon = local.rfind(':');
      if (state == "0A" && std::stoul(local.substr(colon + 1), nullptr, 16) == port) {
        out.push_back(local.substr(0, colon));
      }
    }
  }
  return out;
}

// Gives each test its own running server set and work folder. RoundTrip and FrameRoundTrip carry
// one request over the two kinds of transport, and both end in ExpectScripted, which judges the
// reply.
class PeersSelfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(::testing::TempDir()) / "peers-selftest";
    fs::create_directories(folder_);
    // The folder has to exist before the set is given it, and the set has to exist before its CA
    // file can be added to the client's trust.
    set_ = std::make_unique<vorn::test::PeerSet>(vorn::test::Scenario::Named("existing-family"), folder_.string());
    WebRequestSystem::Instance().AddTrustedCaFile(set_->caFile());
  }
  void TearDown() override {
    // The web system is one instance for the whole process, so open requests and the added CA
    // would otherwise reach the next test. Requests end before their servers go, and the folder
    // goes last, once the set that was given it is destroyed.
    WebRequestSystem::Instance().AbortAll();
    WebRequestSystem::Instance().ClearExtraTrust();
    set_.reset();
    fs::remove_all(folder_);
  }

  // One request to a server: what it captured and what it answered, against flatc.
  template <class Record>
  void RoundTrip(vorn::test::ScenarioHttpPeer& peer, const vorn::test::MessageRoutes& routes, const std::string& name,
                 const Record& record) {
    SCOPED_TRACE(peer.server() + " " + name);
    const auto& route = routes.at(name);
    auto sent = NP::EncodeToVector(record);
    auto reply = Send(WebRequest::Post(peer.http().Url("/" + name), sent));
    // A failed ASSERT returns from this helper only, so the calling test still goes on to its next
    // server.
    ASSERT_EQ(reply->result(), WebRequestResult::Success) << reply->error();
    ASSERT_EQ(reply->responseCode(), 200);

    // Send has waited for the answer, so the newest captured request is the one just made.
    auto captured = peer.http().Requests().back().body;
    ASSERT_EQ(captured, std::string(sent.begin(), sent.end()));
    std::span<const uint8_t> capturedBytes(reinterpret_cast<const uint8_t*>(captured.data()), captured.size());
    ASSERT_TRUE(route.describeRequest(capturedBytes)) << "the server decodes what arrived";
    // Two separate decoders read the same bytes. Comparing parsed JSON instead of text makes key
    // order and spacing irrelevant.
    EXPECT_EQ(json::parse(vorn::test::MessageCodec::Default().ToJson(route.requestTable, capturedBytes)),
              FlatcJson(route.requestTable, captured, folder_));

    ASSERT_TRUE(route.verifyReply(reply->data())) << "the reply verifies";
    ExpectScripted(peer.server(), name, route.replyTable, reply->text());
  }

  // The scenario's step as the server filled it in, against flatc's reading of the reply.
  void ExpectScripted(const std::string& server, const std::string& name, const std::string& table,
                      const std::string& bytes) {
    // A new copy is asked for the step, so the scenario held by the running set is left alone. The
    // copy starts at its beginning, which fits because a test sends each server a single scripted
    // request. The running ports are copied over so that a reply naming a port is compared with
    // the real one.
    vorn::test::Scenario fresh = vorn::test::Scenario::Named("existing-family");
    for (const auto& [peer, port] : set_->scenario().Ports()) fresh.SetPort(peer, port);
    auto step = fresh.Next(server, name);
    ASSERT_TRUE(step);
    ExpectContains(step->reply, FlatcJson(table, bytes, folder_), name);
  }

  // One request to a frame server through the client's TCP transport,
  // scrambled and descrambled with the run's key table file.
  template <class Record>
  void FrameRoundTrip(vorn::test::FramePeer& peer, const std::map<uint16_t, vorn::test::FrameRoute>& routes,
                      NP::C2S::eNetSendPID id, const Record& record) {
    const auto& route = routes.at(static_cast<uint16_t>(id));
    SCOPED_TRACE(peer.server() + " " + route.message.name);
    // The client reads the table from the set's own key file; scrambling and descrambling work
    // only if both ends hold the same keys.
    auto keys = Arvelin::EncryptKeyTable::LoadFile(set_->keyTableFile());
    ASSERT_TRUE(keys);
    FrameClient client(keys);
    ASSERT_TRUE(client.Open(peer.port()));
    auto payload = NP::EncodeToVector(record);
    // The header comes first, zero-filled: the total size in bytes 0-1, the message id in bytes
    // 2-3, then the number 77 in byte 4. The size counts header and payload together and is cut to
    // 16 bits, so the whole frame must stay within 65535 bytes.
    std::vector<uint8_t> frame(Arvelin::NET_PACKET_HEADER_SIZE);
    Arvelin::WriteU16(frame.data(), static_cast<uint16_t>(payload.size() + frame.size()));
    Arvelin::WriteU16(frame.data() + 2, route.requestId);
    frame[4] = 77;
    frame.insert(frame.end(), payload.begin(), payload.end());
    // The 77 here must match byte 4 of the header. The range starts behind the header, and only
    // the frame's copy is scrambled, so payload keeps the plain bytes for the comparisons below.
    ASSERT_TRUE(client.Encrypt(77, frame, Arvelin::NET_PACKET_HEADER_SIZE, payload.size()));
    ASSERT_TRUE(client.Send(route.requestId, frame));
    ASSERT_TRUE(client.WaitForFrames(1));

    // What the server cut and descrambled on its own, against flatc.
    auto frames = peer.frames().Frames();
    // Exactly one frame also shows that the server did not cut the stream in two or read leftover
    // bytes as a second message.
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].payload, payload);
    EXPECT_EQ(json::parse(vorn::test::MessageCodec::Default().ToJson(route.message.requestTable, frames[0].payload)),
              FlatcJson(route.message.requestTable, std::string(payload.begin(), payload.end()), folder_));

    const auto& reply = client.frames[0];
    ASSERT_EQ(Arvelin::ReadU16(reply.data() + 2), route.replyId) << "paired reply id";
    // The client keeps frames with their header, which has to be skipped before the bytes form a
    // FlatBuffers message.
    std::span<const uint8_t> replyPayload(reply.data() + Arvelin::NET_PACKET_HEADER_SIZE,
                                          reply.size() - Arvelin::NET_PACKET_HEADER_SIZE);
    ASSERT_TRUE(route.message.verifyReply(replyPayload));
    ExpectScripted(peer.server(), route.message.name, route.message.replyTable,
                   std::string(replyPayload.begin(), replyPayload.end()));
  }

  // The game's TCP client as the connection layer builds on it: every
  // frame it cuts and descrambles is kept.
  class FrameClient : public Arvelin::NetTcpClientEx {
   public:
    explicit FrameClient(std::shared_ptr<const Arvelin::EncryptKeyTable> keys) : NetTcpClientEx(std::move(keys)) {}
    std::vector<std::vector<uint8_t>> frames;
    bool Open(uint16_t port) {
      // Empty means no answer yet, false means the connection failed. Pump's result is tested
      // first, so the optional is dereferenced only when it holds a value.
      std::optional<bool> connected;
      Connect(100, "127.0.0.1", port, [&](bool ok) { connected = ok; }, nullptr, nullptr);
      return Pump([&] { return connected.has_value(); }) && *connected;
    }
    bool WaitForFrames(size_t n) {
      return Pump([&] { return frames.size() >= n; });
    }

   protected:
    // The bytes are copied so that they can be examined after this call has returned.
    void OnStub(const Arvelin::NetFrame& frame) override { frames.emplace_back(frame.bytes().begin(), frame.bytes().end()); }

   private:
    bool Pump(const std::function<bool()>& done) {
      const auto end = std::chrono::steady_clock::now() + 10s;
      while (!done() && std::chrono::steady_clock::now() < end) {
        Dispatch();
        std::this_thread::sleep_for(1ms);
      }
      // The condition is asked once more, so one that came true in the last Dispatch before the
      // deadline still counts.
      return done();
    }
  };

  fs::path folder_;
  std::unique_ptr<vorn::test::PeerSet> set_;
};

TEST_F(PeersSelfTest, EachServerRoundTripsOneScriptedRequest) {
  NP::C2LS::sNetSend_Login_IDT login;
  login.UserType = VORN::eNetSNSAccessType::GUEST;
  login.UserId = "GUEST-5d1e0a";
  login.BuildVer = 412;
  RoundTrip(set_->login(), vorn::test::LoginRoutes(), "Login_ID", login);

  NP::C2QS::sNetSend_WorldQueueRegisterT queue;
  queue.Id = "10001";
  queue.Authkey = "AUTH-7f3a9c2e41b8d605";
  RoundTrip(set_->queue(), vorn::test::QueueRoutes(), "WorldQueueRegister", queue);

  NP::C2WB::sNetSend_TokenT token;
  token.AccountId = "10001";
  token.Authkey = "AUTH-7f3a9c2e41b8d605";
  RoundTrip(set_->web(), vorn::test::WebRoutes(), "Token", token);

  NP::C2S::sNetSend_CheckAuthT auth;
  auth.Id = "10001";
  auth.AuthKey = "AUTH-7f3a9c2e41b8d605";
  FrameRoundTrip(set_->world(), vorn::test::WorldRoutes(), NP::C2S::eNetSendPID::CheckAuth, auth);

  NP::C2S::sNetSend_ConnectT connect;
  connect.AccountId = "10001";
  connect.ConnectKey = 73125;
  connect.UserType = VORN::eNetSNSAccessType::GUEST;
  FrameRoundTrip(set_->game(), vorn::test::GameRoutes(), NP::C2S::eNetSendPID::Connect, connect);

  std::string log = set_->log().Text();
  // These are pieces of the user id, the auth key and the connect key sent above. Searching for a
  // piece also catches a log that prints the whole value or cuts it short at either end of the
  // piece.
  for (const char* secret : {"5d1e0a", "7f3a9c2e", "73125"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
  }
}

TEST_F(PeersSelfTest, AnUnknownCaIsRefused) {
  // The right CA from SetUp is replaced by a wrong one, so the refusal is about who signed the
  // certificate and not about an empty extra trust list.
  WebRequestSystem::Instance().ClearExtraTrust();
  auto other = vorn::test::MakeCertificateAuthority("somebody else");
  WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("other-ca.pem", other.certPem));
  auto reply = Send(WebRequest::Post(set_->login().http().Url("/Maintenance"), {}));
  // The client gives up during the TLS handshake, before any HTTP is sent, which is why the server
  // has neither a request nor a log entry.
  EXPECT_EQ(reply->result(), WebRequestResult::ConnectionError);
  EXPECT_TRUE(set_->login().http().Requests().empty());
  EXPECT_TRUE(set_->log().Entries().empty());
}

TEST_F(PeersSelfTest, NothingListensBeyondLoopback) {
  // A set drops duplicates, so a size of 8 proves that no two servers report the same port.
  std::set<uint16_t> ports{set_->login().port(), set_->queue().port(), set_->queue2().port(),
                           set_->web().port(),   set_->arena().port(), set_->auction().port(),
                           set_->world().port(), set_->game().port()};
  EXPECT_EQ(ports.size(), 8u);
  for (uint16_t port : ports) {
    auto addresses = ListeningAddresses(port);
    EXPECT_EQ(addresses, std::vector<std::string>{"0100007F"}) << "port " << port;
  }
  auto ready = json::parse(set_->ReadyLine());
  EXPECT_EQ(ready["ports"]["login"], set_->login().port());
  EXPECT_TRUE(fs::exists(ready["ca"].get<std::string>()));
  EXPECT_TRUE(fs::exists(ready["keys"].get<std::string>()));
}

}  // namespace
