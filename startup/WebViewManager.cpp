/*
 * Keeps one shared web view at a time for the rest of the program, full screen or fitted to a
 * rectangle. Creating a view releases the previous one, sets up the new one with its tool bar and
 * then applies the frame; loading and showing are separate steps after that and do nothing without
 * a view. Update applies the frame again when the screen orientation changes. The sign-in adapter
 * wraps the same shared view behind the SignInWebView interface.
 */
#include "startup/WebViewManager.h"

#include "engine/GameObject.h"
#include "shell/GameMain.h"

namespace VORN {

VORN_REGISTER_TYPE(WebViewManager)

namespace {

// Remembers the view it opened and acts on it only while the manager still holds that very view;
// otherwise the commands after Open do nothing.
class ManagedSignInWebView final : public Experimental::SignInWebView {
 public:
  void Open(const std::string& doneButtonText, Events events) override {
    // A copy, so the button text set here does not reach the shared default.
    WebViewToolBarOption option = WebViewManager::DefaultToolBarOption;
    option.doneButtonText = doneButtonText;
    WebViewManager::CreateFullScreenWebView(true, true, option);
    _view = engine::Ref<engine::WebView>(WebViewManager::webView());
    engine::WebView* view = _view.Get();
    if (!view) return;
    view->SupportMultipleWindows = true;
    // The handlers stay with the view after Open returns, so they share ownership of the events.
    auto e = std::make_shared<Events>(std::move(events));
    view->OnPageStarted.push_back([e](const std::string& url) {
      if (e->onPageStarted) e->onPageStarted(url);
    });
    view->OnMessageReceived.push_back([e](const engine::WebViewMessage& m) {
      if (e->onMessageReceived) e->onMessageReceived(m.rawMessage, m.args.size());
    });
    // Replaces the handler that InitWebView set, so it has to come after the view is created.
    // Without an onShouldClose event closing is allowed; a false from it keeps the view open.
    view->OnShouldClose = [e](engine::WebView&) {
      const bool allow = !e->onShouldClose || e->onShouldClose();
      if (allow) WebViewManager::CloseWebView();
      return allow;
    };
  }
  void Load(const std::string& url) override {
    if (Live()) WebViewManager::LoadWebView({}, url);
  }
  void Show() override {
    if (Live()) WebViewManager::ShowWebView();
  }
  void Hide(bool fade, bool edge, float duration) override {
    if (engine::WebView* v = Live()) v->Hide(fade, edge ? 1 : 0, duration);
  }
  void CleanCache() override {
    if (engine::WebView* v = Live()) v->CleanCache();
  }
  void AddUrlScheme(const std::string& scheme) override {
    if (engine::WebView* v = Live()) v->AddUrlScheme(scheme);
  }
  void RemoveUrlScheme(const std::string& scheme) override {
    if (engine::WebView* v = Live()) v->RemoveUrlScheme(scheme);
  }
  void Close() override {
    if (Live()) WebViewManager::CloseWebView();
  }

 private:
  engine::WebView* Live() const {
    engine::WebView* v = _view.Get();
    // The manager may have replaced the view since Open, so a live pointer is not enough: it must
    // also be the current one.
    return v && v == WebViewManager::webView() ? v : nullptr;
  }
  engine::Ref<engine::WebView> _view;
};

}  // namespace

std::shared_ptr<Experimental::SignInWebView> WebViewManager::CreateSignInWebView() {
  return std::make_shared<ManagedSignInWebView>();
}

void WebViewManager::InitWebView(bool useToolBar, bool useLoadingSpinner) {
  // An existing view keeps its settings, which is why the Create methods release it first.
  if (_webView) return;
  Arvelin::BaseWebViewManager* self = inst();
  if (!self) return;
  engine::WebView* view = self->gameObject()->AddComponent<engine::WebView>();
  view->RestoreViewHierarchyOnResume = true;
  view->EmbeddedToolbarShown = useToolBar;
  view->ShowSpinnerWhileLoading = useLoadingSpinner;
  view->AllowThirdPartyCookies = true;
  view->OnShouldClose = [](engine::WebView&) {
    ReleaseWebView();
    return true;
  };
  _webView = engine::Ref<engine::WebView>(view);
  // Recorded now so that the first Update does not take the starting orientation for a change.
  _lastOrientation = engine::Screen::orientation();
}

void WebViewManager::ApplyFrame() {
  engine::WebView* view = _webView.Get();
  if (!view) return;
  if (_isFullScreen) {
    // The size recorded at start-up, whatever the resolution is now.
    view->SetFrame({0, 0, static_cast<float>(GameMain::originalScreenWidth),
                    static_cast<float>(GameMain::originalScreenHeight)});
  }
  view->UpdateFrame();
}

void WebViewManager::CreateFullScreenWebView(bool useToolBar, bool useLoadingSpinner,
                                             const WebViewToolBarOption& option) {
  ReleaseWebView();
  InitWebView(useToolBar, useLoadingSpinner);
  ApplyWebViewToolBarOption(option);
  // Set before ApplyFrame, which reads it to choose the frame.
  _isFullScreen = true;
  ApplyFrame();
}

void WebViewManager::CreateWindowedWebView(engine::RectTransform* referenceRect, bool useToolBar,
                                           bool useLoadingSpinner, const WebViewToolBarOption& option) {
  ReleaseWebView();
  InitWebView(useToolBar, useLoadingSpinner);
  ApplyWebViewToolBarOption(option);
  _isFullScreen = false;
  // ApplyFrame sets no explicit frame for a window, so the rectangle must be given before it.
  if (engine::WebView* view = _webView.Get()) view->SetReferenceRectTransform(referenceRect);
  ApplyFrame();
}

void WebViewManager::LoadWebView(const SetupAction& setup, const std::string& url) {
  engine::WebView* view = _webView.Get();
  if (!view) return;
  if (setup) setup(*view);
  view->Load(url);
}

void WebViewManager::LoadWebViewByHTML(const SetupAction& setup, const std::string& html, const std::string& baseUrl) {
  engine::WebView* view = _webView.Get();
  if (!view) return;
  if (setup) setup(*view);
  view->LoadHTMLString(html, baseUrl);
}

// Takes copies, since the routine may run on after the caller's strings are gone.
engine::Routine WebViewManager::LoadWebViewAsync(SetupAction setup, std::string url) {
  engine::WebView* view = _webView.Get();
  if (!view) co_return;
  if (setup) setup(*view);
  auto finished = std::make_shared<bool>(false);
  // Added before the load so that a page that finishes quickly is not missed.
  view->OnPageFinished.push_back([finished](int, const std::string&) { *finished = true; });
  view->Load(url);
  // A view closed before its page ended ends the wait too.
  const engine::WaitUntil loaded{[finished] { return *finished || !_webView; }};
  co_await loaded;
}

void WebViewManager::ShowWebView() {
  if (engine::WebView* view = _webView.Get()) view->Show(false, 0, 0.4f);
}

void WebViewManager::ReleaseWebView() {
  engine::WebView* view = _webView.Get();
  // The reference is dropped first, so code that runs during the destruction finds no current
  // view.
  _webView = {};
  _lastOrientation.reset();
  if (view) engine::Object::DestroyImmediate(view);
}

void WebViewManager::Update() {
  if (!_webView) return;
  const auto now = engine::Screen::orientation();
  if (_lastOrientation && *_lastOrientation != now) ApplyFrame();
  _lastOrientation = now;
}

void WebViewManager::OnApplicationFocus(bool hasFocus) {
  if (!hasFocus && _webView) ShowWebView();
}

void WebViewManager::OnDestroy() {
  ReleaseWebView();
  Arvelin::BaseWebViewManager::OnDestroy();
}

}  // namespace VORN
