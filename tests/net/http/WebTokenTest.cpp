// The web token against nginx: one list for the web-API, auction and arena
// clients, the network manager's copy, the retry while the server refuses
// (backing off to a cap, one at a time, until a success or AllDisconnect),
// and no trace of the token or the credentials in the logs.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Time.h"
#include "net/http/NetHttpClients.h"
#include "net/tcp/NetworkManager.h"
#include "runtime/Base64.h"
#include "tests/net/http/HttpTestSupport.h"

namespace {

using namespace httptest;
using vorn::test::AppReply;
using VORN::eNetResultType;
namespace C2WB = VORN::NetPacket::C2WB;

// With an empty list the Token field is left unset instead of being sent as an empty vector, which
// gives the tests a success that brings no token.
std::string TokenReply(eNetResultType result, std::vector<uint8_t> token = {}) {
  C2WB::sNetRecv_TokenT r;
  r.ResultType = result;
  if (!token.empty()) r.Token = std::move(token);
  return Body(r);
}

class WebTokenTest : public HttpPeerTest {
 protected:
  void TearDown() override {
    // The manager was given ui_ and driver_ from the fixture, so it is reset before the base class
    // tears down what they refer to.
    VORN::NetworkManager::ResetInstance();
    HttpPeerTest::TearDown();
  }

  // The manager's side-server clients driven by the test object.
  VORN::NetworkManager& Manager() {
    // The manager is a singleton, so each test sets it up afresh here and TearDown discards it.
    auto& nm = VORN::NetworkManager::inst();
    nm.SetServices({&ui_, nullptr, nullptr});
    nm.Initialize(nullptr, driver_);
    nm.Http().SetTimeOut(3);
    // Only the web client gets an address, because the token requests go out through it. Failing
    // to set it is recorded but does not stop the test.
    EXPECT_TRUE(nm.Http().SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
    return nm;
  }

  // Steps the clock until the web client has a request out (it holds a
  // builder then); the engine's unscaled time at that moment.
  float StepUntilSent(VORN::NetPacket::HttpClient& web, float limitSeconds) {
    const float start = engine::Time::unscaledTime();
    // A free count equal to POOL_CAPACITY is taken as idle, so earlier requests must have returned
    // their builders before this is called. The loop also ends at the limit, and the returned time
    // does not tell which happened; callers check by request counts or by the next reply.
    while (web.BuilderPool().Count() == VORN::NetPacket::HttpClient::POOL_CAPACITY &&
           engine::Time::unscaledTime() - start < limitSeconds) {
      engine::Engine::Tick(kStep);
    }
    return engine::Time::unscaledTime();
  }

  // Clock step of each tick, in seconds. It is also the resolution of the measured send times,
  // hence the 2 * kStep of slack in the checks on the waits.
  static constexpr float kStep = 0.05f;
};

TEST_F(WebTokenTest, ASuccessGivesTheThreeClientsOneListAndTheManagerACopy) {
  app_->Script("/Token", {AppReply::Ok(TokenReply(eNetResultType::SUCCESS, {0xA1, 0xB2, 0xC3, 0xD4}))});
  auto& nm = Manager();
  EXPECT_TRUE(nm.GetToken().empty());
  std::vector<eNetResultType> results;
  nm.SetHttpTokenRequest("account", "key", [&](eNetResultType r) { results.push_back(r); }, true);
  ASSERT_TRUE(Pump([&] { return !results.empty(); }));

  EXPECT_EQ(results, std::vector<eNetResultType>{eNetResultType::SUCCESS});
  const auto token = nm.Http().GetToken();
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(*token, (std::vector<uint8_t>{0xA1, 0xB2, 0xC3, 0xD4}));
  // Compares the shared pointers, not the bytes: the clients must hold the same list object, where
  // an equal copy would fail.
  EXPECT_EQ(nm.HttpAuction().GetToken(), token) << "the very list";
  EXPECT_EQ(nm.HttpArena().GetToken(), token);
  EXPECT_EQ(nm.HttpLogin().GetToken(), nullptr) << "the login server has its own token";
  EXPECT_EQ(nm.GetToken(), *token);
  // Equal content at another address, so the manager's bytes do not depend on the list the clients
  // share.
  EXPECT_NE(nm.GetToken().data(), token->data()) << "the manager keeps a copy";
  EXPECT_FALSE(nm.HttpClients().HasPendingTokenRetry());
}

// A success that brings no token still ends the time without one: the
// requests then carry the token field, empty, and the chat hub is not asked.
TEST_F(WebTokenTest, ASuccessWithoutATokenIsSentBackAsAnEmptyToken) {
  app_->Script("/Token", {AppReply::Ok(TokenReply(eNetResultType::SUCCESS))});
  auto& nm = Manager();
  auto& web = nm.Http();
  Outcome before;
  web.SendTutorialList(Action(before), Fail(before));
  // The first request has to be finished before a token is asked for, since it is the sample of a
  // body sent without one.
  ASSERT_TRUE(Pump([&] { return before.Count() == 1; }));
  std::vector<eNetResultType> results;
  nm.SetHttpTokenRequest("account", "key", [&](eNetResultType r) { results.push_back(r); }, true);
  ASSERT_TRUE(Pump([&] { return !results.empty(); }));
  Outcome after;
  web.SendTutorialList(Action(after), Fail(after));
  ASSERT_TRUE(Pump([&] { return after.Count() == 1; }));

  const auto sent = app_->Requests("/TutorialList");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(SentToken<C2WB::sNetSend_TutorialList>(sent[0].body), "absent") << "before any token";
  EXPECT_EQ(SentToken<C2WB::sNetSend_TutorialList>(sent[1].body), "") << "the empty token";
  // The pointer tells whether a token was received and the list tells what it holds: null sends no
  // token field, while a list of size 0 sends an empty one.
  ASSERT_NE(web.GetToken(), nullptr);
  EXPECT_EQ(nm.HttpAuction().GetToken(), web.GetToken());
  EXPECT_EQ(nm.HttpArena().GetToken(), web.GetToken());
  EXPECT_TRUE(nm.GetToken().empty()) << "nothing for the chat hub";
}

TEST_F(WebTokenTest, RefusalsAreAskedAgainUntilASuccessBackingOffToThirtySecondsAndAfreshAfterIt) {
  // Nine refusals, a success, then refusals again for a later request.
  std::vector<AppReply> replies(9, AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)));
  replies.push_back(AppReply::Ok(TokenReply(eNetResultType::SUCCESS, {4, 2})));
  // The last scripted reply repeats, so this refusal answers both the eleventh request and its
  // retry, the twelfth.
  replies.push_back(AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)));
  app_->Script("/Token", replies);
  VORN::NetHttpClients clients;
  clients.Initialize(driver_, &ui_);
  auto& web = clients.Http();
  web.SetTimeOut(3);
  ASSERT_TRUE(web.SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
  std::vector<eNetResultType> results;
  // Kept apart from results to show that refusals arrive through the result callback and leave the
  // failure callback unused.
  Outcome failed;
  auto request = [&] {
    clients.SetHttpTokenRequest("account", "key", [&](eNetResultType r) { results.push_back(r); }, true,
                                Fail(failed));
  };
  // The clock stands while an exchange is out, so a gap is the wait alone.
  std::vector<float> sentAt;
  // sentAt gets one entry for each send, so equal sizes mean that nothing is in flight. Each round
  // waits for the outstanding reply with the clock still, then steps the clock until the retry
  // goes out. The caller must push the time of the first send itself.
  auto runUntilReplies = [&](size_t n) {
    while (results.size() < n) {
      ASSERT_TRUE(nettest::PumpUntil([&] { return results.size() == sentAt.size(); }, 0.0f));
      if (results.size() == n) break;
      ASSERT_TRUE(clients.HasPendingTokenRetry()) << "after reply " << results.size();
      // The limit of 40 seconds lies above the longest wait of 30, so a retry that is due is seen
      // before the stepping gives up.
      sentAt.push_back(StepUntilSent(web, 40));
    }
  };
  sentAt.push_back(engine::Time::unscaledTime());
  request();
  // An ASSERT inside the lambda only leaves the lambda; this wrapper makes such a failure end the
  // test as well.
  ASSERT_NO_FATAL_FAILURE(runUntilReplies(10));
  // The wait doubles from 1 to 16 seconds; the next doubling would be 32 and is cut to 30, where
  // it stays.
  const float waits[] = {1, 2, 4, 8, 16, 30, 30, 30, 30};
  ASSERT_EQ(sentAt.size(), 10u);
  for (size_t i = 0; i < 9; ++i) {
    const float gap = sentAt[i + 1] - sentAt[i];
    // For the first wait of 1 second the gap must lie between 0.99 and 1.11: up to two steps of
    // 0.05 may pass before the send is noticed, and 0.01 allows for float rounding.
    EXPECT_GE(gap, waits[i] - 0.01f) << "wait " << i;
    EXPECT_LE(gap, waits[i] + 2 * kStep + 0.01f) << "wait " << i;
  }
  std::vector<eNetResultType> expected(9, eNetResultType::TOKEN_FAIL_CREATE);
  expected.push_back(eNetResultType::SUCCESS);
  EXPECT_EQ(results, expected) << "every reply";
  EXPECT_EQ(*web.GetToken(), (std::vector<uint8_t>{4, 2}));
  EXPECT_FALSE(clients.HasPendingTokenRetry()) << "a success ends the retries";
  EXPECT_TRUE(failed.failures.empty()) << "a refusal is not a failed exchange";
  EXPECT_TRUE(ui_.popups.empty());

  // A later request that is refused waits a second again.
  sentAt.push_back(engine::Time::unscaledTime());
  request();
  ASSERT_NO_FATAL_FAILURE(runUntilReplies(12));
  // Index 10 is the new request and index 11 its retry. Had the back-off not been reset by the
  // success, this gap would be about 30 seconds.
  EXPECT_GE(sentAt[11] - sentAt[10], 1.0f - 0.01f);
  EXPECT_LE(sentAt[11] - sentAt[10], 1.0f + 2 * kStep + 0.01f);
  EXPECT_EQ(app_->Requests("/Token").size(), 12u);
  EXPECT_EQ(*web.GetToken(), (std::vector<uint8_t>{4, 2})) << "a refusal keeps the token";
  // The twelfth reply was a refusal too, so a retry is still armed. It is stopped while results
  // and failed, which the callbacks refer to, are still alive.
  clients.StopHttpObservable();
}

TEST_F(WebTokenTest, OneRetryIsPendingAtATimeAndAllDisconnectCancelsIt) {
  const std::vector<uint8_t> fresh{5, 6, 7, 8};
  // Replies in the order the test uses them: two refusals for the pair, a success for their one
  // retry, a refusal whose retry is cancelled, a refusal without retry, then a refusal and a
  // success sent close together.
  app_->Script("/Token", {AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)),
                          AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)),
                          AppReply::Ok(TokenReply(eNetResultType::SUCCESS, fresh)),
                          AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)),
                          AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)),
                          AppReply::Ok(TokenReply(eNetResultType::TOKEN_FAIL_CREATE)),
                          AppReply::Ok(TokenReply(eNetResultType::SUCCESS, {1}))});
  auto& nm = Manager();
  std::vector<eNetResultType> results;
  auto onAction = [&](eNetResultType r) { results.push_back(r); };
  // Two requests out together, both refused: the later retry replaces the first.
  nm.SetHttpTokenRequest("account", "key", onAction, true);
  nm.SetHttpTokenRequest("account", "key", onAction, true);
  ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
  // Both refusals asked for a retry, yet a single one may be left waiting; the request count
  // further down proves it.
  ASSERT_TRUE(nm.HttpClients().HasPendingTokenRetry());
  // Used only to move the clock past the one-second wait; the returned time is not needed.
  StepUntilSent(nm.Http(), 2);
  ASSERT_TRUE(Pump([&] { return results.size() == 3; }));
  nettest::PumpFor(std::chrono::milliseconds(50), kStep);  // 2.5 s more on the clock
  // A second timer would have been due at about the same time as the first and would have fired
  // within these 2.5 seconds, giving a fourth request.
  EXPECT_EQ(app_->Requests("/Token").size(), 3u) << "one retry, not two";
  EXPECT_EQ(results.back(), eNetResultType::SUCCESS) << "the retry's caller hears of its success too";
  EXPECT_EQ(nm.GetToken(), fresh);
  EXPECT_FALSE(nm.HttpClients().HasPendingTokenRetry()) << "a success ends the retries";

  nm.SetHttpTokenRequest("account", "key", onAction, true);  // refused: a retry is armed
  ASSERT_TRUE(Pump([&] { return results.size() == 4; }));
  ASSERT_TRUE(nm.HttpClients().HasPendingTokenRetry());
  EXPECT_EQ(nm.GetToken(), fresh) << "a refusal keeps the token";
  nm.AllDisconnect();
  EXPECT_FALSE(nm.HttpClients().HasPendingTokenRetry());
  // With the retry cancelled no builder is taken, so this runs the full 5 seconds, well past the
  // one-second wait.
  StepUntilSent(nm.Http(), 5);
  EXPECT_EQ(app_->Requests("/Token").size(), 4u) << "the cancelled timer never fired";

  nm.SetHttpTokenRequest("account", "key", onAction, false);  // a stress-test caller is not retried
  ASSERT_TRUE(Pump([&] { return results.size() == 5; }));
  EXPECT_FALSE(nm.HttpClients().HasPendingTokenRetry());

  // A success before a pending retry fires leaves it nothing to fetch.
  nm.SetHttpTokenRequest("account", "key", onAction, true);
  // A step of zero keeps the clock still. The armed retry cannot come due before the next request
  // is sent and answered, so the success belongs to that request and not to the timer.
  ASSERT_TRUE(nettest::PumpUntil([&] { return results.size() == 6; }, 0.0f));
  ASSERT_TRUE(nm.HttpClients().HasPendingTokenRetry());
  nm.SetHttpTokenRequest("account", "key", onAction, true);
  ASSERT_TRUE(nettest::PumpUntil([&] { return results.size() == 7; }, 0.0f));
  EXPECT_EQ(results.back(), eNetResultType::SUCCESS);
  EXPECT_FALSE(nm.HttpClients().HasPendingTokenRetry());
  // Three seconds would be enough for the one-second retry to fire if the success had left it
  // armed; it would show up as an eighth request.
  StepUntilSent(nm.Http(), 3);
  EXPECT_EQ(app_->Requests("/Token").size(), 7u);
}

TEST_F(WebTokenTest, FailedExchangesEndTheRequestOnceAndLogsHoldNoCredentialOrToken) {
  const std::string account = "Acct-planted-5150";
  const std::string authKey = "Auth-planted-2718";
  const std::vector<uint8_t> tokenBytes{0xFE, 0xED, 0xFA, 0xCE, 0x0B, 0xAD, 0xF0, 0x0D};
  app_->Script("/Token", {AppReply::Ok(TokenReply(eNetResultType::SUCCESS, tokenBytes)),
                          AppReply::Ok(TokenReply(eNetResultType::TOKEN_EXPIRED)), AppReply::Status(404),
                          AppReply::Empty()});
  // Turned on so that the clients' log lines are written at all, and turned off again before the
  // lines are examined.
  VORN::MyDebug::SetVisible(true);
  engine::LogCapture logs;
  {
    // The inner scope destroys the clients before the log is searched, so anything they log on the
    // way out is covered too.
    VORN::NetHttpClients clients;
    clients.Initialize(driver_, &ui_);
    clients.Http().SetTimeOut(3);
    ASSERT_TRUE(clients.Http().SetAddress("127.0.0.1", nginx_->port(), "application/octet-stream"));
    std::vector<eNetResultType> results;
    Outcome failed;
    auto request = [&](bool retry) {
      clients.SetHttpTokenRequest(account, authKey, [&](eNetResultType r) { results.push_back(r); }, retry,
                                  Fail(failed));
    };
    request(true);
    ASSERT_TRUE(Pump([&] { return results.size() == 1; }));
    // The expired answer is still a reply and reaches results. With retry off it arms nothing that
    // could take the 404 scripted next.
    request(false);
    ASSERT_TRUE(Pump([&] { return results.size() == 2; }));
    request(true);  // 404: the web popup, then the failure action, no retry
    ASSERT_TRUE(Pump([&] { return failed.Count() == 1; }));
    ASSERT_EQ(ui_.popups.size(), 1u);
    EXPECT_EQ(ui_.popups[0].kind, VORN::Types::eWebServerType::WEB);
    EXPECT_EQ(failed.failures[0].ErrorCode, 404);
    request(true);  // no reply record
    // An empty body is a finished exchange with a null record, but a token request without a
    // record has no result to report, so it ends through the failure callback.
    ASSERT_TRUE(Pump([&] { return failed.Count() == 2; }));
    EXPECT_EQ(results.size(), 2u) << "failed exchanges reach no onAction";
    EXPECT_FALSE(clients.HasPendingTokenRetry());
    // Neither the expired answer nor the two failures replace the token from the first success.
    EXPECT_EQ(*clients.Http().GetToken(), tokenBytes);
  }
  VORN::MyDebug::SetVisible(false);
  // Without captured lines the search below would pass for nothing; the next check also requires a
  // line about the token request itself.
  ASSERT_FALSE(logs.entries().empty());
  EXPECT_GE(logs.Count(engine::LogType::Log, "Request SendToken Code : OK"), 1u);
  const std::string tokenText(tokenBytes.begin(), tokenBytes.end());
  // Six texts are searched for: the account, the key and the token, each as raw bytes and in
  // Base64, as encoding would hide a value from a plain search.
  for (const std::string& secret : {account, authKey, tokenText, runtime::ToBase64(Bytes(account)),
                                    runtime::ToBase64(Bytes(authKey)), runtime::ToBase64(tokenBytes)}) {
    EXPECT_FALSE(logs.Contains(secret)) << secret;
  }
}

}  // namespace
