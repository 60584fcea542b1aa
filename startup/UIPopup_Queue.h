#pragma once
// The place in the world queue while the start screen polls it; closing it
// leaves the poll running, and its world button opens the world list.
#include <cstdint>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_Queue : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Queue, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Queue>& f);

  // One argument: the queue number.
  void Open(engine::AnyArgs args_) override;
  void UpdateContent(int32_t queueNumber);

  engine::Ref<Arvelin::UITextTMP> _txtContent;
  engine::Ref<Arvelin::UIButton> _btnCancel;
  engine::Ref<Arvelin::UIButton> _btnServerSelect;
  engine::Ref<Arvelin::UIButton> _btnClose;

 protected:
  void Awake() override;
};

}  // namespace VORN
