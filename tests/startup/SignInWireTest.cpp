// The sign-in requests as the login server receives them: sent by the
// account manager through the network manager's login client to the local
// server set's login peer, and compared byte for byte with the buffers flatc
// makes from the JSON fixtures.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/web/WebRequest.h"
#include "net/http/NetHttpClients.h"
#include "net/http/NetHttpLoginClient.h"
#include "net/tcp/NetworkManager.h"
#include "startup/StartMainLogin.h"
#include "tests/fixtures/peers/set/PeerSet.h"
#include "tests/messages/Golden.h"
#include "tests/startup/SignInTestSupport.h"

namespace {

using namespace signintest;
using VORN::eNetSNSAccessType;

class signinWire : public SignInTest {
 protected:
  void SetUp() override {
    VORN::NetworkManager::ResetInstance();  // no login token yet
    SignInTest::SetUp();
    SignInServer::Set(nullptr);  // the network manager's login client
    const auto folder = std::filesystem::path(::testing::TempDir()) / "signin-wire";
    // The login server's token of this account is an empty one.
    set_ = std::make_unique<vorn::test::PeerSet>(
        vorn::test::Scenario::Parse(
            R"({"base": "existing-family", "servers": {"login": {"Token": [{"reply": {"Result": "SUCCESS", "Token": []}}]}}})",
            "signin-wire"),
        folder.string());
    engine::WebRequestSystem::Instance().AddTrustedCaFile(set_->caFile());
    auto& net = VORN::NetworkManager::inst();
    net.HttpClients().Initialize(nullptr, nullptr);
    ASSERT_TRUE(net.HttpLogin().SetAddress("127.0.0.1", set_->scenario().Ports().at("login"), "application/octet-stream"));
  }
  void TearDown() override {
    engine::WebRequestSystem::Instance().AbortAll();
    engine::WebRequestSystem::Instance().ClearExtraTrust();
    set_.reset();
    VORN::NetworkManager::ResetInstance();
    SignInTest::TearDown();
  }
  // Frames, for at most five seconds of wall time, until `done`.
  static bool FramesUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
      Frames(1);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // The bodies of `request` the login peer received, in order.
  std::vector<std::vector<uint8_t>> Received(const std::string& request) const {
    std::vector<std::vector<uint8_t>> out;
    for (auto& b : set_->login().Bodies())
      if (b.request == request) out.push_back(b.body);
    return out;
  }
  // The start screen, counting the merge windows it opens in `merges_`.
  std::unique_ptr<VORN::Experimental::StartMainLogin> StartCountingMerges() {
    VORN::Experimental::StartMainLogin::Hooks hooks;
    hooks.openServerMerge = [this](auto) { ++merges_; };
    return std::make_unique<VORN::Experimental::StartMainLogin>(hooks);
  }
  // Asks for the merge check and frames until its window is the next one
  // opened and `also` holds.
  bool OpenMergeCheck(VORN::Experimental::StartMainLogin& start,
                      const std::function<bool()>& also = [] { return true; }) {
    const int want = merges_ + 1;
    start._isSelectServer = false;
    start.OpenWindowServerMerge();
    return FramesUntil([&] { return merges_ == want && also(); });
  }
  // The family requests the login peer received are, in order, the golden
  // buffers of these tokens.
  void ExpectFamilyRequests(const std::vector<std::string>& tokens) const {
    const auto sent = Received("WorldFamilyInfo");
    ASSERT_EQ(sent.size(), tokens.size());
    for (size_t i = 0; i < tokens.size(); ++i)
      EXPECT_EQ(sent[i], VORN::NetPacket::test::Golden("C2LS.sNetSend_WorldFamilyInfo." + tokens[i])) << tokens[i];
  }
  std::unique_ptr<vorn::test::PeerSet> set_;
  int merges_ = 0;
};

// A guest linked: its empty code is on the wire as an empty string, its ID
// token and password are not, and the login token the server gave (an empty
// one) rides along.
TEST_F(signinWire, AGuestsLinkRequestIsTheGoldenBuffer) {
  VORN::DataManager::inst()->SetAccountId(std::string("acct-7"));
  bool tokened = false;
  VORN::NetworkManager::inst().SetHttpLoginTokenRequest("acct-7", "auth", [&](VORN::eNetResultType) { tokened = true; });
  ASSERT_TRUE(FramesUntil([&] { return tokened; }));

  // The guest provider's outcome, as the provider's own test shows it.
  VORN::Types::sAuthResult guest;
  guest.isSuccess = true;
  guest.snsType = eNetSNSAccessType::GUEST;
  guest.snsId = "GUEST-20260102030405-00112233445566778899aabbccddeeff";
  guest.authToken = std::string();
  std::optional<bool> linked;
  manager_->Link(nullptr, nullptr, [&](bool ok) { linked = ok; });
  ASSERT_TRUE(selectHandler_);
  selectHandler_(guest);
  ASSERT_TRUE(FramesUntil([&] { return linked.has_value(); }));
  EXPECT_TRUE(*linked);
  const auto sent = Received("SNSLinked");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], VORN::NetPacket::test::Golden("C2LS.sNetSend_SNSLinked.guest"));
}

// The start screen's merge check asks for the families with no token before
// the login server has given one, and with the empty one it gave after.
TEST_F(signinWire, TheMergeChecksFamilyRequestsAreTheGoldenBuffers) {
  auto owned = StartCountingMerges();
  auto& start = *owned;
  ASSERT_TRUE(OpenMergeCheck(start));
  bool tokened = false;
  start.RequestLoginToken("acct-7", "auth", [&](VORN::eNetResultType) { tokened = true; });
  ASSERT_TRUE(FramesUntil([&] { return tokened; }));
  ASSERT_TRUE(OpenMergeCheck(start));
  ExpectFamilyRequests({"no_token", "empty_token"});
}

// A sign-out takes the account's login token with it: the next sign-in's
// merge check, before its own token comes, carries none.
TEST_F(signinWire, ASignedOutAccountsLoginTokenGoesWithIt) {
  auto owned = StartCountingMerges();
  auto& start = *owned;
  bool tokened = false;
  start.RequestLoginToken("acct-7", "auth", [&](VORN::eNetResultType) { tokened = true; });
  ASSERT_TRUE(FramesUntil([&] { return tokened; }));
  start.LogOut();
  ASSERT_TRUE(OpenMergeCheck(start));
  ExpectFamilyRequests({"no_token"});
}

// A token reply that comes after its account signed out is nobody's: the
// next sign-in's merge check, before its own token comes, carries none, and
// the signed-out account's steps after the token do not run.
TEST_F(signinWire, ATokenReplyAfterItsAccountSignedOutIsKeptByNoOne) {
  auto owned = StartCountingMerges();
  auto& start = *owned;
  bool tokened = false;
  start.RequestLoginToken("acct-7", "auth", [&](VORN::eNetResultType) { tokened = true; });
  start.LogOut();  // before a single frame: the reply is still to come
  // The reply is in and handled well within the wait.
  EXPECT_FALSE(FramesUntil([&] { return tokened; })) << "the signed-out account's token step went on";
  ASSERT_EQ(Received("Token").size(), 1u);
  ASSERT_TRUE(OpenMergeCheck(start));
  ExpectFamilyRequests({"no_token"});
}

// Another account signed in from the title's account button, with no
// sign-out between: its merge check, before its own token comes, carries
// none of the first account's.
TEST_F(signinWire, AnotherAccountsSignInGoesOnUnderNoneOfTheLastOnesToken) {
  auto owned = StartCountingMerges();
  auto& start = *owned;
  int tokened = 0;
  start.RequestLoginToken("acct-7", "auth", [&](VORN::eNetResultType) { ++tokened; });
  ASSERT_TRUE(FramesUntil([&] { return tokened == 1; }));
  start.RequestLoginToken("acct-8", "auth-8", [&](VORN::eNetResultType) { ++tokened; });
  ASSERT_TRUE(OpenMergeCheck(start, [&] { return tokened == 2; }));
  ExpectFamilyRequests({"no_token"});
}

}  // namespace
