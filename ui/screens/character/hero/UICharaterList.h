#pragma once
// The hero list the barrack's team screen picks from: one hero picker cell
// per hero (the owned ones, or every hero of the table that can be shown),
// a shared selection, and the owned-over-shown count. Taps and drags of a
// cell go to the list's actions.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "ui/framework/UISlot_CharacterIcon.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cCharacterData;

// A hero list cell; a screen can make it behave as if tapped.
class UISlot_PlayerCharacter : public UISlot_CharacterItem {
  VORN_ENGINE_TYPE(UISlot_PlayerCharacter, UISlot_CharacterItem)

 public:
  void EmitClickEvent() { OnClick_Selected(); }
};

class UICharaterList : public Arvelin::UIEntry,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UICharaterList, Arvelin::UIEntry)

 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using OnClick = std::function<void(Hero)>;
  using OnPointer = std::function<void(engine::PointerEventData&)>;

  static void DeclareFields(engine::WidgetFields<UICharaterList>& f);
  // [pick type (UISlot_CharacterItem::TYPE), tap action, drag action,
  // drag-end action, own heroes only (bool)].
  void Setup(const engine::AnyArgs& args_) override;
  const Hero& SelectedCharData() const { return _selected->Value(); }
  void SetSelectedChar(Hero hero);
  const std::vector<engine::Ref<UISlot_PlayerCharacter>>& cells() const { return _cells; }
  // The cell showing the hero of that uid, or none.
  UISlot_PlayerCharacter* CellOf(uint64_t uid) const;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  engine::Ref<Arvelin::UITextTMP> _txtCount;
  engine::Ref<engine::RectTransform> _content;

 private:
  void Rebuild(const std::vector<Hero>& heroes);

  OnClick _onClick;
  OnPointer _onDrag;
  OnPointer _onEndDrag;
  std::shared_ptr<UISlot_CharacterIcon::Selection> _selected = std::make_shared<UISlot_CharacterIcon::Selection>();
  std::shared_ptr<UISlot_CharacterItem::TypeHolder> _type = std::make_shared<UISlot_CharacterItem::TypeHolder>();
  std::vector<engine::Ref<UISlot_PlayerCharacter>> _cells;
};

}  // namespace VORN
