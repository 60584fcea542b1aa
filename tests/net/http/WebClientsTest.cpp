// The web-API and auction clients against nginx: the token step on exactly
// the requests whose record has Token, the paths named after the ids, the
// replies of their own ids.
#include <gtest/gtest.h>

#include <map>

#include "messages/c2wb/WebMessageList.h"
#include "messages/c2wb/WebMessages.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using vorn::test::AppReply;
namespace C2WB = VORN::NetPacket::C2WB;
namespace C2AU = VORN::NetPacket::C2AU;

// Both clients are handed this same shared list. The value differs from the 9 that callers plant,
// so a sent body shows whose token it holds: SentToken reads this one back as the text
// \x01\x02\x03\x04.
const auto kToken = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4});

class WebClientTest : public HttpPeerTest {};

TEST_F(WebClientTest, ExactlyTheTokenCarriersSendTheClientsTokenAndOnlyOnceItHasOne) {
// The message name is stringized into the route, so the scripted paths come from the same list as
// the sends. A single scripted reply answers both rounds of a request.
#define VORN_SCRIPT(Name) app_->Script("/" #Name, {AppReply::Empty()});
  VORN_C2WB_MESSAGES(VORN_SCRIPT)
#undef VORN_SCRIPT
  VORN::NetPacket::NetHttpClient web;
  // Every request at once: a loaded machine must not time one out into a retry.
  Drive(web, 30.0);
  // Each request once in the record form, a caller's token planted in it.
  const std::vector<uint8_t> planted{9};
  // Run twice, with an Outcome for each round, so replies before and after SetToken are counted
  // apart.
  auto sendAll = [&](Outcome& o) {
// The braces give each expansion its own scope, which lets the record be called net every time.
// SetRequestToken is called for records without a Token field as well, so it has to accept those.
#define VORN_SEND(Name)                               \
  {                                                   \
    C2WB::sNetSend_##Name##T net;                     \
    C2WB::SetRequestToken(net, &planted);             \
    web.Send##Name(std::move(net), Action(o), Fail(o)); \
  }
    VORN_C2WB_MESSAGES(VORN_SEND)
#undef VORN_SEND
  };
  // MAX is used both as the number of requests and as the last id: ids run from 1 to MAX without a
  // gap, and the loop below includes MAX.
  const size_t all = static_cast<size_t>(C2WB::eNetSendPID::MAX);
  std::map<std::string, std::vector<std::string>> seen;  // path: token of each send
  // Appends to seen, so it is called once, after both rounds. Index 0 is then the send before
  // SetToken and index 1 the one after it.
  auto collect = [&] {
#define VORN_COLLECT(Name)                                           \
  for (const auto& r : app_->Requests("/" #Name)) {                  \
    seen[#Name].push_back(SentToken<C2WB::sNetSend_##Name>(r.body)); \
  }
    VORN_C2WB_MESSAGES(VORN_COLLECT)
#undef VORN_COLLECT
  };

  Outcome before;
  sendAll(before);
  // The second round may start only when the whole first round is answered; otherwise the two
  // sends to one path could arrive in either order and the indexes below would mean nothing.
  ASSERT_TRUE(Pump([&] { return before.Count() == all; }));
  web.SetToken(kToken);
  Outcome after;
  sendAll(after);
  ASSERT_TRUE(Pump([&] { return after.Count() == all; }));
  EXPECT_EQ(before.actions.size(), all);
  EXPECT_EQ(after.actions.size(), all);
  // Taken with the check for two sends at each path, this total leaves no room for a retry or for
  // a request at a path outside the list.
  EXPECT_EQ(app_->Requests().size(), 2 * all) << "every request at the path of its id";
  collect();
  size_t carriers = 0;
  for (uint32_t id = 1; id <= all; ++id) {
    const auto pid = static_cast<C2WB::eNetSendPID>(id);
    const std::string name(*C2WB::RequestPath(pid));
    const auto& tokens = seen[name];
    // An assertion that stops the test, because tokens[0] and tokens[1] are read next.
    ASSERT_EQ(tokens.size(), 2u) << name;
    // SentToken gives three kinds of answer: "no field" when the record type has no Token,
    // "absent" when it has one that was not sent, and otherwise the token bytes.
    if (C2WB::CarriesToken(pid)) {
      ++carriers;
      EXPECT_EQ(tokens[0], "absent") << name << ": no token yet, the caller's is dropped";
      EXPECT_EQ(tokens[1], "\x01\x02\x03\x04") << name << ": the client's token replaces the caller's";
    } else {
      EXPECT_EQ(tokens[0], "no field") << name;
      EXPECT_EQ(tokens[1], "no field") << name;
    }
  }
  // Pins the number of carriers. The checks in the loop follow whatever CarriesToken says, so a
  // new request with a Token has to be counted here too.
  EXPECT_EQ(carriers, 26u);
}

TEST_F(WebClientTest, TheFieldFormsCarryTheFieldsAndRepliesComeAsTheRecordOfTheirId) {
  C2WB::sNetRecv_TutorialListT tutorial;
  tutorial.ResultType = VORN::eNetResultType::SUCCESS;
  tutorial.Data = std::vector<int32_t>{3, 5};
  app_->Script("/TutorialList", {AppReply::Ok(Body(tutorial))});
  app_->Script("/MailList", {AppReply::Garbage()});
  app_->Script("/Token", {AppReply::Empty()});
  VORN::NetPacket::NetHttpClient web;
  Drive(web);
  web.SetToken(kToken);
  // One Outcome for each request, since the three replies may come in any order and are judged
  // differently.
  Outcome list, mail, token;
  web.SendTutorialList(Action(list), Fail(list));
  web.SendMailList(11, 2, 40, Action(mail), Fail(mail));
  web.SendToken("account-1", "key-1", Action(token), Fail(token));
  ASSERT_TRUE(Pump([&] { return list.Count() + mail.Count() + token.Count() == 3; }));

  ASSERT_EQ(list.actions.size(), 1u);
  auto reply = list.actions[0].Get<C2WB::sNetRecv_TutorialListT>();
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->Data.Items(), (std::vector<int32_t>{3, 5}));
  ASSERT_EQ(mail.actions.size(), 1u);
  // A garbage body still counts as a finished exchange: the action runs with a null record and the
  // failure callback does not.
  EXPECT_TRUE(mail.actions[0].Protocol.IsNull()) << "a body that does not verify";
  // The field form takes no token from its caller, so the token found in the sent bytes can only
  // have come from the client.
  auto sent = VORN::NetPacket::Decode<C2WB::sNetSend_MailList>(Bytes(app_->Requests("/MailList")[0].body));
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->World, 11);
  EXPECT_EQ(sent->ENetMailCategory, 2);
  EXPECT_EQ(sent->Offset, 40u);
  EXPECT_EQ(sent->Token.Items(), *kToken);
  auto tokenRequest = VORN::NetPacket::Decode<C2WB::sNetSend_Token>(Bytes(app_->Requests("/Token")[0].body));
  ASSERT_NE(tokenRequest, nullptr);
  EXPECT_EQ(tokenRequest->AccountId, "account-1");
  EXPECT_EQ(tokenRequest->Authkey, "key-1");
}

class AuctionClientTest : public HttpPeerTest {};

TEST_F(AuctionClientTest, EveryRequestCarriesTheTokenAndRepliesDecode) {
  C2AU::sNetRecv_AuctionHistoryT history;
  history.ResultType = VORN::eNetResultType::SUCCESS;
  history.ListCount = 3;
  // Replies are handed out in order: the request without a token gets the empty body, the later
  // one gets the history record.
  app_->Script("/AuctionHistory", {AppReply::Empty(), AppReply::Ok(Body(history))});
  app_->Script("/AuctionList", {AppReply::Empty()});
  VORN::NetPacket::NetHttpAuctionClient auction;
  Drive(auction);
  Outcome first, second;
  auction.SendAuctionHistory(2, Action(first), Fail(first));
  // Waiting here keeps the first request ahead of SetToken and makes it take the first scripted
  // reply.
  ASSERT_TRUE(Pump([&] { return first.Count() == 1; }));
  auction.SetToken(kToken);
  C2AU::sNetSend_AuctionHistoryT mine;
  // A planted token that must not reach the server; the sent body below has to hold the client's
  // bytes instead.
  mine.Token = std::vector<uint8_t>{9};
  mine.PageNo = 4;
  auction.SendAuctionHistory(mine, Action(second), Fail(second));
  // The three enum arguments are value-initialized and not checked afterwards. The distinct values
  // 77, 3 and 9 would reveal arguments put into the wrong fields.
  auction.SendAuctionList(VORN::eNetAuctionListType{}, VORN::eNetItemType{}, VORN::eNetAuctionCategoryType{}, 77,
                          3, "1,4", 9, Action(second), Fail(second));
  ASSERT_TRUE(Pump([&] { return second.Count() == 2; }));

  const auto sent = app_->Requests("/AuctionHistory");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(SentToken<C2AU::sNetSend_AuctionHistory>(sent[0].body), "absent");
  EXPECT_EQ(SentToken<C2AU::sNetSend_AuctionHistory>(sent[1].body), "\x01\x02\x03\x04");
  auto list = VORN::NetPacket::Decode<C2AU::sNetSend_AuctionList>(Bytes(app_->Requests("/AuctionList")[0].body));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Token.Items(), *kToken);
  EXPECT_EQ(list->ItemIdx, 77);
  EXPECT_EQ(list->ItemRefine, 3);
  EXPECT_EQ(list->ItemGradeList, "1,4");
  EXPECT_EQ(list->PageNo, 9);
  std::shared_ptr<C2AU::sNetRecv_AuctionHistoryT> reply;
  // Both requests report to second and may finish in either order, so the history reply is found
  // by its type. Get gives null for the other reply, which had no body.
  for (auto& a : second.actions) {
    if (auto r = a.Get<C2AU::sNetRecv_AuctionHistoryT>()) reply = r;
  }
  ASSERT_NE(reply, nullptr);
  EXPECT_EQ(reply->ListCount, 3);
}

// Reply dispatch alone: no reader for no bytes, none kept for an id without
// a reply, one reused for every decode.
TEST(SideReplyDispatch, NoBytesTakeNoReaderUnknownIdsAnswerNullAndReadersAreReused) {
  C2WB::sNetRecv_TutorialListT tutorial;
  tutorial.Data = std::vector<int32_t>{8};
  const std::string webBody = Body(tutorial);
  C2AU::sNetRecv_AuctionHistoryT history;
  history.ListCount = 2;
  const std::string auctionBody = Body(history);
  VORN::NetPacket::NetHttpClient web;
  VORN::NetPacket::NetHttpAuctionClient auction;
  // The two clients take different id enums, so their calls are wrapped in functions of one shape
  // and can share the loop below. The lambdas refer to web and auction, which outlive the table.
  struct Case {
    const char* name;
    VORN::NetPacket::HttpClient* client;
    std::function<engine::Any(std::span<const uint8_t>)> known;
    std::vector<std::function<engine::Any(std::span<const uint8_t>)>> unknown;
    std::string body;
  } cases[] = {
      {"web", &web, [&](auto b) { return web.OnStub(C2WB::eNetRecvPID::TutorialList, b); },
       {[&](auto b) { return web.OnStub(static_cast<C2WB::eNetRecvPID>(0), b); },
        [&](auto b) { return web.OnStub(static_cast<C2WB::eNetRecvPID>(49), b); }},
       webBody},
      {"auction", &auction, [&](auto b) { return auction.OnStub(C2AU::eNetRecvPID::AuctionHistory, b); },
       {[&](auto b) { return auction.OnStub(static_cast<C2AU::eNetRecvPID>(1), b); },
        [&](auto b) { return auction.OnStub(static_cast<C2AU::eNetRecvPID>(4011), b); }},
       auctionBody},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.known({}).IsNull());
    // The call above passes a null pointer with no length; this one passes a real pointer with
    // length 0. Emptiness has to be judged by the length.
    EXPECT_TRUE(c.known(std::span<const uint8_t>(Bytes(c.body).data(), 0)).IsNull());
    // Must stand before the first real decode, as Made counts readers ever created and would no
    // longer be 0.
    EXPECT_EQ(c.client->ReaderPool().Made(), 0u) << "no bytes, no reader";
    // The body is a valid message, so a null answer here is due to the id alone.
    for (auto& unknown : c.unknown) EXPECT_TRUE(unknown(Bytes(c.body)).IsNull());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(c.known(Bytes(c.body)).IsNull());
    // A body that fails to verify must hand its reader back as well, or the pool would have to
    // make another for a later decode.
    EXPECT_TRUE(c.known(Bytes("not a message at all")).IsNull());
    EXPECT_LE(c.client->ReaderPool().Made(), 1u) << "every reader went back";
  }
}

TEST_F(WebClientTest, SeventeenRequestsInFlightGrowEachClientsPoolToSeventeen) {
  app_->Script("/GuildList", {AppReply::Empty()});
  app_->Script("/AuctionMySellList", {AppReply::Empty()});
  VORN::NetPacket::NetHttpClient web;
  VORN::NetPacket::NetHttpAuctionClient auction;
  Drive(web);
  Drive(auction);
  Outcome o;
  // Nothing pumps the engine inside the loop, so no exchange can finish and all 17 requests of
  // each client are out together.
  for (int i = 0; i < 17; ++i) {
    web.SendGuildList(i, 10, Action(o), Fail(o));
    auction.SendAuctionMySellList(Action(o), Fail(o));
  }
  // A request holds its builder while it is out, so the pool has none free at this point.
  EXPECT_EQ(web.BuilderPool().Count(), 0u);
  // 17 requests from each of the two clients make 34 replies.
  ASSERT_TRUE(Pump([&] { return o.Count() == 34; }));
  EXPECT_EQ(o.actions.size(), 34u);
  for (VORN::NetPacket::HttpClient* c : {static_cast<VORN::NetPacket::HttpClient*>(&web),
                                         static_cast<VORN::NetPacket::HttpClient*>(&auction)}) {
    // Made equal to 17 shows one builder for each request in flight, and Count equal to 17 shows
    // that all came back and the pool kept them.
    EXPECT_EQ(c->BuilderPool().Made(), 17u);
    EXPECT_EQ(c->BuilderPool().Count(), 17u);
  }
}

}  // namespace
