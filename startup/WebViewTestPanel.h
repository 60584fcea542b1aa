#pragma once
// A developer panel for trying the in-app web view outside the game's flows:
// an address, full screen or a placement rectangle, the view's tool bar, and
// a button that opens the page. No window of the client opens it.
#include <string>

#include "engine/Ref.h"
#include "engine/platform/WebView.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIInputField.h"
#include "framework/UIToggle.h"

namespace VORN::Experimental::WebView {

class Temp {
 public:
  // The text as a single-precision number; 0 when it is none.
  static float ToFloat(const std::string& text);
};

class Controller : public engine::Behaviour {
  VORN_ENGINE_TYPE(Controller, engine::Behaviour)

 public:
  float RectPosX() const { return FieldValue(fldRectPosX.Get()); }
  float RectPosY() const { return FieldValue(fldRectPosY.Get()); }
  float RectWidth() const { return FieldValue(fldRectWidth.Get()); }
  float RectHeight() const { return FieldValue(fldRectHeight.Get()); }
  void OnClick_BtnShow();
  void CloseWebView();
  engine::WebView* View() const { return _webView.Get(); }

  engine::Ref<engine::RectTransform> rtWebView;
  engine::Ref<engine::InputField> fldUrl;
  engine::Ref<Arvelin::UIToggle> tglUseFullScreen;
  engine::Ref<Arvelin::UIToggle> tglUseToolBar;
  engine::Ref<engine::InputField> fldRectPosX;
  engine::Ref<engine::InputField> fldRectPosY;
  engine::Ref<engine::InputField> fldRectWidth;
  engine::Ref<engine::InputField> fldRectHeight;
  engine::Ref<Arvelin::UIButton> btnShow;

 protected:
  void Awake() override;
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  static float FieldValue(const engine::InputField* field);
  void Reframe();

  engine::Ref<engine::WebView> _webView;
};

}  // namespace VORN::Experimental::WebView
