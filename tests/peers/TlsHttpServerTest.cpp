#include "tests/fixtures/peers/TlsHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/web/WebRequest.h"
#include "tests/peers/RawTlsClient.h"

namespace {

using engine::WebRequest;
using engine::WebRequestResult;
using engine::WebRequestSystem;
using vorn::test::HttpFault;
using vorn::test::HttpRequest;
using vorn::test::HttpResponse;
using vorn::test::KeyAndCert;
using vorn::test::RawTlsClient;
using vorn::test::TlsHttpServer;
using namespace std::chrono_literals;

// A reproducible body of any size, so no test holds a copy to compare with.
char PatternByte(uint64_t i) { return static_cast<char>((i * 131 + (i >> 9)) & 0xFF); }
std::string Pattern(uint64_t from, uint64_t to) {
  std::string s;
  for (uint64_t i = from; i < to; ++i) s.push_back(PatternByte(i));
  return s;
}

class TlsHttpServerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ca_ = new KeyAndCert(vorn::test::MakeCertificateAuthority("peers test root"));
    WebRequestSystem::Instance().AddTrustedCaFile(vorn::test::WriteTempFile("peers-ca.pem", ca_->certPem));
  }
  static void TearDownTestSuite() {
    WebRequestSystem::Instance().AbortAll();
    WebRequestSystem::Instance().ClearExtraTrust();
    delete ca_;
  }
  static KeyAndCert Leaf() { return vorn::test::MakeServerCertificate(*ca_); }

  static std::shared_ptr<WebRequest> Run(std::shared_ptr<WebRequest> request) {
    bool done = false;
    request->SendWebRequest([&](WebRequest&) { done = true; });
    auto end = std::chrono::steady_clock::now() + 20s;
    while (!done && std::chrono::steady_clock::now() < end) {
      WebRequestSystem::Instance().Poll();
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(done) << request->url();
    return request;
  }

  static KeyAndCert* ca_;
};
KeyAndCert* TlsHttpServerTest::ca_ = nullptr;

HttpResponse Echo(const HttpRequest& r) {
  HttpResponse res;
  res.body = r.method + " " + r.path + " " + r.body;
  return res;
}

TEST_F(TlsHttpServerTest, KeepsConnectionsAliveAndServesSeveralAtOnce) {
  TlsHttpServer server(Leaf(), Echo);
  // Three clients hold idle connections; the server must not serve them one at a time.
  std::vector<std::unique_ptr<RawTlsClient>> clients;
  for (int i = 0; i < 3; ++i) clients.push_back(std::make_unique<RawTlsClient>(server.port(), ca_->certPem));
  for (int i = 2; i >= 0; --i) {
    ASSERT_TRUE(clients[i]->Send("GET /c" + std::to_string(i) + " HTTP/1.1\r\nHost: x\r\n\r\n"));
    auto reply = clients[i]->Read();
    ASSERT_TRUE(reply) << "client " << i;
    EXPECT_EQ(reply->body, "GET /c" + std::to_string(i) + " ");
    EXPECT_EQ(reply->headers["connection"], "keep-alive");
  }
  // Two pipelined requests on one connection, the second asking to close.
  ASSERT_TRUE(clients[0]->Send("POST /a HTTP/1.1\r\nContent-Length: 3\r\n\r\nxyz"
                               "GET /b HTTP/1.1\r\nConnection: close\r\n\r\n"));
  auto a = clients[0]->Read();
  auto b = clients[0]->Read();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->body, "POST /a xyz");
  EXPECT_EQ(b->body, "GET /b ");
  EXPECT_EQ(b->headers["connection"], "close");
  EXPECT_TRUE(clients[0]->WaitClosed());
  // HTTP/1.0 closes unless asked otherwise.
  ASSERT_TRUE(clients[1]->Send("GET /old HTTP/1.0\r\n\r\n"));
  ASSERT_TRUE(clients[1]->Read());
  EXPECT_TRUE(clients[1]->WaitClosed());
  EXPECT_EQ(server.Connections(), 3);

  // The project's transport reuses one connection for consecutive requests.
  for (int i = 0; i < 3; ++i) {
    auto r = Run(WebRequest::Get(server.Url("/again")));
    EXPECT_EQ(r->result(), WebRequestResult::Success) << r->error();
  }
  EXPECT_EQ(server.Connections(), 4);
}

TEST_F(TlsHttpServerTest, DecodesChunkedBodiesAndAnswersContinue) {
  TlsHttpServer server(Leaf(), Echo);
  RawTlsClient client(server.port(), ca_->certPem);
  ASSERT_TRUE(client.Send("POST /up HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "4\r\nWiki\r\n6;ext=1\r\npedia \r\n0\r\nX-Trailer: 1\r\n\r\n"));
  auto reply = client.Read();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "POST /up Wikipedia ");
  ASSERT_TRUE(client.Send("POST /e HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n"));
  std::this_thread::sleep_for(50ms);
  ASSERT_TRUE(client.Send("ok"));
  reply = client.Read();  // the 100 is skipped by the reader
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->body, "POST /e ok");
}

TEST_F(TlsHttpServerTest, RefusesMalformedAndOversizedRequests) {
  TlsHttpServer::Limits limits;
  limits.maxRequestLine = 256;
  limits.maxHeaderBytes = 1024;
  limits.maxHeaderCount = 8;
  limits.maxBodyBytes = 1000;
  TlsHttpServer server(Leaf(), Echo, limits);
  std::string manyHeaders = "GET / HTTP/1.1\r\n";
  for (int i = 0; i < 9; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    int status;
  } cases[] = {
      {"two words", "GET /\r\n\r\n", 400},
      {"four words", "GET / x HTTP/1.1\r\n\r\n", 400},
      {"target not a path", "GET http://a/ HTTP/1.1\r\n\r\n", 400},
      {"method not a token", "G(T / HTTP/1.1\r\n\r\n", 400},
      {"unknown version", "GET / HTTP/2.0\r\n\r\n", 505},
      {"header without colon", "GET / HTTP/1.1\r\nHost\r\n\r\n", 400},
      {"space before colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", 400},
      {"folded header", "GET / HTTP/1.1\r\nX-A: 1\r\n  more\r\n\r\n", 400},
      {"length not a number", "POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n", 400},
      {"negative length", "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n", 400},
      {"length overflowing", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
      {"conflicting lengths", "POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n", 400},
      {"body too large", "POST / HTTP/1.1\r\nContent-Length: 1001\r\n\r\n", 413},
      {"chunks too large", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3e9\r\n", 413},
      {"bad chunk size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 400},
      {"chunked with a length", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\nContent-Length: 1\r\n\r\n", 400},
      {"unknown coding", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
      {"request line too long", "GET /" + std::string(300, 'a') + " HTTP/1.1\r\n\r\n", 414},
      {"line too long unterminated", "GET /" + std::string(300, 'a'), 414},
      {"headers too large", "GET / HTTP/1.1\r\nX: " + std::string(1100, 'b'), 431},
      {"too many headers", manyHeaders + "\r\n", 431},
  };
  int rejected = 0;
  for (const auto& c : cases) {
    RawTlsClient client(server.port(), ca_->certPem);
    ASSERT_TRUE(client.Send(c.bytes)) << c.name;
    auto reply = client.Read();
    ASSERT_TRUE(reply) << c.name;
    EXPECT_EQ(reply->status, c.status) << c.name;
    EXPECT_EQ(reply->headers["connection"], "close") << c.name;
    EXPECT_TRUE(client.WaitClosed()) << c.name;
    EXPECT_EQ(server.Rejected(), ++rejected) << c.name;
  }
  EXPECT_TRUE(server.Requests().empty()) << "no refused request reaches the handler";
}

TEST_F(TlsHttpServerTest, StreamsBodiesAndResumesAnOpenRange) {
  constexpr uint64_t kSize = 3 * 1024 * 1024 + 17;
  TlsHttpServer server(Leaf(), [](const HttpRequest&) {
    return HttpResponse::Stream(kSize, [](uint64_t offset, char* out, size_t n) {
      for (size_t i = 0; i < n; ++i) out[i] = PatternByte(offset + i);
    });
  });
  auto whole = Run(WebRequest::Get(server.Url("/b.bundle")));
  ASSERT_EQ(whole->responseCode(), 200);
  EXPECT_EQ(whole->data().size(), kSize);
  EXPECT_EQ(whole->GetResponseHeader("Accept-Ranges"), "bytes");

  struct Case {
    std::string range;
    long status;
    uint64_t from;  // where the answered bytes start
    std::string contentRange;
  } cases[] = {
      {"bytes=1000000-", 206, 1000000, "bytes 1000000-3145744/3145745"},
      {"bytes=3145744-", 206, 3145744, "bytes 3145744-3145744/3145745"},
      {"bytes=3145745-", 416, kSize, "bytes */3145745"},
      {"bytes=0-10", 200, 0, ""},  // closed ranges are not served: the whole entity
      {"items=5-", 200, 0, ""},
  };
  for (const auto& c : cases) {
    auto request = WebRequest::Get(server.Url("/b.bundle"));
    request->SetRequestHeader("Range", c.range);
    Run(request);
    EXPECT_EQ(request->responseCode(), c.status) << c.range;
    EXPECT_EQ(request->GetResponseHeader("Content-Range"), c.contentRange) << c.range;
    ASSERT_EQ(request->data().size(), kSize - c.from) << c.range;
    EXPECT_TRUE(std::equal(whole->data().begin() + static_cast<long>(c.from), whole->data().end(),
                           request->data().begin()))
        << c.range << ": resumed bytes differ";
  }
}

TEST_F(TlsHttpServerTest, PathSwitchesBreakTheExchangeTheWayTheyName) {
  const std::string body = Pattern(0, 5000);
  TlsHttpServer::Limits limits;
  limits.slowPause = 20ms;
  limits.slowPiece = 1000;
  TlsHttpServer server(Leaf(), [&](const HttpRequest&) {
    HttpResponse r;
    r.body = body;
    return r;
  }, limits);
  struct Case {
    HttpFault fault;
    WebRequestResult result;
    long status;
    const char* check;  // "same", "other" (same length, other bytes), "short", "-"
  } cases[] = {
      {HttpFault::NotFound, WebRequestResult::ProtocolError, 404, "-"},
      {HttpFault::ServerError, WebRequestResult::ProtocolError, 500, "-"},
      {HttpFault::BadGateway, WebRequestResult::ProtocolError, 502, "-"},
      {HttpFault::Unavailable, WebRequestResult::ProtocolError, 503, "-"},
      {HttpFault::Truncated, WebRequestResult::ConnectionError, 200, "short"},
      {HttpFault::Corrupted, WebRequestResult::Success, 200, "other"},
      {HttpFault::Slow, WebRequestResult::Success, 200, "same"},
      {HttpFault::Reset, WebRequestResult::ConnectionError, 0, "-"},
      {HttpFault::Silent, WebRequestResult::ConnectionError, 0, "-"},
  };
  for (const auto& c : cases) {
    // Lasting for the case: the transport retries a reused connection that dies silently.
    server.SetFault("/p", c.fault);
    auto request = WebRequest::Get(server.Url("/p?t=1"));
    // Only the silent server needs the short time-out to end; the others
    // get room for a slow handshake on a loaded machine.
    request->SetTimeout(c.fault == HttpFault::Silent ? 1 : 10);
    auto started = std::chrono::steady_clock::now();
    Run(request);
    std::string name = "fault " + std::to_string(static_cast<int>(c.fault));
    EXPECT_EQ(request->result(), c.result) << name << ": " << request->error();
    EXPECT_EQ(request->responseCode(), c.status) << name;
    std::string got = request->text();
    if (std::string(c.check) == "same") {
      EXPECT_EQ(got, body) << name;
    }
    if (std::string(c.check) == "other") {
      EXPECT_EQ(got.size(), body.size()) << name;
      EXPECT_NE(got, body) << name;
    }
    if (std::string(c.check) == "short") {
      EXPECT_LT(got.size(), body.size()) << name;
    }
    if (c.fault == HttpFault::Slow) {
      EXPECT_GE(std::chrono::steady_clock::now() - started, 100ms);
    }
    server.ClearFaults();
    auto after = Run(WebRequest::Get(server.Url("/p")));
    EXPECT_EQ(after->result(), WebRequestResult::Success) << name << " then: " << after->error();
    EXPECT_EQ(after->text(), body) << name;
  }

  // A counted switch ends by itself; a lasting one holds until cleared, for its path only.
  server.SetFault("/twice", HttpFault::NotFound, 2);
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/twice")))->responseCode(), 404);
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/twice")))->responseCode(), 404);
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/twice")))->responseCode(), 200);
  server.SetFault("/down", HttpFault::Unavailable);
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/down")))->responseCode(), 503);
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/down?x")))->responseCode(), 503);
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/up")))->responseCode(), 200);
  server.ClearFaults();
  EXPECT_EQ(Run(WebRequest::Get(server.Url("/down")))->responseCode(), 200);
}

TEST_F(TlsHttpServerTest, TruncatedAndCorruptedBodiesCanBeResumedOrDetected) {
  const std::string body = Pattern(0, 100000);
  TlsHttpServer server(Leaf(), [&](const HttpRequest&) {
    HttpResponse r;
    r.body = body;
    return r;
  });
  server.SetFault("/f", HttpFault::Truncated, 1);
  auto first = Run(WebRequest::Get(server.Url("/f")));
  ASSERT_LT(first->data().size(), body.size());
  auto rest = WebRequest::Get(server.Url("/f"));
  rest->SetRequestHeader("Range", "bytes=" + std::to_string(first->data().size()) + "-");
  Run(rest);
  EXPECT_EQ(rest->responseCode(), 206);
  EXPECT_EQ(first->text() + rest->text(), body);

  // The flipped byte sits at a fixed place of the entity, so a resumed range carries it too.
  server.SetFault("/f", HttpFault::Corrupted, 1);
  auto tail = WebRequest::Get(server.Url("/f"));
  tail->SetRequestHeader("Range", "bytes=40000-");
  Run(tail);
  EXPECT_EQ(tail->responseCode(), 206);
  ASSERT_EQ(tail->data().size(), body.size() - 40000);
  EXPECT_NE(tail->text(), body.substr(40000));
}

}  // namespace
