/*
 * Runs WebRequest against local TLS servers and checks results, headers, trust and time limits. A
 * test sends a request with a completion, and the completion runs from WebRequestSystem's Poll,
 * which PumpUntil or a loop in the test calls over and over; without polling a test would wait in
 * vain. Most servers carry a certificate issued by the suite's own authority, which is added to
 * the trusted ones before the first test. WebRequestSystem is one shared instance, so extra trust
 * and a replaced clock outlast the request they were set for and have to be taken back.
 */
#include "engine/web/WebRequest.h"

#include <gtest/gtest.h>
#include <openssl/conf.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/platform/Reachability.h"
#include "tests/fixtures/peers/OpenSslServer.h"
#include "tests/fixtures/peers/TlsHttpServer.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using engine::WebRequestSystem;
using vorn::test::HttpRequest;
using vorn::test::HttpResponse;
using vorn::test::KeyAndCert;
using vorn::test::TlsHttpServer;

// Steps the main-thread poll the way the frame loop does, until `done` holds.
template <class Pred>
bool PumpUntil(Pred done, double seconds = 10) {
  // Polls before each check of `done` and returns false once the time is up. With a predicate that
  // is always false it simply keeps polling for that long, which tests use to give an unwanted
  // completion the chance to show.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    WebRequestSystem::Instance().Poll();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class WebRequestTest : public ::testing::Test {
 protected:
  // The certificate goes through a file because trust is added by path; the key stays in ca_, from
  // which the tests issue their server certificates.
  static void SetUpTestSuite() {
    ca_ = new KeyAndCert(vorn::test::MakeCertificateAuthority("vorn test root"));
    WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("ca.pem", ca_->certPem));
  }
  static void TearDownTestSuite() {
    // Ends what is still in flight before the trust and the authority go away. The shared instance
    // outlives this suite, and later tests would otherwise find both requests and trust left in
    // it.
    WebRequestSystem::Instance().AbortAll();
    WebRequestSystem::Instance().ClearExtraTrust();
    delete ca_;
    ca_ = nullptr;
  }

  // Sends and pumps until the completion ran; returns how often it ran.
  static int Run(const std::shared_ptr<WebRequest>& request) {
    // Stays 0 if PumpUntil's default 10 s pass without a completion, so callers assert 1 before
    // they read the result.
    int calls = 0;
    request->SendWebRequest([&](WebRequest&) { ++calls; });
    EXPECT_TRUE(PumpUntil([&] { return calls > 0; })) << request->url();
    return calls;
  }

  static KeyAndCert* ca_;
};
KeyAndCert* WebRequestTest::ca_ = nullptr;

TEST_F(WebRequestTest, GetCompletesOnThePollWithBodyAndStatus) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest& r) {
    HttpResponse res;
    res.body = "verify:" + r.path;
    res.headers = {{"X-Build", "7"}};
    return res;
  });
  auto request = WebRequest::Get(server.Url("/android/verify.json?t=1"));
  int calls = 0;
  request->SendWebRequest([&](WebRequest& r) {
    ++calls;
    // The completion is handed the request object itself, so what it reads there is what the
    // sender sees.
    EXPECT_EQ(&r, request.get());
  });
  EXPECT_EQ(calls, 0) << "completion must wait for the main-thread poll";
  ASSERT_TRUE(PumpUntil([&] { return calls > 0; }));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "verify:/android/verify.json?t=1");
  EXPECT_EQ(request->GetResponseHeader("x-build"), "7");
  EXPECT_EQ(WebRequestSystem::Instance().ActiveCount(), 0u);
  // Polls on for 50 ms after the first run, so that a second one would be counted.
  PumpUntil([] { return false; }, 0.05);
  EXPECT_EQ(calls, 1) << "a completion runs once";
}

TEST_F(WebRequestTest, PostSendsBytesWithHeadersAndNoContinueHandshake) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest& r) {
    HttpResponse res;
    res.body = r.body;
    return res;
  });
  std::vector<uint8_t> body(100000);
  // 7 is odd, so i * 7 cut to a byte runs through all 256 values (i = 37 gives 259, stored as 3).
  // The body thus holds NUL, CR and LF bytes, and handling it as text would shorten or alter it.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i * 7);
  body[3] = 0;
  auto request = WebRequest::Post(server.Url("/Login"), body);
  request->SetRequestHeader("X-Session", "old");
  // The explicit length carries the text past the NUL into the string. Built from the bare
  // literal, the string would end at "t1" and the check below would prove nothing.
  request->SetRequestHeader("X-Trace", std::string("t1\0Injected: 1", 15));
  request->SetRequestHeader("x-session", "abc");  // replaces, in any letter case
  request->SetTimeout(60);
  ASSERT_EQ(Run(request), 1);
  EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
  EXPECT_EQ(request->data(), body);
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/Login");
  // The test sets no content type, so this is the one that Post supplies.
  EXPECT_EQ(seen[0].Header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(seen[0].Header("X-Session"), "abc");
  EXPECT_EQ(seen[0].Header("X-Trace"), "t1") << "a value ends at a NUL, and adds no header";
  EXPECT_FALSE(seen[0].HasHeader("Injected"));
  // With "Expect: 100-continue" a client waits for an interim reply before it sends the body, a
  // pause that this request must not make.
  EXPECT_FALSE(seen[0].HasHeader("Expect"));
}

TEST_F(WebRequestTest, UntrustedCertificatesAreRefused) {
  auto otherCa = vorn::test::MakeCertificateAuthority("somebody else");
  vorn::test::LeafOptions wrongHost;
  wrongHost.dnsNames = {"other.invalid"};
  // With the addresses cleared too, other.invalid is all that the certificate vouches for.
  wrongHost.ipAddresses = {};
  vorn::test::LeafOptions expired;
  // Seconds relative to the present: valid from two hours ago until one hour ago.
  expired.notBeforeSeconds = -7200;
  expired.notAfterSeconds = -3600;
  // Each case spoils one property and leaves the others good, so a refusal points to the check
  // named by the case.
  struct Case {
    const char* name;
    KeyAndCert cert;
  } cases[] = {
      {"unknown CA", vorn::test::MakeServerCertificate(otherCa)},
      {"wrong host name", vorn::test::MakeServerCertificate(*ca_, wrongHost)},
      {"expired", vorn::test::MakeServerCertificate(*ca_, expired)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TlsHttpServer server(c.cert, [](const HttpRequest&) { return HttpResponse{}; });
    auto request = WebRequest::Get(server.Url("/x"));
    ASSERT_EQ(Run(request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(request->error().empty());
    EXPECT_TRUE(server.Requests().empty()) << "no request may pass an untrusted handshake";
  }
}

TEST_F(WebRequestTest, AnExtraCaFileIsReadWhenItIsAdded) {
  // The same path written anew (a new test run, a rotated CA) must trust
  // the new CA, not the one read before.
  const auto oldCa = vorn::test::MakeCertificateAuthority("rotated root");
  const auto newCa = vorn::test::MakeCertificateAuthority("rotated root");  // same name, new key
  const auto path = vorn::test::WriteTempFile("rotated-ca.pem", oldCa.certPem);
  // Has to come before the file is rewritten, so that the old contents have been read once under
  // this path.
  WebRequestSystem::Instance().AddTrustedCaFile(path);
  // Relies on the same name giving the same path. As both authorities share a name, only the key
  // tells them apart, and a kept copy of the old one would fail the signature check.
  vorn::test::WriteTempFile("rotated-ca.pem", newCa.certPem);
  WebRequestSystem::Instance().AddTrustedCaFile(path);
  TlsHttpServer server(vorn::test::MakeServerCertificate(newCa), [](const HttpRequest&) { return HttpResponse{}; });
  auto request = WebRequest::Get(server.Url("/x"));
  ASSERT_EQ(Run(request), 1);
  EXPECT_EQ(request->result(), WebRequestResult::Success) << request->error();
}

// A whole reply with an error status is kept apart from a failed connection: code and body stay
// readable, and the error text has to contain the status number.
TEST_F(WebRequestTest, HttpErrorsAreProtocolErrorsWithTheirBody) {
  for (int status : {404, 503}) {
    TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [status](const HttpRequest&) {
      HttpResponse res;
      res.status = status;
      res.reason = status == 404 ? "Not Found" : "Service Unavailable";
      res.body = "down";
      return res;
    });
    auto request = WebRequest::Get(server.Url("/x"));
    ASSERT_EQ(Run(request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), status);
    EXPECT_NE(request->error().find(std::to_string(status)), std::string::npos) << request->error();
    EXPECT_EQ(request->text(), "down");
  }
}

TEST_F(WebRequestTest, DroppedConnectionAndTimeoutAreConnectionErrors) {
  {
    TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_),
                         [](const HttpRequest&) { return HttpResponse::Drop(); });
    auto request = WebRequest::Get(server.Url("/drop"));
    ASSERT_EQ(Run(request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    // No status arrived, so the code stays 0; this tells a lost connection from an HTTP error.
    EXPECT_EQ(request->responseCode(), 0);
  }
  {
    TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_),
                         [](const HttpRequest&) { return HttpResponse::Silent(); });
    auto request = WebRequest::Get(server.Url("/silent"));
    // The server never answers, so this limit is what ends the request. The 5 s bound below leaves
    // room for a slow machine.
    request->SetTimeout(1);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Run(request), 1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Request timeout");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// On a test clock: a server that says nothing has the whole time-out, the
// low-speed limit not being counted before the reply begins; one that stalls
// once begun is cut by it.
TEST_F(WebRequestTest, ASilentServerHasTheWholeTimeOutAndAStalledOneIsCutByTheLowSpeedLimit) {
  EXPECT_EQ(WebRequest::Get("https://127.0.0.1/")->timeout(), WebRequest::kDefaultTimeoutSeconds);
  double clock = 0;
  WebRequestSystem::Instance().SetClock([&clock] { return clock; });
  // Takes the test clock out on every way out of the test, a failed ASSERT included. Declared
  // after `clock`, it is destroyed first, so the system does not keep a function that refers to a
  // dead variable.
  struct ClockBack {
    ~ClockBack() { WebRequestSystem::Instance().SetClock({}); }
  } back;
  // Declared before the server so that it outlives the handlers that read it; atomic because they
  // may do so while the test writes it.
  std::atomic<bool> release{false};
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [&release](const HttpRequest& r) {
    if (r.path == "/silent") return HttpResponse::Silent();
    // The headers go out, then the body waits.
    return HttpResponse::Stream(64, [&release](uint64_t, char* out, size_t n) {
      // Waits at most 500 * 10 ms = 5 s of real time, so a test that stops early does not leave
      // the handler waiting for good.
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::memset(out, 'x', n);
    });
  });
  int silentDone = 0, stalledDone = 0;
  auto silent = WebRequest::Get(server.Url("/silent"));
  auto stalled = WebRequest::Get(server.Url("/stalled"));
  silent->SendWebRequest([&](WebRequest&) { ++silentDone; });
  stalled->SendWebRequest([&](WebRequest&) { ++stalledDone; });
  // Real time for the exchange to begin, none on the test clock.
  ASSERT_TRUE(PumpUntil([&] { return !stalled->GetResponseHeader("Content-Length").empty(); }));
  // At 1 and 29 s both requests must still be open. At 35 s the stalled one is over its 30 s
  // without body bytes, while the silent one, whose reply has not begun, is held only to the whole
  // time-out.
  for (double at : {1.0, 29.0, 35.0}) {
    clock = at;
    PumpUntil([] { return false; }, 0.02);
    EXPECT_EQ(silentDone, 0) << "the silent one at " << at << " s";
    if (at < 30) { EXPECT_EQ(stalledDone, 0) << "the stalled one at " << at << " s"; }
  }
  EXPECT_EQ(stalledDone, 1) << "30 s below 1 byte a second once begun";
  EXPECT_EQ(stalled->error(), "Request timeout");
  // The status had arrived before the stall, so it is kept although the request failed; the silent
  // request ends with 0.
  EXPECT_EQ(stalled->responseCode(), 200);
  // Just short of the default time-out; the next step, to 60, reaches it.
  clock = 59.9;
  PumpUntil([] { return false; }, 0.02);
  EXPECT_EQ(silentDone, 0);
  clock = 60;
  ASSERT_TRUE(PumpUntil([&] { return silentDone > 0; }, 1));
  EXPECT_EQ(silent->result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(silent->error(), "Request timeout");
  EXPECT_EQ(silent->responseCode(), 0);
  // Lets the waiting handler finish before the server is destroyed at the end of the scope,
  // instead of sitting out its 5 s.
  release = true;
}

// On the steady clock: a reply that begins late and then drips above the
// limit keeps its try; a caller's shorter time-out ends a silent one.
TEST_F(WebRequestTest, ALateReplyThatDripsKeepsItsTryAndACallersTimeOutEndsASilentOne) {
  TlsHttpServer::Limits drip;
  // The 48 bytes leave in three pieces of 16, one per 100 ms or so, far above the limit of 1 byte
  // a second.
  drip.slowPause = std::chrono::milliseconds(100);
  drip.slowPiece = 16;
  TlsHttpServer server(
      vorn::test::MakeServerCertificate(*ca_),
      [](const HttpRequest& r) {
        if (r.path == "/silent") return HttpResponse::Silent();
        HttpResponse res;
        res.body = std::string(48, 'd');
        res.fault = vorn::test::HttpFault::Slow;
        // Longer than the 1 s low-speed time set below: if the silence before the reply counted,
        // this request would be cut.
        res.hold = [](const std::function<bool()>&) { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); };
        return res;
      },
      drip);
  auto late = WebRequest::Get(server.Url("/late"));
  late->SetLowSpeedLimit(1, 1);
  late->SetTimeout(20);
  ASSERT_EQ(Run(late), 1);
  EXPECT_EQ(late->result(), WebRequestResult::Success) << late->error();
  EXPECT_EQ(late->text(), std::string(48, 'd'));

  auto silent = WebRequest::Get(server.Url("/silent"));
  // A fraction of a second must be kept. Rounded down to 0, the request would break the lower
  // bound below, rounded far up the upper one.
  silent->SetTimeout(0.5);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Run(silent), 1);
  EXPECT_EQ(silent->error(), "Request timeout");
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));

  auto request = WebRequest::Get("https://127.0.0.1/");
  // NaN is listed by itself because every ordering comparison with it is false, so a plain
  // "seconds <= 0" would let it pass.
  for (double bad : {0.0, -1.0, std::nan("")}) EXPECT_THROW(request->SetTimeout(bad), std::invalid_argument);
  EXPECT_THROW(request->SetLowSpeedLimit(0, 10), std::invalid_argument);
  EXPECT_THROW(request->SetLowSpeedLimit(1, 0), std::invalid_argument);
}

// Makes this process's OpenSSL as permissive as a system configuration can
// (TLS 1.0, any cipher) for the life of the object.
class PermissiveOpenSslConfig {
 public:
  // The sections chain from openssl_conf to system_default, whose settings OpenSSL applies to each
  // SSL context as it is created. The object therefore has to exist before the request under test
  // sets up its connection.
  PermissiveOpenSslConfig() {
    const auto path = vorn::test::WriteTempFile("permissive-openssl.cnf",
                                                "openssl_conf = init\n[init]\nssl_conf = ssl\n"
                                                "[ssl]\nsystem_default = sys\n"
                                                "[sys]\nMinProtocol = TLSv1\nCipherString = DEFAULT@SECLEVEL=0\n");
    // 1 is OpenSSL's success value. The test asserts it, since without the loose settings a
    // refusal would say nothing about the client's own floor.
    loaded_ = CONF_modules_load_file(path.c_str(), nullptr, 0) == 1;
  }
  // A null name makes OpenSSL load its default configuration file; the flag keeps a machine
  // without one from counting as a failure.
  ~PermissiveOpenSslConfig() { CONF_modules_load_file(nullptr, nullptr, CONF_MFLAGS_IGNORE_MISSING_FILE); }
  bool loaded() const { return loaded_; }

 private:
  bool loaded_ = false;
};

TEST_F(WebRequestTest, TlsOlderThanOnePointTwoIsRefusedWhateverTheSystemAllows) {
  PermissiveOpenSslConfig permissive;
  ASSERT_TRUE(permissive.loaded());
  struct Case {
    const char* version;
    WebRequestResult result;
  } cases[] = {
      {"-tls1", WebRequestResult::ConnectionError},
      {"-tls1_1", WebRequestResult::ConnectionError},
      {"-tls1_2", WebRequestResult::Success},  // the same server set-up, at the floor
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    // The server needs the lowered security level as well, or it could turn down the old versions
    // itself and hide what the client does.
    vorn::test::OpenSslServer server(vorn::test::MakeServerCertificate(*ca_),
                                     {c.version, "-cipher", "DEFAULT@SECLEVEL=0"});
    auto request = WebRequest::Get(server.Url("/"));
    ASSERT_EQ(Run(request), 1);
    EXPECT_EQ(request->result(), c.result) << request->error();
  }
}

TEST_F(WebRequestTest, RedirectsAreNotFollowed) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) {
    HttpResponse res;
    res.status = 302;
    res.reason = "Found";
    // Nothing listens there, so following the redirect would end in a connection error instead of
    // the 302 checked below.
    res.headers = {{"Location", "https://127.0.0.1:1/elsewhere"}};
    return res;
  });
  auto request = WebRequest::Get(server.Url("/moved"));
  ASSERT_EQ(Run(request), 1);
  // A redirect counts as Success, so callers that care have to look at responseCode as well.
  EXPECT_EQ(request->result(), WebRequestResult::Success);
  EXPECT_EQ(request->responseCode(), 302);
  EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(WebRequestTest, OversizedBodyIsADataProcessingError) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_), [](const HttpRequest&) {
    HttpResponse res;
    res.body.assign(200000, 'x');
    return res;
  });
  auto request = WebRequest::Get(server.Url("/big"));
  // 200000 bytes against a limit of 1000: the request fails with a result of its own, distinct
  // from connection and HTTP errors.
  request->SetMaxResponseBytes(1000);
  ASSERT_EQ(Run(request), 1);
  EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
}

TEST_F(WebRequestTest, DisposeAbortsWithoutCompletion) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_),
                       [](const HttpRequest&) { return HttpResponse::Silent(); });
  auto request = WebRequest::Get(server.Url("/silent"));
  bool called = false;
  request->SendWebRequest([&](WebRequest&) { called = true; });
  // Gives the request time to get under way, so that Dispose meets a transfer in progress.
  PumpUntil([] { return false; }, 0.1);
  request->Dispose();
  EXPECT_EQ(WebRequestSystem::Instance().ActiveCount(), 0u);
  PumpUntil([] { return false; }, 0.1);
  EXPECT_FALSE(called);
  // Dispose is final: the object cannot be sent again.
  EXPECT_THROW(request->SendWebRequest(), std::logic_error);
}

TEST_F(WebRequestTest, AThrowingCompletionDoesNotStarveTheOthers) {
  TlsHttpServer server(vorn::test::MakeServerCertificate(*ca_),
                       [](const HttpRequest&) { return HttpResponse{}; });
  auto refused = WebRequest::Get("https://127.0.0.1:1/closed-port");
  auto a = WebRequest::Get(server.Url("/a"));
  int ran = 0;
  bool threw = false;
  // Counts itself before it throws, so the loop below sees two runs whichever request finishes
  // first.
  refused->SendWebRequest([&](WebRequest&) { ++ran; throw std::runtime_error("boom"); });
  a->SendWebRequest([&](WebRequest&) { ++ran; });
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (ran < 2 && std::chrono::steady_clock::now() < end) {
    // The exception leaves through Poll, so this loop catches it and polls on; PumpUntil would let
    // it end the test.
    try {
      WebRequestSystem::Instance().Poll();
    } catch (const std::runtime_error& e) {
      threw = std::string(e.what()) == "boom";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(threw) << "the failure reaches the frame loop's boundary";
  EXPECT_EQ(refused->result(), WebRequestResult::ConnectionError);
}

TEST(WebRequestHeaders, LineBreaksInHeadersAreRejected) {
  auto request = WebRequest::Get("https://127.0.0.1/");
  // CR LF would begin a header line of its own, a colon would move the end of the name, and a NUL
  // would cut the name short. These throw, whereas a NUL in a value merely ends the value.
  EXPECT_THROW(request->SetRequestHeader("X", "a\r\nInjected: 1"), std::invalid_argument);
  EXPECT_THROW(request->SetRequestHeader("X:Y", "a"), std::invalid_argument);
  EXPECT_THROW(request->SetRequestHeader(std::string("X\0Y", 3), "a"), std::invalid_argument);
}

TEST(WebRequestProtocols, OnlyHttpAndHttpsAreSpoken) {
  // A file that Unix systems have, so the empty data below means that it was not read. The refusal
  // arrives through the completion, like a failed connection, and not as an exception from Get.
  auto request = WebRequest::Get("file:///etc/passwd");
  bool done = false;
  request->SendWebRequest([&](WebRequest&) { done = true; });
  ASSERT_TRUE(PumpUntil([&] { return done; }));
  EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
  EXPECT_TRUE(request->data().empty());
}

TEST(Reachability, OverrideIsHonoured) {
  engine::SetInternetReachabilityOverride([] { return engine::NetworkReachability::NotReachable; });
  EXPECT_EQ(engine::InternetReachability(), engine::NetworkReachability::NotReachable);
  // The override applies beyond this test, so null removes it before others ask for the real
  // state.
  engine::SetInternetReachabilityOverride(nullptr);
}

}  // namespace
