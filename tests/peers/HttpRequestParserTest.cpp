#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/peers/HttpRequestParser.h"

namespace {

using vorn::test::HttpRequestParser;
using Status = HttpRequestParser::Status;

// Two requests on one connection, the second chunked with a trailer: cut at
// every byte, the reading is the same as in one piece.
TEST(HttpRequestParserTest, ARequestCutAnywhereReadsTheSame) {
  const std::string wire =
      "POST /Token HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello"
      "POST /FcmSubscribe HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3;x=1\r\nabc\r\n2\r\nde\r\n0\r\nT: 1\r\n\r\n";
  for (size_t cut = 0; cut <= wire.size(); ++cut) {
    HttpRequestParser parser;
    std::string data = wire.substr(0, cut);
    std::vector<std::string> bodies;
    size_t fed = cut;
    for (int guard = 0; guard < 10 && bodies.size() < 2; ++guard) {
      Status s = parser.Parse(data);
      ASSERT_NE(s, Status::Refused) << cut;
      if (s == Status::Done) {
        bodies.push_back(parser.request().path + ":" + parser.request().body);
        parser.Reset();
      } else if (fed < wire.size()) {
        data += wire.substr(fed);
        fed = wire.size();
      }
    }
    EXPECT_EQ(bodies, (std::vector<std::string>{"/Token:hello", "/FcmSubscribe:abcde"})) << "cut at " << cut;
    EXPECT_TRUE(data.empty()) << cut;
  }
}

TEST(HttpRequestParserTest, ContinueIsAskedOnlyForABodyStillToCome) {
  HttpRequestParser parser;
  std::string data = "PUT /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\n";
  EXPECT_EQ(parser.Parse(data), Status::NeedMore);
  EXPECT_TRUE(parser.TakeContinue());
  EXPECT_FALSE(parser.TakeContinue()) << "once";
  data += "ok";
  EXPECT_EQ(parser.Parse(data), Status::Done);

  parser.Reset();
  data = "PUT /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nok";
  EXPECT_EQ(parser.Parse(data), Status::Done);
  EXPECT_FALSE(parser.TakeContinue());
}

// Framing faults the server's own table does not reach: a zero length does
// not hide a second, different one, and chunk data must end its line.
TEST(HttpRequestParserTest, FramingThatCouldDesynchroniseTheConnectionIsRefused) {
  for (const char* wire : {"POST /a HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 5\r\n\r\nhello",
                           "POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabcX\r\n0\r\n\r\n"}) {
    HttpRequestParser parser;
    std::string data = wire;
    EXPECT_EQ(parser.Parse(data), Status::Refused) << wire;
    EXPECT_EQ(parser.status(), 400) << wire;
  }
}

}  // namespace
