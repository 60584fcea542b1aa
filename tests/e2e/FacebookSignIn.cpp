/*
 * Plays the browser side of a sign-in with a web view backend that follows redirects through curl,
 * and a fixture that points the client at an OAuth peer. Load posts Walk to the main thread; Walk
 * records each address, reports it to the view and fetches it for the next one, until it meets a
 * registered scheme, a held page, an answer without a redirect or its hop limit. Install creates
 * the peer and the browser, and WalkFault later compares the recorded addresses and the peer's
 * verdicts with the expected ones.
 */
#include "tests/e2e/FacebookSignIn.h"

#include <curl/curl.h>

#include "engine/MainThread.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/platform/PlatformServices.h"
#include "startup/SignInSettings.h"
#include "tests/fixtures/peers/TestCertificates.h"
#include "tests/fixtures/peers/set/FacebookAuthRoute.h"
#include "tests/fixtures/peers/set/PeerSet.h"

namespace vorn::e2e {
namespace {

// The Location of a redirect, "" for any other answer.
std::string Fetch(const std::string& url, const std::string& caFile, long& status) {
  CURL* curl = curl_easy_init();
  if (!curl) return {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
  // Walk has to see every hop, and the last one may be an app scheme that curl cannot fetch, so
  // curl must not follow redirects itself.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  // Reporting every byte as taken discards the body; a smaller count would abort the transfer.
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
  std::string location;
  // A failed transfer leaves status as the caller set it, so Walk reports such a page finished
  // with 0.
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* redirect = nullptr;
    if (status >= 300 && status < 400 && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK &&
        redirect)
      location = redirect;
  }
  curl_easy_cleanup(curl);
  return location;
}

}  // namespace

void RedirectWalkingWebView::Load(engine::WebView& view, const std::string& url) {
  engine::Ref<engine::WebView> ref(&view);
  // A page starts after the load call, as the platform's view reports it.
  engine::MainThread::Post([this, ref, url] { Walk(ref, url); });
}

void RedirectWalkingWebView::Walk(const engine::Ref<engine::WebView>& view, std::string url) {
  for (int hop = 0; hop < 8 && !url.empty(); ++hop) {
    // Asked afresh at each hop, because the view may have gone since the last one.
    engine::WebView* v = view.Get();
    if (!v) return;
    engine::WebViewMessage message;
    // Settled before the report, so v is not touched after handlers have run.
    const bool toTheApp = engine::WebView::ParseMessage(url, message) && v->IsSchemeRegistered(message.scheme);
    walked.push_back(url);
    v->ReportNavigation(url);
    if (toTheApp) return;
    if (held > 0) {
      // Each held walk uses up one count: with held at 1 the first walk stops here and the second
      // goes through.
      --held;
      holding_ = view;
      return;
    }
    long status = 0;
    std::string next = Fetch(url, caFile_, status);
    if (next.empty()) {
      if (engine::WebView* still = view.Get()) still->ReportPageFinished(static_cast<int>(status), url);
      return;
    }
    url = std::move(next);
  }
}

bool RedirectWalkingWebView::PressDone() {
  engine::Ref<engine::WebView> view = holding_;
  // Cleared before the close request, so a second press finds no page and returns false.
  holding_ = {};
  engine::WebView* v = view.Get();
  if (!v) return false;
  // The view closes unless a handler keeps it; one that closed it itself leaves nothing to destroy.
  if (v->ReportCloseRequest())
    if (engine::WebView* still = view.Get()) engine::Object::DestroyImmediate(still);
  return true;
}

FacebookSignIn::FacebookSignIn() { engine::PlatformServices::SetCloudAuth(cloud); }

FacebookSignIn::~FacebookSignIn() {
  engine::PlatformServices::SetCloudAuth(nullptr);
  engine::WebView::SetBackend(nullptr);
  VORN::SignInSettings::Set({});
}

void FacebookSignIn::Install(vorn::test::PeerSet& set) {
  vorn::test::OAuthPeer::Options options;
  options.clientId = kAppId;
  options.exchangedCode = kExchangedCode;
  options.denyAtDialog = denyAtDialog;
  // The peer must exist before it is linked and before its Host() goes into the settings.
  oauth = std::make_unique<vorn::test::OAuthPeer>(vorn::test::MakeServerCertificate(set.ca()), options);
  vorn::test::LinkFacebookAuth(set.login(), *oauth);
  browser = std::make_shared<RedirectWalkingWebView>(set.caFile());
  engine::WebView::SetBackend(browser);
  // The deployment's: its app, the dialog's host and the live service's login web host.
  VORN::SignInSettings settings;
  settings.facebookAppId = kAppId;
  settings.facebookOAuthHost = oauth->Host();
  settings.loginWebHosts[Arvelin::eAppServiceType::LIVE] = oauth->Host();
  settings.urlScheme = "vorn.scheme";
  VORN::SignInSettings::Set(settings);
}

std::string FacebookSignIn::WalkFault() const {
  if (!browser || browser->walked.empty()) return "the sign-in page was never walked";
  const std::string dialog = "https://" + oauth->Host() + "/v23.0/dialog/oauth?client_id=" + kAppId + "&";
  // Only the start is compared; the closing & keeps a longer id such as fb-app-70 from matching.
  if (browser->walked.front().rfind(dialog, 0) != 0) return "the walk began at " + browser->walked.front();
  const std::string back = std::string("vorn.scheme://auth/?result=SUCCESS&auth_code=") + kExchangedCode;
  if (browser->walked.back() != back) return "the walk ended at " + browser->walked.back();
  const std::vector<std::string> verdicts{"dialog ok", "exchange ok"};
  if (oauth->Verdicts() != verdicts) {
    std::string heard;
    for (const auto& v : oauth->Verdicts()) heard += (heard.empty() ? "" : ", ") + v;
    return "the pages' verdicts: " + heard;
  }
  return {};
}

}  // namespace vorn::e2e
