#pragma once
// A web view backend for tests: records every call and answers loads from a
// script, each event on the main thread one frame after the call.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/platform/WebView.h"

namespace engine {

class ScriptedWebView : public WebViewBackend {
 public:
  struct Step {
    enum class Kind { Navigate, Finish, Error, CloseRequest } kind = Kind::Finish;
    std::string url;  // Navigate: where the page goes (a scheme address becomes a message)
    int code = 200;   // Finish: status; Error: error code
    std::string message;
  };

  // Loads of an address starting with `prefix` play `steps` (the first
  // matching script, in the order given); other loads start and finish with 200.
  void Script(std::string prefix, std::vector<Step> steps);
  void ClearScripts() { scripts_.clear(); }

  // "Load <url>", "LoadHTMLString <base>", "Show", "Hide", "UpdateFrame x y w h", "CleanCache", "Destroyed".
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  // Web views alive (made and not destroyed).
  int LiveViews() const;

  // As the page would, one frame from now.
  void RequestClose(WebView& view);

  void Load(WebView& view, const std::string& url) override;
  void LoadHTMLString(WebView& view, const std::string& html, const std::string& baseUrl) override;
  void Show(WebView& view, float duration) override;
  void Hide(WebView& view, float duration) override;
  void UpdateFrame(WebView& view, const Rect& frame) override;
  void Destroyed(WebView& view) override;
  void CleanCache(WebView& view) override;

 private:
  void Play(WebView& view, const std::string& url);
  void Seen(WebView& view);
  std::vector<std::pair<std::string, std::vector<Step>>> scripts_;
  std::vector<std::string> calls_;
  std::vector<const WebView*> live_;
};

}  // namespace engine
