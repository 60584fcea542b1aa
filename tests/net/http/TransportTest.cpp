// The side-server transport against nginx and the scripted app: the form of
// a request, what each kind of reply gives the caller, the tries, the popup.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

#include "engine/Log.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "net/http/NetHttpClients.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/http/NetHttpWorldQueueClient.h"
#include "tests/fixtures/peers/OpenSslServer.h"
#include "tests/fixtures/peers/SilentSocket.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using VORN::Types::eWebServerType;
using vorn::test::AppReply;
namespace C2LS = VORN::NetPacket::C2LS;
namespace C2QS = VORN::NetPacket::C2QS;

// Tests the transport shared by the login, world queue, web and auction clients: what goes over
// the wire, when a request is tried again, and in which order the waiting window, the popup and
// the callbacks come. A typical test scripts the app, sets up a client with Drive, sends, and
// pumps frames until Outcome has counted the ends; then it reads the app's requests, nginx's log
// and the recorded UI events. Pumping moves the test clock that the retry pause runs on, while the
// network runs in real time. The web request system, the count of player waits and the quit flag
// are process-wide, so what one client leaves behind can reach the next.
class TransportTest : public HttpPeerTest {};

TEST_F(TransportTest, MaintenanceIsOnePostOfOctetStreamToItsPathWithoutExpect) {
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  C2LS::sNetRecv_MaintenanceT reply;
  reply.Result = VORN::eNetResultType::SUCCESS;
  app_->Script("/Maintenance", {AppReply::Ok(Body(reply))});
  Outcome o;
  login.SendMaintenance(Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() > 0; }));
  ASSERT_EQ(o.actions.size(), 1u);
  EXPECT_EQ(o.actions[0].ErrorCode, 200);
  ASSERT_NE(o.actions[0].Get<C2LS::sNetRecv_MaintenanceT>(), nullptr);
  // Asking for another record type gives null and not a misread table.
  EXPECT_EQ(o.actions[0].Get<C2LS::sNetRecv_TokenT>(), nullptr) << "the record is of the request's own id";

  // Read without a path, so a stray request to any other path would raise the count.
  const auto seen = app_->Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/Maintenance");
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/octet-stream");
  EXPECT_FALSE(seen[0].HasHeader("Expect"));
  // The app sees what nginx passed on, whereas the access log tells what the client sent to nginx,
  // so the headers are checked at both ends.
  const auto log = nginx_->AccessLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].uri, "/Maintenance");
  EXPECT_EQ(log[0].contentType, "application/octet-stream");
  EXPECT_EQ(log[0].expect, "");
  EXPECT_TRUE(log[0].protocol == "TLSv1.2" || log[0].protocol == "TLSv1.3") << log[0].protocol;
}

TEST_F(TransportTest, RepliesAndFailuresReachTheCallerByKind) {
  C2LS::sNetRecv_MaintenanceT good;
  good.Result = VORN::eNetResultType::SUCCESS;
  struct Case {
    const char* name;
    std::vector<AppReply> replies;
    double timeOut;
    // Set to 16 in the oversized case, where the body has 100 bytes, and to 1 MiB elsewhere.
    size_t maxReplyBytes;
    // The number of requests that must reach the app, the first one included.
    size_t tries;
    bool popup;           // else onAction
    // In this table 201 and 204 give 1, a time-out 2, a 404 or 5xx 3 and an oversized body 4.
    // Cases without a popup hold 0, which still matters below, where the value 2 lifts the upper
    // bound on the gap between tries.
    int32_t resultKind;   // of the popup
    int32_t status;       // of the popup or the action
    // An empty or unreadable body with status 200 still reaches onAction, but without a record.
    bool protocol;        // onAction's record set
  } cases[] = {
      {"200 with a reply", {AppReply::Ok(Body(good))}, 3, 1 << 20, 1, false, 0, 200, true},
      {"200 empty", {AppReply::Empty()}, 3, 1 << 20, 1, false, 0, 200, false},
      {"200 garbage", {AppReply::Garbage()}, 3, 1 << 20, 1, false, 0, 200, false},
      {"201 is not retried", {AppReply::Status(201)}, 3, 1 << 20, 1, true, 1, 201, false},
      {"204 is not retried", {AppReply::Status(204)}, 3, 1 << 20, 1, true, 1, 204, false},
      {"404 is not retried", {AppReply::Status(404)}, 3, 1 << 20, 1, true, 3, 404, false},
      {"503 three times", {AppReply::Status(503)}, 3, 1 << 20, 3, true, 3, 503, false},
      {"503 then a reply", {AppReply::Status(503), AppReply::Ok(Body(good))}, 3, 1 << 20, 2, false, 0, 200, true},
      {"reset (nginx answers 502)", {AppReply::Reset()}, 3, 1 << 20, 3, true, 3, 502, false},
      {"oversized body is not retried", {AppReply::Ok(std::string(100, 'x'))}, 3, 16, 1, true, 4, 200, false},
      {"too slow", {AppReply::Slow(1.5)}, 0.4, 1 << 20, 3, true, 2, 0, false},
  };
  // When a script holds fewer replies than there are tries, its last reply is served again: one
  // 503 answers all three tries, while a 503 followed by a record ends the request at the second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VORN::NetPacket::NetHttpLoginClient login;
    Drive(login, c.timeOut);
    login.SetMaxReplyBytes(c.maxReplyBytes);
    // The client is new in each round but the UI record and the app are shared, so what the last
    // case left is cleared before the next send.
    ui_ = {};
    app_->ClearRequests();
    app_->Script("/Maintenance", c.replies);
    Outcome o;
    std::vector<double> arrivals;  // test-clock time of each try's arrival
    login.SendMaintenance(Action(o), Fail(o));
    // The condition runs as frames are pumped, so it also notes the test-clock time at which each
    // new arrival is first seen.
    ASSERT_TRUE(Pump([&] {
      while (arrivals.size() < app_->Requests().size()) arrivals.push_back(engine::Time::unscaledTimeAsDouble());
      return o.Count() > 0;
    }));
    // Further frames would bring out a second outcome or one try too many.
    nettest::PumpFor(std::chrono::milliseconds(30), kFrame);
    EXPECT_EQ(app_->Requests().size(), c.tries);
    const auto tries = app_->Requests();
    for (size_t i = 0; i < tries.size(); ++i) {
      // The bytes must outlive the first try, because a retry sends them again. An empty or
      // changed body would mean that their buffer was given up too early.
      EXPECT_FALSE(tries[i].body.empty()) << "try " << i;
      EXPECT_EQ(tries[i].body, tries[0].body) << "every try sends the same bytes: try " << i;
    }
    EXPECT_EQ(o.Count(), 1u) << "one outcome per send";
    // Starts at the second arrival, so cases with a single try have no gap to check.
    for (size_t i = 1; i < arrivals.size(); ++i) {
      EXPECT_GE(arrivals[i] - arrivals[i - 1], 2.0) << "try " << i;
      // A prompt answer leaves not much more than the wait between two tries
      // (a real-time time-out spans many test-clock frames, and so does a
      // slow exchange on a loaded machine: 3.7 s was seen with 14 jobs).
      if (c.resultKind != 2) {
        EXPECT_LT(arrivals[i] - arrivals[i - 1], 6.0) << "try " << i;
      }
    }
    if (c.popup) {
      ASSERT_EQ(ui_.popups.size(), 1u);
      EXPECT_EQ(ui_.popups[0].kind, eWebServerType::LOGIN);
      EXPECT_EQ(ui_.popups[0].resultKind, c.resultKind);
      EXPECT_EQ(ui_.popups[0].status, c.status);
      EXPECT_EQ(ui_.popups[0].url, "https://127.0.0.1:" + std::to_string(nginx_->port()) + "/Maintenance");
      // The window is closed before the popup opens, and the caller hears of the failure last.
      EXPECT_EQ(ui_.events, (std::vector<std::string>{"wait(false,false,75.0)", "close wait", "popup", "fail"}));
      ASSERT_EQ(o.failures.size(), 1u);
      EXPECT_EQ(o.failures[0].ErrorCode, c.status);
      EXPECT_TRUE(o.failures[0].Protocol.IsNull());
    } else {
      EXPECT_TRUE(ui_.popups.empty());
      ASSERT_EQ(o.actions.size(), 1u);
      EXPECT_EQ(o.actions[0].ErrorCode, c.status);
      // Tells the two kinds of 200 apart, since the status alone does not say whether a record
      // came with it.
      EXPECT_EQ(o.actions[0].Get<C2LS::sNetRecv_MaintenanceT>() != nullptr, c.protocol);
    }
  }
}

TEST_F(TransportTest, ClosingThePopupQuitsOnlyWhenTheSignInItselfWasLost) {
  app_->Script("/Login", {AppReply::Status(502)});
  app_->Script("/Register", {AppReply::Status(502)});
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  Outcome o;
  // Register goes first because the quit flag is process-wide: once the login popup has set it,
  // this check could no longer hold.
  login.SendRegister(VORN::eNetSNSAccessType::GUEST, 1, Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() > 0; }));
  ASSERT_EQ(ui_.popups.size(), 1u);
  // A popup may come without a close action, and calling an empty function would throw.
  if (ui_.popups[0].onClose) ui_.popups[0].onClose();
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit) << "Register";

  login.SendLogin(VORN::eNetSNSAccessType::GUEST, 1, "user", "pw", 1, 1, "", VORN::eNetClientPlatformType::NONE, "",
                  Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() > 1; }));
  ASSERT_EQ(ui_.popups.size(), 2u);
  EXPECT_EQ(ui_.popups[1].status, 502);
  EXPECT_FALSE(Arvelin::Utils::App::IsQuit) << "only closing the popup quits";
  // Here the close action is required, so its absence ends the test before the call.
  ASSERT_TRUE(ui_.popups[1].onClose);
  ui_.popups[1].onClose();
  EXPECT_TRUE(Arvelin::Utils::App::IsQuit);
  EXPECT_EQ(app_->Requests("/Login").size(), 3u);
}

TEST_F(TransportTest, UntrustedServersAreConnectionErrorsRetriedThenReported) {
  // This authority is not the fixture's, so its leaf differs from a good one in its signer alone.
  auto otherCa = vorn::test::MakeCertificateAuthority("somebody else");
  vorn::test::LeafOptions otherHost;
  otherHost.dnsNames = {"other.invalid"};
  otherHost.ipAddresses = {"10.9.8.7"};
  vorn::test::LeafOptions expired;
  // The validity began two hours ago and ended one hour ago.
  expired.notBeforeSeconds = -7200;
  expired.notAfterSeconds = -3600;
  struct Case {
    const char* name;
    vorn::test::KeyAndCert leaf;
  } cases[] = {
      {"unknown CA", vorn::test::MakeServerCertificate(otherCa)},
      {"leaf for another host", vorn::test::MakeServerCertificate(*ca_, otherHost)},
      {"expired leaf", vorn::test::MakeServerCertificate(*ca_, expired)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vorn::test::OpenSslServer server(c.leaf);
    VORN::NetPacket::NetHttpWorldQueueClient queue;
    Drive(queue);
    ui_ = {};
    // Replaces the nginx address that Drive has set, so the request goes to the server with the
    // bad certificate.
    ASSERT_TRUE(queue.SetAddress("127.0.0.1", server.port(), "application/octet-stream"));
    Outcome o;
    const double start = engine::Time::unscaledTimeAsDouble();
    queue.SendWorldQueueRegister("account", "key", Action(o), Fail(o));
    ASSERT_TRUE(Pump([&] { return o.Count() > 0; }));
    // The last failure is followed by a pause too, so the popup comes after 3 * 2.0 = 6 s of test
    // time at the earliest.
    EXPECT_GE(engine::Time::unscaledTimeAsDouble() - start, 3 * 2.0) << "three tries, each followed by the wait";
    ASSERT_EQ(ui_.popups.size(), 1u);
    EXPECT_EQ(ui_.popups[0].kind, eWebServerType::WORLD_QUEUE);
    EXPECT_EQ(ui_.popups[0].resultKind, 2);
    // The handshake failed before any HTTP reply, so there is no status. The error text must be
    // there, but its wording is left open.
    EXPECT_EQ(ui_.popups[0].status, 0);
    EXPECT_FALSE(ui_.popups[0].error.empty());
    EXPECT_TRUE(o.actions.empty());
    EXPECT_EQ(o.failures.size(), 1u);
  }
}

TEST_F(TransportTest, WithoutADriverOneTryLoggedFailuresAndMainThreadCompletions) {
  C2QS::sNetRecv_WorldQueueUnregisterT reply;
  reply.Result = VORN::eNetResultType::FAIL;
  app_->Script("/WorldQueueUnregister", {AppReply::Status(503)});
  app_->Script("/WorldQueueRegister", {AppReply::Status(201)});
  app_->Script("/IsPossibleConnectWorldServer", {AppReply::Ok(Body(reply))});
  VORN::NetPacket::NetHttpWorldQueueClient queue;
  // Without a driver there are no retries and no popup, and a failure is logged instead.
  queue.SetNoDriver();
  queue.SetUI(&ui_);
  ASSERT_TRUE(queue.SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
  engine::LogCapture logs;
  const auto mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> threads;
  // The three requests are in flight together, so each has its own outcome to keep the results
  // apart.
  Outcome failed, created, answered;
  // Wraps a callback so that it first notes the thread it runs on. The inner callback is captured
  // by copy, because the wrapper is called long after this function has returned.
  auto onThread = [&](BaseHttpClient::OnResult inner) {
    return [&, inner](const PPResult& r) {
      threads.push_back(std::this_thread::get_id());
      inner(r);
    };
  };
  queue.SendWorldQueueUnregister("a", "k", onThread(Action(failed)), onThread(Fail(failed)));
  queue.SendWorldQueueRegister("a", "k", onThread(Action(created)), onThread(Fail(created)));
  queue.SendIsPossibleConnectWorldServer("a", "k", onThread(Action(answered)), onThread(Fail(answered)));
  ASSERT_TRUE(Pump([&] { return failed.Count() + created.Count() + answered.Count() == 3; }));
  // Gives a wrongly started retry time to reach the app.
  nettest::PumpFor(std::chrono::milliseconds(30), kFrame);
  EXPECT_EQ(app_->Requests("/WorldQueueUnregister").size(), 1u) << "no retry";
  ASSERT_EQ(failed.failures.size(), 1u);
  EXPECT_EQ(failed.failures[0].ErrorCode, 503);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "WorldQueueUnregister"), 1u);
  // With a driver the same 201 ends in the popup and the failure action; without one it goes to
  // onAction.
  ASSERT_EQ(created.actions.size(), 1u) << "every 2xx reaches the caller";
  EXPECT_EQ(created.actions[0].ErrorCode, 201);
  ASSERT_EQ(answered.actions.size(), 1u);
  EXPECT_EQ(answered.actions[0].Error, "OK");
  ASSERT_NE(answered.actions[0].Get<C2QS::sNetRecv_IsPossibleConnectWorldServerT>(), nullptr);
  EXPECT_TRUE(ui_.popups.empty());
  // The thread that pumps the frames must also be the one that runs the callbacks, as callers may
  // touch game state from them.
  for (auto id : threads) EXPECT_EQ(id, mainThread);
}

// A finished exchange's record serves a later request: it holds neither of
// the last caller's callbacks, and the next request sends only its own path
// and bytes, whether the last one succeeded or failed.
TEST_F(TransportTest, AFinishedExchangeKeepsNoCallbackAndCarriesNothingOver) {
  app_->Script("/WorldQueueRegister", {AppReply::Status(404)});
  app_->Script("/IsPossibleConnectWorldServer", {AppReply::Ok(Body(C2QS::sNetRecv_IsPossibleConnectWorldServerT{}))});
  VORN::NetPacket::NetHttpWorldQueueClient queue;
  Drive(queue);
  // Serves as a probe: its use count tells how many copies of the callbacks are still alive.
  auto held = std::make_shared<int>(0);
  Outcome o;
  const auto action = [&o, held](const PPResult& r) { o.actions.push_back(r); };
  const auto fail = [&o, held](const PPResult& r) { o.failures.push_back(r); };
  // Far longer than the ids sent later, so bytes left over from this request would show in the
  // size of the next.
  const std::string longId(300, 'a');
  queue.SendWorldQueueRegister(longId, "first-key", action, fail);
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  // Pumps on after the callback, so that the exchange can finish and let go of its copies.
  nettest::PumpFor(std::chrono::milliseconds(30), kFrame);
  // One reference is held itself and two are the captures. Any copy kept by the client would make
  // it four or more.
  EXPECT_EQ(held.use_count(), 3) << "only the two lambdas here hold it";
  EXPECT_EQ(o.failures.size(), 1u);
  // The first exchange failed and these two succeed, so the release is checked after both kinds of
  // end.
  for (int i = 0; i < 2; ++i) queue.SendIsPossibleConnectWorldServer("b", "k", action, fail);
  ASSERT_TRUE(Pump([&] { return o.Count() == 3; }));
  nettest::PumpFor(std::chrono::milliseconds(30), kFrame);
  EXPECT_EQ(held.use_count(), 3);
  EXPECT_EQ(o.actions.size(), 2u);
  const auto again = app_->Requests("/IsPossibleConnectWorldServer");
  ASSERT_EQ(again.size(), 2u);
  for (const auto& r : again) {
    auto sent = VORN::NetPacket::Decode<C2QS::sNetSend_IsPossibleConnectWorldServer>(Bytes(r.body));
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->Id, "b");
    EXPECT_EQ(sent->Authkey, "k");
  }
  EXPECT_LT(again[0].body.size(), 100u) << "none of the longer bytes before";
}

TEST_F(TransportTest, TwentyRequestsInFlightGrowThePoolToTwenty) {
  C2QS::sNetRecv_IsPossibleConnectWorldServerT reply;
  reply.QueueNumber = 600;
  app_->Script("/IsPossibleConnectWorldServer", {AppReply::Ok(Body(reply))});
  VORN::NetPacket::NetHttpWorldQueueClient queue;
  Drive(queue);
  Outcome o;
  for (int i = 0; i < 20; ++i) queue.SendIsPossibleConnectWorldServer("a", "k", Action(o), Fail(o));
  // No frame has been pumped since the sends, so no exchange can have handed its builder back yet.
  // Count is the idle builders, Made all that were ever created.
  EXPECT_EQ(queue.BuilderPool().Count(), 0u);
  EXPECT_EQ(queue.BuilderPool().Made(), 20u);
  ASSERT_TRUE(Pump([&] { return o.Count() == 20; }));
  EXPECT_EQ(o.actions.size(), 20u);
  // All twenty are idle again; builders made beyond the starting stock are kept and not thrown
  // away.
  EXPECT_EQ(queue.BuilderPool().Count(), 20u);
  auto record = o.actions[0].Get<C2QS::sNetRecv_IsPossibleConnectWorldServerT>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->QueueNumber, 600);
  // The reply left this nested table unset, so it reads as null and not as an empty record.
  EXPECT_EQ(record->WorldServerInfo, nullptr);

  // At steady state a second wave makes no builder or reader and goes over
  // the connections of the first.
  const auto readers = queue.ReaderPool().Made();
  for (int i = 0; i < 20; ++i) queue.SendIsPossibleConnectWorldServer("a", "k", Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 40; }));
  EXPECT_EQ(queue.BuilderPool().Made(), 20u);
  EXPECT_EQ(queue.ReaderPool().Made(), readers);
  // nginx numbers its connections. The forty requests may show at most twenty numbers, while a
  // second wave that opened its own would push the count higher.
  std::set<long> connections;
  for (const auto& line : nginx_->AccessLog()) connections.insert(line.connection);
  EXPECT_LE(connections.size(), 20u);
}

TEST_F(TransportTest, ARequestBeforeTheAddressFailsAtOnceWithoutPopup) {
  VORN::NetPacket::NetHttpWorldQueueClient queue;
  // Drive is not used here, since it would also set the address.
  queue.SetDriver(driver_);
  queue.SetUI(&ui_);
  engine::LogCapture logs;
  Outcome o;
  queue.SendWorldQueueRegister("a", "k", Action(o), Fail(o));
  // Checked without pumping a frame, so the failure action must have run inside the send itself.
  ASSERT_EQ(o.failures.size(), 1u);
  EXPECT_EQ(o.failures[0].ErrorCode, 0);
  EXPECT_TRUE(ui_.popups.empty());
  EXPECT_EQ(logs.Count(engine::LogType::Error, "WorldQueueRegister"), 1u);
  // Nothing was handed to the request system, so no exchange can end later and report a second
  // time.
  EXPECT_EQ(engine::WebRequestSystem::Instance().ActiveCount(), 0u);
}

// The refused cases cover an empty host, ports outside 1 to 65535, characters that would change
// how the URL is split, a leading hyphen, an incomplete IPv4 address, a name in brackets and an
// IPv6 zone. A bare IPv6 literal gets its brackets, and one that has them already does not get a
// second pair.
TEST(HttpAddress, OnlyHostNamesAndIpLiteralsWithAPortAreTaken) {
  struct Case {
    const char* host;
    int32_t port;
    const char* address;  // nullptr: refused
  } cases[] = {
      {"", 443, nullptr},           {"login.example", 0, nullptr},   {"login.example", -1, nullptr},
      {"login.example", 65536, nullptr}, {"a/b", 443, nullptr},      {"a@b", 443, nullptr},
      {"a?b", 443, nullptr},        {"a#b", 443, nullptr},           {"a b", 443, nullptr},
      {"a:b", 443, nullptr},        {"-a.example", 443, nullptr},    {"1.2.3", 443, nullptr},
      {"[login.example]", 443, nullptr}, {"::1%eth0", 443, nullptr},
      {"::1", 443, "https://[::1]:443/"},            {"[::1]", 8443, "https://[::1]:8443/"},
      {"127.0.0.1", 65535, "https://127.0.0.1:65535/"}, {"login-1.example", 1, "https://login-1.example:1/"},
      {"localhost", 443, "https://localhost:443/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.host) + " " + std::to_string(c.port));
    VORN::NetPacket::NetHttpLoginClient client;
    client.SetNoDriver();
    // A known address is set first, so that a refusal can be seen to leave it in place.
    ASSERT_TRUE(client.SetAddress("10.0.0.1", 80, "application/octet-stream"));
    EXPECT_EQ(client.SetAddress(c.host, c.port, "application/octet-stream"), c.address != nullptr);
    EXPECT_EQ(*client.Address(), c.address ? c.address : "https://10.0.0.1:80/") << "a refusal changes nothing";
  }
}

TEST(HttpErrorCode, LogsTheStatusByNameAndFailsAllButOk) {
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  using PP = VORN::NetPacket::BaseHttpClient::PPResult;
  // A 200 writes the plain status line and no error line.
  EXPECT_FALSE(VORN::NetHttpClients::IsHttpErrorCode("SendToken", PP(200, std::string(), {})));
  EXPECT_TRUE(VORN::NetHttpClients::IsHttpErrorCode("SendToken", PP(503, std::string("down"), {})));
  // 201 counts as a failure here although it is a 2xx status, and it has no error text to log.
  EXPECT_TRUE(VORN::NetHttpClients::IsHttpErrorCode("SendToken", PP(201, std::nullopt, {})));
  EXPECT_EQ(logs.Count(engine::LogType::Log, "Request SendToken Code : OK"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Log, "Request SendToken Code : ServiceUnavailable"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "Request SendToken ErrorCode : ServiceUnavailable / Error : down"), 1u);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "ErrorCode : Created"), 1u);
  // Two in all, one for 503 and one for 201, which shows that the 200 logged no error.
  EXPECT_EQ(logs.Count(engine::LogType::Error), 2u);
  VORN::MyDebug::SetVisible(false);
}

}  // namespace

namespace {

class TransportLifetimeTest : public httptest::HttpPeerTest {};

TEST_F(TransportLifetimeTest, DestroyingTheDriverEndsTheExchangeAndReleasesItsRequest) {
  // The reply takes far longer than the rest of the test, so the exchange cannot end by itself.
  app_->Script("/Maintenance", {AppReply::Slow(5.0)});
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  Outcome o;
  auto held = std::make_shared<int>(0);
  // The lambdas are temporaries, so after the send the client's copies alone keep held's count
  // above one.
  login.SendMaintenance([&o, held](const PPResult& r) { o.actions.push_back(r); },
                        [&o, held](const PPResult& r) { o.failures.push_back(r); });
  // The driver must go while the request is really on its way, so the test waits until the app has
  // seen it.
  ASSERT_TRUE(Pump([&] { return !app_->Requests().empty(); }));
  EXPECT_EQ(engine::WebRequestSystem::Instance().ActiveCount(), 1u);
  engine::Object::DestroyImmediate(driver_->gameObject());
  // 300 ms is well short of the 5 s reply, so an active count of zero means the request was
  // dropped and not answered.
  nettest::PumpFor(std::chrono::milliseconds(300), kFrame);
  EXPECT_EQ(engine::WebRequestSystem::Instance().ActiveCount(), 0u) << "the request is given up, not left running";
  EXPECT_EQ(o.Count(), 0u);
  EXPECT_EQ(held.use_count(), 1) << "the callbacks are let go with the exchange";
  EXPECT_TRUE(ui_.popups.empty());
}

// A client that goes with a request the player waits on, and then its
// driver: the wait is no longer counted, so the next client's request opens
// the waiting window again and closes it.
TEST_F(TransportLifetimeTest, AWaitOfAClientGoneBeforeItsDriverLeavesTheNextWaitItsWindow) {
  app_->Script("/Maintenance", {AppReply::Slow(5.0)});
  {
    VORN::NetPacket::NetHttpLoginClient gone;
    Drive(gone);
    // Empty callbacks are allowed, and the request still counts as one the player waits on.
    gone.SendMaintenance(BaseHttpClient::OnResult{}, BaseHttpClient::OnResult{});
    ASSERT_TRUE(Pump([&] { return !app_->Requests().empty(); }));
  }
  // The client has been destroyed at the end of the block above, and its driver follows while the
  // reply is still due.
  engine::Object::DestroyImmediate(driver_->gameObject());
  nettest::PumpFor(std::chrono::milliseconds(300), kFrame);
  EXPECT_EQ(VORN::NetPacket::HttpClient::PlayerWaits(), 0);

  // Drive attaches clients to driver_, which points to a destroyed object until this new one is
  // stored.
  driver_ = engine::GameObject::Create("GameMain")->AddComponent<nettest::Driver>();
  app_->Script("/AuctionMySellList", {AppReply::Ok("")});
  VORN::NetPacket::NetHttpAuctionClient next;
  Drive(next);
  // Drops the events of the first client, so that the list shows the second one's window alone.
  ui_.events.clear();
  Outcome o;
  next.SendAuctionMySellList(Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  // Had the lost wait still been counted, this request would have been the second waiter and
  // opened no window.
  EXPECT_EQ(ui_.events, (std::vector<std::string>{"wait(false,false,75.0)", "close wait", "action"}));
}

// On the test clock, against a server that accepts and says nothing: the
// first try ends at its 60 s, the pause and a second try take what is left of
// the request's 75 s, and then the caller hears of it, the waiting window
// open from the send to that moment.
TEST_F(TransportLifetimeTest, ASilentServerFailsTheRequestWithinSeventyFiveSeconds) {
  vorn::test::SilentSocket silent;
  VORN::NetPacket::NetHttpLoginClient login;
  // Set up by hand and not with Drive, so that the client keeps its default time-out of 60 s.
  login.SetDriver(driver_);
  login.SetUI(&ui_);
  ASSERT_TRUE(login.SetAddress("127.0.0.1", silent.port(), "application/octet-stream"));
  // Puts the request system's time-outs on the test clock too, so 75 s pass as fast as frames can
  // be pumped.
  engine::WebRequestSystem::Instance().SetClock([] { return engine::Time::unscaledTimeAsDouble(); });
  struct ClockBack {
    // An empty function gives the system its own clock back. The destructor does it, so it also
    // happens when a failed ASSERT leaves the test early.
    ~ClockBack() { engine::WebRequestSystem::Instance().SetClock({}); }
  } back;
  Outcome o;
  const double start = engine::Time::unscaledTimeAsDouble();
  login.SendMaintenance(Action(o), Fail(o));
  // The window is already open when the send returns, before any frame has run.
  EXPECT_EQ(ui_.events, std::vector<std::string>{"wait(false,false,75.0)"});
  ASSERT_TRUE(Pump([&] { return engine::Time::unscaledTimeAsDouble() - start >= 59.5; }, std::chrono::seconds(30)));
  EXPECT_EQ(engine::WebRequestSystem::Instance().ActiveCount(), 1u) << "the first try is still waiting at 59.5 s";
  // The first try ends at 60 s and the pause at 62 s, so at 62.5 s the second try is running. It
  // gets the 13 s left of the 75 s, not another 60.
  ASSERT_TRUE(Pump([&] { return engine::Time::unscaledTimeAsDouble() - start >= 62.5; }, std::chrono::seconds(30)));
  EXPECT_EQ(engine::WebRequestSystem::Instance().ActiveCount(), 1u) << "a second try after the pause";
  ASSERT_TRUE(Pump([&] { return o.Count() > 0; }, std::chrono::seconds(30)));
  EXPECT_NEAR(engine::Time::unscaledTimeAsDouble() - start, BaseHttpClient::REQUEST_TIME_LIMIT, 0.5);
  EXPECT_EQ(ui_.events, (std::vector<std::string>{"wait(false,false,75.0)", "close wait", "popup", "fail"}));
  ASSERT_EQ(ui_.popups.size(), 1u);
  // Running out of time is told as a connection error with status 0, like a server that cannot be
  // reached.
  EXPECT_EQ(ui_.popups[0].resultKind, static_cast<int32_t>(engine::WebRequestResult::ConnectionError));
  EXPECT_EQ(ui_.popups[0].status, 0);
  EXPECT_EQ(ui_.popups[0].error, "Request timeout");
  EXPECT_EQ(o.failures.size(), 1u);
  EXPECT_EQ(engine::WebRequestSystem::Instance().ActiveCount(), 0u);
  EXPECT_EQ(VORN::NetPacket::HttpClient::PlayerWaits(), 0);
}

TEST_F(TransportLifetimeTest, RetriesWaitTwoRealSecondsOnTheWallClock) {
  C2LS::sNetRecv_MaintenanceT good;
  app_->Script("/Maintenance", {AppReply::Status(503), AppReply::Ok(Body(good))});
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  Outcome o;
  login.SendMaintenance(Action(o), Fail(o));
  // Frames advance by the real time that passed, as the game's loop does.
  // The pause counts from the start of the frame that saw the failure, so on
  // a loaded machine the gap between the two arrivals may fall short of 2 s
  // by as much as the longest frame took.
  auto last = std::chrono::steady_clock::now();
  // A real-time limit, so that the loop ends even when no outcome ever comes.
  const auto end = last + std::chrono::seconds(10);
  std::chrono::steady_clock::duration longestFrame{};
  while (o.Count() == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto now = std::chrono::steady_clock::now();
    // Each frame is given the time since the last one, so the game clock keeps pace with the wall
    // clock instead of running ahead as it does under Pump.
    engine::Engine::Tick(std::chrono::duration<float>(now - last).count());
    longestFrame = std::max(longestFrame, std::chrono::steady_clock::now() - now);
    last = now;
  }
  ASSERT_EQ(o.actions.size(), 1u);
  const auto tries = app_->Requests("/Maintenance");
  ASSERT_EQ(tries.size(), 2u);
  const auto gap = tries[1].at - tries[0].at;
  // With a longest frame of 40 ms, for example, a gap of 1960 ms still passes.
  EXPECT_GE(gap + longestFrame, std::chrono::milliseconds(2000));
  EXPECT_LT(gap, std::chrono::milliseconds(3000) + longestFrame);
}

}  // namespace

namespace {

class ServerFormTest : public httptest::HttpPeerTest {};

TEST_F(ServerFormTest, TheWaitingWindowOpensBeforeThePostAndClosesBeforeAnythingElse) {
  app_->Script("/AuctionMySellList", {AppReply::Ok("")});
  app_->Script("/AuctionCheckSold", {AppReply::Status(404)});
  VORN::NetPacket::NetHttpAuctionClient client;
  Drive(client);
  Outcome ok, failed;
  // The start value cannot be mistaken for a count read below, where zero is expected.
  size_t postsWhenOpened = 99;
  ui_.events.clear();
  client.SendAuctionMySellList(Action(ok), Fail(ok));
  // Read right after the send and before any frame, when the window has been opened but no post
  // has arrived.
  postsWhenOpened = app_->Requests().size();
  ASSERT_TRUE(Pump([&] { return ok.Count() == 1; }));
  // Sent after the first request has ended, so it opens a window of its own and does not join the
  // first.
  client.SendAuctionCheckSold(Action(failed), Fail(failed));
  ASSERT_TRUE(Pump([&] { return failed.Count() == 1; }));
  EXPECT_EQ(postsWhenOpened, 0u);
  EXPECT_EQ(ui_.events, (std::vector<std::string>{"wait(false,false,75.0)", "close wait", "action",
                                                   "wait(false,false,75.0)", "close wait", "popup", "fail"}));
  ASSERT_EQ(ui_.popups.size(), 1u);
  EXPECT_EQ(ui_.popups[0].kind, eWebServerType::AUCTION);
  EXPECT_EQ(ui_.popups[0].status, 404);
}

// Requests the player waits on share one waiting window, open from the
// first send to the last end; the field's background requests and the
// client's error report open none.
TEST_F(ServerFormTest, OneWaitingWindowCoversTheRequestsThePlayerWaitsOnAndNoBackgroundOne) {
  // The slow reply keeps the sign-in waiting while the auction request starts and ends within its
  // time.
  app_->Script("/Maintenance", {AppReply::Slow(1.0)});
  app_->Script("/AuctionMySellList", {AppReply::Ok("")});
  app_->Script("/GuildList", {AppReply::Ok("")});
  app_->Script("/LogClient", {AppReply::Ok("")});
  VORN::NetPacket::NetHttpLoginClient login;
  VORN::NetPacket::NetHttpAuctionClient auction;
  VORN::NetPacket::NetHttpClient web;
  Drive(login);
  Drive(auction);
  Drive(web);
  Outcome signIn, sold, guilds, report;
  ui_.events.clear();
  login.SendMaintenance(Action(signIn), Fail(signIn));
  auction.SendAuctionMySellList(Action(sold), Fail(sold));
  ASSERT_TRUE(Pump([&] { return sold.Count() == 1; }));
  EXPECT_EQ(signIn.Count(), 0u) << "the slow reply is still awaited";
  ASSERT_TRUE(Pump([&] { return signIn.Count() == 1; }));
  // The auction's end lowers the number of waits from two to one, so its action runs with the
  // window still open. The sign-in's end brings it to zero, which closes the window before the
  // second action.
  EXPECT_EQ(ui_.events, (std::vector<std::string>{"wait(false,false,75.0)", "action", "close wait", "action"}));
  ui_.events.clear();
  web.SendGuildList(0, 20, Action(guilds), Fail(guilds));
  login.SendLogClientOnce("KIND", std::string("text"), std::nullopt);
  // The report has no callback, so its arrival at the app is awaited instead.
  ASSERT_TRUE(Pump([&] { return guilds.Count() == 1 && app_->Requests("/LogClient").size() == 1; }));
  nettest::PumpFor(std::chrono::milliseconds(200), kFrame);
  // The one event is the guild list's action; neither request opened or closed a window.
  EXPECT_EQ(ui_.events, std::vector<std::string>{"action"});
  EXPECT_EQ(VORN::NetPacket::HttpClient::PlayerWaits(), 0);
}

TEST_F(ServerFormTest, TheWebPopupOpensForEveryRequestButThePushSubscriptionWhichSeesItsOwnFailure) {
  app_->Script("/FcmSubscribe", {AppReply::Status(503)});
  app_->Script("/GuildList", {AppReply::Status(404)});
  VORN::NetPacket::NetHttpClient client;
  Drive(client);
  Outcome o, guild;
  // The 503 is tried three times as usual, but then goes to onAction with its status and no
  // record, so the caller has to look at ErrorCode itself.
  client.SendFcmSubscribe("fcm", 3, VORN::eNetFcmTopicType{}, Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  EXPECT_EQ(app_->Requests().size(), 3u);
  ASSERT_EQ(o.actions.size(), 1u);
  EXPECT_EQ(o.actions[0].ErrorCode, 503);
  EXPECT_TRUE(o.actions[0].Protocol.IsNull());
  EXPECT_TRUE(ui_.popups.empty());
  // An ordinary request on the same client, to show that the missing popup belongs to the
  // subscription and not to the web client.
  client.SendGuildList(0, 20, Action(guild), Fail(guild));
  ASSERT_TRUE(Pump([&] { return guild.Count() == 1; }));
  EXPECT_EQ(guild.failures.size(), 1u);
  ASSERT_EQ(ui_.popups.size(), 1u);
  EXPECT_EQ(ui_.popups[0].kind, eWebServerType::WEB);
}

}  // namespace
