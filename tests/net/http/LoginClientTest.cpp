// The login client against nginx: the client error report, the login token
// and the token step, and what reaches the logs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/Log.h"
#include "messages/c2ls/Account_generated.h"
#include "messages/c2ls/Service_generated.h"
#include "net/http/NetHttpClients.h"
#include "runtime/Base64.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using vorn::test::AppReply;
namespace C2LS = VORN::NetPacket::C2LS;

// Runs the login client, alone and inside NetHttpClients, against the scripted app behind nginx,
// and judges it by the bodies that reached the app, the results the callbacks got and the captured
// log lines. A fixture test scripts its replies by path first, sends, pumps frames until the
// expected outcomes are counted, and then reads the requests back. The waits between sends matter
// where a script holds several replies, since these are served in order. The scrub test needs no
// peer and calls its function directly. Log visibility is a process-wide switch, so a test that
// turns it on turns it off again at its end.
class LoginClientTest : public HttpPeerTest {
 protected:
  // The request bodies that reached the app for `path`, decoded.
  template <class Record>
  std::vector<std::shared_ptr<Record>> Received(const std::string& path) {
    // A body that does not decode leaves a null entry here instead of being dropped, so the size
    // still counts requests and the caller has to check the pointers.
    std::vector<std::shared_ptr<Record>> out;
    for (const auto& r : app_->Requests(path)) {
      out.push_back(VORN::NetPacket::Decode<typename Record::TableType>(Bytes(r.body)));
    }
    return out;
  }
};

// The bytes after the brotli CLI has decompressed them.
std::string BrotliCliDecompress(const VORN::NetPacket::NetList<uint8_t>& bytes) {
  // The command line tool serves as a decoder independent of the client's own compression code, so
  // it has to be on the PATH of the machine that runs the tests.
  const std::string in = vorn::test::WriteTempFile("log.br", std::string(bytes.begin(), bytes.end()));
  const std::string out = in + ".out";
  // The same file name is asked for on every call, so an output left by an earlier call is removed
  // before it could be read as this one's.
  std::remove(out.c_str());
  // A failed run comes back as a text that matches no expected value, so the caller's comparison
  // fails and prints the reason.
  if (std::system(("brotli -d -f -o " + out + " " + in).c_str()) != 0) return "brotli failed";
  std::ifstream file(out, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Here n counts copies, not bytes: 49 copies of a two-byte character make 98 bytes. Zero or less
// gives an empty string.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST_F(LoginClientTest, ClientErrorReportIsPlainBelowOneHundredBytesAndSentOncePerKind) {
  app_->Script("/LogClient", {AppReply::Ok(Body(C2LS::sNetRecv_LogClientT{}))});
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  // Both texts have 50 characters, 49 + 1 here and 50 below, but 99 and 100 bytes. A limit counted
  // in characters would treat them alike, so the test shows that bytes are counted.
  const std::string text99 = Repeat("\xC3\xA9", 49) + "a";  // 99 bytes of mostly two-byte characters
  const std::string text100 = Repeat("\xC3\xA9", 50);
  ASSERT_EQ(text99.size(), 99u);
  login.SendLogClientOnce("MonsterErr", text99, "");
  login.SendLogClientOnce("SkillIndex Err", text100, "boom at step 7");
  login.SendLogClientOnce("CHAT", "", std::nullopt);
  // Text and exception differ from the first CHAT report, so it is the kind alone that holds this
  // one back.
  login.SendLogClientOnce("CHAT", text100, "again");
  // The report takes no callback, so its end is read from outside: three requests at the app and
  // 16 idle builders in the pool.
  ASSERT_TRUE(Pump([&] { return app_->Requests().size() >= 3 && login.BuilderPool().Count() == 16; }));
  // Leaves time for a fourth request to arrive, if one was wrongly sent.
  nettest::PumpFor(std::chrono::milliseconds(50), kFrame);
  auto sent = Received<C2LS::sNetSend_LogClientT>("/LogClient");
  ASSERT_EQ(sent.size(), 3u) << "the second CHAT report sends nothing";
  // The three posts are in flight together and may arrive in any order, so they are looked up by
  // kind and not by position.
  std::map<std::string, std::shared_ptr<C2LS::sNetSend_LogClientT>> byKind;
  for (auto& s : sent) {
    ASSERT_NE(s, nullptr);
    byKind[s->LogType.value_or("")] = s;
  }
  const auto& plain = byKind.at("MonsterErr");
  EXPECT_FALSE(plain->IsComp);
  EXPECT_EQ(std::string(plain->Log.begin(), plain->Log.end()), text99);
  EXPECT_TRUE(plain->Except.empty());
  const auto& packed = byKind.at("SkillIndex Err");
  EXPECT_TRUE(packed->IsComp);
  EXPECT_EQ(BrotliCliDecompress(packed->Log), text100);
  // These 14 bytes are far below the limit that keeps the log text plain, yet they arrive
  // compressed.
  EXPECT_EQ(BrotliCliDecompress(packed->Except), "boom at step 7") << "the exception text is always compressed";
  const auto& empty = byKind.at("CHAT");
  EXPECT_FALSE(empty->IsComp);
  EXPECT_TRUE(empty->Log.empty());
  EXPECT_TRUE(empty->Except.empty());
}

TEST(ExceptionScrub, CredentialsAndEncodedRunsGoAndTheTextIsCut) {
  // The value after a credential's name goes, while the name, the separator, the closing quote and
  // the text behind stay. In a URL the user part and the whole query are replaced, but host, path
  // and fragment are kept. Long base64 or hex runs go, though a long identifier such as a class
  // name must survive, and an empty value gets no stars.
  struct Case {
    const char* text;
    const char* scrubbed;
  } cases[] = {
      {"NullReferenceException at Pawn.Update()", "NullReferenceException at Pawn.Update()"},
      {"login failed Pwd=hunter2 for user", "login failed Pwd=*** for user"},
      {"{\"AuthKey\": \"k-123\", \"n\":1}", "{\"AuthKey\": \"***\", \"n\":1}"},
      {"bad IdToken: abc.def.ghi;", "bad IdToken: ***;"},
      {"GET https://bob:pw@host/x?token=1&a=2 failed", "GET https://***@host/x?*** failed"},
      {"GET https://host/x/y failed", "GET https://host/x/y failed"},
      {"GET https://host/x?sid=9#top failed", "GET https://host/x?***#top failed"},
      {"key blob dGhpcyBpcyBhIHNlY3JldCB0b2tlbjEyMw== end", "key blob *** end"},
      {"hash 9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08", "hash ***"},
      {"CharacterSelectionController.OnEnable", "CharacterSelectionController.OnEnable"},
      {"refused at the end: token=abc", "refused at the end: token=***"},
      {"refused with an empty Pwd=", "refused with an empty Pwd="},
  };
  // The limit of 4096 is longer than any text in the table, so cutting plays no part in these
  // cases.
  for (const auto& c : cases) {
    EXPECT_EQ(VORN::NetPacket::ScrubExceptionText(c.text, 4096), c.scrubbed) << c.text;
  }
  // 2000 characters make 6000 bytes. With a limit of 100, 33 characters fill 99 bytes and the next
  // would end at 102, so the result is 99 bytes long and not 100.
  const std::string longText = Repeat("\xE2\x82\xAC", 2000);  // three-byte characters
  const std::string cut = VORN::NetPacket::ScrubExceptionText(longText, 100);
  EXPECT_EQ(cut, Repeat("\xE2\x82\xAC", 33)) << "cut at a character boundary";
}

TEST_F(LoginClientTest, TokenStepSendsTheClientsTokenAndLeavesItOutWhileThereIsNone) {
  app_->Script("/Leave", {AppReply::Ok(Body(C2LS::sNetRecv_LeaveT{}))});
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  C2LS::sNetSend_LeaveT mine;
  mine.UserId = "user";
  // This token must never be sent: the client puts its own in its place, or none while it has
  // none.
  mine.Token = std::vector<uint8_t>{9, 9};
  Outcome o;
  login.SendLeave(mine, Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  const auto token = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4});
  login.SetToken(token);
  // Comparing shared pointers compares addresses, so an equal copy of the list would fail here.
  EXPECT_EQ(login.GetToken(), token) << "the list itself is kept";
  login.SendLeave(mine, Action(o), Fail(o));
  // The form with separate fields must get the stored token just as the record form above does.
  login.SendLeave("user", "pw", Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 3; }));
  const auto bodies = app_->Requests("/Leave");
  ASSERT_EQ(bodies.size(), 3u);
  std::vector<std::string> tokens;
  for (const auto& b : bodies) {
    // FlatBuffers reads scalars in place and expects them aligned, which the bytes of a received
    // string do not promise.
    VORN::NetPacket::AlignedBytes aligned(Bytes(b.body));
    // GetRoot checks nothing itself, so the buffer is verified before any field is read.
    ASSERT_TRUE(VORN::NetPacket::VerifyAligned<C2LS::sNetSend_Leave>(aligned.data(), aligned.size()));
    // The raw table tells a missing field from an empty one, as Token() is null when the field was
    // left out.
    const auto* table = flatbuffers::GetRoot<C2LS::sNetSend_Leave>(aligned.data());
    tokens.push_back(table->Token() ? std::string(table->Token()->begin(), table->Token()->end()) : "absent");
  }
  // The first send was awaited before the token was set, so its place is fixed. The other two may
  // arrive in either order, but they carry the same token.
  EXPECT_EQ(tokens, (std::vector<std::string>{"absent", "\x01\x02\x03\x04", "\x01\x02\x03\x04"}));
}

TEST_F(LoginClientTest, CapturedBodiesDecodeWithFlatcToTheSentFields) {
  app_->Script("/Login", {AppReply::Ok(Body(C2LS::sNetRecv_LoginT{}))});
  VORN::NetPacket::NetHttpLoginClient login;
  Drive(login);
  Outcome o;
  login.SendLogin(VORN::eNetSNSAccessType::GUEST, 2, "user-7", "pw", 31, 1207, "", VORN::eNetClientPlatformType::ANDROID,
                  "10.1.2.3", Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  ASSERT_EQ(app_->Requests("/Login").size(), 1u);
  // flatc reads the body from the schema, so a mistake shared by the client's encoder and decoder
  // would still show.
  const std::string json = FlatcJson("VORN.NetPacket.C2LS.sNetSend_Login", app_->Requests("/Login")[0].body);
  // The empty IdToken must appear as an empty text and not be left out. The strings follow flatc's
  // spacing and its enum names.
  for (const char* field : {"\"UserType\": \"GUEST\"", "\"OsType\": 2", "\"UserId\": \"user-7\"", "\"Pwd\": \"pw\"",
                            "\"ProtoclVer\": 31", "\"BuildVer\": 1207", "\"IdToken\": \"\"",
                            "\"UserPlatformType\": \"ANDROID\"", "\"UserIp\": \"10.1.2.3\""}) {
    EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
  }
}

TEST_F(LoginClientTest, LoginTokenRequestStoresTheTokenOnlyOnSuccess) {
  C2LS::sNetRecv_TokenT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  ok.Token = std::vector<uint8_t>{7, 8, 9, 10};
  C2LS::sNetRecv_TokenT refused;
  refused.Result = VORN::eNetResultType::FAIL;
  refused.Token = std::vector<uint8_t>{1};
  // One reply for each of the four requests below, in that order. This holds because a 404 is not
  // tried again and so uses up a single reply.
  app_->Script("/Token", {AppReply::Ok(Body(ok)), AppReply::Ok(Body(refused)), AppReply::Status(404),
                          AppReply::Empty()});
  // The refusal is checked through a debug log line further down, so debug output has to be on
  // before the requests run.
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  VORN::NetHttpClients clients;
  clients.Initialize(driver_, &ui_);
  clients.HttpLogin().SetTimeOut(3);
  ASSERT_TRUE(clients.HttpLogin().SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
  std::vector<VORN::eNetResultType> results;
  Outcome failed;
  // Every call sends the same request, so the differences in outcome come from the scripted
  // replies alone.
  auto request = [&] {
    clients.SetHttpLoginTokenRequest("user", "auth", [&](VORN::eNetResultType r) { results.push_back(r); },
                                     Fail(failed));
  };
  request();
  ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
  EXPECT_EQ(results[0], VORN::eNetResultType::SUCCESS);
  const auto token = clients.HttpLogin().GetToken();
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(*token, (std::vector<uint8_t>{7, 8, 9, 10}));

  request();
  ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
  EXPECT_EQ(results[1], VORN::eNetResultType::FAIL);
  EXPECT_EQ(clients.HttpLogin().GetToken(), token) << "a refusal keeps the previous token";
  EXPECT_EQ(logs.Count(engine::LogType::Log, "NetworkManager.SetHttpLoginTokenRequest() >> Resutl: FAIL"), 1u);

  request();  // 404: the popup, then the failure action; no onAction
  ASSERT_TRUE(Pump([&] { return failed.Count() == 1; }));
  EXPECT_EQ(failed.failures[0].ErrorCode, 404);
  EXPECT_EQ(ui_.popups.size(), 1u);
  request();  // a reply without a record
  ASSERT_TRUE(Pump([&] { return failed.Count() == 2; }));
  // The exchange itself succeeded with 200, but without a record there is no result to hand on, so
  // the failure action is called.
  EXPECT_EQ(failed.failures[1].ErrorCode, 200);
  EXPECT_EQ(ui_.popups.size(), 2u) << "a reply with no record is told like a failed exchange";
  // Still two, so neither the 404 nor the empty reply reached the result action.
  EXPECT_EQ(results.size(), 2u);
  EXPECT_EQ(clients.HttpLogin().GetToken(), token);
  VORN::MyDebug::SetVisible(false);
}

TEST_F(LoginClientTest, LogsHoldNoPlantedSecret) {
  const std::string password = "Pw-planted-4711";
  const std::string authKey = "Auth-planted-0815";
  const std::vector<uint8_t> tokenBytes{0xDE, 0xAD, 0xBE, 0xEF, 0x42, 0x13, 0x37, 0x99};
  C2LS::sNetRecv_TokenT ok;
  ok.Result = VORN::eNetResultType::SUCCESS;
  ok.Token = tokenBytes;
  C2LS::sNetRecv_LoginT login;
  login.Result = VORN::eNetResultType::FAIL;
  app_->Script("/Token", {AppReply::Ok(Body(ok))});
  // Of the two logins, the one that arrives first gets the refusal and the other gets 503 until
  // its tries are used up. Which is which does not matter, as both outcomes go to one counter.
  app_->Script("/Login", {AppReply::Ok(Body(login)), AppReply::Status(503)});
  app_->Script("/Leave", {AppReply::Status(404)});
  app_->Script("/LogClient", {AppReply::Status(502)});
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  {
    VORN::NetHttpClients clients;
    clients.Initialize(driver_, &ui_);
    auto& http = clients.HttpLogin();
    http.SetTimeOut(3);
    ASSERT_TRUE(http.SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
    int done = 0;
    // Success and failure share this counter, since the test is about the logs and not about how a
    // request ends.
    auto count = [&](const PPResult&) { ++done; };
    clients.SetHttpLoginTokenRequest("user", authKey, [&](VORN::eNetResultType) { ++done; }, count);
    ASSERT_TRUE(Pump([&] { return done == 1; }));
    http.SendLogin(VORN::eNetSNSAccessType::GUEST, 1, "user", password, 1, 1, authKey,
                   VORN::eNetClientPlatformType::NONE, "", count, count);
    http.SendLogin(VORN::eNetSNSAccessType::GUEST, 1, "user", password, 1, 1, authKey,
                   VORN::eNetClientPlatformType::NONE, "", count, count);
    http.SendLeave("user", password, count, count);
    http.SendLogClientOnce("Crash", "line", "failed with AuthKey=" + authKey + " Pwd: " + password);
    // The four counted ends are the token, two logins and the leave. The three popups belong to
    // the 503 login, the 404 leave and the error report, which has no callback and is seen by its
    // popup alone.
    ASSERT_TRUE(Pump([&] { return done == 4 && ui_.popups.size() == 3; }));
  }
  VORN::MyDebug::SetVisible(false);
  // Without any captured line the search below would pass while proving nothing.
  ASSERT_FALSE(logs.entries().empty());
  const std::string tokenText(tokenBytes.begin(), tokenBytes.end());
  // The secrets are looked for as raw bytes and as base64, since a log line could hold either
  // form.
  for (const std::string& secret :
       {password, authKey, tokenText, runtime::ToBase64(Bytes(password)), runtime::ToBase64(Bytes(authKey)),
        runtime::ToBase64(tokenBytes)}) {
    EXPECT_FALSE(logs.Contains(secret)) << secret;
  }
  for (const auto& r : app_->Requests("/LogClient")) {
    EXPECT_EQ(r.body.find(authKey), std::string::npos);
  }
}

}  // namespace
