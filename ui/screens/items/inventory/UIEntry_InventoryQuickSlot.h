#pragma once
// The quick-slot editor under the inventory's list: four pages of four
// slots on a strip the player swipes, a light per page, a button that
// empties every slot and one back to the inventory mode. The slots write
// the quick-slot model, which the field's quick-slot bar reads.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "ui/framework/UIInventoryQuickSlot.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

// Passes a swipe's start and end on the page strip to the editor.
class UIQuickSlotSwipe : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
  VORN_ENGINE_TYPE(UIQuickSlotSwipe, engine::Behaviour)

 public:
  void OnBeginDrag(engine::PointerEventData& e) override {
    if (onBegin) onBegin(e.position.x);
  }
  void OnEndDrag(engine::PointerEventData& e) override {
    if (onEnd) onEnd(e.position.x);
  }
  std::function<void(float)> onBegin;
  std::function<void(float)> onEnd;
};

class UIEntry_InventoryQuickSlot : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_InventoryQuickSlot, Arvelin::UIEntry)

 public:
  static constexpr int32_t kPageCount = 4;
  static constexpr float kPageTweenSeconds = 0.15f;
  // A page of the strip, and the gap to the next.
  static constexpr float kPageWidth = 320.0f, kPageHeight = 80.0f, kPageGap = 20.0f;
  static void DeclareFields(engine::WidgetFields<UIEntry_InventoryQuickSlot>& f);

  // [close action].
  void Setup(const engine::AnyArgs& args_) override;
  void RefreshAllSlot();
  void RefreshCurSlot();
  void ShowCurSlotSelectNotice(int64_t itemIndex);
  void ShowSelectNotice(int64_t itemIndex) { ShowCurSlotSelectNotice(itemIndex); }
  void InitCurInventorySelectItemIndex();
  UISlot_InventoryQuickSlotItem* GetQuickSlotItem(int32_t index) const;
  void OnScrollBeginDrag(float pointerX);
  void OnScrollEndDrag(float pointerX);

  int32_t CurSlot() const { return _curSlot.Value(); }
  void SetCurSlot(int32_t page) { _curSlot.SetValue(page); }
  UISlot_InventoryQuickSlot* Page(int32_t page) const;
  Arvelin::UIScrollRect* ScrollRect() const { return _scrollRect.Get(); }
  float ScrollTotalSpacing() const { return _scrollTotalSpacing; }

  engine::Ref<Arvelin::UIButton> _btnInit;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<engine::RectTransform> _scrollRectTransform;
  engine::Ref<Arvelin::UIScrollRect> _scrollRect;
  std::array<engine::Ref<UISlot_InventoryQuickSlot>, kPageCount> _slotParents;
  std::array<engine::Ref<Arvelin::UIToggle>, kPageCount> _tglSlotLight;
  engine::Ref<UITabSet> _tabSet;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void AfterRegistration();

  bool _isScrollDrag = false;
  float _scrollDragBegin = 0.0f;
  float _scrollTotalSpacing = 0.0f;
  rx::ReactiveProperty<int32_t> _curSlot{0};
  std::function<void()> _onClick_InitInventoryMode;
  rx::Disposable _pageObserver;
  rx::Disposable _pageTween;
};

// The editor at `path` with its page strip, pages, slots and page lights.
UIEntry_InventoryQuickSlot* BuildInventoryQuickSlotAt(engine::TemplateContext& t, const std::string& path);

}  // namespace VORN
