/*
 * Drives a web view from a panel's input fields: submitted numbers move or size the placement
 * rectangle and then reframe an open view, while the show button creates the view on first use,
 * sets its frame and tool bar, and loads the typed address. Start copies the rectangle's placement
 * into the number fields, because a submit rebuilds the position or size pair from them. The
 * handlers hold a Ref to the panel and test it first, so a call after the panel is gone does
 * nothing to it. Closing destroys the view, and the next show makes a new one.
 */
#include "startup/WebViewTestPanel.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Screen.h"
#include "runtime/Convert.h"

namespace VORN::Experimental::WebView {

namespace web_view_panel_types {
VORN_REGISTER_TYPE(Controller)
}  // namespace web_view_panel_types

float Temp::ToFloat(const std::string& text) {
  try {
    const float v = runtime::ParseSingle(text);
    // Text that parses to infinity or NaN also becomes 0, so the rectangle never gets a non-finite
    // number.
    return std::isfinite(v) ? v : 0.0f;
  } catch (const std::exception&) {
    return 0.0f;
  }
}

float Controller::FieldValue(const engine::InputField* field) { return field ? Temp::ToFloat(field->text()) : 0.0f; }

void Controller::Reframe() {
  if (_webView) _webView->UpdateFrame();
}

void Controller::Awake() {
  engine::Behaviour::Awake();
  engine::Ref<Controller> self(this);
  if (btnShow) btnShow->onClick().AddListener([self] {
    if (self) self->OnClick_BtnShow();
  });
  // This outer lambda borrows self only while Awake runs; the listener it adds takes its own copy,
  // which outlives Awake.
  const auto onSubmit = [&self](engine::InputField* field, auto apply) {
    if (!field) return;
    field->onSubmit().AddListener([self, apply](const std::string& text) {
      if (!self || !self->rtWebView) return;
      apply(*self.Get(), Temp::ToFloat(text));
      self->Reframe();
    });
  };
  // Each field changes one axis and rereads the other from its own field, so an empty neighbour
  // counts as 0.
  onSubmit(fldRectPosX.Get(), [](Controller& c, float v) { c.rtWebView->SetAnchoredPosition({v, c.RectPosY()}); });
  onSubmit(fldRectPosY.Get(), [](Controller& c, float v) { c.rtWebView->SetAnchoredPosition({c.RectPosX(), v}); });
  onSubmit(fldRectWidth.Get(), [](Controller& c, float v) { c.rtWebView->SetSizeDelta({v, c.RectHeight()}); });
  onSubmit(fldRectHeight.Get(), [](Controller& c, float v) { c.rtWebView->SetSizeDelta({c.RectWidth(), v}); });
  if (tglUseToolBar) tglUseToolBar->onValueChanged().AddListener([self](bool on) {
    if (self && self->_webView) self->_webView->EmbeddedToolbarShown = on;
  });
}

engine::Routine Controller::Start() {
  if (rtWebView) {
    const auto text = [](float v) {
      std::string s = std::to_string(v);
      // Trailing zeros go first, then a bare point: 120.500000 becomes 120.5, and 100.000000
      // becomes 100. The point that to_string writes keeps the whole-number zeros from being
      // erased.
      s.erase(s.find_last_not_of('0') + 1);
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    };
    const engine::Vector2 at = rtWebView->anchoredPosition();
    const engine::Vector2 size = rtWebView->sizeDelta();
    if (fldRectPosX) fldRectPosX->SetTextWithoutNotify(text(at.x));
    if (fldRectPosY) fldRectPosY->SetTextWithoutNotify(text(at.y));
    if (fldRectWidth) fldRectWidth->SetTextWithoutNotify(text(size.x));
    if (fldRectHeight) fldRectHeight->SetTextWithoutNotify(text(size.y));
  }
  co_return;
}

void Controller::OnClick_BtnShow() {
  if (!_webView) {
    engine::GameObject* go = engine::GameObject::Create("WebView");
    _webView = go->AddComponent<engine::WebView>();
  }
  engine::Ref<Controller> self(this);
  _webView->OnShouldClose = [self](engine::WebView&) {
    if (self) self->CloseWebView();
    return true;
  };
  if (tglUseFullScreen && tglUseFullScreen->isOn()) {
    _webView->SetReferenceRectTransform(nullptr);
    _webView->SetFrame({0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
  } else {
    _webView->SetReferenceRectTransform(rtWebView.Get());
  }
  _webView->EmbeddedToolbarShown = tglUseToolBar && tglUseToolBar->isOn();
  _webView->Load(fldUrl ? fldUrl->text() : std::string());
  _webView->Show(false, 0, 0.4f);
}

void Controller::CloseWebView() {
  if (!rtWebView || !_webView) return;
  engine::Object::Destroy(_webView.Get());
  _webView = nullptr;
}

void Controller::OnDestroy() {
  CloseWebView();
  engine::Behaviour::OnDestroy();
}

}  // namespace VORN::Experimental::WebView
