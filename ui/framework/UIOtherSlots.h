#pragma once
// Smaller cells made for one kind of screen each: the NPC shop icon, an
// item with its name, a key-aware label, a hero's quick-slot row with its
// page buttons, an experience card of the hero level-up screen, and a fixed
// localised label.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/ExpCard.h"
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "rx/ReactiveProperty.h"
#include "tables/gen/TableForward.h"
#include "ui/framework/UIInventoryQuickSlot.h"
#include "ui/framework/UIManagerSprites.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIItemIcon;
class UITextTMPEx;
class UIButtonObserver;

// The refine level as the item cells show it: MAX at the system maximum,
// else "+n", in the upgrade gauge colour.
std::string RefineLevelText(int32_t refine);

class UISlot_NpcShopIcon : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_NpcShopIcon, Arvelin::UISlot)

 public:
  // The hero mark and its blind sit in the mark's frame.
  static void DeclareFields(engine::WidgetFields<UISlot_NpcShopIcon>& f);
  void Setup(const engine::AnyArgs&) override {}
  void Setup(int64_t itemIndex, bool isTooltip);
  void Setup(std::shared_ptr<const tbl::cShopBasicTable_Record> product, bool isShowCount);
  virtual void SetUI();

  engine::Ref<Arvelin::UIImage> _imgBackground;
  engine::Ref<engine::Animator> _backgroundAnimator;
  engine::Ref<Arvelin::UIImage> _imgItem;
  engine::Ref<Arvelin::UITextTMP> _txtValue;
  engine::Ref<Arvelin::UIButton> _toolipBtn;
  engine::Ref<Arvelin::UIImage> _imgExclusiveCharIcon;
  engine::Ref<Arvelin::UIImage> _imgCharIconBlind;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  void SetExclusive();
  std::shared_ptr<const tbl::cShopBasicTable_Record> _currentTable;
  std::shared_ptr<const tbl::cItemBasicTable_Record> _itemBasicTable;
  UIManagerSprites::Request _corUpdateIcon;
  UIManagerSprites::Request _corUpdateGradeBG;
  engine::RoutineHandle _corUpdateSprite;
  int64_t _count = 0;
  bool _tooltipActive = true;
};

class UISlot_ItemInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_ItemInfo, Arvelin::UISlot)

 public:
  // The icon with its own parts, the name and the cell's button.
  static void DeclareFields(engine::WidgetFields<UISlot_ItemInfo>& f);
  // [item index, count, click callback taking the index].
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<UIItemIcon> _itemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtItemName;
  engine::Ref<Arvelin::UIButton> _btnSelect;

 protected:
  void Awake() override;

 private:
  int64_t _itemIdx = 0;
  std::function<void(int64_t)> _onClickFunc;
};

class UISlot_TextTMPEx : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_TextTMPEx, Arvelin::UISlot)

 public:
  void Setup(const engine::AnyArgs& args_) override;
  std::string StringKey() const;
  void SetStringKey(std::string key);

  engine::Ref<UITextTMPEx> _text;

 protected:
  void Awake() override;
};

class UISlot_CharacterQuickSlot : public UISlot_InventoryQuickSlot {
  VORN_ENGINE_TYPE(UISlot_CharacterQuickSlot, UISlot_InventoryQuickSlot)

 public:
  static constexpr int32_t kLastPage = 3;

  engine::Ref<Arvelin::UIButton> _btnPrev;
  engine::Ref<Arvelin::UIButton> _btnNext;
  engine::Ref<Arvelin::UITextTMP> _txtSlot;

 protected:
  engine::Routine Start() override;
  void OnDestroy() override;

 private:
  rx::Disposable _pageObserver;
};

// An experience card: a press on plus or minus goes to the screen, which
// repeats the step while the button is held.
class UISlot_LevelUpCard : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_LevelUpCard, Arvelin::UISlot)

 public:
  using Card = cExpCard;
  using PointerDown = std::function<void(UISlot_LevelUpCard*, bool, int32_t)>;
  using PointerUp = std::function<void()>;
  static void DeclareFields(engine::WidgetFields<UISlot_LevelUpCard>& f);

  // [slot index (32-bit), card, press-down callback or none, press-up callback or none].
  void Setup(const engine::AnyArgs& args_) override;
  void UpdateUI(const Card& card);

  int64_t ItemIdx() const { return _slotData.itemIndex; }
  UIButtonObserver* BtnPlus() const { return _btnPlus.Get(); }
  engine::RectTransform* ObjSelect() const { return _select.Get(); }

  engine::Ref<Arvelin::UIImage> _imgItemBg;
  engine::Ref<Arvelin::UIImage> _imgItemIcon;
  engine::Ref<Arvelin::UITextTMP> _txtHaveCount;
  engine::Ref<Arvelin::UITextTMP> _txtUseCount;
  engine::Ref<UIButtonObserver> _btnPlus;
  engine::Ref<UIButtonObserver> _btnMinus;
  engine::Ref<engine::RectTransform> _select;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int32_t _slotIdx = 0;
  Card _slotData;
  PointerDown _onCardPointerDownFunc;
  PointerUp _onCardPointerUpFunc;
  UIManagerSprites::Request _bgLoad;
  UIManagerSprites::Request _iconLoad;
  std::vector<rx::Disposable> _presses;
};

// Default templates of the cells above that declare their fields.
void RegisterOtherSlotTemplates();

class UIEntry_LocalizedText : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_LocalizedText, Arvelin::UIEntry)

 public:
  // Takes no arguments.
  void Setup(const engine::AnyArgs&) override;

  std::string _key;

 protected:
  void Awake() override;
};

}  // namespace VORN
