#pragma once
// The quick slots as the inventory edits them: a page of four slots, each
// showing the item the quick-slot model holds there with the bag's count.
// A tap puts the item the player picked into the slot; without one, a
// first tap on a filled slot asks for a second, which empties it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Animator.h"
#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

class UISlot_InventoryQuickSlot;

class UISlot_InventoryQuickSlotItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_InventoryQuickSlotItem, Arvelin::UISlot)

 public:
  using Record = std::shared_ptr<const tbl::cItemBasicTable_Record>;
  static constexpr int64_t kCountLimit = 99999999;
  static void DeclareFields(engine::WidgetFields<UISlot_InventoryQuickSlotItem>& f);

  // [page, page index (32-bit), slot index (32-bit)].
  void Setup(const engine::AnyArgs& args_) override;
  using Arvelin::UISlot::Init;
  void Init();
  void RefreshUI(Record record, int64_t count);
  void Set(Record record, int64_t count);
  void ShowSelectNotice(int64_t itemIndex);
  void InitCurInventorySelectItemIndex();
  void OnClickSlot();

  int32_t MainSlot() const { return _mainSlot; }
  int32_t SubSlot() const { return _subSlot; }
  int64_t ShownItemIndex() const;
  int64_t PendingItemIndex() const { return _curInventorySelectItemIndex; }
  int64_t Count() const { return _count; }

  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<engine::Animator> _backgroundAnimator;
  engine::Ref<Arvelin::UIImage> _imgItem;
  engine::Ref<Arvelin::UITextTMP> _txtCount;
  engine::Ref<engine::RectTransform> _clearConfirm;
  engine::Ref<engine::RectTransform> _selectNoti;
  engine::Ref<Arvelin::UIButton> _btnSelect;
  // The host's step after a registration (the inventory drops its pick).
  std::function<void()> onRegistered;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void SetUI();
  void PlayGradeAnimation();
  void StopLoads();

  engine::Ref<UISlot_InventoryQuickSlot> _quickSlot;
  int32_t _mainSlot = 0;
  int32_t _subSlot = 0;
  Record _itemBasicTable;
  int64_t _count = 0;
  int64_t _curInventorySelectItemIndex = 0;
  UIManagerSprites::Request _iconLoad;
  UIManagerSprites::Request _gradeLoad;
};

// One page of the quick slots; the hero screens extend it with page buttons.
class UISlot_InventoryQuickSlot : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_InventoryQuickSlot, Arvelin::UISlot)

 public:
  static constexpr int32_t kSlotCount = 4;

  void Setup(const engine::AnyArgs&) override { SetupSlotItems(); }
  virtual void SetSlotIndex(int32_t page);
  void SetupSlotItems();
  void RefreshSlotItems();
  void ShowSelectNotice(int64_t itemIndex);
  void InitCurInventorySelectItemIndex();
  UISlot_InventoryQuickSlotItem* GetQuickSlotItem(int32_t index) const;

  std::array<engine::Ref<UISlot_InventoryQuickSlotItem>, kSlotCount> _itemSlots;
  rx::ReactiveProperty<int32_t> _slot{0};
};

// The page's slots under `path`, each with its parts.
void BuildInventoryQuickSlotPageAt(engine::TemplateContext& t, const std::string& path, UISlot_InventoryQuickSlot& page);

}  // namespace VORN
