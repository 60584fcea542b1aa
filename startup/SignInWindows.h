#pragma once
// How the sign-in chain reaches its windows: the provider choice, the ID
// account's login and registration popups and the web view of the
// authorisation-code flow. The start-up layer installs the window manager's
// forms; tests install their own.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "startup/AuthTypes.h"

namespace VORN::Experimental {

enum class eSignInWindow { ProviderSelect, VistoraLogin, VistoraRegistry };

// The in-app web view as the authorisation-code flow drives it.
class SignInWebView {
 public:
  struct Events {
    std::function<void(const std::string& url)> onPageStarted;
    // A navigation to the registered scheme: the raw address and its number of query arguments.
    std::function<void(const std::string& raw, size_t argumentCount)> onMessageReceived;
    // The player closes the view; true lets it close.
    std::function<bool()> onShouldClose;
  };
  virtual ~SignInWebView() = default;
  // Full screen, tool bar with the done text, spinner, several windows allowed.
  virtual void Open(const std::string& doneButtonText, Events events) = 0;
  virtual void Load(const std::string& url) = 0;
  virtual void Show() = 0;
  virtual void Hide(bool fade, bool edge, float duration) = 0;
  virtual void CleanCache() = 0;
  virtual void AddUrlScheme(const std::string& scheme) = 0;
  virtual void RemoveUrlScheme(const std::string& scheme) = 0;
  // WebViewManager::CloseWebView.
  virtual void Close() = 0;
};

struct SignInWindows {
  std::function<void(Types::OnAuthComplete, Types::OnLogoutComplete, std::vector<std::shared_ptr<Types::IAuthProvider>>)>
      openProviderSelect;
  // The handler, the log-out action and an id to fill in ("" for none).
  std::function<void(Types::OnAuthComplete, Types::OnLogoutComplete, std::string)> openVistoraLogin;
  std::function<void(Types::OnAuthComplete)> openVistoraRegistry;
  std::function<void(eSignInWindow)> close;
  std::function<std::shared_ptr<SignInWebView>()> makeWebView;

  static SignInWindows& inst();
};

}  // namespace VORN::Experimental
