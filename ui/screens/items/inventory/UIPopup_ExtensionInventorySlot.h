#pragma once
// Buys bag slots for FESO: a count of steps, each adding
// "INVENTORY_EXTENSION_SPACE" slots for "INVENTORY_EXTENSION_COST", up to
// "INVENTORY_FULL_SPACE" slots. Too little FESO opens the shop's FESO popup
// with the amount missing instead of a request.
#include <cstdint>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"
#include "ui/framework/UICountSlider.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_ExtensionInventorySlot : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ExtensionInventorySlot, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ExtensionInventorySlot>& f);

  void Open(engine::AnyArgs args_) override;
  void UpdateInfo(int64_t steps);

  int64_t CurSliderVal() const { return _curSliderVal; }

  engine::Ref<UICountSlider> _slider;
  engine::Ref<Arvelin::UITextTMP> _txtCurInvenCnt;
  engine::Ref<Arvelin::UITextTMP> _txtExtensionCnt;
  engine::Ref<Arvelin::UITextTMP> _txtMaxExtensionCnt;
  engine::Ref<Arvelin::UITextTMP> _txtCost;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnConfirm;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;

 private:
  void OnClickConfirm();
  int64_t Cost() const;

  int64_t _curSliderVal = 0;
};

void RegisterExtensionInventorySlotTemplate();

}  // namespace VORN
