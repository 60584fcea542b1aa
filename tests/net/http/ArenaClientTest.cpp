// The arena client against nginx: the token step on every request but
// Token, the replies of its own ids, and the popup of its kind.
#include <gtest/gtest.h>

#include "messages/c2ars/Arena_generated.h"
#include "net/http/NetHttpClients.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using vorn::test::AppReply;
namespace C2ARS = VORN::NetPacket::C2ARS;

class ArenaClientTest : public HttpPeerTest {};

// The first request finishes before SetToken runs and the other three follow it, so one client
// shows both states: a body with no token and bodies with one.
TEST_F(ArenaClientTest, RequestsCarryTheClientsTokenOnlyOnceItHasOne) {
  C2ARS::sNetRecv_ArenaSeasonInfoT season;
  season.SeasonUid = 12;
  season.Revision = 3;
  app_->Script("/ArenaLobbyEnter", {AppReply::Empty()});
  app_->Script("/ArenaHistory", {AppReply::Empty()});
  app_->Script("/ArenaSeasonInfo", {AppReply::Ok(Body(season))});
  app_->Script("/Token", {AppReply::Empty()});
  VORN::NetHttpClients clients;
  clients.Initialize(driver_, &ui_);
  auto& arena = clients.HttpArena();
  Drive(arena);
  Outcome o;
  arena.SendArenaLobbyEnter(7, Action(o), Fail(o));
  // Count adds actions and failures, so this wait ends however the empty reply is classed. It also
  // keeps the exchange without a token wholly ahead of SetToken.
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  const auto token = std::make_shared<const std::vector<uint8_t>>(std::vector<uint8_t>{1, 2, 3, 4});
  arena.SetToken(token);
  C2ARS::sNetSend_ArenaHistoryT mine;
  // A caller's token of one byte, 9, differs from the client's four bytes, so the check on the
  // history body shows which of the two was sent.
  mine.Token = std::vector<uint8_t>{9};
  arena.SendArenaHistory(mine, Action(o), Fail(o));
  arena.SendArenaSeasonInfo(12, Action(o), Fail(o));
  arena.SendToken("account", "auth", Action(o), Fail(o));
  // The outcome is shared by all the sends: one result from the lobby request plus three new ones
  // makes four.
  ASSERT_TRUE(Pump([&] { return o.Count() == 4; }));

  const auto lobby = app_->Requests("/ArenaLobbyEnter");
  ASSERT_EQ(lobby.size(), 1u);
  EXPECT_EQ(SentToken<C2ARS::sNetSend_ArenaLobbyEnter>(lobby[0].body), "absent") << "no token yet";
  auto lobbyRecord = VORN::NetPacket::Decode<C2ARS::sNetSend_ArenaLobbyEnter>(Bytes(lobby[0].body));
  ASSERT_NE(lobbyRecord, nullptr);
  EXPECT_EQ(lobbyRecord->ServerId, 7u);
  // The expected text is a C string, which ends at its first zero byte, so the token under test
  // must contain none.
  EXPECT_EQ(SentToken<C2ARS::sNetSend_ArenaHistory>(app_->Requests("/ArenaHistory")[0].body), "\x01\x02\x03\x04")
      << "the client's token replaces the caller's";
  EXPECT_EQ(SentToken<C2ARS::sNetSend_ArenaSeasonInfo>(app_->Requests("/ArenaSeasonInfo")[0].body),
            "\x01\x02\x03\x04");
  auto tokenRequest = VORN::NetPacket::Decode<C2ARS::sNetSend_Token>(Bytes(app_->Requests("/Token")[0].body));
  ASSERT_NE(tokenRequest, nullptr);
  EXPECT_EQ(tokenRequest->AccountId, "account");
  // The three requests are in flight together, so their replies come in any order.
  decltype(o.actions[0].Get<C2ARS::sNetRecv_ArenaSeasonInfoT>()) reply = nullptr;
  // Scanning every action avoids relying on arrival order. If the season reply had landed among
  // the failures, `reply` would stay null and the assertion below would stop the test before the
  // dereference.
  for (auto& action : o.actions) {
    if (auto r = action.Get<C2ARS::sNetRecv_ArenaSeasonInfoT>()) reply = r;
  }
  ASSERT_NE(reply, nullptr) << "the reply record of the request's own id";
  EXPECT_EQ(reply->SeasonUid, 12);
  EXPECT_EQ(reply->Revision, 3);
}

TEST_F(ArenaClientTest, AFailedExchangeOpensThePopupOfTheArenaKind) {
  app_->Script("/ArenaMatching", {AppReply::Status(404)});
  VORN::NetPacket::NetHttpArenaClientC2ARS arena;
  Drive(arena);
  Outcome o;
  arena.SendArenaMatching(3, Action(o), Fail(o));
  ASSERT_TRUE(Pump([&] { return o.Count() == 1; }));
  ASSERT_EQ(ui_.popups.size(), 1u);
  EXPECT_EQ(ui_.popups[0].kind, VORN::Types::eWebServerType::ARENA);
  EXPECT_EQ(ui_.popups[0].status, 404);
  // Together with the wait for a count of one, this also proves that the success action did not
  // run.
  EXPECT_EQ(o.failures.size(), 1u);
}

}  // namespace
