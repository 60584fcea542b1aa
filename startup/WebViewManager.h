#pragma once
// The one in-app web view over the game: made full screen or fitted to a
// screen rectangle, loaded with an address or an HTML text, shown, and
// destroyed when the page or a caller closes it.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/math/Color.h"
#include "engine/platform/WebView.h"
#include "engine/ui/Screen.h"
#include "framework/ManagerShells.h"
#include "startup/SignInWindows.h"

namespace engine {
class RectTransform;
}

namespace VORN {

struct WebViewToolBarOption {
  enum class ePosition : int32_t { Top = 0, Bottom = 1 };
  engine::Color toolBarColor{1, 1, 1, 1};
  ePosition position = ePosition::Top;
  std::optional<std::string> titleText;
  engine::Color titleTextColor{0, 0, 0, 1};
  bool isNavButtonVisible = true;
  engine::Color buttonTextColor{0, 0, 0, 1};
  std::string doneButtonText = "{완료}";
  std::string backButtonText = "{이전}";
  std::string forwardButtonText = "{다음}";
};

class WebViewManager final : public Arvelin::BaseWebViewManager {
  VORN_ENGINE_TYPE(WebViewManager, Arvelin::BaseWebViewManager)

 public:
  using SetupAction = std::function<void(engine::WebView&)>;
  static inline const WebViewToolBarOption DefaultToolBarOption{};

  engine::Routine Initialize() override { return {}; }
  void Terminate() override { ReleaseWebView(); }

  static engine::WebView* webView() { return _webView.Get(); }
  static bool IsWebViewClosed() { return !_webView; }
  static void CreateFullScreenWebView(bool useToolBar, bool useLoadingSpinner, const WebViewToolBarOption& option);
  static void CreateWindowedWebView(engine::RectTransform* referenceRect, bool useToolBar, bool useLoadingSpinner,
                                    const WebViewToolBarOption& option);
  static void LoadWebView(const SetupAction& setup, const std::string& url);
  static void LoadWebViewByHTML(const SetupAction& setup, const std::string& html, const std::string& baseUrl);
  static engine::Routine LoadWebViewAsync(SetupAction setup, std::string url);
  static void ShowWebView();
  static void CloseWebView() { ReleaseWebView(); }
  static void ApplyWebViewToolBarOption(const WebViewToolBarOption& /*option is not applied*/) {}
  // The sign-in flows' view over the one web view (made full screen with
  // tool bar and spinner when opened); once another view has taken its
  // place, or it was closed, its calls do nothing.
  static std::shared_ptr<Experimental::SignInWebView> CreateSignInWebView();

 protected:
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  static void InitWebView(bool useToolBar, bool useLoadingSpinner);
  static void ReleaseWebView();
  static void ApplyFrame();

  static inline engine::Ref<engine::WebView> _webView;
  static inline bool _isFullScreen = false;
  static inline std::optional<engine::ScreenOrientation> _lastOrientation;
};

}  // namespace VORN
