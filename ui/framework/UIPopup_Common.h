#pragma once
// The question-and-answer dialog: a title, a body and up to three answer
// buttons (left, middle, right) plus a close button. It lays out the buttons
// and reports which one was pressed and when it was hidden; the caller
// closes it. Two clones share the design: UIPopup_TopCommon on the top-most
// layer, and the quit question UIPopup_EndGame on the system layer, outside
// the back history, without a resizable contents panel.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "shell/PopupServices.h"
#include "ui/framework/UIWindowKinds.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

// The dialog's parameters for one opening, passed as its only open argument
// (a shared record; the dialog does not keep it).
struct cDialogSetupParams {
  std::string title;
  std::string contents;
  eDialogButtonType buttonType = eDialogButtonType::None;
  // One label per shown button, left to right, counting only shown buttons.
  std::vector<std::string> buttonTexts;
  std::function<void(eDialogButtonType)> onClickAction;
  std::function<void()> onClosed;  // at every hide
  // Added to the contents panel's size for this opening.
  engine::Vector2 _PopupDeltaSize;
};

template <class TKind, bool kResizable>
class UIDialogWindow : public TKind {
 public:
  using eDialogButtonType = VORN::eDialogButtonType;
  using cDialogSetupParams = VORN::cDialogSetupParams;
  static constexpr int DIALOG_BUTTON_COUNT = 3;

  void Init(engine::AnyArgs args_) override;
  void Open(engine::AnyArgs args_) override;
  void Hide() override;
  virtual void SetDialog(const cDialogSetupParams& params_);
  // The right answer button (a tutorial step points at it).
  Arvelin::UIButton* BtnConfirm() const { return _btnAnswers[2].Get(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtContents;
  std::array<engine::Ref<Arvelin::UIButton>, DIALOG_BUTTON_COUNT> _btnAnswers;
  std::array<engine::Ref<Arvelin::UITextTMP>, DIALOG_BUTTON_COUNT> _txtAnswers;
  engine::Ref<engine::RectTransform> _PopupContentsTr;

 protected:
  UIDialogWindow() = default;
  void Awake() override;
  // The close button: the top window, or this class for a window outside the history.
  virtual void OnClickClose();

  std::function<void(eDialogButtonType)> _onClickAction;
  std::function<void()> _onClosed;
  engine::Vector2 _OriginSize;
};

class UIPopup_Common : public UIDialogWindow<Arvelin::UIPopup, true> {
  using Base = UIDialogWindow<Arvelin::UIPopup, true>;
  VORN_ENGINE_TYPE(UIPopup_Common, Base)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Common>& f);
};

class UIPopup_TopCommon : public UIDialogWindow<UISystemPopup, true> {
  using Base = UIDialogWindow<UISystemPopup, true>;
  VORN_ENGINE_TYPE(UIPopup_TopCommon, Base)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_TopCommon>& f);
};

class UIPopup_EndGame : public UIDialogWindow<UISystem, false> {
  using Base = UIDialogWindow<UISystem, false>;
  VORN_ENGINE_TYPE(UIPopup_EndGame, Base)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_EndGame>& f);

 protected:
  void OnClickClose() override;
};

// The dialog's parts apart: the answers in a row under the text, each label
// over its button and taking no tap of its own.
template <class TKind, bool kResizable>
void LayOutDialog(UIDialogWindow<TKind, kResizable>& w);

}  // namespace VORN
