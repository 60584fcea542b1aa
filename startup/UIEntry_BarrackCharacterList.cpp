/*
 * Fills a scroll list with hero cells and splits drags between the list and its owner. Setup hands
 * over the rows and keeps three pointer actions. During a drag the list follows only while the
 * finger is over it, but the owner's actions run either way, so a hero can be dragged out without
 * the list scrolling along.
 */
#include "startup/UIEntry_BarrackCharacterList.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "shell/Extensions.h"
#include "ui/screens/character/hero/UISlot_PlayerCharacter.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_BarrackCharacterList)

void UIEntry_BarrackCharacterList::Awake() {
  Arvelin::UIEntry::Awake();
  _list = gameObject()->GetComponent<UILoopScrollRect>();
}

void UIEntry_BarrackCharacterList::Setup(const engine::AnyArgs& args_) {
  int index = 0;
  // The same index runs through all four reads, so they must keep the order in which the caller
  // packed them.
  const auto rows = Extensions::ParseParameter<std::vector<UILoopScrollRect::Row>>(args_, index, {});
  _onBeginDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  _onDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  _onEndDrag = Extensions::ParseParameter<OnPointer>(args_, index, {});
  if (UILoopScrollRect* list = _list.Get()) list->InitItemSetupArguments(rows);
}

void UIEntry_BarrackCharacterList::RefreshCharacterList() {
  if (UILoopScrollRect* list = _list.Get()) list->RefreshCells();
}

void UIEntry_BarrackCharacterList::SetCharacterSlotItemAsClicked(int index, float scrollSpeed) {
  UILoopScrollRect* list = _list.Get();
  if (!list) return;
  // The callback may run after the list is gone, so it holds a Ref and looks the list up again.
  engine::Ref<UILoopScrollRect> listRef(list);
  list->ScrollToCell(index, scrollSpeed, [listRef, index] {
    UILoopScrollRect* l = listRef.Get();
    if (auto* cell = l ? dynamic_cast<UISlot_PlayerCharacter*>(l->GetItemFromIndex(index)) : nullptr) {
      cell->EmitClickEvent();
    }
  });
}

void UIEntry_BarrackCharacterList::OnBeginDrag(engine::PointerEventData& eventData) {
  _isDragging = true;
  if (auto begin = _onBeginDrag) begin(eventData);
}

void UIEntry_BarrackCharacterList::OnDrag(engine::PointerEventData& eventData) {
  _pointerPosition = eventData.position;
  if (UILoopScrollRect* list = _list.Get()) {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    const bool inside = rect && engine::RectTransformUtility::RectangleContainsScreenPoint(
                                    rect, eventData.position, eventData.pressEventCamera());
    // Checked anew on each move, so a finger that comes back over the list scrolls it again;
    // OnEndDrag lifts the block for the next drag.
    list->SetIgnoreDrag(!inside);
  }
  if (auto drag = _onDrag) drag(eventData);
}

void UIEntry_BarrackCharacterList::OnEndDrag(engine::PointerEventData& eventData) {
  _isDragging = false;
  if (UILoopScrollRect* list = _list.Get()) list->SetIgnoreDrag(false);
  if (auto end = _onEndDrag) end(eventData);
}

}  // namespace VORN
