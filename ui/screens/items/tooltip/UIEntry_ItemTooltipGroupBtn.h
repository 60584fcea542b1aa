#pragma once
// The button group at the foot of the item tooltip's main pane: which
// actions the item offers in the tooltip's mode, and the actions themselves
// (equip, take off, use, decompose, discard, sell, refine or upgrade,
// enchant, and the auction buy and compare). Requests go through the models;
// their success closes the tooltip.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Ref.h"
#include "framework/UIControl.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "ui/framework/UISmallComponents.h"
#include "ui/framework/UITextTMPEx.h"
#include "ui/screens/items/tooltip/TooltipRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class cItemData;
class cCharacterData;

class UIEntry_ItemTooltipGroupBtn : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ItemTooltipGroupBtn, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ItemTooltipGroupBtn>& f);

  // [item, mode, hero, close, shop index] or, in the auction mode,
  // [item, mode, hero, close, item info, price info, compare].
  void Setup(const engine::AnyArgs& args_) override;
  void OnSuccess_SendPkt();

  void OnClick_EquipItem();
  void OnClick_UnEquipItem();
  void OnClick_UseItem();
  void OnClick_DecomposeItem();
  void OnClick_DeleteItem();
  void OnClick_Sell();
  void OnClick_Refine();
  void OnClick_Enchant();
  void OnClick_AuctionInfo();
  void OnClick_AuctionBuy();
  void OnClick_AuctionCompare();
  // The collection book's slot mode: its register and substitute buttons.
  void SetupCollectionItemMode();
  void OnClick_RegistCollectionItem();
  void OnClick_SubstituteCollectionItem();
  // The unlocked copy of the slot's first main item the player holds (else
  // of the second) closest to the asked refine count; null without one.
  std::shared_ptr<cItemData> CollectionRefineItem() const;

  UIButtonColor* BtnApply() const { return _btnApply.Get(); }
  UIButtonColor* BtnRefine() const { return _btnRefine.Get(); }
  const tooltip::ButtonSet& Buttons() const { return _buttons; }

  engine::Ref<UIButtonColor> _btnSell;
  engine::Ref<UIButtonColor> _btnRefine;
  engine::Ref<Arvelin::UITextTMP> _txtRefine;
  engine::Ref<UIButtonColor> _btnEnchant;
  engine::Ref<Arvelin::UITextTMP> _txtEnchant;
  engine::Ref<UIButtonColor> _btnApply;
  engine::Ref<UITextTMPEx> _txtApplyTitle;
  engine::Ref<UIButtonColor> _btnDelete;
  engine::Ref<UITextTMPEx> _txtDeleteTitle;
  engine::Ref<Arvelin::UIImage> _imgSubstituteAlarm;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply(const tooltip::ButtonSet& set);
  void UpdateBlindImg(bool isLocked);
  void Run(tooltip::eBtnAction action);
  void CloseThenOpen(std::string_view windowClass, engine::AnyList args);
  // The usability refusal's message, or empty when the hero may use it.
  bool RefusedByUsability() const;

  std::shared_ptr<cItemData> _itemData;
  eInventoryMode _mode = eInventoryMode::None;
  std::shared_ptr<cCharacterData> _charInfo;
  int64_t _shopIdx = 0;
  std::function<void()> _onClose;
  std::function<void()> _onClickItemInfoFunc;
  std::function<void()> _onClickPriceInfoFunc;
  std::function<void(std::shared_ptr<cItemData>)> _onClickItemCompareFunc;
  rx::Disposable _itemLockSubscribe;
  rx::Disposable _auctionRegist;
  bool _isShowAuctionInfo = false;
  tooltip::ButtonSet _buttons;
  tooltip::ButtonInputs _inputs;
};

}  // namespace VORN
