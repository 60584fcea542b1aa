#pragma once
// An entry that only holds a hero list's parts (its filter button, count
// label and list) for the window that owns it; it has no behaviour.
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UILoopScrollRect.h"

namespace engine {
template <class T>
class WidgetFields;
}  // namespace engine

namespace VORN {

class UIEntry_CharacterList_New : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_CharacterList_New, Arvelin::UIEntry)

 public:
  // The list is built with the hero cell it recycles.
  static void DeclareFields(engine::WidgetFields<UIEntry_CharacterList_New>& f);
  void Setup(const engine::AnyArgs&) override {}

  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterListSize;
  engine::Ref<UILoopScrollRect> _scrollRect;
};

}  // namespace VORN
