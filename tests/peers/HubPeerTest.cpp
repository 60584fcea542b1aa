// The loopback hub refuses what a real hub refuses, so a client fault shows
// in the hub client's tests: driven here byte by byte by a bare client.
#include "tests/fixtures/peers/HubPeer.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <chrono>
#include <memory>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using vorn::test::HubPeer;

// One kept-alive TLS connection to the hub, every read bounded by the
// socket's receive time-out.
class BareHubClient {
 public:
  // Connects and finishes the TLS handshake before returning. These calls take no error_code, so a
  // failure throws out of the constructor.
  BareHubClient(uint16_t port, const std::string& caPem) : port_(port) {
    ctx_.add_certificate_authority(asio::buffer(caPem));
    ctx_.set_verify_mode(asio::ssl::verify_peer);
    // The authority and the verify mode are set first because a TLS stream takes its settings from
    // the context when it is created.
    ws_ = std::make_unique<websocket::stream<asio::ssl::stream<asio::ip::tcp::socket>>>(ioc_, ctx_);
    auto& sock = beast::get_lowest_layer(*ws_);
    sock.connect({asio::ip::make_address("127.0.0.1"), port});
    timeval tv{5, 0};
    ::setsockopt(sock.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(sock.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    ws_->next_layer().handshake(asio::ssl::stream_base::client);
  }

  // The status (0 when the connection is gone), and the token of a
  // negotiate's answer.
  std::pair<int, std::string> Http(http::verb verb, const std::string& target) {
    // 11 stands for HTTP/1.1, where a connection stays open by default. The request goes straight
    // to the TLS layer under the WebSocket stream, so a later Upgrade can use the same connection.
    http::request<http::empty_body> req{verb, target, 11};
    req.set(http::field::host, "localhost:" + std::to_string(port_));
    req.set(http::field::content_length, "0");
    boost::system::error_code ec;
    http::write(ws_->next_layer(), req, ec);
    http::response<http::string_body> res;
    // buffer_ is a member because a read may take in bytes beyond this response, and those belong
    // to the next one on the connection.
    if (!ec) http::read(ws_->next_layer(), buffer_, res, ec);
    if (ec) return {0, {}};
    // A body that is not a JSON object, as an error answer may have, gives an empty token instead
    // of an exception.
    auto doc = nlohmann::json::parse(res.body(), nullptr, false);
    std::string token = doc.is_object() ? doc.value("connectionToken", std::string()) : std::string();
    return {res.result_int(), token};
  }
  std::string Negotiate() { return Http(http::verb::post, "/ChatHub/negotiate?negotiateVersion=1").second; }

  // The upgrade's status: 101 when the hub took it.
  int Upgrade(const std::string& token) {
    websocket::response_type res;
    boost::system::error_code ec;
    // On a refusal handshake sets ec but still fills res with the hub's answer, so the status is
    // read from res and ec is not looked at.
    ws_->handshake(res, "localhost:" + std::to_string(port_), "/ChatHub?id=" + token, ec);
    return res.result_int();
  }

  void Write(const std::string& record) {
    ws_->text(true);
    ws_->write(asio::buffer(record));
  }
  // The next message, or empty once the hub has closed the connection.
  std::string Read() {
    beast::flat_buffer buffer;
    boost::system::error_code ec;
    ws_->read(buffer, ec);
    // Any read error gives the empty string, so an empty message and a closed connection look the
    // same to the caller.
    return ec ? std::string() : beast::buffers_to_string(buffer.data());
  }

 private:
  uint16_t port_;
  asio::io_context ioc_;
  asio::ssl::context ctx_{asio::ssl::context::tls_client};
  // Declared after ioc_ and ctx_, which it uses, so that it is destroyed before them.
  std::unique_ptr<websocket::stream<asio::ssl::stream<asio::ip::tcp::socket>>> ws_;
  beast::flat_buffer buffer_;
};

class HubPeerTest : public ::testing::Test {
 protected:
  // Must stay above peer_, whose certificate is signed with it during construction. Each test gets
  // its own hub, so its refusals start empty.
  vorn::test::KeyAndCert ca_ = vorn::test::MakeCertificateAuthority("hub peer test CA");
  HubPeer peer_{vorn::test::MakeServerCertificate(ca_)};
};

TEST_F(HubPeerTest, NegotiatesOnAKeptAliveConnectionAndTakesEachTokenOnce) {
  BareHubClient c(peer_.port(), ca_.certPem);
  const std::string first = c.Negotiate();
  const std::string second = c.Negotiate();  // the same connection, still open
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  // A wrong path is refused without ending the connection: the upgrade on the next line still gets
  // its answer there.
  EXPECT_EQ(c.Http(http::verb::get, "/elsewhere").first, 404);
  EXPECT_EQ(c.Upgrade("tok999"), 404);
  EXPECT_EQ(c.Negotiate().empty(), true) << "a refused upgrade ends the connection";

  // Each upgrade from here on has its own connection, since an upgraded one no longer speaks plain
  // HTTP.
  BareHubClient used(peer_.port(), ca_.certPem);
  EXPECT_EQ(used.Upgrade(first), 101);
  BareHubClient again(peer_.port(), ca_.certPem);
  EXPECT_EQ(again.Upgrade(first), 404) << "a token is used once";
  BareHubClient fresh(peer_.port(), ca_.certPem);
  // The connection that negotiated this token has ended, yet the token still works: it is not tied
  // to that connection.
  EXPECT_EQ(fresh.Upgrade(second), 101);
  // Refusals are kept in the order they happened, and the accepted upgrades add nothing.
  EXPECT_EQ(peer_.Refusals(), (std::vector<std::string>{"no hub at GET /elsewhere",
                                                        "unknown or used connection token \"tok999\"",
                                                        "unknown or used connection token \"" + first + "\""}));
}

TEST_F(HubPeerTest, RefusesAnyFirstRecordButTheJsonHandshakeThenCloses) {
  struct Case {
    const char* name;
    std::string record;
    const char* refusal;  // empty: accepted
  };
  // Each record ends with the 0x1e separator. The refusal text is expected twice, in the answer to
  // the client and in the hub's own list.
  const Case cases[] = {
      {"json version 1", "{\"protocol\":\"json\",\"version\":1}\x1e", ""},
      {"another protocol", "{\"protocol\":\"messagepack\",\"version\":1}\x1e", "handshake protocol is not json"},
      {"another version", "{\"protocol\":\"json\",\"version\":7}\x1e", "handshake version is not 1"},
      {"an invocation first", "{\"type\":1,\"target\":\"ChatWorld\",\"arguments\":[\"hi\"]}\x1e",
       "a message before the handshake"},
      {"not JSON", "hello\x1e", "handshake is not a JSON object"},
  };
  size_t refused = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BareHubClient client(peer_.port(), ca_.certPem);
    // Every case needs a fresh connection and token, because a refused handshake ends the
    // connection.
    ASSERT_EQ(client.Upgrade(client.Negotiate()), 101);
    client.Write(c.record);
    const std::string answer = client.Read();
    if (!*c.refusal) {
      EXPECT_EQ(answer, "{}\x1e");
      client.Write("{\"type\":6}\x1e");
      continue;
    }
    EXPECT_EQ(answer, nlohmann::json({{"error", c.refusal}}).dump() + "\x1e");
    EXPECT_EQ(client.Read(), "") << "the hub ends the connection";
    ++refused;
    // All cases share one hub, so its list grows by one for each refused case. The ASSERT also
    // keeps back() off an empty list.
    ASSERT_EQ(peer_.Refusals().size(), refused);
    EXPECT_EQ(peer_.Refusals().back(), c.refusal);
  }
  // Neither the invocation sent before the handshake nor the type 6 record counts as an
  // invocation.
  EXPECT_TRUE(peer_.Invocations().empty());
}

}  // namespace
