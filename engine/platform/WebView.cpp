/*
 * Keeps a web view's own state (address, visibility, schemes) and forwards commands to the one
 * backend shared through a static slot; with no backend the state still changes but nothing loads.
 * Events come back the other way: a backend calls the Report methods, which run the view's
 * handlers. ReportNavigation first passes the address through ParseMessage to tell scheme messages
 * from page starts.
 */
#include "engine/platform/WebView.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "runtime/Url.h"

namespace engine {

namespace {

std::shared_ptr<WebViewBackend>& WebViewBackendSlot() {
  static std::shared_ptr<WebViewBackend> backend;
  return backend;
}

}  // namespace

void WebView::SetBackend(std::shared_ptr<WebViewBackend> backend) { WebViewBackendSlot() = std::move(backend); }

const std::shared_ptr<WebViewBackend>& WebView::backend() { return WebViewBackendSlot(); }

void WebView::UpdateFrame() {
  if (auto& b = WebViewBackendSlot()) b->UpdateFrame(*this, frame_);
}

void WebView::Load(const std::string& url) {
  url_ = url;
  if (auto& b = WebViewBackendSlot()) b->Load(*this, url);
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseUrl) {
  url_ = baseUrl;
  if (auto& b = WebViewBackendSlot()) b->LoadHTMLString(*this, html, baseUrl);
}

void WebView::Show(bool /*fade*/, int /*edge*/, float duration, std::function<void()> completion) {
  shown_ = true;
  if (auto& b = WebViewBackendSlot()) b->Show(*this, duration);
  // Runs at once, without waiting for the duration, and also when there is no backend.
  if (completion) completion();
}

void WebView::Hide(bool /*fade*/, int /*edge*/, float duration, std::function<void()> completion) {
  shown_ = false;
  if (auto& b = WebViewBackendSlot()) b->Hide(*this, duration);
  if (completion) completion();
}

void WebView::CleanCache() {
  if (auto& b = WebViewBackendSlot()) b->CleanCache(*this);
}

void WebView::AddUrlScheme(const std::string& scheme) {
  if (!IsSchemeRegistered(scheme)) schemes_.push_back(scheme);
}

void WebView::RemoveUrlScheme(const std::string& scheme) {
  schemes_.erase(std::remove(schemes_.begin(), schemes_.end(), scheme), schemes_.end());
}

bool WebView::IsSchemeRegistered(const std::string& scheme) const {
  return std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end();
}

bool WebView::ParseMessage(const std::string& url, WebViewMessage& out) {
  const size_t colon = url.find("://");
  // An address that begins with "://" has an empty scheme and is refused before out is touched.
  if (colon == std::string::npos || colon == 0) return false;
  out = {};
  out.rawMessage = url;
  out.scheme = url.substr(0, colon);
  std::string rest = url.substr(colon + 3);
  const size_t hash = rest.find('#');
  if (hash != std::string::npos) rest.erase(hash);
  const size_t q = rest.find('?');
  out.path = rest.substr(0, q);
  if (q == std::string::npos) return true;
  const std::string query = rest.substr(q + 1);
  // For "a=1&&b" the pieces are "a=1", "" and "b": the empty one is skipped, and b, having no '=',
  // gets an empty value. Splitting comes before unescaping, so an escaped '&' or '=' stays inside
  // its key or value.
  for (size_t start = 0; start <= query.size();) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      const std::string key = runtime::UrlUnescape(pair.substr(0, eq));
      out.args[key] = eq == std::string::npos ? std::string() : runtime::UrlUnescape(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return true;
}

void WebView::ReportNavigation(const std::string& url) {
  WebViewMessage m;
  if (ParseMessage(url, m) && IsSchemeRegistered(m.scheme)) {
    // The loop runs over a copy, because a handler may add or remove handlers and so invalidate
    // iterators into the member.
    auto handlers = OnMessageReceived;
    for (auto& h : handlers) h(m);
    return;
  }
  url_ = url;
  auto handlers = OnPageStarted;
  for (auto& h : handlers) h(url);
}

void WebView::ReportPageFinished(int statusCode, const std::string& url) {
  auto handlers = OnPageFinished;
  for (auto& h : handlers) h(statusCode, url);
}

void WebView::ReportError(int errorCode, const std::string& message) {
  auto handlers = OnPageErrorReceived;
  for (auto& h : handlers) h(errorCode, message);
}

bool WebView::ReportCloseRequest() {
  const bool close = !OnShouldClose || OnShouldClose(*this);
  return close;
}

void WebView::OnDestroy() {
  if (auto& b = WebViewBackendSlot()) b->Destroyed(*this);
}

}  // namespace engine
