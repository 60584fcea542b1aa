#pragma once
// The talks of a cleared quest replayed as a chat: each page in its
// speaker's column, the options the player chose in the middle, each
// followed by the answer it led to.
#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UISlot_QuestTalkItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_QuestTalkItem, Arvelin::UISlot)
 public:
  // [talk row] shows the page; [talk row, option n] its n-th option text.
  void Setup(const engine::AnyArgs& args_) override;

  // Absent on the middle column's entries.
  engine::Ref<Arvelin::UIImage> _ImgCharIcon;
  engine::Ref<Arvelin::UITextTMP> _txtCharName;
  engine::Ref<Arvelin::UITextTMP> _txtContents;

 private:
  uint32_t _iconTicket = 0;
};

class UIPopup_QuestTalkHistory : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_QuestTalkHistory, Arvelin::UIPopup)
 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_QuestTalkHistory>& f);
  // [quest index, 64-bit].
  void Open(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UITextTMP> _txtTitle;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIScrollRect> _scrollRect;
  std::vector<engine::Ref<UISlot_QuestTalkItem>> _leftTalkSlot;
  std::vector<engine::Ref<UISlot_QuestTalkItem>> _midTalkSlot;
  std::vector<engine::Ref<UISlot_QuestTalkItem>> _rightTalkSlot;

 protected:
  void Awake() override;
};

void RegisterQuestTalkHistoryTemplates();

}  // namespace VORN
