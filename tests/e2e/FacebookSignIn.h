#pragma once
// What a Facebook sign-in on the booted client needs around it: the cloud
// sign-in service (Facebook is offered only beside it), the OAuth dialog and
// the login web host's page fed by the login server's PKCE requests, an
// in-app browser that walks their redirects over HTTPS, and the deployment's
// settings naming them. Made before the client boots, undone when it goes.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlatformFakes.h"
#include "engine/Ref.h"
#include "engine/platform/WebView.h"
#include "tests/e2e/RoadPlay.h"
#include "tests/fixtures/peers/OAuthPeer.h"

namespace vorn::e2e {

// The in-app browser as a phone's walks a sign-in page: each address a page
// start (a registered scheme's a message instead), the next one the answer's
// redirect, over HTTPS trusting the server set's authority.
class RedirectWalkingWebView final : public engine::WebViewBackend {
 public:
  explicit RedirectWalkingWebView(std::string caFile) : caFile_(std::move(caFile)) {}
  std::vector<std::string> walked;
  bool shown = false;
  int destroyed = 0;
  // Walks that stop at their first page, as a player reading it.
  int held = 0;
  // The player presses the tool bar's done button on the page shown now;
  // false when no page is held.
  bool PressDone();

  void Load(engine::WebView& view, const std::string& url) override;
  void LoadHTMLString(engine::WebView&, const std::string&, const std::string&) override {}
  void Show(engine::WebView&, float) override { shown = true; }
  void Hide(engine::WebView&, float) override {}
  void UpdateFrame(engine::WebView&, const engine::Rect&) override {}
  void Destroyed(engine::WebView&) override { ++destroyed; }

 private:
  void Walk(const engine::Ref<engine::WebView>& view, std::string url);
  std::string caFile_;
  engine::Ref<engine::WebView> holding_;
};

struct FacebookSignIn {
  static constexpr const char* kAppId = "fb-app-7";
  // What the login web host passes back to the app: the credential the login server takes.
  static constexpr const char* kExchangedCode = "fb-auth-2";

  std::shared_ptr<engine::CloudAuthFake> cloud = std::make_shared<engine::CloudAuthFake>();
  std::unique_ptr<vorn::test::OAuthPeer> oauth;
  std::shared_ptr<RedirectWalkingWebView> browser;
  // The player refuses at the dialog, which sends him back with an error.
  bool denyAtDialog = false;

  FacebookSignIn();
  ~FacebookSignIn();
  FacebookSignIn(const FacebookSignIn&) = delete;
  FacebookSignIn& operator=(const FacebookSignIn&) = delete;
  // Set as the case's `beforeBoot`: the pages beside `set`, and the settings.
  void Install(vorn::test::PeerSet& set);
  // The dialog's address starts the walk, the app's scheme with the code ends it.
  std::string WalkFault() const;
};

}  // namespace vorn::e2e
