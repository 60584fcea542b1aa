// The network manager's side-server wrappers against nginx: what each hands
// its caller for a decoded reply, that an empty or broken one ends as failed, the failure action in
// both ways of running, the labels, and the two that rearrange their
// parameters.
#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "engine/Log.h"
#include "messages/c2au/Auction_records.h"
#include "messages/c2wb/Guild_records.h"
#include "messages/c2wb/GuildActivity_records.h"
#include "messages/c2wb/Player_records.h"
#include "messages/c2wb/Ranking_records.h"
#include "net/http/NetHttpAuctionClient.h"
#include "net/http/NetHttpClient.h"
#include "net/requests/HttpRequestRows.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Base64.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using vorn::test::AppReply;
using VORN::NetworkManager;
namespace C2WB = VORN::NetPacket::C2WB;
namespace C2AU = VORN::NetPacket::C2AU;

// What one wrapper's caller saw.
struct WrapperSeen {
  // Counts runs of the success callback, whatever parameters it takes.
  int typed = 0;
  bool hadRecord = false;  // whole-record callbacks: the optional held one
  // The ErrorCode of each failure call in order, so a second call shows up as an extra element.
  std::vector<int32_t> failures;
};

// Calls a wrapper with default arguments, recording into `seen`.
template <class... Args>
void CallWrapper(NetworkManager& nm, void (NetworkManager::*method)(Args...), WrapperSeen& seen) {
  using All = std::tuple<std::decay_t<Args>...>;
  // The last two parameters of a wrapper must be its success callback and its failure callback, in
  // that order. Both are reached by position from the end, so any number of request fields may
  // come before them.
  constexpr size_t n = sizeof...(Args);
  // Decaying the types makes the tuple own plain values even where a wrapper takes references. The
  // empty braces then value-initialise them: numbers become zero, strings and optionals empty.
  All args{};
  // A generic lambda converts to any success callback type, so one recorder serves every wrapper.
  // It holds `seen` by reference, and the reply comes after this function has returned, so the
  // caller must keep that object alive and in place.
  std::get<n - 2>(args) = [&seen](const auto&... parts) {
    ++seen.typed;
    // A callback with a single optional parameter also records whether it held a value. Callbacks
    // that take several parts, or one part that is no optional, only raise the count.
    if constexpr (sizeof...(parts) == 1) {
      if constexpr (requires { (parts.has_value(), ...); }) seen.hadRecord = (parts.has_value() && ...);
    }
  };
  std::get<n - 1>(args) = [&seen](const PPResult& r) { seen.failures.push_back(r.ErrorCode); };
  std::apply([&](auto&... a) { (nm.*method)(std::move(a)...); }, args);
}

// One row per wrapper, built from the request table. It ties the call to the path the fake app
// must answer and to the label expected in the log lines.
struct WrapperRow {
  const char* name;
  bool auction;
  const char* path;
  bool whole;
  const char* label;
  // Hides the differing wrapper signatures behind one type, so all rows fit in one vector and can
  // be called in a loop.
  std::function<void(NetworkManager&, WrapperSeen&)> call;
};

std::vector<WrapperRow> WrapperRows() {
  std::vector<WrapperRow> rows;
// The path comes from the request's name and the method from the wrapper's, because the two can
// differ: SendHttp_BookmarkList posts to /BookMarkList. Adjacent string literals join, so "/"
// #Request is a single literal. The byHand column is not used here.
#define VORN_ROW(Name, client, Request, whole, label, byHand)                                              \
  rows.push_back({#Name, std::string_view(#client) == "auction", "/" #Request, whole, label,               \
                  [](NetworkManager& nm, WrapperSeen& s) { CallWrapper(nm, &NetworkManager::SendHttp_##Name, s); }});
  VORN_HTTP_REQUESTS(VORN_ROW)
#undef VORN_ROW
  return rows;
}

class HttpWrappersTest : public HttpPeerTest {
 protected:
  // The manager's clients hold pointers to the driver and to `ui_`, so the manager goes first,
  // while both still exist and before the base class stops nginx and resets the engine.
  void TearDown() override {
    NetworkManager::ResetInstance();
    HttpPeerTest::TearDown();
  }

  // The manager's clients, driven by the test object or not at all.
  NetworkManager& Manager(bool driven) {
    auto& nm = NetworkManager::inst();
    nm.SetServices({&ui_, nullptr, nullptr});
    nm.Initialize(nullptr, driven ? static_cast<engine::Behaviour*>(driver_) : nullptr);
    // The two clients have different types, and a braced list in a range-for needs one element
    // type, hence the casts to the common base.
    for (VORN::NetPacket::HttpClient* c :
         {static_cast<VORN::NetPacket::HttpClient*>(&nm.Http()), static_cast<VORN::NetPacket::HttpClient*>(&nm.HttpAuction())}) {
      c->SetTimeOut(3);
      // EXPECT is used because ASSERT returns without a value and so cannot appear in a function
      // that returns a reference.
      EXPECT_TRUE(c->SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
    }
    return nm;
  }

  // Every wrapper once against `reply`; what each caller saw, by row, once
  // `ended` holds for them.
  std::vector<WrapperSeen> SendAll(NetworkManager& nm, const AppReply& reply, const std::vector<WrapperRow>& rows,
                                   const std::function<bool(NetworkManager&, const std::vector<WrapperSeen>&)>& ended) {
    // Every path gets its reply before the first send, since all the requests are then started
    // without waiting in between.
    for (const auto& row : rows) app_->Script(row.path, {reply});
    // Sized once and never grown, because each callback keeps a reference to its own element and a
    // reallocation would leave those dangling.
    std::vector<WrapperSeen> seen(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i].call(nm, seen[i]);
    EXPECT_TRUE(Pump([&] { return ended(nm, seen); }));
    return seen;
  }
  // Successes give their builders back once the caller has run.
  static bool BuildersBack(NetworkManager& nm, const std::vector<WrapperSeen>&) {
    // A client is idle when its pool holds as many builders as it ever made. Waiting on this
    // instead of on the callbacks lets a missing or repeated callback show as a failed check on
    // its own row, not as a timeout for the whole batch.
    const auto back = [](const VORN::NetPacket::HttpClient& c) { return c.BuilderPool().Count() == c.BuilderPool().Made(); };
    return back(nm.Http()) && back(nm.HttpAuction());
  }
  static bool AllFailed(NetworkManager&, const std::vector<WrapperSeen>& seen) {
    // One failure per row is enough to end the wait. The tests then compare the whole vector,
    // which also catches a second call.
    for (const auto& s : seen)
      if (s.failures.empty()) return false;
    return true;
  }
};

TEST_F(HttpWrappersTest, ABodyThatDoesNotDecodeEndsEveryWrapperAsFailedOnceAndNeverReachesItsCallback) {
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  auto& nm = Manager(true);
  // A recognisable token value, so the captured logs can be searched for it afterwards.
  const std::string planted = "Tok-planted-0451";
  const auto token = std::make_shared<const std::vector<uint8_t>>(planted.begin(), planted.end());
  nm.Http().SetToken(token);
  nm.HttpAuction().SetToken(token);
  const auto rows = WrapperRows();
  // Adding or removing a row in the request table changes this number and, for a web request, the
  // 31 web popups expected in the next test.
  ASSERT_EQ(rows.size(), 41u);
  for (const auto& reply : {AppReply::Empty(), AppReply::Garbage()}) {
    // Requests and logs are cleared for each reply, otherwise the second round would find two
    // "Code : OK" lines per label where one is expected.
    app_->ClearRequests();
    logs.Clear();
    const auto seen = SendAll(nm, reply, rows, BuildersBack);
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].name);
      EXPECT_EQ(seen[i].typed, 0) << "neither an empty record nor parts reach the caller";
      // The code is 200 because the HTTP exchange itself succeeded; only the decoding of its body
      // failed.
      EXPECT_EQ(seen[i].failures, std::vector<int32_t>{200}) << "the failure action, once";
      EXPECT_EQ(logs.Count(engine::LogType::Log, std::string("Request ") + rows[i].label + " Code : OK"), 1u);
      EXPECT_EQ(logs.Count(engine::LogType::Error, std::string("Request ") + rows[i].label + ": the reply does not decode"),
                1u);
    }
    // The "ErrorCode" wording belongs to a failed exchange, as in the 204 case of the next test. A
    // body that does not decode must give neither that line nor a popup.
    EXPECT_EQ(logs.Count(engine::LogType::Error, "ErrorCode"), 0u);
    EXPECT_TRUE(ui_.popups.empty());
    // The token is searched for both as raw text and as Base64, since a logged request could show
    // it in either form.
    for (const std::string& secret : {planted, runtime::ToBase64(Bytes(planted))})
      EXPECT_FALSE(logs.Contains(secret)) << "the web token is never logged";
  }
}

TEST_F(HttpWrappersTest, AFailedExchangeReachesOnlyTheFailureActionInBothWaysOfRunning) {
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  const auto rows = WrapperRows();
  {
    // Driven: 503 on every try; the popup, then the failure action.
    auto& nm = Manager(true);
    const auto seen = SendAll(nm, AppReply::Status(503), rows, AllFailed);
    EXPECT_EQ(ui_.popups.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].name);
      EXPECT_EQ(seen[i].typed, 0);
      // However many tries were made, the caller hears of the failure once, with the status of the
      // exchange.
      EXPECT_EQ(seen[i].failures, std::vector<int32_t>{503});
    }
    size_t web = 0;
    for (const auto& p : ui_.popups) web += p.kind == VORN::Types::eWebServerType::WEB;
    // 41 rows less 31 web ones leaves 10 popups for the auction server.
    EXPECT_EQ(web, 31u) << "the rest name the auction server";
    // The auction requests in flight together share one waiting window,
    // opened by the first and closed just before the last one's popup.
    EXPECT_EQ(std::count(ui_.events.begin(), ui_.events.end(), "wait(false,false,75.0)"), 1);
    ASSERT_EQ(std::count(ui_.events.begin(), ui_.events.end(), "close wait"), 1);
    const size_t closeAt = std::find(ui_.events.begin(), ui_.events.end(), "close wait") - ui_.events.begin();
    // Guards the read of the next element below: the close must not be the last event recorded.
    ASSERT_LT(closeAt + 1, ui_.events.size());
    EXPECT_EQ(ui_.events[closeAt + 1], "popup");
    size_t popup = 0;
    for (size_t e = 0; e < ui_.events.size(); ++e) {
      // RecordingUi adds a "popup" event and a popup record together, so the nth such event
      // belongs to popups[n]. The index therefore moves only on these events.
      if (ui_.events[e] != "popup") continue;
      const bool auction = ui_.popups[popup++].kind == VORN::Types::eWebServerType::AUCTION;
      if (e == closeAt + 1) { EXPECT_TRUE(auction); }
      // With 10 auction requests the tenth popup follows the close directly, so any popup after
      // that one must come from the web server.
      if (e > closeAt + 1) { EXPECT_FALSE(auction) << "event " << e; }
    }
    // Drops the driven clients, so the manager set up in the next block starts afresh and without
    // a driver.
    NetworkManager::ResetInstance();
  }
  {
    // Not driven: a 204 reaches the completion, which logs both lines under
    // the label and calls the failure action alone.
    logs.Clear();
    app_->ClearRequests();
    auto& nm = Manager(false);
    const auto seen = SendAll(nm, AppReply::Status(204), rows, AllFailed);
    for (size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(rows[i].name);
      EXPECT_EQ(seen[i].typed, 0);
      EXPECT_EQ(seen[i].failures, std::vector<int32_t>{204});
      EXPECT_EQ(logs.Count(engine::LogType::Log, std::string("Request ") + rows[i].label + " Code : NoContent"), 1u);
      EXPECT_EQ(logs.Count(engine::LogType::Error, std::string("Request ") + rows[i].label + " ErrorCode : NoContent"),
                1u);
    }
  }
}

TEST_F(HttpWrappersTest, PartsAreTheNamedFieldsAndTheOddTwoSendTheirFieldsInTheRequestsOrder) {
  C2WB::sNetRecv_GuildJoinableUidT joinable;
  // The value needs all 64 bits, so a cut to 32 bits anywhere on the way would change it.
  joinable.Uid = 0xFEDCBA9876543210ull;
  C2WB::sNetRecv_BookMarkListT bookmarks;
  // The record says FAIL, yet its data must still reach the success callback: a reply that decodes
  // counts as a success for the wrapper whatever its ResultType.
  bookmarks.ResultType = VORN::eNetResultType::FAIL;
  bookmarks.Data = std::string("3,14,15");
  C2WB::sNetRecv_GuildBattleInfoT battle;
  // An empty but present Info record, so the callback can tell that the nested object survived
  // decoding.
  battle.Info = std::make_shared<VORN::NetPacket::sNetApiGuildBattleInfoT>();
  app_->Script("/GuildJoinableUid", {AppReply::Ok(Body(joinable))});
  app_->Script("/BookMarkList", {AppReply::Ok(Body(bookmarks))});
  app_->Script("/GuildBattleInfo", {AppReply::Ok(Body(battle))});
  app_->Script("/AuctionRepresentListByItemIdx", {AppReply::Empty()});
  auto& nm = Manager(true);
  nm.Http().SetToken(std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{7, 7}));

  std::optional<std::pair<uint64_t, int32_t>> uid;
  // The outer optional tells whether the callback ran, the inner one whether the reply carried the
  // field.
  std::optional<std::optional<std::string>> data;
  std::optional<bool> battleRecord;
  int buyItem = 0, buyFailed = 0;
  nm.SendHttp_GuildJoinableUid([&](uint64_t u, int32_t password) { uid.emplace(u, password); });
  nm.SendHttp_BookmarkList(VORN::eNetBookMarkType::AUCTION, [&](const std::optional<std::string>& d) { data = d; });
  // The two ids differ so that a swap would show: the first argument must arrive as GuildUid,
  // 0x1111 or 4369, and the second as UserUid, 0x2222 or 8738.
  nm.SendHttp_GuildBattleInfo(0x1111, 0x2222, [&](const auto& r) { battleRecord = r.has_value() && r->Info; });
  // Its empty reply ends it as failed: only the request's fields are read here.
  nm.SendHttp_AuctionRepresentListBuyItem(
      0x123456789, static_cast<VORN::eNetAuctionCategoryType>(0x0102), static_cast<VORN::eNetItemType>(5),
      [&](const auto&) { ++buyItem; }, [&](const PPResult&) { ++buyFailed; });
  // Waiting for all four results also ensures that each request has reached the fake app before
  // its body is read by index below.
  ASSERT_TRUE(Pump([&] { return uid && data && battleRecord && buyFailed == 1; }));
  EXPECT_EQ(buyItem, 0);

  EXPECT_EQ(uid->first, 0xFEDCBA9876543210ull);
  EXPECT_EQ(uid->second, -1) << "the join password the caller passes on";
  EXPECT_EQ(*data, std::optional<std::string>("3,14,15"));
  EXPECT_TRUE(*battleRecord);
  const auto sentBattle = FlatcJson("VORN.NetPacket.C2WB.sNetSend_GuildBattleInfo", app_->Requests("/GuildBattleInfo")[0].body);
  EXPECT_NE(sentBattle.find("\"UserUid\": 8738"), std::string::npos) << sentBattle;
  EXPECT_NE(sentBattle.find("\"GuildUid\": 4369"), std::string::npos) << sentBattle;
  EXPECT_EQ(sentBattle.find("Token"), std::string::npos) << "no token field, none sent";
  auto buy = VORN::NetPacket::Decode<C2AU::sNetSend_AuctionRepresentListByItemIdx>(
      Bytes(app_->Requests("/AuctionRepresentListByItemIdx")[0].body));
  ASSERT_NE(buy, nullptr);
  // The index needs more than 32 bits, and the category 0x0102 more than one byte, so a field that
  // is too narrow would alter either value.
  EXPECT_EQ(buy->ItemIdx, 0x123456789);
  EXPECT_EQ(static_cast<int>(buy->AuctionCategoryType), 0x0102);
  EXPECT_EQ(static_cast<int>(buy->ItemType), 5);
}

}  // namespace
