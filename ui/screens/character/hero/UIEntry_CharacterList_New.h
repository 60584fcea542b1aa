#pragma once
// An entry that only holds a hero list's parts (its filter button, count
// label and list) for the window that owns it; it has no behaviour.
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UILoopScrollRect.h"

namespace VORN {

class UIEntry_CharacterList_New : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterList_New, Arvelin::UIEntry)

 public:
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterListSize;
  engine::Ref<UILoopScrollRect> _scrollRect;
};

}  // namespace VORN
