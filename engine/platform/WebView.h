#pragma once
// The in-app web view: a component on a scene object that loads an address
// or an HTML text, shows over the game, registers URL schemes and reports
// page starts, page ends, loading errors, scheme messages and close requests.
// What stands behind it is a WebViewBackend: none here (loads go nowhere and
// nothing is reported), ScriptedWebView in tests.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/math/Rect.h"

namespace engine {

class RectTransform;
class WebView;

// A navigation to an address of a registered scheme: "vorn.scheme://auth?a=1".
struct WebViewMessage {
  std::string scheme;  // "vorn.scheme"
  std::string path;    // "auth"
  std::map<std::string, std::string> args;  // the query, unescaped; a repeated key keeps its last value
  std::string rawMessage;
};

class WebViewBackend {
 public:
  virtual ~WebViewBackend() = default;
  virtual void Load(WebView& view, const std::string& url) = 0;
  virtual void LoadHTMLString(WebView& view, const std::string& html, const std::string& baseUrl) = 0;
  virtual void Show(WebView& view, float duration) = 0;
  virtual void Hide(WebView& view, float duration) = 0;
  virtual void UpdateFrame(WebView& view, const Rect& frame) = 0;
  virtual void Destroyed(WebView& view) = 0;
  virtual void CleanCache(WebView& /*view*/) {}
};

class WebView : public Behaviour {
  VORN_ENGINE_TYPE(WebView, Behaviour)

 public:
  // The backend of every web view made from now on (none: loads go nowhere).
  static void SetBackend(std::shared_ptr<WebViewBackend> backend);
  static const std::shared_ptr<WebViewBackend>& backend();

  bool RestoreViewHierarchyOnResume = false;
  bool EmbeddedToolbarShown = false;
  bool ShowSpinnerWhileLoading = false;
  bool AllowThirdPartyCookies = false;
  // A page may open windows of its own (a sign-in page's pop-ups); the
  // backend shows them inside the view.
  bool SupportMultipleWindows = false;

  void SetFrame(const Rect& frame) { frame_ = frame; }
  const Rect& frame() const { return frame_; }
  void SetReferenceRectTransform(RectTransform* rect) { reference_ = rect; }
  RectTransform* referenceRectTransform() const { return reference_; }
  void UpdateFrame();

  void Load(const std::string& url);
  void LoadHTMLString(const std::string& html, const std::string& baseUrl);
  void Show(bool fade, int edge, float duration, std::function<void()> completion = {});
  void Hide(bool fade, int edge, float duration, std::function<void()> completion = {});
  bool isShown() const { return shown_; }

  // Forgets the pages' cached data.
  void CleanCache();
  void AddUrlScheme(const std::string& scheme);
  void RemoveUrlScheme(const std::string& scheme);
  bool IsSchemeRegistered(const std::string& scheme) const;
  const std::string& url() const { return url_; }

  // Handlers, called in the order added.
  std::vector<std::function<void(const std::string& url)>> OnPageStarted;
  std::vector<std::function<void(int statusCode, const std::string& url)>> OnPageFinished;
  std::vector<std::function<void(int errorCode, const std::string& message)>> OnPageErrorReceived;
  std::vector<std::function<void(const WebViewMessage& message)>> OnMessageReceived;
  // The page or the tool bar asks to close; the view closes unless one answers false.
  std::function<bool(WebView& view)> OnShouldClose;

  // For backends: report what the page did. A navigation to a registered
  // scheme becomes a message instead of a page start.
  void ReportNavigation(const std::string& url);
  void ReportPageFinished(int statusCode, const std::string& url);
  void ReportError(int errorCode, const std::string& message);
  // True when the view was closed (destroyed).
  bool ReportCloseRequest();

  // "scheme://path?query" of a registered scheme; false for any other address.
  static bool ParseMessage(const std::string& url, WebViewMessage& out);

 protected:
  void OnDestroy() override;

 private:
  Rect frame_;
  RectTransform* reference_ = nullptr;
  bool shown_ = false;
  std::string url_;
  std::vector<std::string> schemes_;
};

}  // namespace engine
