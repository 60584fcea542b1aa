#pragma once
// Two question dialogs beside the common one: the consent dialog with a
// "don't ask again today" check box, and the cost dialog that shows what an
// action costs, optionally scaled by a count slider.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/UIToggle.h"
#include "ui/framework/UICountSlider.h"
#include "ui/framework/UICurrency.h"
#include "ui/framework/UIPopup_Common.h"

namespace engine {
class TemplateContext;
}

namespace VORN {

class UISlot_ItemIcon;

class UIPopup_Common_Consent : public UIPopup_Common {
  VORN_ENGINE_TYPE(UIPopup_Common_Consent, UIPopup_Common)

 public:
  struct cConsentDialogSetupParams : cDialogSetupParams {
    std::function<void(bool)> onClickCheckBoxFunc;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_Common_Consent>& f);
  // Takes its own record, or the shell's dialog record.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIToggle> _tglCheckBox;

 protected:
  void Awake() override;

 private:
  void ReportCheckBox();
  std::function<void(bool)> _onClickCheckBoxFunc;
};

class UIPopup_Common_Cost : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Common_Cost, Arvelin::UIPopup)

 public:
  struct SetupArgs {
    std::string title;
    std::string contents;
    CurrencyCosts currencies;
    std::function<void(bool)> onClickAction;
    bool isFreeText = false;
    std::optional<std::shared_ptr<UICountSlider::SliderData>> _SliderData;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_Common_Cost>& f);
  // [SetupArgs] or [SetupArgs, cancel label, enter label].
  void Open(engine::AnyArgs args_) override;
  Arvelin::UIButton* BtnEnter() const { return _btnEnter.Get(); }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UITextTMP> _txtContents;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnEnter;
  engine::Ref<Arvelin::UITextTMP> _txtCancel;
  engine::Ref<Arvelin::UITextTMP> _txtEnter;
  engine::Ref<UICurrencyListContainer> _uiTotalCurrency;
  engine::Ref<engine::RectTransform> _rectGroupRayout;
  engine::Ref<UICountSlider> _CountSlider;
  std::shared_ptr<SetupArgs> _args;

 protected:
  void Awake() override;

 private:
  void Answer(bool enter);
};

// The templates of the item, currency and small-widget windows.
// The rows a cost's totals read: for one, two and three costs (the count
// slider beside them builds its own parts).
void BuildCostTotals(UICurrencyListContainer* totals);

void RegisterWidgetWindowTemplates();

}  // namespace VORN
