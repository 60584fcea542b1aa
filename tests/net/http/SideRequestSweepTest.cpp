// Every web-API and auction request through nginx in its field form, the
// fields taken from a filled sample record: FlatBuffers' own text writer
// reads the captured body and the sample's own bytes from the schemas, and
// the two must agree field for field, but for Token, which is the client's. A field passed in the wrong place, of the
// wrong width or left out shows under its request's name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "messages/c2wb/WebMessageList.h"
#include "messages/c2wb/WebMessages.h"
#include "net/http/NetHttpAuctionClient_fieldforms.h"
#include "net/http/NetHttpClient_fieldforms.h"
#include "tests/fixtures/peers/set/MessageCodec.h"
#include "tests/net/RequestSweep.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using json = nlohmann::json;
using vorn::test::AppReply;
namespace C2WB = VORN::NetPacket::C2WB;
namespace C2AU = VORN::NetPacket::C2AU;

#define VORN_C2AU_REQUESTS(X)                                                                                     \
  X(AuctionList) X(AuctionHistory) X(AuctionMySellList) X(AuctionItemDetail) X(AuctionAvrQuote) X(AuctionRecommand) \
  X(AuctionRepresentList) X(AuctionCheckSold) X(AuctionIsClose) X(AuctionBookmarkRegistedList)                     \
  X(AuctionRepresentListByItemIdx)

const std::vector<uint8_t> kSweepToken{0x5A, 0x00, 0xC3};

struct SweptRequest {
  std::string name;
  std::string table;  // full schema name of the request table
  bool carriesToken;
  int seed;
};

class SideRequestSweepTest : public HttpPeerTest {
 protected:
  // The sample's fields as flatc reads them, Token as the client sends it.
  static json Expected(const SweptRequest& r) {
    const auto bytes = nettest::Table(r.table).packSample(r.seed);
    json j = json::parse(vorn::test::MessageCodec::Wire().ToJson(r.table, bytes));
    j.erase("Token");
    if (r.carriesToken) j["Token"] = kSweepToken;
    return j;
  }
};

TEST_F(SideRequestSweepTest, EveryFieldFormSendsEachFieldWhereTheSchemaPutsIt) {
  VORN::NetPacket::NetHttpClient web;
  VORN::NetPacket::NetHttpAuctionClient auction;
  // 59 requests at once against one peer: a busy machine answers the last of
  // them well after the short limit the other cases use.
  Drive(web, 30.0);
  Drive(auction, 30.0);
  const auto token = std::make_shared<const std::vector<uint8_t>>(kSweepToken);
  web.SetToken(token);
  auction.SetToken(token);
  std::vector<SweptRequest> swept;
  Outcome o;
  int seed = 1;
#define VORN_WEB(Name)                                                                                       \
  {                                                                                                          \
    app_->Script("/" #Name, {AppReply::Empty()});                                                            \
    const auto sample = nettest::SampleRecord<C2WB::sNetSend_##Name##T>(seed);                               \
    SendFieldForm(web, *sample, Action(o), Fail(o));                                                         \
    swept.push_back({#Name, "VORN.NetPacket.C2WB.sNetSend_" #Name,                                           \
                     C2WB::CarriesToken(C2WB::eNetSendPID::Name), seed++});                                  \
  }
  VORN_C2WB_MESSAGES(VORN_WEB)
#undef VORN_WEB
#define VORN_AUCTION(Name)                                                                    \
  {                                                                                           \
    app_->Script("/" #Name, {AppReply::Empty()});                                             \
    const auto sample = nettest::SampleRecord<C2AU::sNetSend_##Name##T>(seed);                \
    SendFieldForm(auction, *sample, Action(o), Fail(o));                                      \
    swept.push_back({#Name, "VORN.NetPacket.C2AU.sNetSend_" #Name, true, seed++});            \
  }
  VORN_C2AU_REQUESTS(VORN_AUCTION)
#undef VORN_AUCTION
  ASSERT_EQ(swept.size(), 59u);
  ASSERT_TRUE(Pump([&] { return o.Count() == swept.size(); }, std::chrono::seconds(60)));
  EXPECT_EQ(o.actions.size(), swept.size());

  size_t carriers = 0;
  for (const auto& r : swept) {
    SCOPED_TRACE(r.name);
    const auto sent = app_->Requests("/" + r.name);
    ASSERT_EQ(sent.size(), 1u) << "each request at the path of its name";
    const json got = json::parse(vorn::test::MessageCodec::Wire().ToJson(r.table, Bytes(sent[0].body)));
    EXPECT_EQ(got, Expected(r));
    carriers += got.contains("Token");
  }
  EXPECT_EQ(carriers, 26u + 11u);
}

// Read by flatc, apart from the project's code.
TEST_F(SideRequestSweepTest, NullTextsAndListsAreLeftOutAndEmptyOnesSentEmpty) {
  app_->Script("/GuildSearch", {AppReply::Empty()});
  app_->Script("/BookMarkSave", {AppReply::Empty()});
  app_->Script("/TutorialSave", {AppReply::Empty()});
  VORN::NetPacket::NetHttpClient web;
  Drive(web);
  Outcome o;
  web.SendGuildSearch(std::nullopt, Action(o), Fail(o));
  web.SendGuildSearch(std::string(), Action(o), Fail(o));
  web.SendBookMarkSave(VORN::eNetBookMarkType::CRAFT, std::string(), Action(o), Fail(o));
  VORN::NetPacket::NetList<int32_t> none, empty;
  empty.AssignEmpty();
  web.SendTutorialSave(none, Action(o), Fail(o));
  web.SendTutorialSave(empty, Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 5; }));

  std::vector<json> search, tutorial;
  for (const auto& r : app_->Requests("/GuildSearch"))
    search.push_back(json::parse(FlatcJson("VORN.NetPacket.C2WB.sNetSend_GuildSearch", r.body)));
  for (const auto& r : app_->Requests("/TutorialSave"))
    tutorial.push_back(json::parse(FlatcJson("VORN.NetPacket.C2WB.sNetSend_TutorialSave", r.body)));
  ASSERT_EQ(search.size(), 2u);
  ASSERT_EQ(tutorial.size(), 2u);
  // The server may answer out of order; the two are told apart by content.
  const bool firstAbsent = !search[0].contains("GuildName");
  EXPECT_FALSE(search[firstAbsent ? 0 : 1].contains("GuildName"));
  EXPECT_EQ(search[firstAbsent ? 1 : 0].value("GuildName", "missing"), "");
  const bool tutorialFirstAbsent = !tutorial[0].contains("Value");
  EXPECT_FALSE(tutorial[tutorialFirstAbsent ? 0 : 1].contains("Value"));
  EXPECT_EQ(tutorial[tutorialFirstAbsent ? 1 : 0].value("Value", json("missing")), json::array());
  const json save = json::parse(FlatcJson("VORN.NetPacket.C2WB.sNetSend_BookMarkSave",
                                          app_->Requests("/BookMarkSave").at(0).body));
  EXPECT_EQ(save.value("Data", "missing"), "");
  EXPECT_FALSE(save.contains("Token")) << "no token stored yet";
}

}  // namespace
