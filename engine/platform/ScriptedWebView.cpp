/*
 * Stands in for a web view by playing scripted steps instead of loading pages. A load notes the
 * view as live, logs the call, picks the steps by URL and posts them to the main thread, where the
 * view gets its reports in order. Show, Hide and the like just note and log, and Destroyed takes
 * the view off the live list.
 */
#include "engine/platform/ScriptedWebView.h"

#include <algorithm>

#include "engine/MainThread.h"
#include "engine/Object.h"

namespace engine {

void ScriptedWebView::Script(std::string prefix, std::vector<Step> steps) {
  scripts_.emplace_back(std::move(prefix), std::move(steps));
}

int ScriptedWebView::LiveViews() const { return static_cast<int>(live_.size()); }

// Adds each view once, so it counts as live from its first operation, not from its creation.
void ScriptedWebView::Seen(WebView& view) {
  if (std::find(live_.begin(), live_.end(), &view) == live_.end()) live_.push_back(&view);
}

void ScriptedWebView::Play(WebView& view, const std::string& url) {
  std::vector<Step> steps{{Step::Kind::Navigate, url, 0, {}}, {Step::Kind::Finish, url, 200, {}}};
  for (const auto& [prefix, script] : scripts_) {
    // True when the URL starts with the prefix. The first match in the order added wins: with "a/"
    // added before "a/b", "a/b/c" plays the steps of "a/".
    if (url.rfind(prefix, 0) == 0) {
      steps = script;
      break;
    }
  }
  Ref<WebView> ref(&view);
  MainThread::Post([ref, steps] {
    for (const Step& s : steps) {
      // Looked up anew for each step, since a report may run code that destroys the view, as
      // CloseRequest does below.
      WebView* v = ref.Get();
      if (!v) return;  // destroyed meanwhile: nothing more is reported
      switch (s.kind) {
        case Step::Kind::Navigate: v->ReportNavigation(s.url); break;
        case Step::Kind::Finish: v->ReportPageFinished(s.code, s.url); break;
        case Step::Kind::Error: v->ReportError(s.code, s.message); break;
        case Step::Kind::CloseRequest:
          if (v->ReportCloseRequest()) Object::DestroyImmediate(v);
          break;
      }
    }
  });
}

void ScriptedWebView::RequestClose(WebView& view) {
  Ref<WebView> ref(&view);
  MainThread::Post([ref] {
    if (WebView* v = ref.Get(); v && v->ReportCloseRequest()) Object::DestroyImmediate(v);
  });
}

void ScriptedWebView::Load(WebView& view, const std::string& url) {
  Seen(view);
  calls_.push_back("Load " + url);
  Play(view, url);
}

void ScriptedWebView::LoadHTMLString(WebView& view, const std::string& /*html*/, const std::string& baseUrl) {
  Seen(view);
  calls_.push_back("LoadHTMLString " + baseUrl);
  Play(view, baseUrl);
}

void ScriptedWebView::Show(WebView& view, float /*duration*/) {
  Seen(view);
  calls_.push_back("Show");
}

void ScriptedWebView::Hide(WebView& view, float /*duration*/) {
  Seen(view);
  calls_.push_back("Hide");
}

void ScriptedWebView::CleanCache(WebView& view) {
  Seen(view);
  calls_.push_back("CleanCache");
}

void ScriptedWebView::UpdateFrame(WebView& view, const Rect& f) {
  Seen(view);
  // The casts cut toward zero, so an x of 10.9 is logged as 10.
  calls_.push_back("UpdateFrame " + std::to_string(static_cast<int>(f.x)) + " " + std::to_string(static_cast<int>(f.y)) +
                   " " + std::to_string(static_cast<int>(f.width)) + " " + std::to_string(static_cast<int>(f.height)));
}

// Leaves out Seen, which would put a view not on the list back there.
void ScriptedWebView::Destroyed(WebView& view) {
  live_.erase(std::remove(live_.begin(), live_.end(), &view), live_.end());
  calls_.push_back("Destroyed");
}

}  // namespace engine
