#pragma once
// A barrack hero list on a horizontal loop scroll list of the same object:
// it fills the list from the cells' rows, refreshes it, brings a hero into
// view and taps it, and passes drags on while keeping the list still once
// the finger has left it (the hero is being dragged out).
#include <functional>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIControl.h"
#include "ui/framework/UILoopScrollRect.h"

namespace VORN {

class UIEntry_BarrackCharacterList : public Arvelin::UIEntry,
                                     public engine::IBeginDragHandler,
                                     public engine::IDragHandler,
                                     public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UIEntry_BarrackCharacterList, Arvelin::UIEntry)

 public:
  using OnPointer = std::function<void(engine::PointerEventData&)>;

  // [cell rows (std::vector<UILoopScrollRect::Row>), begin-drag, drag,
  // end-drag actions]; missing actions are none.
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshCharacterList();
  void SetCharacterSlotItemAsClicked(int index, float scrollSpeed);

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  bool isDragging() const { return _isDragging; }
  UILoopScrollRect* list() const { return _list.Get(); }

 protected:
  void Awake() override;

 private:
  engine::Ref<UILoopScrollRect> _list;
  OnPointer _onBeginDrag;
  OnPointer _onDrag;
  OnPointer _onEndDrag;
  bool _isDragging = false;
  engine::Vector2 _pointerPosition{};
};

}  // namespace VORN
