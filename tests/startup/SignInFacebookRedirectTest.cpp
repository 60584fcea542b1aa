// The Facebook flow against real pages on loopback: the fake OAuth dialog
// and the login web host's /FacebookAuth, followed by a web view that walks
// real HTTPS redirects and turns the scheme address into a scheme message.
#include <curl/curl.h>

#include <filesystem>
#include <set>

#include "tests/fixtures/peers/OAuthPeer.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/startup/SignInTestSupport.h"

namespace {

using namespace signintest;
using vorn::test::OAuthPeer;

// Loads each address with libcurl without following, reports every page
// start, follows Location itself, and delivers a registered scheme's
// address as a message instead of loading it.
class RedirectFollowingWebView final : public VORN::Experimental::SignInWebView {
 public:
  explicit RedirectFollowingWebView(std::string caFile) : caFile_(std::move(caFile)) {}
  std::vector<std::string> pages;
  std::vector<std::string> messages;
  bool closed = false;

  void Open(const std::string&, Events e) override { events_ = std::move(e); }
  // Walks the whole chain inside this one call, so the callbacks fire before it returns. The walk
  // ends at an answer that is not a redirect (Fetch gives ""), at a registered scheme, when the
  // view is closed, or after 8 hops, which stops a redirect loop.
  void Load(const std::string& url) override {
    std::string next = url;
    for (int hop = 0; hop < 8 && !next.empty() && !closed; ++hop) {
      const size_t colon = next.find("://");
      const std::string scheme = colon == std::string::npos ? "" : next.substr(0, colon);
      if (schemes_.count(scheme)) {
        messages.push_back(next);
        const auto query = OAuthPeer::Query(next);
        if (events_.onMessageReceived) events_.onMessageReceived(next, query.size());
        return;
      }
      pages.push_back(next);
      if (events_.onPageStarted) events_.onPageStarted(next);
      // onPageStarted may have called Close(); a closed view must not fetch the page it has just
      // reported.
      if (closed) return;
      next = Fetch(next);
    }
  }
  void Show() override {}
  void Hide(bool, bool, float) override {}
  void CleanCache() override {}
  void AddUrlScheme(const std::string& s) override { schemes_.insert(s); }
  void RemoveUrlScheme(const std::string& s) override { schemes_.erase(s); }
  void Close() override { closed = true; }

 private:
  // The Location of a redirect, "" for any other answer.
  std::string Fetch(const std::string& url) {
    CURL* curl = curl_easy_init();
    if (!curl) return {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    // Off, so that control returns to Load between hops. If libcurl followed by itself, the middle
    // pages would go unreported, and it would stop with an error at vorn.scheme, a protocol it
    // does not know.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
    // Throws the body away by claiming all of it was written; a smaller count would make libcurl
    // abort the transfer. The plus sign turns the lambda into the plain function pointer that this
    // variadic call needs.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    std::string location;
    if (curl_easy_perform(curl) == CURLE_OK) {
      char* redirect = nullptr;
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      // CURLINFO_REDIRECT_URL is the target already resolved to an absolute address, or null when
      // there is none. The text belongs to the handle, so it is copied before the cleanup below.
      if (status >= 300 && status < 400 && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK &&
          redirect) {
        location = redirect;
      }
    }
    curl_easy_cleanup(curl);
    return location;
  }

  std::string caFile_;
  Events events_;
  std::set<std::string> schemes_;
};

// Fixture that sends the Facebook sign-in to one loopback peer and trusts it through a CA made for
// the test. The peer gets leaf_, the web view gets caFile_; both derive from ca_, so it is made
// first.
class signinFacebookRedirects : public SignInTest {
 protected:
  void SetUp() override {
    SignInTest::SetUp();
    ca_ = vorn::test::MakeCertificateAuthority("sign-in test CA");
    leaf_ = vorn::test::MakeServerCertificate(ca_);
    caFile_ = vorn::test::WriteTempFile("signin-ca.pem", ca_.certPem);
  }
  // Runs one attempt against a peer with these options.
  std::vector<VORN::Types::sAuthResult> Attempt(OAuthPeer& peer) {
    auto s = VORN::SignInSettings::Current();
    s.facebookOAuthHost = peer.Host();
    s.loginWebHosts[Arvelin::eAppServiceType::LIVE] = peer.Host();
    VORN::SignInSettings::Set(s);
    // The view is created through this factory, which keeps a share in web_ for the tests to
    // inspect. web_ stays null if the attempt never opens a view.
    VORN::Experimental::SignInWindows::inst().makeWebView = [this] {
      web_ = std::make_shared<RedirectFollowingWebView>(caFile_);
      return web_;
    };
    VORN::Experimental::cAuthProviderFacebook facebook;  // reads the settings when made
    C2LS::sNetRecv_PKCET pkce;
    pkce.Result = VORN::eNetResultType::SUCCESS;
    server_->Script("PKCE", pkce);
    AuthLog auth;
    facebook.Authenticate(auth.Handler(), nullptr);
    // The login server's side of /PKCE: the verifier under its state.
    const auto sent = server_->Requests<C2LS::sNetSend_PKCET>("PKCE");
    EXPECT_EQ(sent.size(), 1u);
    // Runs before the frames below, because the redirects are walked during them and the exchange
    // needs the verifier by then. A missing field is stored as an empty text.
    if (!sent.empty()) peer.StorePkce(sent.back()->State.value_or(""), sent.back()->CodeVerifier.value_or(""));
    server_->sent.clear();
    engine::Engine::RunFrames(3, 1.0f / 60.0f);
    return auth.results;
  }
  vorn::test::KeyAndCert ca_, leaf_;
  std::string caFile_;
  std::shared_ptr<RedirectFollowingWebView> web_;
};

// The dialog's code is fb-code-1 and the final token fb-auth-2, so the token check would fail if
// the provider passed the dialog's code along without the exchange.
TEST_F(signinFacebookRedirects, RealRedirectsEndInTheSchemeMessageWithTheExchangedCode) {
  OAuthPeer peer(leaf_);
  const auto results = Attempt(peer);
  ASSERT_NE(web_, nullptr);
  EXPECT_EQ(peer.Verdicts(), (std::vector<std::string>{"dialog ok", "exchange ok"}));
  ASSERT_EQ(web_->pages.size(), 2u);
  EXPECT_EQ(web_->pages[1].rfind(peer.RedirectUrl() + "?code=fb-code-1&state=", 0), 0u);
  EXPECT_EQ(web_->messages, std::vector<std::string>{"vorn.scheme://auth/?result=SUCCESS&auth_code=fb-auth-2"});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(results[0].isSuccess);
  EXPECT_EQ(results[0].authToken, "fb-auth-2");
  EXPECT_TRUE(web_->closed);
}

TEST_F(signinFacebookRedirects, RefusalAtTheDialogComesBackAsAnErrorRedirect) {
  OAuthPeer::Options options;
  options.denyAtDialog = true;
  OAuthPeer peer(leaf_, options);
  const auto results = Attempt(peer);
  EXPECT_EQ(peer.Verdicts(), std::vector<std::string>{"dialog denied"});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuccess);
  EXPECT_TRUE(web_->messages.empty());
}

TEST_F(signinFacebookRedirects, AnotherAppsIdIsRefusedAtTheDialog) {
  OAuthPeer::Options options;
  // The peer expects this id while Attempt leaves the app id in the settings alone, so the two
  // differ. The attempt must still end in one failed result.
  options.clientId = "some-other-app";
  OAuthPeer peer(leaf_, options);
  const auto results = Attempt(peer);
  EXPECT_EQ(peer.Verdicts(), std::vector<std::string>{"dialog bad parameters"});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].isSuccess);
}

TEST(signinPkcePeer, BothSidesAgreeOnTheAppendixBVector) {
  EXPECT_EQ(OAuthPeer::S256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

}  // namespace

#include "messages/common/Codec.h"
#include "tests/fixtures/peers/set/FacebookAuthRoute.h"
#include "tests/fixtures/peers/set/PeerSet.h"

namespace {

// One HTTPS exchange: the status and the Location.
std::pair<long, std::string> Exchange(const std::string& url, const std::string& caFile, const std::string* postBody) {
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
  if (postBody) {
    // libcurl keeps this pointer without copying, so the body must live until the transfer ends.
    // The size is set separately since an encoded packet can hold zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(postBody->size()));
  }
  long status = 0;
  std::string location;
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* redirect = nullptr;
    if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) location = redirect;
  }
  curl_easy_cleanup(curl);
  return {status, location};
}

TEST(signinPeerSet, TheSetsPkceRequestFeedsTheFacebookAuthPage) {
  vorn::test::PeerSet set(vorn::test::Scenario::Named("existing-family"),
                          (std::filesystem::temp_directory_path() / "vorn-signin-peers").string());
  // Signed by the set's own CA, so set.caFile() verifies both the login peer and this one.
  OAuthPeer oauth(vorn::test::MakeServerCertificate(set.ca()));
  // There is no StorePkce call here: the verifier posted to /PKCE has to reach the page through
  // this link.
  vorn::test::LinkFacebookAuth(set.login(), oauth);
  const std::string verifier = "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
  const std::string state = "0f8fad5b-d9cb-469f-a165-70867728950e";
  C2LS::sNetSend_PKCET pkce;
  pkce.UserType = VORN::eNetSNSAccessType::FACEBOOK;
  pkce.State = state;
  pkce.CodeVerifier = verifier;
  const auto bytes = VORN::NetPacket::EncodeToVector(pkce);
  const std::string body(bytes.begin(), bytes.end());
  EXPECT_EQ(Exchange(set.login().http().Url("/PKCE"), set.caFile(), &body).first, 200);

  // The state must equal the one posted above, under which the verifier is kept. The challenge is
  // the S256 of that verifier.
  const std::string dialog = VORN::Experimental::cAuthProviderFacebook::AuthorizationUrl(
      "https://" + oauth.Host() + "/v23.0/dialog/oauth", "fb-app-7", oauth.RedirectUrl(), state,
      "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
  const auto [dialogStatus, toRedirect] = Exchange(dialog, set.caFile(), nullptr);
  EXPECT_EQ(dialogStatus, 302);
  const auto [redirectStatus, toScheme] = Exchange(toRedirect, set.caFile(), nullptr);
  EXPECT_EQ(redirectStatus, 302);
  EXPECT_EQ(toScheme, "vorn.scheme://auth/?result=SUCCESS&auth_code=fb-auth-2");
  EXPECT_EQ(oauth.Verdicts(), (std::vector<std::string>{"dialog ok", "exchange ok"}));
}

}  // namespace
